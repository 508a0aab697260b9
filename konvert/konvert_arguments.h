#pragma once
// The command line of the converter: konvert <Quelle>[.GEB] [<Ziel>[.LOG]].

#include <string>
#include <vector>

namespace rz {

struct KonvertArguments {
    bool showHelp = false;
    bool linuxHelp = false;  // "--help": the help on standard output, no key, exit code 0
    bool version = false;    // "--version"
    std::string source;      // CP437
    std::string target;
};

/// arguments without the program name, CP437. No argument, or a first argument asking for help
/// ("/?", "/H", "-?" or "-H" in its file name, in any case), sets showHelp. File names are
/// upper-cased; their folders stay as typed, because the file system distinguishes case there.
/// The extension rules look at the file name only: ".GEB" or ".LOG" is appended to a name
/// without "."; a missing target is the source's file name up to its first "." plus ".LOG", in
/// the source's folder. Arguments after the second are ignored. A first argument "--help" or
/// "--version" (exactly) asks for the help or the version as Linux programs give them.
KonvertArguments parseArguments(const std::vector<std::string>& arguments);

}  // namespace rz
