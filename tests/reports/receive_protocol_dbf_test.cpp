// The dBase receive protocol written through the program's dBase writer, byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "acquisition/ui_waiter.h"
#include "acquisition/pbx_line_kinds.h"
#include "acquisition/receive_protocol.h"
#include "platform/cp437.h"
#include "reports/dbf_writer.h"
#include "tests/support/headless_ui.h"
#include "ui/ui_reporter.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// The protocol table over the dBase writer, as the program wires it.
class DbfProtocolTable : public ProtocolTable {
  public:
    // Starts from a fresh DbfFile so that no fields or state of a table used before remain.
    int open(const std::string& name) override {
        dbf = DbfFile{};
        return dbfOpen(dbf, name);
    }
    // The field list has to be filled before dbfCreate runs, because the file header describes the
    // fields and the record length follows from them.
    int create(const std::string& name, std::span<const ProtocolField> fields,
               const DateTime& today) override {
        dbf = DbfFile{};
        for (const ProtocolField& f : fields)
            dbf.fields.push_back({f.name, f.type, f.length, f.decimals});
        return dbfCreate(dbf, name, today);
    }
    int appendBlank() override { return dbfAppendBlank(dbf); }
    int putText(std::string_view field, std::string_view text) override {
        return dbfPutValue(dbf, field, text);
    }
    int putNumber(std::string_view field, const Real48& value) override {
        return dbfPutValue(dbf, field, value);
    }
    int close(const DateTime& today) override { return dbfClose(dbf, today); }

    DbfFile dbf;
};

TEST(ReceiveProtocolDbf, MissingFileIsCreatedAndEveryRecordAppended) {
    TempFolder folder;
    CurrentFolder inside(folder.root());
    HeadlessUi h;
    UiReporter reporter{h.ui};
    UiWaiter waiter{h.ui};
    // This date ends up in the file header, where the test expects the bytes 0x61, 2 and 3 for 97,
    // February and 3.
    h.backend.setStartTime({1997, 2, 3, 14, 6, 0});
    SpeedDialDirectory directory;
    directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
    directory.directoryParts = PART_ONE | PART_TWO;
    // The number is stored without the leading 0 that the charge line has. The name ends in a NUL,
    // which must not reach the record: the field is filled up with blanks.
    directory.entries[5] = {"301234567", cp437("Büro Berlin") + '\0'};
    ConfigRecord config;
    // Project numbers start at 1 but the projects array at 0, so project 2 is projects[1].
    config.speedDialProject[5] = 2;
    config.projects[1].name = "Messe";
    SubscriberTable subscribers;
    setSubscriberName(subscribers, 21, "Chef");
    DbfProtocolTable table;
    const ReceiveProtocolContext context{PROTOCOL_DBASE, directory, config, &table};

    writeReceiveProtocol(
        reporter, waiter, context,
        parseChargeLine(" G  21 | 03.02.97  14:05 | 0301234567      |    12 |     1,45",
                        subscribers)
            .protocol);
    // The table exists by now, so this second record must be added behind the first and the header
    // count must rise to 2.
    writeReceiveProtocol(
        reporter, waiter, context,
        parseChargeLine(" K AVA | 03.02.97  14:07 |                 |", subscribers).protocol);

    const std::string bytes = folder.read("GEB-PROT.DBF");
    // A 32-byte file header, 11 field descriptors of 32 bytes and one end byte: 385.
    const size_t headerLength = 32 + 11 * 32 + 1;
    // One byte for the deletion mark, then the widths of the 11 fields: 124.
    const size_t recordLength = 1 + 3 + 3 + 5 + 5 + 10 + 25 + 25 + 6 + 8 + 3 + 30;
    // The extra byte is the end-of-file mark, giving 385 + 2 * 124 + 1 = 634.
    ASSERT_EQ(bytes.size(), headerLength + 2 * recordLength + 1);
    // The explicit lengths are needed because the literals contain NULs. Low bytes come first: the
    // record count is 2, the header length 385 is 0x0181 and the record length 124 is 0x7C.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x03\x61\x02\x03\x02\x00\x00\x00", 8) +
                                       std::string("\x81\x01\x7C\x00", 4));
    EXPECT_EQ(bytes.substr(32, 11), std::string("TYP\0\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(bytes[32 + 11], 'C');
    // The ninth descriptor, the amount field: numeric, 8 wide, with 2 decimals. The name starts
    // its descriptor, the type is at offset 11, the length at 16 and the decimals at 17.
    EXPECT_EQ(bytes.substr(32 + 8 * 32, 8), std::string("RIREZOR\0", 8));
    EXPECT_EQ(bytes[32 + 8 * 32 + 11], 'N');
    EXPECT_EQ(bytes[32 + 8 * 32 + 16], 8);
    EXPECT_EQ(bytes[32 + 8 * 32 + 17], 2);
    EXPECT_EQ(bytes[headerLength - 1], '\x0D');
    // The leading blank marks a record that is not deleted. Text is filled up on the right and
    // numbers on the left, and the amount 1,45 is stored with a point.
    EXPECT_EQ(bytes.substr(headerLength, recordLength),
              std::string(" ") + "G  " + " 21" + "Chef " + "14:05" + "03.02.97  " +
                  cp437("Büro Berlin              ") + "0301234567               " + "    12" +
                  "    1.45" + "104" + "Messe                         ");
    // This line has no number, units or amount, and "AVA" is no subscriber number: placeholders
    // fill the text fields and zeros the numeric ones, while the project stays blank.
    EXPECT_EQ(bytes.substr(headerLength + recordLength, recordLength),
              std::string(" ") + "K  " + "  0" + "-----" + "14:07" + "03.02.97  " +
                  "-?-                      " + "[-- privat --]           " + "     0" +
                  "    0.00" + "  0" + std::string(30, ' '));
    EXPECT_EQ(bytes.back(), '\x1A');
}

}  // namespace
}  // namespace rz
