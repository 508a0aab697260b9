#include "konvert/konvert_arguments.h"

#include "base/german_text.h"

namespace rz {
namespace {

const std::string SOURCE_EXTENSION = ".GEB";
const std::string TARGET_EXTENSION = ".LOG";

struct SplitName {
    std::string folder;  // up to and including the last "/", may be empty
    std::string file;
};

SplitName splitName(const std::string& name) {
    const auto slash = name.rfind('/');
    if (slash == std::string::npos) return {"", name};
    return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

// On this system "/" begins absolute paths and separates folders, so the options are looked for
// in the file name only ("/home/x-h/mai" is a path), except that a parameter whose one "/" is its
// first character is taken whole: "/?", "/h" and "/help" are options.
bool asksForHelp(const std::string& argument) {
    const auto slash = argument.rfind('/');
    const std::string name =
        slash == 0 || slash == std::string::npos ? argument : argument.substr(slash + 1);
    const std::string upper = upperCaseGerman(name);
    for (const char* option : {"/?", "/H", "-?", "-H"})
        if (upper.find(option) != std::string::npos) return true;
    return false;
}

std::string withExtension(SplitName name, const std::string& extension) {
    name.file = upperCaseGerman(name.file);
    if (name.file.find('.') == std::string::npos) name.file += extension;
    return name.folder + name.file;
}

}  // namespace

KonvertArguments parseArguments(const std::vector<std::string>& arguments) {
    KonvertArguments result;
    if (!arguments.empty() && arguments[0] == "--version") {
        result.version = true;
        return result;
    }
    if (!arguments.empty() && arguments[0] == "--help") {
        result.showHelp = result.linuxHelp = true;
        return result;
    }
    if (arguments.empty() || asksForHelp(arguments[0])) {
        result.showHelp = true;
        return result;
    }
    const SplitName source = splitName(arguments[0]);
    result.source = withExtension(source, SOURCE_EXTENSION);
    if (arguments.size() >= 2) {
        result.target = withExtension(splitName(arguments[1]), TARGET_EXTENSION);
    } else {
        const std::string file = upperCaseGerman(source.file);
        result.target = source.folder + file.substr(0, file.find('.')) + TARGET_EXTENSION;
    }
    return result;
}

}  // namespace rz
