// The PBX simulator: its lines in the columns the program reads, its line ends, and short runs
// of the real program onto a pseudo-terminal and a TCP connection (bounded by deadlines).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_device.h"
#include "tests/support/temp_folder.h"
#include "tools/pbxsim_lines.h"

namespace rz {
namespace {

using namespace std::string_literals;

const std::string PBXSIM = std::string(RZ_BINARY_DIR) + "/tools/pbxsim";

/// Columns first..last (1-based) of a line.
std::string columns(const std::string& line, int first, int last) {
    // Columns 4 to 6 become substr(3, 3). A line that ends inside the range gives a shorter
    // string, and one that ends before column first - 1 makes substr throw.
    return line.substr(first - 1, last - first + 1);
}

// Day, month, two-digit year, hour, minute: 05.03.24 14:27.
const CallTime CALL_TIME{5, 3, 24, 14, 27};

// ---- Lines ----

TEST(PbxsimLines, ChargeLineColumns) {
    const std::string g = chargeLine(ChargeCall{'G', 21, CALL_TIME, "0301234567", 12, 144});
    EXPECT_EQ(g, " G  21 | 05.03.24  14:27 | 0301234567      |    12 |     1,44");
    EXPECT_EQ(columns(g, 2, 2), "G");
    EXPECT_EQ(columns(g, 4, 6), " 21");
    EXPECT_EQ(g.find('|'), 7u);  // the first bar at column 8
    EXPECT_EQ(columns(g, 10, 17), "05.03.24");
    EXPECT_EQ(columns(g, 20, 24), "14:27");
    EXPECT_EQ(columns(g, 28, 42), "0301234567     ");
    EXPECT_EQ(columns(g, 46, 50), "   12");
    // The amount is given in hundredths. 144 prints as 1,44 with the comma in column 59, so
    // joining the columns on both sides of it, "   1" and "44", gives the number back.
    EXPECT_EQ(columns(g, 55, 58) + columns(g, 60, 61), "   144");

    // The widest values: 15 digits fill columns 28 to 42 to the last cell, and 999999 fills 55 to
    // 61 as 9999,99.
    const std::string full =
        chargeLine(ChargeCall{'G', 5, CALL_TIME, "004121345678901", 9999, 999999});
    EXPECT_EQ(columns(full, 28, 42), "004121345678901");
    EXPECT_EQ(columns(full, 46, 50), " 9999");
    EXPECT_EQ(columns(full, 55, 61), "9999,99");

    // Incoming lines carry no charge and stay within 48 characters.
    const std::string k = chargeLine(ChargeCall{'K', AVA, CALL_TIME, "", 7, 700});
    EXPECT_EQ(k, " K AVA | 05.03.24  14:27 |                ");
    EXPECT_EQ(columns(k, 6, 6), "A");
    const std::string v = chargeLine(ChargeCall{'V', 112, CALL_TIME, "04098765432", 0, 0});
    EXPECT_EQ(v, " V 112 | 05.03.24  14:27 | 04098765432    ");
}

TEST(PbxsimLines, SumLinesHoldTheirFiguresInTheirColumns) {
    const std::string s = subscriberSumLine(7, 123, 1476);
    EXPECT_EQ(s, "Tln  7 Einh.:    123 Betrag:    14,76 DM");
    EXPECT_EQ(columns(s, 5, 6), " 7");
    EXPECT_EQ(columns(s, 14, 20), "    123");
    // Without the comma the decimals move one column to the left, so 14,76 can be read as the
    // whole number 1476 from columns 29 to 36.
    std::string shortened = s;
    shortened.erase(shortened.find(','), 1);
    EXPECT_EQ(columns(shortened, 29, 36), "    1476");
    EXPECT_EQ(pbxSumLine(46, 552), "Anlagen Summe Einh.:      46 Betrag:      5,52 DM");
    EXPECT_EQ(noticeLine("Drucker aus"), "Achtung ! Drucker aus");
    EXPECT_EQ(formFeedLine(), "\f");
}

TEST(PbxsimLines, MemoryPrintout) {
    const std::string header = memoryHeaderLine();
    // npos is greater than 0 too, so this check needs the next one beside it.
    EXPECT_GT(header.find(" Dauer "), 0u);
    EXPECT_NE(header.find(" Dauer "), std::string::npos);
    EXPECT_EQ(header[0], ' ');
    const std::string m = memoryLine(MemoryRecord{14, CALL_TIME, 1, 16, 30, "0221987654", 27, 324});
    EXPECT_EQ(m, " 14   05.03.24  14:27   01:16:30            0221987654           27       3,24");
    EXPECT_EQ(columns(m, 2, 3), "14");
    EXPECT_EQ(columns(m, 7, 14), "05.03.24");
    EXPECT_EQ(columns(m, 17, 21), "14:27");
    EXPECT_EQ(columns(m, 25, 32), "01:16:30");
    EXPECT_EQ(columns(m, 45, 59), "0221987654     ");
    EXPECT_EQ(columns(m, 63, 67), "   27");
    EXPECT_EQ(columns(m, 72, 75) + columns(m, 77, 78), "   324");
    EXPECT_EQ(memoryEndLine(3).substr(0, 6), "  Tln ");
}

// Each kind is applied to the same good line, whose first bar is in column 8. Losing the start
// moves the bar three columns to the left, an extra start one to the right. The bad digit is a
// letter O in the hour, and the truncated line breaks off in column 30, inside the dialled number.
TEST(PbxsimLines, DamagedLines) {
    const std::string g = chargeLine(ChargeCall{'G', 21, CALL_TIME, "0301234567", 12, 144});
    EXPECT_EQ(damagedLine(g, Damage::LostStart).find('|'), 4u);   // column 5
    EXPECT_EQ(damagedLine(g, Damage::ExtraStart).find('|'), 8u);  // column 9
    EXPECT_EQ(columns(damagedLine(g, Damage::BadDigit), 20, 24), "1O:27");
    EXPECT_EQ(damagedLine(g, Damage::Truncated), g.substr(0, 30));
    const std::string noise = damagedLine(g, Damage::Noise);
    EXPECT_EQ(noise.find('|'), std::string::npos);
    EXPECT_EQ(noise.substr(0, 2).find_first_of("GKV"), std::string::npos);
}

TEST(PbxsimLines, LineEndsOfBothFirmwares) {
    // The s suffix keeps the NUL bytes; as a plain C string the expected text would end at the
    // first one. One NUL follows the line end by default, and the second argument adds to it: 2
    // gives three.
    EXPECT_EQ(firmware1Line("AB"), "AB\n\r\0"s);
    EXPECT_EQ(firmware1Line("AB", 2), "AB\n\r\0\0\0"s);
    // Bytes from E0h upwards go out as E0h and their distance from it: E1h becomes E0h 01h, E0h
    // itself E0h 00h, FFh E0h 1Fh. The literals are split before each B, which would otherwise
    // count as a hex digit of the escape.
    EXPECT_EQ(firmware2Line("A\xE1"
                            "B\xE0\xFF"),
              "A\xE0\x01"
              "B\xE0\x00\xE0\x1F\n\r"s);
    EXPECT_EQ(firmware2Line("Datens\x84tze"), "Datens\x84tze\n\r");
}

TEST(PbxsimLines, StartTimes) {
    CallTime t;
    EXPECT_TRUE(parseCallTime("29.02.24 23:59", t));
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.minute, 59);
    // In turn: no leap year, a day too many for April, month 13, hour 24, missing leading zeros,
    // and a character too many.
    for (const char* bad : {"29.02.23 10:00", "31.04.24 10:00", "01.13.24 10:00", "01.01.24 24:00",
                            "1.1.24 10:00", "01.01.24 10:00x"})
        EXPECT_FALSE(parseCallTime(bad, t)) << bad;
}

// ---- The generator ----

TEST(PbxsimGenerator, TheSameSeedGivesTheSameDay) {
    // The settings are the mix of line kinds, the damage interval (0 for none), the seed and the
    // start time. Equal events from equal settings are also what lets ShortRunOnAPseudoTerminal
    // predict the program's output.
    GeneratorSettings settings{"GKVSPNMF", 3, 42, CALL_TIME};
    LineGenerator a(settings), b(settings);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.nextEvent(), b.nextEvent());
}

