// The shared data folder as README's set-up makes it, with every party under a user id of its
// own (the test runs as root and switches with setpriv; the ids are numbers nobody uses, without
// /etc/passwd entries): a folder 2770 owned by the service's user and the group G,
//   - the service role (uid S, group G, umask 0007 as UMask= gives it) runs rirezord on the TCP
//     line that pbxsim prints to, which publishes RIREZORD.LOG,
//   - an office user (own uid and primary group, member of G, umask 007) starts the real rirezor
//     in tmux there: its start takes RIREZORD.LOG into a new charge file,
//   - a second office user takes the next batch into the same charge file,
//   - a cron job of a third user writes a report of it into the folder,
// and every file in the folder ends up in the group G, readable and writable by the group and
// closed to others. Without the set-up (the folder 0755 as systemd made it by default, umask
// 022) the office user's rirezor cannot create the charge file: "[4] File nicht gefunden.".
// Skipped unless the test runs as root with setpriv and tmux.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace rz {
namespace {

// The programs as built, relative to the build folder.
const char* const PROGRAMS[] = {"rirezor", "rirezord", "rirezor-report", "tools/pbxsim",
                                "tools/make_demo"};
constexpr size_t RECORD_SIZE = 46;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// Numbers that are neither a user nor a group of this machine.
std::vector<unsigned> unusedIds(size_t count) {
    std::vector<unsigned> ids;
    for (unsigned id = 47011; ids.size() < count && id < 60000; ++id)
        if (getpwuid(id) == nullptr && getgrgid(id) == nullptr) ids.push_back(id);
    return ids;
}

/// One party of the folder: a user id, its primary group and the supplementary group G.
struct Party {
    unsigned uid;
    unsigned gid;
    unsigned group;
    const char* umask;

