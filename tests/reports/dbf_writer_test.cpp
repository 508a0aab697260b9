/*
 * Checks the dBASE writer from single bytes of the header up to whole files. The usual path is to
 * set fields, call dbfCreate(), then dbfAppendBlank() and one put per field for each record, and
 * finally dbfClose(). Records are buffered, so a write error may surface only at the close, and
 * the target file changes only then. The expected bytes are built here without the writer, and
 * shapelib reads the result as an independent check. Other tests cover reopening, moving between
 * records, damaged headers and failing disk operations.
 */
#include "reports/dbf_writer.h"

#include <gtest/gtest.h>
#include <shapefil.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// In the file header this date becomes the bytes 7E 0B 01: the year less 1900 (126), the month and
// the day.
const DateTime TODAY{2026, 11, 1};

// The field list of the charge-data export.
std::vector<DbfField> chargeFields() {
    // The lengths are those declared, not all of them those stored: DATUM asks for 10 and gets 8.
    // The stored lengths add up to 128, and with the deletion flag a record has 129 bytes.
    return {{"TYP", 'C', 1, 0},       {"TLN", 'N', 3, 0},       {"NAME", 'C', 5, 0},
            {"DATUM", 'D', 10, 0},    {"ZEIT", 'C', 5, 0},      {"RUFNUMMER", 'C', 18, 0},
            {"EINHEITEN", 'N', 6, 0}, {"DAUER", 'C', 8, 0},     {"RIREZOR", 'N', 8, 2},
            {"ZIEL", 'C', 25, 0},     {"PROJ.-NR.", 'N', 3, 0}, {"PROJEKT", 'C', 30, 0},
            {"PROJ.-GEB.", 'N', 8, 2}};
}

// Reads a little-endian number, starting with the highest byte. The cast to uint8_t keeps a byte
// from 80h up from being sign-extended where char is signed.
uint32_t u32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The header bytes C1 01 give 1C1h, which is 449.
unsigned u16At(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Takes the base name without an extension, because the writer adds .dbf and the read needs the
// full name. The file is read after dbfClose(), since it does not stand under its final name
// before. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
std::string createEmpty(const TempFolder& dir, const std::string& base) {
    DbfFile dbf;
    dbf.fields = chargeFields();
    EXPECT_EQ(dbfCreate(dbf, dir.path(base), TODAY), IO_OK);
    EXPECT_EQ(dbfClose(dbf, TODAY), IO_OK);
    return dir.read(base + ".dbf");
}

// Whole numbers are kept as text so that expectedRecord() can align them without calling the
// writer's number formatting.
struct ChargeRow {
    std::string typ, tln, name, datum, zeit, rufnummer, einheiten, dauer;
    double betrag;
    std::string ziel, projNr, projekt;
    double projGeb;
};

// A new record must exist before the puts, as they go into the current record. Numbers are handed
// over as Real48 and texts as strings. A failing ASSERT leaves only this function; the calling
// test goes on.
void appendRow(DbfFile& dbf, const ChargeRow& row) {
    ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "TYP", row.typ), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "TLN", encodeReal48(std::atof(row.tln.c_str()))), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "NAME", row.name), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "DATUM", row.datum), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "ZEIT", row.zeit), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "RUFNUMMER", row.rufnummer), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "EINHEITEN", encodeReal48(std::atof(row.einheiten.c_str()))), 0);
    EXPECT_EQ(dbfPutValue(dbf, "DAUER", row.dauer), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "RIREZOR", encodeReal48(row.betrag)), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "ZIEL", row.ziel), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "PROJ.-NR.", encodeReal48(std::atof(row.projNr.c_str()))), 0);
    EXPECT_EQ(dbfPutValue(dbf, "PROJEKT", row.projekt), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "PROJ.-GEB.", encodeReal48(row.projGeb)), IO_OK);
}

