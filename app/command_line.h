#pragma once
// The command line of rirezor. The parameters are upper-cased and joined into one text of at
// most 80 characters, and the options are found as substrings of it: any case, with or without
// the slash, run together ("/nocts/gorts") all work. A parameter is taken whole, so that options
// run together in one parameter are all found.
//
//     NOCTS   no check of the PBX's CTS line      GORTS   no RTS control by the program
//     EGS     no data from the PBX's printer port NOFIFO  the 16550 FIFO stays off
//     ? or H  the parameter help, then the end of the program (exit code 1)

#include <string>
#include <vector>

#include "app/program.h"
#include "ui/ui.h"

namespace rz {

constexpr int JOINED_PARAMETERS_LENGTH = 80;

struct CommandLineOptions {
    bool noCtsCheck = false;
    bool noRtsControl = false;
    bool configPortOnly = false;
    bool noFifo = false;
    bool help = false;
};

/// The joined, upper-cased text the options are searched in (arguments in code page 437).
std::string joinedParameters(const std::vector<std::string>& arguments);

CommandLineOptions readCommandLine(const std::vector<std::string>& arguments);

/// Sets the switches of program from the arguments; shows the parameter help and ends the
/// program with exit code 1 when it is asked for. Without arguments nothing changes.
void parseCommandLine(Program& program, const std::vector<std::string>& arguments);

/// What a Linux user asks before any screen is opened: "--help" or "--version" as the only
/// argument.
enum class LinuxRequest { None, Help, Version };
LinuxRequest linuxRequest(const std::vector<std::string>& arguments);
/// The text "rirezor --help" prints (UTF-8): the options, the files and the environment.
std::string commandLineHelpText();

/// The help screen; waits for a key at most 15 seconds.
void showParameterHelp(Ui& ui);

}  // namespace rz
