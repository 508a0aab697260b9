/*
 * Prepares the input of a report from the database and leaves the writing to the caller.
 * prepareDatabaseReport runs a chain in which each step needs the one before: check the connection
 * string, connect, list the sites present, reduce the sites asked for to those with rows, resolve
 * the subscriber filter, fetch the currency, and build the title, filter line and rows. A failing
 * step writes one message to errors and ends the chain with an exit code. The connection and the
 * read error stay in report, because the rows refer to them.
 */
#include "rirezor_report/database_report.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "base/german_text.h"
#include "central/call_reader.h"
#include "charges/filter_bounds.h"
#include "charges/subscriber_designation.h"
#include "platform/cp437.h"
#include "reports/report_text.h"

namespace rz {

namespace {

constexpr std::string_view PROGRAM = "rirezor-report: ";

// What the title names: the sites, "Datenbank" when there are none.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "Datenbank" : text;
}

}  // namespace

int prepareDatabaseReport(const ReportOptions& options, const DateTime& now,
                          std::function<bool()> stopRequested, std::ostream& errors,
                          DatabaseReport& report) {
    // Checked before connecting, so that a refused connection string is not used for a connection.
    if (const std::string problem = conninfoProblem(options.database); !problem.empty()) {
        errors << PROGRAM << "--database: " << problem << "\n";
        return REPORT_EXIT_FAILED;
    }
    std::string error, label;
    report.connection = connectDatabase(options.database, error, label);
    if (!report.connection) {
        errors << PROGRAM << "keine Verbindung zur Datenbank: " << error << "\n";
        return REPORT_EXIT_FAILED;
    }
    PGconn* connection = report.connection.get();
    // Captures error by reference, so the message shows what the most recent database call put
    // there.
    const auto failed = [&] {
        errors << PROGRAM << "Datenbank: " << error << "\n";
        return REPORT_EXIT_FAILED;
    };

    std::vector<std::string> present;
    if (!centralSites(connection, present, error)) return failed();
    CallSelection selection;
    selection.sites = options.sites.empty() ? present : options.sites;
    std::vector<std::string> shown;  // the sites asked for that have rows
    // Keeps the order of the request and drops repeats: A, B, A with rows for A alone gives one A
    // and one message for B.
    for (const std::string& site : selection.sites) {
        if (std::find(present.begin(), present.end(), site) == present.end())
            errors << PROGRAM << "Standort " << site << " hat keine Gespräche in der Datenbank\n";
        else if (std::find(shown.begin(), shown.end(), site) == shown.end())
            shown.push_back(site);
    }

    selection.sites = shown;
    SubscriberTable subscribers;
    selection.filters = options.filters;
    if (!options.subscriberText.empty()) {
        // The names are fetched just when a subscriber is given; otherwise the filter line below
        // is made with an empty table.
        if (!centralSubscriberNames(connection, shown, subscribers, error)) return failed();
        const SubscriberDesignation d =
            readSubscriberDesignation(subscribers, upperCaseGerman(cp437(options.subscriberText)));
        if (d.value == 0) {
            errors << PROGRAM << "Teilnehmer nicht erkannt: " << options.subscriberText << "\n";
            return REPORT_EXIT_USAGE;
        }
        // Values from 1 to GROUP_COUNT are groups and are refused here, while runReport accepts
        // them for a charge file.
        if (d.value <= GROUP_COUNT) {
            errors << PROGRAM << "Gruppen stehen nicht in der Datenbank: " << options.subscriberText
                   << "\n";
            return REPORT_EXIT_USAGE;
        }
        selection.filters.subscriberFilter = d.value;
    }
    computeFilterBounds(selection.filters);

    std::string currency;
    if (!centralCurrency(connection, shown, currency, error)) return failed();
    // If no requested site has rows, the title still names the requested ones. The last value is
    // true from two sites on.
    report.input = {joined(shown.empty() ? options.sites : shown),
                    trimmedReportText(reportFilterLine(selection.filters, subscribers)),
                    trimmedReportText(cp437(currency)),
                    {},
                    now,
                    shown.size() > 1};
    report.input.rows =
        centralRows(connection, std::move(selection), report.readError, std::move(stopRequested));
    return REPORT_EXIT_OK;
}

}  // namespace rz
