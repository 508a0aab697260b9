/*
 * Runs the text export and the dBASE export over one fixed set of four entries and compares the
 * files byte for byte, along with the window, the tones and the keys used. The fixture makes a
 * temporary folder the current one, so the output, named after mai.geb, lands there. An export
 * does not return until its window is closed, so a test queues the screen capture, then the key,
 * and calls the export last. Read-only files and file-size limits bring about the error paths.
 */
#include "reports/charge_export.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "reports/charge_number_text.h"
#include "tests/charges/file_size_limit.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// The length constructor is needed: a std::string made from the literal "\0" would be empty. The
// directory names below end with this character, which must not reach the exported text.
const std::string NUL(1, '\0');

// Takes plain ints so that the calls need no casts; all but units and hundredths must fit in a
// byte. The year byte 98 is exported as 1998, 5 as 2005 and 126 as 2026.
ChargeEntry chargeEntry(CallType type, int subscriber, int day, int month, int year, int hour,
                        int minute, std::string number, int units, uint32_t hundredths) {
    ChargeEntry e;
    e.callType = type;
    e.subscriber = static_cast<uint8_t>(subscriber);
    e.day = static_cast<uint8_t>(day);
    e.month = static_cast<uint8_t>(month);
    e.year = static_cast<uint8_t>(year);
    e.hour = static_cast<uint8_t>(hour);
    e.minute = static_cast<uint8_t>(minute);
    e.number = std::move(number);
    e.units = static_cast<uint16_t>(units);
    e.amountHundredths = hundredths;
    return e;
}

// Four entries that show every rule: a number with a name and a project, a suppressed number
// (two-digit year 05), a compensation entry made from the PC clock (year 126 = 2026) and a
// memory entry with its duration and a long directory name.
struct ChargeExport : ::testing::Test {
    // The order of the members counts: here is built from dir.root(), and sources from the five
    // members above it. Destruction runs backwards, so here goes before the folder does.
    TempFolder dir;
    CurrentFolder here{dir.root()};
    HeadlessUi h;
    EntryStore store;
    SubscriberTable subscribers;
    CostSettings costs;
    ConfigRecord record;
    SpeedDialDirectory directory;
    ChargeExportSources sources{store, subscribers, costs, record, directory};

    ChargeExport() {
        store.chargeFileName = "mai.geb";
        // Entries are addressed from 1. Index 0 means that a call has no directory entry, which
        // the exports print as -?-.
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE | PART_TWO;
        directory.entries[7] = {"07114711", "Meier" + NUL};
        directory.entries[208] = {"0221999", "Meyer Werkzeugbau Koeln AG" + NUL};
        // Entry 7 belongs to project 3. Its rate is at index 3, but its name is in projects[2],
        // because that array counts from 0.
        costs.speedDialProject[7] = 3;
        costs.projectRates[3] = 0.25;
        record.projects[2].name = "Umbau Halle 3";
        setSubscriberName(subscribers, 22, "Chef");

        add(chargeEntry(CallType::Outgoing, 21, 5, 3, 98, 9, 5, "07114711", 12, 145), 7);
        add(chargeEntry(CallType::Incoming, 22, 1, 1, 5, 0, 0, "", 0, 0), 0);
        add(chargeEntry(CallType::Compensation, 22, 2, 11, 126, 14, 30, std::string(15, ' '), 3,
                        70000),
            0);
        ChargeEntry memory =
            chargeEntry(CallType::Memory, 255, 31, 12, 99, 23, 59, "0221999", 0, 121);
        memory.durationHours = 1;
        memory.durationMinutes = 5;
        memory.durationSeconds = 7;
        add(memory, 208);
    }
    void add(const ChargeEntry& e, uint16_t directoryIndex) {
        StoredEntry stored;
        stored.record = e;
        stored.directoryIndex = directoryIndex;
        store.entries.push_back(stored);
    }
    // The export window's rows 3..8 of its text area (columns 16..65) while it waits.
    void recordWindow(std::vector<std::string>& rows) {
        // The callback runs later, while the export waits, so rows must live until the export
        // returns. For a blank row find_last_not_of gives npos; npos + 1 is 0, and erase(0) leaves
        // the empty string.
        h.backend.inspect([this, &rows] {
            for (int row = 3; row <= 8; ++row) {
                std::string text = screenRow(h.ui, row, 16, 65);
                rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
            }
        });
    }
};

