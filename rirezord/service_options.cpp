/*
 * Turns the argument list into ServiceOptions or the text of a mistake. One pass reads the
 * arguments and checks single values; the checks after it cover what depends on several options,
 * such as site and port. Parsing goes on after a mistake and still fills the options, so a caller
 * must look at the error before using them. The help text repeats defaults and exit codes by hand
 * and has to be changed along with them.
 */
#include "rirezord/service_options.h"

#include <unistd.h>

#include <charconv>

#include "central/pg_connection.h"

namespace rz {

namespace {

// The whole text must be the number: "9600" passes, while "9600x" stops before the x and fails.
// Empty text, a leading blank or plus sign and a value too large for the type fail as well.
template <typename Number>
bool numberOf(const std::string& text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

/// COM1..COM4 as rirezor maps them (RIREZOR_COMn), else a device path or tcp:HOST:PORT.
bool portSetting(const std::string& name, SerialDeviceSetting& setting) {
    SerialError error = SerialError::None;
    // The length is tested first, so name[3] exists when it is read. COM3 gives '3' - '0' = 3;
    // COM10 has five characters and is handed on as a name like a device path.
    if (name.size() == 4 && name.starts_with("COM") && name[3] >= '1' && name[3] <= '4')
        setting = comDeviceSetting(name[3] - '0', error);
    else
        setting = comDeviceSetting(1, name.c_str(), error);
    // A setting without an error still has to name something, either a tcp connection or a path.
    return error == SerialError::None && (setting.tcp || !setting.path.empty());
}

}  // namespace

ParsedCommandLine parseServiceCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    ServiceOptions& o = parsed.options;
    // Keeps the first mistake only, so the order of the checks decides which text the user sees.
    const auto fail = [&parsed](std::string text) {
        if (parsed.error.empty()) parsed.error = std::move(text);
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Takes the next argument and moves i past it, so the loop does not read it again. Even a
        // word with a leading dash counts as the value. At the end of the list the mistake is
        // noted and an empty string returned; a range check that then fails too cannot replace the
        // text.
        const auto value = [&]() -> std::string {
            if (i + 1 < arguments.size()) return arguments[++i];
            fail(a + " braucht einen Wert");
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
                fail("--baud nimmt 2400, 4800 oder 9600");
            o.baud = baud;
        } else if (a == "--firmware") {
            int firmware = 0;
            if (!numberOf(value(), firmware) || (firmware != 1 && firmware != 2))
                fail("--firmware nimmt 1 oder 2");
            o.firmware = firmware;
        } else if (a == "--quiet") {
            int ms = 0;
            if (!numberOf(value(), ms) || ms < 1) fail("--quiet nimmt Millisekunden (1 oder mehr)");
            o.quietMs = ms;
        } else if (a == "--database") {
            o.database = value();
            if (const std::string problem = conninfoProblem(o.database); !problem.empty())
                fail("--database: " + problem);
        } else if (a == "--site") {
            o.site = value();
            if (o.site.empty()) fail("--site braucht einen Namen");
        } else if (a == "--load-history") {
            o.loadHistory = true;
        } else if (a.starts_with("-")) {
            // Reached by any other word with a leading dash, a lone "-" included. A folder with
            // such a name has to be given as ./-name.
            fail("unbekannte Option " + a);
        } else if (o.folder.empty()) {
            o.folder = a;
        } else {
            fail("nur ein Datenordner ist erlaubt");
        }
    }
    // Help and version need neither port nor folder, so they leave before those checks. A mistake
    // noted in the loop stays in the error.
    if (parsed.help || parsed.version) return parsed;
    // When both options are given without a database, the text names --load-history.
    if (o.database.empty() && (o.loadHistory || !o.site.empty()))
        fail(std::string(o.loadHistory ? "--load-history" : "--site") + " braucht --database");
    if (!o.database.empty() && o.site.empty()) {
        // The array is zeroed and gethostname is told of 255 of its 256 bytes, so the name ends in
        // a zero even when it is cut short.
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) o.site = host;
        // Catches a failed call and an empty host name alike.
        if (o.site.empty()) fail("--site fehlt (kein Rechnername)");
    }
    // A port may be left out with --load-history, but one that is given must be valid even then.
    if (o.portName.empty()) {
        if (!o.loadHistory) fail("--port fehlt");  // the history needs no line
    } else if (!portSetting(o.portName, o.port)) {
        fail("--port " + o.portName + ": weder COM1..COM4 noch ein Gerät noch tcp:HOST:PORT");
    }
    if (o.folder.empty()) fail("der Datenordner fehlt");
    return parsed;
}

std::string serviceHelpText() {
    return "Aufruf: rirezord --port PORT [Optionen] ORDNER\n"
           "       rirezord --database VERBINDUNG [--site NAME] --load-history ORDNER\n"
           "Empfängt die Gesprächsmeldungen der TK-Anlage ohne Bildschirm und übergibt sie\n"
           "rirezor (Empfangsmodus TSR) in ORDNER als ganze Log-Dateien (RIREZORD.LOG).\n"
           "\n"
           "  --port PORT      COM1..COM4 (wie RIREZOR_COMn sie nennt), ein Gerät oder\n"
           "                   tcp:RECHNER:PORT\n"
           "  --baud N         2400, 4800 oder 9600 (Vorgabe: RIREZOR.DAT in ORDNER)\n"
           "  --firmware 1|2   die Firmware-Generation der Anlage (Vorgabe: RIREZOR.DAT)\n"
           "  --once           enden, wenn die Leitung still war oder weg ist (für Tests\n"
           "                   und Skripte)\n"
           "  --quiet MS       wie lange die Leitung für --once still ist (Vorgabe 3000)\n"
           "  --database VERBINDUNG\n"
           "                   jeden Eintrag auch in die Tabelle calls der PostgreSQL-\n"
           "                   Datenbank schreiben (postgresql://... oder key=value; das\n"
           "                   Passwort aus ~/.pgpass oder PGPASSFILE)\n"
           "  --site NAME      der Standort in der Tabelle (Vorgabe: der Rechnername)\n"
           "  --load-history   die Gebührendateien (*.GEB) in ORDNER einmal in die Tabelle\n"
           "                   laden und enden\n"
           "  --help           diese Hilfe\n"
           "  --version        die Version\n"
           "\n"
           "Rückgabewerte: 0 beendet (SIGTERM, SIGINT, --once fertig), 1 falscher Aufruf,\n"
           "2 Datenordner, Konfiguration oder Spool unbrauchbar, 3 Port von einem anderen\n"
           "Programm belegt oder Einstellung abgelehnt (mit --once auch ein fehlendes Gerät\n"
           "oder eine tcp:-Verbindung, die nicht zustande kommt), 4 mit --load-history:\n"
           "Datenbank nicht erreichbar oder abgelehnt.\n";
}

}  // namespace rz
