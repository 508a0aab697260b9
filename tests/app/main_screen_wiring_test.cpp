// The commands of the main screen carried out by their menus and windows, the whole program
// running: each window opens through its key and its field of the menu bar and closes back to
// the list, and what the menus change reaches the list, the sum, the files and the printer.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "ui/ui_reporter.h"
#include "platform/cp437.h"
#include "platform/serial_device.h"
#include "tests/app/program_fixture.h"
#include "tests/app/receive_fixture.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

// A window of the main screen: how it is opened, its title and the row of its title (the frame
// row above its text area), and the keys that close it.
struct WindowCase {
    const char* name;
    std::function<void(HeadlessBackend&)> open;
    const char* title;
    int titleRow;
    const char* close;
};

std::function<void(HeadlessBackend&)> typing(const char* keys) {
    return [keys](HeadlessBackend& b) { b.type(keys); };
}
std::function<void(HeadlessBackend&)> clicking(int column) {
    return [column](HeadlessBackend& b) { b.leftClick(column, 22); };  // the menu row
}

// The list line of testCall(n) for n = 1..9 as the main screen shows it, with the number field
// (18 characters) given.
std::string callLine(int n, const std::string& numberField, const std::string& subscriber = "21",
                     const std::string& currency = "DM") {
    const std::string d = std::to_string(n);
    char amount[16];
    std::snprintf(amount, sizeof amount, "%7.2f", n * 0.12);
    return " G │ " + std::string(5 - subscriber.size(), ' ') + subscriber + " │  " + d +
           ". 3.98   9:0" + d + " │ " + numberField + " │       " + d + " " + amount + " " +
           currency + "  --";
}
std::string numberField(const std::string& utf8) {
    size_t characters = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++characters;
    return std::string(18 - characters, ' ') + utf8;
}

class WiringTest : public ProgramTest {
  protected:
    /// The 74 characters of the list line on screen row r.
    std::string listLine(int r) const { return screenRow(program.ui, r, 3, 76); }
    /// Amount, currency and project of the list line on screen row r.
    std::string amountField(int r) const { return screenRow(program.ui, r, 63, 76); }
    /// The title line shows the PBX display name.
    bool titleNames(const Ui& ui, const std::string& pbx) const {
        return findOnScreen(ui,
                            "Gebührenauswertung für " + pbx + " (Linux)   Version: 5.33 von ZELKOW")
                   .row == 2;
    }

    /// Scripts every case one after the other in one run: the window's title on its row while
    /// it is open, and the main screen as before once it is closed.
    void scriptWindows(const std::vector<WindowCase>& cases) {
        backend.inspect([this] { mainScreen = screenText(program.ui); });
        for (const WindowCase& c : cases) {
            c.open(backend);
            backend.inspect([this, &c] {
                EXPECT_EQ(findOnScreen(program.ui, c.title).row, c.titleRow) << c.name;
            });
            backend.type(c.close);
            backend.inspect(
                [this, &c] { EXPECT_EQ(screenText(program.ui), mainScreen) << c.name; });
        }
    }

    std::string mainScreen;
};

TEST_F(WiringTest, EveryWindowOpensByItsKeyAndClosesBackToTheList) {
    writeFiles(30);
    const std::vector<WindowCase> cases = {
        {"Q", typing("q"), "Quit - Menü", 7, "\x1b"},
        {"D", typing("d"), "Druck - Menü", 7, "\x1b"},
        {"S", typing("s"), "Splitt - Menü", 6, "\x1b"},
        {"F", typing("f"), "Filter - Menü", 4, "\r"},
        {"E", typing("e"), "Extras - Menü", 3, "\x1b"},
        {"K", typing("k"), "Konfiguration", 3, "\r"},
        {"?", typing("?"), "Programminformation", 3, " "},
        {"Enter", typing("\r"), "Memory - Info", 7, " "},
        {"Tab", typing("\t"), "Interface - Info", 7, " "},
        {"F1", [](HeadlessBackend& b) { b.extendedKey(SCAN_F1); }, "Hilfe", 3, " "},
    };
    scriptWindows(cases);
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(program.config.configChanged);  // looking changes nothing
}

