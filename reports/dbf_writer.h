#pragma once
// The program's own writer of dBase III data files (no memo fields): create a file with a field
// list, open an existing one, append blank records and fill their fields by field name, and close
// with an updated header. It neither deletes, sorts nor indexes records.
//
// File layout (integers little-endian): a 32-byte header (version 03, date of the last update,
// record count, header length = 32 * fields + 33, record length = 1 + field lengths), one 32-byte
// descriptor per field, the byte 0D, then the records (a blank deletion flag and the fields,
// each exactly its length), and the end-of-file byte 1A after the last record.
//
// The writes of appended records are collected in memory and go to the file in large blocks;
// the bytes on disk at close are those that writing every field at once would give.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "charges/real48.h"
#include "platform/date_time.h"
#include "platform/dos_file.h"

namespace rz {

constexpr int DBF_MAX_FIELDS = 50;
constexpr int DBF_FIELD_NAME_CAPACITY = 10;
constexpr int DBF_HEADER_SIZE = 32;
constexpr int DBF_DESCRIPTOR_SIZE = 32;
constexpr uint8_t DBF_VERSION = 0x03;
constexpr uint8_t DBF_HEADER_TERMINATOR = 0x0D;
constexpr uint8_t DBF_END_OF_FILE = 0x1A;
constexpr uint8_t DBF_BLANK = 0x20;
constexpr size_t DBF_DATE_LENGTH = 8;  // YYYYMMDD

// dbfResult values besides 0 (success) and the positive I/O result codes.
constexpr int DBF_RECORD_OUT_OF_RANGE = -1;
constexpr int DBF_FIELD_NOT_FOUND = -2;
constexpr int DBF_NO_CURRENT_RECORD = -3;

struct DbfField {
    std::string name;  // at most DBF_FIELD_NAME_CAPACITY characters
    char type = 'C';   // 'C' text, 'N' number, 'D' date, 'L' logical
    uint8_t length = 0;
    uint8_t decimals = 0;  // 'N' fields only
    uint16_t offset = 0;   // computed: first byte of the field after the deletion flag
};

struct DbfDate {
    uint8_t year = 0;  // year - 1900
    uint8_t month = 0;
    uint8_t day = 0;
};

/// The handle of one open file. Before dbfCreate the caller fills `fields` (name, type, length,
/// decimals; at most DBF_MAX_FIELDS); everything else is set by the operations.
struct DbfFile {
    std::vector<DbfField> fields;
    DosFile file;  // the file dbfOpen opened
    // The file dbfCreate writes: a temporary one until dbfClose puts it in place of the target.
    std::unique_ptr<FileReplacement> replacement;
    DbfDate headerDate;
    uint32_t recordCount = 0;
    uint32_t currentRecord = 0;  // 1-based
    uint16_t dataStart = 0;      // header length + 1: file position of record 1's first field byte
    uint16_t recordLength = 0;
    std::vector<uint8_t> recordBuffer;
    bool modified = false;
    int dbfResult = 0;  // result of the last operation

    // Appended records not yet written: pending holds the bytes from file position
    // pendingStart on. writeError keeps the first failed write for dbfClose to report.
    std::vector<uint8_t> pending;
    int64_t pendingStart = 0;
    int writeError = 0;
};

/// Appends ".dbf" when the last component of name contains no ".".
std::string dbfFileName(const std::string& name);

/// Starts the file anew with header and descriptors dated today. "D" fields get length 8, "L"
/// fields length 1; decimals are kept for "N" fields only. The content goes to a temporary file
/// in the same folder; an existing file of that name stays as it is until dbfClose.
int dbfCreate(DbfFile& dbf, const std::string& name, const DateTime& today);

/// Opens an existing file for reading and writing and reads header and descriptors; with
/// records, record 1 becomes the current record. Descriptors beyond DBF_MAX_FIELDS are not read.
/// A file whose header does not describe it gives IO_DISK_READ_ERROR and is not opened: one too
/// short for its header and descriptors, a field with more than 15 decimals or more decimals
/// than its length, a record length other than 1 + the field lengths (less than that when
/// descriptors were left unread), a header length of FFFFh, or fewer bytes than header length
/// + record count x record length (the end mark 1Ah after the records may be missing).
int dbfOpen(DbfFile& dbf, const std::string& name);

/// Reads record n into recordBuffer and makes it the current record (-1 when n is not 1..count).
int dbfGoTo(DbfFile& dbf, uint32_t n);

/// Appends a record of blanks, followed by the end-of-file byte, as the current record.
int dbfAppendBlank(DbfFile& dbf);

/// The index of the field whose name equals the first 10 characters of name (case-sensitive),
/// or -1 with dbfResult -2.
int dbfFindField(DbfFile& dbf, std::string_view name);

/// Writes text, cut to the field length and padded with blanks, into the named field of the
/// current record.
int dbfPutText(DbfFile& dbf, std::string_view name, std::string_view text);

/// The stored form of the ten-character date "DD.MM.YYYY": YYYYMMDD, or eight blanks (the empty
/// date) for a text that is no such date or a day the calendar does not have (day or month 0,
/// 31 April, 29 February of a year that is no leap year).
std::string dbfDateText(std::string_view date);

/// Writes a value converted by the field's type: a text as it is, except for a "D" field, which
/// takes the ten-character date "DD.MM.YYYY" and stores it as dbfDateText gives it.
int dbfPutValue(DbfFile& dbf, std::string_view name, std::string_view text);
int dbfPutValue(DbfFile& dbf, std::string_view name, const char* text);
/// A number, right-aligned in the field length with the field's decimals; a number wider than
/// the field keeps its first characters.
int dbfPutValue(DbfFile& dbf, std::string_view name, const Real48& value);
/// "T" or "F".
int dbfPutValue(DbfFile& dbf, std::string_view name, bool value);

/// Writes what is still pending; if records were added or written, dates the header today and
/// sets its record count. Closes the file; a file from dbfCreate then replaces the target when
/// every write succeeded and is removed otherwise, leaving the target as it was. The result is
/// the first error of any write since the file was opened, else that of the closing.
int dbfClose(DbfFile& dbf, const DateTime& today);

}  // namespace rz
