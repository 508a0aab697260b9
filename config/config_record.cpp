/*
 * Converts the settings record to and from its fixed 2715-byte image, and supplies the defaults
 * for a first start and for files that end early. One table of offsets serves both directions:
 * encodeConfigRecord writes through ImageWriter and decodeConfigRecord reads through ImageReader.
 * The checksum is a property of the image, not of the record, so it has to be tested before
 * decoding and set after encoding. upgradeShortRecord works on a record that is already decoded
 * and replaces groups of fields according to the length of the file.
 */
#include "config/config_record.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace rz {
namespace {

// Offsets of the fields in the byte image.
constexpr std::size_t OFFSET_RESERVED0 = 0;
constexpr std::size_t OFFSET_RESERVED1 = 1;
constexpr std::size_t OFFSET_FILTER_OUTGOING = 3;
constexpr std::size_t OFFSET_FILTER_INCOMING = 4;
constexpr std::size_t OFFSET_FILTER_TRANSFERRED = 5;
constexpr std::size_t OFFSET_FROM_DATE_ACTIVE = 6;
constexpr std::size_t OFFSET_FROM_DAY = 7;
constexpr std::size_t OFFSET_FROM_MONTH = 8;
constexpr std::size_t OFFSET_FROM_YEAR = 9;
constexpr std::size_t OFFSET_MOUSE_SENSITIVITY = 10;
constexpr std::size_t OFFSET_RECEIVE_PORT = 11;
constexpr std::size_t OFFSET_COM_IRQ = 12;
constexpr std::size_t OFFSET_RESERVED13 = 13;
constexpr std::size_t OFFSET_VIDEO_HI_RES = 14;
constexpr std::size_t OFFSET_SOUND_ON = 15;
constexpr std::size_t OFFSET_COLOUR_LIST_TEXT = 16;
constexpr std::size_t OFFSET_COLOUR_LIST_BACKGROUND = 17;
constexpr std::size_t OFFSET_COLOUR_HIGHLIGHT = 18;
constexpr std::size_t OFFSET_COLOUR_CHOOSER_TEXT = 19;
constexpr std::size_t OFFSET_COLOUR_CHOOSER_BACKGROUND = 20;
constexpr std::size_t OFFSET_CPU_FAST = 21;
constexpr std::size_t OFFSET_PRINTER_PORT = 22;
// The groups share the 24 bytes 34 to 57, group g starting at 34 + g * GROUP_MEMBER_COUNT. No
// assertion below ties the two counts to this span, so a change of either must be checked against
// byte 58 by hand.
constexpr std::size_t OFFSET_NUMBER_ASSIGNMENT = 23;
// A length byte and two characters, 24 to 26; the six bytes of the unit cost follow at 27.
constexpr std::size_t OFFSET_CURRENCY_SYMBOL = 24;
constexpr std::size_t OFFSET_UNIT_COST = 27;
constexpr std::size_t OFFSET_SUBSCRIBER_FILTER = 33;
constexpr std::size_t OFFSET_GROUP_MEMBERS = 34;
constexpr std::size_t OFFSET_RESERVED58 = 58;
constexpr std::size_t OFFSET_PBX_MODEL = 59;
constexpr std::size_t OFFSET_SHORTEN_DIGITS = 60;
constexpr std::size_t OFFSET_RESERVED61 = 61;
constexpr std::size_t OFFSET_RESERVED81 = 81;
constexpr std::size_t OFFSET_PRINTER_PAGE_LINES = 83;
constexpr std::size_t OFFSET_PROJECTS = 84;
// Length byte, 30 characters and a six-byte rate make 37 bytes, so the project at index 1 starts
// at 84 + 37 = 121.
constexpr std::size_t PROJECT_BYTES = 1 + PROJECT_NAME_CAPACITY + REAL48_SIZE;
constexpr std::size_t OFFSET_SPEED_DIAL_PROJECT = 1009;
constexpr std::size_t OFFSET_SUBSCRIBER_NAMES = 1410;
// The known flag, a length byte and five characters make 7 bytes, so subscriber 12 starts at 1410
// + 84 = 1494.
constexpr std::size_t SUBSCRIBER_BYTES = 1 + 1 + SUBSCRIBER_NAME_CAPACITY;
constexpr std::size_t OFFSET_SUBSCRIBER_FACTORS = 2110;
constexpr std::size_t OFFSET_FIRMWARE_VERSION = 2710;
constexpr std::size_t OFFSET_BAUD_RATE = 2711;
constexpr std::size_t OFFSET_RECEIVE_PROTOCOL = 2713;
constexpr std::size_t OFFSET_CHECKSUM = 2714;

// The assertions chain the large tables end to end, so a changed count or capacity stops the build
// instead of shifting the file format. Here 84 + 25 * 37 = 1009. The single fields before byte 84
// are not covered.
static_assert(OFFSET_PROJECTS + PROJECT_COUNT * PROJECT_BYTES == OFFSET_SPEED_DIAL_PROJECT);
static_assert(OFFSET_SPEED_DIAL_PROJECT + SPEED_DIAL_PROJECT_SLOTS == OFFSET_SUBSCRIBER_NAMES);
static_assert(OFFSET_SUBSCRIBER_NAMES + CONFIG_SUBSCRIBERS * SUBSCRIBER_BYTES ==
              OFFSET_SUBSCRIBER_FACTORS);
static_assert(OFFSET_SUBSCRIBER_FACTORS + CONFIG_SUBSCRIBERS * REAL48_SIZE ==
              OFFSET_FIRMWARE_VERSION);
static_assert(OFFSET_CHECKSUM + 1 == CONFIG_RECORD_SIZE);

// Thresholds of the upgrade: a file of at most this many bytes lacks the fields behind it.
constexpr std::size_t UPGRADE_CURRENCY = 25;
// A file of n bytes ends at offset n - 1, so 33, 58 and 59 are the offsets of the first missing
// field.
constexpr std::size_t UPGRADE_GROUPS = 33;
constexpr std::size_t UPGRADE_RESERVED58 = 58;
constexpr std::size_t UPGRADE_PBX_AND_PROJECTS = 59;
// This threshold and the two after it lie one above the offset of their field. A file of 1411
// bytes still holds byte 1410, the first known flag, but the whole name table is replaced all the
// same.
constexpr std::size_t UPGRADE_SUBSCRIBER_NAMES = 1411;
constexpr std::size_t UPGRADE_SUBSCRIBER_FACTORS = 2111;
constexpr std::size_t UPGRADE_FIRMWARE = 2711;

// The price of a unit of a file written before it had the field: such files are of the time of
// the Mark.
constexpr double DM_UNIT_COST = 0.121;

// Keeps a reference to the image, which must outlive the writer. Offsets are not checked at run
// time; they have to come from the table above.
class ImageWriter {
  public:
    explicit ImageWriter(ConfigRecordBytes& bytes) : bytes_(bytes) {}
    void byte(std::size_t offset, std::uint8_t value) { bytes_[offset] = value; }
    // Low byte first: 9600 is 0x2580 and is stored as 80 25.
    void word(std::size_t offset, std::uint16_t value) { writeU16(bytes_.data() + offset, value); }
    // The length comes from the array type, so it cannot differ from the size of the field. Real48
    // values pass through here as raw bytes, so storing a rate does not round it again.
    template <std::size_t N>
    void bytes(std::size_t offset, const std::array<std::uint8_t, N>& values) {
        std::copy(values.begin(), values.end(), bytes_.begin() + offset);
    }
    // Cuts the text to its capacity before writing the length byte, so a project name of 40
    // characters is stored with length 30 and cannot run into the rate behind it. Bytes behind a
    // shorter text are not written; they stay zero only because the image starts out zeroed.
    void text(std::size_t offset, const std::string& value, std::size_t capacity) {
        const std::size_t length = std::min(value.size(), capacity);
        bytes_[offset] = static_cast<std::uint8_t>(length);
        std::copy_n(value.begin(), length, bytes_.begin() + offset + 1);
    }

