// What `cmake --install` puts in place, and the service units as systemd reads them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// A file that cannot be opened gives an empty text, not an error, so callers must notice a missing
// file by other means.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Installs from the build tree into a temporary prefix, so the programs must have been built
// before. The output is discarded, and a failed install shows only in the exit status.
TEST(Install, ProgramsUnitsAndManPages) {
    TempFolder prefix;
    const std::string command = "cmake --install " + std::string(RZ_BINARY_DIR) + " --prefix " +
                                prefix.root() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file :
         {"bin/rirezor", "bin/konvert", "bin/rirezord", "bin/rirezor-report",
          "lib/systemd/system/rirezord.service", "lib/systemd/system/rirezord@.service",
          "share/man/man1/rirezor.1", "share/man/man1/konvert.1", "share/man/man1/rirezord.1",
          "share/man/man1/rirezor-report.1"})
        EXPECT_TRUE(std::filesystem::exists(prefix.path(file))) << file;
}

TEST(ServiceUnits, SystemdAcceptsThem) {
    if (std::system("command -v systemd-analyze >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "systemd-analyze is not installed";
    TempFolder units;
    // Works on copies, leaving the units in the source tree unchanged.
    for (const std::string name : {"rirezord.service", "rirezord@.service"}) {
        std::string text = fileText(std::string(RZ_SOURCE_DIR) + "/contrib/" + name);
        // The unit names the installed binary; here the one just built stands in for it.
        const std::string installed = "/usr/local/bin/rirezord";
        // Has to stop the test here: replace throws when given the npos of a failed search. An
        // unreadable unit, whose text is empty, also ends here.
        ASSERT_NE(text.find(installed), std::string::npos);
        text.replace(text.find(installed), installed.size(), std::string(RZ_BINARY_DIR) + "/rirezord");
        // The temporary stream is closed at the end of this statement, so the unit is complete on
        // disk before systemd-analyze reads it.
        std::ofstream(units.path(name)) << text;
        EXPECT_NE(text.find("Restart=on-failure"), std::string::npos);
        EXPECT_NE(text.find("SupplementaryGroups=dialout"), std::string::npos);
    }
    for (const std::string unit : {"rirezord.service", "rirezord@pbx1.service"}) {
        const std::string log = units.path("verify.log");
        const std::string command = "cd " + units.root() +
                                    " && systemd-analyze verify --man=no ./" + unit + " >" + log +
                                    " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << fileText(log);
        // systemd-analyze can print warnings and still exit with 0, so the log must be empty as
        // well.
        EXPECT_EQ(fileText(log), "") << unit;
    }
}

}  // namespace
}  // namespace rz
