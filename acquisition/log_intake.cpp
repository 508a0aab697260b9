#include "acquisition/log_intake.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "base/german_text.h"
#include "base/message_code.h"
#include "charges/charge_file.h"
#include "platform/cp437.h"
#include "platform/date_time.h"
#include "platform/dos_file.h"

namespace rz {
namespace {

inline constexpr const char* CHARGE_FILE_MASK = "*.GEB";
bool isReceiveLog(const std::string& name) {
    return upperCaseGerman(name) == RECEIVE_LOG_NAME;
}

struct IntakeJournal {
    int64_t chargeLength = 0;  // of the charge file before the intake
    std::string chargeName;
    std::string logName;
};

// Mark, length, charge file and log file, each ended by a NUL (no file name holds one).
constexpr std::string_view JOURNAL_MARK = "RIREZOR-Journal";
constexpr size_t JOURNAL_MAX_BYTES = 4096;

int writeJournal(const IntakeJournal& journal) {
    std::string text(JOURNAL_MARK);
    for (const std::string& field :
         {std::to_string(journal.chargeLength), journal.chargeName, journal.logName})
        text += '\0' + field;
    text += '\0';
    FileReplacement replacement(INTAKE_JOURNAL_NAME);
    int result = replacement.begin();
    if (result == IO_OK) result = replacement.file().write(text);
    return result == IO_OK ? replacement.commit() : result;
}

// complete is false for a file that holds no whole journal.
int readJournal(IntakeJournal& journal, bool& complete) {
    complete = false;
    DosFile file;
    std::string text(JOURNAL_MAX_BYTES, '\0');
    size_t count = 0;
    int result = file.open(INTAKE_JOURNAL_NAME, OpenMode::Read);
    if (result == IO_OK) result = file.read(text.data(), text.size(), count);
    if (result != IO_OK) return result;
    text.resize(count);
    std::vector<std::string> fields;
    for (size_t start = 0, end = 0; (end = text.find('\0', start)) != std::string::npos;
         start = end + 1)
        fields.push_back(text.substr(start, end - start));
    if (fields.size() != 4 || fields[0] != JOURNAL_MARK || text.back() != '\0') return IO_OK;
    const std::string& length = fields[1];
    const auto [end, error] =
        std::from_chars(length.data(), length.data() + length.size(), journal.chargeLength);
    if (error != std::errc() || end != length.data() + length.size()) return IO_OK;
    journal.chargeName = fields[2];
    journal.logName = fields[3];
    complete = true;
    return IO_OK;
}

// Cuts the open charge file back to length (never lengthens it), puts it on disk and closes it.
int cutBack(DosFile& charge, int64_t length) {
    int64_t size = 0;
    int result = charge.size(size);
    if (result == IO_OK && size > length) result = charge.truncate(length);
    if (result == IO_OK) result = charge.flush();
    const int closed = charge.close();
    return result != IO_OK ? result : closed;
}

// Takes back what this intake appended, so that the log file, which stays, is taken once. The
// journal goes only then; otherwise the next intake cuts back again.
IntakeResult abandonIntake(Reporter& reporter, DosFile& charge, int64_t length,
                           const std::string& name) {
    if (reporter.dosError(cutBack(charge, length), name))
        reporter.dosError(eraseFile(INTAKE_JOURNAL_NAME), INTAKE_JOURNAL_NAME);
    return IntakeResult::NotTaken;
}

// The journal of an intake that was cut off (see importLogFile). False when it stays.
bool recoverCutOffIntake(Reporter& reporter) {
    if (!fileExists(INTAKE_JOURNAL_NAME)) return true;
    IntakeJournal journal;
    bool complete = false;
    if (!reporter.dosError(readJournal(journal, complete), INTAKE_JOURNAL_NAME)) return false;
    if (complete && fileExists(journal.logName)) {
        DosFile charge;
        int result = charge.open(journal.chargeName, OpenMode::ReadWrite);
        if (result == IO_OK) result = cutBack(charge, journal.chargeLength);
        if (result != IO_FILE_NOT_FOUND && !reporter.dosError(result, journal.chargeName))
            return false;
    }
    return reporter.dosError(eraseFile(INTAKE_JOURNAL_NAME), INTAKE_JOURNAL_NAME);
}

// Reads the open log file from its start: chargeData is false when a whole record is not one a
// writer of this system produces (a damaged last record is the intake's own error). The file is
// left at its start; the result is the I/O result code.
int checkLogRecords(DosFile& log, bool& chargeData) {
    chargeData = true;
    ChargeRecordBytes record{};
    for (;;) {
        size_t count = 0;
        if (const int result = log.read(record.data(), record.size(), count)) return result;
        if (count < record.size()) break;
        if (!isWrittenChargeRecord(record)) {
            chargeData = false;
            break;
        }
    }
    return log.seek(0);
}

// What a "*.LOG" file is to the intake. One that cannot be read is offered all the same: the
// intake then reports its error as for any file.
enum class LogKind { Log, NoChargeData, NotRegular };

LogKind logKindOf(const FoundFile& file) {
    if (file.refusal != IO_OK) return LogKind::NotRegular;
    DosFile log;
    bool chargeData = true;
    int result = log.open(file.name, OpenMode::Read);
    if (result == IO_LINK_REFUSED || result == IO_NOT_REGULAR_FILE) return LogKind::NotRegular;
    if (result == IO_OK) result = checkLogRecords(log, chargeData);
    return result != IO_OK || chargeData ? LogKind::Log : LogKind::NoChargeData;
}

}  // namespace

std::string chooseLogFile(Reporter& reporter, LogIntakeState& intake,
                          const FileChooser& chooseFile) {
    std::vector<std::string> logs;
    std::vector<RefusedLogFile> refused;
    for (const FoundFile& file : findFiles(LOG_FILE_MASK, nullptr, FoundKinds::AlsoRefused)) {
        const RefusedLogFile seen{file.name, file.size, file.modified};
        const auto& known = intake.refusedLogFiles;
        if (std::find(known.begin(), known.end(), seen) == known.end()) {
            const LogKind kind = logKindOf(file);
            if (kind == LogKind::Log) {
                logs.push_back(file.name);
                continue;
            }
            reporter.message(kind == LogKind::NotRegular ? MessageCode::LogFileNotRegular
                                                         : MessageCode::LogFileNoChargeData,
                             file.name);
        }
        refused.push_back(seen);
    }
    intake.refusedLogFiles = std::move(refused);
    if (logs.size() <= 1) return logs.empty() ? std::string() : logs.front();
    return chooseFile(LOG_FILE_MASK, LOG_FILE_ATTRIBUTES);
}

void appendToReceiveLog(Reporter& reporter, LogIntakeState& intake, const ChargeEntry& entry) {
    intake.pendingEntries.push_back(entry);
    writePendingEntries(reporter, intake, true);
    intake.nextPollTime = 0;
}

bool writePendingEntries(Reporter& reporter, LogIntakeState& intake, bool showErrors) {
    std::vector<ChargeEntry>& pending = intake.pendingEntries;
    if (pending.empty()) return true;
    DosFile file;
    int64_t end = 0;
    int result = openChargeFileForAppend(file, RECEIVE_LOG_NAME, &end);
    size_t written = 0;
    while (result == IO_OK && written < pending.size()) {
        result = writeChargeEntry(file, pending[written]);
        if (result == IO_OK) result = file.flush();
        if (result == IO_OK) {
            ++written;
            end += CHARGE_RECORD_SIZE;
        }
    }
    if (result != IO_OK && file.isOpen()) file.truncate(end);  // no part of a record stays
    const int closed = file.close();
    if (result == IO_OK) result = closed;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(written));
    if (showErrors) reporter.dosError(result, RECEIVE_LOG_NAME);
    return pending.empty();
}