// The third row fills its numeric fields to the limit: 999999 takes all 6 characters of EINHEITEN
// and 99999.99 all 8 of PROJ.-GEB. Its ZIEL text is longer than 25 characters and must be cut. The
// first row has leading blanks in NAME, which must be kept.
const std::vector<ChargeRow> ROWS = {
    {"G", "21", "  Udo", "05.03.1997", "9:07", "0221123456", "12", "--:--:--", 1.44, "Meyer Koeln",
     "3", "Umbau Halle", 0.25},
    {"A", "35", "   35", "31.12.1999", "23:59", "[-Ausgleich-]", "0", "--:--:--", 700.0, "-?-", "0",
     "(ohne Projektzuordnung)", 0.12},
    {"M", "10", "Chef", "01.01.1998", "0:00", "[--privat--]", "999999", "1:02:03", 12.5,
     "Ein sehr langer Name der nicht passt", "25", "P25", 99999.99},
};

// The record image as the export should store it, built without the writer.
std::string expectedRecord(const ChargeRow& row) {
    // Texts are cut at the field length or filled with blanks on the right.
    auto text = [](const std::string& value, size_t length) {
        std::string field = value.substr(0, length);
        field.resize(length, ' ');
        return field;
    };
    // The value must not be longer than the field: length - value.size() is unsigned and would
    // wrap to a huge count.
    auto number = [](const std::string& value, size_t length) {
        return std::string(length - value.size(), ' ') + value;
    };
    char betrag[32], projGeb[32];
    std::snprintf(betrag, sizeof betrag, "%8.2f", row.betrag);
    std::snprintf(projGeb, sizeof projGeb, "%8.2f", row.projGeb);
    // Turns 05.03.1997 into 19970305 by taking the year from position 6, the month from 3 and the
    // day from 0.
    const std::string date =
        row.datum.substr(6, 4) + row.datum.substr(3, 2) + row.datum.substr(0, 2);
    return " " + text(row.typ, 1) + number(row.tln, 3) + text(row.name, 5) + date +
           text(row.zeit, 5) + text(row.rufnummer, 18) + number(row.einheiten, 6) +
           text(row.dauer, 8) + betrag + text(row.ziel, 25) + number(row.projNr, 3) +
           text(row.projekt, 30) + projGeb;
}

// Runs in a child process that may write only 10000 bytes: the header fits, the records do
// not. 0 when appends failed on the way and the close reports the disk as full.
int exportPastFileSizeLimit(const std::string& name) {
    // Going past the limit raises SIGXFSZ, which would end the process. With the signal ignored
    // the write fails with an error code instead, and the writer has to deal with it.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10000, 10000};
    // The hard limit is lowered too, and an ordinary process cannot raise it again, which is why
    // this runs in a child.
    setrlimit(RLIMIT_FSIZE, &limit);
    DbfFile dbf;
    dbf.fields = chargeFields();
    if (dbfCreate(dbf, name, TODAY) != IO_OK) return 1;
    int failedAppends = 0;
    // 1200 records of 129 bytes are 154800 bytes, far more than the limit and enough to make the
    // writer empty its buffer before the close.
    for (int n = 0; n < 1200; ++n) {
        if (dbfAppendBlank(dbf) != IO_OK) ++failedAppends;
        dbfPutText(dbf, "TYP", "G");
    }
    // Because of the &&, the file is closed only when an append has failed; exit code 2 covers
    // both ways of missing the expected result.
    return failedAppends > 0 && dbfClose(dbf, TODAY) == IO_DISK_WRITE_ERROR ? 0 : 2;
}

}  // namespace

TEST(DbfWriter, EmptyFileIsHeaderDescriptorsAndTerminators) {
    TempFolder dir;
    const std::string bytes = createEmpty(dir, "EURACOM");
    ASSERT_EQ(bytes.size(), 450u);
    // In order: version 03, the date, a record count of 0, header length 449 and record length
    // 129. The explicit length 12 is needed because the literal contains zero bytes.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x03\x7e\x0b\x01\0\0\0\0\xc1\x01\x81\0", 12));
    EXPECT_EQ(bytes.substr(12, 20), std::string(20, '\0'));
    EXPECT_EQ(u16At(bytes, 8), 449u);
    EXPECT_EQ(u16At(bytes, 10), 129u);
    // DATUM declared with length 10 is stored with 8; decimals appear for "N" fields only.
    EXPECT_EQ(bytes.substr(32 + 3 * 32, 32),
              std::string("DATUM\0\0\0\0\0\0D\0\0\0\0\x08", 17) + std::string(15, '\0'));
    EXPECT_EQ(bytes.substr(32 + 12 * 32, 32),
              std::string("PROJ.-GEB.\0N\0\0\0\0\x08\x02", 18) + std::string(14, '\0'));
    EXPECT_EQ(bytes.substr(448), "\x0d\x1a");
}

