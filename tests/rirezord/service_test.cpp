// The service on a pseudo-terminal: what it logs and hands over, its command line, a device that
// goes away and comes back, RIREZOR.DAT missing or unusable, its pauses, a tcp: line that cannot
// connect or drops, a stop during the start, a data folder removed or replaced under it, and a
// service killed with SIGKILL at every step of spool write and publication that is started again.

#include "rirezord/service.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "acquisition/pbx_line_decision.h"
#include "acquisition/receive_protocol.h"
#include "config/config_file.h"
#include "config/config_record.h"
#include "directory/speed_dial_file.h"
#include "platform/cp437.h"
#include "rirezord/spool.h"
#include "tests/rirezord/service_fixture.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/recording_reporter.h"

namespace rz {
namespace {

TEST(ServiceCommandLine, OptionsAndTheirErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--port", "/dev/ttyUSB0", "/srv/pbx"}, ""},
        {{"--port", "tcp:10.0.0.5:4001", "--baud", "4800", "--firmware", "1", "--once", "d"}, ""},
        {{"/srv/pbx"}, "--port fehlt"},
        {{"--port", "COM1"}, "der Datenordner fehlt"},
        {{"--port", "tcp:nohost", "d"},
         "--port tcp:nohost: weder COM1..COM4 noch ein Gerät noch tcp:HOST:PORT"},
        {{"--port", "COM1", "--baud", "1200", "d"}, "--baud nimmt 2400, 4800 oder 9600"},
        {{"--port", "COM1", "--firmware", "3", "d"}, "--firmware nimmt 1 oder 2"},
        {{"--port", "COM1", "--verbose", "d"}, "unbekannte Option --verbose"},
        {{"--port", "COM1", "a", "b"}, "nur ein Datenordner ist erlaubt"},
        {{"--port"}, "--port braucht einen Wert"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parseServiceCommandLine(c.arguments);
        EXPECT_EQ(parsed.error, c.error) << c.arguments.front();
    }
    const ParsedCommandLine tcp =
        parseServiceCommandLine({"--port", "tcp:10.0.0.5:4001", "--baud", "4800", "--once", "d"});
    EXPECT_TRUE(tcp.options.port.tcp);
    EXPECT_EQ(tcp.options.port.tcpPort, 4001);
    EXPECT_EQ(tcp.options.baud, 4800u);
    EXPECT_TRUE(tcp.options.once);
    EXPECT_EQ(tcp.options.folder, "d");
    setenv("RIREZOR_COM3", "/dev/ttyUSB7", 1);
    EXPECT_EQ(parseServiceCommandLine({"--port", "COM3", "d"}).options.port.path, "/dev/ttyUSB7");
    unsetenv("RIREZOR_COM3");
    EXPECT_TRUE(parseServiceCommandLine({"--help"}).help);
    EXPECT_TRUE(parseServiceCommandLine({"--version"}).version);
}

// The program answers in German like the others, on standard output, exit code 0.
TEST(ServiceCommandLine, HelpAndVersionOfTheProgram) {
    const auto output = [](const std::string& argument) {
        const std::string command =
            std::string(RZ_BINARY_DIR) + "/rirezord " + argument + " 2>/dev/null; echo $?";
        FILE* pipe = popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        pclose(pipe);
        return text;
    };
    EXPECT_EQ(output("--version"), std::string("rirezord ") + RIREZOR_VERSION + "\n0\n");
    EXPECT_EQ(output("--help"), serviceHelpText() + "0\n");
    EXPECT_EQ(serviceHelpText().substr(0, 41), "Aufruf: rirezord --port PORT [Optionen] O");
}

/// The service in a thread of the test, its log on a pipe.
class RunningService {
  public:
    RunningService(const ServiceOptions& options, ServiceHooks hooks = {})
        : hooks_(std::move(hooks)) {
        EXPECT_EQ(pipe(log_), 0);
        hooks_.stop = &stop_;
        hooks_.ready = [this] { ready_.store(true); };
        thread_ = std::thread([this, options] {
            ServiceLog log(log_[1]);
            code_ = runService(options, log, hooks_);
            close(log_[1]);
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready_.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(ready_.load());
    }
    ~RunningService() { stopAndJoin(); }

    /// Waits (10 s at most) until a log line contains text.
    bool waitForLog(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (text_.find(text) != std::string::npos) return true;
            pollfd p{log_[0], POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(log_[0], buffer, sizeof buffer);
            if (n <= 0) return text_.find(text) != std::string::npos;
            text_.append(buffer, n);
        }
        return false;
    }
    /// Stops it (as SIGTERM does) and returns its exit code; the whole log is then in text().
    int stopAndJoin() {
        if (thread_.joinable()) {
            stop_.store(true);
            thread_.join();
            text_ += readAll(log_[0]);
            close(log_[0]);
        }
        return code_;
    }
    const std::string& text() const { return text_; }

  private:
    ServiceHooks hooks_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    int log_[2] = {-1, -1};
    std::thread thread_;
    int code_ = -1;
    std::string text_;
};

/// The exit code and the log of a service run to its end in the thread of the test.
struct FinishedService {
    int code = -1;
    std::vector<std::string> log;
};

FinishedService runToTheEnd(const ServiceOptions& options, const ServiceHooks& hooks = {}) {
    int log[2];
    EXPECT_EQ(pipe(log), 0);
    ServiceLog serviceLog(log[1]);
    FinishedService finished;
    finished.code = runService(options, serviceLog, hooks);
    close(log[1]);
    finished.log = logLines(readAll(log[0]));
    close(log[0]);
    return finished;
}

/// The service's waits on a clock that the test moves on, counting the pauses of a fixed time.
class TestWaiter final : public ServiceWaiter {
  public:
    int64_t milliseconds() override { return ServiceWaiter::milliseconds() + movedOnMs.load(); }
    void sleepMs(int ms) override {
        ++fixedPauses;
        ServiceWaiter::sleepMs(ms);
    }
    std::atomic<int64_t> movedOnMs{0};
    std::atomic<int> fixedPauses{0};
};

class ServiceTest : public ServiceFixture {
  protected:
    /// Takes the published records until there are count; a batch that waited for the name of
    /// the log file is published by the next start.
    void takeAll(size_t count) {
        take();
        if (taken.size() >= count) return;
        options.once = true;
        options.quietMs = 50;
        RunningService again(options);
        EXPECT_EQ(again.stopAndJoin(), EXIT_STOPPED);
        take();
    }
};

TEST_F(ServiceTest, RecordsAreHandedOverAndLinesThatNeedAPersonAreLogged) {
    {
        RunningService service(options);
        send(numberedLine(1));
        send("Achtung ! Drucker nicht bereit");
        send("Tln 21   Einh.   12   DM    1,45");
        send("Hallo");
        send(numberedLine(2));
        ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(2)));
        EXPECT_EQ(service.stopAndJoin(), EXIT_STOPPED);
        const std::vector<std::string> log = logLines(service.text());
        const auto has = [&log](const std::string& line) {
            return std::find(log.begin(), log.end(), line) != log.end();
        };
        EXPECT_TRUE(
            has("<6>Empfang auf " + options.portName + " mit 9600 Baud, Firmware 1, RTS aktiv"))
            << service.text();
        EXPECT_TRUE(has("<6>" + numberedLine(1)));
        EXPECT_TRUE(has("<4>Hinweis von der TK-Anlage: Achtung ! Drucker nicht bereit"));
        EXPECT_TRUE(has(
            "<4>Gebührensumme der Anlage (Abgleich in rirezor): Tln 21   Einh.   12   DM    1,45"));
        EXPECT_TRUE(has("<4>[26] Antwort der TK-Anlage nicht verstanden >Hallo<"));
        EXPECT_EQ(log.back().substr(0, 10), "<6>beendet");
    }
    EXPECT_NE(folder.read("RIREZOR.ERR").find(" Hallo\r\n"), std::string::npos);
    takeAll(2);
    EXPECT_EQ(taken, (std::vector<int>{1, 2}));
}

TEST_F(ServiceTest, ADeviceThatGoesAwayIsOpenedAgainWhenItIsBack) {
    const std::string link = folder.path("pbx-line");
    std::filesystem::create_symlink(options.portName, link);
    options.portName = options.port.path = link;
    RunningService service(options);
    send(numberedLine(1));
    ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(1)));
    // The adapter is pulled. Its name goes first: the number of a pseudo-terminal is soon given
    // to another one (another test's terminal), which the service must not open in its place.
    std::filesystem::remove(link);
    pbx.reset();
    ASSERT_TRUE(service.waitForLog("<4>" + link + ": Verbindung unterbrochen"));