TEST_F(WiringTest, TheFieldsOfTheMenuBarOpenTheirWindows) {
    writeFiles(30);
    const std::vector<WindowCase> cases = {
        {"Quit", clicking(4), "Quit - Menü", 7, "\x1b"},
        {"Drucken", clicking(14), "Druck - Menü", 7, "\x1b"},
        {"Splitten", clicking(32), "Splitt - Menü", 6, "\x1b"},
        {"Filtern", clicking(45), "Filter - Menü", 4, "\r"},
        {"Extras", clicking(56), "Extras - Menü", 3, "\x1b"},
        {"Konfig", clicking(67), "Konfiguration", 3, "\r"},
        {"?", clicking(76), "Programminformation", 3, " "},
    };
    scriptWindows(cases);
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

TEST_F(WiringTest, TheExtrasMenuAsksForThePbxOnTheComPortInEffect) {
    config.receivePort = 1;  // COM1, with no PBX behind it
    const EnvironmentSetting noDevice("RIREZOR_COM1", "/nonexistent/tty");
    writeFiles(3);
    backend.type(" n");  // the first pass of the main loop looks for the PBX as well
    backend.type("e");   // the menu looks for the PBX to draw "[A]"
    backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(program.ui, "[9] Keine TK-Anlage angeschlossen").found());
    });
    backend.type(" ");
    backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(program.ui, "TK-Anlage nicht gefunden, Status ignorieren [J/N] ? ")
                        .found());
    });
    backend.type("n");
    backend.inspect([&] {
        EXPECT_EQ(findOnScreen(program.ui, "Extras - Menü").row, 3);
        const ScreenPosition a = findOnScreen(program.ui, "[A] - Ausgleichsbuchung");
        EXPECT_EQ(a.row, 11);
        EXPECT_EQ(attributeAt(program.ui, a.column, a.row), 0x72);  // unavailable: colour 2
    });
    backend.type("\x1b");
    backend.inspect([&] { EXPECT_FALSE(findOnScreen(program.ui, "Extras - Menü").found()); });
    backend.type(" n");  // and so does every later pass
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(program.receive.ctsCheckEnabled);  // the check was kept
}

TEST_F(WiringTest, TheFilterMenuNarrowsTheListAndTheSum) {
    writeFiles(30);
    backend.type("fd25.03.98\r\r");  // from 25 March 98 on
    backend.inspect([&] {
        const char* amounts[] = {"3.00", "3.12", "3.24", "3.36", "3.48", "3.60"};
        for (int n = 25; n <= 30; ++n) {
            const std::string d = std::to_string(n);
            EXPECT_EQ(listLine(7 + n - 25), " G │    21 │ " + d + ". 3.98   9:" + d + " │ " +
                                                numberField("0711" + d) + " │      " + d + "    " +
                                                amounts[n - 25] + " DM  --");
        }
        EXPECT_EQ(row(13), framed(""));
        EXPECT_EQ(row(18), framed(" " + std::string(38, ' ') + "Gebührensumme =         19.80 DM"));
        EXPECT_EQ(row(20), framed(" [offline] Geb. ab 25.3.98"));
    });
    scriptQuit();
    backend.type("n");  // the start date is a stored setting: not saved
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(program.store.visibleCount(), 6);
}

