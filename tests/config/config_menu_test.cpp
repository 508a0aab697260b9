/*
 * Drives the configuration menu with a scripted keyboard and mouse and checks the screen, the
 * settings and the calls the menu makes through its hooks. A test queues keys, clicks and screen
 * inspections in the order in which they are to happen, and run() then lets the menu use them up.
 * What the inspections capture is filled in during run(), so it is compared afterwards.
 * MenuFixture counts or records the hook calls, while GroupFixture puts a real call list behind
 * the rebuild hook. The colour dialog is tested through the same menu, because it is opened by one
 * of its items.
 */
#include "config/config_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charges/view.h"
#include "config/colour_setup.h"
#include "config/config_file.h"
#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "ui/key_codes.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

// The menu's text area: columns 14..66, rows 4..23; window line n is screen row n + 3.
constexpr int LEFT = 14, RIGHT = 66;

std::string menuLine(const Ui& ui, int line) {
    return screenRow(ui, line + 3, LEFT, RIGHT);
}

// 66 - 14 + 1 = 53 columns. Expected lines are padded to this width because screenRow returns the
// trailing blanks too.
constexpr int TEXT_WIDTH = RIGHT - LEFT + 1;

// The menu over the default configuration, with COM1 and COM2 present.
struct MenuFixture {
    HeadlessUi h;
    ConfigState config;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
    ConfigMenuContext context{config, filters, groups, subscribers, 4, {}};
    // Read by the portPresent hook at the time of the call, so a test may replace the list after
    // construction.
    std::vector<int> presentPorts{1, 2};
    // One element for each restart the menu asks for, in order.
    std::vector<PortChange> restarts;
    int rebuilds = 0;
    int redraws = 0;

    MenuFixture() {
        // The record comes first, since the derived values and the UI settings follow from it. The
        // flag is cleared last, so a test starts from an unchanged configuration whatever the
        // steps before have set.
        config.record = defaultConfigRecord();
        deriveConfigValues(config, filters, groups, subscribers);
        copyToUiSettings(config, h.ui.settings);
        config.configChanged = false;
        // The hooks capture this, so a fixture must not be copied or moved once it is built.
        context.hooks.portPresent = [this](int port) {
            for (int p : presentPorts)
                if (p == port) return true;
            return false;
        };
        context.hooks.rebuildView = [this](Ui&) { ++rebuilds; };
        context.hooks.redrawTitleAndHeader = [this](Ui&) { ++redraws; };
        context.hooks.restartPort = [this](Ui&, const PortChange& c) { restarts.push_back(c); };
    }

    // Runs the menu; the script must end with the Enter that leaves it (or with a right click,
    // whose release is left over).
    void run(int leftOver = 0) {
        openConfigurationMenu(h.ui, context);
        EXPECT_EQ(h.backend.pendingEvents(), leftOver) << "the menu left before the script ended";
        // No window may stay open behind the menu, input fields and messages included.
        EXPECT_EQ(windowDepth(h.ui), 0);
    }
    // Queues the action between the keys typed before and after it; it runs while the menu waits
    // for input. Locals it captures by reference must therefore live until run() returns.
    void look(std::function<void()> action) { h.backend.inspect(std::move(action)); }
};

TEST(ConfigMenu, ShowsBothPagesOfTheDefaults) {
    MenuFixture f;
    std::string page1, page2;
    // Rows 3 to 24 include the top and bottom border; page 2 is read from row 4 to 23, without
    // them.
    f.look([&] { page1 = screenText(f.h.ui, 3, 24); });
    f.h.backend.extendedKey(SCAN_PGDN);
    f.look([&] { page2 = screenText(f.h.ui, 4, 23); });
    f.h.backend.type("\r");
    // Set to see that the menu clears it. The queued script has not started yet, so this still
    // comes before the menu opens.
    f.config.configMenuPending = true;
    f.run();

    // Eleven blanks put the border in column 12. The 55 columns after it are the 53 of the text
    // area and one blank on either side, so these lines begin with one blank more than those from
    // menuLine.
    const std::string frame = "           ║";
    EXPECT_EQ(
        page1,
        "           ╔═══════════════════╡ Konfiguration ╞═══════════════════╗\n" + frame +
            padded("", 55) + "║\n" + frame +
            padded("     [Z] - Rufnummernzuordnung      : ein", 55) + "║\n" + frame +
            padded("", 55) + "║\n" + frame + padded("     [X] - Maus-Empfindlichkeit     : 3", 55) +
            "║\n" + frame + padded("     [S] - Sound                    : ein", 55) + "║\n" +
            frame + padded("", 55) + "║\n" + frame +
            padded("     [P] - COM-Port zur TK-Anlage   : offline", 55) + "║\n" + frame +
            padded("     [I] - IRQ des COM-Ports        : ---", 55) + "║\n" + frame +
            padded("     [B] - Baud-Rate des COM-Ports  :  9600 ", 55) + "║\n" + frame +
            padded("     [D] - Drucker-Port             : LPT1", 55) + "║\n" + frame +
            padded("     [L] - Drucker-Zeilenzahl       :  60", 55) + "║\n" + frame +
            padded("", 55) + "║\n" + frame +
            padded("     [V] - Video-Mode               : Hi-Res", 55) + "║\n" + frame +
            padded("     [.] - Farbgebung...", 55) + "║\n" + frame + padded("", 55) + "║\n" +
            frame + padded("     [C] - CPU-Typ (ab 386 fast)    : fast", 55) + "║\n" + frame +
            padded("", 55) + "║\n" + frame + padded("           Bitte Einstellungen ändern.", 55) +
            "║\n" + frame + padded("           Zurück mit ◄─┘", 55) + "║\n" + frame +
            padded("  Seite 1                                  PgUp/PgDn", 55) + "║\n" +
            "           ╚═══════════════════════════════════════════════════════╝\n");
    const std::string empty = frame + padded("", 55) + "║\n";
    EXPECT_EQ(page2,
              empty + frame + padded("     [W] - Währung                  : €", 55) + "║\n" +
                  frame + padded("     [E] - Kosten pro Einheit ...   : 0.060", 55) + "║\n" +
                  empty + empty + frame + padded("     [1]. Gruppe :", 55) + "║\n" + frame +
                  padded("     [2]. Gruppe :", 55) + "║\n" + frame +
                  padded("     [3]. Gruppe :", 55) + "║\n" + empty + frame +
                  padded("     [T] - Anlagentyp.............. : Euracom", 55) + "║\n" + frame +
                  padded("     [V] - Firmware-Version........ : 2.xx", 55) + "║\n" + empty + frame +
                  padded("     [P] - Empfangsprotokoll....... : AUS", 55) + "║\n" + empty + frame +
                  padded("     [K] - Rufnummern kürzen um n Ziffern : 0", 55) + "║\n" + empty +
                  empty + frame + padded("           Bitte Einstellungen ändern.", 55) +
                  "║\n" + frame + padded("           Zurück mit ◄─┘", 55) + "║\n" + frame +
                  padded("  Seite 2                                  PgUp/PgDn", 55) + "║\n");
    EXPECT_FALSE(f.config.configMenuPending);
    EXPECT_FALSE(f.config.configChanged);
    // A visit that changed nothing still redraws the title once, while the list and the port are
    // left alone.
    EXPECT_EQ(f.redraws, 1);
    EXPECT_EQ(f.rebuilds, 0);
    EXPECT_TRUE(f.restarts.empty());
}