TEST(DbfWriter, NameGetsDbfExtensionOnlyWithoutDot) {
    // Only a dot in the last part of the path counts as an extension: the one in data.d does not
    // keep .dbf from being added.
    EXPECT_EQ(dbfFileName("EURACOM"), "EURACOM.dbf");
    EXPECT_EQ(dbfFileName("GEB-PROT.DBF"), "GEB-PROT.DBF");
    EXPECT_EQ(dbfFileName("./data.d/EURACOM"), "./data.d/EURACOM.dbf");
}

TEST(DbfWriter, AppendedRecordsEndWithEofAndCountInHeader) {
    TempFolder dir;
    DbfFile dbf;
    dbf.fields = chargeFields();
    ASSERT_EQ(dbfCreate(dbf, dir.path("A"), TODAY), IO_OK);
    // Creating a file does not make a record current, so a put before the first append is refused
    // and must leave no trace in the file.
    EXPECT_EQ(dbfPutText(dbf, "TYP", "G"), DBF_NO_CURRENT_RECORD);
    for (const ChargeRow& row : ROWS) appendRow(dbf, row);
    ASSERT_EQ(dbfClose(dbf, DateTime{1999, 12, 31}), IO_OK);

    const std::string bytes = dir.read("A.dbf");
    ASSERT_EQ(bytes.size(), 449u + 3 * 129 + 1);
    EXPECT_EQ(u32At(bytes, 4), 3u);
    // 63h, 0Ch and 1Fh are 99, 12 and 31: the date passed to dbfClose() replaces the one from
    // dbfCreate().
    EXPECT_EQ(bytes.substr(1, 3), "\x63\x0c\x1f");  // dated at the close
    for (size_t i = 0; i < ROWS.size(); ++i)
        EXPECT_EQ(bytes.substr(449 + i * 129, 129), expectedRecord(ROWS[i])) << i;
    EXPECT_EQ(bytes.back(), '\x1a');
}

TEST(DbfWriter, AppendingAfterReopenGivesTheSameFile) {
    TempFolder dir;
    DbfFile once;
    once.fields = chargeFields();
    ASSERT_EQ(dbfCreate(once, dir.path("ONCE"), TODAY), IO_OK);
    for (const ChargeRow& row : ROWS) appendRow(once, row);
    ASSERT_EQ(dbfClose(once, TODAY), IO_OK);

    DbfFile twice;
    twice.fields = chargeFields();
    ASSERT_EQ(dbfCreate(twice, dir.path("TWICE"), TODAY), IO_OK);
    appendRow(twice, ROWS[0]);
    ASSERT_EQ(dbfClose(twice, TODAY), IO_OK);
    // Each round opens, appends one record and closes. The append must overwrite the old end mark,
    // or a stray 1A would stand between the records and the files would differ.
    for (size_t i = 1; i < ROWS.size(); ++i) {
        DbfFile again;
        // The lower-case name finds TWICE.dbf, as file names are matched without regard to case.
        ASSERT_EQ(dbfOpen(again, dir.path("twice.dbf")), IO_OK);
        EXPECT_EQ(again.recordCount, i);
        // dataStart counts from 1: after a header of 449 bytes, record 1 starts at position 450.
        EXPECT_EQ(again.dataStart, 450);
        EXPECT_EQ(again.recordLength, 129);
        ASSERT_EQ(again.fields.size(), 13u);
        EXPECT_EQ(dbfFindField(again, "PROJ.-GEB."), 12);
        // Offsets leave out the deletion flag: the twelve stored fields before PROJ.-GEB. take 120
        // bytes, so it starts at 120 in the buffer but at byte 121 of the record in the file.
        EXPECT_EQ(again.fields[12].offset, 120);
        EXPECT_EQ(again.fields[3].length, 8);
        appendRow(again, ROWS[i]);
        ASSERT_EQ(dbfClose(again, TODAY), IO_OK);
    }
    EXPECT_EQ(dir.read("TWICE.dbf"), dir.read("ONCE.dbf"));
}

