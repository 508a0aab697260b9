#pragma once
// rirezord --load-history: the charge files of a site's data folder loaded into the shared
// table once (central/history_load.h), with the rows decoded from the folder's settings and
// speed-dial directory as the service decodes its own.

#include "rirezord/service_log.h"
#include "rirezord/service_options.h"

namespace rz {

/// Loads options.folder's charge files as options.site into options.database; returns the
/// exit code (EXIT_STOPPED when done, EXIT_FOLDER, EXIT_DATABASE).
int loadHistoryCommand(const ServiceOptions& options, ServiceLog& log);

}  // namespace rz