// The flag follows from the key and not from a changed value: q is no item of page 1, yet it sets
// the flag. Clicks on the page row or on empty places leave it clear.
TEST(ConfigMenu, EveryKeyButEnterPlusMinusAndExtendedKeysMarksTheConfigurationChanged) {
    struct Case {
        std::function<void(HeadlessBackend&)> script;  // before the Enter that leaves
        bool changed;
        int pageShown;  // page seen just before Enter
        const char* name;
    };
    const Case cases[] = {
        {[](HeadlessBackend&) {}, false, 1, "Enter alone"},
        {[](HeadlessBackend& b) { b.type("+-+"); }, false, 2, "+ and -"},
        {[](HeadlessBackend& b) { b.type("-"); }, false, 1, "- on page 1"},
        {[](HeadlessBackend& b) {
             // Paging stops at the ends and does not wrap, so the second PgDn stays on page 2.
             b.extendedKey(SCAN_PGDN);
             b.extendedKey(SCAN_PGDN);
         },
         false, 2, "PgDn twice"},
        {[](HeadlessBackend& b) {
             b.extendedKey(SCAN_PGDN);
             b.extendedKey(SCAN_PGUP);
             b.extendedKey(SCAN_F1);
         },
         false, 1, "PgDn, PgUp, F1"},
        {[](HeadlessBackend& b) { b.type("q"); }, true, 1, "Q is not PgDn"},
        {[](HeadlessBackend& b) { b.type("\x1b"); }, true, 1, "Escape does not leave"},
        {[](HeadlessBackend& b) { b.leftClick(30, 22); }, false, 2, "click on the + row"},
        {[](HeadlessBackend& b) { b.leftClick(13, 22); }, false, 1, "click left of the menu"},
        {[](HeadlessBackend& b) { b.leftClick(30, 3); }, false, 1, "click on a row of no item"},
        {[](HeadlessBackend& b) {
             // Both pages have their page row in the same place: it turns forward on page 1 and
             // back on page 2.
             b.type("+");
             b.leftClick(30, 22);
         },
         false, 1, "click on the - row of page 2"},
    };
    for (const Case& c : cases) {
        MenuFixture f;
        c.script(f.h.backend);
        std::string footer;
        // Queued after the events of the case and before Enter, so it sees the page shown last.
        f.look([&] { footer = menuLine(f.h.ui, 20); });
        f.h.backend.type("\r");
        f.run();
        EXPECT_EQ(f.config.configChanged, c.changed) << c.name;
        EXPECT_EQ(footer.substr(0, 8), " Seite " + std::to_string(c.pageShown)) << c.name;
    }
}

TEST(ConfigMenu, ClicksSelectItemsByRowAndTheRightButtonLeaves) {
    MenuFixture f;
    // Click rows count one less than screen rows: Z stands in screen row 5 and is hit with row 4.
    // Row 22 is thus the page row 23, after which T and P are taken from page 2.
    f.h.backend.leftClick(14, 4);   // Z
    f.h.backend.leftClick(63, 7);   // S
    f.h.backend.leftClick(40, 18);  // C
    f.h.backend.leftClick(40, 22);  // +
    f.h.backend.leftClick(40, 12);  // T
    f.h.backend.leftClick(40, 15);  // P (protocol)
    f.h.backend.rightClick(5, 5);
    f.run(1);
    const ConfigRecord& r = f.config.record;
    EXPECT_EQ(r.numberAssignment, 0);
    EXPECT_EQ(r.soundOn, 0);
    EXPECT_FALSE(f.h.ui.settings.soundOn);
    EXPECT_EQ(r.cpuFast, 0);
    // The CPU setting also governs the window animation, so the change must reach the UI settings
    // too.
    EXPECT_EQ(f.h.ui.settings.windowAnimation, 0);
    EXPECT_EQ(r.pbxModel, PBX_MAXIMA);
    EXPECT_EQ(r.receiveProtocol, PROTOCOL_DBASE);
    EXPECT_TRUE(f.config.configChanged);
}