TEST(DbfWriter, ValuesAreConvertedByFieldType) {
    struct Case {
        DbfField field;
        double number;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"RIREZOR", 'N', 8, 2}, 12.5, "   12.50"},
        {{"RIREZOR", 'N', 8, 2}, 0.0, "    0.00"},
        {{"RIREZOR", 'N', 8, 2}, -3.07, "   -3.07"},
        {{"RIREZOR", 'N', 8, 2}, 123456.78, "123456.7"},  // too wide: cut, not rejected
        {{"TLN", 'N', 3, 0}, 21, " 21"},
        {{"EINHEITEN", 'N', 6, 0}, 65535, " 65535"},
    };
    // One field and one record per file: the header is 65 bytes, the deletion flag follows, and
    // the value starts at byte 66. 123456.78 needs nine characters, so its last digit is lost in a
    // field of eight, and the put still returns IO_OK.
    for (const Case& c : cases) {
        TempFolder dir;
        DbfFile dbf;
        dbf.fields = {c.field};
        ASSERT_EQ(dbfCreate(dbf, dir.path("V"), TODAY), IO_OK);
        ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
        EXPECT_EQ(dbfPutValue(dbf, c.field.name, encodeReal48(c.number)), IO_OK);
        ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
        const unsigned headerLength = 32 + 32 + 1;
        EXPECT_EQ(dir.read("V.dbf").substr(headerLength + 1, c.expected.size()), c.expected)
            << c.number;
    }
}

TEST(DbfWriter, DateTextLogicalAndTextFields) {
    TempFolder dir;
    DbfFile dbf;
    // D is stored with 8 bytes and L with 1, whatever length is declared. With the flag and 4
    // bytes of text a record has 15 bytes, and four descriptors make the header 161.
    dbf.fields = {{"DATUM", 'D', 10, 0}, {"OK", 'L', 5, 0}, {"NO", 'L', 1, 0}, {"TXT", 'C', 4, 0}};
    ASSERT_EQ(dbfCreate(dbf, dir.path("D"), TODAY), IO_OK);
    ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "DATUM", "05.03.1997"), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "OK", true), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "NO", false), IO_OK);
    // A char pointer converts to bool more readily than to std::string, so a literal reaching the
    // text field intact also shows that the text form of dbfPutValue() was chosen.
    EXPECT_EQ(dbfPutValue(dbf, "TXT", "abcdef"), IO_OK);
    // The second record gets only TXT. Its flag, date and both logical fields must be blanks, 11
    // in all, and not leftovers of the first record.
    ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
    EXPECT_EQ(dbfPutValue(dbf, "TXT", "x"), IO_OK);
    ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
    const std::string bytes = dir.read("D.dbf");
    ASSERT_EQ(bytes.size(), 161u + 2 * 15 + 1);
    EXPECT_EQ(bytes.substr(161), " 19970305TFabcd" + std::string(11, ' ') + "x   \x1a");
}

TEST(DbfWriter, ADateTheCalendarDoesNotHaveIsStoredAsTheEmptyDate) {
    const std::string empty(8, ' ');
    // The text must have the form dd.mm.yyyy with all ten characters, so 5.3.1997 and 05.03.97
    // count as no date. 2000 is a leap year and 1900 is not.
    const std::pair<const char*, std::string> cases[] = {
        {"29.02.2024", "20240229"}, {"29.02.2000", "20000229"}, {"31.12.1999", "19991231"},
        {"00.00.2025", empty},      {"00.05.2025", empty},      {"05.00.2025", empty},
        {"31.04.1997", empty},      {"29.02.2025", empty},      {"29.02.1900", empty},
        {"01.13.1997", empty},      {"32.01.1997", empty},      {"5.3.1997", empty},
        {"05.03.97", empty},        {"", empty},
    };
    TempFolder dir;
    DbfFile dbf;
    dbf.fields = {{"DATUM", 'D', 8, 0}};
    ASSERT_EQ(dbfCreate(dbf, dir.path("D"), TODAY), IO_OK);
    for (const auto& [text, stored] : cases) {
        ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
        EXPECT_EQ(dbfPutValue(dbf, "DATUM", "01.01.1990"), IO_OK);  // a value to overwrite
        // A date that is not accepted is no error for the caller: the put returns IO_OK and blanks
        // the field, so the earlier 01.01.1990 must be gone.
        EXPECT_EQ(dbfPutValue(dbf, "DATUM", text), IO_OK) << text;
    }
    ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
    const std::string bytes = dir.read("D.dbf");
    const size_t size = std::size(cases);
    // One date field gives a header of 65 bytes and records of 9.
    ASSERT_EQ(bytes.size(), 65u + size * 9 + 1);
    for (size_t i = 0; i < size; ++i)
        EXPECT_EQ(bytes.substr(65 + i * 9, 9), " " + cases[i].second) << cases[i].first;
}

