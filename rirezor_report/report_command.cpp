/*
 * Turns the command line into options and runs the report they describe. reportMain has
 * OptionReader fill a ReportCommandLine, answers help, version and errors itself, and passes the
 * rest to runReport. That takes its entries either from the database, through
 * prepareDatabaseReport, or from a charge file with the configuration and speed dial directory
 * beside it; both ways end in finishReport, which writes the output and chooses the exit code.
 * Stop signals stay blocked for the whole of runReport and are polled instead. In the charge file
 * way the working directory changes, so the paths of the command line are made absolute first.
 */
#include "rirezor_report/report_command.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "base/error_texts.h"
#include "base/german_text.h"
#include "base/message_code.h"
#include "base/number_input.h"
#include "base/reporter.h"
#include "base/typed_date.h"
#include "central/call_reader.h"
#include "charges/filter_bounds.h"
#include "charges/full_year.h"
#include "charges/shortened_number.h"
#include "charges/subscriber_designation.h"
#include "config/config_file.h"
#include "config/config_state.h"
#include "directory/speed_dial_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "reports/charge_file_entries.h"
#include "reports/csv_report.h"
#include "reports/html_report.h"
#include "reports/report_text.h"
#include "reports/xlsx_report.h"
#include "rirezor_report/database_report.h"

