#include "platform/printer_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

namespace rz {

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
    for (const Case& c : cases) EXPECT_EQ(printerCodeOfStatus(c.status), c.code) << int{c.status};
    // A ready printer on the lp driver: not busy, acknowledge and error lines high, selected.
    EXPECT_EQ(biosStatusOfLpStatus(0xD8), 0x90);
}

TEST(PrinterPort, TargetsComeFromTheEnvironment) {
    unsetenv("RIREZOR_LPT1");
    setenv("RIREZOR_LPT2", "|lp -d office", 1);
    PrinterTargets targets = printerTargetsFromEnvironment();
    EXPECT_EQ(targets.lpt1, "/dev/lp0");
    EXPECT_EQ(targets.lpt2, "|lp -d office");
    setenv("RIREZOR_LPT2", "", 1);
    EXPECT_EQ(printerTargetsFromEnvironment().lpt2, "/dev/lp1");
    unsetenv("RIREZOR_LPT2");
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
    installFileFaults(&faults);
    EXPECT_EQ(port.close(), IO_DISK_WRITE_ERROR);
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

    dir.write("lp1", "old content of the device");
    ASSERT_EQ(printerStatus(port, device, targets, 1), IO_OK);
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
    ASSERT_EQ(port.openTarget("/dev/full", true), IO_OK);
    EXPECT_EQ(port.write("line\r\n"), IO_DISK_WRITE_ERROR);
    EXPECT_EQ(port.write("more"), IO_DISK_WRITE_ERROR);
    EXPECT_EQ(port.ioResult(), IO_DISK_WRITE_ERROR);
    EXPECT_EQ(port.close(), IO_DISK_WRITE_ERROR);
    EXPECT_FALSE(port.isOpen());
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
    const std::string job = "Typ   Tln\r\n\xc4\xc4\r\n\f";
    EXPECT_EQ(port.write(job), IO_OK);
    EXPECT_EQ(port.close(), IO_OK);  // waits for the command
    EXPECT_EQ(dir.read("job.txt"), job);
}

TEST(PrinterPort, FailingCommandsGiveCodes) {
    struct Case {
        std::string command;
        size_t jobBytes;
        int code;
    };
    const Case cases[] = {
        {"|cat > /dev/null; exit 3", 100, PRINTER_WRITE_FAULT},
        {"|rirezor-no-such-print-command", 100, PRINTER_NOT_CONNECTED},
        // Stops reading at once: the writes fail, and SIGPIPE must not end the program.
        {"|exec true", 4 << 20, PRINTER_WRITE_FAULT},
    };
    for (const Case& c : cases) {
        PrinterPort port;
        ASSERT_EQ(port.openTarget(c.command, true), IO_OK) << c.command;
        port.write(std::string(c.jobBytes, 'x'));
        EXPECT_EQ(port.close(), c.code) << c.command;
    }
}

}  // namespace rz
