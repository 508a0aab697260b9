/*
 * Creates, opens and fills dBase III files through one DbfFile handle that carries the layout, the
 * current record, a block of unwritten bytes and the first write error. dbfCreate or dbfOpen has
 * to come first and sets the layout; dbfAppendBlank then adds a blank record, and the dbfPutValue
 * overloads turn a value into text that dbfPutText places in the current record. Appended records
 * gather in pending, and field writes patch them there when they can. dbfClose flushes the block,
 * brings the header up to date and commits or discards the temporary file, so its result tells
 * whether the data arrived.
 */
#include "reports/dbf_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "base/text_format.h"
#include "platform/little_endian.h"

namespace rz {
namespace {

// Pending record bytes go out once they reach this size (an export of 1200 charge records
// takes three writes).
constexpr size_t PENDING_LIMIT = 64 * 1024;
// dBase keeps at most 15 places after the point.
constexpr uint8_t DBF_MAX_DECIMALS = 15;

// Offsets leave out the deletion flag, so the first field has 0: lengths 4, 25 and 30 give 0, 4
// and 29.
void computeOffsets(DbfFile& dbf) {
    uint16_t offset = 0;
    for (DbfField& field : dbf.fields) {
        field.offset = offset;
        offset = static_cast<uint16_t>(offset + field.length);
    }
}

// File position of a record's deletion flag; record counts from 1, and 0 would wrap around. With
// three fields the header takes 129 bytes and dataStart is 130, so record 3 of length 60 starts at
// 130 - 1 + 2 * 60 = 249.
int64_t recordPosition(const DbfFile& dbf, uint32_t record) {
    return int64_t{dbf.dataStart} - 1 + int64_t{record - 1} * dbf.recordLength;
}

// The open file: the temporary one of dbfCreate, else the one of dbfOpen.
DosFile& handle(DbfFile& dbf) {
    return dbf.replacement ? dbf.replacement->file() : dbf.file;
}

// Keeps only the first failure, because later calls overwrite dbfResult and a caller may check
// nothing before dbfClose.
int noteError(DbfFile& dbf, int result) {
    if (result != IO_OK && dbf.writeError == IO_OK) dbf.writeError = result;
    return result;
}

int flushPending(DbfFile& dbf) {
    if (dbf.pending.empty()) return IO_OK;
    int result = handle(dbf).seek(dbf.pendingStart);
    if (result == IO_OK) result = handle(dbf).write(dbf.pending.data(), dbf.pending.size());
    // The block is dropped even when the write failed; writeError then keeps dbfClose from
    // committing a temporary file with the gap.
    dbf.pending.clear();
    return noteError(dbf, result);
}

// Writes bytes at a file position, into the pending block when they fall inside it.
int writeAt(DbfFile& dbf, int64_t position, const uint8_t* data, size_t size) {
    const int64_t pendingEnd = dbf.pendingStart + static_cast<int64_t>(dbf.pending.size());
    if (!dbf.pending.empty() && position >= dbf.pendingStart &&
        position + static_cast<int64_t>(size) <= pendingEnd) {
        std::memcpy(dbf.pending.data() + (position - dbf.pendingStart), data, size);
        return IO_OK;
    }
    // Bytes outside the block, or only partly in it, go straight to the file, but after the block,
    // so that older pending bytes cannot overwrite them later.
    if (const int result = flushPending(dbf)) return result;
    int result = handle(dbf).seek(position);
    if (result == IO_OK) result = handle(dbf).write(data, size);
    return noteError(dbf, result);
}

// Writes an appended record with its end-of-file byte. A record that starts on the end-of-file
// byte of the pending block replaces that byte and extends the block.
int appendAt(DbfFile& dbf, int64_t position, const uint8_t* data, size_t size) {
    const int64_t pendingEnd = dbf.pendingStart + static_cast<int64_t>(dbf.pending.size());
    // With records of 60 bytes, record 1 at 129 leaves 61 bytes pending, up to 190; record 2
    // starts at 189, on the end mark, which is popped and comes again behind the new record.
    if (!dbf.pending.empty() && position == pendingEnd - 1) {
        dbf.pending.pop_back();
    } else {
        if (const int result = flushPending(dbf)) return result;
        dbf.pendingStart = position;
    }
    dbf.pending.insert(dbf.pending.end(), data, data + size);
    // A full block goes out while its last record is still blank; the fields of that record then
    // reach the file one by one through writeAt.
    return dbf.pending.size() >= PENDING_LIMIT ? flushPending(dbf) : IO_OK;
}

// Whether the header read describes a file of fileSize bytes: decimals a field can hold, the
// record length of the fields (at least that when descriptors were left unread), a first
// record that dataStart can address, and the records counted inside the file (the end mark
// after them may be missing). Appends go after the records counted, so a count too high would
// write far past the end.
bool headerFitsFile(const DbfFile& dbf, uint16_t headerLength, bool allFieldsRead,
                    int64_t fileSize) {
    unsigned fieldBytes = 1;  // the deletion flag
    for (const DbfField& field : dbf.fields) {
        if (field.decimals > DBF_MAX_DECIMALS || field.decimals > field.length) return false;
        fieldBytes += field.length;
    }
    if (allFieldsRead ? dbf.recordLength != fieldBytes : dbf.recordLength < fieldBytes)
        return false;
    // FFFFh + 1 wraps to 0 in the 16-bit dataStart, which would put record 1 at position -1.
    if (headerLength == UINT16_MAX) return false;
    return int64_t{headerLength} + int64_t{dbf.recordCount} * dbf.recordLength <= fileSize;
}

int finish(DbfFile& dbf, int result) {
    dbf.dbfResult = result;
    return result;
}

// Forgets the previous file's state but keeps fields, which the caller has filled before
// dbfCreate. With recordCount 0, currentRecord 1 is out of range, so dbfPutText refuses until a
// record is appended.
void resetHandle(DbfFile& dbf) {
    dbf.replacement.reset();
    dbf.pending.clear();
    dbf.pendingStart = 0;
    dbf.writeError = IO_OK;
    dbf.modified = false;
    dbf.recordCount = 0;
    dbf.currentRecord = 1;
}

}  // namespace

// Looks for the point only behind the last slash: "a.b/list" becomes "a.b/list.dbf", while
// "list.DBF" stays.
std::string dbfFileName(const std::string& name) {
    const auto slash = name.rfind('/');
    const auto base = slash == std::string::npos ? 0 : slash + 1;
    return name.find('.', base) == std::string::npos ? name + ".dbf" : name;
}

int dbfCreate(DbfFile& dbf, const std::string& name, const DateTime& today) {
    resetHandle(dbf);
    dbf.replacement = std::make_unique<FileReplacement>(dbfFileName(name));
    if (const int result = dbf.replacement->begin()) {
        dbf.replacement.reset();
        return finish(dbf, result);
    }

    const auto fieldCount = dbf.fields.size();
    const auto headerLength =
        static_cast<uint16_t>(DBF_DESCRIPTOR_SIZE * fieldCount + DBF_HEADER_SIZE + 1);
    uint16_t recordLength = 1;
    for (DbfField& field : dbf.fields) {
        // dbfFindField cuts the name it looks for to the same length, so a long name is still
        // found. The cut also keeps the copy into the descriptor short of the type at byte 11.
        if (field.name.size() > DBF_FIELD_NAME_CAPACITY) field.name.resize(DBF_FIELD_NAME_CAPACITY);
        if (field.type == 'D') field.length = 8;
        if (field.type == 'L') field.length = 1;
        if (field.type != 'N') field.decimals = 0;
        recordLength = static_cast<uint16_t>(recordLength + field.length);
    }
    // Has to follow the loop above, which may still change the lengths of date and logical fields.
    computeOffsets(dbf);
    dbf.headerDate = {static_cast<uint8_t>(today.year - 1900), static_cast<uint8_t>(today.month),
                      static_cast<uint8_t>(today.day)};

    // One byte more than the header, for the end mark of a file without records. The zero fill
    // leaves the record count in bytes 4 to 7 at 0 until dbfClose, and ends each field name with a
    // zero.
    std::vector<uint8_t> bytes(headerLength + 1, 0);
    bytes[0] = DBF_VERSION;
    bytes[1] = dbf.headerDate.year;
    bytes[2] = dbf.headerDate.month;
    bytes[3] = dbf.headerDate.day;
    writeU16(&bytes[8], headerLength);
    writeU16(&bytes[10], recordLength);
    for (size_t i = 0; i < fieldCount; ++i) {
        const DbfField& field = dbf.fields[i];
        uint8_t* descriptor = &bytes[DBF_HEADER_SIZE + DBF_DESCRIPTOR_SIZE * i];
        std::memcpy(descriptor, field.name.data(), field.name.size());
        descriptor[11] = static_cast<uint8_t>(field.type);
        descriptor[16] = field.length;
        descriptor[17] = field.decimals;
    }
    bytes[headerLength - 1] = DBF_HEADER_TERMINATOR;
    bytes[headerLength] = DBF_END_OF_FILE;

    dbf.dataStart = static_cast<uint16_t>(headerLength + 1);
    dbf.recordLength = recordLength;
    dbf.recordBuffer.assign(recordLength + 1u, DBF_BLANK);
    return finish(dbf, noteError(dbf, handle(dbf).write(bytes.data(), bytes.size())));
}

int dbfOpen(DbfFile& dbf, const std::string& name) {
    resetHandle(dbf);
    if (const int result = dbf.file.open(dbfFileName(name), OpenMode::ReadWrite))
        return finish(dbf, result);

    std::array<uint8_t, DBF_HEADER_SIZE> header{};
    size_t count = 0;
    int result = dbf.file.read(header.data(), header.size(), count);
    if (result == IO_OK && count < header.size()) result = IO_DISK_READ_ERROR;
    if (result != IO_OK) {
        dbf.file.close();
        return finish(dbf, result);
    }
    dbf.headerDate = {header[1], header[2], header[3]};
    dbf.recordCount = readU32(&header[4]);
    const uint16_t headerLength = readU16(&header[8]);
    dbf.recordLength = readU16(&header[10]);
    dbf.dataStart = static_cast<uint16_t>(headerLength + 1);

    // The header length tells the number of descriptors: 129 gives (129 - 32 - 1) / 32 = 3. Below
    // 33 there is room for none.
    const int declared = headerLength >= DBF_HEADER_SIZE + 1
                             ? (headerLength - DBF_HEADER_SIZE - 1) / DBF_DESCRIPTOR_SIZE
                             : 0;
    const int fieldCount = std::min(declared, DBF_MAX_FIELDS);
    std::vector<uint8_t> descriptors(static_cast<size_t>(fieldCount) * DBF_DESCRIPTOR_SIZE);
    result = dbf.file.read(descriptors.data(), descriptors.size(), count);
    if (result == IO_OK && count < descriptors.size()) result = IO_DISK_READ_ERROR;
    if (result != IO_OK) {
        dbf.file.close();
        return finish(dbf, result);
    }
    dbf.fields.clear();
    bool allFieldsRead = declared <= DBF_MAX_FIELDS;
    for (int i = 0; i < fieldCount; ++i) {
        const uint8_t* descriptor = &descriptors[static_cast<size_t>(i) * DBF_DESCRIPTOR_SIZE];
        if (descriptor[0] == DBF_HEADER_TERMINATOR) {  // fewer fields than the length says
            // The terminator proves that no descriptor was left out, so headerFitsFile demands the
            // exact record length.
            allFieldsRead = true;
            break;
        }
        DbfField field;
        const auto* name = reinterpret_cast<const char*>(descriptor);
        field.name.assign(name, strnlen(name, DBF_FIELD_NAME_CAPACITY));
        field.type = static_cast<char>(descriptor[11]);
        field.length = descriptor[16];
        field.decimals = descriptor[17];
        dbf.fields.push_back(field);
    }
    int64_t fileSize = 0;
    result = dbf.file.size(fileSize);
    if (result == IO_OK && !headerFitsFile(dbf, headerLength, allFieldsRead, fileSize))
        result = IO_DISK_READ_ERROR;
    if (result != IO_OK) {
        dbf.file.close();
        dbf.fields.clear();
        return finish(dbf, result);
    }
    computeOffsets(dbf);
    dbf.recordBuffer.assign(dbf.recordLength + 1u, DBF_BLANK);
    if (dbf.recordCount > 0) result = dbfGoTo(dbf, 1);
    dbf.currentRecord = 1;
    return finish(dbf, result);
}

int dbfGoTo(DbfFile& dbf, uint32_t n) {
    if (!handle(dbf).isOpen()) return finish(dbf, IO_FILE_NOT_OPEN);
    if (n < 1 || n > dbf.recordCount) return finish(dbf, DBF_RECORD_OUT_OF_RANGE);
    // Pending records are not on disk yet, and the read below would miss them.
    int result = flushPending(dbf);
    // Skipping the deletion flag puts field offset 0 at recordBuffer[0]. The recordLength bytes
    // read are therefore the fields and one byte more, the next record's flag or the end mark.
    if (result == IO_OK) result = handle(dbf).seek(recordPosition(dbf, n) + 1);
    size_t count = 0;
    if (result == IO_OK)
        result = handle(dbf).read(dbf.recordBuffer.data(), dbf.recordLength, count);
    // The last record may lack its end-of-file byte, which is the last byte read.
    if (result == IO_OK && count + 1 < dbf.recordLength) result = IO_DISK_READ_ERROR;
    // On failure the previous record stays current, though recordBuffer may have changed.
    if (result == IO_OK) dbf.currentRecord = n;
    return finish(dbf, result);
}

int dbfAppendBlank(DbfFile& dbf) {
    if (!handle(dbf).isOpen()) return finish(dbf, IO_FILE_NOT_OPEN);
    // Counts first, since recordPosition needs the new number. A failed write does not take the
    // count back; dbfClose reports the failure.
    ++dbf.recordCount;
    std::fill(dbf.recordBuffer.begin(), dbf.recordBuffer.begin() + dbf.recordLength, DBF_BLANK);
    dbf.recordBuffer[dbf.recordLength] = DBF_END_OF_FILE;
    const int result = appendAt(dbf, recordPosition(dbf, dbf.recordCount), dbf.recordBuffer.data(),
                                dbf.recordLength + 1u);
    dbf.currentRecord = dbf.recordCount;
    dbf.modified = true;
    return finish(dbf, result);
}

// Searches in order, so of two equal names the first wins. A hit leaves dbfResult as it was.
int dbfFindField(DbfFile& dbf, std::string_view name) {
    name = name.substr(0, DBF_FIELD_NAME_CAPACITY);
    for (size_t i = 0; i < dbf.fields.size(); ++i)
        if (dbf.fields[i].name == name) return static_cast<int>(i);
    dbf.dbfResult = DBF_FIELD_NOT_FOUND;
    return -1;
}

// Uses recordBuffer as scratch space, so the record dbfGoTo read is gone afterwards; only the one
// field's bytes are written to the file.
int dbfPutText(DbfFile& dbf, std::string_view name, std::string_view text) {
    const int index = dbfFindField(dbf, name);
    if (index < 0) return DBF_FIELD_NOT_FOUND;
    if (!handle(dbf).isOpen()) return finish(dbf, IO_FILE_NOT_OPEN);
    if (dbf.currentRecord < 1 || dbf.currentRecord > dbf.recordCount)
        return finish(dbf, DBF_NO_CURRENT_RECORD);
    const DbfField& field = dbf.fields[static_cast<size_t>(index)];
    if (dbf.recordBuffer.size() < field.length) dbf.recordBuffer.resize(field.length);
    std::fill(dbf.recordBuffer.begin(), dbf.recordBuffer.end(), DBF_BLANK);
    text = text.substr(0, field.length);
    std::memcpy(dbf.recordBuffer.data(), text.data(), text.size());
    // With lengths 4, 25 and 30, the third field of record 3 lies at 249 + 1 + 29 = 279.
    const int64_t position = recordPosition(dbf, dbf.currentRecord) + 1 + field.offset;
    dbf.modified = true;
    return finish(dbf, writeAt(dbf, position, dbf.recordBuffer.data(), field.length));
}

// A day the calendar does not have is stored as the empty date: strict readers refuse a whole
// file for one such date, and spreadsheets would show another day.
std::string dbfDateText(std::string_view date) {
    const std::string empty(DBF_DATE_LENGTH, ' ');
    if (date.size() != 10 || date[2] != '.' || date[5] != '.') return empty;
    int parts[3] = {};  // day, month, year
    const size_t starts[3] = {0, 3, 6}, ends[3] = {2, 5, 10};
    for (int i = 0; i < 3; ++i) {
        for (size_t k = starts[i]; k < ends[i]; ++k) {
            if (date[k] < '0' || date[k] > '9') return empty;
            parts[i] = parts[i] * 10 + (date[k] - '0');
        }
    }
    // parts holds day, month and year, so they are handed over in reverse.
    if (!dateExists(parts[2], parts[1], parts[0])) return empty;
    // Reuses the original digits, so leading zeros survive: "05.03.2024" becomes "20240305".
    return std::string(date.substr(6, 4)) + std::string(date.substr(3, 2)) +
           std::string(date.substr(0, 2));
}

int dbfPutValue(DbfFile& dbf, std::string_view name, std::string_view text) {
    const int index = dbfFindField(dbf, name);
    if (index < 0) return DBF_FIELD_NOT_FOUND;
    if (dbf.fields[static_cast<size_t>(index)].type != 'D') return dbfPutText(dbf, name, text);
    return dbfPutText(dbf, name, dbfDateText(text));
}

// Without this overload a string literal would go to the bool one, since a pointer converts to
// bool before it converts to string_view, and any text would be stored as "T".
int dbfPutValue(DbfFile& dbf, std::string_view name, const char* text) {
    return dbfPutValue(dbf, name, std::string_view(text));
}

int dbfPutValue(DbfFile& dbf, std::string_view name, const Real48& value) {
    const int index = dbfFindField(dbf, name);
    if (index < 0) return DBF_FIELD_NOT_FOUND;
    const DbfField& field = dbf.fields[static_cast<size_t>(index)];
    return dbfPutText(dbf, name,
                      fixedText(decodeReal48(value), int{field.length}, int{field.decimals}));
}

int dbfPutValue(DbfFile& dbf, std::string_view name, bool value) {
    return dbfPutText(dbf, name, value ? "T" : "F");
}

int dbfClose(DbfFile& dbf, const DateTime& today) {
    if (!handle(dbf).isOpen()) return finish(dbf, IO_FILE_NOT_OPEN);
    int result = flushPending(dbf);
    if (result == IO_OK && dbf.modified) {
        std::array<uint8_t, DBF_HEADER_SIZE> header{};
        size_t count = 0;
        result = handle(dbf).seek(0);
        // Reads the header back so that the bytes not set below are written again unchanged.
        if (result == IO_OK) result = handle(dbf).read(header.data(), header.size(), count);
        if (result == IO_OK && count < header.size()) result = IO_DISK_READ_ERROR;
        if (result == IO_OK) {
            dbf.headerDate = {static_cast<uint8_t>(today.year - 1900),
                              static_cast<uint8_t>(today.month), static_cast<uint8_t>(today.day)};
            header[1] = dbf.headerDate.year;
            header[2] = dbf.headerDate.month;
            header[3] = dbf.headerDate.day;
            writeU32(&header[4], dbf.recordCount);
            result = handle(dbf).seek(0);
        }
        if (result == IO_OK) result = handle(dbf).write(header.data(), header.size());
        noteError(dbf, result);
    }
    int closed = IO_OK;
    if (!dbf.replacement) {
        closed = dbf.file.close();
    } else if (result == IO_OK && dbf.writeError == IO_OK) {
        // Both conditions are needed: result covers this call, writeError a failure that an
        // earlier call returned and the caller passed over.
        closed = dbf.replacement->commit();
    }
    dbf.replacement.reset();  // removes the temporary file when it was not committed
    if (result == IO_OK) result = closed;
    // The first failed write outranks whatever came later, even a successful close.
    if (dbf.writeError != IO_OK) result = dbf.writeError;
    dbf.recordBuffer.clear();
    dbf.recordBuffer.shrink_to_fit();
    dbf.pending.clear();
    dbf.pending.shrink_to_fit();
    return finish(dbf, result);
}

}  // namespace rz