namespace rz {

namespace {

constexpr std::string_view PROGRAM = "rirezor-report: ";

// States options, ranges and exit codes in words, so a change to VALUE_OPTIONS, the year limits,
// the digit limit or the exit codes has to be repeated here by hand.
constexpr std::string_view USAGE = R"(Aufruf: rirezor-report [Optionen] GEBÜHRENDATEI AUSGABE
       rirezor-report --database VERBINDUNG [--site NAME]... [Optionen] AUSGABE

Schreibt einen Bericht über die Gespräche der Gebührendatei (*.GEB): AUSGABE mit der
Endung .html gibt den HTML-Bericht mit Diagrammen, .xlsx eine Arbeitsmappe, .csv eine
CSV-Datei. Kosten, Namen und Währung stammen aus RIREZOR.DAT und dem Kurzwahlverzeichnis
im Ordner der Gebührendatei. Ohne Filter werden alle Gespräche ausgewertet.

Mit --database kommen die Gespräche aus der Tabelle calls der PostgreSQL-Datenbank
(VERBINDUNG wie libpq sie nimmt, ohne Passwort: das steht in ~/.pgpass), mit Beträgen,
Namen und Währung, wie der Dienst des Standorts sie gespeichert hat; --site wählt
Standorte (mehrmals möglich, ohne: alle). Mehrere Standorte geben eine Tabelle je
Standort und eine Spalte Standort.

Optionen (wie im Filter-Menü):
  --from TT.MM.JJ       Gespräche ab diesem Tag (auch TT.MM.JJJJ)
  --to TT.MM.JJ         Gespräche bis zu diesem Tag, einschließlich (auch TT.MM.JJJJ)
  --month MM.JJ         Gespräche dieses Monats (auch MM.JJJJ)
  --last-month          Gespräche des Vormonats (für einen monatlichen Bericht)
  --after HH:MM         Gespräche ab dieser Uhrzeit
  --before HH:MM        Gespräche bis zu dieser Uhrzeit
  --subscriber WER      nur Teilnehmer nn, ein Name (MOD, Fax, AB ...), Gruppe Gr1..Gr3
                        oder Projekt Pxx
  --hide ARTEN          diese Gesprächsarten ausblenden: G, K, V, M (z. B. --hide KV)
  --directory DATEI     dieses Kurzwahlverzeichnis (*.KWZ) statt des einzigen im Ordner
  --shorten N           Rufnummern um N Ziffern kürzen: die letzten N Ziffern als x
                        (0 bis 9, 0 = ganze Rufnummern), statt der Einstellung in RIREZOR.DAT
  --database VERBINDUNG die Gespräche aus der Datenbank statt aus einer Gebührendatei
  --site NAME           nur die Gespräche dieses Standorts (mit --database)
  --help                diese Hilfe
  --version             die Version

Rückgabewerte: 0 geschrieben, 1 Datei oder Datenbank nicht lesbar oder nicht schreibbar,
2 falscher Aufruf, 128 + Signalnummer nach TERM, INT oder HUP (abgebrochen).
)";

// A year of four digits is taken when two digits name it too (80..99 for 1980..1999, 00..79
// for 2000..2079), as the filters keep the two digits.
constexpr int EARLIEST_YEAR = 1980;
constexpr int LATEST_YEAR = 2079;
// Stops the build if fullYear moves its turn of the century: 1980 is kept as 80 and must come back
// as 1980, 2079 is kept as 79 and must come back as 2079.
static_assert(fullYear(EARLIEST_YEAR % 100) == EARLIEST_YEAR &&
              fullYear(LATEST_YEAR % 100) == LATEST_YEAR);
constexpr std::string_view DATE_FORMS = " (TT.MM.JJ oder TT.MM.JJJJ, Jahr 1980 bis 2079)";
constexpr std::string_view MONTH_FORMS = " (MM.JJ oder MM.JJJJ, Jahr 1980 bis 2079)";

std::string lowerCase(std::string text) {
    // The characters go through unsigned char because tolower is undefined for negative values,
    // which the bytes of an umlaut can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, std::string_view end) {
    // The length is compared first; for a text shorter than the ending the subtraction would wrap
    // around to a huge position.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int daysInMonth(int month, int year) {
    int day = 31;
    while (day > 28 && !dateExists(year, month, day)) --day;
    return day;
}

// Sets both date limits and switches them on. Month 2 with year 24 becomes 01.02.24 to 29.02.24;
// the year is widened to 2024 just to find the last day, as the filter stores two digits.
void setMonth(FilterSettings& f, int month, int twoDigitYear) {
    f.fromDateActive = f.toDateActive = true;
    f.fromDay = 1;
    f.toDay = static_cast<std::uint8_t>(daysInMonth(month, fullYear(twoDigitYear)));
    f.fromMonth = f.toMonth = static_cast<std::uint8_t>(month);
    f.fromYear = f.toYear = static_cast<std::uint8_t>(twoDigitYear);
}

// One or two digits of a day or month, within low..high.
std::optional<int> dayOrMonth(std::string_view text, int low, int high) {
    int value = 0;
    // The length limit refuses padded forms such as "007", whose value alone would be within
    // range.
    if (text.empty() || text.size() > 2 || !readWholeNumber(text, value)) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Two digits, or four from EARLIEST_YEAR to LATEST_YEAR: the two digits the filters keep.
std::optional<int> twoDigitYear(std::string_view text) {
    int value = 0;
    if ((text.size() != 2 && text.size() != 4) || !readWholeNumber(text, value))
        return std::nullopt;
    // The range applies to four digits alone. "1979" has to be refused, because its last two
    // digits, 79, would later be read as 2079.
    if (text.size() == 4 && (value < EARLIEST_YEAR || value > LATEST_YEAR)) return std::nullopt;
    return value % 100;
}

// "TT.MM.JJ" or "TT.MM.JJJJ" of a day the calendar has; nothing else is taken for a date.
std::optional<TypedDate> commandLineDate(std::string_view text) {
    const size_t first = text.find('.');
    // Without a first dot this becomes npos as well, so the one check below covers both missing
    // dots. In "1.2.2024" the dots are at 1 and 3, which leaves "1", "2" and "2024" as the parts.
    const size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::optional<int> day = dayOrMonth(text.substr(0, first), 1, 31);
    const std::optional<int> month = dayOrMonth(text.substr(first + 1, second - first - 1), 1, 12);
    const std::optional<int> year = twoDigitYear(text.substr(second + 1));
    // Each part can be within its range and the day still not exist, as with 30.02.24; the
    // calendar check needs the full year because of leap years.
    if (!day || !month || !year || !dateExists(fullYear(*year), *month, *day)) return std::nullopt;
    return TypedDate{static_cast<std::uint8_t>(*day), static_cast<std::uint8_t>(*month),
                     static_cast<std::uint8_t>(*year)};
}

// "MM.JJ" or "MM.JJJJ": the whole month.
bool readMonth(std::string_view text, FilterSettings& f) {
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) return false;
    const std::optional<int> month = dayOrMonth(text.substr(0, dot), 1, 12);
    const std::optional<int> year = twoDigitYear(text.substr(dot + 1));
    // f is changed only once both parts are valid, so a wrong month leaves the filters as they
    // were.
    if (!month || !year) return false;
    setMonth(f, *month, *year);
    return true;
}

// Reads the arguments in one pass into the ReportCommandLine it refers to. A handler reports a
// problem by setting line_.error, which ends the loop before the next argument; the rules about
// combinations are checked after the loop, so that the order of the options does not matter. The
// line and today's date are held by reference and must outlive the reader.
class OptionReader {
  public:
    OptionReader(ReportCommandLine& line, const DateTime& today) : line_(line), today_(today) {}