// Only the heading has a letter outside ASCII and needs cp437. Amounts have a decimal comma (145
// hundredths give 1,45), the VE rate has a point. Without a project a line has ten fields instead
// of twelve, as one text stands for the last three. The 26 characters of the long name are cut to
// 21.
const std::string TEXT_EXPORT =
    cp437("Typ;Intern;Datum;Zeit;Rufnummer;TE;Dauer;Gebühr;Teilnehmer;Proj.-Nr.;Projekt;VE\r\n") +
    "G; 21;5.3.1998;9:05;07114711;12;--:--:--;1,45;Meier;P03;Umbau Halle 3;    0.25\r\n"
    "K;Chef;1.1.2005;0:00;[--privat--];0;--:--:--;0,00;-?-;(ohne Projektzuordnung)\r\n"
    "A;Chef;2.11.2026;14:30;[-Ausgleich-];3;--:--:--;700,00;-?-;(ohne Projektzuordnung)\r\n"
    "M;-----;31.12.1999;23:59;0221999;0;1:05:07;1,21;Meyer Werkzeugbau Koe;"
    "(ohne Projektzuordnung)\r\n";

TEST(ChargeExportNames, BaseNameAndNumberText) {
    EXPECT_EQ(chargeExportBaseName("EURACOM.GEB"), "EURACOM");
    // The name ends at the first dot after the last slash, so the dot in the folder v1.2 does not
    // count.
    EXPECT_EQ(chargeExportBaseName("SP_M3.1.GEB"), "SP_M3");
    EXPECT_EQ(chargeExportBaseName("../v1.2/MAI.GEB"), "MAI");
    EXPECT_EQ(chargeExportBaseName("DATEN"), "DATEN");
    // The type decides before the number does: a compensation entry with digits still gives its
    // fixed text. Otherwise an empty number is shown as private, and blanks inside a number are
    // dropped.
    const ChargeEntry compensation =
        chargeEntry(CallType::Compensation, 21, 1, 1, 98, 0, 0, "0711 123", 0, 0);
    EXPECT_EQ(exportNumberText(compensation), "[-Ausgleich-]");
    EXPECT_EQ(exportNumberText(chargeEntry(CallType::Outgoing, 21, 1, 1, 98, 0, 0, "", 0, 0)),
              "[--privat--]");
    EXPECT_EQ(
        exportNumberText(chargeEntry(CallType::Outgoing, 21, 1, 1, 98, 0, 0, "0711 123", 0, 0)),
        "0711123");
}

TEST_F(ChargeExport, TextFileWithSemicolons) {
    std::vector<std::string> rows;
    recordWindow(rows);
    h.backend.type(" ");
    EXPECT_TRUE(exportChargesText(h.ui, sources, ';'));
    EXPECT_EQ(dir.read("MAI.TXT"), TEXT_EXPORT);
    EXPECT_EQ(rows, (std::vector<std::string>{"", "Erzeuge: MAI.TXT", "DDDDC", "",
                                              "Export abgeschlossen.", ""}));
    EXPECT_EQ(h.backend.beeps(), (std::vector<RecordedBeep>{{1750, 100}}));
    EXPECT_EQ(screenRow(h.ui, 4), "");  // window closed
}

TEST_F(ChargeExport, TextFileWithTabsReplacesAnOlderOne) {
    dir.write("mai.txt", "old");
    h.ui.settings.soundOn = false;
    h.backend.idle(15000);  // the window closes by itself
    EXPECT_TRUE(exportChargesText(h.ui, sources, '\t'));
    std::string expected = TEXT_EXPORT;
    // No field value contains a semicolon, so swapping each one gives the tab version.
    for (char& c : expected)
        if (c == ';') c = '\t';
    // The existing file is found whatever its case and is replaced under its own spelling, so no
    // second file appears.
    EXPECT_EQ(dir.read("mai.txt"), expected);
    EXPECT_FALSE(dir.exists("MAI.TXT"));
    EXPECT_TRUE(h.backend.beeps().empty());
}