TEST(ConfigMenu, PortInterruptAndSpeedCycle) {
    MenuFixture f;
    std::vector<std::string> shown;
    auto record = [&] {
        // Read after each key, since the interrupt changes along with the port: COM1 brings 4 and
        // COM2 brings 3, while offline and TSR have none.
        f.look([&] { shown.push_back(menuLine(f.h.ui, 7) + "|" + menuLine(f.h.ui, 8)); });
    };
    // The fixture has no COM3 or COM4, so both are skipped after COM2.
    const char* keys = "pppp";  // offline -> TSR -> COM1 -> COM2 -> offline
    for (const char* k = keys; *k; ++k) {
        f.h.backend.type(std::string(1, *k));
        record();
    }
    f.h.backend.type("\r");
    f.run();
    auto line = [](const std::string& port, const std::string& irq) {
        return padded("    [P] - COM-Port zur TK-Anlage   : " + port, TEXT_WIDTH) + "|" +
               padded("    [I] - IRQ des COM-Ports        : " + irq, TEXT_WIDTH);
    };
    // Asserted, because the next lines index into shown.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], line("TSR", "---"));
    EXPECT_EQ(shown[1], line("COM1 ", " 4  (Regel)"));
    EXPECT_EQ(shown[2], line("COM2 ", " 3  (Regel)"));
    EXPECT_EQ(shown[3], line("offline", "---"));
}

// As a port number, 5 is offline and 0 is TSR, so the ring runs 5, 0, the COM ports present, 5.
// From 0 with COM3 alone present the next is 3, and with no port present it is 5 again. A number
// outside the ring, such as 7, goes to 0.
TEST(ConfigMenu, CyclingRules) {
    // The inner function keeps its own copy of the ports, because the parameter is gone once the
    // outer one returns.
    auto only = [](std::vector<int> ports) {
        return [ports](int p) {
            for (int q : ports)
                if (q == p) return true;
            return false;
        };
    };
    EXPECT_EQ(nextReceivePort(5, only({1})), 0);
    EXPECT_EQ(nextReceivePort(7, only({1})), 0);
    EXPECT_EQ(nextReceivePort(0, only({1, 2})), 1);
    EXPECT_EQ(nextReceivePort(0, only({3})), 3);
    EXPECT_EQ(nextReceivePort(3, only({1, 2, 3})), 5);
    EXPECT_EQ(nextReceivePort(0, only({})), 5);
    EXPECT_EQ(nextReceivePort(4, only({1, 2, 3, 4})), 5);

    // 3 stands at both ends to close the ring, so ten entries give nine steps.
    const int irqRing[] = {3, 4, 5, 7, 9, 10, 11, 12, 15, 3};
    for (int i = 0; i + 1 < 10; ++i) EXPECT_EQ(nextComIrq(irqRing[i]), irqRing[i + 1]);
    // Interrupts outside the ring go to 9; likewise a speed outside its ring goes to 9600 below.
    EXPECT_EQ(nextComIrq(0), 9);
    EXPECT_EQ(nextComIrq(6), 9);

    EXPECT_EQ(nextBaudRate(2400), 4800);
    EXPECT_EQ(nextBaudRate(4800), 9600);
    EXPECT_EQ(nextBaudRate(9600), 2400);
    EXPECT_EQ(nextBaudRate(1200), 9600);
}

TEST(ConfigMenu, ComThreeKeepsTheInterruptAndIrqAndSpeedNeedAComPort) {
    MenuFixture f;
    f.presentPorts = {3};
    f.config.record.comIrq = 7;
    // With a COM port chosen, i would move interrupt 7 to 9 and b would move 9600 to 2400.
    f.h.backend.type("ib");  // offline: no change
    f.h.backend.type("pp");  // TSR, COM3
    f.h.backend.type("\r");
    f.run();
    EXPECT_EQ(f.config.record.receivePort, 3);
    // COM3 brings no interrupt of its own, unlike COM1 and COM2, so the 7 set above stays.
    EXPECT_EQ(f.config.record.comIrq, 7);
    EXPECT_EQ(f.config.record.baudRate, 9600);
    EXPECT_EQ(f.config.receivePortInEffect, 3);
    EXPECT_EQ(f.config.comIrqInEffect, 7);
    // Two steps through the port ring give a single restart, from the port in effect before to the
    // one chosen last.
    ASSERT_EQ(f.restarts.size(), 1u);
    EXPECT_EQ(f.restarts[0].oldPort, 0);
    EXPECT_EQ(f.restarts[0].newPort, 3);
    EXPECT_EQ(f.restarts[0].newIrq, 7);
}