    std::string path;
    SerialError error = SerialError::OpenFailed;
    pbx = openPseudoTerminal(path, error);
    ASSERT_NE(pbx, nullptr);
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(service.waitForLog("<6>" + link + ": wieder offen, RTS aktiv"));
    send(numberedLine(2));
    ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(2)));
    EXPECT_EQ(service.stopAndJoin(), EXIT_STOPPED);
    takeAll(2);
    EXPECT_EQ(taken, (std::vector<int>{1, 2}));
    // Logged once each, not once per attempt to open it again.
    EXPECT_EQ(std::count(service.text().begin(), service.text().end(), '\n'),
              static_cast<long>(logLines(service.text()).size()));
}

TEST_F(ServiceTest, APortHeldByAnotherProgramEndsTheStartWithItsPid) {
    SerialError error = SerialError::OpenFailed;
    int holder = 0;
    auto held = openSerialDevice(options.port, error, holder);
    ASSERT_NE(held, nullptr);
    const FinishedService run = runToTheEnd(options);
    EXPECT_EQ(run.code, EXIT_PORT);
    EXPECT_EQ(run.log.back(), "<3>Port " + options.portName + ": Gerät belegt durch Prozess " +
                                  std::to_string(getpid()));
}

TEST_F(ServiceTest, RepairedAndFieldFailedLinesAreDamagedLinesWhoseEntriesAreStored) {
    const std::string slipped = numberedLine(1).substr(4);
    std::string badMonth = numberedLine(2);
    badMonth.replace(12, 2, "xx");
    {
        RunningService service(options);
        for (const std::string& line : {slipped, badMonth, std::string("Hallo"), numberedLine(3)})
            send(line);
        ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(3)));
        service.stopAndJoin();
        // The first damaged line of the minute is logged, the others are counted; the count
        // comes with the stop, which ends the minute.
        std::vector<std::string> warnings;
        for (const std::string& line : logLines(service.text()))
            if (line.starts_with("<4>")) warnings.push_back(line);
        EXPECT_EQ(warnings,
                  (std::vector<std::string>{"<4>Konfig-File RIREZOR.DAT: Datei nicht gefunden!",
                                            "<4>[35] Übertragungsfehler, Daten restauriert",
                                            "<4>[28] Weitere Zeilen der TK-Anlage nicht verstanden "
                                            "2 Zeilen, siehe RIREZOR.ERR"}))
            << service.text();
    }
    std::string kept;  // RIREZOR.ERR without the times of the lines
    for (const std::string& line : logLines(folder.read("RIREZOR.ERR")))
        kept += line.substr(18) + "\n";
    EXPECT_EQ(kept, slipped + "\r\n" + badMonth + "\r\n" + "Hallo\r\n");
    takeAll(3);
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3}));
}