TEST_F(ChargeExport, EmptyStoreGivesTheHeaderLineAndAnEmptyTable) {
    store.entries.clear();
    h.backend.type("  ");
    EXPECT_TRUE(exportChargesText(h.ui, sources, ';'));
    EXPECT_TRUE(exportChargesDbf(h.ui, sources));
    EXPECT_EQ(dir.read("MAI.TXT"), TEXT_EXPORT.substr(0, TEXT_EXPORT.find('\n') + 1));
    const std::string dbf = dir.read("MAI.DBF");
    // 32 bytes of file header, 13 descriptors of 32 and the terminator 0D make 449; the end mark
    // 1A is byte 450.
    EXPECT_EQ(dbf.size(), 450u);
    EXPECT_EQ(dbf.substr(448), "\x0D\x1A");
}

TEST_F(ChargeExport, DbaseFileHoldsTheThirteenFieldsOfEveryEntry) {
    std::vector<std::string> rows;
    recordWindow(rows);
    h.backend.type(" ");
    EXPECT_TRUE(exportChargesDbf(h.ui, sources));
    EXPECT_EQ(rows, (std::vector<std::string>{"", "Erzeuge: MAI.DBF", "DDDDC", "",
                                              "Konvertierung abgeschlossen.", ""}));

    const std::string bytes = dir.read("MAI.DBF");
    ASSERT_EQ(bytes.size(), 449u + 4 * 129 + 1);
    const std::string noProject = padded("(ohne Projektzuordnung)", 30) + "    0.12";
    // Each record is a blank deletion flag and 128 bytes of fields without separators. In the M
    // row, 01:05:07 is therefore units 0 followed by the duration 1:05:07. The name cut to 21
    // characters is padded to the 25 of its field.
    const std::string expected[] = {
        " G 21 21  199803059:05 " + padded("07114711", 18) + "    12--:--:--    1.45" +
            padded("Meier", 25) + "  3" + padded("Umbau Halle 3", 30) + "    0.25",
        " K 22Chef 200501010:00 " + padded("[--privat--]", 18) + "     0--:--:--    0.00" +
            padded("-?-", 25) + "  0" + noProject,
        " A 22Chef 2026110214:30" + padded("[-Ausgleich-]", 18) + "     3--:--:--  700.00" +
            padded("-?-", 25) + "  0" + noProject,
        " M255-----1999123123:59" + padded("0221999", 18) + "     01:05:07     1.21" +
            padded("Meyer Werkzeugbau Koe", 25) + "  0" + noProject,
    };
    for (int r = 0; r < 4; ++r) EXPECT_EQ(bytes.substr(449 + r * 129, 129), expected[r]) << r;

    DBFHandle handle = DBFOpen(dir.path("MAI.DBF").c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(DBFGetRecordCount(handle), 4);
    ASSERT_EQ(DBFGetFieldCount(handle), 13);
    const char* names[] = {"TYP",       "TLN",       "NAME",      "DATUM",   "ZEIT",
                           "RUFNUMMER", "EINHEITEN", "DAUER",     "RIREZOR", "ZIEL",
                           "PROJ.-NR.", "PROJEKT",   "PROJ.-GEB."};
    for (int i = 0; i < 13; ++i) {
        char name[12] = {};
        DBFGetFieldInfo(handle, i, name, nullptr, nullptr);
        EXPECT_STREQ(name, names[i]);
    }
    EXPECT_EQ(DBFGetNativeFieldType(handle, 3), 'D');
    EXPECT_STREQ(DBFReadStringAttribute(handle, 1, 3), "20050101");
    EXPECT_STREQ(DBFReadStringAttribute(handle, 2, 3), "20261102");
    EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(handle, 2, 8), 700.0);
    EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(handle, 0, 12), 0.25);
    EXPECT_EQ(DBFReadIntegerAttribute(handle, 0, 10), 3);
    DBFClose(handle);
}

