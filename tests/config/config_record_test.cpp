/*
 * Pins the binary layout of the configuration record: where fields lie in the 2715-byte image, how
 * texts are cut and padded, how the checksum closes the image and how records from shorter files
 * are upgraded. The tests rest on two artificial inputs: patternImage, whose bytes depend on their
 * offset, and foreignRecord, decoded from bytes that are all 3, so that a misplaced or untouched
 * field shows. Expected bytes stand at fixed offsets, so resizing a field shifts everything behind
 * it and the numbers here must follow.
 */
#include "config/config_record.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace rz {
namespace {

// Builds the string from a range, so zero bytes are kept. There is no bounds check: offset + count
// must not exceed the image size.
std::string bytesAt(const ConfigRecordBytes& image, size_t offset, size_t count) {
    return std::string(image.begin() + offset, image.begin() + offset + count);
}

const std::string REAL_0_121("\x7D\x87\x16\xD9\xCE\x77", 6);
// Real48 starts with an exponent biased by 129, and the last byte holds the sign and the top
// mantissa bits. Here 0x7C gives 2^-5 = 0.03125, and 0.06 / 0.03125 = 1.92 is the mantissa.
const std::string REAL_0_06("\x7C\x29\x5C\x8F\xC2\x75", 6);
const std::string REAL_1_0("\x81\x00\x00\x00\x00\x00", 6);

// Text fields (length byte and characters) of the byte image, as (offset, capacity).
std::vector<std::pair<size_t, size_t>> textFields() {
    std::vector<std::pair<size_t, size_t>> fields{{24, 2}};
    // A project takes 37 bytes: length byte, 30 characters and a 6-byte rate. The 25 projects
    // therefore end at 84 + 925 = 1009.
    for (size_t p = 0; p < 25; ++p) fields.push_back({84 + p * 37, 30});
    // The + 1 skips the flag byte that stands before the length byte in a 7-byte subscriber slot.
    for (size_t s = 0; s < 100; ++s) fields.push_back({1410 + s * 7 + 1, 5});
    return fields;
}

// Every byte outside the texts holds a value that depends on its offset; every text is full.
ConfigRecordBytes patternImage() {
    ConfigRecordBytes image{};
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 37 + 11);
    // Must follow the fill: a patterned length byte above the capacity would be cut on decoding,
    // and characters behind a short text would come back as zeros, so the round trip would fail.
    for (const auto& [offset, capacity] : textFields()) {
        image[offset] = static_cast<uint8_t>(capacity);
        for (size_t k = 1; k <= capacity; ++k) image[offset + k] = static_cast<uint8_t>('a' + k);
    }
    return image;
}

// The 0u start value makes the sum run in unsigned; a byte-sized one would wrap while adding.
unsigned byteSum(const ConfigRecordBytes& image) {
    return std::accumulate(image.begin(), image.end(), 0u);
}

TEST(ConfigRecord, DefaultsHaveTheirByteImage) {
    const ConfigRecordBytes image = encodeConfigRecord(defaultConfigRecord());
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion from a C string would stop.
    EXPECT_EQ(bytesAt(image, 0, 24),
              std::string("\0\0\0\1\1\1\0\0\0\0\3\5\x09\0\1\1\x0E\1\x0C\x0E\6\1\1\1", 24));
    EXPECT_EQ(bytesAt(image, 24, 3), "\2\xD5 ");  // the euro
    EXPECT_EQ(bytesAt(image, 27, 6), REAL_0_06);
    EXPECT_EQ(bytesAt(image, 33, 51), std::string(50, '\0') + "\x3C");  // filter .. page lines
    EXPECT_EQ(bytesAt(image, 84, 37), "\x09Projekt 1" + std::string(21, '\0') + REAL_0_06);
    EXPECT_EQ(bytesAt(image, 84 + 24 * 37, 37),
              "\x0AProjekt 25" + std::string(20, '\0') + REAL_0_06);
    EXPECT_EQ(bytesAt(image, 1009, 401), std::string(401, '\0'));
    EXPECT_EQ(bytesAt(image, 1410, 7), std::string("\0\3  0\0\0", 7));
    EXPECT_EQ(bytesAt(image, 1410 + 1 * 7, 7), std::string("\1\3Gr1\0\0", 7));
    EXPECT_EQ(bytesAt(image, 1410 + 3 * 7, 7), std::string("\1\3Gr3\0\0", 7));
    EXPECT_EQ(bytesAt(image, 1410 + 4 * 7, 7), std::string("\0\3  4\0\0", 7));
    EXPECT_EQ(bytesAt(image, 1410 + 5 * 7, 7), std::string("\0\3iS0\0\0", 7));
    EXPECT_EQ(bytesAt(image, 1410 + 42 * 7, 7), std::string("\0\3 42\0\0", 7));
    EXPECT_EQ(bytesAt(image, 1410 + 99 * 7, 7), std::string("\0\3 99\0\0", 7));
    for (size_t s = 0; s < 100; ++s) EXPECT_EQ(bytesAt(image, 2110 + s * 6, 6), REAL_1_0) << s;
    // The baud rate is stored low byte first: 0x80, 0x25 is 0x2580 = 9600. The last two bytes are
    // the receive protocol and the checksum byte, which is 0 here.
    EXPECT_EQ(bytesAt(image, 2710, 5), std::string("\2\x80\x25\0\0", 5));  // 2, 9600, AUS
}