TEST_F(ServiceTest, TheTextProtocolNamesTargetsFromTheDirectoryReadAgainWhenItChanges) {
    // The service leaves the current folder in its data folder (that of an earlier test may be
    // gone), so the files are written from there too.
    ASSERT_EQ(chdir(folder.root().c_str()), 0);
    RecordingReporter reporter;
    ConfigState config;
    config.record = defaultConfigRecord();
    config.record.receiveProtocol = PROTOCOL_TEXT;
    ASSERT_TRUE(saveConfiguration(reporter, config, {}, {}, {}));
    SpeedDialDirectory directory;
    directory.entries.assign(SPEED_DIAL_ENTRIES + 1, SpeedDialEntry{});
    directory.directoryParts = PART_ONE;
    directory.directoryBaseName = "ANLAGE";
    const auto saveWithName = [&](const std::string& name) {
        directory.entries[7] = {"0301234567", name + '\0'};
        ASSERT_TRUE(saveSpeedDialFile(reporter, directory, 0));
    };
    saveWithName("Zentrale");

    RunningService service(options);
    send(numberedLine(1));
    ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(1)));
    saveWithName("Vertrieb");
    send(numberedLine(2));
    ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(2)));
    EXPECT_EQ(service.stopAndJoin(), EXIT_STOPPED);
    EXPECT_EQ(folder.read("GEB-PROT.TXT"),
              "Typ;Tln;Zeit;Datum;Name;Rufnummer.;TE;Betrag;KWZ;Projekt\r\n"
              "G; 21;14:05;03.02.97;Zentrale;0301234567;    1;   1,45;#106;\r\n"
              "G; 21;14:05;03.02.97;Vertrieb;0301234567;    2;   1,45;#106;\r\n");
    EXPECT_NE(service.text().find("<6>Kurzwahlverzeichnis neu gelesen\n"), std::string::npos)
        << service.text();
}