TEST(DbfWriter, UnknownFieldsAndRecordNumbersAreRefused) {
    TempFolder dir;
    DbfFile dbf;
    dbf.fields = chargeFields();
    ASSERT_EQ(dbfCreate(dbf, dir.path("E"), TODAY), IO_OK);
    ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
    // Names are compared exactly, on their first 10 characters.
    EXPECT_EQ(dbfPutText(dbf, "typ", "G"), DBF_FIELD_NOT_FOUND);
    EXPECT_EQ(dbf.dbfResult, DBF_FIELD_NOT_FOUND);
    EXPECT_EQ(dbfPutValue(dbf, "NOFIELD", encodeReal48(1)), DBF_FIELD_NOT_FOUND);
    EXPECT_EQ(dbfFindField(dbf, "PROJ.-GEB.X"), 12);
    // Record numbers run from 1 to the record count, here 1, so both neighbours of the valid range
    // are refused.
    EXPECT_EQ(dbfGoTo(dbf, 0), DBF_RECORD_OUT_OF_RANGE);
    EXPECT_EQ(dbfGoTo(dbf, 2), DBF_RECORD_OUT_OF_RANGE);
    ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
    // The refused calls have changed nothing: the one record is still blank.
    EXPECT_EQ(dir.read("E.dbf").substr(449), std::string(129, ' ') + "\x1a");
    EXPECT_EQ(dbfAppendBlank(dbf), IO_FILE_NOT_OPEN);
}

TEST(DbfWriter, OpenAndCreateReportFileErrors) {
    TempFolder dir;
    DbfFile dbf;
    EXPECT_EQ(dbfOpen(dbf, dir.path("GEB-PROT.DBF")), IO_FILE_NOT_FOUND);
    EXPECT_EQ(dbf.dbfResult, IO_FILE_NOT_FOUND);
    // Ten bytes end inside the 32-byte file header, right after the header length.
    dir.write("SHORT.DBF", std::string("\x03\x7e\x0b\x01\0\0\0\0\xc1\x01", 10));
    EXPECT_EQ(dbfOpen(dbf, dir.path("short.dbf")), IO_DISK_READ_ERROR);
    // Of the 449 header bytes announced only 200 are there, so the descriptors break off.
    dir.write("CUT.DBF", createEmpty(dir, "FULL").substr(0, 200));
    EXPECT_EQ(dbfOpen(dbf, dir.path("CUT.DBF")), IO_DISK_READ_ERROR);
    dir.write("RO.DBF", "");
    ASSERT_EQ(setReadOnly(dir.path("RO.DBF"), true), IO_OK);
    dbf.fields = chargeFields();
    EXPECT_EQ(dbfCreate(dbf, dir.path("RO.DBF"), TODAY), IO_ACCESS_DENIED);
    // Opening a read-only file fails as well, because an opened file is meant to take puts and
    // appends.
    EXPECT_EQ(dbfOpen(dbf, dir.path("RO.DBF")), IO_ACCESS_DENIED);
}

// A file from another program with one field "BETRAG" N length.decimals: its header (record
// count, header length, record length), the descriptor, the terminator and then records.
std::string oneFieldFile(uint32_t count, uint16_t headerLength, uint16_t recordLength,
                         uint8_t length, uint8_t decimals, const std::string& records) {
    const auto le = [](uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i));
        return text;
    };
    return std::string("\x03\x61\x02\x03", 4) + le(count, 4) + le(headerLength, 2) +
           le(recordLength, 2) + std::string(20, '\0') + std::string("BETRAG\0\0\0\0\0N", 12) +
           std::string(4, '\0') + static_cast<char>(length) + static_cast<char>(decimals) +
           std::string(14, '\0') + "\x0d" + records;
}