bool logFileReady(Waiter& waiter, const std::string& name) {
    if (isReceiveLog(name) || upperCaseGerman(name) == SERVICE_LOG_NAME) return true;
    const std::vector<FoundFile> found = findFiles(name);
    if (found.empty()) return true;  // opening it reports what is wrong
    const double age = std::difftime(secondsOfLocal(waiter.now()), found.front().modified);
    // A time far in the future is a wrong clock, not a file being written.
    return age > LOG_SETTLE_SECONDS || age < -LOG_SETTLE_SECONDS;
}

bool awaitQuietLogFile(Reporter& reporter, Waiter& waiter, const std::string& name) {
    for (int waited = 0; !logFileReady(waiter, name); waited += LOG_SETTLE_STEP_MS) {
        if (waited >= LOG_SETTLE_LIMIT_SECONDS * 1000) {
            reporter.message(MessageCode::LogFileStillWritten, name);
            return false;
        }
        waiter.sleepMs(LOG_SETTLE_STEP_MS);
    }
    return true;
}

IntakeResult importLogFile(Reporter& reporter, Waiter& waiter, LogIntakeState& intake,
                           EntryStore& store, bool verbose, const FileChooser& chooseFile,
                           const std::string& chosenLog) {
    store.newCount = 0;
    if (!recoverCutOffIntake(reporter)) return IntakeResult::NotTaken;
    intake.logFileName = chosenLog;
    if (intake.logFileName.empty() && chooseFile)
        intake.logFileName = chooseLogFile(reporter, intake, chooseFile);
    const std::string logName = intake.logFileName;
    if (logName.empty()) {
        if (verbose) reporter.progressLine(cp437("Keine neuen Gebührendaten gefunden."));
        return IntakeResult::NoLogFile;
    }
    if (verbose) reporter.progressLine(cp437("Übernehme neue Gebührendaten."));
    if (!awaitQuietLogFile(reporter, waiter, logName)) return IntakeResult::NotTaken;

    DosFile log;
    const int opened = log.open(logName, OpenMode::Read);
    if (opened == IO_LINK_REFUSED || opened == IO_NOT_REGULAR_FILE) {
        reporter.message(MessageCode::LogFileNotRegular, logName);
        return IntakeResult::NotTaken;
    }
    if (!reporter.dosError(opened, logName)) return IntakeResult::NotTaken;
    bool chargeData = true;
    if (!reporter.dosError(checkLogRecords(log, chargeData), logName))
        return IntakeResult::NotTaken;
    if (!chargeData) {
        reporter.message(MessageCode::LogFileNoChargeData, logName);
        return IntakeResult::NotTaken;
    }

    if (store.chargeFileName.empty() && chooseFile) {
        const std::string chosen = chooseFile(CHARGE_FILE_MASK, CHARGE_FILE_ATTRIBUTES);
        // Nothing taken; the log file stays.
        if (chosen == std::string(1, CHOOSER_ESCAPED)) return IntakeResult::NotTaken;
        store.chargeFileName = chosen;
    }
    const bool defaultName = store.chargeFileName.empty();
    if (defaultName) store.chargeFileName = DEFAULT_CHARGE_FILE_NAME;
    const std::string chargeName = store.chargeFileName;
    DosFile charge;
    int64_t start = 0;
    if (!reporter.dosError(openChargeFileForAppend(charge, chargeName, &start), chargeName)) {
        // A default file that could not be made is no current charge file: the start offers
        // to create it again instead of looking for a file that is not there.
        if (defaultName) store.chargeFileName.clear();
        return IntakeResult::NotTaken;
    }
    if (!reporter.dosError(writeJournal({start, chargeName, logName}), INTAKE_JOURNAL_NAME))
        return IntakeResult::NotTaken;

    int64_t remaining = 0;
    int result = log.size(remaining);
    if (result != IO_OK) {
        reporter.dosError(result, logName);
        return abandonIntake(reporter, charge, start, chargeName);
    }
    // Records are copied byte for byte.
    while (remaining > 0) {
        ChargeRecordBytes record{};
        size_t count = 0;
        result = log.read(record.data(), record.size(), count);
        if (result == IO_OK && count != record.size()) result = IO_DISK_READ_ERROR;
        if (result != IO_OK) {
            reporter.dosError(result, logName);
            if (remaining < CHARGE_RECORD_SIZE) break;  // the damaged last record is dropped
            store.newCount = 0;
            return abandonIntake(reporter, charge, start, chargeName);
        }
        ++store.newCount;
        result = charge.write(record.data(), record.size());
        if (!reporter.dosError(result, chargeName)) {
            store.newCount = 0;
            return abandonIntake(reporter, charge, start, chargeName);
        }
        remaining -= CHARGE_RECORD_SIZE;
    }

    if (!reporter.dosError(charge.flush(), chargeName)) {
        store.newCount = 0;
        return abandonIntake(reporter, charge, start, chargeName);
    }
    result = log.close();
    // One step deletes the log file and ends the journal.
    if (result == IO_OK) result = renameFile(logName, INTAKE_JOURNAL_NAME);
    if (!reporter.dosError(result, logName)) {
        store.newCount = 0;
        return abandonIntake(reporter, charge, start, chargeName);
    }
    eraseFile(INTAKE_JOURNAL_NAME);  // no journal any more: one left over goes at the next intake
    if (!reporter.dosError(charge.close(), chargeName)) return IntakeResult::NotTaken;

    if (verbose) {
        reporter.progressLine(std::to_string(store.newCount) +
                              cp437(" Einträge aus dem Log-File in ") +
                              upperCaseGerman(chargeName) + cp437(" übernommen."));
    }
    return IntakeResult::Taken;
}

}  // namespace rz