TEST_F(ServiceTest, AStopDuringTheStartEndsItBeforeReadyWithoutOpeningTheLine) {
    Spool left;  // records a stopped service left
    ASSERT_EQ(openSpool(left, folder.root()), IO_OK);
    const ChargeEntry record = decidePbxLine(numberedLine(1), false, {}).logEntry().value();
    const std::vector<ChargeEntry> records(2, record);
    ASSERT_EQ(appendToSpool(left, records), IO_OK);
    closeSpool(left);

    std::atomic<bool> stop{false};
    bool ready = false;
    ServiceHooks hooks;
    hooks.stop = &stop;
    hooks.ready = [&] { ready = true; };
    // SIGTERM comes while the start publishes what was left.
    hooks.spoolStep = [&](SpoolStep step) {
        if (step == SpoolStep::Published) stop.store(true);
    };
    const FinishedService run = runToTheEnd(options, hooks);
    EXPECT_EQ(run.code, EXIT_STOPPED);
    EXPECT_FALSE(ready);
    EXPECT_EQ(run.log, (std::vector<std::string>{
                           "<4>Konfig-File RIREZOR.DAT: Datei nicht gefunden!",
                           "<6>2 Einträge aus RIREZORD.SPL warten auf die Übergabe",
                           "<6>2 Einträge an rirezor übergeben (RIREZORD.LOG)", "<6>beendet"}));
}

TEST_F(ServiceTest, AFolderThatIsNotThereEndsTheStart) {
    options.folder = folder.path("gone");
    const FinishedService run = runToTheEnd(options);
    EXPECT_EQ(run.code, EXIT_FOLDER);
    EXPECT_EQ(run.log, std::vector<std::string>{"<3>Datenordner " + options.folder +
                                                ": Pfad nicht gefunden!"});
}