  private:
    ConfigRecordBytes& bytes_;
};

class ImageReader {
  public:
    explicit ImageReader(const ConfigRecordBytes& bytes) : bytes_(bytes) {}
    std::uint8_t byte(std::size_t offset) const { return bytes_[offset]; }
    std::uint16_t word(std::size_t offset) const { return readU16(bytes_.data() + offset); }
    template <std::size_t N>
    void bytes(std::size_t offset, std::array<std::uint8_t, N>& values) const {
        std::copy_n(bytes_.begin() + offset, N, values.begin());
    }
    // Limits the length byte to the capacity, so a damaged length of 200 in a five-character name
    // reads five characters and stays inside its field. Whatever stands behind the stated length
    // is dropped.
    std::string text(std::size_t offset, std::size_t capacity) const {
        const std::size_t length = std::min<std::size_t>(bytes_[offset], capacity);
        const auto start = bytes_.begin() + offset + 1;
        return std::string(start, start + length);
    }

  private:
    const ConfigRecordBytes& bytes_;
};

// Numbers projects from 1 while the array counts from 0, so "Projekt 1" goes to index 0. The rate
// is a parameter because a new record takes the euro price and an upgraded one the price in Mark.
void setDefaultProjects(ConfigRecord& record, double rate) {
    for (int p = 1; p <= PROJECT_COUNT; ++p)
        record.projects[p - 1] = {defaultProjectName(p), encodeReal48(rate)};
}

void setDefaultFactors(ConfigRecord& record) {
    record.subscriberFactors.fill(encodeReal48(1.0));
}

// 0 marks an empty member slot.
void clearGroups(ConfigRecord& record) {
    for (auto& group : record.groupMembers) group.fill(0);
}

}  // namespace

