/*
 * Joins all arguments into one upper-cased text, searches it for the switch words and carries the
 * findings into program.receive. The table OPTIONS feeds both the printed help and the help
 * screen, so a switch described there appears in both. linuxRequest stands apart from this: it
 * looks at the untouched arguments, and its help text needs no Ui.
 */
#include "app/command_line.h"

#include "base/german_text.h"
#include "platform/cp437.h"
#include "ui/key_input.h"
#include "ui/screen.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int HELP_WAIT_SECONDS = 15;
constexpr int NORMAL_ATTRIBUTE_COLOUR = 7;  // light grey on black, as the program starts
constexpr int HIGH_INTENSITY_COLOUR = 15;

bool contains(const std::string& text, const char* option) {
    return text.find(option) != std::string::npos;
}

// The options as the parameter help lists them (UTF-8): the switch, then its meaning.
const char* const OPTIONS[][2] = {
    {"        /NOCTS", "   - Keine Überprüfung auf CTS durch die Anlage"},
    {"        /GORTS", "   - Keine Steuerung des RTS durch das Programm"},
    {"        /EGS", "     - Kein Datenempfang vom Druckerport der Anlage"},
    {"        /NoFIFO", "  - FIFO im UART 16550 abschalten"},
};

}  // namespace

LinuxRequest linuxRequest(const std::vector<std::string>& arguments) {
    // Exact spelling and a single argument are required. "--help /EGS" gives None here;
    // readCommandLine would then still find the H and ask for the parameter help.
    if (arguments.size() == 1 && arguments[0] == "--help") return LinuxRequest::Help;
    if (arguments.size() == 1 && arguments[0] == "--version") return LinuxRequest::Version;
    return LinuxRequest::None;
}

std::string commandLineHelpText() {
    std::string text =
        "Aufruf: rirezor [/NOCTS] [/GORTS] [/EGS] [/NoFIFO] [/?]\n\n"
        "Gebührenauswertung im aktuellen Ordner (Gebührendateien *.GEB,\n"
        "Konfiguration RIREZOR.DAT, Kurzwahl *.KWZ und *.KW2, Log-Files *.LOG).\n\n";
    // The table's UTF-8 goes out as it is; the help screen converts the same strings to code page
    // 437.
    for (const auto& option : OPTIONS) text += std::string(option[0]) + option[1] + "\n";
    text +=
        "        /?, /H   - diese Hilfe im Programm\n"
        "\n"
        "   Die Kombination von mehreren Parametern ist ebenfalls möglich.\n"
        "\n"
        "Umgebung: RIREZOR_COM1..RIREZOR_COM4 (serielle Schnittstellen: Gerät oder\n"
        "tcp:HOST:PORT), RIREZOR_LPT1, RIREZOR_LPT2 (Drucker: Gerät oder |Befehl),\n"
        "RIREZOR_LPT1_CHARSET, RIREZOR_LPT2_CHARSET (CP437 oder UTF-8), TERM.\n"
        "Das Terminal braucht mindestens 80 x 25 Zeichen.\n"
        "\n"
        "rirezor --help: diese Hilfe; rirezor --version: die Version.\n"
        "Mehr in man rirezor, man konvert, man rirezord, man rirezor-report.\n";
    return text;
}

std::string joinedParameters(const std::vector<std::string>& arguments) {
    std::string text;
    // Nothing is put between the arguments, so a word may also form across two of them: "/NO" and
    // "CTS" join to "/NOCTS".
    for (const std::string& argument : arguments) text += upperCaseGerman(argument);
    // An option that reaches past the limit is cut and no longer found.
    if (text.size() > JOINED_PARAMETERS_LENGTH) text.resize(JOINED_PARAMETERS_LENGTH);
    return text;
}

CommandLineOptions readCommandLine(const std::vector<std::string>& arguments) {
    const std::string text = joinedParameters(arguments);
    CommandLineOptions options;
    // The searches are independent of each other and of order: "/EGS/NOCTS" sets two flags.
    options.noCtsCheck = contains(text, "NOCTS");
    options.noRtsControl = contains(text, "GORTS");
    options.configPortOnly = contains(text, "EGS");
    options.noFifo = contains(text, "NOFIFO");
    // A single H anywhere is enough, so a new switch word must not contain one; the four words
    // above do not.
    options.help = contains(text, "?") || contains(text, "H");
    return options;
}

void parseCommandLine(Program& program, const std::vector<std::string>& arguments) {
    if (arguments.empty()) return;
    const CommandLineOptions options = readCommandLine(arguments);
    // With at least one argument, these two are set either way: "/EGS" alone switches the CTS
    // check and the RTS control on. The next two change their setting only when their option was
    // found.
    program.receive.ctsCheckEnabled = !options.noCtsCheck;
    program.receive.rtsControlEnabled = !options.noRtsControl;
    if (options.configPortOnly) program.receive.configPortOnly = true;
    if (options.noFifo) program.receive.fifoEnabled = false;
    if (options.help) {
        showParameterHelp(program.ui);
        closeUi(program.ui, 1);
    }
}

void showParameterHelp(Ui& ui) {
    Screen& s = ui.screen;
    // The window spans the whole screen in whatever row count the current mode has, so that
    // clearing leaves nothing of an earlier picture.
    setWindow(s, 1, 1, SCREEN_COLUMNS, screenRows(s));
    setTextColour(s, NORMAL_ATTRIBUTE_COLOUR);
    setBackgroundColour(s, 0);
    clearWindow(s);
    writeLine(s, "");
    writeCentredLine(ui, cp437("Parameterhilfe zum Gebührenprogramm von ZELKOW"));
    writeLine(s, "");
    writeLine(s, cp437("   Sie können das Programm mit folgenden Parametern aufrufen:"));
    writeLine(s, "");
    for (const auto& option : OPTIONS) {
        // The switch is written bright and without a line end, then its meaning follows in grey on
        // the same line.
        setTextColour(s, HIGH_INTENSITY_COLOUR);
        writeText(s, option[0]);
        setTextColour(s, NORMAL_ATTRIBUTE_COLOUR);
        writeLine(s, cp437(option[1]));
    }
    writeLine(s, "");
    writeLine(s, cp437("   Die Kombination von mehreren Parametern ist ebenfalls möglich."));
    writeLine(s, "");
    writeText(s, cp437("   weiter mit beliebiger Taste..."));
    waitForKey(ui, HELP_WAIT_SECONDS);
}

}  // namespace rz
