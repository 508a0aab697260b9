#include "acquisition/program_line_effects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/ui_waiter.h"
#include "acquisition/internal_sums.h"
#include "acquisition/take_new_data.h"
#include "charges/charge_file.h"
#include "charges/filter_bounds.h"
#include "charges/view.h"
#include "platform/cp437.h"
#include "tests/acquisition/pbx_lines.h"
#include "tests/charges/charge_fixture.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_reporter.h"

namespace rz {
namespace {

using namespace pbx_lines;
using namespace std::string_literals;

// A line as the PBX of firmware 1 ends it.
std::string firmware1(const std::string& line) {
    return line + "\n\r\0"s;
}

// A line as the PBX of firmware 2 ends it.
std::string firmware2(const std::string& line) {
    return line + "\n\r";
}

// A screen row of the answer windows (text area columns 6..73, frame in 4 and 75) with utf8
// written from window column `column` on.
std::string windowRow(int column, const std::string& utf8) {
    std::string row = "   ║ " + std::string(static_cast<size_t>(column - 1), ' ') + utf8;
    const size_t shown = cp437(row).size();
    return row + std::string(74 - shown, ' ') + "║";
}

class PbxLineParserTest : public ::testing::Test {
  protected:
    PbxLineParserTest() {
        serial.device = std::make_unique<RingOnlyDevice>();
        config.firmwareVersion = 1;
        config.currencySymbol = "DM";
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE | PART_TWO;
    }

    void receive(const std::string& bytes) {
        for (const char c : bytes)
            ASSERT_TRUE(pushByte(serial.device->ring, static_cast<uint8_t>(c)));
    }

    PbxLineContext context() {
        return {h.ui,
                serial,
                state,
                flags,
                config,
                store,
                subscribers,
                directory,
                intake,
                nullptr,
                [this](Ui&, std::string_view text) { echoed += text; }};
    }
    void process() {
        PbxLineContext c = context();
        processPbxLine(c);
    }
    void showCounted() {
        PbxLineContext c = context();
        showCountedDamagedLines(c);
    }

    // One key for each message window expected; records the "[nn]" each one shows.
    void expectMessages(int count) { answerMessages(h.backend, h.ui, count, shown); }

    std::vector<ChargeEntry> logged() {
        std::vector<ChargeEntry> entries;
        if (fileExists(RECEIVE_LOG_NAME)) {
            EXPECT_EQ(readChargeFile(RECEIVE_LOG_NAME, entries), IO_OK);
        }
        return entries;
    }

