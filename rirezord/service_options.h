#pragma once
// The command line of rirezord.

#include <optional>
#include <string>
#include <vector>

#include "platform/serial_device.h"

namespace rz {

// Exit codes (README and the man page list them).
constexpr int EXIT_STOPPED = 0;   // stopped by a signal, or --once has received everything
constexpr int EXIT_USAGE = 1;     // the command line is wrong
constexpr int EXIT_FOLDER = 2;    // the data folder, its configuration or the spool is unusable
constexpr int EXIT_PORT = 3;      // the port is held by another program or refuses its settings;
                                  // with once also: a tcp: connection cannot be made
constexpr int EXIT_DATABASE = 4;  // --load-history: the database cannot be reached or refused it

struct ServiceOptions {
    std::string portName;          // as given: COM1..COM4, a device path or tcp:HOST:PORT
    SerialDeviceSetting port;      // the device it names
    std::optional<unsigned> baud;  // else RIREZOR.DAT's
    std::optional<int> firmware;   // else RIREZOR.DAT's
    bool once = false;             // end when the line has been quiet for quietMs
    int quietMs = 3000;
    std::string folder;
    // The shared table of many sites: libpq's connection string (no password in it), the
    // site's name in it (the host name by default); empty: the charge files only.
    std::string database;
    std::string site;
    bool loadHistory = false;  // load the folder's charge files into the table, then end
};

struct ParsedCommandLine {
    ServiceOptions options;
    bool help = false;
    bool version = false;
    std::string error;  // why the command line is wrong; empty when it is right
};

/// The arguments after the program name.
ParsedCommandLine parseServiceCommandLine(const std::vector<std::string>& arguments);

/// The text of --help (UTF-8).
std::string serviceHelpText();

}  // namespace rz