TEST(ConfigMenu, ChangingOnlyTheSpeedRestartsThePortWithNineSixHundredForFirmwareOne) {
    for (int firmware : {1, 2}) {
        MenuFixture f;
        f.config.record.receivePort = 2;
        f.config.record.comIrq = 3;
        // The values in effect equal those of the record, so the port counts as unchanged and the
        // speed alone causes the restart.
        f.config.receivePortInEffect = 2;
        f.config.comIrqInEffect = 3;
        f.config.record.firmwareVersion = static_cast<uint8_t>(firmware);
        f.h.backend.type("b\r");  // 9600 -> 2400
        f.run();
        ASSERT_EQ(f.restarts.size(), 1u) << firmware;
        const PortChange& c = f.restarts[0];
        EXPECT_EQ(c.oldPort, 2);
        EXPECT_EQ(c.oldIrq, 3);
        EXPECT_EQ(c.newPort, 2);
        EXPECT_EQ(c.newIrq, 3);
        // With firmware 1 the chosen 2400 is put back to 9600, in the record as well as in the
        // restart. The restart still takes place, although the speed ends where it began.
        EXPECT_EQ(c.baudRate, firmware == 1 ? 9600 : 2400);
        EXPECT_EQ(f.config.record.baudRate, firmware == 1 ? 9600 : 2400);
    }
}

TEST(ConfigMenu, LeavingAComPortForOfflineRemovesItAndNothingElseRestarts) {
    MenuFixture f;
    f.config.record.receivePort = 2;
    f.config.record.comIrq = 3;
    f.config.receivePortInEffect = 2;
    f.config.comIrqInEffect = 3;
    f.h.backend.type("p\r");  // COM2 -> offline (no COM3/COM4)
    f.run();
    ASSERT_EQ(f.restarts.size(), 1u);
    EXPECT_EQ(f.restarts[0].oldPort, 2);
    // A restart names offline as port 0, a number that means TSR in the port ring;
    // receivePortInEffect holds RECEIVE_OFFLINE instead.
    EXPECT_EQ(f.restarts[0].newPort, 0);
    EXPECT_EQ(f.config.receivePortInEffect, RECEIVE_OFFLINE);

    MenuFixture untouched;
    // The first Enter ends the page length input opened by l, the second leaves the menu.
    untouched.h.backend.type("zdl\b\r\r");  // other page-1 items leave the port alone
    untouched.run();
    EXPECT_TRUE(untouched.restarts.empty());
}

TEST(ConfigMenu, PrinterPortAndPageLength) {
    MenuFixture f;
    f.h.backend.type("d");
    std::string second;
    f.look([&] { second = menuLine(f.h.ui, 10); });
    f.h.backend.type("d");
    std::string third;
    f.look([&] { third = menuLine(f.h.ui, 10); });
    // The third step comes back to LPT1, so the printer ring has three places.
    f.h.backend.type("d");
    // The first digit typed replaces the proposed 60; added to it, the digits could not give 45.
    f.h.backend.type("l45\r");
    f.h.backend.type("\r");
    f.run();
    EXPECT_EQ(second, padded("    [D] - Drucker-Port             : LPT2", TEXT_WIDTH));
    EXPECT_EQ(third, padded("    [D] - Drucker-Port             : RIREZOR.PRN", TEXT_WIDTH));
    EXPECT_EQ(f.config.record.printerPort, 1);
    EXPECT_EQ(f.config.printerDevice, "LPT");
    EXPECT_EQ(f.config.record.printerPageLines, 45);

    MenuFixture blanks;
    // Blanks around the number are dropped before it is read.
    blanks.h.backend.type("l 50 \r\r");
    blanks.run();
    EXPECT_EQ(blanks.config.record.printerPageLines, 50);

    MenuFixture bad;
    bad.h.backend.type("l7a\r");
    std::string message;
    // The message waits for a key, so the screen is read before the blank that closes it and the
    // Enter that leaves the menu.
    bad.look([&] { message = screenText(bad.h.ui); });
    bad.h.backend.type(" ");  // closes the message
    bad.h.backend.type("\r");
    bad.run();
    EXPECT_NE(message.find("[1] Falsche Eingabe."), std::string::npos);
    EXPECT_EQ(bad.config.record.printerPageLines, 60);
}

TEST(ConfigMenu, MouseSensitivityIsSetAtOnceOrBecomesZero) {
    MenuFixture f;
    f.h.backend.type("x5\r\r");
    f.run();
    EXPECT_EQ(f.config.record.mouseSensitivity, 5);
    // One number goes to both axes of the mouse driver.
    EXPECT_EQ(f.h.ui.mouse.driver.mickeysPer8PixelsX, 5);
    EXPECT_EQ(f.h.ui.mouse.driver.mickeysPer8PixelsY, 5);

    MenuFixture g;
    // Gives the driver a known value, to show that input which is no number puts 0 into the record
    // but leaves the driver as it was.
    g.h.ui.mouse.driver.mickeysPer8PixelsX = 3;
    g.h.backend.type("x\r\r");  // the proposal "XX" is no number
    g.run();
    EXPECT_EQ(g.config.record.mouseSensitivity, 0);
    EXPECT_EQ(g.h.ui.mouse.driver.mickeysPer8PixelsX, 3);
}

