/*
 * Follows a job from the printer number to the bytes that arrive. printerStatus picks the target
 * for the number, opens the port and may change the device name it was given; write and close then
 * deliver the job and report result codes. A target is a command after a bar, a device or, for
 * number 2, a file in the current folder. Ordinary files and shell commands take the place of
 * printers, so that the output can be read back. A port used for several jobs is closed before it
 * is opened again.
 */
#include "platform/printer_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/print_charset.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// Environment variables set for one test, restored at its end.
class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    // A copy would restore the same variables a second time, perhaps over values set since then.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    // A variable that did not exist before is removed again, not left behind empty.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_)
            put(name.c_str(), value ? value->c_str() : nullptr);
    }
    // Only the first change of a name saves its value. A test may therefore set the same name in a
    // loop and still get back the value from before the test.
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied because a later setenv may invalidate what getenv returned.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        put(name, value);
    }

  private:
    // Null removes the variable, which is not the same as setting it to an empty text.
    static void put(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

// 0x97 is ready although it contains bit 0x02, while 0x02 alone means that there is no port. In
// the last check, 0xD8 and 0x90 differ in the bits 0x40 and 0x08, the acknowledge and error lines.
TEST(PrinterPort, StatusByteGivesPrinterCode) {
    struct Case {
        uint8_t status;
        int code;
    };
    const Case cases[] = {
        {0x90, 0},
        {0x97, 0},  // the low three bits do not count
        {0xC8, PRINTER_SWITCHED_OFF},
        {0xC0, PRINTER_SWITCHED_OFF},
        {0xB0, PRINTER_OUT_OF_PAPER},
        {0x02, PRINTER_NO_PORT},
        {0x00, PRINTER_OFF_LINE},
        {0x01, PRINTER_OFF_LINE},
        {0x80, PRINTER_OFF_LINE},
        {0x30, PRINTER_NOT_CONNECTED},
        {0xD0, PRINTER_UNKNOWN_STATUS},
        {0x10, PRINTER_UNKNOWN_STATUS},
    };
    // int{} prints the status as a number on failure; a uint8_t would appear as a character.
    for (const Case& c : cases) EXPECT_EQ(printerCodeOfStatus(c.status), c.code) << int{c.status};
    // A ready printer on the lp driver: not busy, acknowledge and error lines high, selected.
    EXPECT_EQ(biosStatusOfLpStatus(0xD8), 0x90);
}

TEST(PrinterPort, TargetsComeFromTheEnvironment) {
    ScopedEnvironment env;
    // Removing the variables keeps settings of the user who runs the tests from changing the
    // defaults expected below.
    env.set("RIREZOR_LPT1", nullptr);
    env.set("RIREZOR_LPT2", "|lp -d office");
    env.set("RIREZOR_LPT1_CHARSET", nullptr);
    env.set("RIREZOR_LPT2_CHARSET", nullptr);
    PrinterTargets targets = printerTargetsFromEnvironment();
    EXPECT_EQ(targets.lpt1, "/dev/lp0");
    EXPECT_EQ(targets.lpt2, "|lp -d office");
    EXPECT_EQ(targets.lpt1Charset, "");
    EXPECT_EQ(targets.lpt2Charset, "");
    // An empty variable counts as a missing one, so the default device comes back.
    env.set("RIREZOR_LPT2", "");
    EXPECT_EQ(printerTargetsFromEnvironment().lpt2, "/dev/lp1");
}

TEST(PrinterPort, CharacterSetSettingsAndTheLocaleComeFromTheEnvironment) {
    struct Case {
        const char* value;
        const char* setting;  // "" keeps the target's default
    };
    // Upper and lower case and the missing hyphen are accepted, but the setting comes out in one
    // spelling. An unknown name is dropped like an empty one.
    const Case cases[] = {
        {"CP437", "CP437"}, {"cp437", "CP437"}, {"UTF-8", "UTF-8"}, {"utf-8", "UTF-8"},
        {"UTF8", "UTF-8"},  {"utf8", "UTF-8"},  {"latin1", ""},     {"", ""},
    };
    ScopedEnvironment env;
    for (const Case& c : cases) {
        env.set("RIREZOR_LPT1_CHARSET", c.value);
        env.set("RIREZOR_LPT2_CHARSET", c.value);
        const PrinterTargets targets = printerTargetsFromEnvironment();
        EXPECT_EQ(targets.lpt1Charset, c.setting) << c.value;
        EXPECT_EQ(targets.lpt2Charset, c.setting) << c.value;
    }
    // The locale as the environment names it, whatever the program's own locale is.
    env.set("LC_ALL", "C.UTF-8");
    // LC_ALL outranks LC_CTYPE and LANG, so the user's own locale cannot change the result.
    EXPECT_EQ(printerTargetsFromEnvironment().localeCodeset, "UTF-8");
    env.set("LC_ALL", "C");
    // This is glibc's name for the ASCII set of the C locale.
    EXPECT_EQ(printerTargetsFromEnvironment().localeCodeset, "ANSI_X3.4-1968");
}

// A print command gets the job in the locale's character set, a device in code page 437, the
// print file always in code page 437; the settings choose either way for LPT1 and LPT2.
TEST(PrinterPort, EachTargetGetsTheJobInItsCharacterSet) {
    // A form's printer code (ESC E), a box rule, an umlaut, the line end and the form feed.
    const std::string job = "\033E\xC4\xC4 M\x84rz\r\n\f";
    const std::string cp437Job = job;
    // 0xC4 becomes E2 94 80 and 0x84 becomes C3 A4. ESC, the line end and the form feed stay
    // control bytes, whereas cp437ToUtf8 would turn ESC into an arrow.
    const std::string utf8Job = "\033E\xE2\x94\x80\xE2\x94\x80 M\xC3\xA4rz\r\n\f";
    enum Kind { Command, Device, File };
    struct Case {
        const char* what;
        Kind kind;
        int n;  // the printer number (0-based)
        std::string setting;
        std::string locale;
        std::string expected;
    };
    // A command in the C locale still gets UTF-8. Latin-9 has the umlaut as E4 but no box pieces,
    // so the rule is printed as hyphens.
    const Case cases[] = {
        {"command", Command, 0, "", "UTF-8", utf8Job},
        {"command in the C locale", Command, 1, "", "ANSI_X3.4-1968", utf8Job},
        {"command in a Latin-9 locale", Command, 0, "", "ISO-8859-15", "\033E-- M\xE4rz\r\n\f"},
        {"command set to CP437", Command, 1, "CP437", "UTF-8", cp437Job},
        {"device", Device, 0, "", "UTF-8", cp437Job},
        {"device set to UTF-8", Device, 1, "UTF-8", "ISO-8859-15", utf8Job},
        {"print file", File, 2, "UTF-8", "UTF-8", cp437Job},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        // The print file is named without a folder, so the current folder decides where it
        // appears.
        CurrentFolder here(dir.root());
        const std::string target =
            c.kind == Command ? "|cat > '" + dir.path("out") + "'" : dir.path("out");
        if (c.kind == Device) dir.write("out", "");  // a device is never created
        PrinterTargets targets;
        // Both ports lead to the same place, so the bytes alone show whose setting was used.
        targets.lpt1 = targets.lpt2 = target;
        // The other port's setting would give other bytes: each port has its own.
        const std::string other = c.expected == utf8Job ? "CP437" : "UTF-8";
        // For the print file n is 2, so both ports get the other setting, here UTF-8, and the file
        // must stay in code page 437 all the same.
        targets.lpt1Charset = c.n == 0 ? c.setting : other;
        targets.lpt2Charset = c.n == 1 ? c.setting : other;
        targets.localeCodeset = c.locale;
        PrinterPort port;
        std::string device = c.kind == File ? "RIREZOR.PRN" : "LPT";
        ASSERT_EQ(printerStatus(port, device, targets, c.n), IO_OK);
        EXPECT_EQ(port.write(job), IO_OK);
        EXPECT_EQ(port.close(), IO_OK);
        EXPECT_EQ(dir.read(c.kind == File ? "RIREZOR.PRN" : "out"), c.expected);
    }
}

TEST(PrinterPort, PortThreeIsAFileHoldingTheLastWholeJob) {
    TempFolder dir;
    CurrentFolder here(dir.root());
    PrinterPort port;
    std::string device = "RIREZOR.PRN";
    ASSERT_EQ(printerStatus(port, device, {}, 2), IO_OK);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.write("first job\r\n"), IO_OK);
    EXPECT_FALSE(dir.exists("RIREZOR.PRN"));  // until the job is whole
    EXPECT_EQ(port.close(), IO_OK);
    ASSERT_EQ(printerStatus(port, device, {}, 2), IO_OK);
    EXPECT_EQ(port.write("second\f"), IO_OK);
    // While the second job is being written, a reader still finds the first one whole.
    EXPECT_EQ(dir.read("RIREZOR.PRN"), "first job\r\n");
    EXPECT_EQ(port.close(), IO_OK);
    EXPECT_EQ(device, "RIREZOR.PRN");
    EXPECT_EQ(dir.read("RIREZOR.PRN"), "second\f");

    // A job whose bytes cannot be written keeps the last one and leaves no other file.
    FileFaults faults;
    faults.at = 1;
    faults.operations = FILE_WRITE;
    ASSERT_EQ(printerStatus(port, device, {}, 2), IO_OK);
    EXPECT_EQ(port.write("third"), IO_OK);  // still in the buffer
    // The fault is installed after the write, so that it meets the writing done by close, where
    // the buffered bytes go out.
    installFileFaults(&faults);
    EXPECT_EQ(port.close(), IO_DISK_WRITE_ERROR);
    // The faults object is local to this test, so its address must not stay installed after it.
    installFileFaults(nullptr);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(dir.read("RIREZOR.PRN"), "second\f");
    EXPECT_EQ(findFiles(dir.path("*")).size(), 1u);

    ASSERT_EQ(setReadOnly("RIREZOR.PRN", true), IO_OK);
    EXPECT_EQ(printerStatus(port, device, {}, 2), IO_ACCESS_DENIED);
    EXPECT_FALSE(port.isOpen());
}

