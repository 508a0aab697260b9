/*
 * Checks the printed speed dial listing byte for byte, from the question about the parts to the
 * last form feed. A test changes the fixture's directory or configuration, queues checks and input
 * in the headless backend, then prints and compares the file in the temporary folder with text
 * built by the helpers. The script has to be queued before the print call, which uses it up while
 * running.
 */
#include "reports/speed_dial_print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "ui/key_codes.h"
#include "ui/message_window.h"

namespace rz {
namespace {

// Three line ends, so a heading takes three lines of a page; the page break test counts on that.
std::string heading(int part) {
    return "\r\n             K U R Z W A H L V E R Z E I C H N I S    (Teil " +
           std::to_string(part) + ")\r\n    " + std::string(68, '-') + "\r\n";
}

// "    " + prefix + code + " - " + name (33) + " - " + number (25).
std::string line(const char* prefixAndCode, const std::string& name33,
                 const std::string& number25) {
    // The prefix and code must fill six columns, such as "  #100" or "   300"; a line is then 4 +
    // 6 + 3 + 33 + 3 + 25 = 74 characters before its line end.
    return std::string("    ") + prefixAndCode + " - " + name33 + " - " + number25 + "\r\n";
}

// The text must not be longer than width: the unsigned difference would wrap to a huge count and
// the string constructor would throw.
std::string right(const std::string& text, size_t width) {
    return std::string(width - text.size(), ' ') + text;
}

struct SpeedDialPrintTest : ::testing::Test {
    SpeedDialPrintTest() {
        config.record.printerPort = 3;
        config.record.printerPageLines = 60;
        config.printerDevice = "RIREZOR.PRN";
        // One element more than there are entries, so that indexes run from 1. Entry k prints with
        // code k + 99: 1 gives #100, 200 gives #299, 201 starts the second part with 300.
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE | PART_TWO;
        directory.entries[1] = {"089123", cp437("Müller") + '\0'};
        directory.entries[2] = {"", std::string("ohne Nummer") + '\0'};  // skipped
        // The 29 letters stop at the zero byte, and the listing pads them with four spaces to the
        // 33 columns of a name.
        directory.entries[200] = {"0123456789012345", std::string(29, 'N') + '\0'};
        directory.entries[201] = {"0711xx", std::string("Firma Schmidt") + '\0'};
        directory.entries[400] = {"110", ""};  // never named
        // The print menu's window, which the print writes into.
        openWindow(
            h.ui,
            {.foreground = 0, .background = 15, .left = 23, .top = 8, .right = 57, .bottom = 19},
            FRAME_PLAIN, "Druck");
    }
    void print() { printSpeedDial(h.ui, output, config, directory); }
    std::string prn() const { return folder.read("RIREZOR.PRN"); }

    // Entry 2 is absent because it has a name but no number. Entry 400 in the second part shows
    // the reverse: a number alone is enough for a line.
    const std::string partOne =
        heading(1) + line("  #100", cp437(padded("Müller", 33)), right("089123", 25)) +
        line("  #299", std::string(29, 'N') + "    ", right("0123456789012345", 25)) + "\f";
    const std::string partTwo = heading(2) +
                                line("   300", padded("Firma Schmidt", 33), right("0711xx", 25)) +
                                line("   499", std::string(33, ' '), right("110", 25)) + "\f";