    // Reads the option name, with its value (from "--name=value" or the next argument).
    void read(const std::vector<std::string>& args) {
        std::vector<std::string> positional;
        bool optionsEnd = false;
        for (size_t i = 0; i < args.size() && line_.error.empty(); ++i) {
            const std::string& arg = args[i];
            // A lone "-" and an empty argument count as positional, as does everything after "--",
            // which lets a file name begin with a dash.
            if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
                positional.push_back(arg);
                continue;
            }
            if (arg == "--") {
                optionsEnd = true;
                continue;
            }
            std::string name = arg, value;
            bool hasValue = false;
            // Splits at the first equals sign only, so that a value may contain more of them:
            // "--database=host=a dbname=b" gives the value "host=a dbname=b".
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                hasValue = true;
            }
            // Returns at once, skipping the checks for missing arguments, so that --help works
            // alone. An unknown option before it has already ended the loop, and then the error is
            // shown instead.
            if (name == "--help" || name == "-h") {
                line_.options.help = true;
                return;
            }
            if (name == "--version") {
                line_.options.version = true;
                return;
            }
            if (name == "--last-month") {
                lastMonth();
                continue;
            }
            const auto handler = VALUE_OPTIONS.find(name);
            if (handler == VALUE_OPTIONS.end()) {
                line_.error = "unbekannte Option " + arg;
                continue;
            }
            // An empty value after "=" counts as given and reaches the handler, which decides
            // whether it will do.
            if (!hasValue) {
                if (i + 1 >= args.size()) {
                    line_.error = name + " braucht einen Wert";
                    continue;
                }
                // The next argument is consumed whatever it looks like: in "--from --to" the text
                // "--to" becomes the value of --from and is then refused as a date.
                value = args[++i];
            }
            (this->*handler->second)(name, value);
        }
        // The checks below must not run after an error, since they would replace its message with
        // a less fitting one, such as a missing output.
        if (!line_.error.empty()) return;
        ReportOptions& o = line_.options;
        if (!o.database.empty()) {
            // The names and costs are the sites' own.
            if (!o.directoryFile.empty() || o.shortenDigits)
                line_.error = "--directory und --shorten gehen nicht mit --database";
            else if (positional.empty())
                line_.error = "AUSGABE fehlt";
            else if (positional.size() > 1)
                line_.error = "zu viele Argumente: " + positional[1];
            else
                o.output = positional[0];
        } else if (!o.sites.empty()) {
            // Tested before the positional arguments are counted, so that a forgotten --database
            // is named as the cause rather than a missing charge file.
            line_.error = "--site geht nur mit --database";
        } else if (positional.size() < 2) {
            line_.error = "GEBÜHRENDATEI und AUSGABE fehlen";
        } else if (positional.size() > 2) {
            line_.error = "zu viele Argumente: " + positional[2];
        } else {
            o.chargeFile = positional[0];
            o.output = positional[1];
        }
        // Needs o.output, which is set just in the branches without an error.
        if (line_.error.empty()) outputKind();
    }

  private:
    using Handler = void (OptionReader::*)(const std::string&, const std::string&);
    // Maps each option that takes a value to its handler; --help, --version and --last-month take
    // none and are treated in read itself.
    static const std::map<std::string, Handler> VALUE_OPTIONS;

    FilterSettings& filters() { return line_.options.filters; }

    // A month fills both date limits, so it tolerates neither another month nor a single date. The
    // flag is set after the test, otherwise the first --month would already conflict with itself.
    void wholeMonthOnce() {
        if (monthSet_ || dateSet_)
            line_.error =
                "--month und --last-month gehen nicht mit --from oder --to oder miteinander";
        monthSet_ = true;
    }
    // Tests monthSet_ but not dateSet_, because --from and --to belong together. With the test in
    // wholeMonthOnce the conflict is found in either order of the options.
    void dateOnce() {
        if (monthSet_)
            line_.error =
                "--month und --last-month gehen nicht mit --from oder --to oder miteinander";
        dateSet_ = true;
    }

    void date(const std::string& name, const std::string& value) {
        dateOnce();
        const std::optional<TypedDate> d = commandLineDate(value);
        if (!d) {
            line_.error = "falsches Datum für " + name + ": " + value + std::string(DATE_FORMS);
            return;
        }
        FilterSettings& f = filters();
        // The handler serves two names in VALUE_OPTIONS, so the other branch is --to. A third name
        // mapped to it would silently set the upper limit.
        if (name == "--from") {
            f.fromDateActive = true;
            f.fromDay = d->day, f.fromMonth = d->month, f.fromYear = d->year;
        } else {
            f.toDateActive = true;
            f.toDay = d->day, f.toMonth = d->month, f.toYear = d->year;
        }
    }

    void time(const std::string& name, const std::string& value) {
        const std::optional<TypedTime> t = readTypedTime(value);
        if (!t) {
            line_.error = "falsche Uhrzeit für " + name + ": " + value + " (HH:MM, 00:00 - 23:59)";
            return;
        }
        FilterSettings& f = filters();
        // As in date, the name selects the limit: --after sets the lower one, and the other branch
        // is --before.
        if (name == "--after") {
            f.fromTimeActive = true;
            f.fromHour = t->hour, f.fromMinute = t->minute;
        } else {
            f.toTimeActive = true;
            f.toHour = t->hour, f.toMinute = t->minute;
        }
    }

    void month(const std::string&, const std::string& value) {
        wholeMonthOnce();
        if (!readMonth(value, filters()))
            line_.error = "falscher Monat für --month: " + value + std::string(MONTH_FORMS);
    }

    void lastMonth() {
        wholeMonthOnce();
        // January steps back into the year before: in January 2024 this gives month 12 and year
        // 2023, and setMonth then covers 01.12.23 to 31.12.23.
        const int month = today_.month == 1 ? 12 : today_.month - 1;
        const int year = today_.month == 1 ? today_.year - 1 : today_.year;
        setMonth(filters(), month, year % 100);
    }

    void subscriber(const std::string&, const std::string& value) {
        if (value.empty()) line_.error = "--subscriber braucht einen Wert";
        // Kept as text, because names can be resolved only with the subscriber table, which is
        // loaded later in runReport or prepareDatabaseReport.
        line_.options.subscriberText = value;
    }

    void hide(const std::string&, const std::string& value) {
        FilterSettings& f = filters();
        // Each letter clears the flag that shows its kind, and the other flags keep their state.
        // "KV" clears incoming and transferred, and a second --hide adds to the first.
        for (const char c : value) {
            switch (std::toupper(static_cast<unsigned char>(c))) {
                case 'G':
                    f.filterOutgoing = false;
                    break;
                case 'K':
                    f.filterIncoming = false;
                    break;
                case 'V':
                    f.filterTransferred = false;
                    break;
                case 'M':
                    f.filterMemory = false;
                    break;
                default:
                    line_.error = "--hide kennt nur G, K, V und M: " + value;
            }
        }
        if (value.empty()) line_.error = "--hide braucht einen Wert";
    }

    void directory(const std::string&, const std::string& value) {
        line_.options.directoryFile = value;
    }

    void shorten(const std::string&, const std::string& value) {
        int digits = 0;
        if (!readWholeNumber(value, digits) || digits > MAX_SHORTENED_DIGITS) {
            line_.error = "falsche Ziffernzahl für --shorten: " + value + " (0 bis 9)";
            return;
        }
        // The option is an optional number, so 0 is a real value: it counts as given and replaces
        // the stored setting, which asks for whole numbers.
        line_.options.shortenDigits = digits;
    }

    void database(const std::string&, const std::string& value) {
        if (value.empty()) line_.error = "--database braucht einen Wert";
        line_.options.database = value;
    }

    void site(const std::string&, const std::string& value) {
        if (value.empty()) line_.error = "--site braucht einen Wert";
        // Sites collect in the order given, whereas a repeated --database replaces the earlier
        // one. Repeats of a site are dropped later by prepareDatabaseReport.
        line_.options.sites.push_back(value);
    }

    void outputKind() {
        // Only this copy is lowered for the comparison, so "Bericht.HTML" is accepted and the file
        // keeps its spelling.
        const std::string out = lowerCase(line_.options.output);
        if (endsWith(out, ".html")) {
            line_.options.kind = ReportKind::Html;
        } else if (endsWith(out, ".xlsx")) {
            line_.options.kind = ReportKind::Xlsx;
        } else if (endsWith(out, ".csv")) {
            line_.options.kind = ReportKind::Csv;
        } else {
            line_.error = "AUSGABE muss auf .html, .xlsx oder .csv enden: " + line_.options.output;
        }
    }

    ReportCommandLine& line_;
    const DateTime& today_;
    // Remember which kind of date option came before; wholeMonthOnce and dateOnce compare them to
    // find a conflict.
    bool monthSet_ = false, dateSet_ = false;
};

