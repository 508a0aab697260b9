/*
 * Reads a form template line by line and fills each line in for a bill. Callers open the template,
 * fetch lines with readFormLine and pass each to fillFormLine, which asks for the bracketed fields
 * first and then replaces the $ variables. The BillJob carries the next entry and the extra amount
 * from line to line, so lines must be filled in template order.
 */
#include "reports/form_template.h"

#include <algorithm>
#include <vector>

#include "base/german_text.h"
#include "base/message_code.h"
#include "base/number_input.h"
#include "base/text_format.h"
#include "platform/cp437.h"

namespace rz {

namespace {

constexpr char CTRL_Z = '\x1A';
constexpr std::size_t READ_CHUNK = 4096;

// A line being filled, with a flag per character that tells whether it was inserted (an answer
// or a value): inserted text is never taken for a field or a variable.
struct FilledLine {
    std::string text;
    // Has one flag for each character of text; a change to one must be made to the other, or
    // searches would test the wrong flags.
    std::vector<bool> inserted;

    std::size_t findTemplateChar(char c, std::size_t from) const {
        for (std::size_t i = from; i < text.size(); ++i)
            if (text[i] == c && !inserted[i]) return i;
        return std::string::npos;
    }
    void erase(std::size_t at, std::size_t count) {
        // Cut to what is left of the line, so callers may ask for more than there is. The position
        // itself must not lie past the end.
        count = std::min(count, text.size() - at);
        text.erase(at, count);
        inserted.erase(inserted.begin() + static_cast<long>(at),
                       inserted.begin() + static_cast<long>(at + count));
    }
    void insert(std::size_t at, std::string_view value) {
        text.insert(at, value);
        inserted.insert(inserted.begin() + static_cast<long>(at), value.size(), true);
        // What an insertion pushes beyond the capacity is lost from the end of the line.
        if (text.size() > FORM_LINE_CAPACITY) {
            text.resize(FORM_LINE_CAPACITY);
            inserted.resize(FORM_LINE_CAPACITY);
        }
    }
};

// Refills the buffer; false at the end of the file or on a read error.
bool fillBuffer(FormTemplate& form) {
    if (form.endOfFile) return false;
    form.buffer.resize(READ_CHUNK);
    std::size_t count = 0;
    const int code = form.file.read(form.buffer.data(), READ_CHUNK, count);
    form.buffer.resize(count);
    form.position = 0;
    // ioResult keeps the code, as the false returned here looks the same as a normal end of file.
    if (code != IO_OK) {
        form.ioResult = code;
        form.endOfFile = true;
        form.buffer.clear();
        return false;
    }
    if (count == 0) form.endOfFile = true;
    return count != 0;
}

// The next character of the file; false at its end (a Ctrl-Z ends it as well).
bool nextChar(FormTemplate& form, char& c) {
    if (form.position >= form.buffer.size() && !fillBuffer(form)) return false;
    c = form.buffer[form.position];
    // With the buffer empty and endOfFile set, every later call fails too, so text after the
    // Ctrl-Z is never delivered.
    if (c == CTRL_Z) {
        form.endOfFile = true;
        form.buffer.clear();
        return false;
    }
    ++form.position;
    return true;
}

// Leaves the character in place. It may refill the buffer, so a CR at the end of one chunk still
// finds its LF at the start of the next.
bool peekChar(FormTemplate& form, char& c) {
    if (form.position >= form.buffer.size() && !fillBuffer(form)) return false;
    c = form.buffer[form.position];
    return true;
}

// The value of the variable name (upper case); empty for an unknown name.
std::string variableValue(const std::string& name, BillJob& job, const FormValues& values,
                          const FormDialog& dialog) {
    const FilterSettings& f = values.filters;
    if (name == "DATUM") return values.today;
    if (name == "TLN")
        return f.subscriberFilter == 0 ? "alle" : values.subscribers.codes[f.subscriberFilter].name;
    if (name == "START")
        return f.fromDateActive ? shortDateText(f.fromDay, f.fromMonth, f.fromYear) : "Anfang";
    if (name == "ENDE")
        return f.toDateActive ? shortDateText(f.toDay, f.toMonth, f.toYear) : "Ende";
    if (name == "BETRAG") {
        // Asks until the input reads as a number. The amount stays in the job and goes into each
        // SUMME filled afterwards.
        while (!readRealNumber(dialog.ask("DM.Pf", "Eingabe eines Zusatzbetrages XX.YY"),
                               job.extraAmount))
            dialog.showMessage(MessageCode::WrongInput);
        return amountText(job.extraAmount, 5) + " " + values.currencySymbol;
    }
    // The notice about further entries depends on how many "$*" were filled before this point, so
    // the place of the sum in the template matters.
    if (name == "SUMME")
        return formSumLine(job.extraAmount + values.filteredSum,
                           job.nextEntry <= values.visibleCount, values.currencySymbol);
    // Each "$*" uses up one entry. With 3 visible entries the fourth gives a blank and not an
    // empty string, which fillVariables would report as an unknown variable.
    if (name == "*") {
        if (job.nextEntry > values.visibleCount) return " ";
        return values.listLine(job.nextEntry++).substr(0, FORM_ENTRY_WIDTH);
    }
    return {};
}

void fillPromptFields(FilledLine& line, BillJob& job, const FormDialog& dialog) {
    // Every turn removes a template "[", by erasing it or blanking its field, and brackets in
    // answers are flagged as inserted, so the loop ends.
    for (std::size_t a; (a = line.findTemplateChar('[', 0)) != std::string::npos;) {
        const std::size_t b = line.findTemplateChar(']', a + 1);
        if (b == std::string::npos) {
            dialog.showMessage(MessageCode::FormBracketMissing);
            line.erase(a, 1);
            job.lineError = true;
            continue;
        }
        std::string answer = dialog.ask("", line.text.substr(a + 1, b - a - 1));
        if (answer.size() > FORM_ANSWER_CAPACITY) answer.resize(FORM_ANSWER_CAPACITY);
        // The field becomes blanks of its width, which the answer then overwrites from its
        // start: a short answer keeps the width, a longer one covers the text after the field.
        const std::size_t width = b - a + 1;
        // For "[Name]x" the width is 6: the answer "Jo" gives "Jo", four blanks and the x, while
        // an answer of seven letters covers the x as well.
        line.text.replace(a, width, width, ' ');
        line.erase(a, answer.size());
        line.insert(a, answer);
    }
}

void fillVariables(FilledLine& line, BillJob& job, const FormValues& values,
                   const FormDialog& dialog) {
    // Values are flagged as inserted, so a "$" inside an answer or a value is not expanded.
    for (std::size_t a; (a = line.findTemplateChar('$', 0)) != std::string::npos;) {
        line.erase(a, 1);
        std::size_t end = a;
        while (end < line.text.size() && line.text[end] != ' ' && !line.inserted[end]) ++end;
        // The name ends at a blank, at inserted text or at the end of the line. Characters beyond
        // the name capacity are not looked up and remain in the line after the value.
        const std::string name =
            upperCaseGerman(line.text.substr(a, std::min(end - a, FORM_NAME_CAPACITY)));
        const std::string value = variableValue(name, job, values, dialog);
        // Filling goes on after an error, so further mistakes in the same line are reported too.
        if (value.empty()) {
            dialog.showMessage(MessageCode::FormVariableUnknown);
            job.lineError = true;
        }
        // Unlike a prompt field, a variable keeps no width: the text after it moves by the
        // difference between name and value.
        line.erase(a, name.size());
        line.insert(a, value);
    }
}

}  // namespace

// Resets the reading state, so one FormTemplate can serve for several files in turn.
int openFormTemplate(FormTemplate& form, const std::string& name) {
    form.ioResult = IO_OK;
    form.buffer.clear();
    form.position = 0;
    form.endOfFile = false;
    return form.file.open(name, OpenMode::Read);
}

bool readFormLine(FormTemplate& form, std::string& line) {
    line.clear();
    char c = 0;
    if (!nextChar(form, c)) return false;
    for (;;) {
        if (c == '\n') return true;
        if (c == '\r') {
            char following = 0;
            // Takes the LF of a CR LF pair along, which would otherwise count as an empty line. A
            // lone CR or a lone LF ends a line as well.
            if (peekChar(form, following) && following == '\n') ++form.position;
            return true;
        }
        // Characters beyond the capacity are read but dropped, so the next call starts at the next
        // line.
        if (line.size() < FORM_LINE_CAPACITY) line += c;
        // A last line without a line end still counts; one cut short by a read error does not.
        if (!nextChar(form, c)) return form.ioResult == IO_OK;
    }
}

std::string fillFormLine(std::string_view templateLine, BillJob& job, const FormValues& values,
                         const FormDialog& dialog) {
    FilledLine line;
    line.text = std::string(templateLine.substr(0, FORM_LINE_CAPACITY));
    line.inserted.assign(line.text.size(), false);
    job.lineError = false;
    // Prompts come before variables, so the questions appear first and their answers are already
    // protected when "$" is searched for.
    fillPromptFields(line, job, dialog);
    fillVariables(line, job, values, dialog);
    return job.lineError ? std::string(FORM_ERROR_LINE) : line.text;
}

std::string formSumLine(double total, bool entriesLeft, std::string_view currencySymbol) {
    // The notice with its trailing blanks is 38 characters long, like the blanks that replace it,
    // so the sum stands in the same column either way.
    std::string text =
        entriesLeft ? cp437("(Weitere Einträge s. Beiblatt)        ") : std::string(38, ' ');
    text += cp437("Gebührensumme = ");
    return text + "     " + amountText(total, 8) + " " + std::string(currencySymbol);
}

}  // namespace rz