TEST(PbxsimGenerator, SumsAddUpTheConnectionLinesAndDamageComesEveryNth) {
    // Damage is off, since a spoiled line could not be read back by columns.
    LineGenerator generator(GeneratorSettings{"GGGGS", 0, 9, CALL_TIME});
    // Running totals per subscriber, not reset after a sum line: each sum has to cover the calls
    // since the generator began.
    std::map<int, int> units, amount;
    int sums = 0;
    for (int i = 0; i < 200; ++i) {
        for (const std::string& line : generator.nextEvent()) {
            if (line[1] == 'G') {
                // stoi skips the leading blanks of the column, so " 21" gives 21.
                const int subscriber = std::stoi(columns(line, 4, 6));
                units[subscriber] += std::stoi(columns(line, 46, 50));
                amount[subscriber] += std::stoi(columns(line, 55, 58) + columns(line, 60, 61));
            } else {
                ASSERT_EQ(line.substr(0, 4), "Tln ");
                std::string s = line;
                s.erase(s.find(','), 1);
                const int subscriber = std::stoi(columns(s, 5, 6));
                EXPECT_EQ(std::stoi(columns(s, 14, 20)), units[subscriber]);
                EXPECT_EQ(std::stoi(columns(s, 29, 36)), amount[subscriber]);
                ++sums;
            }
        }
    }
    // Makes sure that enough sum lines came; without any, the comparisons above would not have
    // run.
    EXPECT_GT(sums, 10);

    // Every kind of damage spoils the columns: the bar, the length or the time.
    auto wellFormed = [](const std::string& line) {
        return line.find('|') == 7 && (line.size() == 42 || line.size() == 61) &&
               std::isdigit(static_cast<unsigned char>(line[20]));
    };
    LineGenerator damaging(GeneratorSettings{"GKV", 2, 9, CALL_TIME});
    for (int i = 1; i <= 20; ++i) {
        const std::string line = damaging.nextEvent().front();
        EXPECT_EQ(wellFormed(line), i % 2 == 1) << i << ": " << line;
    }
}