    TempFolder folder;
    CurrentFolder inside{folder.root()};
    HeadlessUi h;
    SerialPort serial;
    PbxLineState state;
    ReceiveFlags flags;
    bool& connectedToPrinterPort = flags.connectedToPrinterPort;
    bool& parallelPrint = flags.parallelPrint;
    ConfigRecord config;
    EntryStore store;
    SubscriberTable subscribers;
    SpeedDialDirectory directory;
    LogIntakeState intake;
    std::string echoed;
    std::vector<std::string> shown;
};

struct LineCase {
    const char* what;
    std::string line;
    bool memoryBefore;
    std::vector<ChargeEntry> logged;
    bool memoryAfter;
    std::vector<std::string> messages;
};

TEST_F(PbxLineParserTest, EveryKindOfLineInTurn) {
    ChargeEntry badMonth = gLineEntry();
    badMonth.month = 0;
    ChargeEntry blankMemory;
    blankMemory.callType = CallType::Memory;
    const std::string g = G_LINE;
    const LineCase cases[] = {
        {"G line", g, false, {gLineEntry()}, false, {}},
        {"G in column 1", g.substr(1), false, {gLineEntry()}, false, {}},
        {"K line from AVA", K_AVA_LINE, false, {kAvaLineEntry()}, false, {}},
        {"V line during a memory printout", V_LINE, true, {vLineEntry()}, true, {}},
        {"NUL filler in front", "\0\0\0"s + g, false, {gLineEntry()}, false, {}},
        {"first bar in column 4", g.substr(4), false, {gLineEntry()}, false, {"[35]"}},
        {"stray byte in front", "~"s + K_AVA_LINE, false, {kAvaLineEntry()}, false, {"[35]"}},
        {"month that does not convert",
         " G  21 | 03.xx.97  14:05 | 0301234567      |    12 |     1,45",
         false,
         {badMonth},
         false,
         {"[37]"}},
        {"form feed", "\x0C", true, {}, true, {}},
        {"report line", "  Tln 21  a/b  Amt", true, {}, false, {}},
        {"RWS time", "RWS-Zeit 500 ms", true, {}, false, {}},
        {"memory line", MEMORY_LINE, true, {memoryLineEntry()}, true, {}},
        {"memory line with filler",
         " FF"s + (MEMORY_LINE + 1),
         true,
         {memoryLineEntry()},
         true,
         {}},
        {"blank line during a memory printout", "      ", true, {blankMemory}, true, {}},
        {"blank line otherwise", "      ", false, {}, false, {"[26]"}},
        {"unknown text", "Hallo", true, {}, true, {"[26]"}},
        {"empty line", "", true, {}, true, {}},
        {"NUL bytes only", "\0\0"s, false, {}, false, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        eraseFile(RECEIVE_LOG_NAME);
        shown.clear();
        state.damaged = {};  // each damaged line of the table is the first of its minute
        state.memoryTransferActive = c.memoryBefore;
        receive(firmware1(c.line));
        expectMessages(static_cast<int>(c.messages.size()));
        process();
        EXPECT_EQ(logged(), c.logged);
        EXPECT_EQ(state.memoryTransferActive, c.memoryAfter);
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(h.backend.pendingEvents(), 0);
        EXPECT_FALSE(dataAvailable(serial));
        EXPECT_EQ(intake.nextPollTime, c.logged.empty() ? intake.nextPollTime : 0u);
    }
}

TEST_F(PbxLineParserTest, UnrecognisedLineIsShownBetweenMarks) {
    const std::string line = "Unbekannt " + std::string(70, '*');
    std::string detail;
    h.backend.inspect([&] { detail = screenRow(h.ui, 12); });
    h.backend.type(" ");
    receive(firmware1(line));
    process();
    EXPECT_NE(detail.find(">" + line.substr(0, 60) + "<"), std::string::npos) << detail;
    EXPECT_EQ(state.lastPbxLine, line);
}

TEST_F(PbxLineParserTest, ControlBytesOfADamagedLineAreKeptVisibleInTheFile) {
    h.backend.setStartTime(DateTime{2024, 3, 5, 14, 27, 3});
    h.backend.type(" ");  // the window of the line
    receive(firmware1("\x1B[2J\x1B]0;RIREZOR\x07 <ok>\x7F"));
    process();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_EQ(folder.read("RIREZOR.ERR"),
              "05.03.24 14:27:03 <1B>[2J<1B>]0;RIREZOR<07> <3C>ok><7F>\r\n");
}

TEST_F(PbxLineParserTest, DamagedLinesAreKeptAndOnlyTheFirstOfAMinuteIsShown) {
    h.backend.setStartTime(DateTime{2024, 3, 5, 14, 27, 3});
    std::string detail;
    h.backend.inspect([&] { detail = screenRow(h.ui, 12); });
    h.backend.type(" ");
    for (const char* line : {"Zeile 1", "Zeile 2", "Zeile 3", "\xE9\xFA"}) {
        receive(firmware1(line));
        process();
    }
    EXPECT_EQ(h.backend.pendingEvents(), 0);  // one window for the four lines
    EXPECT_NE(detail.find(">Zeile 1<"), std::string::npos) << detail;
    h.backend.sleepMs(59'000);
    showCounted();  // the minute still runs: nothing yet

    h.backend.sleepMs(1'000);
    h.backend.inspect([&] { detail = screenText(h.ui, 10, 13); });
    h.backend.type(" ");
    showCounted();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_NE(detail.find("[28] Weitere Zeilen der TK-Anlage nicht verstanden"), std::string::npos)
        << detail;
    EXPECT_NE(detail.find("3 Zeilen, siehe RIREZOR.ERR"), std::string::npos) << detail;
    showCounted();  // said once

    expectMessages(1);  // the next damaged line is shown again
    receive(firmware1("Zeile 5"));
    process();
    EXPECT_EQ(shown, std::vector<std::string>{"[26]"});
    EXPECT_EQ(folder.read("RIREZOR.ERR"),
              "05.03.24 14:27:03 Zeile 1\r\n"
              "05.03.24 14:27:03 Zeile 2\r\n"
              "05.03.24 14:27:03 Zeile 3\r\n"
              "05.03.24 14:27:03 \xE9\xFA\r\n"
              "05.03.24 14:28:03 Zeile 5\r\n");
}

TEST_F(PbxLineParserTest, RepairedLinesAndLinesWithFailedFieldsAreDamagedLinesToo) {
    h.backend.setStartTime(DateTime{2024, 3, 5, 14, 27, 3});
    const std::string g = G_LINE;
    const std::string slipped = g.substr(4);  // repaired: message 220 ("[35]")
    const std::string badMonth = " G  21 | 03.xx.97  14:05 | 0301234567      |    12 |     1,45";
    expectMessages(1);
    for (const std::string& line : {slipped, badMonth, std::string("Hallo"), slipped}) {
        receive(firmware1(line));
        process();
    }
    EXPECT_EQ(shown, std::vector<std::string>{"[35]"});  // one window for the four lines
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_EQ(logged().size(), 3u);  // the entries are stored all the same
    h.backend.sleepMs(60'000);
    shown.clear();
    expectMessages(2);  // the count of the minute, then the next damaged line alone
    receive(firmware1(badMonth));
    process();
    EXPECT_EQ(shown, (std::vector<std::string>{"[28]", "[37]"}));
    EXPECT_EQ(folder.read("RIREZOR.ERR"),
              "05.03.24 14:27:03 " + slipped + "\r\n" + "05.03.24 14:27:03 " + badMonth + "\r\n" +
                  "05.03.24 14:27:03 Hallo\r\n" + "05.03.24 14:27:03 " + slipped + "\r\n" +
                  "05.03.24 14:28:03 " + badMonth + "\r\n");
}

TEST_F(PbxLineParserTest, SerialErrorOfTheLastReadIsShownBeforeAnythingIsRead) {
    receive(firmware1(G_LINE));
    serial.serialErrorFlag = true;
    serial.serialErrorText = "RS232-READ: Timeout - Empfangspuffer leer";
    std::string message;
    h.backend.inspect([&] { message = screenText(h.ui, 10, 13); });
    h.backend.type(" ");
    process();
    EXPECT_NE(message.find("[7] Serial I/O-Error:"), std::string::npos) << message;
    EXPECT_NE(message.find("RS232-READ: Timeout - Empfangspuffer leer"), std::string::npos);
    EXPECT_FALSE(serial.serialErrorFlag);
    EXPECT_TRUE(dataAvailable(serial));  // nothing was read
    EXPECT_TRUE(logged().empty());

    process();
    EXPECT_EQ(logged(), std::vector<ChargeEntry>{gLineEntry()});
}

TEST_F(PbxLineParserTest, LineCutOffByTheTimeOutIsReportedByTheNextCall) {
    receive(std::string(G_LINE).substr(0, 30));
    h.backend.idle(5000);
    process();
    EXPECT_TRUE(serial.serialErrorFlag);
    EXPECT_TRUE(logged().empty());

    expectMessages(1);
    process();
    EXPECT_EQ(shown, std::vector<std::string>{"[7]"});
    EXPECT_FALSE(serial.serialErrorFlag);
}

TEST_F(PbxLineParserTest, SecondFirmwareReadsEscapedLinesAndTheConfigurationPortSign) {
    config.firmwareVersion = 2;
    receive(firmware2(G_LINE));
    process();
    EXPECT_EQ(logged(), std::vector<ChargeEntry>{gLineEntry()});

    // E6h: the PC is on the configuration port, said once.
    std::string message;
    h.backend.inspect([&] { message = screenText(h.ui, 10, 13); });
    h.backend.type(" ");
    receive("\xE6");
    process();
    EXPECT_NE(message.find("[46] Der PC ist jetzt mit dem Konfig-Port Ihrer Anlage verbunden."),
              std::string::npos)
        << message;
    EXPECT_FALSE(connectedToPrinterPort);
    receive("\xE6");
    process();  // no message: the script holds nothing to close one
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(PbxLineParserTest, FirstFirmwareNeedsTheNulAfterTheLineEnd) {
    receive(std::string(G_LINE) + "\n\r" + "\0"s);
    process();
    EXPECT_EQ(logged(), std::vector<ChargeEntry>{gLineEntry()});
}

TEST_F(PbxLineParserTest, PrinterEchoWhileParallelPrintIsOn) {
    parallelPrint = true;
    receive(firmware1("\0\0"s + G_LINE));
    receive(firmware1(V_LINE));
    process();
    process();
    EXPECT_EQ(echoed, "    "s + G_LINE + "\r\n" + "    " + V_LINE + "\r\n");

    // Not while the cable is on the configuration port, and not for an empty line.
    echoed.clear();
    connectedToPrinterPort = false;
    receive(firmware1(V_LINE));
    receive(firmware1(""));
    process();
    process();
    EXPECT_EQ(echoed, "");
    EXPECT_EQ(logged().size(), 3u);

    // A control byte of the line reaches the paper as "?", never as a printer code.
    connectedToPrinterPort = true;
    receive(firmware1(V_LINE + "\x07\x1B"s));
    process();
    EXPECT_EQ(echoed, "    "s + V_LINE + "??\r\n");
}

TEST_F(PbxLineParserTest, NoticeIsShownWithPcForPrinterAndEndsTheMemoryPrintout) {
    state.memoryTransferActive = true;
    std::string title, text;
    h.backend.inspect([&] {
        title = screenRow(h.ui, 6);
        text = screenRow(h.ui, 8);
    });
    h.backend.idle(15000);
    receive(firmware1(NOTICE));
    const std::string before = screenText(h.ui);
    process();
    EXPECT_EQ(title, "   ╔════════════════════╡ Hinweis von der TK-Anlage ╞═════════════════════╗");
    EXPECT_EQ(text, windowRow(22, "Achtung ! PC nicht bereit"));
    EXPECT_FALSE(state.memoryTransferActive);
    EXPECT_EQ(screenText(h.ui), before);
    EXPECT_EQ(state.lastPbxLine, NOTICE);
}

TEST_F(PbxLineParserTest, MemoryPrintoutEmptiesTheChargeFileOnRequest) {
    folder.write("EURACOM.GEB", numberedFile(1, 3));
    store.chargeFileName = "EURACOM.GEB";
    for (int n = 1; n <= 3; ++n) store.entries.push_back({numberedEntry(n)});
    FilterSettings filters;
    computeFilterBounds(filters);
    fillView(store, filters, {}, {});
    ASSERT_EQ(store.visibleCount(), 3);
    std::string window;
    h.backend.inspect([&] { window = screenText(h.ui, 6, 11); });
    h.backend.type("q");  // no answer
    h.backend.type("J");
    receive(firmware1(MEMORY_HEADER));
    receive(firmware1(MEMORY_LINE));
    receive(firmware1("a/b=1"));
    receive(firmware1("      "));
    process();
    EXPECT_TRUE(state.memoryTransferActive);
    EXPECT_EQ(window,
              "   ╔══════════════════╡ Datenempfang aus Geb.-Speicher ╞══════════════════╗\n" +
                  windowRow(1, "") + "\n" + windowRow(18, "Datenempfang aus Gebührenspeicher!") +
                  "\n" + windowRow(14, "Sollen die bisher im Programm gesammelten") + "\n" +
                  windowRow(20, "Daten gelöscht werden [J/N] ? ") + "\n" +
                  "   ╚══════════════════════════════════════════════════════════════════════╝\n");
    EXPECT_EQ(folder.read("EURACOM.GEB"), "");
    EXPECT_EQ(store.totalCount(), 0);
    EXPECT_EQ(store.visibleCount(), 0);
    EXPECT_EQ(store.chargeFileName, "EURACOM.GEB");

    process();
    EXPECT_EQ(logged(), std::vector<ChargeEntry>{memoryLineEntry()});
    process();  // a report line ends the printout
    EXPECT_FALSE(state.memoryTransferActive);
    expectMessages(1);
    process();  // so a blank line is no memory line any more
    EXPECT_EQ(shown, std::vector<std::string>{"[26]"});
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(PbxLineParserTest, MemoryPrintoutKeepsTheChargeFileOnNo) {
    folder.write("EURACOM.GEB", numberedFile(1, 3));
    store.chargeFileName = "EURACOM.GEB";
    h.backend.type("n");
    receive(firmware1(MEMORY_HEADER));
    process();
    EXPECT_EQ(folder.read("EURACOM.GEB"), numberedFile(1, 3));
    EXPECT_TRUE(state.memoryTransferActive);
}

TEST_F(PbxLineParserTest, MemoryPrintoutWithoutChargeFileAsksNothing) {
    receive(firmware1(MEMORY_HEADER));
    process();
    EXPECT_EQ(h.backend.elapsedMs(), 500);
    EXPECT_TRUE(state.memoryTransferActive);
}

TEST_F(PbxLineParserTest, ChargeFileThatCannotBeEmptiedIsLetGo) {
    folder.write("EURACOM.GEB", numberedFile(1, 3));
    ASSERT_EQ(setReadOnly(folder.path("EURACOM.GEB"), true), IO_OK);
    store.chargeFileName = "EURACOM.GEB";
    bool dosError = false;
    h.backend.type("j");
    h.backend.inspect([&] { dosError = findOnScreen(h.ui, "DOS - Fehler").found(); });
    h.backend.type(" ");
    receive(firmware1(MEMORY_HEADER));
    process();
    EXPECT_TRUE(dosError);
    EXPECT_EQ(store.chargeFileName, "");
    ASSERT_EQ(setReadOnly(folder.path("EURACOM.GEB"), false), IO_OK);
    EXPECT_EQ(folder.read("EURACOM.GEB"), numberedFile(1, 3));
}

TEST_F(PbxLineParserTest, ChargeLinesGoToTheTextProtocolButMemoryLinesDoNot) {
    config.receiveProtocol = PROTOCOL_TEXT;
    state.memoryTransferActive = true;
    receive(firmware1(K_AVA_LINE));
    receive(firmware1(MEMORY_LINE));
    process();
    process();
    EXPECT_EQ(folder.read("GEB-PROT.TXT"),
              "Typ;Tln;Zeit;Datum;Name;Rufnummer.;TE;Betrag;KWZ;Projekt\r\n"
              "K;-----;14:07;03.02.97;unbekannt;0891234;0;0,00;keine;\r\n");
    EXPECT_EQ(logged(), (std::vector<ChargeEntry>{kAvaLineEntry(), memoryLineEntry()}));
}

TEST_F(PbxLineParserTest, PbxSumIsShownAndEndsTheMemoryPrintout) {
    state.memoryTransferActive = true;
    std::string title;
    h.backend.inspect([&] { title = screenRow(h.ui, 6); });
    h.backend.type(" ");
    receive(firmware1(PBX_SUM));
    process();
    EXPECT_NE(title.find("Interne Gebührensumme der Anlage"), std::string::npos);
    EXPECT_FALSE(state.memoryTransferActive);
}

// From the sum line to the charge file: the compensation goes through "RIREZOR.LOG", the main
// loop takes it in, and the next sum line finds nothing left to make up.
TEST_F(PbxLineParserTest, CompensationAfterASubscriberSumReachesTheChargeFile) {
    h.backend.setStartTime({2024, 3, 9, 16, 42, 0});
    const ChargeEntry earlier =
        entryOf(CallType::Outgoing, 21, 1, 3, 24, 9, 0, "0301", 1000, 10000);
    folder.write("EURACOM.GEB", recordBytes(earlier));
    store.chargeFileName = "EURACOM.GEB";
    FilterSettings filters;
    computeFilterBounds(filters);
    UiReporter reporter(h.ui);
    const auto onlyFile = [](std::string_view mask, std::uint8_t) {
        const std::vector<FoundFile> found = findFiles(std::string(mask));
        return found.size() == 1 ? found.front().name : std::string();
    };
    const EntryStoreHooks hooks{
        onlyFile, [](EntryStore&) {},
        [&](EntryStore& s) { rebuildView(reporter, s, filters, {}, {}); }};
    ASSERT_EQ(loadChargeFile(reporter, store, subscribers, false, hooks), ChargeLoad::Loaded);
    rebuildView(reporter, store, filters, {}, {});
    state.memoryTransferActive = true;

    h.backend.type("j");
    h.backend.type(" ");
    receive(firmware1(SUBSCRIBER_SUM));
    process();
    EXPECT_FALSE(state.memoryTransferActive);
    EXPECT_EQ(intake.nextPollTime, 0u);

    UiWaiter waiter(h.ui);
    ASSERT_EQ(takeNewData(reporter, waiter, intake, store, subscribers, false, hooks, false),
              NewData::Taken);
    const ChargeEntry compensation = buildCompensationEntry(21, 234, 4808, h.backend.now());
    EXPECT_EQ(folder.read("EURACOM.GEB"), recordBytes(earlier) + recordBytes(compensation));
    EXPECT_FALSE(fileExists(RECEIVE_LOG_NAME));
    ASSERT_EQ(store.visibleCount(), 2);

    std::string answer;
    h.backend.inspect([&] { answer = screenRow(h.ui, 14); });
    h.backend.idle(15000);
    receive(firmware1(SUBSCRIBER_SUM));
    process();
    EXPECT_NE(answer.find("Ausgleich nicht möglich oder nicht notwendig"), std::string::npos)
        << answer;
    EXPECT_FALSE(fileExists(RECEIVE_LOG_NAME));
}

}  // namespace
}  // namespace rz