    /// command run in sh as this party (command must not hold double quotes).
    std::string run(const std::string& command) const {
        return "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(gid) +
               " --groups=" + std::to_string(group) + " -- /bin/sh -c \"umask " + umask + "; " +
               command + "\"";
    }
};

struct FileState {
    bool exists = false;
    unsigned uid = 0;
    unsigned gid = 0;
    unsigned mode = 0;  // permission bits with setgid
};

FileState fileState(const std::string& path) {
    struct stat st {};
    FileState state;
    if (lstat(path.c_str(), &st) != 0) return state;
    return {true, st.st_uid, st.st_gid, static_cast<unsigned>(st.st_mode & 07777)};
}

std::string octal(unsigned mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

/// A call report of the PBX (firmware 2) of subscriber 21 whose units are n.
std::string callLine(int n) {
    std::string units = std::to_string(n);
    units.insert(0, 5 - units.size(), ' ');
    return " G  21 | 03.02.97  14:05 | 0301234567       |" + units + " |     1,45";
}

class SharedFolder : public TmuxSessionTest {
  protected:
    SharedFolder() : TmuxSessionTest(std::chrono::seconds(20)) {}

    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "the shared folder needs several user ids: run as root";
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "setpriv (util-linux) is not installed";
        if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        for (const char* program : PROGRAMS) {
            const std::string built = std::string(RZ_BINARY_DIR) + "/" + program;
            ASSERT_EQ(access(built.c_str(), X_OK), 0)
                << built
                << " is missing: build rirezor, rirezord, rirezor-report, pbxsim, make_demo";
        }
        const std::vector<unsigned> ids = unusedIds(5);
        ASSERT_EQ(ids.size(), 5u);
        const unsigned group = ids[0];             // the group rirezor
        service = {ids[1], group, group, "0007"};  // User=rirezor, Group=rirezor, UMask=0007
        office1 = {ids[2], ids[2], group, "007"};  // usermod -aG rirezor, umask 007
        office2 = {ids[3], ids[3], group, "007"};
        cron = {ids[4], ids[4], group, "007"};
        // The test's folder is root's (0700); the parties have to pass through it.
        ASSERT_EQ(chmod(folder.root().c_str(), 0755), 0);
        // The build folder may be closed to other users (a clone in a folder of mode 0700): the
        // parties run copies of the programs from the test's folder.
        const std::string bin = folder.path("bin");
        ASSERT_EQ(std::system(("install -d -m 0755 '" + bin + "'").c_str()), 0);
        for (const char* program : PROGRAMS)
            ASSERT_EQ(std::system(("install -m 0755 '" + std::string(RZ_BINARY_DIR) + "/" +
                                   program + "' '" + bin + "/'")
                                      .c_str()),
                      0);
        RIREZOR = bin + "/rirezor";
        RIREZORD = bin + "/rirezord";
        REPORT = bin + "/rirezor-report";
        PBXSIM = bin + "/pbxsim";
        MAKE_DEMO = bin + "/make_demo";
    }

    /// install -d as README has it, with owner and group by number.
    void makeDataFolder(const std::string& mode) {
        ASSERT_EQ(std::system(("install -d -m " + mode + " -o " + std::to_string(service.uid) +
                               " -g " + std::to_string(service.group) + " '" + data + "'")
                                  .c_str()),
                  0);
    }

    /// The office user's demo set-up (configuration with receive mode TSR, directory, forms)
    /// without its charge file and its log file: the first start makes the charge file.
    void officeSetUp() {
        ASSERT_EQ(std::system((office1.run("'" + MAKE_DEMO + "' '" + data + "' >/dev/null && rm '" +
                                           data + "/DEMO.GEB' '" + data + "/NEU.LOG'"))
                                  .c_str()),
                  0);
    }

    /// The service receives lines from pbxsim (both as the service's user, over TCP) and
    /// publishes them;
    /// the bytes of the RIREZORD.LOG it leaves.
    std::string receive(const std::vector<std::string>& lines, const std::string& name) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        folder.write(name + ".txt", text);
        const std::string pbxCommand =
            service.run("exec '" + PBXSIM + "' --tcp 0 --file '" + folder.path(name + ".txt") +
                        "' --interval 0 --firmware 2 --delay 200");
        FILE* pbx = popen(pbxCommand.c_str(), "r");
        EXPECT_NE(pbx, nullptr);
        if (pbx == nullptr) return "";
        char first[256] = {};
        const bool named = std::fgets(first, sizeof first, pbx) != nullptr;
        // Over TCP pbxsim waits for the service to connect before it sends, however long the
        // service takes to start (a pseudo-terminal would drop lines sent before it is opened).
        std::string pty = named ? first : "";
        if (!pty.empty() && pty.back() == '\n') pty.pop_back();
        EXPECT_TRUE(pty.starts_with("tcp:")) << "pbxsim named no address: " << pty;
        const std::string log = folder.path(name + ".service.log");
        const int code = std::system(
            (service.run("exec '" + RIREZORD + "' --port '" + pty +
                         "' --baud 9600 --firmware 2 --once --quiet 3000 '" + data + "'") +
             " >'" + log + "' 2>&1")
                .c_str());
        pclose(pbx);
        EXPECT_EQ(code, 0) << folder.read(name + ".service.log");
        EXPECT_TRUE(contains(folder.read(name + ".service.log"), "RIREZORD.LOG"))
            << folder.read(name + ".service.log");
        return folder.read("data/RIREZORD.LOG");
    }

    /// rirezor started by party in the data folder in a fresh tmux session.
    void startRirezor(const std::string& session, const Party& party) {
        std::filesystem::remove(folder.path("after"));
        std::filesystem::remove(folder.path("status"));
        start(session, 80, 50,
              "cd " + data + " && " + party.run("exec env TERM=xterm-256color " + RIREZOR));
    }

    std::string screen() {
        std::string text;
        for (const std::string& line : screenRows()) text += line + "\n";
        return text;
    }

