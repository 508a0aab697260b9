/*
 * Runs a command in a detached tmux session and lets a test read its screen. start builds the
 * shell line for the pane, tmux carries each request to the test's own server, and the files
 * written in folder tell how the command ended.
 */
#include "tests/support/tmux_session.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/eventually.h"

namespace rz {

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

bool tmuxInstalled() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

void TmuxSessionTest::TearDown() {
    if (started) tmux("kill-server");
}

// -f /dev/null keeps the user's tmux settings out. Error text is merged into the result, so start
// can take "" as success.
std::string TmuxSessionTest::tmux(const std::string& arguments) {
    return commandOutput("env LC_ALL=C.UTF-8 tmux -u -S '" + folder.path("tmux.socket") +
                         "' -f /dev/null " + arguments + " 2>&1");
}

void TmuxSessionTest::start(const std::string& name, int width, int height,
                            const std::string& command) {
    const std::string pane = "stty -g > \"" + folder.path("before") + "\"; " + command +
                             "; echo $? > \"" + folder.path("status") + "\"; stty -g > \"" +
                             folder.path("after") + "\"; sleep 30";
    // Set before the ASSERT, which returns from start on failure: TearDown then still kills the
    // server.
    session_ = name;
    started = true;
    ASSERT_EQ(tmux("new-session -d -s " + name + " -x " + std::to_string(width) + " -y " +
                   std::to_string(height) + " '" + pane + "'"),
              "");
}

std::vector<std::string> TmuxSessionTest::screenRows() {
    std::vector<std::string> rows;
    std::istringstream lines(tmux("capture-pane -p -t " + session_));
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
}

std::string TmuxSessionTest::row(int number) {
    const auto rows = screenRows();
    return number <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(number - 1)] : "";
}

bool TmuxSessionTest::eventually(const std::function<bool()>& condition) {
    return rz::eventually(condition, patience_, std::chrono::milliseconds(25));
}

// The shell creates "after" before stty writes to it, so existence alone would be too early.
bool TmuxSessionTest::ended() {
    return folder.exists("after") && !folder.read("after").empty();
}

}  // namespace rz
