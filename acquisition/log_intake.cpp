#include "acquisition/log_intake.h"

#include <ctime>

#include "charges/charge_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/error_catalog.h"
#include "ui/file_chooser.h"
#include "ui/screen.h"
#include "ui/system_services.h"

namespace rz {
namespace {

inline constexpr const char* CHARGE_FILE_MASK = "*.GEB";
constexpr int SUMMARY_PAUSE_MS = 500;

bool isReceiveLog(const std::string& name) {
    return upperCaseGerman(name) == RECEIVE_LOG_NAME;
}

// The backend's local time on the scale of file times.
std::time_t fileClock(const DateTime& now) {
    std::tm local{};
    local.tm_year = now.year - 1900;
    local.tm_mon = now.month - 1;
    local.tm_mday = now.day;
    local.tm_hour = now.hour;
    local.tm_min = now.minute;
    local.tm_sec = now.second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void pause(Ui& ui, int ms) {
    ui.backend.present(ui.screen.image);
    ui.backend.sleepMs(ms);
}

// Takes back what this intake appended, so that the log file, which stays, is taken once.
void cutBack(Ui& ui, DosFile& charge, int64_t length, const std::string& name) {
    int result = charge.truncate(length);
    if (result == IO_OK) result = charge.flush();
    const int closed = charge.close();
    showDosError(ui, result != IO_OK ? result : closed, name);
}

void finishVerbose(Ui& ui, int newCount, bool verbose) {
    if (!verbose) return;
    if (newCount > 1) pause(ui, SUMMARY_PAUSE_MS);
    writeLine(ui.screen, "");
}

}  // namespace

void appendToReceiveLog(Ui& ui, LogIntakeState& intake, const ChargeEntry& entry) {
    intake.pendingEntries.push_back(entry);
    writePendingEntries(ui, intake, true);
    intake.nextPollTime = 0;
}

bool writePendingEntries(Ui& ui, LogIntakeState& intake, bool showErrors) {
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
    if (showErrors) showDosError(ui, result, RECEIVE_LOG_NAME);
    return pending.empty();
}

bool logFileReady(Ui& ui, const std::string& name) {
    if (isReceiveLog(name)) return true;
    const std::vector<FoundFile> found = findFiles(name);
    if (found.empty()) return true;  // opening it reports what is wrong
    const double age = std::difftime(fileClock(ui.backend.now()), found.front().modified);
    // A time far in the future is a wrong clock, not a file being written.
    return age > LOG_SETTLE_SECONDS || age < -LOG_SETTLE_SECONDS;
}

void importLogFile(Ui& ui, LogIntakeState& intake, EntryStore& store, bool verbose,
                   const FileChooser& chooseFile, const std::string& chosenLog) {
    store.newCount = 0;
    intake.logFileName = chosenLog;
    if (intake.logFileName.empty() && chooseFile)
        intake.logFileName = chooseFile(ui, LOG_FILE_MASK, LOG_FILE_ATTRIBUTES);
    const std::string logName = intake.logFileName;
    if (logName.empty()) {
        if (verbose) writeLine(ui.screen, cp437("Keine neuen Gebührendaten gefunden."));
        finishVerbose(ui, 0, verbose);
        return;
    }
    if (!logFileReady(ui, logName)) return;
    if (verbose) writeLine(ui.screen, cp437("Übernehme neue Gebührendaten."));

    DosFile log;
    if (!showDosError(ui, log.open(logName, OpenMode::Read), logName)) return;

    if (store.chargeFileName.empty() && chooseFile) {
        const std::string chosen = chooseFile(ui, CHARGE_FILE_MASK, CHARGE_FILE_ATTRIBUTES);
        if (chosen == std::string(1, CHOOSER_ESCAPED)) return;  // nothing taken; the log file stays
        store.chargeFileName = chosen;
    }
    if (store.chargeFileName.empty()) store.chargeFileName = DEFAULT_CHARGE_FILE_NAME;
    const std::string chargeName = store.chargeFileName;
    DosFile charge;
    int64_t start = 0;
    if (!showDosError(ui, openChargeFileForAppend(charge, chargeName, &start), chargeName)) return;

    int64_t remaining = 0;
    int result = log.size(remaining);
    if (result != IO_OK) {
        showDosError(ui, result, logName);
        cutBack(ui, charge, start, chargeName);
        return;
    }
    // Records are copied byte for byte.
    while (remaining > 0) {
        ChargeRecordBytes record{};
        size_t count = 0;
        result = log.read(record.data(), record.size(), count);
        if (result == IO_OK && count != record.size()) result = IO_DISK_READ_ERROR;
        if (result != IO_OK) {
            showDosError(ui, result, logName);
            if (remaining < CHARGE_RECORD_SIZE) break;  // the damaged last record is dropped
            store.newCount = 0;
            cutBack(ui, charge, start, chargeName);
            return;
        }
        ++store.newCount;
        result = charge.write(record.data(), record.size());
        if (!showDosError(ui, result, chargeName)) {
            store.newCount = 0;
            cutBack(ui, charge, start, chargeName);
            return;
        }
        remaining -= CHARGE_RECORD_SIZE;
    }

    if (!showDosError(ui, charge.flush(), chargeName)) {
        store.newCount = 0;
        cutBack(ui, charge, start, chargeName);
        return;
    }
    result = log.close();
    if (result == IO_OK) result = eraseFile(logName);
    if (!showDosError(ui, result, logName)) {
        store.newCount = 0;
        cutBack(ui, charge, start, chargeName);
        return;
    }
    if (!showDosError(ui, charge.close(), chargeName)) return;

    if (verbose) {
        writeLine(ui.screen, std::to_string(store.newCount) +
                                 cp437(" Einträge aus dem Log-File in ") +
                                 upperCaseGerman(chargeName) + cp437(" übernommen."));
    }
    if (ui.settings.soundOn) beepHigh(ui);
    finishVerbose(ui, store.newCount, verbose);
}

}  // namespace rz