ConfigRecordBytes encodeConfigRecord(const ConfigRecord& r) {
    // The braces matter: text() leaves the bytes behind a short text untouched, and without
    // zeroing they would be indeterminate and would enter the checksum.
    ConfigRecordBytes image{};
    ImageWriter out(image);
    out.byte(OFFSET_RESERVED0, r.reserved0);
    out.bytes(OFFSET_RESERVED1, r.reserved1);
    out.byte(OFFSET_FILTER_OUTGOING, r.filterOutgoing);
    out.byte(OFFSET_FILTER_INCOMING, r.filterIncoming);
    out.byte(OFFSET_FILTER_TRANSFERRED, r.filterTransferred);
    out.byte(OFFSET_FROM_DATE_ACTIVE, r.fromDateActive);
    out.byte(OFFSET_FROM_DAY, r.fromDay);
    out.byte(OFFSET_FROM_MONTH, r.fromMonth);
    out.byte(OFFSET_FROM_YEAR, r.fromYear);
    out.byte(OFFSET_MOUSE_SENSITIVITY, r.mouseSensitivity);
    out.byte(OFFSET_RECEIVE_PORT, r.receivePort);
    out.byte(OFFSET_COM_IRQ, r.comIrq);
    out.byte(OFFSET_RESERVED13, r.reserved13);
    out.byte(OFFSET_VIDEO_HI_RES, r.videoHiRes);
    out.byte(OFFSET_SOUND_ON, r.soundOn);
    out.byte(OFFSET_COLOUR_LIST_TEXT, r.colourListText);
    out.byte(OFFSET_COLOUR_LIST_BACKGROUND, r.colourListBackground);
    out.byte(OFFSET_COLOUR_HIGHLIGHT, r.colourHighlight);
    out.byte(OFFSET_COLOUR_CHOOSER_TEXT, r.colourChooserText);
    out.byte(OFFSET_COLOUR_CHOOSER_BACKGROUND, r.colourChooserBackground);
    out.byte(OFFSET_CPU_FAST, r.cpuFast);
    out.byte(OFFSET_PRINTER_PORT, r.printerPort);
    out.byte(OFFSET_NUMBER_ASSIGNMENT, r.numberAssignment);
    out.text(OFFSET_CURRENCY_SYMBOL, r.currencySymbol, CURRENCY_CAPACITY);
    out.bytes(OFFSET_UNIT_COST, r.unitCost);
    out.byte(OFFSET_SUBSCRIBER_FILTER, r.subscriberFilter);
    for (int g = 0; g < GROUP_COUNT; ++g)
        out.bytes(OFFSET_GROUP_MEMBERS + g * GROUP_MEMBER_COUNT, r.groupMembers[g]);
    out.byte(OFFSET_RESERVED58, r.reserved58);
    out.byte(OFFSET_PBX_MODEL, r.pbxModel);
    out.byte(OFFSET_SHORTEN_DIGITS, r.shortenDigits);
    out.bytes(OFFSET_RESERVED61, r.reserved61);
    out.bytes(OFFSET_RESERVED81, r.reserved81);
    out.byte(OFFSET_PRINTER_PAGE_LINES, r.printerPageLines);
    for (int p = 0; p < PROJECT_COUNT; ++p) {
        // The length byte stands at the start of the entry, the rate 31 bytes further on, however
        // short the name is.
        const std::size_t at = OFFSET_PROJECTS + p * PROJECT_BYTES;
        out.text(at, r.projects[p].name, PROJECT_NAME_CAPACITY);
        out.bytes(at + 1 + PROJECT_NAME_CAPACITY, r.projects[p].rate);
    }
    out.bytes(OFFSET_SPEED_DIAL_PROJECT, r.speedDialProject);
    for (int s = 0; s < CONFIG_SUBSCRIBERS; ++s) {
        const std::size_t at = OFFSET_SUBSCRIBER_NAMES + s * SUBSCRIBER_BYTES;
        out.byte(at, r.subscriberNames[s].known);
        out.text(at + 1, r.subscriberNames[s].name, SUBSCRIBER_NAME_CAPACITY);
    }
    for (int s = 0; s < CONFIG_SUBSCRIBERS; ++s)
        out.bytes(OFFSET_SUBSCRIBER_FACTORS + s * REAL48_SIZE, r.subscriberFactors[s]);
    out.byte(OFFSET_FIRMWARE_VERSION, r.firmwareVersion);
    out.word(OFFSET_BAUD_RATE, r.baudRate);
    out.byte(OFFSET_RECEIVE_PROTOCOL, r.receiveProtocol);
    // Written as the record holds it, possibly out of date. A caller that saves must run
    // configChecksum on the returned image and store the result in this byte.
    out.byte(OFFSET_CHECKSUM, r.checksum);
    return image;
}

