#pragma once
// The command line of rirezor-report, for scripts and cron:
//
//     rirezor-report [options] CHARGEFILE OUTPUT
//     rirezor-report --database CONNINFO [--site NAME]... [options] OUTPUT
//
// OUTPUT ending in ".html" gives the HTML report, ".xlsx" the workbook, ".csv" the CSV (any
// case). The filters are those of the filter menu; without options every entry is shown (the
// filters saved in "RIREZOR.DAT" do not apply, so that a script gets what it asks for). Costs,
// subscriber and project names, groups and the currency come from the "RIREZOR.DAT" of the
// charge file's folder, names of numbers from the directory ("*.KWZ" and its ".KW2") there.
// Numbers are shortened as "RIREZOR.DAT" says, or as --shorten says when it is given.
//
// With --database the rows come from the shared table "calls" (CONNINFO as libpq takes it,
// without a password: libpq reads that from ~/.pgpass, PGPASSFILE or its environment), of the
// sites named with --site or of every site; amounts, names and currency are those the service
// of each site stored. A report of several sites adds a table of the sites and a site column.
//
// Exit codes: 0 written; 1 a file or the database could not be read or written; 2 wrong command
// line; 128 + the signal when SIGTERM, SIGINT or SIGHUP stopped it (no temporary file is left; a
// report that was complete when the signal came stays written).

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "charges/filter_settings.h"
#include "platform/date_time.h"

namespace rz {

constexpr int REPORT_EXIT_OK = 0;
constexpr int REPORT_EXIT_FAILED = 1;
constexpr int REPORT_EXIT_USAGE = 2;
constexpr int REPORT_EXIT_SIGNAL_BASE = 128;

enum class ReportKind { Html, Xlsx, Csv };

struct ReportOptions {
    std::string chargeFile;
    std::string output;
    ReportKind kind = ReportKind::Html;
    std::string
        directoryFile;  // --directory (must be readable); empty: the only "*.KWZ" of the folder
    std::string subscriberText;        // --subscriber as typed; read against the configured names
    FilterSettings filters;            // dates, times and types; bounds not yet computed
    std::optional<int> shortenDigits;  // --shorten 0..9, in place of the configuration's
    std::string database;              // --database CONNINFO; empty: from chargeFile
    std::vector<std::string> sites;    // --site, in the order given; empty: every site
    bool help = false;
    bool version = false;
};

struct ReportCommandLine {
    ReportOptions options;
    std::string error;  // UTF-8; empty when the command line is right
};

/// Reads the arguments (without the program name). today is for --last-month. Dates are
/// "TT.MM.JJ" or "TT.MM.JJJJ" of a day the calendar has, months "MM.JJ" or "MM.JJJJ", a year
/// of four digits from 1980 to 2079; anything else is an error, never another date.
ReportCommandLine readReportCommandLine(const std::vector<std::string>& arguments,
                                        const DateTime& today);

/// The text of --help (UTF-8).
std::string reportUsage();

/// Makes the report the options ask for, made at now; errors and warnings go to errors (UTF-8),
/// a file's error as "rirezor-report: NAME: text". The stop signals are held back meanwhile
/// and looked for between blocks of records. Returns the exit code.
int runReport(const ReportOptions& options, const DateTime& now, std::ostream& errors);

/// readReportCommandLine and runReport: the whole program; today is its clock.
int reportMain(const std::vector<std::string>& arguments, const DateTime& today, std::ostream& out,
               std::ostream& errors);

}  // namespace rz