// Strict readers refuse a whole file for one date that does not exist.
TEST_F(ChargeExport, AnEntryWithoutAValidDateHasTheEmptyDate) {
    store.entries.clear();
    // Day and month 0, and then 31 April, must give eight blanks, while 30 April 2025 must
    // survive. The date starts at byte 10 of a record, after the flag, TYP (1), TLN (3) and NAME
    // (5).
    add(chargeEntry(CallType::Outgoing, 21, 0, 0, 125, 9, 5, "07114711", 1, 12), 7);
    add(chargeEntry(CallType::Outgoing, 21, 31, 4, 125, 9, 5, "07114711", 1, 12), 7);
    add(chargeEntry(CallType::Outgoing, 21, 30, 4, 125, 9, 5, "07114711", 1, 12), 7);
    h.backend.type(" ");
    EXPECT_TRUE(exportChargesDbf(h.ui, sources));
    const std::string bytes = dir.read("MAI.DBF");
    ASSERT_EQ(bytes.size(), 449u + 3 * 129 + 1);
    const std::string dates[] = {std::string(8, ' '), std::string(8, ' '), "20250430"};
    for (int r = 0; r < 3; ++r) EXPECT_EQ(bytes.substr(449 + r * 129 + 10, 8), dates[r]) << r;
}

TEST_F(ChargeExport, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    for (const char* name : {"MAI.TXT", "MAI.DBF"}) {
        dir.write(name, "old");
        ASSERT_EQ(setReadOnly(dir.path(name), true), IO_OK);
    }
    std::vector<std::string> errors;
    // Each export opens just an error window here, so one capture and one key apiece are enough;
    // pendingEvents() at the end shows that both keys were used.
    for (int i = 0; i < 2; ++i) {
        h.backend.inspect([&] { errors.push_back(screenText(h.ui, 7, 11)); });
        h.backend.type(" ");
    }
    EXPECT_FALSE(exportChargesText(h.ui, sources, ';'));
    EXPECT_FALSE(exportChargesDbf(h.ui, sources));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("MAI.TXT"), std::string::npos);
    EXPECT_NE(errors[1].find("MAI.DBF"), std::string::npos);
    EXPECT_EQ(dir.read("MAI.TXT"), "old");
    EXPECT_EQ(dir.read("MAI.DBF"), "old");
    EXPECT_EQ(screenText(h.ui), std::string(25, '\n'));  // both windows closed
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

// The return value tells whether the output file could be created, not whether it is complete: a
// later write error still gives true.
TEST_F(ChargeExport, AWriteErrorIsShownInsteadOfTheCompletionText) {
    dir.write("MAI.TXT", "old");
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {  // error window and export window, twice
        h.backend.inspect([&] { shown.push_back(screenText(h.ui)); });
        h.backend.type(" ");
    }
    {
        // The heading takes 81 bytes, which leaves 19 for a first entry line that is longer.
        const FileSizeLimit limit(100);  // the header line fits, the entries do not
        EXPECT_TRUE(exportChargesText(h.ui, sources, ';'));
    }
    {
        // 449 bytes of header leave 11, less than one record of 129.
        const FileSizeLimit limit(460);  // the table's header fits, its records do not
        EXPECT_TRUE(exportChargesDbf(h.ui, sources));
    }
    ASSERT_EQ(shown.size(), 4u);
    for (const int i : {0, 2}) {
        EXPECT_NE(shown[i].find("DOS - Fehler"), std::string::npos) << shown[i];
        EXPECT_EQ(shown[i + 1].find("abgeschlossen"), std::string::npos) << shown[i + 1];
        EXPECT_NE(shown[i + 1].find("DDDDC"), std::string::npos);
    }
    EXPECT_EQ(dir.read("MAI.TXT"), "old");  // the older export is kept whole
    // Only the low tones of the error windows.
    EXPECT_EQ(h.backend.beeps(), (std::vector<RecordedBeep>{{250, 100}, {250, 100}}));
}

}  // namespace
}  // namespace rz
