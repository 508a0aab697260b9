/*
 * Forwards the receive protocol's table calls to the dBase writer, all on one shared handle, so
 * open or create has to come before records are appended and fields put.
 */
#include "app/protocol_table.h"

namespace rz {

int DbfProtocolTable::open(const std::string& name) {
    dbf_ = DbfFile{};
    return dbfOpen(dbf_, name);
}

int DbfProtocolTable::create(const std::string& name, std::span<const ProtocolField> fields,
                             const DateTime& today) {
    dbf_ = DbfFile{};
    // Starting from an empty handle keeps the columns of an earlier table out of this one.
    for (const ProtocolField& f : fields)
        dbf_.fields.push_back({f.name, f.type, f.length, f.decimals});
    return dbfCreate(dbf_, name, today);
}

int DbfProtocolTable::appendBlank() {
    return dbfAppendBlank(dbf_);
}

int DbfProtocolTable::putText(std::string_view field, std::string_view text) {
    return dbfPutValue(dbf_, field, text);
}

int DbfProtocolTable::putNumber(std::string_view field, const Real48& value) {
    return dbfPutValue(dbf_, field, value);
}

int DbfProtocolTable::close(const DateTime& today) {
    return dbfClose(dbf_, today);
}

}  // namespace rz
