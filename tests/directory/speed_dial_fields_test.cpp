/*
 * Pins down the bytes of the fixed-size number and name fields, both as written and as read back
 * from fields filled in other ways. Text ends at a NUL with FFh behind it, and a written number
 * field has another NUL in its last byte. Numbers are limited to 16 characters and names to 29 in
 * both directions. A decoded name keeps its NUL, while a decoded number has none.
 */
#include "directory/speed_dial_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace rz {
namespace {

std::string bytesOf(const auto& field) {
    return std::string(field.begin(), field.end());
}

// Bytes that are not given stay FFh, as behind the text of a written field. The bytes must not
// outnumber N, since std::copy does not check the room.
template <size_t N>
std::array<uint8_t, N> fieldOf(const std::string& bytes) {
    std::array<uint8_t, N> field;
    field.fill(0xFF);
    std::copy(bytes.begin(), bytes.end(), field.begin());
    return field;
}

// The field has 25 bytes: 16 digits, a NUL, 7 times FFh and the closing NUL. Twenty digits give
// the same field as their first 16.
TEST(SpeedDialFields, NumberFieldAsWritten) {
    EXPECT_EQ(bytesOf(encodeNumberField("123")),
              std::string("123") + '\0' + std::string(20, '\xFF') + '\0');
    EXPECT_EQ(bytesOf(encodeNumberField("")), '\0' + std::string(23, '\xFF') + '\0');
    EXPECT_EQ(bytesOf(encodeNumberField("0123456789012345")),
              std::string("0123456789012345") + '\0' + std::string(7, '\xFF') + '\0');
    EXPECT_EQ(bytesOf(encodeNumberField("01234567890123456789")),
              std::string("0123456789012345") + '\0' + std::string(7, '\xFF') + '\0');
}

TEST(SpeedDialFields, NumberFieldAsRead) {
    struct Case {
        std::string bytes;
        std::string number;
    };
    // The last case shows that blanks go before the cut to 16: its 24 characters hold 12 digits,
    // and cutting first would leave only 8.
    const Case cases[] = {
        {std::string("123") + '\0', "123"},
        {std::string("0 89 12 3") + '\0', "089123"},   // blanks dropped
        {std::string("  ") + '\0' + "99", ""},         // text ends at the NUL
        {std::string(25, '7'), std::string(16, '7')},  // no NUL: cut to 16
        {std::string(" 1 2 3 4 5 6 7 8 9 0 1 2") + '\0', "123456789012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeNumberField(fieldOf<NUMBER_FIELD_SIZE>(c.bytes)), c.number) << c.bytes;
}

TEST(SpeedDialFields, NameFieldAsWrittenAndRead) {
    const std::string name = std::string("Stadtwerke") + '\0';
    const auto field = encodeNameField(name);
    EXPECT_EQ(bytesOf(field), name + std::string(28, '\xFF'));
    EXPECT_EQ(decodeNameField(field), name);
    const std::string emptyField = std::string(1, '\0') + std::string(38, '\xFF');
    EXPECT_EQ(bytesOf(encodeNameField(std::string(1, '\0'))), emptyField);
    // An empty string and a lone NUL give the same field, so after writing and reading back both
    // are a lone NUL.
    EXPECT_EQ(bytesOf(encodeNameField("")), emptyField);  // as read from a field without NUL
    EXPECT_EQ(bytesOf(encodeNameField("Ab")), std::string("Ab") + emptyField.substr(0, 37));
    EXPECT_EQ(bytesOf(encodeNameField(std::string(30, 'x'))),  // the NUL takes the 30th place
              std::string(29, 'x') + emptyField.substr(0, 10));
    EXPECT_EQ(decodeNameField(encodeNameField(std::string(1, '\0'))), std::string(1, '\0'));
}

TEST(SpeedDialFields, NameFieldEdgeCasesAsRead) {
    // No NUL in all 39 bytes: empty name.
    EXPECT_EQ(decodeNameField(fieldOf<NAME_FIELD_SIZE>(std::string(39, 'A'))), "");
    // 35 characters and a NUL: the first 29 and a new NUL.
    const std::string long35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
    // The cut falls after ABCDEFGHIJKLMNOPQRSTUVWXYZ012, the same 29 characters that writing
    // allows.
    EXPECT_EQ(decodeNameField(fieldOf<NAME_FIELD_SIZE>(long35 + '\0')),
              long35.substr(0, 29) + '\0');
    // 29 characters stay whole.
    EXPECT_EQ(decodeNameField(fieldOf<NAME_FIELD_SIZE>(long35.substr(0, 29) + '\0')),
              long35.substr(0, 29) + '\0');
    // Bytes behind the NUL are not part of the name.
    EXPECT_EQ(decodeNameField(fieldOf<NAME_FIELD_SIZE>(std::string("Ab") + '\0' + "zz")),
              std::string("Ab") + '\0');
}

}  // namespace
}  // namespace rz