// A new option with a value needs an entry here and a handler of the same signature. date and time
// appear twice each and tell their options apart by the name they are passed.
const std::map<std::string, OptionReader::Handler> OptionReader::VALUE_OPTIONS = {
    {"--from", &OptionReader::date},       {"--to", &OptionReader::date},
    {"--after", &OptionReader::time},      {"--before", &OptionReader::time},
    {"--month", &OptionReader::month},     {"--subscriber", &OptionReader::subscriber},
    {"--hide", &OptionReader::hide},       {"--directory", &OptionReader::directory},
    {"--shorten", &OptionReader::shorten}, {"--database", &OptionReader::database},
    {"--site", &OptionReader::site},
};

// What the configuration and directory readers report: errors and messages as lines on the
// error stream, a file error with the name of its file, no progress, no to every question.
class StreamReporter final : public Reporter {
  public:
    explicit StreamReporter(std::ostream& out) : out_(out) {}
    /// The folder the readers' files are in, for the messages (empty: names as they are).
    std::filesystem::path folder;

    void message(MessageCode code, std::string_view detail = {}) override {
        if (code == MessageCode::NoSpeedDialData) return;  // a folder without a directory
        std::string text;
        // Joins the lines of a message with spaces, so that each message takes one line of the
        // error stream.
        for (const std::string& line : messageLines(catalog_, static_cast<int>(code), detail))
            text += (text.empty() ? "" : " ") + line;
        out_ << PROGRAM << cp437ToUtf8(text) << "\n";
    }
    bool dosError(int result, std::string_view name) override {
        // Success returns true without output, which lets a caller test the result of a call
        // directly and leave when it is false.
        if (result == IO_OK) return true;
        // A reader names its file by its name in the folder, shown with the folder, or by a
        // label ("Konfig-File RIREZOR.DAT"), shown as it is.
        const std::filesystem::path path(name);
        std::string shown(name);
        if (!folder.empty() && path.is_relative() && fileExists((folder / path).string()))
            shown = (folder / path).string();
        out_ << PROGRAM << fileErrorText(result, shown) << "\n";
        return false;
    }
    bool askYesNo(std::string_view, bool) override { return false; }
    void progressLine(std::string_view) override {}
    void progressUpdate(std::string_view) override {}
    void progressMark(char) override {}