TEST(ConfigRecord, EveryByteSurvivesDecodeAndEncode) {
    ConfigRecordBytes image = patternImage();
    // The pattern would put 183 here (60 * 37 + 11 = 2231, modulo 256), which decodes to 0 and
    // could not come back; 9 is the largest value that survives.
    image[60] = 9;  // the shortening of numbers: a byte above 9 reads as 0
    EXPECT_EQ(encodeConfigRecord(decodeConfigRecord(image)), image);
}

TEST(ConfigRecord, FieldsLieAtTheirOffsets) {
    ConfigRecord record = decodeConfigRecord(patternImage());
    EXPECT_EQ(record.receivePort, static_cast<uint8_t>(11 * 37 + 11));
    EXPECT_EQ(record.pbxModel, static_cast<uint8_t>(59 * 37 + 11));
    EXPECT_EQ(record.groupMembers[2][7], static_cast<uint8_t>(57 * 37 + 11));
    EXPECT_EQ(record.speedDialProject[400], static_cast<uint8_t>(1409 * 37 + 11));
    // Low byte first again: offset 2711 holds 222 and offset 2712 holds 3, so the result is 222 +
    // 3 * 256 = 990.
    EXPECT_EQ(record.baudRate,
              static_cast<uint8_t>(2711 * 37 + 11) | static_cast<uint8_t>(2712 * 37 + 11) << 8);
    // Characters start at 'a' + 1 and run to 'a' + 30 = 0x7F, so the full 30 characters must
    // arrive.
    EXPECT_EQ(record.projects[24].name, "bcdefghijklmnopqrstuvwxyz{|}~\x7F");
    EXPECT_EQ(record.subscriberNames[99].name, "bcdef");
}

TEST(ConfigRecord, TextsAreCutToTheirCapacityAndPaddedWithZeros) {
    ConfigRecord record = defaultConfigRecord();
    record.currencySymbol = "EUR";
    record.subscriberNames[21].name = "Zentrale";
    // Shorter than the default name, so the rest of the old text must be overwritten with zeros.
    record.projects[0].name = "A";
    const ConfigRecordBytes image = encodeConfigRecord(record);
    EXPECT_EQ(bytesAt(image, 24, 3), "\2EU");
    EXPECT_EQ(bytesAt(image, 1410 + 21 * 7, 7), std::string("\0\5Zentr", 7));
    EXPECT_EQ(bytesAt(image, 84, 31), "\1A" + std::string(29, '\0'));

    ConfigRecordBytes tooLong = image;
    tooLong[24] = 200;  // a length beyond the capacity reads as the capacity
    EXPECT_EQ(decodeConfigRecord(tooLong).currencySymbol, "EU");
}

TEST(ConfigRecord, ChecksumMakesTheByteSumZero) {
    ConfigRecordBytes image = patternImage();
    // The checksum completes the sum of the other bytes to a multiple of 256: if they add up to 5
    // modulo 256, it is 251.
    image[2714] = configChecksum(image);
    EXPECT_EQ(byteSum(image) % 256, 0u);
    EXPECT_TRUE(configChecksumValid(image));
    EXPECT_EQ(configChecksum(image), image[2714]);  // the checksum byte itself does not count

    for (size_t offset : {size_t{0}, size_t{1409}, size_t{2714}}) {
        ConfigRecordBytes changed = image;
        // Flipping the lowest bit moves the sum by exactly 1 up or down, so it can no longer be a
        // multiple of 256, even when the checksum byte itself is the one changed.
        changed[offset] ^= 0x01;
        EXPECT_FALSE(configChecksumValid(changed)) << offset;
    }
}

