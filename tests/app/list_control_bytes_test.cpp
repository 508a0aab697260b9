// Names with control bytes on the charge list: each byte takes one cell and shows its code-page
// glyph, as the screen shows such bytes everywhere, so a bell or a backspace in a directory or
// subscriber name never shifts the rest of its row.

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tests/app/program_fixture.h"

namespace rz {
namespace {

struct NamesWithControlBytes : ProgramTest {
    // A directory name with a bell and a backspace, a subscriber name with a bell and a CR.
    void writeNamedFiles() {
        folder.write("TEST.KWZ", directoryWith("089123", "Be\x07l\x08!"));
        config.subscriberNames[22] = {1, "T\x07\x0Dn"};
        config.printerPort = 3;  // the file RIREZOR.PRN
        config.printerPageLines = 60;
        folder.write("RIREZOR.DAT", configBytes(config));
        ChargeEntry toBell = testCall(1);
        toBell.number = "089123";
        ChargeEntry fromTen = testCall(2);
        fromTen.subscriber = 22;
        const ChargeRecordBytes a = encodeChargeEntry(toBell);
        const ChargeRecordBytes b = encodeChargeEntry(fromTen);
        folder.write("TEST.GEB", std::string(a.begin(), a.end()) + std::string(b.begin(), b.end()) +
                                     testCalls(3, 3));
    }
};

TEST_F(NamesWithControlBytes, TakeOneCellEachOnTheList) {
    writeNamedFiles();
    backend.inspect([&] {
        // The whole rows: frame, list line, blank, scroll bar, frame; every column in place.
        EXPECT_EQ(row(7),
                  "║  G │    21 │  1. 3.98   9:01 │             Be•l◘! │       1"
                  "    0.12 DM  -- ■ ║");
        EXPECT_EQ(row(8),
                  "║  G │  T•♪n │  2. 3.98   9:02 │              07112 │       2"
                  "    0.24 DM  -- ░ ║");
        EXPECT_EQ(row(9),
                  "║  G │    21 │  3. 3.98   9:03 │              07113 │       3"
                  "    0.36 DM  -- ░ ║");
        EXPECT_EQ(characterAt(program.ui, 48, 7), 0x07);  // the bell, in its own cell
        EXPECT_EQ(characterAt(program.ui, 50, 7), 0x08);
        EXPECT_EQ(characterAt(program.ui, 11, 8), 0x0D);
        EXPECT_EQ(program.ui.screen.bellCount, 0);
    });
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

TEST_F(NamesWithControlBytes, TakeOneCellEachInTheSumAndTheInfoLine) {
    config.currencySymbol = "D\x07";
    config.subscriberFilter = 22;
    writeNamedFiles();
    backend.inspect([&] {
        EXPECT_EQ(row(18), framed(" " + std::string(38, ' ') + "Gebührensumme =          0.24 D•"));
        EXPECT_EQ(row(20), framed(" [offline] Geb. nur Tln T•♪n"));
        EXPECT_EQ(program.ui.screen.bellCount, 0);
    });
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

TEST_F(NamesWithControlBytes, ReachThePrinterAsStandIns) {
    writeNamedFiles();
    backend.type("dd");  // the print menu, the overview
    scriptQuit();
    EXPECT_EQ(run(), 0);
    const std::string rule = "    " + std::string(75, '\xC4') + "\r\n";
    EXPECT_EQ(folder.read("RIREZOR.PRN"),
              "    Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE   Betrag   Prj\r\n" +
                  rule +
                  cp437("     G │    21 │  1. 3.98   9:01 │             Be?l?! │       1    0.12 DM"
                        "  --\r\n"
                        "     G │  T??n │  2. 3.98   9:02 │              07112 │       2    0.24 DM"
                        "  --\r\n"
                        "     G │    21 │  3. 3.98   9:03 │              07113 │       3    0.36 DM"
                        "  --\r\n") +
                  rule + std::string(42, ' ') + cp437("Gebührensumme =          0.72 DM\r\n\r\n") +
                  cp437("    Gebühren \r\n\f"));
}

}  // namespace
}  // namespace rz