TEST(DbfWriter, OpenRefusesAHeaderThatDoesNotDescribeTheFile) {
    const std::string record = "  12.50";  // deletion flag and N 6.2
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    // The cases stand on both sides of a limit where there is one: 15 decimals are accepted, 16
    // are not. A missing end mark is accepted, but a record count the file cannot hold is not, and
    // for FFFFFFFFh the count times 7 no longer fits in 32 bits. The record length must equal the
    // fields plus the flag exactly.
    const Case cases[] = {
        {"whole", oneFieldFile(1, 65, 7, 6, 2, record + "\x1a"), IO_OK},
        {"no end mark", oneFieldFile(1, 65, 7, 6, 2, record), IO_OK},
        {"15 decimals", oneFieldFile(1, 65, 21, 20, 15, std::string(21, ' ')), IO_OK},
        {"16 decimals", oneFieldFile(1, 65, 21, 20, 16, std::string(21, ' ')), IO_DISK_READ_ERROR},
        {"255 decimals", oneFieldFile(1, 65, 7, 6, 255, record), IO_DISK_READ_ERROR},
        {"decimals beyond the length", oneFieldFile(1, 65, 7, 6, 7, record), IO_DISK_READ_ERROR},
        {"one record more than the file", oneFieldFile(2, 65, 7, 6, 2, record + "\x1a"),
         IO_DISK_READ_ERROR},
        {"a huge record count", oneFieldFile(0xFFFFFFFF, 65, 7, 6, 2, record + "\x1a"),
         IO_DISK_READ_ERROR},
        {"record length longer than the fields", oneFieldFile(1, 65, 8, 6, 2, record + " \x1a"),
         IO_DISK_READ_ERROR},
        {"record length shorter than the fields", oneFieldFile(1, 65, 6, 6, 2, record + "\x1a"),
         IO_DISK_READ_ERROR},
        // Record 1 would start at position 10000h, beyond what dataStart can hold.
        {"header length FFFFh", oneFieldFile(0, 0xFFFF, 7, 6, 2, std::string(0xFFFF - 65, ' ')),
         IO_DISK_READ_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        dir.write("GEB-PROT.DBF", c.bytes);
        DbfFile dbf;
        ASSERT_EQ(dbfOpen(dbf, dir.path("GEB-PROT.DBF")), c.result);
        if (c.result != IO_OK) {
            // After a refusal the object must not look open: it has no fields, an append is turned
            // down, and the file on disk is unchanged.
            EXPECT_TRUE(dbf.fields.empty());
            EXPECT_EQ(dbfAppendBlank(dbf), IO_FILE_NOT_OPEN);
            EXPECT_EQ(dir.read("GEB-PROT.DBF"), c.bytes);
            continue;
        }
        // The append goes right after the records counted.
        const uint16_t recordLength = dbf.recordLength;
        ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
        ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
        const std::string bytes = dir.read("GEB-PROT.DBF");
        EXPECT_EQ(u32At(bytes, 4), 2u);
        // Behind the header stand the old record, the new blank one and a single end mark, whether
        // or not the file had one before.
        EXPECT_EQ(bytes.substr(65), c.bytes.substr(65, recordLength) +
                                        std::string(recordLength, ' ') + "\x1a");
    }
}

TEST(DbfWriter, ACreatedFileReplacesTheOldOneOnlyWhenItIsWhole) {
    TempFolder dir;
    dir.write("EXPORT.DBF", "old export");
    DbfFile dbf;
    dbf.fields = chargeFields();
    ASSERT_EQ(dbfCreate(dbf, dir.path("export.dbf"), TODAY), IO_OK);
    for (const ChargeRow& row : ROWS) appendRow(dbf, row);
    // All rows are written by now, yet the old content is still there: the new data is kept apart
    // until dbfClose() puts it in place.
    EXPECT_EQ(dir.read("EXPORT.DBF"), "old export");
    ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
    const std::string whole = dir.read("EXPORT.DBF");
    ASSERT_EQ(whole.size(), 449u + 3 * 129 + 1);

    // Each disk operation of the export failing in turn: its code comes back, the old file
    // stays as it was and no other file is left.
    int failed = 0;
    // The loop has no upper bound of its own. Round n makes operation n fail, and the first n
    // beyond the number of operations ends it, so operations added to the writer later are covered
    // too.
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        dir.write("EXPORT.DBF", "old export");
        FileFaults faults;
        faults.at = n;
        installFileFaults(&faults);
        DbfFile again;
        again.fields = chargeFields();
        int result = dbfCreate(again, dir.path("EXPORT.DBF"), TODAY);
        // Errors of the appends are not looked at, because dbfClose() has to report them. If the
        // create failed, the loop is skipped.
        for (int i = 0; i < 1200 && result == IO_OK; ++i) {
            dbfAppendBlank(again);
            dbfPutText(again, "TYP", "G");
        }
        const int closed = dbfClose(again, TODAY);
        // The faults must be removed before the checks, which use the disk themselves, and before
        // the local faults object goes away.
        installFileFaults(nullptr);
        // Fewer than n operations took place, so nothing failed and the export must have
        // succeeded.
        if (faults.counted < n) {
            EXPECT_EQ(closed, IO_OK);
            break;
        }
        ++failed;
        EXPECT_EQ(result != IO_OK ? result : closed, IO_DISK_WRITE_ERROR);
        EXPECT_EQ(dir.read("EXPORT.DBF"), "old export");
        // The pattern finds every file in the folder, so a temporary file left behind would be
        // counted.
        const std::vector<FoundFile> files = findFiles(dir.path("*"));
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].name, "EXPORT.DBF");
    }
    EXPECT_GE(failed, 4);  // create, write, flush, rename at least
}

