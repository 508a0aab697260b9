#pragma once
// Damaged lines of the PBX: lines that cannot be read, charge lines whose columns had to be put
// right and charge lines with fields that fail. A PBX at the wrong speed sends nothing else, so
// the user sees the first damaged line and then one count per minute instead of a window per line;
// every damaged line is also kept, with the time it came, in "RIREZOR.ERR" in the current
// folder (code page 437 as received, CR LF), so that nothing the PBX sent is lost unseen.
// The line's control bytes are kept in a visible form (visibleDamagedLine), so that showing
// the file on a terminal or a printer shows them instead of obeying them.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "platform/date_time.h"

namespace rz {

inline constexpr const char* DAMAGED_LINES_NAME = "RIREZOR.ERR";
/// Damaged lines within this time after one that was shown are counted, not shown.
constexpr int64_t DAMAGED_LINES_COUNT_MS = 60'000;

struct DamagedLines {
    int64_t countUntilMs = 0;  // end of the minute of counting; 0 when none runs
    int counted = 0;           // lines counted in it
};

enum class DamagedLineShow {
    Line,    // show the line itself (message 40); the minute of counting begins
    Counted  // counted for the message at the end of the minute
};

/// A damaged line came at nowMs (a monotonic clock).
DamagedLineShow noteDamagedLine(DamagedLines& state, int64_t nowMs);

/// The count of a minute that has ended by nowMs, once (0 while it runs or when none was
/// counted); the next damaged line is then shown again.
int takeCountedDamagedLines(DamagedLines& state, int64_t nowMs);

/// line as "RIREZOR.ERR" keeps it: every control byte (00h..1Fh, 7Fh) and every "<" as "<"
/// with its code in two upper-case hex digits and ">" ("<1B>", "<3C>"), every other byte as
/// received. A "<" in the file thus always begins such a code: the line can be read back
/// exactly, and a "<1B>" the PBX sent as text is not taken for an escape byte.
std::string visibleDamagedLine(std::string_view line);

/// The line of "RIREZOR.ERR" for a damaged line: "dd.mm.yy hh:mm:ss " + the line in its
/// visible form (visibleDamagedLine) + CR LF.
std::string damagedLineRecord(const DateTime& when, std::string_view line);

/// Appends the record of line to "RIREZOR.ERR"; a failure is reported as a file error.
bool appendDamagedLine(Reporter& reporter, const DateTime& when, std::string_view line);

/// The detail of message 42: "n Zeilen, siehe RIREZOR.ERR".
std::string countedDamagedLinesText(int count);

/// One damaged line, as received: its record goes to "RIREZOR.ERR", then the count of a minute
/// that has ended is reported. True when the caller shows the line's own message (its minute
/// of counting begins), false while its minute is counted.
bool keepDamagedLine(Reporter& reporter, DamagedLines& state, int64_t nowMs, const DateTime& when,
                     std::string_view line);

/// The count of a minute that has ended (message 42), when there is one.
void reportCountedDamagedLines(Reporter& reporter, DamagedLines& state, int64_t nowMs);

}  // namespace rz