// Mirrors encodeConfigRecord, so a new field needs a line in both. Decoding and encoding again
// need not give the same bytes: overlong lengths, leftovers behind texts and a shortenDigits byte
// out of range are normalised. The stored checksum therefore fits the original image only.
ConfigRecord decodeConfigRecord(const ConfigRecordBytes& image) {
    ConfigRecord r;
    const ImageReader in(image);
    r.reserved0 = in.byte(OFFSET_RESERVED0);
    in.bytes(OFFSET_RESERVED1, r.reserved1);
    r.filterOutgoing = in.byte(OFFSET_FILTER_OUTGOING);
    r.filterIncoming = in.byte(OFFSET_FILTER_INCOMING);
    r.filterTransferred = in.byte(OFFSET_FILTER_TRANSFERRED);
    r.fromDateActive = in.byte(OFFSET_FROM_DATE_ACTIVE);
    r.fromDay = in.byte(OFFSET_FROM_DAY);
    r.fromMonth = in.byte(OFFSET_FROM_MONTH);
    r.fromYear = in.byte(OFFSET_FROM_YEAR);
    r.mouseSensitivity = in.byte(OFFSET_MOUSE_SENSITIVITY);
    r.receivePort = in.byte(OFFSET_RECEIVE_PORT);
    r.comIrq = in.byte(OFFSET_COM_IRQ);
    r.reserved13 = in.byte(OFFSET_RESERVED13);
    r.videoHiRes = in.byte(OFFSET_VIDEO_HI_RES);
    r.soundOn = in.byte(OFFSET_SOUND_ON);
    r.colourListText = in.byte(OFFSET_COLOUR_LIST_TEXT);
    r.colourListBackground = in.byte(OFFSET_COLOUR_LIST_BACKGROUND);
    r.colourHighlight = in.byte(OFFSET_COLOUR_HIGHLIGHT);
    r.colourChooserText = in.byte(OFFSET_COLOUR_CHOOSER_TEXT);
    r.colourChooserBackground = in.byte(OFFSET_COLOUR_CHOOSER_BACKGROUND);
    r.cpuFast = in.byte(OFFSET_CPU_FAST);
    r.printerPort = in.byte(OFFSET_PRINTER_PORT);
    r.numberAssignment = in.byte(OFFSET_NUMBER_ASSIGNMENT);
    r.currencySymbol = in.text(OFFSET_CURRENCY_SYMBOL, CURRENCY_CAPACITY);
    in.bytes(OFFSET_UNIT_COST, r.unitCost);
    r.subscriberFilter = in.byte(OFFSET_SUBSCRIBER_FILTER);
    for (int g = 0; g < GROUP_COUNT; ++g)
        in.bytes(OFFSET_GROUP_MEMBERS + g * GROUP_MEMBER_COUNT, r.groupMembers[g]);
    r.reserved58 = in.byte(OFFSET_RESERVED58);
    r.pbxModel = in.byte(OFFSET_PBX_MODEL);
    // A value above the maximum turns the setting off instead of being cut to the maximum, since
    // such a byte is no number of digits anyone chose. Other bytes, pbxModel among them, are taken
    // as read; deriveConfigValues deals with an unknown model.
    const std::uint8_t shortenDigits = in.byte(OFFSET_SHORTEN_DIGITS);
    r.shortenDigits = shortenDigits <= MAX_SHORTENED_DIGITS ? shortenDigits : 0;
    in.bytes(OFFSET_RESERVED61, r.reserved61);
    in.bytes(OFFSET_RESERVED81, r.reserved81);
    r.printerPageLines = in.byte(OFFSET_PRINTER_PAGE_LINES);
    for (int p = 0; p < PROJECT_COUNT; ++p) {
        const std::size_t at = OFFSET_PROJECTS + p * PROJECT_BYTES;
        r.projects[p].name = in.text(at, PROJECT_NAME_CAPACITY);
        in.bytes(at + 1 + PROJECT_NAME_CAPACITY, r.projects[p].rate);
    }
    in.bytes(OFFSET_SPEED_DIAL_PROJECT, r.speedDialProject);
    for (int s = 0; s < CONFIG_SUBSCRIBERS; ++s) {
        const std::size_t at = OFFSET_SUBSCRIBER_NAMES + s * SUBSCRIBER_BYTES;
        r.subscriberNames[s].known = in.byte(at);
        r.subscriberNames[s].name = in.text(at + 1, SUBSCRIBER_NAME_CAPACITY);
    }
    for (int s = 0; s < CONFIG_SUBSCRIBERS; ++s)
        in.bytes(OFFSET_SUBSCRIBER_FACTORS + s * REAL48_SIZE, r.subscriberFactors[s]);
    r.firmwareVersion = in.byte(OFFSET_FIRMWARE_VERSION);
    r.baudRate = in.word(OFFSET_BAUD_RATE);
    r.receiveProtocol = in.byte(OFFSET_RECEIVE_PROTOCOL);
    r.checksum = in.byte(OFFSET_CHECKSUM);
    return r;
}

