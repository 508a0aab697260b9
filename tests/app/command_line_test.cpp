/*
 * Checks the command line at three levels: the parsing functions alone, the whole program on a
 * scripted backend, and the built binary run through a pipe. The program tests follow an option
 * from the argument into the receive settings or the help screen, and write the files and queue
 * the keys before run, which returns the exit code.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/app/program_fixture.h"

namespace rz {
namespace {

TEST(CommandLine, OptionsAreFoundInTheJoinedUpperCasedText) {
    // The flags stand in the order CTS, RTS, EGS, FIFO, help. The rows cover mixed case, a missing
    // slash, several options in one argument and one option split over two.
    struct Case {
        std::vector<std::string> arguments;
        bool noCts, noRts, egs, noFifo, help;
    } cases[] = {
        {{}, false, false, false, false, false},
        {{"/NOCTS"}, true, false, false, false, false},
        {{"/nocts/gorts"}, true, true, false, false, false},
        {{"gorts", "egs"}, false, true, true, false, false},
        {{"/NoFIFO"}, false, false, false, true, false},
        {{"/h"}, false, false, false, false, true},
        {{"/?"}, false, false, false, false, true},
        {{"/NOCHECK"}, false, false, false, false, true},  // an H anywhere asks for help
        {{"/NO", "CTS"}, true, false, false, false, false},  // joined without separator
        {{"/NOCTS/GORTS/EGS"}, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        const CommandLineOptions o = readCommandLine(c.arguments);
        // Labels a failure with the first argument only, so the split option appears as "/NO". The
        // empty case needs its own label because front() requires an element.
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(o.noCtsCheck, c.noCts) << what;
        EXPECT_EQ(o.noRtsControl, c.noRts) << what;
        EXPECT_EQ(o.configPortOnly, c.egs) << what;
        EXPECT_EQ(o.noFifo, c.noFifo) << what;
        EXPECT_EQ(o.help, c.help) << what;
    }
}

TEST(CommandLine, TheJoinedTextHasAtMost80Characters) {
    // Nine times ten characters make 90, so the last ten must be cut off.
    const std::vector<std::string> arguments(9, "abcdefghij");
    EXPECT_EQ(joinedParameters(arguments).size(), 80u);
    // Upper-casing has to work on CP437 codes too: 0x84 becomes 0x8E.
    EXPECT_EQ(joinedParameters({"\x84nd", "x"}), "\x8E" "NDX");  // ä -> Ä
}

TEST_F(ProgramTest, NoctsAndGortsInOneParameterSwitchOffBoth) {
    writeFiles(3);
    scriptQuit();
    EXPECT_EQ(run({"/nocts/gorts"}), 0);
    EXPECT_FALSE(program.receive.ctsCheckEnabled);
    EXPECT_FALSE(program.receive.rtsControlEnabled);
    // The options not given must keep their settings. The next test expects the opposite value for
    // each of these four fields, so between them both states are covered.
    EXPECT_TRUE(program.receive.fifoEnabled);
    EXPECT_FALSE(program.receive.configPortOnly);
}

TEST_F(ProgramTest, EgsAndNoFifo) {
    writeFiles(3);
    scriptQuit();
    EXPECT_EQ(run({"/EGS", "/NoFIFO"}), 0);
    EXPECT_TRUE(program.receive.ctsCheckEnabled);
    EXPECT_TRUE(program.receive.rtsControlEnabled);
    EXPECT_FALSE(program.receive.fifoEnabled);
    EXPECT_TRUE(program.receive.configPortOnly);
}

TEST_F(ProgramTest, ParameterHelpEndsWithExitCode1) {
    writeFiles(3);
    std::string screen;
    uint8_t optionAttribute = 0, textAttribute = 0;
    // The callback runs while the help waits for a key, so the screen is copied then and compared
    // after the program has ended. In row 6, column 9 is the slash of /NOCTS and column 18 the
    // dash before its description, which have different colours.
    backend.inspect([&] {
        screen = screenText(program.ui, 1, 14);
        optionAttribute = attributeAt(program.ui, 9, 6);
        textAttribute = attributeAt(program.ui, 18, 6);
    });
    backend.type(" ");
    EXPECT_EQ(run({"/h"}), 1);
    EXPECT_EQ(screen,
              "\n"
              "                 Parameterhilfe zum Gebührenprogramm von ZELKOW\n"
              "\n"
              "   Sie können das Programm mit folgenden Parametern aufrufen:\n"
              "\n"
              "        /NOCTS   - Keine Überprüfung auf CTS durch die Anlage\n"
              "        /GORTS   - Keine Steuerung des RTS durch das Programm\n"
              "        /EGS     - Kein Datenempfang vom Druckerport der Anlage\n"
              "        /NoFIFO  - FIFO im UART 16550 abschalten\n"
              "\n"
              "   Die Kombination von mehreren Parametern ist ebenfalls möglich.\n"
              "\n"
              "   weiter mit beliebiger Taste...\n"
              "\n");
    EXPECT_EQ(optionAttribute, 0x0F);
    EXPECT_EQ(textAttribute, 0x07);
}

TEST_F(ProgramTest, ParameterHelpClosesItselfAfter15Seconds) {
    writeFiles(3);
    // No key is scripted, only 15000 ms of the backend's time, so the help has to end by its own
    // timeout. The H in /NOCHECK is what brings it up.
    backend.idle(15000);
    EXPECT_EQ(run({"/NOCHECK"}), 1);
    EXPECT_GE(backend.elapsedMs(), 15000);
}

// The program itself answers --help and --version into a pipe (no terminal), exit code 0.
TEST(CommandLine, HelpAndVersionGoToStandardOutputWithoutATerminal) {
    const auto output = [](const std::string& argument, int& status) {
        // The error output is merged in, so a stray message would break the exact comparisons
        // below. Input from /dev/null keeps the program from reading a terminal.
        const std::string command =
            std::string(RZ_BINARY_DIR) + "/rirezor " + argument + " </dev/null 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        // Reads until the program closes its end, and only then is pclose called; closing earlier
        // could cut off a program that is still writing.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        // pclose gives a wait status, not a bare exit code; 0 means a normal end with code 0.
        status = pclose(pipe);
        return text;
    };
    int status = -1;
    EXPECT_EQ(output("--version", status), std::string("rirezor ") + RIREZOR_VERSION + "\n");
    EXPECT_EQ(status, 0);
    // Unlike /h, which ends with code 1 after the help screen, --help prints its text and ends
    // with 0.
    const std::string help = output("--help", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(help, commandLineHelpText());
    EXPECT_EQ(help.substr(0, 58), "Aufruf: rirezor [/NOCTS] [/GORTS] [/EGS] [/NoFIFO] [/?]\n\nG");
    EXPECT_NE(help.find("        /NOCTS   - Keine Überprüfung auf CTS durch die Anlage\n"),
              std::string::npos);
}

}  // namespace
}  // namespace rz