    /// "NAME: text of the error" (UTF-8; the name as it is on disk).
    static std::string fileErrorText(int result, const std::string& name) {
        // This result belongs to the workbook writer rather than to the I/O errors, so it gets its
        // own text before dosErrorText is asked.
        if (result == WORKBOOK_TOO_MANY_ENTRIES)
            return name + ": zu viele Gespräche für ein Tabellenblatt (höchstens " +
                   std::to_string(WORKBOOK_MAX_ENTRIES) + ")";
        return name + ": " + cp437ToUtf8(dosErrorText(result, {}));
    }

  private:
    std::ostream& out_;
    ErrorCatalogState catalog_;
};

// The files of the charge file's folder are found there, as the program finds them in its own.
class InFolder {
  public:
    // Changes the working directory of the whole process until the object ends, so relative paths
    // taken from the command line must be resolved before it is made. The calls with an error code
    // report failure through ok() instead of throwing.
    explicit InFolder(const std::filesystem::path& folder) {
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        std::filesystem::current_path(folder, error);
        ok_ = !error;
    }
    ~InFolder() {
        std::error_code ignored;
        // A failure to go back is ignored, since a destructor must not throw.
        std::filesystem::current_path(previous_, ignored);
    }
    bool ok() const { return ok_; }

  private:
    std::filesystem::path previous_;
    bool ok_ = false;
};

