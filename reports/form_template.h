#pragma once
// Form templates ("*.FRM"): plain CP437 text files that the user writes with any editor and the
// bill print copies line by line to the printer. A line may hold prompt fields, "[Adresse]",
// whose place takes what the user types at print time, and variables, "$Datum", "$Tln",
// "$Start", "$Ende", "$Betrag", "$*" (the next visible entry) and "$Summe", which take values of
// the current evaluation ("$Start" and "$Ende" the filter's dates as shortDateText writes them,
// " 1. 3.98"). Variable names run up to the next blank and are compared in upper case.
//
// What the user types and what a variable yields is text, never template: a "$" or "[" in an
// answer, a name or a currency symbol is printed as it stands.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/message_code.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_table.h"
#include "platform/dos_file.h"

namespace rz {

constexpr std::string_view FORM_MASK = "*.FRM";
constexpr std::size_t FORM_LINE_CAPACITY = 255;
constexpr std::size_t FORM_ANSWER_CAPACITY = 80;
constexpr std::size_t FORM_NAME_CAPACITY = 20;
constexpr std::size_t FORM_ENTRY_WIDTH = 71;  // "$*" prints this much of a list line
constexpr std::string_view FORM_ERROR_LINE = "< Formularfehler in dieser Zeile >";

/// An open template, read as a DOS text file: lines end with CR LF (a lone CR or LF ends a line
/// as well), a Ctrl-Z ends the file, and a line longer than 255 characters is cut there (the rest
/// of it is skipped).
struct FormTemplate {
    DosFile file;
    int ioResult = IO_OK;  // the first read error
    std::string buffer;
    std::size_t position = 0;
    bool endOfFile = false;
};

/// Opens name for reading; the I/O result code.
int openFormTemplate(FormTemplate& form, const std::string& name);

/// The next line without its line end. False at the end of the file, and after a read error,
/// whose code stays in form.ioResult.
bool readFormLine(FormTemplate& form, std::string& line);

/// The state of one bill job.
struct BillJob {
    double extraAmount = 0;  // "$Betrag", asked for at print time
    int nextEntry = 1;       // visible index that the next "$*" prints
    bool lineError = false;  // the current line could not be filled
};

/// What the variables are made of.
struct FormValues {
    std::string today;  // todayText: "DD.MM.YYYY"
    const FilterSettings& filters;
    const SubscriberTable& subscribers;
    std::string currencySymbol;
    int visibleCount = 0;
    double filteredSum = 0;
    std::function<std::string(int)> listLine;  // the list line of visible index 1..visibleCount
};

/// The questions and messages a template causes: ask shows the input window with a proposal
/// and a prompt and returns the answer; showMessage shows a numbered message.
struct FormDialog {
    std::function<std::string(std::string_view proposal, std::string_view prompt)> ask;
    std::function<void(MessageCode code)> showMessage;
};

/// The line as printed: every prompt field, left to right, replaced by its answer (a short
/// answer padded with blanks to the width of the field, a longer one overwriting the text after
/// it), then every variable by its value; at most 255 characters. A field without "]" (message
/// 32) or a variable without a value (message 35) makes the whole line FORM_ERROR_LINE, and
/// job.lineError tells so. "$Betrag" asks until a number is typed (message 1 otherwise).
std::string fillFormLine(std::string_view templateLine, BillJob& job, const FormValues& values,
                         const FormDialog& dialog);

/// The "$Summe" line for a total: the note on the supplementary sheet when entriesLeft, the
/// total with 2 decimals in 8 places and the currency symbol.
std::string formSumLine(double total, bool entriesLeft, std::string_view currencySymbol);

}  // namespace rz
