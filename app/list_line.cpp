/*
 * Builds the one-line text of a charge entry from left to right, each field padded to its width so
 * that the columns line up. The helpers return or append padded pieces; the total length is
 * checked once at the end, since an overflowing field shifts all that follow. Building a line also
 * tidies the number in the stored entry, which is why the entry is not const.
 */
#include "app/list_line.h"

#include "base/message_code.h"
#include "base/text_format.h"
#include "charges/cost_rules.h"
#include "charges/full_year.h"
#include "charges/shortened_number.h"
#include "directory/name_substitution.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"

namespace rz {

namespace {

/// Appends value in decimal, right-aligned in width places (wider when it needs more), with
/// padding (blank or '0') in front.
void appendNumber(std::string& text, unsigned value, size_t width, char padding = ' ') {
    // Ten places hold the largest 32-bit unsigned value, 4294967295. The digits come out lowest
    // first and are appended backwards; the do loop makes sure that 0 still gives one digit.
    char digits[10];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // The test also keeps width - count, which is unsigned, from wrapping round for a number wider
    // than its field.
    if (count < width) text.append(width - count, padding);
    while (count > 0) text.push_back(digits[--count]);
}

std::string number(unsigned value, size_t width) {
    std::string text;
    appendNumber(text, value, width);
    return text;
}

// The short date, then hour and minutes: " 5. 3.98    9:05".
void appendDateAndTime(std::string& line, const ChargeEntry& e) {
    line += shortDateText(e.day, e.month, fullYear(e.year) % 100);
    line += "  ";
    appendNumber(line, e.hour, 2);
    line += ':';
    appendNumber(line, e.minute, 2, '0');
}

// Later choices override earlier ones: a directory name wins over the text for compensation
// entries, and that one over the text for an empty number.
std::string numberText(StoredEntry& entry, const ListLineSources& sources) {
    std::string& stored = entry.record.number;
    if (stored.size() > CHARGE_NUMBER_CAPACITY) stored.resize(CHARGE_NUMBER_CAPACITY);
    // The cast keeps bytes from 128 up, negative where char is signed, from being taken for
    // control characters.
    for (char& c : stored)
        if (static_cast<uint8_t>(c) < 32) c = ' ';

    std::string text = shortenedNumber(stored, sources.shortenDigits);
    if (text.empty()) text = "[-- privat --]";
    if (entry.record.callType == CallType::Compensation) text = "[- Ausgleich -]";
    if (sources.numberAssignment && entry.directoryIndex != 0)
        text = substitutedName(sources.directory, entry.directoryIndex, stored);
    return rightAligned(text, NUMBER_FIELD_WIDTH);
}

// Type M: the connection time "h:mm:ss " or "  mm:ss "; other types: the units.
std::string durationOrUnits(const ChargeEntry& e, const CostSettings& costs) {
    // Both forms fill 8 places: 5 minutes 7 seconds give 5:07 with three blanks in front and one
    // behind, and with 1 hour added 1:05:07 and one blank.
    if (e.callType != CallType::Memory) return number(entryUnits(e, costs), UNITS_WIDTH - 1) + " ";
    std::string text;
    if (e.durationHours != 0) {
        text = std::to_string(e.durationHours) + ":";
        if (e.durationMinutes < 10) text += "0";
    } else {
        text = "  ";
        if (e.durationMinutes < 10) text += " ";
    }
    text += std::to_string(e.durationMinutes) + ":";
    if (e.durationSeconds < 10) text += "0";
    text += std::to_string(e.durationSeconds) + " ";
    return text;
}

}  // namespace

std::string buildListLine(StoredEntry& entry, const ListLineSources& sources) {
    const ChargeEntry& e = entry.record;
    static const std::string separator = cp437(" │ ");  // converted once, used on every redraw
    const int project = entryProject(entry, sources.costs);

    std::string line;
    line.reserve(LIST_LINE_LENGTH + 8);
    line += ' ';
    line += static_cast<char>(e.callType);
    line += separator;
    line += rightAligned(sources.subscribers.codes[e.subscriber].name, SUBSCRIBER_NAME_CAPACITY);
    line += separator;
    appendDateAndTime(line, e);
    line += separator;
    line += numberText(entry, sources);
    line += separator;
    line += durationOrUnits(e, sources.costs);
    line += amountText(entryAmount(e, project, sources.costs), AMOUNT_WIDTH);
    line += " ";
    line += sources.costs.currencySymbol;
    line += project != 0 ? number(static_cast<unsigned>(project), 4) : std::string("  --");
    return line;
}

std::string formatListLine(Ui& ui, StoredEntry& entry, const ListLineSources& sources) {
    std::string line = buildListLine(entry, sources);
    // The length in bytes can stand for the length in cells because cp437 has made each separator
    // sign a single byte.
    if (line.size() != LIST_LINE_LENGTH) {
        showMessage(ui, MessageCode::DamagedRecord);
        line.resize(LIST_LINE_LENGTH, ' ');
    }
    return line;
}

}  // namespace rz
