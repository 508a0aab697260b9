/*
 * Checks how raw arguments become a source and a target name or a request for help. The name cases
 * go from UTF-8 into code page 437 before parseArguments sees them, and the names it returns are
 * turned back for the comparison. The help cases hold nothing but ASCII, so they go in as they
 * are.
 */
#include "konvert/konvert_arguments.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace rz {
namespace {

struct NameCase {
    std::vector<std::string> arguments;  // UTF-8
    std::string source, target;          // UTF-8
};

TEST(ParseArguments, AppendsExtensionsDerivesTheTargetAndUpperCasesFileNames) {
    // A derived target is cut at the first dot of the file name, so mai.dat.geb gives MAI.LOG and
    // not MAI.DAT.LOG. A dot with nothing behind it still counts as an extension: "mai." stays
    // "MAI." as the source. A third argument is ignored.
    const NameCase cases[] = {
        {{"DATA"}, "DATA.GEB", "DATA.LOG"},
        {{"data"}, "DATA.GEB", "DATA.LOG"},
        {{"DATA", "OUT"}, "DATA.GEB", "OUT.LOG"},
        {{"DATA.GEB", "C:\\X\\OUT.TXT"}, "DATA.GEB", "C:\\X\\OUT.TXT"},
        {{"mai.dat.geb"}, "MAI.DAT.GEB", "MAI.LOG"},
        {{"mai."}, "MAI.", "MAI.LOG"},
        {{"a", "b", "c"}, "A.GEB", "B.LOG"},
        {{"märz"}, "MÄRZ.GEB", "MÄRZ.LOG"},
        {{"straße.geb", "übersicht"}, "STRAßE.GEB", "ÜBERSICHT.LOG"},
        // Folders stay as typed, and only the file name decides about extensions.
        {{"/srv/daten/mai"}, "/srv/daten/MAI.GEB", "/srv/daten/MAI.LOG"},
        {{"../DATA.GEB"}, "../DATA.GEB", "../DATA.LOG"},
        {{"/srv/v1.2/mai"}, "/srv/v1.2/MAI.GEB", "/srv/v1.2/MAI.LOG"},
        {{"mai", "/srv/Export/aus"}, "MAI.GEB", "/srv/Export/AUS.LOG"},
        {{"/home/user/mai", "/home/user/x.txt"}, "/home/user/MAI.GEB", "/home/user/X.TXT"},
        {{"/srv/daten-hamburg/mai"}, "/srv/daten-hamburg/MAI.GEB", "/srv/daten-hamburg/MAI.LOG"},
        {{"mai", "/?"}, "MAI.GEB", "/?.LOG"},
        {{"/mai"}, "/MAI.GEB", "/MAI.LOG"},
    };
    for (const NameCase& c : cases) {
        std::vector<std::string> arguments;
        for (const auto& a : c.arguments) arguments.push_back(cp437(a));
        const KonvertArguments result = parseArguments(arguments);
        EXPECT_FALSE(result.showHelp) << c.arguments[0];
        EXPECT_EQ(cp437ToUtf8(result.source), c.source) << c.arguments[0];
        EXPECT_EQ(cp437ToUtf8(result.target), c.target) << c.arguments[0];
    }
}

// The option may sit at the end of a longer first argument, as in daten-h, but -h with more
// letters behind it is part of a name: /srv/daten-hamburg/mai is converted in the table above.
TEST(ParseArguments, NoParameterOrAHelpOptionInTheFirstAsksForHelp) {
    const std::vector<std::vector<std::string>> cases = {
        {},     {"/?"},      {"/h"},        {"/H"},        {"/help"},   {"-?"},
        {"-h"}, {"daten-h"}, {"/srv/x/-h"}, {"/?", "out"}, {"x-?.geb"},
    };
    for (const auto& arguments : cases) {
        const KonvertArguments result = parseArguments(arguments);
        EXPECT_TRUE(result.showHelp) << (arguments.empty() ? "(none)" : arguments[0]);
        EXPECT_EQ(result.source, "");
    }
}

}  // namespace
}  // namespace rz