    /// Leaves rirezor with Q; the quit menu, if it opens, with Q; questions to save: no.
    void quitRirezor(const std::string& session) {
        tmux("send-keys -t " + session + " q");
        for (int step = 0; step < 5 && !ended(); ++step) {
            eventually([&] {
                const std::string s = screen();
                return ended() || contains(s, "Quit - Menü") || contains(s, "(J/N)");
            });
            const std::string s = screen();
            if (contains(s, "(J/N)"))
                tmux("send-keys -t " + session + " n");
            else if (contains(s, "Quit - Menü"))
                tmux("send-keys -t " + session + " q");
        }
        ASSERT_TRUE(eventually([&] { return ended(); })) << "rirezor did not end:\n" << screen();
    }

    /// Whether party may read and write path (test(1) checks with the real ids).
    bool mayReadAndWrite(const Party& party, const std::string& path) {
        return std::system(party.run("test -r '" + path + "' && test -w '" + path + "'").c_str()) ==
               0;
    }

    Party service{}, office1{}, office2{}, cron{};
    // The copies of the programs that the parties run.
    std::string RIREZOR, RIREZORD, REPORT, PBXSIM, MAKE_DEMO;
    const std::string data = folder.path("data");
};

TEST_F(SharedFolder, TheServiceOfficeUsersAndCronShareTheFolder) {
    makeDataFolder("2770");
    officeSetUp();
    EXPECT_EQ(octal(fileState(data).mode), "2770");

    // The service publishes the first batch; its file is the group's.
    std::vector<std::string> first;
    for (int n = 1; n <= 5; ++n) first.push_back(callLine(n));
    first.push_back("?? keine Zeile der Anlage ??");
    const std::string batch1 = receive(first, "first");
    ASSERT_EQ(batch1.size(), 5 * RECORD_SIZE);
    // The group reads it (the intake only reads it and renames it away); rirezord's spool takes
    // its rights from the umask, so under UMask=0007 it is 0660.
    const FileState published = fileState(data + "/RIREZORD.LOG");
    EXPECT_EQ(published.uid, service.uid);
    EXPECT_EQ(published.gid, service.group);
    EXPECT_EQ(octal(published.mode), "0660");
    // A line the service does not understand goes to RIREZOR.ERR, which rirezor writes too.
    const FileState damaged = fileState(data + "/RIREZOR.ERR");
    EXPECT_EQ(damaged.uid, service.uid);
    EXPECT_EQ(octal(damaged.mode), "0660");

    // The first office user's start takes it into a new charge file.
    startRirezor("office1", office1);
    ASSERT_TRUE(eventually([&] { return contains(screen(), "Gebührensumme ="); })) << screen();
    EXPECT_FALSE(std::filesystem::exists(data + "/RIREZORD.LOG"));
    quitRirezor("office1");
    EXPECT_EQ(folder.read("status"), "0\n") << screen();
    tmux("kill-session -t office1");
    EXPECT_TRUE(folder.read("data/EURACOM.GEB") == batch1)
        << folder.read("data/EURACOM.GEB").size() / RECORD_SIZE << " records";
    const FileState charges = fileState(data + "/EURACOM.GEB");
    EXPECT_EQ(charges.uid, office1.uid);
    EXPECT_EQ(charges.gid, service.group);  // the folder's group, not the user's own
    EXPECT_EQ(octal(charges.mode), "0660");
    EXPECT_TRUE(mayReadAndWrite(office2, data + "/EURACOM.GEB"));

    // The second office user takes the next batch into the first one's charge file.
    std::vector<std::string> second;
    for (int n = 6; n <= 8; ++n) second.push_back(callLine(n));
    const std::string batch2 = receive(second, "second");
    ASSERT_EQ(batch2.size(), second.size() * RECORD_SIZE);
    startRirezor("office2", office2);
    ASSERT_TRUE(eventually([&] {
        return contains(screen(), "Gebührensumme =") &&
               !std::filesystem::exists(data + "/RIREZORD.LOG");
    })) << screen();
    quitRirezor("office2");
    EXPECT_EQ(folder.read("status"), "0\n") << screen();
    EXPECT_TRUE(folder.read("data/EURACOM.GEB") == batch1 + batch2)
        << folder.read("data/EURACOM.GEB").size() / RECORD_SIZE << " records";
    EXPECT_EQ(fileState(data + "/EURACOM.GEB").uid, office1.uid);  // appended, not replaced

    // A cron job of another member of the group writes a report into the folder.
    const std::string report = data + "/BERICHT.csv";
    ASSERT_EQ(std::system(cron.run("exec '" + REPORT + "' '" + data + "/EURACOM.GEB' '" + report +
                                   "' >/dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_TRUE(contains(folder.read("data/BERICHT.csv"), "0301234567"));
    EXPECT_TRUE(mayReadAndWrite(office1, report));

    // Every file of the folder: the group's, read and write for the group, nothing for others.
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        const FileState state = fileState(entry.path().string());
        EXPECT_EQ(state.gid, service.group) << name;
        EXPECT_EQ(state.mode & 0007, 0u) << name << " " << octal(state.mode);
        EXPECT_EQ(state.mode & 0060, 0060u) << name << " " << octal(state.mode);
        EXPECT_TRUE(mayReadAndWrite(office2, entry.path().string())) << name;
        EXPECT_TRUE(mayReadAndWrite(service, entry.path().string())) << name;
    }
}

// The reviewer's try: README's steps before the shared folder, a folder 0755 of the service's
// user (systemd's default StateDirectoryMode) and a service with umask 022. The office user may
// read RIREZORD.LOG but not create the charge file in the folder, and the start ends.
TEST_F(SharedFolder, WithoutTheSetUpTheOfficeUserCannotCreateTheChargeFile) {
    makeDataFolder("0755");
    // The office user's configuration exists (copied in by the administrator).
    ASSERT_EQ(std::system(("'" + MAKE_DEMO + "' '" + folder.path("demo") + "' >/dev/null && cp '" +
                           folder.path("demo") + "/RIREZOR.DAT' '" + folder.path("demo") +
                           "/DEMO.KWZ' '" + data + "' && chown " + std::to_string(service.uid) +
                           " '" + data + "/RIREZOR.DAT' '" + data + "/DEMO.KWZ'")
                              .c_str()),
              0);
    service.umask = "022";
    const std::string batch = receive({callLine(1)}, "only");
    ASSERT_EQ(batch.size(), RECORD_SIZE);
    EXPECT_EQ(octal(fileState(data + "/RIREZORD.LOG").mode), "0644");

    startRirezor("office", office1);
    // Each message waits for a key; the next one is looked at once the screen has changed. An
    // offer to create the charge file is taken: the folder refuses it all the same.
    std::string shown;
    for (int step = 0; step < 10 && !ended(); ++step) {
        eventually([&] {
            const std::string s = screen();
            return ended() || contains(s, "Weiter mit beliebiger Taste") ||
                   contains(s, "[4] File nicht gefunden.") || contains(s, "(J/N)");
        });
        const std::string before = screen();
        shown += before;
        if (ended()) break;
        tmux(contains(before, "(J/N)") ? "send-keys -t office j" : "send-keys -t office Space");
        eventually([&] { return ended() || screen() != before; });
    }
    ASSERT_TRUE(eventually([&] { return ended(); })) << screen();
    EXPECT_NE(folder.read("status"), "0\n");
    EXPECT_TRUE(contains(shown, "[4] File nicht gefunden.")) << shown;
    EXPECT_FALSE(std::filesystem::exists(data + "/EURACOM.GEB"));
    EXPECT_TRUE(folder.read("data/RIREZORD.LOG") == batch);  // nothing lost: it waits
}

}  // namespace
}  // namespace rz