TEST(PrinterPort, AnAppendingJobAddsToTheFileAndCreatesItWhenMissing) {
    TempFolder dir;
    CurrentFolder here(dir.root());
    PrinterPort port;
    std::string device = "RIREZOR.PRN";
    // Each line is a job of its own: the first creates the file, the second opens it again and
    // adds to it.
    for (const char* line : {"one\r\n", "two\r\n"}) {
        ASSERT_EQ(printerStatus(port, device, {}, 2, FileJob::Append), IO_OK);
        EXPECT_EQ(port.write(line), IO_OK);
        EXPECT_EQ(port.close(), IO_OK);
    }
    EXPECT_EQ(dir.read("RIREZOR.PRN"), "one\r\ntwo\r\n");
    ASSERT_EQ(printerStatus(port, device, {}, 2), IO_OK);  // a whole job replaces it again
    EXPECT_EQ(port.write("job\f"), IO_OK);
    EXPECT_EQ(port.close(), IO_OK);
    EXPECT_EQ(dir.read("RIREZOR.PRN"), "job\f");

    ASSERT_EQ(setReadOnly("RIREZOR.PRN", true), IO_OK);
    EXPECT_EQ(printerStatus(port, device, {}, 2, FileJob::Append), IO_ACCESS_DENIED);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(dir.read("RIREZOR.PRN"), "job\f");
}