TEST(PbxsimGenerator, TheClockRunsOverMonthAndYearEnds) {
    // Starts ten minutes before the turn of the year, so that day, month and the year 99 all have
    // to roll over.
    LineGenerator generator(GeneratorSettings{"G", 0, 1, CallTime{31, 12, 99, 23, 50}});
    const std::string first = generator.nextEvent().front();
    EXPECT_EQ(columns(first, 10, 17), "31.12.99");
    std::string last = first;
    for (int i = 0; i < 10; ++i) last = generator.nextEvent().front();  // 10 minutes at least
    EXPECT_EQ(columns(last, 10, 17), "01.01.00");
}

// ---- The program ----

struct SimRun {
    // Opened by start and closed by finish, so each run needs one call of finish.
    FILE* pipe = nullptr;
    std::string firstLine;
};

// Starts the simulator and waits for its first line only, while it goes on running: that line
// tells where to connect. Error output is merged in, and the line end is cut so that the text can
// serve as a device name.
SimRun start(const std::string& arguments) {
    SimRun run;
    run.pipe = popen((PBXSIM + " " + arguments + " 2>&1").c_str(), "r");
    if (run.pipe == nullptr) return run;
    char line[512];
    if (std::fgets(line, sizeof line, run.pipe) != nullptr) run.firstLine = line;
    if (!run.firstLine.empty() && run.firstLine.back() == '\n') run.firstLine.pop_back();
    return run;
}