TEST_F(ServiceTest, RirezorDatIsAWarningWhenTheServiceRunsOnWithoutItAndAnErrorWhenItEnds) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> make;
        std::string firstLine;
        int code;
    };
    const Case cases[] = {
        {"missing", [](const TempFolder&) {}, "<4>Konfig-File RIREZOR.DAT: Datei nicht gefunden!",
         EXIT_STOPPED},
        {"a folder",
         [](const TempFolder& data) {
             std::filesystem::create_directory(data.path("RIREZOR.DAT"));
         },
         "<4>Konfig-File RIREZOR.DAT: ist ein Ordner, keine Datei", EXIT_STOPPED},
        {"wrong checksum",
         [](const TempFolder& data) {
             ConfigRecord record = defaultConfigRecord();
             record.checksum = static_cast<uint8_t>(configChecksum(encodeConfigRecord(record)) + 1);
             const ConfigRecordBytes image = encodeConfigRecord(record);
             data.write("RIREZOR.DAT", std::string(image.begin(), image.end()));
         },
         "<3>[41] Prüfsumme in der Konfigurationsdatei falsch", EXIT_FOLDER},
    };
    for (const Case& c : cases) {
        TempFolder data;
        c.make(data);
        options.folder = data.root();
        std::atomic<bool> stop{false};
        ServiceHooks hooks;
        hooks.stop = &stop;
        hooks.ready = [&stop] { stop.store(true); };  // the start is what counts here
        const FinishedService run = runToTheEnd(options, hooks);
        EXPECT_EQ(run.code, c.code) << c.name;
        ASSERT_FALSE(run.log.empty()) << c.name;
        EXPECT_EQ(run.log.front(), c.firstLine) << c.name;
    }
}

TEST_F(ServiceTest, WhileTheLineIsOpenTheServiceWaitsForItsBytesNotForAFixedTime) {
    TestWaiter waiter;
    ServiceHooks hooks;
    hooks.waiter = &waiter;
    RunningService service(options, hooks);
    for (int n = 1; n <= 3; ++n) {
        send(numberedLine(n));
        ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(n)));
    }
    EXPECT_EQ(service.stopAndJoin(), EXIT_STOPPED);
    // Each pause ended when the reader thread had bytes (or after its longest time).
    EXPECT_EQ(waiter.fixedPauses.load(), 0);
}

// ---- A tcp: line ----

class ServiceTcpTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        options.portName = "tcp:127.0.0.1:" + std::to_string(port);
        options.port = SerialDeviceSetting{true, "", "127.0.0.1", port, ""};
    }
    const uint16_t port = freeLoopbackPort();
};

TEST_F(ServiceTcpTest, WithOnceAConnectionThatCannotBeMadeEndsTheStartWithExitCode3) {
    options.once = true;
    const FinishedService run = runToTheEnd(options);
    EXPECT_EQ(run.code, EXIT_PORT);
    EXPECT_EQ(run.log,
              (std::vector<std::string>{"<4>Konfig-File RIREZOR.DAT: Datei nicht gefunden!",
                                        "<3>Port " + options.portName + ": Verbindung abgelehnt"}));
}