// The print file is a name in the shared folder: a link planted there is neither appended to
// (the echo of received lines) nor replaced by a whole job.
TEST(PrinterPort, APrintFileThatIsALinkIsRefusedByBothKindsOfJob) {
    TempFolder dir, outside;
    CurrentFolder here(dir.root());
    outside.write("victim", "keep");
    ASSERT_EQ(symlink(outside.path("victim").c_str(), "RIREZOR.PRN"), 0);
    PrinterPort port;
    std::string device = "RIREZOR.PRN";
    EXPECT_EQ(printerStatus(port, device, {}, 2, FileJob::Append), IO_LINK_REFUSED);
    EXPECT_EQ(printerStatus(port, device, {}, 2), IO_LINK_REFUSED);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(outside.read("victim"), "keep");
}

TEST(PrinterPort, PrinterNumberAndMissingPortCodes) {
    PrinterPort port;
    std::string device = "LPT";
    // Numbers run from 0 to 2. Number 2 is within the range but has no port unless the device
    // names a file, and a refusal leaves the device name alone.
    EXPECT_EQ(printerStatus(port, device, {}, 3), PRINTER_BAD_PORT);
    EXPECT_EQ(printerStatus(port, device, {}, -1), PRINTER_BAD_PORT);
    EXPECT_EQ(printerStatus(port, device, {}, 2), PRINTER_NO_PORT);
    EXPECT_EQ(device, "LPT");
}