/// The rest of the output and the exit code.
int finish(SimRun& run, std::string* rest = nullptr) {
    // Reads on to the end before pclose, so the program can write all it has and is not stopped by
    // a closed pipe. pclose gives a wait status, from which the exit code has to be taken; -1
    // means that there was no normal exit.
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, run.pipe)) > 0)
        if (rest != nullptr) rest->append(buffer, n);
    const int status = pclose(run.pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Collects until count bytes are there or 10 s have passed. A timeout returns what came so far. As
// the inner loop empties the ring, the result can also be longer than count, and surplus bytes
// then show up in the comparison.
std::string receive(SerialDevice& device, size_t count) {
    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
        while (!ringEmpty(device.ring)) bytes.push_back(static_cast<char>(popByte(device.ring)));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bytes;
}

TEST(Pbxsim, HelpAndBadOptions) {
    SimRun help = start("--help");
    EXPECT_EQ(help.firstLine, "pbxsim - stands in for the PBX on its printer port");
    std::string text;
    EXPECT_EQ(finish(help, &text), 0);
    for (const char* option : {"--pty", "--device", "--tcp", "--file", "--count", "--forever",
                               "--mix", "--damage", "--firmware", "--interval", "--linger"})
        EXPECT_NE(text.find(option), std::string::npos) << option;

    // An unknown kind in the mix, an unknown firmware, a missing value, an impossible date and an
    // unknown option: each has to end with exit code 2.
    for (const char* bad :
         {"--mix GXQ", "--firmware 3", "--count", "--start 32.01.24", "--bogus"}) {
        SimRun run = start(bad);
        EXPECT_EQ(finish(run), 2) << bad;
    }
}

TEST(Pbxsim, ShortRunOnAPseudoTerminal) {
    SimRun run = start(
        "--count 6 --interval 0 --seed 7 --mix GKVM --damage 3 --nul-filler 1 "
        "--start \"05.03.24 14:00\" --linger 3000");
    // rfind from position 0 tests for a prefix. The first line is the path of the terminal to
    // open.
    ASSERT_EQ(run.firstLine.rfind("/dev/pts/", 0), 0u) << run.firstLine;
    SerialDeviceSetting setting;
    setting.path = run.firstLine;
    SerialError error = SerialError::OpenFailed;
    auto device = openSerialDevice(setting, error);
    ASSERT_NE(device, nullptr);

    std::string expected;
    // Has to match the options above: mix, damage 3, seed 7 and start time. The filler of 1 goes
    // to firmware1Line below. A change on one side needs the same change on the other.
    LineGenerator generator(GeneratorSettings{"GKVM", 3, 7, CallTime{5, 3, 24, 14, 0}});
    for (int i = 0; i < 6; ++i)
        for (const std::string& line : generator.nextEvent()) expected += firmware1Line(line, 1);
    EXPECT_EQ(receive(*device, expected.size()), expected);
    EXPECT_EQ(finish(run), 0);  // it ends by itself once the program has read everything
}

TEST(Pbxsim, FileLinesOverTcpWithFirmware2) {
    TempFolder folder;
    // One line ends in CR LF and the other in LF alone; both have to go out with LF CR. The byte
    // E1h tests the two-byte form of firmware 2.
    folder.write("lines.txt", " G  21 | 05.03.24  14:27 | 110\r\nTln 21 \xE1\n");
    // Port 0 leaves the choice of a port open, so the address is taken from the first line.
    SimRun run = start("--tcp 0 --file " + folder.path("lines.txt") +
                       " --firmware 2 --config-port-sign --interval 0 --accept-wait 10");
    ASSERT_EQ(run.firstLine.rfind("tcp:127.0.0.1:", 0), 0u) << run.firstLine;
    // Preset to a failure, so that None below can only come from the call.
    SerialError error = SerialError::OpenFailed;
    const SerialDeviceSetting setting = comDeviceSetting(1, run.firstLine.c_str(), error);
    ASSERT_EQ(error, SerialError::None);
    auto device = openSerialDevice(setting, error);
    ASSERT_NE(device, nullptr);
    // The E6h of --config-port-sign comes once, before the first line, and as a bare byte, unlike
    // the E1h of the text.
    const std::string expected = "\xE6 G  21 | 05.03.24  14:27 | 110\n\rTln 21 \xE0\x01\n\r"s;
    EXPECT_EQ(receive(*device, expected.size()), expected);
    EXPECT_EQ(finish(run), 0);
}

}  // namespace
}  // namespace rz