TEST(DbfWriter, GoToReadsRecordsAndLaterPutsLandThere) {
    TempFolder dir;
    DbfFile dbf;
    // With the flag a record has 1 + 5 + 250 = 256 bytes, and the header 32 + 2 * 32 + 1 = 97.
    // 1200 records are 307200 bytes.
    dbf.fields = {{"NR", 'N', 5, 0}, {"TXT", 'C', 250, 0}};
    ASSERT_EQ(dbfCreate(dbf, dir.path("BIG"), TODAY), IO_OK);
    std::string expected;
    char text[16];
    for (int n = 1; n <= 1200; ++n) {
        ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
        ASSERT_EQ(dbfPutValue(dbf, "NR", encodeReal48(n)), IO_OK);
        std::snprintf(text, sizeof text, "%5d", n);
        expected += std::string(" ") + text + std::string(250, ' ');
    }
    // Record 7 is long written out, record 1200 still in memory: both read back and take puts.
    for (uint32_t n : {7u, 1200u}) {
        ASSERT_EQ(dbfGoTo(dbf, n), IO_OK);
        EXPECT_EQ(dbf.currentRecord, n);
        std::snprintf(text, sizeof text, "%5u", n);
        // The buffer starts with the first field, not with the deletion flag, so NR is in its
        // first five bytes.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(dbf.recordBuffer.data()), 5), text);
        ASSERT_EQ(dbfPutText(dbf, "TXT", "changed"), IO_OK);
        // TXT begins 6 bytes into a record, after the flag and NR. For record 7 that is 6 * 256 +
        // 6 = 1542 from the start of the records.
        expected.replace((n - 1) * 256 + 6, 7, "changed");
    }
    // Moving about must not have changed the record count: this append becomes record 1201.
    ASSERT_EQ(dbfAppendBlank(dbf), IO_OK);
    expected += std::string(256, ' ') + "\x1a";
    ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
    const std::string bytes = dir.read("BIG.dbf");
    EXPECT_EQ(u32At(bytes, 4), 1201u);
    // A plain comparison in EXPECT_TRUE keeps a failure from printing both texts of some 300 KB.
    EXPECT_TRUE(bytes.substr(97) == expected);
}