// The signals that stop the program (systemctl, a shell's Ctrl+C, a closed terminal) are held
// back while it works, so that a report is abandoned between blocks of records, its temporary
// file removed, rather than left behind by a process ended in the middle of writing it.
class HeldStopSignals {
  public:
    // The order decides which signal pending() names when several wait: SIGTERM comes before
    // SIGINT, and SIGINT before SIGHUP.
    static constexpr std::array<int, 3> STOP_SIGNALS = {SIGTERM, SIGINT, SIGHUP};

    HeldStopSignals() {
        sigemptyset(&held_);
        for (const int s : STOP_SIGNALS) sigaddset(&held_, s);
        // A blocked signal stays pending instead of ending the process. The former mask is kept
        // for the destructor, which needs it to tell which signals were blocked already.
        pthread_sigmask(SIG_BLOCK, &held_, &previous_);
    }
    /// Takes a signal that came (it has been answered) and lets the others through again.
    ~HeldStopSignals() {
        sigset_t taken;
        sigemptyset(&taken);
        for (const int s : STOP_SIGNALS)
            if (!sigismember(&previous_, s)) sigaddset(&taken, s);
        const timespec now{};
        // With a waiting time of zero the call returns a pending signal at once or fails when
        // there is none, which ends the loop.
        while (sigtimedwait(&taken, nullptr, &now) > 0) {
        }
        // Must follow the loop above: unblocking while a signal is still pending would deliver it,
        // and its default action would end the process before the exit code is returned.
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    // A copy would take signals and restore the mask a second time, at its own end.
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

    /// The stop signal that came meanwhile, 0 for none.
    int pending() const {
        sigset_t waiting;
        // Looks without taking, so the signal that stopped the reading is still seen when
        // finishReport asks again.
        sigpending(&waiting);
        for (const int s : STOP_SIGNALS)
            if (sigismember(&waiting, s)) return s;
        return 0;
    }

  private:
    sigset_t held_{}, previous_{};
};

int writeReport(ReportKind kind, const std::string& output, const ReportInput& input) {
    switch (kind) {
        case ReportKind::Html:
            return writeHtmlReport(output, input);
        case ReportKind::Xlsx:
            return writeXlsxReport(output, input);
        case ReportKind::Csv:
            return writeCsvReport(output, input);
    }
    // Reached only for a kind outside the three cases, since each of them returns.
    return IO_OK;
}

// Writes the report of input to output (the absolute path of options.output); readError is
// the reason of a failed read from the database.
int finishReport(const ReportOptions& options, const std::string& output, const ReportInput& input,
                 const HeldStopSignals& signals, const std::string& readError,
                 std::ostream& errors) {
    const int result = writeReport(options.kind, output, input);
    // Asked before the result is judged, because an abandoned report can also come back as an
    // error, and the signal is its real cause. SIGINT is 2 and gives 130 with the base of 128,
    // SIGTERM is 15 and gives 143.
    if (const int signal = signals.pending(); signal != 0) {
        errors << PROGRAM << "abgebrochen (Signal " << signal << ")\n";
        return REPORT_EXIT_SIGNAL_BASE + signal;
    }
    // Kept apart from the file errors: the reason lies in readError, and the output file is not at
    // fault.
    if (result == CENTRAL_READ_FAILED) {
        errors << PROGRAM << "Datenbank: " << readError << "\n";
        return REPORT_EXIT_FAILED;
    }
    if (result != IO_OK) {
        // Names the output as it was typed, not by the absolute path used for writing.
        errors << PROGRAM << StreamReporter::fileErrorText(result, options.output) << "\n";
        return REPORT_EXIT_FAILED;
    }
    return REPORT_EXIT_OK;
}

}  // namespace