    // The folder must stand before the member built from its root, and so it is also destroyed
    // after it. The printer device is a bare file name, which prn() looks up in this folder.
    TempFolder folder;
    CurrentFolder here{folder.root()};
    HeadlessUi h;
    PrinterOutput output;
    ConfigState config;
    SpeedDialDirectory directory;
};

TEST_F(SpeedDialPrintTest, ControlBytesOfNamesAndNumbersBecomeStandIns) {
    SpeedDialDirectory named;
    named.entries.resize(SPEED_DIAL_ENTRIES + 1);
    named.directoryParts = PART_ONE;
    // The octal escape ends after three digits, so the number holds byte 014 followed by "23". In
    // the name, CR, LF and ESC in a row give the three question marks before the E.
    named.entries[1] = {"0891\01423", "Be\al\r\n\033E\x7F" + std::string(1, '\0')};
    h.backend.type("1");
    printSpeedDial(h.ui, output, config, named);
    EXPECT_EQ(prn(),
              heading(1) + line("  #100", padded("Be?l???E?", 33), right("0891?23", 25)) + "\f");
}

TEST_F(SpeedDialPrintTest, AsksForThePartWhenBothArePresent) {
    // Queued ahead of the key, so the rows are read while the question is still open.
    h.backend.inspect([&] {
        EXPECT_EQ(screenRow(h.ui, 8, 23, 57), std::string(35, ' '));
        EXPECT_EQ(screenRow(h.ui, 9, 23, 57), "   [1] - 1. Teil für Anlage        ");
        EXPECT_EQ(screenRow(h.ui, 10, 23, 57), "   [2] - 2. Teil intern            ");
        EXPECT_EQ(screenRow(h.ui, 11, 23, 57), "   [x] - beide Teile               ");
        EXPECT_EQ(screenRow(h.ui, 12, 23, 57), std::string(35, ' '));
        EXPECT_EQ(screenRow(h.ui, 13, 23, 57), "   ESC - abbrechen                 ");
    });
    h.backend.type("1");
    print();
    EXPECT_EQ(prn(), partOne);
    EXPECT_EQ(h.backend.beeps().back(), (RecordedBeep{1750, 100}));
}

TEST_F(SpeedDialPrintTest, ChoicesByKeyAndClick) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> script;
        std::string expected;  // "" = nothing printed
    };
    // Click rows are one less than those of screenRow: [1] stands in row 9 and is hit at 8.
    // Columns 18 and 62 still hit a choice although the window spans only 23 to 57; column 17 does
    // not.
    const Case cases[] = {
        {"2", [](HeadlessBackend& b) { b.type("2"); }, partTwo},
        {"x: both listings in one job", [](HeadlessBackend& b) { b.type("x"); }, partOne + partTwo},
        {"click on [1]", [](HeadlessBackend& b) { b.leftClick(18, 8); }, partOne},
        {"click on [2]", [](HeadlessBackend& b) { b.leftClick(62, 9); }, partTwo},
        {"click on [x]", [](HeadlessBackend& b) { b.leftClick(30, 10); }, partOne + partTwo},
        {"click on ESC", [](HeadlessBackend& b) { b.leftClick(30, 12); }, ""},
        {"click beside the choices", [](HeadlessBackend& b) { b.leftClick(17, 8); }, ""},
        {"right click", [](HeadlessBackend& b) { b.rightClick(30, 8); }, ""},
        {"Esc", [](HeadlessBackend& b) { b.type("\x1b"); }, ""},
        {"another key", [](HeadlessBackend& b) { b.type("3"); }, ""},
        {"an extended key", [](HeadlessBackend& b) { b.extendedKey(SCAN_F1); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the file of the case before would make a cancelled choice look printed.
        std::remove(folder.path("RIREZOR.PRN").c_str());
        c.script(h.backend);
        print();
        if (c.expected.empty())
            EXPECT_FALSE(folder.exists("RIREZOR.PRN"));
        else
            EXPECT_EQ(prn(), c.expected);
    }
}

TEST_F(SpeedDialPrintTest, OnePartPrintsWithoutAQuestion) {
    directory.directoryParts = PART_ONE;
    print();  // a question would find the script empty
    EXPECT_EQ(prn(), partOne);
    directory.directoryParts = PART_TWO;
    // The second print replaces the file; if it appended, the first part would still stand in
    // front.
    print();
    EXPECT_EQ(prn(), partTwo);
}

TEST_F(SpeedDialPrintTest, NoPartPrintsNothing) {
    directory.directoryParts = 0;
    h.backend.inspect(
        [&] { EXPECT_EQ(screenRow(h.ui, 9, 23, 57), "      Keine Kurzwahl gefunden      "); });
    // No key is queued, so the print has to return after idle time alone.
    h.backend.idle(15000);
    print();
    EXPECT_FALSE(folder.exists("RIREZOR.PRN"));
}

TEST_F(SpeedDialPrintTest, PageBreaksWithoutNewHeadings) {
    directory.directoryParts = PART_ONE;
    // A name of just a zero byte prints as 33 spaces, as the empty one does.
    for (int k = 3; k <= 7; ++k) directory.entries[k] = {std::to_string(k), std::string(1, '\0')};
    auto entry = [&](int k) {
        return line(("  #" + std::to_string(k + 99)).c_str(), std::string(33, ' '),
                    right(std::to_string(k), 25));
    };
    const std::string muller = line("  #100", cp437(padded("Müller", 33)), right("089123", 25));
    const std::string last =
        line("  #299", std::string(29, 'N') + "    ", right("0123456789012345", 25));
    // The heading counts three lines; the page ends when five are on it, the next one starts
    // with the line end after the form feed.
    config.record.printerPageLines = 5;
    print();
    EXPECT_EQ(prn(), heading(1) + muller + entry(3) + "\f\r\n" + entry(4) + entry(5) + entry(6) +
                         entry(7) + "\f\r\n" + last + "\f");
    // Seven lines exactly fill a page of seven: no second form feed.
    config.record.printerPageLines = 7;
    // Without entry 200, six lines remain: three of heading and four entries fill the first page,
    // and entries 6 and 7 follow on the second.
    directory.entries[200].number.clear();
    print();
    EXPECT_EQ(prn(), heading(1) + muller + entry(3) + entry(4) + entry(5) + "\f\r\n" + entry(6) +
                         entry(7) + "\f");
    // No page length: no breaks.
    config.record.printerPageLines = 0;
    print();
    EXPECT_EQ(prn(),
              heading(1) + muller + entry(3) + entry(4) + entry(5) + entry(6) + entry(7) + "\f");
}

TEST_F(SpeedDialPrintTest, PrinterNotReadyPrintsNothing) {
    directory.directoryParts = PART_ONE;
    config.record.printerPort = 2;
    config.printerDevice = "LPT";
    // The folder "missing" is never created, so the printer's file cannot be opened.
    output.targets.lpt2 = folder.path("missing/lp1");
    h.backend.inspect([&] { EXPECT_TRUE(findOnScreen(h.ui, "DOS - Fehler").found()); });
    h.backend.type(" ");
    print();
    EXPECT_EQ(config.printerDevice, "LPT");
    // Nothing left over shows that the error window took the key.
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

}  // namespace
}  // namespace rz