TEST(DbfWriter, OpenReadsRecordOneAndWritesIntoIt) {
    TempFolder dir;
    {
        DbfFile dbf;
        dbf.fields = chargeFields();
        ASSERT_EQ(dbfCreate(dbf, dir.path("R"), TODAY), IO_OK);
        appendRow(dbf, ROWS[0]);
        appendRow(dbf, ROWS[1]);
        ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
    }
    DbfFile dbf;
    ASSERT_EQ(dbfOpen(dbf, dir.path("R.DBF")), IO_OK);
    EXPECT_EQ(dbf.currentRecord, 1u);
    EXPECT_EQ(dbf.headerDate.year, 126);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dbf.recordBuffer.data()), 129),
              expectedRecord(ROWS[0]).substr(1) + " ");  // followed by record 2's flag
    // No dbfGoTo() is needed, as opening has made record 1 current. The put must change that one
    // byte and leave record 2 alone.
    ASSERT_EQ(dbfPutText(dbf, "TYP", "K"), IO_OK);
    ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);
    const std::string bytes = dir.read("R.dbf");
    EXPECT_EQ(bytes.substr(449, 129), " K" + expectedRecord(ROWS[0]).substr(2));
    EXPECT_EQ(bytes.substr(449 + 129, 129), expectedRecord(ROWS[1]));
}

TEST(DbfWriter, WriteErrorOfBufferedRecordsIsReportedByClose) {
    TempFolder dir;
    const std::string name = dir.path("FULL");
    // EXPECT_EXIT runs the statement in a child process, so the size limit and the ignored signal
    // do not reach the other tests. _Exit skips the exit handlers and passes the result on
    // unchanged as the exit code.
    EXPECT_EXIT(std::_Exit(exportPastFileSizeLimit(name)), ::testing::ExitedWithCode(0), "");
}

TEST(DbfWriter, ShapelibReadsEveryFieldOfOurExport) {
    TempFolder dir;
    DbfFile dbf;
    dbf.fields = chargeFields();
    ASSERT_EQ(dbfCreate(dbf, dir.path("EXPORT"), TODAY), IO_OK);
    for (const ChargeRow& row : ROWS) appendRow(dbf, row);
    ASSERT_EQ(dbfClose(dbf, TODAY), IO_OK);

    DBFHandle handle = DBFOpen(dir.path("EXPORT.dbf").c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(DBFGetFieldCount(handle), 13);
    ASSERT_EQ(DBFGetRecordCount(handle), 3);
    const std::vector<DbfField> fields = chargeFields();
    for (int i = 0; i < 13; ++i) {
        char name[12] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(handle, i, name, &width, &decimals);
        EXPECT_EQ(std::string(name), fields[i].name);
        EXPECT_EQ(DBFGetNativeFieldType(handle, i), fields[i].type);
        // Shapelib reports the stored width, so for the date field 8 is expected instead of the
        // declared 10.
        EXPECT_EQ(width, fields[i].type == 'D' ? 8 : fields[i].length) << name;
        EXPECT_EQ(decimals, fields[i].decimals) << name;
    }
    // shapelib trims the blanks around texts.
    auto trimmed = [](std::string text) {
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    for (int r = 0; r < 3; ++r) {
        const ChargeRow& row = ROWS[r];
        // The text is copied at once because shapelib returns a pointer to a buffer that it uses
        // again for the next read.
        auto str = [&](int field) { return std::string(DBFReadStringAttribute(handle, r, field)); };
        EXPECT_EQ(str(0), row.typ);
        EXPECT_EQ(DBFReadIntegerAttribute(handle, r, 1), std::atoi(row.tln.c_str()));
        EXPECT_EQ(str(2), trimmed(row.name));
        EXPECT_EQ(str(3), row.datum.substr(6, 4) + row.datum.substr(3, 2) + row.datum.substr(0, 2));
        EXPECT_EQ(str(4), row.zeit);
        EXPECT_EQ(str(5), row.rufnummer);
        EXPECT_EQ(DBFReadIntegerAttribute(handle, r, 6), std::atoi(row.einheiten.c_str()));
        EXPECT_EQ(str(7), row.dauer);
        EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(handle, r, 8), row.betrag);
        // The text is cut to the field length first and trimmed second: the long name ends in a
        // blank after 25 characters, which shapelib drops.
        EXPECT_EQ(str(9), trimmed(row.ziel.substr(0, 25)));
        EXPECT_EQ(DBFReadIntegerAttribute(handle, r, 10), std::atoi(row.projNr.c_str()));
        EXPECT_EQ(str(11), row.projekt);
        EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(handle, r, 12), row.projGeb);
        EXPECT_FALSE(DBFIsRecordDeleted(handle, r));
    }
    DBFClose(handle);
}

}  // namespace rz