// Adds up the bytes before the checksum byte and returns the complement to 256. A sum of 0x1234
// leaves 0x34 and gives 0xCC; a low byte of 0 gives 0x100, which the cast turns into 0. The
// checksum byte is not read, so an old value there does no harm.
std::uint8_t configChecksum(const ConfigRecordBytes& bytes) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < OFFSET_CHECKSUM; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

bool configChecksumValid(const ConfigRecordBytes& bytes) {
    return configChecksum(bytes) == bytes[OFFSET_CHECKSUM];
}

// Takes only codes 0..99 from the initial table and turns its flag into the byte 0 or 1 that the
// record stores.
std::array<ConfigSubscriber, CONFIG_SUBSCRIBERS> defaultSubscriberNames() {
    const auto initial = initialSubscriberCodes();
    std::array<ConfigSubscriber, CONFIG_SUBSCRIBERS> names{};
    for (int s = 0; s < CONFIG_SUBSCRIBERS; ++s)
        names[s] = {static_cast<std::uint8_t>(initial[s].known ? 1 : 0), initial[s].name};
    return names;
}

std::string defaultProjectName(int project) {
    return "Projekt " + std::to_string(project);
}

// Sets only the fields whose default is not zero. The rest, such as the date filter, the group
// members, the project assignments and shortenDigits, keep the zero of the member initialisers.
ConfigRecord defaultConfigRecord() {
    ConfigRecord r;
    r.filterOutgoing = 1;
    r.filterIncoming = 1;
    r.filterTransferred = 1;
    r.mouseSensitivity = 3;
    r.receivePort = RECEIVE_OFFLINE;
    r.comIrq = 9;
    r.videoHiRes = 1;
    r.soundOn = 1;
    r.colourListText = 14;
    r.colourListBackground = 1;
    r.colourHighlight = 12;
    r.colourChooserText = 14;
    r.colourChooserBackground = 6;
    r.cpuFast = 1;
    r.printerPort = 1;
    r.numberAssignment = 1;
    // Two characters, the euro byte and a blank, which fill the capacity of the field exactly.
    r.currencySymbol = EURO_SYMBOL;
    r.unitCost = encodeReal48(NEW_UNIT_COST);
    r.pbxModel = PBX_EURACOM;
    r.printerPageLines = 60;
    setDefaultProjects(r, NEW_UNIT_COST);
    r.subscriberNames = defaultSubscriberNames();
    setDefaultFactors(r);
    r.firmwareVersion = 2;
    r.baudRate = 9600;
    r.receiveProtocol = PROTOCOL_OFF;
    return r;
}

