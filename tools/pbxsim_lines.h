#pragma once
// What the PBX simulator prints on the PBX's printer port: connection lines G, K and V in the
// columns the program reads, sum lines, notices, a memory printout, form feeds and damaged
// lines, with the line ends of firmware 1 (LF CR NUL) or firmware 2 (LF CR, E0h escapes).
// Texts are code page 437 bytes.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

/// The moment a connection ended, as the PBX prints it (two-digit year).
struct CallTime {
    int day = 1, month = 1, year = 0, hour = 0, minute = 0;
};

constexpr int AVA = -1;  // no subscriber: the PBX prints "AVA"

struct ChargeCall {
    char kind = 'G';      // 'G', 'K' or 'V'
    int subscriber = 21;  // 0..999, or AVA
    CallTime time;
    std::string number;            // at most 15 characters; empty for a withheld number
    int units = 0;                 // G only
    int64_t amountHundredths = 0;  // G only; at most 9999,99
};

/// " G  21 | 05.03.24  14:27 | 0301234567      |    12 |   1,44": kind at column 2,
/// subscriber 4-6, bars at 8, 26 and (G) 44 and 52, date 10-17, time 20-24, number 28-42,
/// units 46-50 and amount 55-61 (G only; K and V lines end after the number, 42 characters).
std::string chargeLine(const ChargeCall& call);

/// "Tln 21 Einh.:     123 Betrag:     14,76 DM": subscriber 5-6, units 14-20, and the amount
/// in columns 29-37 so that with its comma removed columns 29-36 hold the hundredths.
std::string subscriberSumLine(int subscriber, int64_t units, int64_t amountHundredths);
/// "Anlagen Summe Einh.: ... Betrag: ... DM".
std::string pbxSumLine(int64_t units, int64_t amountHundredths);
/// "Achtung ! " followed by text.
std::string noticeLine(std::string_view text);
std::string formFeedLine();

struct MemoryRecord {
    int subscriber = 21;
    CallTime time;
    int durationHours = 0, durationMinutes = 0, durationSeconds = 0;
    std::string number;
    int units = 0;
    int64_t amountHundredths = 0;
};
/// The header line of a memory printout (it holds " Dauer ").
std::string memoryHeaderLine();
/// One record: subscriber 2-3, date 7-14, time 17-21, duration 25-32, number 45-59,
/// units 63-67, amount 72-78.
std::string memoryLine(const MemoryRecord& record);
/// The report line that ends a memory printout (it begins with "  Tln ").
std::string memoryEndLine(int records);

enum class Damage : uint8_t {
    LostStart,   // the first 3 characters are missing: the first bar stands at column 5
    ExtraStart,  // one character too many in front: the first bar stands at column 9
    BadDigit,    // a digit of the time became a letter
    Truncated,   // the line breaks off after column 30
    Noise,       // the line is garbage of no known kind
};
constexpr int DAMAGE_KINDS = 5;

std::string damagedLine(const std::string& line, Damage damage);

/// line + LF CR NUL + extraNuls further NUL bytes.
std::string firmware1Line(std::string_view line, int extraNuls = 0);
/// line + LF CR; every byte from E0h up is sent as E0h followed by its low five bits.
std::string firmware2Line(std::string_view line);
/// With firmware 2, the one byte the PBX sends when the PC is on its configuration port.
constexpr char CONFIG_PORT_SIGN = '\xE6';

struct GeneratorSettings {
    std::string mix = "GKV";  // letters of the events to choose from, see nextEvent
    int damageEvery = 0;      // every n-th connection line is damaged; 0 = none
    uint32_t seed = 1;
    CallTime start;  // the end of the first connection
};

/// Makes up a plausible day of a small PBX, one event after the other.
class LineGenerator {
  public:
    explicit LineGenerator(const GeneratorSettings& settings);

    /// The lines of the next event, chosen at random among the letters of the mix: G, K, V a
    /// connection line, S a subscriber's sum (of the G lines so far), P the PBX's sum, N a
    /// notice, M a memory printout, F a form feed, D a damaged connection line.
    std::vector<std::string> nextEvent();

  private:
    std::string connection(char kind);
    /// The clock's time; the clock then moves on by 1..maxMinutes.
    CallTime advanceClock(int maxMinutes);
    int pick(int count) { return static_cast<int>(random_() % static_cast<uint32_t>(count)); }

    GeneratorSettings settings_;
    std::mt19937 random_;
    CallTime clock_;
    int connections_ = 0;
    int damages_ = 0;
    int notices_ = 0;
    struct Sum {
        int64_t units = 0, amount = 0;
    };
    std::map<int, Sum> sums_;  // by subscriber, from the G lines sent
};

/// Parses "DD.MM.YY HH:MM"; false when it is no valid moment.
bool parseCallTime(std::string_view text, CallTime& time);

}  // namespace rz
