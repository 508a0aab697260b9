// End to end: the real rirezor in a tmux pane (80 x 50, TERM=xterm-256color) in a folder made by
// make_demo: it shows the last page of the charge list, scrolls with PgUp, and leaves with Q
// and exit code 0, the terminal as the shell had it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/tmux_session.h"

namespace rz {
namespace {

const std::string RIREZOR = std::string(RZ_BINARY_DIR) + "/rirezor";
const std::string MAKE_DEMO = std::string(RZ_BINARY_DIR) + "/tools/make_demo";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A list row without its scroll-bar cell: "║ " + the 74-character line + " ".
std::string listPart(const std::string& row) {
    const size_t cell = row.size() >= 7 ? row.size() - 7 : 0;  // cell (3 bytes) " ║" (4 bytes)
    return row.substr(0, cell);
}

class RirezorInTmux : public TmuxSessionTest {
  protected:
    RirezorInTmux() : TmuxSessionTest(std::chrono::seconds(10)) {}

    void SetUp() override {
        if (!tmuxInstalled()) GTEST_SKIP() << "no tmux";
        for (const std::string& program : {RIREZOR, MAKE_DEMO})
            ASSERT_EQ(std::system(("test -x '" + program + "'").c_str()), 0)
                << program << " is missing: build the targets rirezor and make_demo";
        ASSERT_EQ(std::system(("'" + MAKE_DEMO + "' '" + demo + "' >/dev/null").c_str()), 0);
        // The log file of new calls has settled: the start takes it in.
        std::filesystem::last_write_time(
            demo + "/NEU.LOG", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    void start() {
        TmuxSessionTest::start("rz", 80, 50,
                               "cd \"" + demo + "\" && TERM=xterm-256color '" + RIREZOR + "'");
    }

    std::string screen() {
        std::string text;
        for (const std::string& line : screenRows()) text += line + "\n";
        return text;
    }

    const std::string demo = folder.path("demo");
};

TEST_F(RirezorInTmux, ShowsTheDemoDataScrollsAndEnds) {
    start();
    ASSERT_TRUE(eventually([&] { return contains(row(43), "Gebührensumme ="); })) << screen();
    EXPECT_EQ(row(5),
              "║ Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE   Betrag   Prj   ║");
    EXPECT_TRUE(contains(row(2), "Gebührenauswertung für Euracom (Linux)   Version: 5.33"));
    EXPECT_TRUE(contains(row(41), " │  1. 7.25   8:31 │ ")) << row(41);  // the newest call
    EXPECT_TRUE(contains(row(41), "■ ║")) << row(41);
    EXPECT_EQ(row(45), "║ [TSR]  Geb.                                                                  ║");
    EXPECT_TRUE(contains(row(48), " Quit  │ Drucken.. │ EGS │ Splitten.. │ Filtern.."));

    const std::string firstShown = listPart(row(7));
    tmux("send-keys -t rz PPage");
    EXPECT_TRUE(eventually([&] { return listPart(row(41)) == firstShown; }))
        << "after PgUp:\n" << screen();
    EXPECT_FALSE(contains(row(41), "■"));

    tmux("send-keys -t rz q");
    // The quit menu, if it opens, is left with Q; questions to save are answered no.
    for (int step = 0; step < 5 && !ended(); ++step) {
        eventually([&] {
            const std::string s = screen();
            return ended() || contains(s, "Quit - Menü") || contains(s, "(J/N)");
        });
        const std::string s = screen();
        if (contains(s, "(J/N)"))
            tmux("send-keys -t rz n");
        else if (contains(s, "Quit - Menü"))
            tmux("send-keys -t rz q");
    }
    ASSERT_TRUE(eventually([&] { return ended(); })) << "rirezor did not end:\n" << screen();
    EXPECT_EQ(folder.read("status"), "0\n");
    EXPECT_EQ(folder.read("after"), folder.read("before"));  // line settings as the shell had them
    EXPECT_EQ(tmux("display-message -p -t rz "
                   "'#{alternate_on} #{mouse_any_flag} #{mouse_all_flag} #{cursor_flag}'"),
              "0 0 0 1\n");  // normal screen, no mouse reports, cursor shown
    EXPECT_FALSE(std::filesystem::exists(demo + "/NEU.LOG"));  // taken in at the start
}

}  // namespace
}  // namespace rz