// The tests build on each other: the shorter the file, the more blocks run. With n = 59 the
// currency and unit cost of the file stay, while PBX model, groups, projects, names, factors and
// serial settings take defaults. Call it only for short files, as shortenDigits is cleared
// whatever n is. The checksum is left alone and has to be computed again.
bool upgradeShortRecord(ConfigRecord& r, std::size_t n) {
    // Byte 60 was reserved before; whatever an older version left there is no setting.
    r.shortenDigits = 0;
    if (n <= UPGRADE_CURRENCY) {
        r.currencySymbol = "DM";
        r.unitCost = encodeReal48(DM_UNIT_COST);
    }
    if (n <= UPGRADE_GROUPS) {
        r.subscriberFilter = 0;
        clearGroups(r);
    }
    if (n <= UPGRADE_RESERVED58) r.reserved58 = 0;
    if (n <= UPGRADE_PBX_AND_PROJECTS) {
        r.pbxModel = PBX_EURACOM;
        r.printerPageLines = 60;
        // Also clears groups that the file did contain: one of 34 to 59 bytes reaches into or past
        // the member bytes but was not caught by the test for 33.
        clearGroups(r);
        setDefaultProjects(r, DM_UNIT_COST);
        // Index 0 belongs to no speed-dial entry and is left as read.
        std::fill(r.speedDialProject.begin() + 1, r.speedDialProject.end(), 0);
    }
    if (n <= UPGRADE_SUBSCRIBER_NAMES) r.subscriberNames = defaultSubscriberNames();
    if (n <= UPGRADE_SUBSCRIBER_FACTORS) {
        setDefaultFactors(r);
        r.reserved58 = 0;
    }
    // Longer files have their own serial settings, so nothing is replaced and the caller need not
    // show the hint.
    if (n > UPGRADE_FIRMWARE) return false;
    r.firmwareVersion = 2;
    r.baudRate = 9600;
    r.receiveProtocol = PROTOCOL_OFF;
    return true;
}

}  // namespace rz
