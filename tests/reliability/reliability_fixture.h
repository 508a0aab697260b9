#pragma once
// Helpers of the reliability tests: a child process that file faults cut off the way a crash
// would, a snapshot of a folder, the DOS-error windows a run showed, and charge records.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "charges/charge_entry.h"
#include "charges/entry_store.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {

enum class ChildEnd {
    Killed,     // by the faults (SIGKILL)
    Completed,  // work returned: the faults were never reached
    Failed,     // anything else: an exception, another signal, an exit code
};

/// Loads store from its charge file on ui's windows without hooks; like the program, ends when
/// the file cannot be opened.
inline void loadStoreOrEnd(Ui& ui, EntryStore& store, SubscriberTable& subscribers) {
    UiReporter reporter(ui);
    if (loadChargeFile(reporter, store, subscribers, false, EntryStoreHooks{}) != ChargeLoad::Loaded)
        closeUi(ui, 1);
}

/// Runs work in a forked child with faults installed. The child ends with _exit, so nothing of
/// the test program (its buffers, the test framework) runs twice.
inline ChildEnd runInChild(FileFaults faults, const std::function<void()>& work) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        installFileFaults(&faults);
        try {
            work();
        } catch (...) {
            std::_Exit(2);
        }
        std::_Exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return ChildEnd::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Completed : ChildEnd::Failed;
}

inline FileFaults killAt(int64_t n, FaultAction action) {
    FileFaults faults;
    faults.at = n;
    faults.action = action;
    return faults;
}

/// Every file of the folder (hidden ones too) with its content.
using FolderSnapshot = std::map<std::string, std::string>;

inline FolderSnapshot snapshot(const TempFolder& folder) {
    FolderSnapshot files;
    for (const FoundFile& file : findFiles(folder.path("*")))
        files[file.name] = folder.read(file.name);
    return files;
}

inline std::vector<std::string> namesOf(const FolderSnapshot& files) {
    std::vector<std::string> names;
    for (const auto& [name, content] : files) names.push_back(name);
    return names;
}

inline std::string recordsOf(const std::vector<ChargeEntry>& entries) {
    std::string bytes;
    for (const ChargeEntry& e : entries) {
        const ChargeRecordBytes image = encodeChargeEntry(e);
        bytes.append(image.begin(), image.end());
    }
    return bytes;
}

inline ChargeEntry callOf(int day, int month, int year, const std::string& number) {
    ChargeEntry e;
    e.callType = CallType::Outgoing;
    e.subscriber = 21;
    e.day = static_cast<std::uint8_t>(day);
    e.month = static_cast<std::uint8_t>(month);
    e.year = static_cast<std::uint8_t>(year);
    e.hour = 9;
    e.minute = 30;
    e.number = number;
    e.units = 4;
    e.amountHundredths = 48;
    return e;
}

/// The DOS-error windows shown while a run waited: each as its name line (empty when the code
/// shows none) and its text line. answerWindows scripts a look before each of the keys, which
/// answer or close whatever window waits; closeWindows does so with n blanks. Keys left over do
/// no harm to a backend that is thrown away.
struct WindowWatch {
    explicit WindowWatch(HeadlessUi& h) : backend(h.backend), ui(&h.ui) {}

    struct Shown {
        std::string name, text;
        bool operator==(const Shown&) const = default;
    };

    void closeWindows(int n) { answerWindows(std::string(n, ' ')); }

    void answerWindows(std::string_view keys) {
        for (const char key : keys) {
            backend.inspect([this, &screen = *ui] {
                if (screenRow(screen, 6).find("DOS - Fehler") == std::string::npos) return;
                std::vector<std::string> lines;
                for (int row = 8; row <= 9; ++row) {
                    std::string line = screenRow(screen, row, 10, 70);
                    line.erase(0, line.find_first_not_of(' '));
                    line.erase(line.find_last_not_of(' ') + 1);
                    lines.push_back(line);
                }
                if (lines[1].empty()) lines = {"", lines[0]};  // the text alone
                errors.push_back({lines[0], lines[1]});
            });
            backend.type(std::string(1, key));
        }
    }

    HeadlessBackend& backend;
    Ui* ui;  // the screen looked at: the harness's, or that of a program on the same backend
    std::vector<Shown> errors;
};

}  // namespace rz
