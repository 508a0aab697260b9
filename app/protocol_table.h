#pragma once
// The receive protocol's dBase file "GEB-PROT.DBF", written through the program's dBase writer.

#include <span>
#include <string>
#include <string_view>

#include "acquisition/receive_protocol.h"
#include "reports/dbf_writer.h"

namespace rz {

/// One protocol record per received charge line: each open or create starts a new handle, and
/// close writes the record and the header.
class DbfProtocolTable : public ProtocolTable {
  public:
    int open(const std::string& name) override;
    int create(const std::string& name, std::span<const ProtocolField> fields,
               const DateTime& today) override;
    int appendBlank() override;
    int putText(std::string_view field, std::string_view text) override;
    int putNumber(std::string_view field, const Real48& value) override;
    int close(const DateTime& today) override;

  private:
    DbfFile dbf_;
};

}  // namespace rz
