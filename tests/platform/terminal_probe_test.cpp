// End to end: the probe program in a real terminal (a tmux pane, TERM=xterm-256color) shows its
// window, takes keys and clicks as the PC delivers them, and ends with exit code 0 and the
// terminal as the shell had it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace rz {
namespace {

const std::string PROBE = std::string(RZ_BINARY_DIR) + "/tools/terminal_probe";

std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

std::string hexBytes(const std::string& bytes) {
    std::string hex;
    for (unsigned char c : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x ", c);
        hex += digits;
    }
    return hex;
}

std::string repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// A row of the probe's window (frame columns 20..61): its text starts at column 22.
std::string windowRow(const std::string& text) {
    return std::string(19, ' ') + "║ " + text + std::string(39 - text.size(), ' ') + "║";
}

class ProbeInTmux : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
        ASSERT_EQ(std::system(("test -x '" + PROBE + "'").c_str()), 0)
            << PROBE << " is missing: build the target terminal_probe";
    }
    void TearDown() override {
        if (started) tmux("kill-server");
    }

    std::string tmux(const std::string& arguments) {
        return run("env LC_ALL=C.UTF-8 tmux -u -S '" + folder.path("tmux.socket") +
                   "' -f /dev/null " + arguments + " 2>&1");
    }

    void start() {
        const std::string pane =
            "stty -g > \"" + folder.path("before") + "\"; TERM=xterm-256color '" + PROBE +
            "'; echo $? > \"" + folder.path("status") + "\"; stty -g > \"" + folder.path("after") +
            "\"; sleep 30";  // the pane stays for a look, and goes even if the test dies
        started = true;
        ASSERT_EQ(tmux("new-session -d -s probe -x 80 -y 25 '" + pane + "'"), "");
    }

    std::vector<std::string> screenRows() {
        std::vector<std::string> rows;
        std::istringstream lines(tmux("capture-pane -p -t probe"));
        for (std::string line; std::getline(lines, line);) rows.push_back(line);
        return rows;
    }

    std::string row(int number) {
        const auto rows = screenRows();
        return number <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(number - 1)] : "";
    }

    // Short retries, at most about five seconds in all.
    bool eventually(const std::function<bool()>& condition) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return condition();
    }

    void expectRow(int number, const std::string& text) {
        EXPECT_TRUE(eventually([&] { return row(number) == text; })) << "row " << number << " is\n"
                                                                     << row(number) << "\nnot\n"
                                                                     << text;
    }

    TempFolder folder;
    bool started = false;
};

TEST_F(ProbeInTmux, DrawsItsWindowTakesKeysAndClicksAndRestoresTheTerminal) {
    start();
    const std::string edge = repeat("═", 11);
    expectRow(8, std::string(19, ' ') + "╔" + edge + "╡ Terminal-Probe ╞" + edge + "╗");
    EXPECT_EQ(row(10), std::string(19, ' ') + "║      Taste oder Klick; Q beendet       ║");
    EXPECT_EQ(row(16), std::string(19, ' ') + "╚" + repeat("═", 40) + "╝");

    tmux("send-keys -t probe C-c");  // raw mode: a key, not the end
    expectRow(12, windowRow("Taste 03  Umschalt 04"));
    tmux("send-keys -t probe -l 'ä'");
    expectRow(12, windowRow("Taste 84  Umschalt 00"));
    tmux("send-keys -t probe F1");
    expectRow(12, windowRow("Taste 00 3B  Umschalt 00"));
    tmux("send-keys -t probe C-Left");
    expectRow(12, windowRow("Taste 00 73  Umschalt 04"));

    // Left click at cell (10, 5), then right click with Ctrl at cell (30, 3).
    tmux("send-keys -t probe -H " + hexBytes("\033[<0;11;6M\033[<0;11;6m"));
    expectRow(13, windowRow("Klick links 10,5  Umschalt 00"));
    tmux("send-keys -t probe -H " + hexBytes("\033[<18;31;4M\033[<18;31;4m"));
    expectRow(13, windowRow("Klick rechts 30,3  Umschalt 04"));

    tmux("send-keys -t probe q");
    ASSERT_TRUE(eventually([&] { return folder.exists("after") && !folder.read("after").empty(); }))
        << "the probe did not end";
    EXPECT_EQ(folder.read("status"), "0\n");
    EXPECT_EQ(folder.read("after"), folder.read("before"));  // line settings as the shell had them
    EXPECT_EQ(tmux("display-message -p -t probe "
                   "'#{alternate_on} #{mouse_any_flag} #{mouse_all_flag} #{cursor_flag}'"),
              "0 0 0 1\n");  // normal screen, no mouse reports, cursor shown
    for (const std::string& line : screenRows()) EXPECT_EQ(line.find("═"), std::string::npos);
}

}  // namespace
}  // namespace rz