TEST(ConfigMenu, EscInAnInputLeavesItsSettingAsItIs) {
    // Settings that their proposals would not give back unchanged.
    const struct {
        const char* keys;
        const char* item;
    } cases[] = {{"x", "mouse sensitivity"}, {"l", "page lines"}, {"+w", "currency"},
                 {"+e", "unit cost"},        {"+1", "group"}};
    for (const auto& c : cases) {
        MenuFixture f;
        f.config.record.mouseSensitivity = 7;
        f.config.record.printerPageLines = 120;
        f.config.record.currencySymbol = "E";
        // Needs four decimals while the proposal has three, so accepting the proposal would store
        // another cost.
        f.config.record.unitCost = encodeReal48(0.1215);
        f.groups.members[0] = {21, 22};
        // Completing the edit of group 1 would set this to 1, so a 2 afterwards shows that Esc
        // came before that step.
        f.filters.subscriberFilter = 2;
        // Comparing the whole record also finds a side effect on another setting. configChanged is
        // not compared, because the item key itself sets it.
        const ConfigRecord before = f.config.record;
        // Esc ends the input and not the menu; the Enter after it leaves.
        f.h.backend.type(std::string(c.keys) + "\x1b\r");
        f.run();
        EXPECT_EQ(f.config.record, before) << c.item;
        EXPECT_EQ(f.groups.members[0], (std::array<uint8_t, 8>{21, 22})) << c.item;
        EXPECT_EQ(f.filters.subscriberFilter, 2) << c.item;
        EXPECT_EQ(f.rebuilds, 0) << c.item;
    }
}

TEST(ConfigMenu, VideoModeTellsThatItTakesEffectAtTheNextStart) {
    MenuFixture f;
    f.h.backend.type("v");
    std::vector<std::string> notice;
    f.look([&] {
        for (int line = 1; line <= 6; ++line) notice.push_back(menuLine(f.h.ui, line));
    });
    // The menu line can be read again once the notice is gone, so the waiting time stands between
    // the two inspections.
    f.h.backend.idle(15000);  // closes by itself
    std::string page;
    f.look([&] { page = menuLine(f.h.ui, 13); });
    f.h.backend.type("\r");
    f.run();
    // length counts characters, not bytes: the second line has 32 characters but 33 bytes in
    // UTF-8, because ä takes two. Centring by the byte count could shift the line.
    auto centred = [](const std::string& utf8, int length) {
        return padded(std::string(static_cast<size_t>(centredColumn(53, length) - 1), ' ') + utf8, TEXT_WIDTH);
    };
    EXPECT_EQ(notice, (std::vector<std::string>{
                          centred("Diese Einstellung wird erst beim", 32),
                          centred("nächsten Programmaufruf wirksam.", 32),
                          padded("", TEXT_WIDTH),
                          padded("", TEXT_WIDTH),
                          centred("Weiter mit beliebiger Taste...", 30),
                          padded("", TEXT_WIDTH),
                      }));
    EXPECT_EQ(page, padded("    [V] - Video-Mode               : Lo-Res", TEXT_WIDTH));
    EXPECT_EQ(f.config.record.videoHiRes, 0);
}

TEST(ConfigMenu, CurrencyAndUnitCost) {
    struct Case {
        const char* typed;  // answer to "W", then to "E" (UTF-8, as typed)
        const char* currency;  // as stored (code page 437)
        const char* shown;
        double unitCost;
        bool wrongInput;
    };
    const Case cases[] = {
        {"EUR\r0.15\r", "\xD5 ", "€", 0.15, false},  // the euro, not "EU"
        {"eur \r0.15\r", "\xD5 ", "€", 0.15, false},
        {"€\r0.15\r", "\xD5 ", "€", 0.15, false},
        {"DM\r0.15\r", "DM", "DM", 0.15, false},
        {"$\r1\r", "$ ", "$", 1.0, false},
        {"EURO\r 0.15 \r", "EU", "EU", 0.15, false},  // blanks around the number are no error
        {" \b\r0,15\r", "\xD5 ", "€", 0.06, true},  // nothing typed: as a new configuration
    };
    for (const Case& c : cases) {
        MenuFixture f;
        // No case expects 0.5, so an input without effect would be noticed. Wrong input ends at
        // 0.06, the default, and not at this former value.
        f.config.record.unitCost = encodeReal48(0.5);
        f.h.backend.type("+w");
        const std::string typed = c.typed;
        // Cuts behind the first Enter. With EUR, Enter, 0.15, Enter it is found at index 3, so the
        // first 4 characters answer w and the rest answers e.
        const size_t split = typed.find('\r') + 1;
        f.h.backend.type(typed.substr(0, split));
        f.h.backend.type("e");
        f.h.backend.type(typed.substr(split));
        std::string message;
        if (c.wrongInput) {
            // Wrong input opens a message that has to be closed before the menu goes on. In the
            // other cases message stays empty, and the search for its text below finds nothing.
            f.look([&] { message = screenText(f.h.ui); });
            f.h.backend.type(" ");
        }
        std::string shown;
        f.look([&] { shown = menuLine(f.h.ui, 2) + "|" + menuLine(f.h.ui, 3); });
        f.h.backend.type("\r");
        f.run();
        EXPECT_EQ(f.config.record.currencySymbol, c.currency) << c.typed;
        // Both sides pass through the 48-bit format, which is less precise than a double, so 0.15
        // need not come back exactly.
        EXPECT_DOUBLE_EQ(decodeReal48(f.config.record.unitCost),
                         decodeReal48(encodeReal48(c.unitCost)));
        EXPECT_EQ(message.find("[1] Falsche Eingabe.") != std::string::npos, c.wrongInput);
        char cost[16];
        // The menu shows three decimals, so 0.15 is expected as 0.150.
        std::snprintf(cost, sizeof cost, "%4.3f", c.unitCost);
        EXPECT_EQ(shown, padded(std::string("    [W] - Währung                  : ") + c.shown, TEXT_WIDTH) +
                             "|" +
                             padded(std::string("    [E] - Kosten pro Einheit ...   : ") + cost, TEXT_WIDTH));
        // Currency and cost are both entered, yet the list is rebuilt once, on leaving, and not
        // after each input.
        EXPECT_EQ(f.rebuilds, 1) << "a new unit cost or currency is put into effect on leaving";
    }
}

