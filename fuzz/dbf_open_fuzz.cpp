// links: rz_reports
// A dBase file from outside opened for appending (the receive protocol "GEB-PROT.DBF" and
// the exports append to files that other programs may have written): header and field
// descriptors read, records visited, one record appended and filled field by field, the
// header written back at close, and the result opened once more. A header that does not
// describe the file is refused; an accepted one gets one record after those it counts.
//
// Input: the bytes of the file.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/dbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rz;
    fuzz::enterEmptyFolder();
    const std::string name = "FUZZ.DBF";
    fuzz::writeFile(name, data, size);
    const DateTime today{1997, 2, 3};

    DbfFile dbf;
    if (dbfOpen(dbf, name) != IO_OK) return 0;
    fuzz::require(dbf.fields.size() <= DBF_MAX_FIELDS, "at most 50 fields are read");
    const int64_t recordsEnd =
        int64_t{dbf.dataStart} - 1 + int64_t{dbf.recordCount} * dbf.recordLength;
    fuzz::require(recordsEnd <= static_cast<int64_t>(size), "the records counted are in the file");
    const uint16_t recordLength = dbf.recordLength;
    for (uint32_t n = 1; n <= dbf.recordCount && n <= 4; ++n) dbfGoTo(dbf, n);
    dbfGoTo(dbf, dbf.recordCount + 1);
    const uint32_t before = dbf.recordCount;
    if (dbfAppendBlank(dbf) == IO_OK) {
        // A copy: the puts look the names up in the handle's own list.
        const std::vector<DbfField> fields = dbf.fields;
        for (const DbfField& field : fields) {
            switch (field.type) {
                case 'N':
                    dbfPutValue(dbf, field.name, encodeReal48(-1234.5));
                    break;
                case 'D':
                    dbfPutValue(dbf, field.name, "03.02.1997");
                    break;
                case 'L':
                    dbfPutValue(dbf, field.name, true);
                    break;
                default:
                    dbfPutValue(dbf, field.name, std::string(300, 'x'));
                    break;
            }
        }
    }
    if (dbfClose(dbf, today) != IO_OK) return 0;
    fuzz::require(fuzz::readFile(name).size() <= size + recordLength + 1,
                  "one record is appended and nothing written beyond it");

    DbfFile again;
    if (dbfOpen(again, name) == IO_OK) {
        fuzz::require(again.recordCount == before + 1, "the appended record is counted");
        dbfClose(again, today);
    }
    return 0;
}
