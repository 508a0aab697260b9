/*
 * Makes the lines that the simulated PBX prints. The layout functions keep no state and turn one
 * record or sum into text, while LineGenerator chooses events by letter and fills the records from
 * its random numbers, one running clock and the sums by subscriber. Because G lines feed the sums
 * that S and P lines print later, the order of events matters. Damage is done to the finished
 * text, and the firmware functions come last: the caller applies them to each line to add the line
 * end.
 */
#include "tools/pbxsim_lines.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "platform/cp437.h"

namespace rz {

namespace {

// Sums are kept under these numbers. The layouts give a subscriber two or three columns, so longer
// numbers would shift or overwrite what follows.
constexpr std::array<int, 7> SUBSCRIBERS = {11, 12, 13, 14, 21, 22, 23};
constexpr std::array<const char*, 10> DIALLED = {
    "0301234567",   "08912345678", "004121345678", "0221987654",    "07114567890",
    "017012345678", "110",         "0699876543",   "0040123456789", "0511123456"};
// The empty entry stands for a call without a number, so that the receiver also meets a blank
// number column.
constexpr std::array<const char*, 5> CALLERS = {"0301112223", "04098765432", "0891234567",
                                                "01719876543", ""};
constexpr std::array<const char*, 3> NOTICES = {
    "Gebuehrenspeicher zu 90% belegt - bitte Daten am Drucker ausgeben",
    "Netzausfall - Uhrzeit neu einstellen", "Drucker nicht bereit - Daten werden gespeichert"};
constexpr int UNIT_PRICE_HUNDREDTHS = 12;
constexpr int MEMORY_RECORDS = 3;

/// Writes text into line from the 1-based column on, widening the line with blanks.
void put(std::string& line, int column, std::string_view text) {
    // Text already in these columns is overwritten, so fields have to be placed in an order where
    // a long one does no harm to its neighbour. An empty text still widens the line up to the
    // column.
    const size_t at = static_cast<size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

// A value wider than the field is not cut: it comes out whole and pushes the text after it to the
// right.
std::string right(int64_t value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string two(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

std::string dateText(const CallTime& t) {
    return two(t.day) + "." + two(t.month) + "." + two(t.year);
}

std::string timeText(const CallTime& t) {
    return two(t.hour) + ":" + two(t.minute);
}

/// Integer part right-aligned in width, a comma, two decimals.
std::string money(int64_t hundredths, int width) {
    // For example, 1234 hundredths in width 4 give "  12,34", so the whole field is three
    // characters wider than width.
    return right(hundredths / 100, width) + "," + two(static_cast<int>(hundredths % 100));
}

int daysInMonth(int month, int year) {
    static constexpr std::array<int, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The two-digit year is enough for the leap years of 2000 to 2099: 24 gives 29 days for
    // February, 25 gives 28, and 0 stands for 2000, a leap year.
    return month == 2 && year % 4 == 0 ? 29 : DAYS[(month - 1) % 12];
}

}  // namespace

// The columns are the format that the receiver reads, so moving one changes the protocol. Only G
// lines get units and an amount; others end after the number column.
std::string chargeLine(const ChargeCall& call) {
    std::string line;
    put(line, 2, std::string(1, call.kind));
    put(line, 4, call.subscriber == AVA ? std::string("AVA") : right(call.subscriber, 3));
    put(line, 8, "| " + dateText(call.time));
    put(line, 20, timeText(call.time));
    put(line, 26, "|");
    put(line, 28, call.number.substr(0, 15));
    line.resize(std::max<size_t>(line.size(), 42), ' ');  // the number column is 15 wide
    if (call.kind == 'G') {
        put(line, 44, "| " + right(call.units, 5) + " |");
        put(line, 55, money(call.amountHundredths, 4));
    }
    return line;
}

// With 120 units and 1440 hundredths, subscriber 11 gives "Tln 11 Einh.:    120 Betrag:    14,40
// DM".
std::string subscriberSumLine(int subscriber, int64_t units, int64_t amountHundredths) {
    return "Tln " + right(subscriber, 2) + " Einh.:" + right(units, 7) +
           " Betrag:" + money(amountHundredths, 6) + " DM";
}

std::string pbxSumLine(int64_t units, int64_t amountHundredths) {
    return "Anlagen Summe Einh.:" + right(units, 8) + " Betrag:" + money(amountHundredths, 7) +
           " DM";
}

std::string noticeLine(std::string_view text) {
    return "Achtung ! " + std::string(text);
}

std::string formFeedLine() {
    return "\f";
}

std::string memoryHeaderLine() {
    std::string line;
    put(line, 2, "Tln");
    put(line, 7, "Datum");
    put(line, 17, "Zeit");
    put(line, 25, "Dauer");
    put(line, 45, "Rufnummer");
    put(line, 63, "Einh.");
    put(line, 72, "Betrag");
    return line;
}

// The fields start at the same columns as the words of memoryHeaderLine, so both have to be
// changed together.
std::string memoryLine(const MemoryRecord& r) {
    std::string line;
    put(line, 2, right(r.subscriber, 2));
    put(line, 7, dateText(r.time));
    put(line, 17, timeText(r.time));
    put(line, 25,
        two(r.durationHours) + ":" + two(r.durationMinutes) + ":" + two(r.durationSeconds));
    put(line, 45, r.number.substr(0, 15));
    put(line, 63, right(r.units, 5));
    put(line, 72, money(r.amountHundredths, 4));
    return line;
}

std::string memoryEndLine(int records) {
    // The text is UTF-8 in the source and is converted, so that the umlaut goes out as the single
    // byte of code page 437.
    return cp437("  Tln  Ende der Speicherausgabe, " + std::to_string(records) + " Datensätze");
}

// Spoils a finished line in one of several ways. The limits on size keep short lines from causing
// an exception or a write past the end.
std::string damagedLine(const std::string& line, Damage damage) {
    switch (damage) {
        case Damage::LostStart:
            return line.substr(std::min<size_t>(3, line.size()));
        case Damage::ExtraStart:
            return "#" + line;
        case Damage::BadDigit: {
            std::string bad = line;
            // In a charge line the time starts at column 20, so index 20 is the second digit of
            // the hour: "14:07" becomes "1O:07" with a letter O.
            if (bad.size() >= 21) bad[20] = 'O';
            return bad;
        }
        case Damage::Truncated:
            return line.substr(0, 30);
        case Damage::Noise:
            return "*~ 4a%&/ 0x3?:=+ )( 77 ;;";
    }
    return line;
}

std::string firmware1Line(std::string_view line, int extraNuls) {
    std::string bytes(line);
    bytes.append("\n\r", 2);
    // One NUL belongs to the line end itself; extraNuls come on top, and a negative number counts
    // as 0.
    bytes.append(static_cast<size_t>(1 + std::max(extraNuls, 0)), '\0');
    return bytes;
}

std::string firmware2Line(std::string_view line) {
    std::string bytes;
    for (const char c : line) {
        const auto b = static_cast<uint8_t>(c);
        // Bytes from E0h up go out as E0h and their low five bits, so E1h becomes E0h 01h. E0h
        // itself is escaped too, or the receiver could not tell it from the start of an escape.
        if (b >= 0xE0) {
            bytes.push_back('\xE0');
            bytes.push_back(static_cast<char>(b & 0x1F));
        } else {
            bytes.push_back(c);
        }
    }
    bytes.append("\n\r", 2);
    return bytes;
}

LineGenerator::LineGenerator(const GeneratorSettings& settings)
    : settings_(settings), random_(settings.seed), clock_(settings.start) {}

// Returns the time before the step, so the first event carries exactly the start time. With a step
// of 10 minutes, 31.12.25 23:55 moves on to 01.01.26 00:05: the minutes carry into the hour, the
// hour into the day, and the loop carries the day into month and year.
CallTime LineGenerator::advanceClock(int maxMinutes) {
    const CallTime current = clock_;
    clock_.minute += 1 + pick(maxMinutes);
    clock_.hour += clock_.minute / 60;
    clock_.minute %= 60;
    clock_.day += clock_.hour / 24;
    clock_.hour %= 24;
    while (clock_.day > daysInMonth(clock_.month, clock_.year)) {
        clock_.day -= daysInMonth(clock_.month, clock_.year);
        if (++clock_.month > 12) {
            clock_.month = 1;
            clock_.year = (clock_.year + 1) % 100;
        }
    }
    return current;
}

// The order of the random choices is part of the result: one more pick, or two exchanged, changes
// all later lines for the same seed.
std::string LineGenerator::connection(char kind) {
    ChargeCall call;
    call.kind = kind;
    call.subscriber = SUBSCRIBERS[pick(SUBSCRIBERS.size())];
    if (kind == 'K' && pick(10) < 7) call.subscriber = AVA;  // nobody took the call
    call.time = advanceClock(20);
    if (kind == 'G') {
        call.number = DIALLED[pick(DIALLED.size())];
        call.units = 1 + pick(40);
        call.amountHundredths = int64_t{call.units} * UNIT_PRICE_HUNDREDTHS;
        // The sums grow before the line may be damaged, so a later S or P line also counts calls
        // that the receiver could not read.
        Sum& sum = sums_[call.subscriber];
        sum.units += call.units;
        sum.amount += call.amountHundredths;
    } else {
        call.number = CALLERS[pick(CALLERS.size())];
    }
    const std::string line = chargeLine(call);
    ++connections_;
    if (settings_.damageEvery > 0 && connections_ % settings_.damageEvery == 0)
        return damagedLine(line, static_cast<Damage>(damages_++ % DAMAGE_KINDS));
    return line;
}

std::vector<std::string> LineGenerator::nextEvent() {
    const char letter =
        settings_.mix.empty() ? 'G' : settings_.mix[pick(static_cast<int>(settings_.mix.size()))];
    switch (letter) {
        case 'K':
        case 'V':
            return {connection(letter)};
        case 'S': {
            int subscriber = SUBSCRIBERS[pick(SUBSCRIBERS.size())];
            // A subscriber with an entry in the sums is preferred. Before the first entry exists,
            // one is picked from the list and the lookup below creates its sum.
            if (!sums_.empty()) {
                auto it = sums_.begin();
                std::advance(it, pick(static_cast<int>(sums_.size())));
                subscriber = it->first;
            }
            const Sum sum = sums_[subscriber];
            return {subscriberSumLine(subscriber, sum.units, sum.amount)};
        }
        case 'P': {
            Sum total;
            for (const auto& [subscriber, sum] : sums_) {
                total.units += sum.units;
                total.amount += sum.amount;
            }
            return {pbxSumLine(total.units, total.amount)};
        }
        case 'N':
            return {noticeLine(NOTICES[notices_++ % NOTICES.size()])};
        case 'F':
            return {formFeedLine()};
        // The records of a printout move the same clock as the connections, but they do not go
        // into the sums.
        case 'M': {
            std::vector<std::string> lines{memoryHeaderLine()};
            for (int i = 0; i < MEMORY_RECORDS; ++i) {
                MemoryRecord r;
                r.subscriber = SUBSCRIBERS[pick(SUBSCRIBERS.size())];
                r.time = advanceClock(10);
                r.durationMinutes = pick(60);
                r.durationSeconds = pick(60);
                r.number = DIALLED[pick(DIALLED.size())];
                r.units = 1 + pick(30);
                r.amountHundredths = int64_t{r.units} * UNIT_PRICE_HUNDREDTHS;
                lines.push_back(memoryLine(r));
            }
            lines.push_back(memoryEndLine(MEMORY_RECORDS));
            return lines;
        }
        default:
            return {connection('G')};
    }
}

bool parseCallTime(std::string_view text, CallTime& time) {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0;
    char end = 0;
    // The length alone does not prove the form: "1.2.25 1:2xyzw" also has 14 characters. The last
    // conversion catches such leftovers, since it would make the count 6 and not 5.
    if (text.size() != 14 || std::sscanf(std::string(text).c_str(), "%2d.%2d.%2d %2d:%2d%c", &day,
                                         &month, &year, &hour, &minute, &end) != 5)
        return false;
    // The month is checked first because daysInMonth uses it as an index. 29.02.24 passes and
    // 29.02.25 does not; time is left unchanged on failure.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(month, year) || hour > 23 ||
        minute > 59)
        return false;
    time = CallTime{day, month, year, hour, minute};
    return true;
}

}  // namespace rz
