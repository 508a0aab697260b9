/*
 * Tests how one received charge record reaches the protocol, as a line in GEB-PROT.TXT or a record
 * in GEB-PROT.DBF. Each record is parsed from PBX text and handed to writeReceiveProtocol with a
 * directory, a configuration and a table. The text file is a real one in a temporary folder; the
 * dBase side is a scripted table whose call log is compared in order. A test that expects a
 * message queues its look at the screen and the closing key before it writes.
 */
#include "acquisition/receive_protocol.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "acquisition/ui_waiter.h"
#include "acquisition/pbx_line_kinds.h"
#include "charges/real48.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "tests/acquisition/pbx_lines.h"
#include "tests/support/headless_ui.h"
#include "ui/ui_reporter.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

using namespace pbx_lines;
using namespace std::string_literals;

// A dBase file that answers from a script and writes down every call.
class FakeTable : public ProtocolTable {
  public:
    // Each open takes one answer from the front, and once the queue is empty every further open
    // succeeds. Five errors in it therefore mean that the sixth open returns IO_OK.
    std::deque<int> openResults;  // answers of open, then 0
    int createResult = IO_OK;
    int putResult = IO_OK;
    std::vector<std::string> calls;
    std::vector<ProtocolField> createdFields;

    int open(const std::string& name) override {
        calls.push_back("open " + name);
        if (openResults.empty()) return IO_OK;
        const int result = openResults.front();
        openResults.pop_front();
        return result;
    }
    int create(const std::string& name, std::span<const ProtocolField> fields,
               const DateTime&) override {
        calls.push_back("create " + name);
        createdFields.assign(fields.begin(), fields.end());
        return createResult;
    }
    int appendBlank() override {
        calls.push_back("append");
        return IO_OK;
    }
    int putText(std::string_view field, std::string_view text) override {
        calls.push_back(std::string(field) + "=" + std::string(text));
        return putResult;
    }
    int putNumber(std::string_view field, const Real48& value) override {
        // %g prints at most six significant digits and drops trailing zeros, so the rounding of
        // Real48 does not show: 1.45 stays 1.45.
        char text[32];
        std::snprintf(text, sizeof text, "%g", decodeReal48(value));
        calls.push_back(std::string(field) + "#" + text);
        return putResult;
    }
    int close(const DateTime&) override {
        calls.push_back("close");
        return IO_OK;
    }
};

class ReceiveProtocolTest : public ::testing::Test {
  protected:
    ReceiveProtocolTest() {
        // The extra element lets the entry number itself be the index, as in entries[5] for entry
        // 5 below.
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE | PART_TWO;
        // Speed-dial entry 5 (code 104) with project 2, phone-book entry 210 with project 3.
        directory.entries[5] = {"301234567", cp437("Büro Berlin mit sehr langem Namen") + '\0'};
        // The s suffix keeps the closing NUL in the name, which a plain literal would lose. The
        // expected records show the name without it.
        directory.entries[210] = {"0891234", "Lieferant\0"s};
        config.speedDialProject[5] = 2;
        config.speedDialProject[210] = 3;
        // Project numbers count from 1 and this array from 0: entry 5 has project 2, whose name is
        // in projects[1].
        config.projects[1].name = "Projekt Nummer zwei mit Ueberlaenge";
        config.projects[2].name = "Messe";
        subscribers.codes[21].name = "Chef";
    }

    // Keeps just the part of the parsed line meant for the protocol. Subscriber 21 comes out as
    // Chef; 22 has no name here and shows as its number.
    ReceivedChargeLine line(const char* text) {
        std::string aligned = text;
        return parseChargeLine(aligned, subscribers).protocol;
    }