TEST_F(ServiceTcpTest, AConnectionThatCannotBeMadeIsNamedEveryFiveMinutesAndWhenItIsBack) {
    TestWaiter waiter;
    ServiceHooks hooks;
    hooks.waiter = &waiter;
    const std::string refused = "<4>Port " + options.portName + ": Verbindung abgelehnt - warte";
    std::string text;
    {
        RunningService service(options, hooks);  // ready once the first attempt was refused
        ASSERT_TRUE(service.waitForLog(refused + " auf die Verbindung"));
        waiter.movedOnMs += 5 * 60'000;
        ASSERT_TRUE(service.waitForLog(refused + " seit 5 Minuten auf die Verbindung"));
        waiter.movedOnMs += 5 * 60'000;
        ASSERT_TRUE(service.waitForLog(refused + " seit 10 Minuten auf die Verbindung"));

        LoopbackListener server(port);
        ASSERT_TRUE(server.ok());
        int peer = server.accept();
        ASSERT_GE(peer, 0);
        ASSERT_TRUE(service.waitForLog("RTS aktiv"));
        const std::string line = numberedLine(1) + std::string("\n\r\0", 3);
        ASSERT_EQ(write(peer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ASSERT_TRUE(service.waitForLog("<6>1 Einträge an rirezor übergeben"));
        close(peer);  // the server drops the connection and takes the next one
        peer = server.accept();
        ASSERT_GE(peer, 0);
        ASSERT_TRUE(service.waitForLog(": wieder verbunden"));
        EXPECT_EQ(service.stopAndJoin(), EXIT_STOPPED);
        close(peer);
        text = service.text();
    }
    EXPECT_EQ(logLines(text),
              (std::vector<std::string>{
                  "<4>Konfig-File RIREZOR.DAT: Datei nicht gefunden!",
                  refused + " auf die Verbindung",
                  refused + " seit 5 Minuten auf die Verbindung",
                  refused + " seit 10 Minuten auf die Verbindung",
                  "<6>Empfang auf " + options.portName + " mit 9600 Baud, Firmware 1, RTS aktiv",
                  "<6>" + numberedLine(1),
                  "<6>1 Einträge an rirezor übergeben (RIREZORD.LOG)",
                  "<4>" + options.portName + ": Verbindung unterbrochen",
                  "<6>" + options.portName + ": wieder verbunden",
                  "<6>beendet",
              }));
}

// ---- The data folder removed or replaced under the running service ----

struct FolderReplacement {
    const char* name;
    bool renamedAway;            // else removed with everything in it
    bool givenRelative = false;  // started with a path relative to the current folder
};

void PrintTo(const FolderReplacement& replacement, std::ostream* out) {
    *out << replacement.name;
}

class ServiceFolderTest : public ServiceTest,
                          public ::testing::WithParamInterface<FolderReplacement> {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (!GetParam().givenRelative) return;
        const std::filesystem::path root(folder.root());
        std::filesystem::current_path(root.parent_path());
        options.folder = root.filename().string();
    }
    /// Takes the folder away while records 2 and 3 wait in the spool (rirezor has not taken
    /// the batch of record 1), and waits until the service has noticed.
    void takeTheFolderAway(RunningService& service) {
        send(numberedLine(1));
        ASSERT_TRUE(service.waitForLog("<6>1 Einträge an rirezor übergeben (RIREZORD.LOG)"));
        send(numberedLine(2));
        send(numberedLine(3));
        ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(3)));
        if (GetParam().renamedAway)
            std::filesystem::rename(folder.root(), elsewhere.path("old"));
        else
            std::filesystem::remove_all(folder.root());
        ASSERT_TRUE(service.waitForLog(gone)) << service.text();
    }

    TempFolder elsewhere;
    const std::string gone = "<3>Datenordner " + folder.root() +
                             " entfernt oder ersetzt - RTS aus, 2 Einträge im Speicher";
};

TEST_P(ServiceFolderTest, EveryRecordArrivesOnceInTheFolderMadeAgain) {
    const std::string back = "<6>Datenordner " + folder.root() + " wieder da - RTS aktiv";
    {
        RunningService service(options);
        takeTheFolderAway(service);
        send(numberedLine(4));  // not read until the records can be written again
        send(numberedLine(5));
        std::filesystem::create_directory(folder.root());
        ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(5))) << service.text();
        send(numberedLine(6));
        ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(6)));
        EXPECT_EQ(service.stopAndJoin(), EXIT_STOPPED);
        const std::vector<std::string> log = logLines(service.text());
        EXPECT_EQ(std::count(log.begin(), log.end(), gone), 1) << service.text();
        EXPECT_EQ(std::count(log.begin(), log.end(), back), 1) << service.text();
        // Back before the records that waited in the line were read.
        EXPECT_LT(std::find(log.begin(), log.end(), back),
                  std::find(log.begin(), log.end(), "<6>" + numberedLine(4)));
    }
    options.folder = folder.root();  // the service left the current folder in it
    takeAll(5);
    EXPECT_EQ(taken, (std::vector<int>{2, 3, 4, 5, 6}));
    if (GetParam().renamedAway) {  // what the old folder still has is not handed over again
        EXPECT_EQ(elsewhere.read(std::string("old/") + SPOOL_NAME), "");
        EXPECT_TRUE(elsewhere.exists(std::string("old/") + PUBLISHED_LOG_NAME));
    }
}

