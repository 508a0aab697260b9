// The rirezord binary in a data folder that others write: whatever was planted at the spool's
// name is refused at the start with exit code 2 and a log line naming the file and why, left as
// it was, and nothing is written through it; a pipe there never holds the service up.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "rirezord/spool.h"
#include "tests/rirezord/service_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

struct Planted {
    const char* name;
    // Puts it at path; outside is a file beside the data folder.
    std::function<void(const std::string& path, const std::string& outside)> plant;
    const char* why;
    bool needsRoot = false;
};

void PrintTo(const Planted& planted, std::ostream* out) {
    *out << planted.name;
}

class PlantedSpool : public ServiceFixture, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedSpool, IsRefusedAtTheStartAndLeftAsItWas) {
    const Planted& planted = GetParam();
    if (planted.needsRoot && geteuid() != 0)
        GTEST_SKIP() << "needs root to give the spool to another user";
    TempFolder other;
    const std::string outsideBytes(CHARGE_RECORD_SIZE + 4, 'x');  // a cut would show
    other.write("records", outsideBytes);
    const std::string spool = folder.path(SPOOL_NAME);
    planted.plant(spool, other.path("records"));
    struct stat before {};
    ASSERT_EQ(lstat(spool.c_str(), &before), 0);

    Child service({RIREZORD, "--port", options.portName, "--baud", "9600", "--firmware", "1",
                   "--once", "--quiet", "100", folder.root()});
    EXPECT_EQ(service.wait(5000), EXIT_FOLDER) << service.output();
    EXPECT_NE(service.output().find(std::string("<3>RIREZORD.SPL: ") + planted.why + "\n"),
              std::string::npos)
        << service.output();

    struct stat after {};
    ASSERT_EQ(lstat(spool.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(other.read("records"), outsideBytes);
    EXPECT_FALSE(std::filesystem::exists(other.path("new")));
    EXPECT_FALSE(folder.exists(PUBLISHED_LOG_NAME));
}

INSTANTIATE_TEST_SUITE_P(
    AtTheSpoolName, PlantedSpool,
    ::testing::Values(
        Planted{"LinkToAFileOutside",
                [](const std::string& path, const std::string& outside) {
                    std::filesystem::create_symlink(outside, path);
                },
                "Datei ist eine Verknüpfung, nicht benutzt!"},
        Planted{"DanglingLink",
                [](const std::string& path, const std::string& outside) {
                    std::filesystem::create_symlink(
                        std::filesystem::path(outside).replace_filename("new"), path);
                },
                "Datei ist eine Verknüpfung, nicht benutzt!"},
        // Nobody reads the pipe: an open for writing would wait for a reader for ever.
        Planted{"Pipe",
                [](const std::string& path, const std::string&) {
                    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
                },
                "Keine normale Datei (Gerät oder Pipe), nicht benutzt!"},
        Planted{"FileOfAnotherUser",
                [](const std::string& path, const std::string& outside) {
                    std::filesystem::copy_file(outside, path);
                    ASSERT_EQ(chown(path.c_str(), 4242, 4242), 0);
                },
                "Datei gehört einem anderen Benutzer, nicht benutzt!", true}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rz
