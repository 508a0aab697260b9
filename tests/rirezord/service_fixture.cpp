/*
 * Runs programs as child processes with their output on a pipe, and collects the records the
 * service publishes. For a kill test, runKilledChild starts this test program again and passes
 * port, folder and step through the environment; there runServiceUntilKilled reads them and raises
 * SIGKILL from a hook. The parent follows the child's log through the pipe and sends the next line
 * only once the last one was logged. take() plays rirezor: it removes the published file, which
 * frees the name for the next batch, and adds the units to taken.
 */
#include "tests/rirezord/service_fixture.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include "charges/charge_file.h"
#include "rirezord/service.h"
#include "rirezord/spool.h"

namespace rz {

// Returns the units of this batch alone, while taken gathers those of every call in order. Without
// a published file the result is empty and taken stays as it was.
std::vector<int> ServiceFixture::take() {
    std::vector<int> now;
    if (!folder.exists(PUBLISHED_LOG_NAME)) return now;
    std::vector<ChargeEntry> entries;
    EXPECT_EQ(readChargeFile(folder.path(PUBLISHED_LOG_NAME), entries), 0);
    for (const ChargeEntry& e : entries) now.push_back(e.units);
    unlink(folder.path(PUBLISHED_LOG_NAME).c_str());
    taken.insert(taken.end(), now.begin(), now.end());
    return now;
}

std::string ServiceFixture::runKilledChild(
    const std::string& childTest, SpoolStep step,
    const std::vector<std::pair<std::string, std::string>>& environment) {
    int log[2];
    EXPECT_EQ(pipe(log), 0);
    const std::string stepText = std::to_string(static_cast<int>(step));
    const std::string filter = "--gtest_filter=" + childTest;
    const pid_t child = fork();
    if (child == 0) {  // only what may be done between fork and exec
        dup2(log[1], 2);
        [[maybe_unused]] const int root = chdir("/");  // an earlier test's folder may be gone
        setenv("RIREZORD_TEST_PORT", options.portName.c_str(), 1);
        setenv("RIREZORD_TEST_FOLDER", options.folder.c_str(), 1);
        setenv("RIREZORD_TEST_STEP", stepText.c_str(), 1);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        // /proc/self/exe is the running test program itself. execl returns only on failure, and
        // the exit code 127 then fails the check for SIGKILL in the parent.
        execl("/proc/self/exe", "test_rirezord", "--gtest_also_run_disabled_tests", filter.c_str(),
              nullptr);
        _exit(127);
    }
    // With the parent's copy of the write end closed, read reports the end of the pipe as soon as
    // the child is gone.
    close(log[1]);
    std::string text;
    // Searches everything read so far, so a text that came early is found at once. False means 10
    // s of silence or the end of the child.
    const auto readUntil = [&](const std::string& wanted) {
        bool gone = false;
        while (text.find(wanted) == std::string::npos && !gone) {
            pollfd p{log[0], POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) return false;
            char buffer[4096];
            const ssize_t got = read(log[0], buffer, sizeof buffer);
            gone = got <= 0;
            if (got > 0) text.append(buffer, static_cast<size_t>(got));
        }
        return !gone;
    };
    EXPECT_TRUE(readUntil("RTS aktiv")) << text;
    for (int n = 1; n <= 6; ++n) {
        send(numberedLine(n));
        // The break is the expected way out: the hook kills the child at the second pass through
        // the step, and the pipe ends.
        if (!readUntil("<6>" + numberedLine(n))) break;
        if (n == 1) {  // rirezor takes the first batch; the rest waits for the name
            for (int i = 0; i < 500 && !folder.exists(PUBLISHED_LOG_NAME); ++i) usleep(10'000);
            take();
        }
    }
    kill(child, SIGKILL);  // never left running, should the step not have come
    int status = 0;
    waitpid(child, &status, 0);
    close(log[0]);
    // Holds for the SIGKILL of the hook and for the one sent above; a child that exited by itself
    // fails here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << text;
    return text;
}

Child::Child(const std::vector<std::string>& command) {
    EXPECT_EQ(pipe(err_), 0);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(err_[1], 2);
        dup2(err_[1], 1);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Otherwise the final readAll in wait() would never see the end of the output.
    close(err_[1]);
}

// A positive pid_ means that the program was not reaped yet. It is killed first so that wait()
// returns promptly.
Child::~Child() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait();
    }
    close(err_[0]);
}

bool Child::waitFor(const std::string& text) {
    for (int i = 0; i < 200 && output_.find(text) == std::string::npos; ++i) {
        pollfd p{err_[0], POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(err_[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output_.append(buffer, n);
    }
    return output_.find(text) != std::string::npos;
}

// Polls a pidfd to get a time limit, which waitpid lacks. Once the program is reaped pid_ is 0, so
// a second call returns -1.
int Child::wait(int limitMs) {
    if (pid_ <= 0) return -1;
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));  // readable once it ends
    pollfd p{ended, POLLIN, 0};
    if (ended < 0 || poll(&p, 1, limitMs) != 1) {
        ADD_FAILURE() << "still running after " << limitMs << " ms: killed";
        kill(pid_, SIGKILL);
    }
    if (ended >= 0) close(ended);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_) pid_ = 0;
    output_ += readAll(err_[0]);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A final line end adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> logLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
}

bool runServiceUntilKilled(ServiceOptions options) {
    const char* port = std::getenv("RIREZORD_TEST_PORT");
    if (port == nullptr) return false;
    options.portName = options.port.path = port;
    options.folder = std::getenv("RIREZORD_TEST_FOLDER");
    options.firmware = 1;
    options.baud = 9600;
    const int killAt = std::atoi(std::getenv("RIREZORD_TEST_STEP"));
    int done = 0;
    ServiceHooks hooks;
    hooks.spoolStep = [&](SpoolStep step) {
        // Only the chosen step is counted, because && skips the increment for the others.
        if (static_cast<int>(step) == killAt && ++done == 2) raise(SIGKILL);
    };
    ServiceLog log(2);
    runService(options, log, hooks);
    // Reached only when the service ended without being killed.
    return true;
}

}  // namespace rz