TEST_P(ServiceFolderTest, AStopWhileTheFolderIsGoneSaysThatTheRecordsWereNotSaved) {
    RunningService service(options);
    takeTheFolderAway(service);
    EXPECT_EQ(service.stopAndJoin(), EXIT_STOPPED);
    EXPECT_EQ(logLines(service.text()).back(), "<6>beendet, 2 Einträge nicht gespeichert");
}

INSTANTIATE_TEST_SUITE_P(RemovedOrReplaced, ServiceFolderTest,
                         ::testing::Values(FolderReplacement{"Removed", false},
                                           FolderReplacement{"RenamedAway", true},
                                           FolderReplacement{"RemovedGivenRelative", false, true}),
                         [](const ::testing::TestParamInfo<FolderReplacement>& info) {
                             return std::string(info.param.name);
                         });

// ---- Killed at every step of spool write and publication ----

struct ServiceKill {
    const char* name;
    SpoolStep step;
};

// Named in gtest's output, instead of the struct's bytes.
void PrintTo(const ServiceKill& c, std::ostream* out) {
    *out << c.name;
}

class ServiceKillTest : public ServiceFixture, public ::testing::WithParamInterface<ServiceKill> {};

/// The numbers of the lines the log acknowledges.
std::vector<int> acknowledged(const std::string& log) {
    std::vector<int> numbers;
    for (const std::string& line : logLines(log))
        if (line.starts_with("<6> G  21 |")) numbers.push_back(std::stoi(line.substr(3 + 45, 5)));
    return numbers;
}

// The service that is killed runs in a process of its own, started afresh from this test program
// (a fork alone of a program with threads may hang in the child): this test, named by the
// environment, runs it with the kill hook. Disabled, so that no ordinary run lists it: the parent
// asks for it by name.
TEST(ServiceKillChild, DISABLED_RunsTheServiceUntilItIsKilled) {
    if (!runServiceUntilKilled({})) GTEST_SKIP() << "only as the child of ServiceKillTest";
}

TEST_P(ServiceKillTest, EveryAcknowledgedRecordReachesRirezorExactlyOnce) {
    const std::string text = runKilledChild(
        "ServiceKillChild.DISABLED_RunsTheServiceUntilItIsKilled", GetParam().step, {});
    if (HasFailure()) return;
    const std::vector<int> before = acknowledged(text);

    // Started again; rirezor takes what is published whenever it can.
    take();
    options.once = true;
    options.quietMs = 200;
    {
        RunningService service(options);
        send(numberedLine(20));
        ASSERT_TRUE(service.waitForLog("<6>" + numberedLine(20)));
        service.stopAndJoin();
    }
    take();
    {
        RunningService service(options);  // publishes what waited for the name
        service.stopAndJoin();
    }
    take();

    for (size_t i = 1; i < taken.size(); ++i)
        EXPECT_LT(taken[i - 1], taken[i]) << "doubled or out of order";
    for (const int n : before) EXPECT_EQ(std::count(taken.begin(), taken.end(), n), 1) << n;
    EXPECT_EQ(taken.back(), 20);
    // Beyond the acknowledged ones only the batch under way when the kill came may be there.
    EXPECT_LE(taken.size(), before.size() + 2);
}

INSTANTIATE_TEST_SUITE_P(AtEveryStep, ServiceKillTest,
                         ::testing::Values(ServiceKill{"Written", SpoolStep::Written},
                                           ServiceKill{"Flushed", SpoolStep::Flushed},
                                           ServiceKill{"Published", SpoolStep::Published}),
                         [](const ::testing::TestParamInfo<ServiceKill>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rz