TEST(PrinterPort, MissingDeviceIsTestedAgainByTheNextJob) {
    TempFolder dir;
    PrinterTargets targets;
    targets.lpt2 = dir.path("lp1");
    PrinterPort port;
    std::string device = "LPT";
    EXPECT_EQ(printerStatus(port, device, targets, 1), PRINTER_NOT_CONNECTED);
    EXPECT_EQ(device, "LPT");
    EXPECT_FALSE(dir.exists("lp1"));  // a device is never created

    // The old content shows that a job starts from an empty file: only the new page is read back
    // below.
    dir.write("lp1", "old content of the device");
    ASSERT_EQ(printerStatus(port, device, targets, 1), IO_OK);
    // Success puts the number into the name, and this longer name tells the next call that the
    // port has been tested.
    EXPECT_EQ(device, "LPT2");
    EXPECT_EQ(port.write("Seite 1\r\n\f"), IO_OK);
    EXPECT_EQ(port.close(), IO_OK);
    EXPECT_EQ(dir.read("lp1"), "Seite 1\r\n\f");
    // Now LPT2 is only opened.
    ASSERT_EQ(printerStatus(port, device, targets, 1), IO_OK);
    EXPECT_EQ(port.close(), IO_OK);
    EXPECT_EQ(dir.read("lp1"), "");
}

TEST(PrinterPort, DeviceWithoutStatusCountsAsReady) {
    PrinterTargets targets;
    // /dev/null can be opened and written but has no printer status to ask for.
    targets.lpt1 = "/dev/null";
    PrinterPort port;
    std::string device = "LPT";
    ASSERT_EQ(printerStatus(port, device, targets, 0), IO_OK);
    EXPECT_EQ(device, "LPT1");
    EXPECT_EQ(port.write("x"), IO_OK);
    EXPECT_EQ(port.close(), IO_OK);
}

TEST(PrinterPort, FirstWriteErrorStaysForTheJob) {
    PrinterPort port;
    // /dev/full opens normally and fails each write for lack of space.
    ASSERT_EQ(port.openTarget("/dev/full", true, "CP437"), IO_OK);
    // The error shows at once, unlike in the print file, where a short text waits in the buffer
    // until close.
    EXPECT_EQ(port.write("line\r\n"), IO_DISK_WRITE_ERROR);
    EXPECT_EQ(port.write("more"), IO_DISK_WRITE_ERROR);
    EXPECT_EQ(port.ioResult(), IO_DISK_WRITE_ERROR);
    EXPECT_EQ(port.close(), IO_DISK_WRITE_ERROR);
    EXPECT_FALSE(port.isOpen());
    // Once closed, the port reports that it is not open instead of repeating the old error.
    EXPECT_EQ(port.write("x"), IO_FILE_NOT_OPEN);
}

TEST(PrinterPort, JobIsPipedToTheCommand) {
    TempFolder dir;
    PrinterTargets targets;
    targets.lpt1 = "|cat > '" + dir.path("job.txt") + "'";
    PrinterPort port;
    std::string device = "LPT";
    ASSERT_EQ(printerStatus(port, device, targets, 0), IO_OK);
    EXPECT_EQ(device, "LPT1");
    EXPECT_EQ(port.write("Typ   Tln\r\n"), IO_OK);
    // Both writes must reach one run of the command, since a second cat would empty the file
    // first.
    EXPECT_EQ(port.write("\xc4\xc4\r\n\f"), IO_OK);
    EXPECT_EQ(port.close(), IO_OK);  // waits for the command
    EXPECT_EQ(dir.read("job.txt"), "Typ   Tln\r\n\xe2\x94\x80\xe2\x94\x80\r\n\f");
}

TEST(PrinterPort, FailingCommandsGiveCodes) {
    struct Case {
        std::string command;
        size_t jobBytes;
        int code;
    };
    // The exec case sends 4 << 20 = 4194304 bytes, far more than a pipe normally holds. true
    // itself exits with 0, so the fault comes from the failed write and not from the exit status.
    const Case cases[] = {
        {"|cat > /dev/null; exit 3", 100, PRINTER_WRITE_FAULT},
        {"|rirezor-no-such-print-command", 100, PRINTER_NOT_CONNECTED},
        // Stops reading at once: the writes fail, and SIGPIPE must not end the program.
        {"|exec true", 4 << 20, PRINTER_WRITE_FAULT},
    };
    for (const Case& c : cases) {
        PrinterPort port;
        // Opening succeeds even for a command that does not exist; the failure is known only at
        // close.
        ASSERT_EQ(port.openTarget(c.command, true, "UTF-8"), IO_OK) << c.command;
        // The result is not checked here, because close has to report the code for the whole job.
        port.write(std::string(c.jobBytes, 'x'));
        EXPECT_EQ(port.close(), c.code) << c.command;
    }
}

}  // namespace rz