TEST(ConfigMenu, TheUnitCostProposalHasThreeDecimalsWithoutBlanks) {
    MenuFixture f;
    f.h.backend.type("+e");
    std::string field;
    f.look([&] { field = screenText(f.h.ui); });
    // The first Enter accepts the proposal, the second leaves the menu.
    f.h.backend.type("\r\r");
    f.run();
    EXPECT_NE(field.find("Bitte Preis pro Einheit eingeben"), std::string::npos);
    // The blank on either side makes the search strict: a further digit, as in 0.0600, would not
    // match.
    EXPECT_NE(field.find(" 0.060 "), std::string::npos) << field;
    EXPECT_EQ(f.rebuilds, 0) << "an unchanged unit cost needs no new sum";
}

TEST(ConfigMenu, ModelFirmwareAndProtocolCycle) {
    MenuFixture f;
    f.h.backend.type("+");
    std::vector<std::string> models;
    for (int i = 0; i < 4; ++i) {
        // The name is read after each step; the fourth returns to the model of the start.
        f.h.backend.type("t");
        f.look([&] { models.push_back(f.config.pbxDisplayName); });
    }
    // On page 2 v steps the firmware version, while on page 1 it switches the video mode.
    f.h.backend.type("vp");
    std::string protocol;
    uint8_t protocolAttribute = 0;
    f.look([&] {
        protocol = menuLine(f.h.ui, 13);
        // The value starts 37 characters into the line, so this is the d of dBase in column 51.
        // The low four bits, checked below, are the text colour.
        protocolAttribute = attributeAt(f.h.ui, LEFT + 37, 16);
    });
    // Two more steps from dBase return to off, so the protocol ring has three places.
    f.h.backend.type("pp\r");
    f.run();
    EXPECT_EQ(models, (std::vector<std::string>{"Maxima", "Integral", "ISDN 200x", "Euracom"}));
    EXPECT_EQ(f.config.record.pbxModel, PBX_EURACOM);
    EXPECT_EQ(f.config.record.firmwareVersion, 1);
    EXPECT_EQ(protocol, padded("    [P] - Empfangsprotokoll....... : dBase", TEXT_WIDTH));
    EXPECT_EQ(protocolAttribute & 0x0F, 4);
    EXPECT_EQ(f.config.record.receiveProtocol, PROTOCOL_OFF);
}

// Group editing, with a store to see the filter work.
struct GroupFixture : MenuFixture {
    EntryStore store;

    GroupFixture() {
        // One call for each subscriber, stored at positions 0 to 3, so the visible list can be
        // compared with fixed positions.
        for (int s : {21, 22, 23, 30}) {
            StoredEntry e;
            e.record.callType = CallType::Outgoing;
            e.record.subscriber = static_cast<uint8_t>(s);
            e.record.units = 10;
            store.entries.push_back(e);
        }
        store.entries[3].directoryIndex = 7;  // subscriber 30 called a number of project 5
        config.record.speedDialProject[7] = 5;
        // Replaces the counting hook that the base constructor has already set. The costs are
        // taken from the record at the time of the call, so changes made in the menu count.
        context.hooks.rebuildView = [this](Ui& ui) {
            ++rebuilds;
            UiReporter reporter(ui);
            rebuildView(reporter, store, filters, groups, costSettingsFromConfig(config.record));
        };
    }
};

TEST(ConfigMenu, GroupMembersFilterTheList) {
    GroupFixture f;
    f.h.backend.type("+1");
    f.h.backend.type("21 22 P5\r");
    std::string shown;
    f.look([&] { shown = menuLine(f.h.ui, 6); });
    f.h.backend.type("\r");
    f.run();
    EXPECT_EQ(f.groups.members[0], (std::array<uint8_t, 8>{21, 22, 105, 0, 0, 0, 0, 0}));
    // Editing a group also makes it the active filter.
    EXPECT_EQ(f.filters.subscriberFilter, 1);
    EXPECT_EQ(f.rebuilds, 1);
    ASSERT_EQ(f.store.visibleCount(), 3);
    // Position 3 belongs to subscriber 30, who is not in the group but passes through project 5,
    // stored as member 105. Subscriber 23 at position 2 drops out.
    EXPECT_EQ(f.store.visible, (std::vector<uint16_t>{0, 1, 3}));
    // Each of these members takes three characters and a blank, and 105 appears under its name
    // P05.
    EXPECT_EQ(shown, padded("    [1]. Gruppe :  21  22 P05 ", TEXT_WIDTH));
}