ReportCommandLine readReportCommandLine(const std::vector<std::string>& arguments,
                                        const DateTime& today) {
    ReportCommandLine line;
    // The reader is a temporary that fills line through its reference. After an error the options
    // may be partly filled, so a caller has to look at error before using them.
    OptionReader(line, today).read(arguments);
    return line;
}

std::string reportUsage() {
    return std::string(USAGE);
}

int runReport(const ReportOptions& options, const DateTime& now, std::ostream& errors) {
    namespace fs = std::filesystem;
    // Declared first and therefore destroyed last: the stop functions below refer to it, and the
    // signals stay held until everything else here is cleaned up.
    const HeldStopSignals signals;
    if (!options.database.empty()) {
        DatabaseReport report;
        const int prepared = prepareDatabaseReport(
            options, now, [&signals] { return signals.pending() != 0; }, errors, report);
        if (prepared != REPORT_EXIT_OK) return prepared;
        // report is a local that stays in place until finishReport returns, as its input refers to
        // its connection and read error.
        return finishReport(options, fs::absolute(options.output).string(), report.input, signals,
                            report.readError, errors);
    }
    // Resolved against the caller's working directory, before InFolder changes it. Started in /a
    // with "x/b.GEB" and "out.csv", the report goes to /a/out.csv and not to /a/x/out.csv.
    const fs::path chargeFile = fs::absolute(options.chargeFile);
    const fs::path output = fs::absolute(options.output);
    const std::string directoryFile = options.directoryFile.empty()
                                          ? std::string()
                                          : fs::absolute(options.directoryFile).string();
    StreamReporter reporter(errors);

    // The charge file is named on the command line: a link to it is followed for reading.
    DosFile probe;
    // Opened just to find an unreadable file early and to report it by the name typed, before the
    // configuration is loaded.
    if (!reporter.dosError(
            probe.open(chargeFile.string(), OpenMode::Read, LinkRule::FollowedForReading),
            options.chargeFile))
        return REPORT_EXIT_FAILED;
    probe.close();
    // A directory the command line names must be there: a report without its names would look
    // right and be wrong.
    if (!directoryFile.empty()) {
        if (!reporter.dosError(probe.open(directoryFile, OpenMode::Read), options.directoryFile))
            return REPORT_EXIT_FAILED;
        probe.close();
    }
    // From here to the end of the function plain file names refer to the charge file's folder,
    // which the search for *.KWZ relies on.
    InFolder folder(chargeFile.parent_path());
    if (!folder.ok()) return REPORT_EXIT_FAILED;
    reporter.folder = chargeFile.parent_path();

    ConfigState config;
    FilterSettings storedFilters;  // the saved filters are the program's, not the script's
    SubscriberGroups groups;
    SubscriberTable subscribers;
    const ConfigLoad loaded =
        loadConfiguration(reporter, config, storedFilters, groups, subscribers);
    if (loaded == ConfigLoad::ChecksumWrong || loaded == ConfigLoad::Unreadable)
        return REPORT_EXIT_FAILED;
    // Has to come after loading, which fills the record, and before the record is used for the
    // costs and the report.
    if (options.shortenDigits)
        config.record.shortenDigits = static_cast<std::uint8_t>(*options.shortenDigits);

    ChargeFileFilter filter{options.filters, groups};
    if (!options.subscriberText.empty()) {
        const SubscriberDesignation d =
            readSubscriberDesignation(subscribers, upperCaseGerman(cp437(options.subscriberText)));
        // Zero means not recognised. Groups are accepted here, because their members were loaded
        // with the configuration and are part of the filter.
        if (d.value == 0) {
            errors << PROGRAM << "Teilnehmer nicht erkannt: " << options.subscriberText << "\n";
            return REPORT_EXIT_USAGE;
        }
        filter.filters.subscriberFilter = d.value;
    }
    // Runs after the subscriber is entered, so that it works on the finished filter settings.
    computeFilterBounds(filter.filters);

    std::string kwz = directoryFile;
    if (kwz.empty()) {
        const std::vector<FoundFile> found = findFiles("*.KWZ");
        // Several directories would leave the choice of names to chance, so the user has to name
        // one. With none, kwz stays empty and the report is made all the same.
        if (found.size() > 1) {
            errors << PROGRAM
                   << "mehrere Kurzwahlverzeichnisse (*.KWZ) im Ordner, bitte eines "
                      "mit --directory nennen\n";
            return REPORT_EXIT_USAGE;
        }
        if (found.size() == 1) kwz = found.front().name;
    }
    SpeedDialDirectory directory;
    loadDirectory(reporter, directory, config.record.pbxModel, kwz);
    // Only a directory named on the command line is required. If the one found in the folder
    // cannot be loaded, the report still goes on.
    if (!directoryFile.empty() && (directory.directoryParts & PART_ONE) == 0)
        return REPORT_EXIT_FAILED;  // its error is reported

    const CostSettings costs = costSettingsFromConfig(config.record);
    const ReportSources sources{subscribers, costs, config.record, directory};
    const ReportInput input =
        entriesReportInput(sources, cp437(chargeFile.filename().string()),
                           reportFilterLine(filter.filters, subscribers),
                           chargeFileEntries(chargeFile.string(), filter, costs, directory,
                                             LinkRule::FollowedForReading,
                                             [&signals] { return signals.pending() != 0; }),
                           now);
    // No database takes part here, so the read error is empty.
    return finishReport(options, output.string(), input, signals, {}, errors);
}

int reportMain(const std::vector<std::string>& arguments, const DateTime& today, std::ostream& out,
               std::ostream& errors) {
    const ReportCommandLine line = readReportCommandLine(arguments, today);
    // Help and version are answered before the error is looked at and go to the normal output with
    // exit code 0; error messages go to the error stream.
    if (line.options.help) {
        out << reportUsage();
        return REPORT_EXIT_OK;
    }
    if (line.options.version) {
        out << "rirezor-report " << RIREZOR_VERSION << "\n";
        return REPORT_EXIT_OK;
    }
    if (!line.error.empty()) {
        errors << PROGRAM << line.error << "\n"
               << "Hilfe: rirezor-report --help\n";
        return REPORT_EXIT_USAGE;
    }
    return runReport(line.options, today, errors);
}

}  // namespace rz
