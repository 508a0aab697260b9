/*
 * Recognises the kinds of PBX text lines and reads their fields from fixed 1-based columns.
 * classifyPbxLine names the kind, repairPbxLine shifts a charge line whose first bar is out of
 * place, and alignChargeLine or stripMemoryLineFiller brings the text into the columns that
 * parseChargeLine or parseMemoryLine expects. The parsers do not check the alignment themselves,
 * so those steps must come first. The field readers report text that does not convert as an empty
 * optional, and the parsers turn this into 0.
 */
#include "acquisition/pbx_line_kinds.h"

#include <cstdint>

#include "charges/full_year.h"
#include "platform/date_time.h"

namespace rz {
namespace {

constexpr char FORM_FEED_CHARACTER = '\x0C';
constexpr char BAR = '|';
constexpr int BAR_COLUMN = 8;            // the first "|" of an aligned charge line
constexpr size_t GUESSED_G_LENGTH = 48;  // only G lines are longer (units and amount)
constexpr std::uint8_t AVA_PROTOCOL_NUMBER = 0;

bool beginsWith(std::string_view line, std::string_view text) {
    return line.substr(0, text.size()) == text;
}

// 1-based column of the first occurrence of text, 0 when there is none.
size_t foundAt(std::string_view line, std::string_view text) {
    const size_t at = line.find(text);
    return at == std::string_view::npos ? 0 : at + 1;
}

// Accepts column 1 as well as 2, so a charge line that lost its leading blank is still recognised;
// alignChargeLine puts the blank back.
bool foundInFirstTwo(std::string_view line, char letter) {
    const size_t at = foundAt(line, std::string_view(&letter, 1));
    return at == 1 || at == 2;
}

PbxLineKind chargeKindOf(char letter) {
    switch (letter) {
        case 'G':
            return PbxLineKind::ChargeG;
        case 'K':
            return PbxLineKind::ChargeK;
        case 'V':
            return PbxLineKind::ChargeV;
        default:
            return PbxLineKind::Unrecognised;
    }
}

// The text moves right, so whatever passes PBX_LINE_CAPACITY is cut off at the end.
void insertBlanks(std::string& line, size_t count) {
    line.insert(0, count, ' ');
    if (line.size() > PBX_LINE_CAPACITY) line.resize(PBX_LINE_CAPACITY);
}

// The non-blank characters of columns first..last, at most CHARGE_NUMBER_CAPACITY of them.
std::string numberOf(std::string_view line, int first, int last) {
    std::string number;
    for (const char c : columns(line, first, last)) {
        if (c != ' ' && number.size() < CHARGE_NUMBER_CAPACITY) number.push_back(c);
    }
    return number;
}

// A byte field: the low 8 bits of the value, 0 when it does not convert.
std::uint8_t byteValue(std::optional<std::int32_t> value) {
    // The mask wraps values outside a byte: 300 becomes 44 and -1 becomes 255. parseChargeLine
    // rules these out beforehand by its range check, parseMemoryLine does not.
    return static_cast<std::uint8_t>(value.value_or(0) & 0xFF);
}

// Four digits, the separator column skipped, two digits: one value in hundredths.
std::optional<std::int32_t> amountValue(std::string_view line, int first) {
    // With first = 55, "  12,34" gives "  12" and "34", joined to "  1234" and read as 1234
    // hundredths. Whatever stands in the separator column is ignored.
    const std::string text = std::string(columns(line, first, first + 3)) +
                             std::string(columns(line, first + 5, first + 6));
    return columnValue(text, 1, static_cast<int>(text.size()));
}

std::uint32_t amountField(std::optional<std::int32_t> value) {
    return static_cast<std::uint32_t>(value.value_or(0)) & 0xFFFFFF;
}

}  // namespace

std::string_view columns(std::string_view line, int first, int last) {
    // A range that starts past the end of the line gives an empty view, and one that only ends
    // past it is shortened by substr, so short lines need no check by the callers.
    if (first < 1 || last < first || static_cast<size_t>(first) > line.size()) return {};
    return line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

std::optional<std::int32_t> columnValue(std::string_view line, int first, int last) {
    std::string_view text = columns(line, first, last);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank columns and a lone sign count as not converted, which keeps them apart from a real 0.
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        // Only leading blanks are skipped; a blank after a digit, as in "12 ", makes the whole
        // field fail.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Lets 2147483648 through because it is valid after a minus sign; the test after the loop
        // rejects it without one. Leaving early also keeps value from overflowing with long digit
        // runs.
        if (value > INT32_MAX + std::int64_t{1}) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

PbxLineKind classifyPbxLine(std::string_view line, bool memoryTransferActive) {
    PbxLineKind kind = PbxLineKind::Unrecognised;
    // The tests run from weak to strong, and a later match replaces an earlier one: "GK" ends as
    // ChargeK, and " Dauer " from column 2 on outranks everything before it. Reordering them
    // changes the result for lines that match twice.
    for (const char letter : {'G', 'K', 'V'}) {
        if (foundInFirstTwo(line, letter)) kind = chargeKindOf(letter);
    }
    if (beginsWith(line, "Tln ")) kind = PbxLineKind::SubscriberSum;
    if (beginsWith(line, "Anlagen ")) kind = PbxLineKind::PbxSum;
    if (!line.empty() && line.front() == FORM_FEED_CHARACTER) kind = PbxLineKind::FormFeed;
    for (const std::string_view report : {"  Tln ", "a/b=", "Landeske", "RWS-Zeit"}) {
        if (beginsWith(line, report)) kind = PbxLineKind::ReportLine;
    }
    if (beginsWith(line, "Achtung !")) kind = PbxLineKind::Notice;
    if (foundAt(line, " Dauer ") > 1) kind = PbxLineKind::MemoryHeader;
    // A leading blank is weak evidence, so it counts only during a memory printout and only when
    // no other test matched.
    if (kind == PbxLineKind::Unrecognised && memoryTransferActive && beginsWith(line, " "))
        kind = PbxLineKind::MemoryLine;
    return kind;
}

std::optional<PbxLineKind> repairPbxLine(std::string& line) {
    const size_t bar = foundAt(line, std::string_view(&BAR, 1));
    // The bar stands too far left, so characters were lost at the start. With the bar in column 6,
    // two blanks bring it to column 8 and the remaining fields back to their places.
    if (bar >= 3 && bar < BAR_COLUMN) {
        insertBlanks(line, BAR_COLUMN - bar);
        PbxLineKind kind = chargeKindOf(line[1]);
        if (kind != PbxLineKind::Unrecognised) return kind;
        // The kind letter is gone, so the kind is guessed. The length is measured after the blanks
        // went in, so it compares with that of an aligned line.
        if (line.size() > GUESSED_G_LENGTH) {
            line[1] = 'G';
            return PbxLineKind::ChargeG;
        }
        if (line[5] == 'A') {  // what is left of the subscriber text "AVA"
            // Writes the lost letters back so that parseChargeLine finds "AVA" in columns 4 to 6
            // and does not try to read a number there.
            line[1] = 'K';
            line[3] = 'A';
            line[4] = 'V';
            return PbxLineKind::ChargeK;
        }
        line[1] = 'V';
        return PbxLineKind::ChargeV;
    }
    if (bar == BAR_COLUMN + 1) {
        const PbxLineKind kind = chargeKindOf(line[2]);  // column 2 once the first is gone
        // Returns before the erase, so a line that cannot be repaired stays unchanged.
        if (kind == PbxLineKind::Unrecognised) return std::nullopt;
        line.erase(0, 1);
        return kind;
    }
    return std::nullopt;
}

void alignChargeLine(std::string& line) {
    if (line.empty() || line.front() != ' ') insertBlanks(line, 1);
}

ParsedChargeLine parseChargeLine(std::string_view line, const SubscriberTable& subscribers) {
    ParsedChargeLine parsed;
    ChargeEntry& entry = parsed.entry;
    ReceivedChargeLine& protocol = parsed.protocol;
    const char kind = line.size() > 1 ? line[1] : ' ';
    entry.callType = static_cast<CallType>(kind);
    protocol.kind = kind;

    // A value that does not fit its field counts as not converted: its low bits would be
    // a wrong subscriber, date or charge without any warning.
    bool failed = false;
    // All range checks of a charge line pass through here, and one failure marks the whole line. A
    // day of 300 is reset, sets failed and is stored as 0, while the other fields are still read.
    const auto converted = [&failed](std::optional<std::int32_t> value, std::int32_t lowest,
                                     std::int32_t highest) {
        if (value && (*value < lowest || *value > highest)) value.reset();
        if (!value) failed = true;
        return value;
    };
    const auto byteField = [&converted](std::optional<std::int32_t> value) {
        return byteValue(converted(value, 0, 0xFF));
    };
    if (columns(line, 4, 6) == "AVA") {
        entry.subscriber = SUBSCRIBER_AVA;
        protocol.subscriber = AVA_PROTOCOL_NUMBER;
        protocol.subscriberName = "-----";
    } else {
        entry.subscriber = byteField(columnValue(line, 4, 6));
        protocol.subscriber = entry.subscriber;
        // A subscriber that did not convert is 0 by now, so the name then comes from codes[0].
        protocol.subscriberName = subscribers.codes[entry.subscriber].name;
    }
    entry.day = byteField(columnValue(line, 10, 11));
    entry.month = byteField(columnValue(line, 13, 14));
    entry.year = byteField(columnValue(line, 16, 17));
    entry.hour = byteField(columnValue(line, 20, 21));
    entry.minute = byteField(columnValue(line, 23, 24));
    entry.number = numberOf(line, 28, 42);

    protocol.timeText = std::string(columns(line, 20, 24));
    protocol.dateText = std::string(columns(line, 10, 17));
    protocol.dateExists = dateExists(fullYear(entry.year), entry.month, entry.day);
    protocol.number = entry.number;
    // Only the protocol gets the substitute text; the number in the entry stays empty.
    protocol.numberText = entry.number.empty() ? PRIVATE_NUMBER_TEXT : entry.number;
    if (kind == 'G') {
        // -1 is let through as a valid reading that is stored as 0 units, so it does not mark the
        // line as failed.
        const std::optional<std::int32_t> units = converted(columnValue(line, 46, 50), -1, 0xFFFF);
        entry.units = units && *units != -1 ? static_cast<std::uint16_t>(*units) : 0;
        const std::optional<std::int32_t> amount = converted(amountValue(line, 55), 0, 0xFFFFFF);
        entry.amountHundredths = amountField(amount);
        protocol.unitsText = std::string(columns(line, 46, 50));
        // Built from the raw columns with a fixed comma, so the text shows what was received even
        // when the amount did not convert.
        protocol.amountText =
            std::string(columns(line, 55, 58)) + "," + std::string(columns(line, 60, 61));
        protocol.units = entry.units;
        protocol.amount = amount.value_or(0) / 100.0;
    } else {
        protocol.unitsText = "0";
        protocol.amountText = "0,00";
    }
    parsed.fieldFailed = failed;
    return parsed;
}

void stripMemoryLineFiller(std::string& line) {
    // Removing columns 2 and 3 moves the rest two places left: " FF12" becomes " 12", with the
    // subscriber in the columns parseMemoryLine reads.
    if (foundAt(line, "FF") == 2) line.erase(1, 2);
}

ChargeEntry parseMemoryLine(std::string_view line) {
    ChargeEntry entry;
    entry.callType = CallType::Memory;
    // There is no failure flag here: a field that does not convert simply becomes 0.
    entry.subscriber = byteValue(columnValue(line, 2, 3));
    entry.day = byteValue(columnValue(line, 7, 8));
    entry.month = byteValue(columnValue(line, 10, 11));
    entry.year = byteValue(columnValue(line, 13, 14));
    entry.hour = byteValue(columnValue(line, 17, 18));
    entry.minute = byteValue(columnValue(line, 20, 21));
    entry.durationHours = byteValue(columnValue(line, 25, 26));
    entry.durationMinutes = byteValue(columnValue(line, 28, 29));
    while (entry.durationMinutes >= 60) entry.durationMinutes -= 60;
    entry.durationSeconds = byteValue(columnValue(line, 31, 32));
    entry.number = numberOf(line, 45, 59);
    entry.units = static_cast<std::uint16_t>(columnValue(line, 63, 67).value_or(0) & 0xFFFF);
    entry.amountHundredths = amountField(amountValue(line, 72));
    return entry;
}

}  // namespace rz