TEST(ConfigMenu, EnterOnAnEmptyGroupGivesNoMemberAndTwoMessagesThirteen) {
    GroupFixture f;
    f.filters.subscriberFilter = 22;
    f.h.backend.type("+2");
    std::string proposal;
    f.look([&] { proposal = screenRow(f.h.ui, 10, 10, 69); });
    f.h.backend.type("\r");
    std::vector<std::string> messages;
    // One blank separates two words, so further blanks make empty words, and these use up places.
    // The first eight words of the proposal are empty, empty, 0, empty, empty, 0, empty, empty:
    // two zeros, each with its message.
    for (int i = 0; i < 2; ++i) {
        f.look([&] { messages.push_back(screenText(f.h.ui)); });
        f.h.backend.type(" ");
    }
    f.h.backend.type("\r");
    f.run();
    EXPECT_EQ(proposal, padded("  0   0   0   0   0   0   0   0 ", 60));
    ASSERT_EQ(messages.size(), 2u);
    for (const std::string& m : messages)
        EXPECT_NE(m.find("[13] Teilnehmer konnte nicht erkannt werden"), std::string::npos) << m;
    EXPECT_EQ(f.groups.members[1], (std::array<uint8_t, 8>{}));
    // A group without members cannot filter, so the former filter on subscriber 22 gives way to 0
    // and the four entries show again.
    EXPECT_EQ(f.filters.subscriberFilter, 0);
    EXPECT_EQ(f.store.visibleCount(), 4);
}