TEST_F(WiringTest, ASplitByMonthsFromTheMainScreenWritesAFileForEachMonth) {
    std::vector<ChargeEntry> entries = {testCall(1), testCall(2), testCall(3), testCall(4)};
    entries[1].month = 4;
    entries[3].month = 12;
    std::string file;
    for (const ChargeEntry& e : entries) {
        const ChargeRecordBytes b = encodeChargeEntry(e);
        file.append(b.begin(), b.end());
    }
    const auto image = [&](int i) { return file.substr(static_cast<size_t>(i) * 46, 46); };
    folder.write("RIREZOR.DAT", configBytes(config));
    folder.write("TEST.GEB", file);

    backend.type("sm\r");
    backend.inspect([&] {
        EXPECT_EQ(findOnScreen(program.ui, "Splitt - Window").row, 4);
        EXPECT_TRUE(findOnScreen(program.ui, "Teile auf nach Monaten:").found());
    });
    backend.type(" ");  // "Weiter mit beliebiger Taste..."
    backend.inspect([&] { EXPECT_FALSE(findOnScreen(program.ui, "Splitt - Window").found()); });
    scriptQuit();
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(folder.read("SP_M3.GEB"), image(0) + image(2));
    EXPECT_EQ(folder.read("SP_M4.GEB"), image(1));
    EXPECT_EQ(folder.read("SP_M12.GEB"), image(3));
    for (int month : {1, 2, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_FALSE(folder.exists("SP_M" + std::to_string(month) + ".GEB")) << month;
    EXPECT_EQ(folder.read("TEST.GEB"), file);
}

TEST_F(WiringTest, TheOverviewPrintedFromThePrintMenuGoesToRirezorPrn) {
    config.printerPort = 3;
    config.printerPageLines = 0;
    writeFiles(3);
    backend.type("dd");
    backend.inspect([&] { EXPECT_FALSE(findOnScreen(program.ui, "Druck - Menü").found()); });
    scriptQuit();
    EXPECT_EQ(run(), 0);

    const std::string indent = "    ";
    std::string expected =
        indent + "Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE   Betrag   Prj\r\n" +
        indent + std::string(75, '\xC4') + "\r\n";
    for (int n = 1; n <= 3; ++n)
        expected += indent + cp437(callLine(n, numberField("0711" + std::to_string(n)))) + "\r\n";
    expected += indent + std::string(75, '\xC4') + "\r\n" + std::string(42, ' ') +
                cp437("Gebührensumme =          0.72 DM") + "\r\n\r\n" + indent +
                cp437("Gebühren ") + "\r\n\f";
    EXPECT_EQ(folder.read("RIREZOR.PRN"), expected);
}

TEST_F(WiringTest, ANameGivenToAClickedNumberShowsInTheList) {
    writeFiles(3);
    backend.leftClick(40, 8);  // the number of the third line
    backend.inspect([&] { EXPECT_EQ(findOnScreen(program.ui, "Kurzwahlverzeichnis").row, 2); });
    backend.extendedKey(SCAN_DOWN);  // entry 2, still empty
    backend.extendedKey(SCAN_INS);
    backend.inspect(
        [&] { EXPECT_TRUE(findOnScreen(program.ui, "Zuordnung für Rufnummer: 07113").found()); });
    backend.type("Schulz\r\x1b");
    backend.inspect([&] {
        EXPECT_EQ(listLine(9), callLine(3, numberField("Schulz")));
        EXPECT_EQ(listLine(8), callLine(2, numberField("07112")));
        EXPECT_EQ(program.directory.entries[2].number, "07113");
    });
    scriptQuit();
    backend.type("n");  // "Rufnummernzuordnung verändert. Speichern (J/N) ? "
    EXPECT_EQ(run(), 0);
}

TEST_F(WiringTest, TheSubscriberAndTheAmountOfALineOpenTheirWindows) {
    config.speedDialProject[1] = 3;  // "Müller" belongs to project 3
    folder.write("RIREZOR.DAT", configBytes(config));
    ChargeEntry toMueller = testCall(2);
    toMueller.number = "089123";
    const ChargeRecordBytes b = encodeChargeEntry(toMueller);
    folder.write("TEST.GEB", testCalls(1, 1) + std::string(b.begin(), b.end()));

    backend.leftClick(8, 6);  // the subscriber of the first line
    backend.inspect([&] { EXPECT_EQ(findOnScreen(program.ui, "Teilnehmerdaten").row, 3); });
    backend.type("nChef\r\r");  // a new name, then back
    backend.inspect([&] {
        EXPECT_EQ(listLine(7), callLine(1, numberField("07111"), "Chef"));
        const std::string toMueller = callLine(2, numberField("Müller"), "Chef");
        // The project of Müller's number.
        EXPECT_EQ(listLine(8), toMueller.substr(0, toMueller.size() - 4) + "   3");
    });
    backend.leftClick(65, 7);  // the amount of the second line
    backend.inspect([&] {
        EXPECT_EQ(findOnScreen(program.ui, "Projektzuordnung").row, 13);
        EXPECT_TRUE(findOnScreen(program.ui, "Projekt (3) - Projekt 3").found());
    });
    backend.type("n");
    backend.inspect([&] { EXPECT_FALSE(findOnScreen(program.ui, "Projektzuordnung").found()); });
    backend.leftClick(65, 6);  // the amount of a line without a project
    backend.inspect(
        [&] { EXPECT_TRUE(findOnScreen(program.ui, "- Keine Projektzuordnung -").found()); });
    backend.type(" ");
    scriptQuit();
    backend.type("n");  // the new name is a stored setting
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(program.subscribers.codes[21].name, "Chef");
}

TEST_F(WiringTest, TheConfigurationMenuRedrawsTheTitleAndTheAmounts) {
    writeFiles(3);
    backend.type("k+tWEU\r\r");  // page 2: the next PBX, currency "EU"
    backend.inspect([&] {
        EXPECT_TRUE(titleNames(program.ui, "Maxima"));
        EXPECT_EQ(row(5), framed(" Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE   "
                                 "Betrag   Prj"));
        EXPECT_EQ(amountField(7), "   0.12 EU  --");
        EXPECT_EQ(row(18), framed(" " + std::string(38, ' ') + "Gebührensumme =          0.72 EU"));
    });
    scriptQuit();
    backend.type("n");
    EXPECT_EQ(run(), 0);
}

TEST_F(WiringTest, TheStartChoosesTheLogTheChargeFileAndTheDirectoryWithTheFileChooser) {
    folder.write("RIREZOR.DAT", configBytes(config));
    folder.write("A.GEB", testCalls(1, 1));
    folder.write("B.GEB", testCalls(2, 2));
    folder.write("X.LOG", testCalls(3, 3));
    folder.write("Y.LOG", testCalls(4, 4));
    folder.write("UVW.KWZ", directoryWith("07114", "Schulz"));  // beside TEST.KWZ
    // Each chooser lists its files by name; Down and Enter take the second.
    for (const char* extension : {".LOG", ".GEB", ".KWZ"}) {
        backend.inspect([&, extension] {
            EXPECT_EQ(findOnScreen(program.ui, "File-Auswahl").row, 4) << extension;
            EXPECT_TRUE(findOnScreen(program.ui, extension).found()) << extension;
        });
        backend.extendedKey(SCAN_DOWN);
        backend.type("\r");
    }
    backend.inspect([&] {
        EXPECT_EQ(listLine(7), callLine(2, numberField("07112")));
        EXPECT_EQ(listLine(8), callLine(4, numberField("Schulz")));
        EXPECT_EQ(row(9), framed(""));
    });
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(folder.read("B.GEB"), testCalls(2, 2) + testCalls(4, 4));
    EXPECT_FALSE(folder.exists("Y.LOG"));
    EXPECT_EQ(folder.read("X.LOG"), testCalls(3, 3));
    EXPECT_EQ(folder.read("A.GEB"), testCalls(1, 1));
}

// COMn names device for the life of the object, the other ports name nothing that exists; the
// settings from before come back at the end.
class ComDevices {
  public:
    ComDevices(int n, const std::string& device) {
        for (int port = 1; port <= 4; ++port) {
            const char* before = std::getenv(name(port).c_str());
            before_[port - 1] = before ? std::optional<std::string>(before) : std::nullopt;
            setenv(name(port).c_str(), port == n ? device.c_str() : "/nonexistent/tty", 1);
        }
    }
    ~ComDevices() {
        for (int port = 1; port <= 4; ++port) {
            if (before_[port - 1])
                setenv(name(port).c_str(), before_[port - 1]->c_str(), 1);
            else
                unsetenv(name(port).c_str());
        }
    }

  private:
    static std::string name(int port) { return "RIREZOR_COM" + std::to_string(port); }
    std::optional<std::string> before_[4];
};

TEST_F(WiringTest, ThePortChoiceOfTheConfigurationMenuOffersThePresentComPorts) {
    std::string slave;
    SerialError error = SerialError::None;
    const auto pbx = openPseudoTerminal(slave, error);
    ASSERT_NE(pbx, nullptr);
    const ComDevices devices(2, slave);
    writeFiles(3);
    backend.type("kpp\r");  // offline, TSR, then the first present port
    backend.inspect([&] { EXPECT_EQ(row(20), framed(" [COM2] Geb. ")); });
    backend.type(" ");  // the RTS prompt of the first pass on a COM port
    scriptQuit();
    backend.type("n");
    backend.type(" ");  // the reminder to disconnect the PBX
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(program.config.receivePortInEffect, 2);
}

TEST_F(WiringTest, TheFirstStartShowsTheFirstCallHelpAndThenTheConfigurationMenu) {
    backend.setAvailableRows(50);
    folder.write("TEST.GEB", testCalls(1, 3));
    backend.inspect(
        [&] { EXPECT_TRUE(findOnScreen(program.ui, "Konfig-File RIREZOR.DAT").found()); });
    backend.type(" ");  // "Datei nicht gefunden!"
    backend.inspect([&] {
        EXPECT_EQ(findOnScreen(program.ui, "Erstaufruf - Hilfe").row, 4);
        EXPECT_TRUE(findOnScreen(program.ui, " INSTALLATION:").found());
    });
    backend.type(" ");
    backend.inspect([&] {  // its second page
        EXPECT_EQ(findOnScreen(program.ui, "Erstaufruf - Hilfe").row, 4);
        EXPECT_FALSE(findOnScreen(program.ui, " INSTALLATION:").found());
    });
    backend.type(" ");
    backend.inspect([&] {
        EXPECT_EQ(findOnScreen(program.ui, "Konfiguration").row, 3);
        EXPECT_FALSE(program.config.configMenuPending);
    });
    backend.type("\r");
    backend.inspect([&] {
        EXPECT_FALSE(findOnScreen(program.ui, "Konfiguration").found());
        // A new configuration is one of the euro.
        EXPECT_EQ(listLine(7), callLine(1, numberField("07111"), "21", "€ "));
        EXPECT_EQ(row(48), framed(" Quit  │ Drucken.. │ EGS │ Splitten.. │ Filtern.. │ Extras.. │ "
                                  "Konfig.. │  ?"));
    });
    scriptQuit();
    backend.type("n");  // the defaults are a changed configuration
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(folder.exists("RIREZOR.DAT"));
}

TEST_F(WiringTest, SettingsSavedOnLeavingAreInEffectAtTheNextStart) {
    writeFiles(3);
    backend.type("k+tWEU\r\r");  // Maxima, "EU"
    backend.type("ft21\r\r");    // only subscriber 21
    backend.type("qqj");         // leave and save
    backend.idle(1000);          // "Konfi-File geschrieben."
    EXPECT_EQ(run(), 0);

    HeadlessUi loaded;
    ConfigState state;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
    UiReporter reporter(loaded.ui);
    ASSERT_EQ(loadConfiguration(reporter, state, filters, groups, subscribers), ConfigLoad::Read);
    EXPECT_EQ(encodeConfigRecord(state.record), encodeConfigRecord(program.config.record));
    EXPECT_EQ(state.record.pbxModel, 1);
    EXPECT_EQ(state.record.currencySymbol, "EU");
    EXPECT_EQ(filters.subscriberFilter, 21);
    EXPECT_FALSE(state.configChanged);

    // The next run shows them.
    HeadlessBackend nextBackend;
    nextBackend.setAvailableRows(25);
    Program next{nextBackend};
    nextBackend.inspect([&] {
        EXPECT_TRUE(titleNames(next.ui, "Maxima"));
        EXPECT_EQ(screenRow(next.ui, 20), framed(" [offline] Geb. nur Tln  21"));
        EXPECT_EQ(screenRow(next.ui, 18),
                  framed(" " + std::string(38, ' ') + "Gebührensumme =          0.72 EU"));
    });
    nextBackend.type("qq");
    try {
        runProgram(next, {});
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.code, 0);
    }
}

}  // namespace
}  // namespace rz
