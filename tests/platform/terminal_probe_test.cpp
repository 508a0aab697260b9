// End to end: the probe program in a real terminal (a tmux pane, TERM=xterm-256color) shows its
// window, takes keys and clicks as the PC delivers them, and ends with exit code 0 and the
// terminal as the shell had it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/tmux_session.h"

namespace rz {
namespace {

const std::string PROBE = std::string(RZ_BINARY_DIR) + "/tools/terminal_probe";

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

class ProbeInTmux : public TmuxSessionTest {
  protected:
    ProbeInTmux() : TmuxSessionTest(std::chrono::seconds(5)) {}

    void SetUp() override {
        if (!tmuxInstalled()) GTEST_SKIP() << "no tmux";
        ASSERT_EQ(std::system(("test -x '" + PROBE + "'").c_str()), 0)
            << PROBE << " is missing: build the target terminal_probe";
    }

    void start() { TmuxSessionTest::start("probe", 80, 25, "TERM=xterm-256color '" + PROBE + "'"); }

    void expectRow(int number, const std::string& text) {
        EXPECT_TRUE(eventually([&] { return row(number) == text; })) << "row " << number << " is\n"
                                                                     << row(number) << "\nnot\n"
                                                                     << text;
    }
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
    ASSERT_TRUE(eventually([&] { return ended(); })) << "the probe did not end";
    EXPECT_EQ(folder.read("status"), "0\n");
    EXPECT_EQ(folder.read("after"), folder.read("before"));  // line settings as the shell had them
    EXPECT_EQ(tmux("display-message -p -t probe "
                   "'#{alternate_on} #{mouse_any_flag} #{mouse_all_flag} #{cursor_flag}'"),
              "0 0 0 1\n");  // normal screen, no mouse reports, cursor shown
    for (const std::string& line : screenRows()) EXPECT_EQ(line.find("═"), std::string::npos);
}

}  // namespace
}  // namespace rz