// A record whose bytes all differ from what any upgrade step sets.
ConfigRecord foreignRecord() {
    ConfigRecordBytes image;
    // 3 also lies within 0 to 9, so shortenDigits is read as 3 and a later reset to 0 is visible.
    image.fill(0x03);
    return decodeConfigRecord(image);
}

TEST(ConfigRecord, UpgradeStepsApplyByTheLengthOfTheOldFile) {
    struct Case {
        size_t n;
        bool currency, groups, reserved58, pbxAndProjects, names, factors, firmware;
    };
    // The lengths come in pairs around the limits: currency applies below 26, groups below 34, PBX
    // and projects below 60, names below 1412, factors and reserved58 below 2112, firmware below
    // 2712.
    const Case cases[] = {
        {25, true, true, true, true, true, true, true},
        {26, false, true, true, true, true, true, true},
        {33, false, true, true, true, true, true, true},
        {34, false, false, true, true, true, true, true},
        {58, false, false, true, true, true, true, true},
        {59, false, false, true, true, true, true, true},
        {60, false, false, true, false, true, true, true},
        {1411, false, false, true, false, true, true, true},
        {1412, false, false, true, false, false, true, true},
        {2111, false, false, true, false, false, true, true},
        {2112, false, false, false, false, false, false, true},
        {2711, false, false, false, false, false, false, true},
    };
    // A file too old to hold currency or projects is of the time of the Mark.
    ConfigRecord defaults = defaultConfigRecord();
    const auto dm = encodeReal48(0.121);
    // The upgrade gives projects the old rate in Mark, not the rate in defaultConfigRecord, so the
    // expectation is adjusted first.
    for (auto& project : defaults.projects) project.rate = dm;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        ConfigRecord record = foreignRecord();
        EXPECT_EQ(upgradeShortRecord(record, c.n), c.firmware);
        EXPECT_EQ(record.currencySymbol == "DM" && record.unitCost == dm, c.currency);
        // Two steps reset the group members: at length 40, say, the groups step is past but the
        // PBX and projects step still sets them. The subscriber filter below belongs to the groups
        // step alone.
        EXPECT_EQ(record.groupMembers == defaults.groupMembers, c.groups || c.pbxAndProjects);
        EXPECT_EQ(record.subscriberFilter == 0, c.groups);
        EXPECT_EQ(record.reserved58 == 0, c.reserved58);
        EXPECT_EQ(record.pbxModel == 0 && record.printerPageLines == 60 &&
                      record.projects == defaults.projects,
                  c.pbxAndProjects);
        EXPECT_EQ(record.speedDialProject[1] == 0 && record.speedDialProject[400] == 0,
                  c.pbxAndProjects);
        EXPECT_EQ(record.speedDialProject[0], 3);  // never used, never touched
        EXPECT_EQ(record.subscriberNames == defaults.subscriberNames, c.names);
        EXPECT_EQ(record.subscriberFactors == defaults.subscriberFactors, c.factors);
        EXPECT_EQ(
            record.firmwareVersion == 2 && record.baudRate == 9600 && record.receiveProtocol == 0,
            c.firmware);
        EXPECT_EQ(record.receivePort, 3);  // fields no step names keep what was read
        EXPECT_EQ(record.colourListText, 3);
    }
}

TEST(ConfigRecord, RecordOfFullLengthNeedsNoUpgrade) {
    ConfigRecord record = foreignRecord();
    EXPECT_FALSE(upgradeShortRecord(record, 2712));
    ConfigRecord expected = foreignRecord();
    // The digit setting is cleared even though no step applies and the function returns false;
    // foreignRecord had it at 3.
    expected.shortenDigits = 0;  // no shorter file is of a version with the setting
    EXPECT_EQ(record, expected);
}

TEST(ConfigRecord, EmptyFileUpgradesToDefaultsWhereStepsApplyAndZeroElsewhere) {
    ConfigRecord record;
    EXPECT_TRUE(upgradeShortRecord(record, 0));
    const ConfigRecordBytes image = encodeConfigRecord(record);
    ConfigRecord old = defaultConfigRecord();  // an empty file is of the time of the Mark
    old.currencySymbol = "DM";
    old.unitCost = encodeReal48(0.121);
    for (auto& project : old.projects) project.rate = old.unitCost;
    ConfigRecordBytes expected = encodeConfigRecord(old);
    // Everything from the filters to the numbering switch stays zero (TSR, IRQ 0, colours 0).
    for (size_t i = 0; i < 24; ++i) expected[i] = 0;
    // Comparing whole images also covers the fields that no step writes, which must still be zero
    // from the fresh record.
    EXPECT_EQ(image, expected);
}

}  // namespace
}  // namespace rz