TEST(ConfigMenu, GroupWordsThatAreNoMembers) {
    GroupFixture f;
    setSubscriberName(f.subscribers, 30, "FAX");  // a name, but not yet seen in a charge file
    // Typing replaces the proposal made from these members: 21 and 22 are gone afterwards, and 23
    // stays because it is typed again.
    f.groups.members[2] = {21, 22, 23, 0, 0, 0, 0, 0};
    f.h.backend.type("+3");
    f.h.backend.type("gr1 xyz fax  toolongname 23\r");
    std::vector<std::string> screens;
    // Four of the words bring a message, and each one is read before the blank that closes it.
    for (int i = 0; i < 4; ++i) {
        f.look([&] { screens.push_back(screenText(f.h.ui)); });
        f.h.backend.type(" ");
    }
    f.h.backend.type("\r");
    f.run();
    // gr1 is a group, xyz no name, fax a name not yet seen in a charge file (it stays), and
    // "toolongname" is cut to "TOOLON", which is neither a name nor a number.
    const char* expected[] = {"[34] Gruppen in Gruppen nicht möglich",
                              "[2] Teilnehmer nicht bekannt.", "[2] Teilnehmer nicht bekannt.",
                              "[2] Teilnehmer nicht bekannt."};
    ASSERT_EQ(screens.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(screens[i].find(expected[i]), std::string::npos) << i << screens[i];
    // gr1 (group), xyz (unknown), fax (kept though not known), "" (two blanks), toolon, 23.
    EXPECT_EQ(f.groups.members[2], (std::array<uint8_t, 8>{0, 0, 30, 0, 0, 23, 0, 0}));
    EXPECT_EQ(f.filters.subscriberFilter, 3);
    // A refused word leaves a 0 in its place, which selects nobody. Subscribers 23 and 30 remain,
    // with one entry each.
    EXPECT_EQ(f.store.visibleCount(), 2);
}

TEST(ConfigMenu, AFullGroupOfLongNamesStaysOnItsLine) {
    MenuFixture f;
    for (int s = 21; s <= 28; ++s)
        setSubscriberName(f.subscribers, s, "Name" + std::to_string(s - 20));
    f.groups.members[2] = {21, 22, 23, 24, 25, 26, 27, 28};
    f.h.backend.type("+");
    std::string line8, line9;
    f.look([&] {
        line8 = menuLine(f.h.ui, 8);
        line9 = menuLine(f.h.ui, 9);
    });
    f.h.backend.type("\r");
    f.run();
    // The label takes 18 of the 53 columns and leaves 35. Six names of five characters with five
    // blanks between them fill exactly these 35, so the last two names are cut off and do not run
    // into the next line.
    EXPECT_EQ(line8, "    [3]. Gruppe : Name1 Name2 Name3 Name4 Name5 Name6");
    EXPECT_EQ(line9, padded("", TEXT_WIDTH));
}

TEST(ConfigMenu, SettingsChangedInTheMenuSurviveSavingAndLoading) {
    TempFolder folder;
    CurrentFolder inFolder(folder.root());
    MenuFixture f;
    // pp goes from offline over TSR to COM1, which brings interrupt 4; b then takes 9600 to 2400,
    // and d moves LPT1 to LPT2. l comes last because its input takes the characters up to Enter.
    f.h.backend.type("zsppbdcl50\r");             // page 1
    // 1 raises the highlight from 12 to 13 and 3 the list text from 14 to 15. Enter keeps both and
    // returns to the menu.
    f.h.backend.type(".13\r");                    // colours
    // In 121 P3 the first digit picks group 1, and 21 P3 is typed into its input. t, v and p have
    // to follow the Enter that ends it, or they would be taken as text.
    f.h.backend.type("+wEU\re0.2\r121 P3\rtvp");  // page 2
    f.h.backend.type("\r");
    f.run();
    UiReporter savedOn(f.h.ui);
    // Asserted, because the load below needs the file written here.
    ASSERT_TRUE(saveConfiguration(savedOn, f.config, f.filters, f.groups, f.subscribers));

    HeadlessUi h;
    // Fresh objects, so the values checked below cannot be left over from the menu run.
    ConfigState loaded;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
    UiReporter reporter(h.ui);
    ASSERT_EQ(loadConfiguration(reporter, loaded, filters, groups, subscribers), ConfigLoad::Read);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    // Comparing the encoded bytes also covers fields that the single checks below do not name.
    EXPECT_EQ(encodeConfigRecord(loaded.record), encodeConfigRecord(f.config.record));
    const ConfigRecord& r = loaded.record;
    EXPECT_EQ(r.numberAssignment, 0);
    EXPECT_EQ(r.soundOn, 0);
    EXPECT_EQ(r.receivePort, 1);
    EXPECT_EQ(r.comIrq, 4);
    EXPECT_EQ(r.baudRate, 9600);  // 2400 was chosen, but firmware 1 runs at 9600
    EXPECT_EQ(r.printerPort, 2);
    EXPECT_EQ(r.cpuFast, 0);
    EXPECT_EQ(r.printerPageLines, 50);
    EXPECT_EQ(r.colourHighlight, 13);
    EXPECT_EQ(r.colourListText, 15);
    EXPECT_EQ(r.currencySymbol, "EU");
    EXPECT_DOUBLE_EQ(decodeReal48(r.unitCost), decodeReal48(encodeReal48(0.2)));
    EXPECT_EQ(groups.members[0], (std::array<uint8_t, 8>{21, 103, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(filters.subscriberFilter, 1);
    EXPECT_EQ(r.pbxModel, PBX_MAXIMA);
    EXPECT_EQ(loaded.pbxDisplayName, "Maxima");
    EXPECT_EQ(r.firmwareVersion, 1);
    EXPECT_EQ(r.receiveProtocol, PROTOCOL_DBASE);
    EXPECT_EQ(loaded.receivePortInEffect, 1);
    EXPECT_EQ(loaded.printerDevice, "LPT");
}

TEST(ColourSetup, EscapeRestoresAllFiveColoursAfterSeveralChanges) {
    MenuFixture f;
    f.h.backend.type(".");
    // The odd digits raise the five colours, here by two steps each.
    f.h.backend.type("1357913579");
    uint8_t highlight = 0, listText = 0, chooser = 0;
    f.look([&] {
        // The first letter has the highlight colour and the column after it the ordinary text
        // colour. An attribute holds the background in its upper four bits and the text colour in
        // its lower four.
        highlight = attributeAt(f.h.ui, LEFT + 4, 7);  // the "G" of line 4
        listText = attributeAt(f.h.ui, LEFT + 5, 7);
        chooser = attributeAt(f.h.ui, LEFT + 5, 11);
    });
    f.h.backend.type("\x1b\r");
    f.run();
    // Highlight 12 + 2, list text 14 + 2 = 0, background 1 + 2, chooser 14 + 2 = 0 on 6 + 2.
    EXPECT_EQ(highlight, 0x30 | 14);
    EXPECT_EQ(listText, 0x30 | 0);
    EXPECT_EQ(chooser, 0x00 | 0);  // background 8 shows as 0
    // The former colours must be back in three places: the UI settings, the derived hotkey colour
    // and the record.
    const UiSettings& s = f.h.ui.settings;
    EXPECT_EQ(s.mainTextColour, 14);
    EXPECT_EQ(s.mainBackgroundColour, 1);
    EXPECT_EQ(s.chooserTextColour, 14);
    EXPECT_EQ(s.chooserBackgroundColour, 6);
    EXPECT_EQ(f.config.hotkeyColour, 12);
    EXPECT_EQ(f.config.record.colourListText, 14);
    // Opening the dialog with its key has already marked the configuration, and Escape does not
    // take that back.
    EXPECT_TRUE(f.config.configChanged);
}

TEST(ColourSetup, EnterCommitsTheWorkingColoursAndClicksCountAsEnterAndEscape) {
    MenuFixture f;
    f.h.backend.type(".24680");  // lower each: 11, 13, 0, 13, 5
    // The right click commits the five steps, as Enter would. The left click further down drops
    // the step made by 1, so the highlight ends at 11 and not at 12.
    f.h.backend.rightClick(1, 1);
    f.h.backend.type(".1");
    f.h.backend.leftClick(1, 1);
    f.h.backend.type("\r");
    f.run();
    const ConfigRecord& r = f.config.record;
    EXPECT_EQ(r.colourHighlight, 11);
    EXPECT_EQ(r.colourListText, 13);
    EXPECT_EQ(r.colourListBackground, 0);
    EXPECT_EQ(r.colourChooserText, 13);
    EXPECT_EQ(r.colourChooserBackground, 5);
    EXPECT_EQ(f.config.hotkeyColour, 11);
    EXPECT_EQ(f.h.ui.settings.mainBackgroundColour, 0);
}

TEST(ColourSetup, ShowsThePreview) {
    MenuFixture f;
    f.h.backend.type(".");
    std::string preview;
    // Rows 4 to 15 are twelve lines, from just below the top border down to the last line of the
    // help text.
    f.look([&] { preview = screenText(f.h.ui, 4, 15); });
    // Escape ends the colour dialog and Enter the menu below it.
    f.h.backend.type("\x1b\r");
    f.run();
    const std::string frame = "           ║";
    const std::string empty = frame + padded("", 55) + "║\n";
    EXPECT_EQ(preview, empty + empty + empty + frame +
                           padded("     Gebührendarstellung   : [1/2][3/4][5/6]", 55) + "║\n" +
                           empty + empty + empty + frame +
                           padded("     File-Auswahl        : [7/8][9/0]", 55) + "║\n" + empty +
                           empty + frame +
                           padded("     Farben mit 0..9 einstellen oder mit ESC", 55) + "║\n" +
                           frame + padded("     abbrechen.", 55) + "║\n");
}

}  // namespace
}  // namespace rz
