#include "rirezord/service_options.h"

#include <charconv>

namespace rz {

namespace {

template <typename Number>
bool numberOf(const std::string& text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

/// COM1..COM4 as rirezor maps them (RIREZOR_COMn), else a device path or tcp:HOST:PORT.
bool portSetting(const std::string& name, SerialDeviceSetting& setting) {
    SerialError error = SerialError::None;
    if (name.size() == 4 && name.starts_with("COM") && name[3] >= '1' && name[3] <= '4')
        setting = comDeviceSetting(name[3] - '0', error);
    else
        setting = comDeviceSetting(1, name.c_str(), error);
    return error == SerialError::None && (setting.tcp || !setting.path.empty());
}

}  // namespace

ParsedCommandLine parseServiceCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    ServiceOptions& o = parsed.options;
    const auto fail = [&parsed](std::string text) {
        if (parsed.error.empty()) parsed.error = std::move(text);
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const auto value = [&]() -> std::string {
            if (i + 1 < arguments.size()) return arguments[++i];
            fail(a + " needs a value");
            return "";
        };
        if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (a == "--version") {
            parsed.version = true;
        } else if (a == "--once") {
            o.once = true;
        } else if (a == "--port") {
            o.portName = value();
        } else if (a == "--baud") {
            unsigned baud = 0;
            if (!numberOf(value(), baud) || (baud != 2400 && baud != 4800 && baud != 9600))
                fail("--baud takes 2400, 4800 or 9600");
            o.baud = baud;
        } else if (a == "--firmware") {
            int firmware = 0;
            if (!numberOf(value(), firmware) || (firmware != 1 && firmware != 2))
                fail("--firmware takes 1 or 2");
            o.firmware = firmware;
        } else if (a == "--quiet") {
            int ms = 0;
            if (!numberOf(value(), ms) || ms < 1) fail("--quiet takes milliseconds (1 or more)");
            o.quietMs = ms;
        } else if (a.starts_with("-")) {
            fail("unknown option " + a);
        } else if (o.folder.empty()) {
            o.folder = a;
        } else {
            fail("only one data folder may be given");
        }
    }
    if (parsed.help || parsed.version) return parsed;
    if (o.portName.empty())
        fail("--port is required");
    else if (!portSetting(o.portName, o.port))
        fail("--port " + o.portName + ": not COM1..COM4, a device path or tcp:HOST:PORT");
    if (o.folder.empty()) fail("the data folder is required");
    return parsed;
}

std::string serviceHelpText() {
    return "Usage: rirezord --port PORT [options] FOLDER\n"
           "Receives the call reports of the PBX without a screen and hands them to rirezor\n"
           "(receive mode TSR) in FOLDER as whole log files (RIREZORD.LOG).\n"
           "\n"
           "  --port PORT      COM1..COM4 (as RIREZOR_COMn names them), a device path or\n"
           "                   tcp:HOST:PORT\n"
           "  --baud N         2400, 4800 or 9600 (default: RIREZOR.DAT of FOLDER)\n"
           "  --firmware 1|2   the PBX's firmware generation (default: RIREZOR.DAT)\n"
           "  --once           end when the line has been quiet or has gone away (for tests\n"
           "                   and scripts)\n"
           "  --quiet MS       how long the line is quiet for --once (default 3000)\n"
           "  --help, --version\n"
           "\n"
           "Exit codes: 0 stopped (SIGTERM, SIGINT, --once done), 1 wrong command line,\n"
           "2 data folder, configuration or spool unusable, 3 port held by another program\n"
           "or refusing its settings (with --once also a missing device or a tcp: connection\n"
           "that cannot be made).\n";
}

}  // namespace rz