    void write(std::uint8_t protocol, const ReceivedChargeLine& received) {
        writeReceiveProtocol(reporter, waiter, {protocol, directory, config, &table}, received);
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before its
    // root is used, and h before reporter and waiter.
    TempFolder folder;
    CurrentFolder inside{folder.root()};
    HeadlessUi h;
    UiReporter reporter{h.ui};
    UiWaiter waiter{h.ui};
    SpeedDialDirectory directory;
    ConfigRecord config;
    SubscriberTable subscribers;
    FakeTable table;
};

// The records cover subscribers with a name, without one and missing, and targets that are known,
// unknown or blank. The speed-dial name is cut after 25 characters, the project name is not. The
// phone-book entry has no code and shows keine, yet its project Messe is printed. The heading
// comes with the first write only.
TEST_F(ReceiveProtocolTest, TextFileIsCreatedWithItsHeadingAndGrowsByOneLinePerRecord) {
    write(PROTOCOL_TEXT, line(G_LINE));
    write(PROTOCOL_TEXT, line(K_AVA_LINE));
    write(PROTOCOL_TEXT, line(" V  22 | 04.02.97  09:30 | 040998877       |"));
    write(PROTOCOL_TEXT, line(" V  22 | 04.02.97  09:31 |                 |"));
    EXPECT_EQ(folder.read("GEB-PROT.TXT"),
              "Typ;Tln;Zeit;Datum;Name;Rufnummer.;TE;Betrag;KWZ;Projekt\r\n" +
                  cp437("G;Chef;14:05;03.02.97;Büro Berlin mit sehr lang;0301234567;"
                        "   12;   1,45;#104;Projekt Nummer zwei mit Ueberlaenge\r\n") +
                  "K;-----;14:07;03.02.97;Lieferant;0891234;0;0,00;keine;Messe\r\n"
                  "V; 22;09:30;04.02.97;unbekannt;040998877;0;0,00;keine;\r\n"
                  "V; 22;09:31;04.02.97;unbekannt;[-- privat --];0;0,00;keine;\r\n");
    EXPECT_TRUE(table.calls.empty());
}

// The dBase record differs from the text line: the project name is cut after 25 characters, a
// missing code is 0 instead of keine, and a phone-book entry stores no project. The order of calls
// counts too, from open and append to the final close.
TEST_F(ReceiveProtocolTest, DbaseRecordFieldsByDirectoryPart) {
    write(PROTOCOL_DBASE, line(G_LINE));
    const std::vector<std::string> speedDial = {"open GEB-PROT.DBF",
                                                "append",
                                                "TYP=G",
                                                "TLN#21",
                                                "NAME=Chef",
                                                "ZEIT=14:05",
                                                "DATUM=03.02.97",
                                                cp437("ZIEL=Büro Berlin mit sehr lang"),
                                                "RUFNUMMER=0301234567",
                                                "EINHEITEN#12",
                                                "RIREZOR#1.45",
                                                "KWZ#104",
                                                "PROJEKT=Projekt Nummer zwei mit U",
                                                "close"};
    EXPECT_EQ(table.calls, speedDial);

    table.calls.clear();
    write(PROTOCOL_DBASE, line(K_AVA_LINE));
    const std::vector<std::string> phoneBook = {
        "open GEB-PROT.DBF", "append",      "TYP=K",          "TLN#0",
        "NAME=-----",        "ZEIT=14:07",  "DATUM=03.02.97", "ZIEL=Lieferant",
        "RUFNUMMER=0891234", "EINHEITEN#0", "RIREZOR#0",      "KWZ#0",
        "PROJEKT=",          "close"};
    EXPECT_EQ(table.calls, phoneBook);

    table.calls.clear();
    write(PROTOCOL_DBASE, line(" V  22 | 04.02.97  09:31 |                 |"));
    // Calls 0 and 1 are open and append, so the eleven fields occupy 2 to 12: 7 is ZIEL, 8 is
    // RUFNUMMER and 11 is KWZ.
    EXPECT_EQ(table.calls[7], "ZIEL=-?-");
    EXPECT_EQ(table.calls[8], "RUFNUMMER=[-- privat --]");
    EXPECT_EQ(table.calls[11], "KWZ#0");
}

// The dBase file holds no day the calendar does not have; the text file keeps what came.
TEST_F(ReceiveProtocolTest, ADateThatDoesNotExistIsEmptyInTheDbaseFileOnly) {
    // Day and month zero, a 31st of April, and a 29 February in a leap year, which is the one real
    // day.
    const char* lines[] = {" V  22 | 00.00.97  09:30 | 040998877       |",
                           " V  22 | 31.04.97  09:30 | 040998877       |",
                           " V  22 | 29.02.96  09:30 | 040998877       |"};
    const char* stored[] = {"DATUM=", "DATUM=", "DATUM=29.02.96"};
    for (int i = 0; i < 3; ++i) {
        table.calls.clear();
        write(PROTOCOL_DBASE, line(lines[i]));
        ASSERT_GT(table.calls.size(), 6u);
        EXPECT_EQ(table.calls[6], stored[i]) << lines[i];
        write(PROTOCOL_TEXT, line(lines[i]));
    }
    EXPECT_EQ(folder.read("GEB-PROT.TXT"),
              "Typ;Tln;Zeit;Datum;Name;Rufnummer.;TE;Betrag;KWZ;Projekt\r\n"
              "V; 22;09:30;00.00.97;unbekannt;040998877;0;0,00;keine;\r\n"
              "V; 22;09:30;31.04.97;unbekannt;040998877;0;0,00;keine;\r\n"
              "V; 22;09:30;29.02.96;unbekannt;040998877;0;0,00;keine;\r\n");
}

// A file that is not found leads to create and then straight to append, without a second open. In
// the layout string, N8.2 means a numeric field of length 8 with 2 decimals.
TEST_F(ReceiveProtocolTest, MissingDbaseFileIsCreatedWithElevenFieldsAndTakesTheRecord) {
    table.openResults = {IO_FILE_NOT_FOUND};
    write(PROTOCOL_DBASE, line(G_LINE));
    ASSERT_GE(table.calls.size(), 3u);
    EXPECT_EQ(table.calls[0], "open GEB-PROT.DBF");
    EXPECT_EQ(table.calls[1], "create GEB-PROT.DBF");
    EXPECT_EQ(table.calls[2], "append");
    ASSERT_EQ(table.createdFields.size(), 11u);
    std::string layout;
    for (const ProtocolField& f : table.createdFields) {
        layout += std::string(f.name) + " " + f.type + std::to_string(f.length) + "." +
                  std::to_string(f.decimals) + ";";
    }
    EXPECT_EQ(layout,
              "TYP C3.0;TLN N3.0;NAME C5.0;ZEIT C5.0;DATUM C10.0;ZIEL C25.0;RUFNUMMER C25.0;"
              "EINHEITEN N6.0;RIREZOR N8.2;KWZ N3.0;PROJEKT C30.0;");
}

// Five refusals are followed by the default success: six opens with five pauses of 1000 ms between
// them. The opens are calls 0 to 5, so append is call 6.
TEST_F(ReceiveProtocolTest, WriteProtectedOpenIsTriedSixTimesOneSecondApart) {
    table.openResults = {IO_WRITE_PROTECTED, IO_WRITE_PROTECTED, IO_WRITE_PROTECTED,
                         IO_WRITE_PROTECTED, IO_WRITE_PROTECTED};
    write(PROTOCOL_DBASE, line(G_LINE));
    EXPECT_EQ(std::count(table.calls.begin(), table.calls.end(), "open GEB-PROT.DBF"), 6);
    EXPECT_EQ(table.calls[6], "append");
    EXPECT_EQ(h.backend.elapsedMs(), 5000);

    // A sixth 150 gives up: nothing is logged and nothing is shown.
    table.calls.clear();
    table.openResults = std::deque<int>(6, IO_WRITE_PROTECTED);
    write(PROTOCOL_DBASE, line(G_LINE));
    EXPECT_EQ(table.calls, std::vector<std::string>(6, "open GEB-PROT.DBF"));
}

// Only a missing file leads to create. Access denied ends the write after one open, and a failed
// create ends it before append.
TEST_F(ReceiveProtocolTest, DbaseFileThatCannotBeOpenedOrCreatedIsSkippedQuietly) {
    table.openResults = {IO_ACCESS_DENIED};
    write(PROTOCOL_DBASE, line(G_LINE));  // a message would wait for a key: the script is empty
    EXPECT_EQ(table.calls, std::vector<std::string>{"open GEB-PROT.DBF"});

    table.calls.clear();
    table.openResults = {IO_FILE_NOT_FOUND};
    table.createResult = IO_DISK_WRITE_ERROR;
    write(PROTOCOL_DBASE, line(G_LINE));
    EXPECT_EQ(table.calls, (std::vector<std::string>{"open GEB-PROT.DBF", "create GEB-PROT.DBF"}));
}

// A link or pipe planted at either protocol's name is named, and nothing goes through it.
TEST_F(ReceiveProtocolTest, APlantedLinkIsNamedInsteadOfWrittenThrough) {
    table.openResults = {IO_LINK_REFUSED};
    bool shown = false;
    // Queued before the key, so it runs while the message is still on the screen. In the other
    // order Enter would close the message first and shown would stay false.
    h.backend.inspect([&] {
        shown = findOnScreen(h.ui, "GEB-PROT.DBF").found() &&
                findOnScreen(h.ui, "Datei ist eine Verknüpfung, nicht benutzt!").found();
    });
    h.backend.type("\r");
    write(PROTOCOL_DBASE, line(G_LINE));
    EXPECT_TRUE(shown);
    EXPECT_EQ(table.calls, std::vector<std::string>{"open GEB-PROT.DBF"});

    TempFolder outside;
    outside.write("victim", "keep");
    // Unlike the fake table's scripted answer this is a real link, so the code that opens the text
    // file has to refuse it. The unchanged victim proves that nothing reached its target.
    ASSERT_EQ(symlink(outside.path("victim").c_str(), folder.path("GEB-PROT.TXT").c_str()), 0);
    shown = false;
    h.backend.inspect([&] {
        shown = findOnScreen(h.ui, "GEB-PROT.TXT").found() &&
                findOnScreen(h.ui, "Datei ist eine Verknüpfung, nicht benutzt!").found();
    });
    h.backend.type("\r");
    write(PROTOCOL_TEXT, line(G_LINE));
    EXPECT_TRUE(shown);
    EXPECT_EQ(outside.read("victim"), "keep");
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

// Every put would fail, yet TYP is the sole field in the log: the first error ends the record. The
// close must still follow, or the table would stay open.
TEST_F(ReceiveProtocolTest, DbaseWriteErrorIsShownAndTheFileClosed) {
    table.putResult = IO_DISK_WRITE_ERROR;
    bool shown = false;
    h.backend.inspect(
        [&] { shown = findOnScreen(h.ui, "Schreibfehler auf der Diskette!").found(); });
    h.backend.type("\r");
    write(PROTOCOL_DBASE, line(G_LINE));
    EXPECT_TRUE(shown);
    EXPECT_EQ(table.calls,
              (std::vector<std::string>{"open GEB-PROT.DBF", "append", "TYP=G", "close"}));
}

// An existing file that refuses writing is reported by name, and its content must stay as it was,
// without a new heading or record.
TEST_F(ReceiveProtocolTest, TextFileThatCannotBeWrittenIsShownUnderItsName) {
    folder.write("GEB-PROT.TXT", "Typ\r\n");
    ASSERT_EQ(setReadOnly(folder.path("GEB-PROT.TXT"), true), IO_OK);
    bool shown = false;
    h.backend.inspect([&] { shown = findOnScreen(h.ui, "GEB-PROT.TXT").found(); });
    h.backend.type("\r");
    write(PROTOCOL_TEXT, line(G_LINE));
    EXPECT_TRUE(shown);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    ASSERT_EQ(setReadOnly(folder.path("GEB-PROT.TXT"), false), IO_OK);
    EXPECT_EQ(folder.read("GEB-PROT.TXT"), "Typ\r\n");
}

TEST_F(ReceiveProtocolTest, NothingIsWrittenWhileTheProtocolIsOff) {
    write(PROTOCOL_OFF, line(G_LINE));
    EXPECT_FALSE(folder.exists("GEB-PROT.TXT"));
    EXPECT_TRUE(table.calls.empty());
}

}  // namespace
}  // namespace rz
