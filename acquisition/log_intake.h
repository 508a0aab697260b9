#pragma once
// Log files: the road of all new charge data into the current charge file. A log file ("*.LOG")
// is a plain sequence of 46-byte charge records, written by the PBX maker's resident program,
// by the converter, or by this program itself as "RIREZOR.LOG". The intake appends the records
// of one log file to the charge file and deletes the log file.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/waiter.h"
#include "base/reporter.h"
#include "charges/charge_entry.h"
#include "charges/entry_store.h"
#include "ui/file_chooser.h"

namespace rz {

inline constexpr const char* RECEIVE_LOG_NAME = "RIREZOR.LOG";
// The log file of the receiver service rirezord, published whole by renaming its spool.
inline constexpr const char* SERVICE_LOG_NAME = "RIREZORD.LOG";
inline constexpr const char* DEFAULT_CHARGE_FILE_NAME = "EURACOM.GEB";
inline constexpr const char* LOG_FILE_MASK = "*.LOG";
// The journal of the intake under way, in the current folder beside the log files.
inline constexpr const char* INTAKE_JOURNAL_NAME = "RIREZOR.JNL";
constexpr std::uint8_t LOG_FILE_ATTRIBUTES = 0x20;
// A log file of another program that changed less than this long ago may still be written.
constexpr int LOG_SETTLE_SECONDS = 2;
// How long the intake waits at most for such a file to become quiet, and the steps it looks in.
constexpr int LOG_SETTLE_LIMIT_SECONDS = 20;
constexpr int LOG_SETTLE_STEP_MS = 250;
// Interval of the log-file poll in TSR mode.
constexpr std::uint32_t LOG_POLL_SECONDS = 10;

/// A "*.LOG" file that is no log file, as it was when it was refused: named once, and looked at
/// again only when it changes.
struct RefusedLogFile {
    std::string name;
    std::int64_t size = 0;
    std::time_t modified = 0;
    bool operator==(const RefusedLogFile&) const = default;
};

struct LogIntakeState {
    std::string logFileName;  // the log file taken last
    std::vector<RefusedLogFile> refusedLogFiles;
    // Received entries that could not be written to "RIREZOR.LOG" yet, oldest first. They go
    // out before any newer entry, at the next entry or the next poll.
    std::vector<ChargeEntry> pendingEntries;
    // secondsOfYear of the next log-file poll; 0 = at once. The program starts it at the
    // clock + LOG_POLL_SECONDS.
    std::uint32_t nextPollTime = 0;
};

/// Appends entry to "RIREZOR.LOG" behind the entries still pending, each record flushed to
/// disk, and sets nextPollTime to 0. An entry that cannot be written is shown with the
/// DOS-error window and kept in pendingEntries.
void appendToReceiveLog(Reporter& reporter, LogIntakeState& intake, const ChargeEntry& entry);

/// Writes the pending entries to "RIREZOR.LOG" in order; those that fail stay pending. With
/// showErrors a failure is shown with the DOS-error window. Returns true when none is left.
bool writePendingEntries(Reporter& reporter, LogIntakeState& intake, bool showErrors);

/// False while a log file of another program changed within the last LOG_SETTLE_SECONDS (by
/// the waiter's clock): it may still be written and waits for the next poll. "RIREZOR.LOG",
/// which this program writes itself between polls, and "RIREZORD.LOG", which the service only
/// ever publishes whole, are always ready.
bool logFileReady(Waiter& waiter, const std::string& name);

/// Waits (by the waiter's clock and sleep) until logFileReady, at most LOG_SETTLE_LIMIT_SECONDS.
/// A file still changing then is reported with a message naming it; returns false.
bool awaitQuietLogFile(Reporter& reporter, Waiter& waiter, const std::string& name);

/// The log file to take next: of the "*.LOG" files only regular files whose records a writer of
/// this system produces count (isWrittenChargeRecord; a damaged last record is allowed). Any
/// other (a link, a pipe, a text file) is left untouched and named once with message 42 or 43.
/// No log file: empty; one: its name; several: the user chooses with chooseFile (which must be
/// set).
std::string chooseLogFile(Reporter& reporter, LogIntakeState& intake,
                          const FileChooser& chooseFile);

enum class IntakeResult {
    NoLogFile,  // none was chosen
    Taken,      // the log file is in the charge file and deleted
    NotTaken,   // an error was reported, or the choice of the charge file was escaped
};

/// Takes one log file into the current charge file of store and deletes it; store.newCount
/// receives the number of records taken. The log file is chosen with chooseFile unless
/// chosenLog names it already. Without a current charge file one is chosen; without any,
/// "EURACOM.GEB" is created. With verbose, progress lines are reported. A log file
/// of another program that is still being written is waited for (awaitQuietLogFile): callers
/// that poll again soon leave such a file for their next poll instead.
///
/// A chosen file that is not a log file (see chooseLogFile) is reported and left as it is.
///
/// The records reach the charge file exactly once: when a record cannot be read (other than
/// the damaged last record of a file whose length is no multiple of 46), cannot be written, or
/// the log file cannot be deleted, the charge file is cut back to its length before this
/// intake and the log file stays for a later poll. The charge file is on disk before the log
/// file is deleted.
///
/// Also when the program is killed at any point: before the first record is appended, the
/// journal INTAKE_JOURNAL_NAME (charge file, its length, log file) is on disk; the log file is
/// deleted by renaming it over the journal, so that one step ends the intake. Every intake
/// first looks for a journal left by one that was cut off: a complete journal whose log file
/// is still there has the charge file cut back to the recorded length (the log file is then
/// taken as usual); anything else in its place is removed. When that fails, the error is shown
/// and nothing is taken.
[[nodiscard]] IntakeResult importLogFile(Reporter& reporter, Waiter& waiter, LogIntakeState& intake,
                                         EntryStore& store, bool verbose,
                                         const FileChooser& chooseFile,
                                         const std::string& chosenLog = {});

}  // namespace rz
