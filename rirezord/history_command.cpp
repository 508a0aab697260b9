/*
 * Works in two halves: it first gathers everything from the data folder (settings, speed-dial
 * directory, charge records) in memory, then opens the database and inserts the records in one
 * call. A folder, configuration or charge file that cannot be read therefore ends the run before
 * the database is contacted.
 */
#include "rirezord/history_command.h"

#include <string>
#include <vector>

#include "central/call_row.h"
#include "central/calls_table.h"
#include "central/history_load.h"
#include "central/pg_connection.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "config/config_file.h"
#include "config/config_state.h"
#include "directory/speed_dial_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/folder_watch.h"
#include "ui/error_catalog.h"

namespace rz {

int loadHistoryCommand(const ServiceOptions& options, ServiceLog& log) {
    // Must come first: the searches and loads below use names relative to the current folder.
    if (const int entered = enterFolder(options.folder); entered != IO_OK) {
        log.error("Datenordner " + options.folder + ": " + dosErrorText(entered, options.folder));
        return EXIT_FOLDER;
    }
    LogReporter reporter(log);
    ConfigState config;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
    const ConfigLoad load = loadConfiguration(reporter, config, filters, groups, subscribers);
    // Only these two outcomes end the load; after any other it goes on with config as
    // loadConfiguration left it.
    if (load == ConfigLoad::ChecksumWrong || load == ConfigLoad::Unreadable) return EXIT_FOLDER;
    const std::vector<FoundFile> kwz = findFiles("*.KWZ");
    SpeedDialDirectory directory;
    // findFiles sorts by name, so with A.KWZ and B.KWZ present A.KWZ is used, as in the service;
    // with none the name passed is empty.
    loadDirectory(reporter, directory, config.record.pbxModel,
                  kwz.empty() ? std::string() : kwz.front().name);
    const CostSettings costs = costSettingsFromConfig(config.record);
    const ReportSources sources{subscribers, costs, config.record, directory};
    CallRowMaker rows(sources);

    std::vector<ChargeRecordBytes> records;
    std::string failed;
    std::int64_t files = 0;
    if (const int read = readChargeFiles(records, failed, files); read != IO_OK) {
        log.error(failed + ": " + dosErrorText(read, failed));
        return EXIT_FOLDER;
    }
    std::string error, label;
    const PgConnection connection = connectDatabase(options.database, error, label);
    std::int64_t inserted = 0;
    // The order matters: || stops at the first failure, so the table is prepared only over a live
    // connection and rows go in only once it is ready.
    if (!connection || !prepareCallsTable(connection.get(), options.site, rows.currency(), error) ||
        !insertHistory(connection.get(), options.site, rows.currency(), rows, records, inserted,
                       error)) {
        log.error(cp437("Datenbank " + label + ": " + error));
        return EXIT_DATABASE;
    }
    log.info(cp437("Datenbank " + label + ", Standort " + options.site + ": " +
                   std::to_string(records.size()) + " Einträge aus " + std::to_string(files) +
                   " Gebührendateien, " + std::to_string(inserted) + " neu"));
    return EXIT_STOPPED;
}

}  // namespace rz
