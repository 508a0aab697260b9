/*
 * Opens the memory, interface and program information windows on a headless screen and compares
 * their text. The memory figures are passed in, so units and limits can be tested independently of
 * the machine; separate tests cover the parsing of the kernel's text and the real measurement.
 * Checks and input are queued on the backend before a window opens and run while it waits. The
 * memory and interface windows have to close by themselves, the program window waits for input.
 */
#include "app/information_windows.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_ui.h"
#include "ui/window.h"

namespace rz {
namespace {

// The memory and interface windows: text area columns 13..67 from row 8.
constexpr int LEFT = 13, RIGHT = 67, TOP = 8;

// Both edge columns count: 67 - 13 + 1 = 55. Expected lines are padded to this width, so leftovers
// to the right of the text would be noticed.
constexpr int TEXT_WIDTH = RIGHT - LEFT + 1;

// Lines 1..count of the text area while the window waits; the window must close by itself
// within the 15 s the user then lets pass (a longer wait would run the script dry and throw).
std::vector<std::string> shownLines(HeadlessUi& h, int count, const std::function<void()>& show) {
    std::vector<std::string> lines;
    // Only queued here; it runs inside show(), so lines is filled by the time it is returned.
    h.backend.inspect([&] {
        for (int i = 0; i < count; ++i) lines.push_back(screenRow(h.ui, TOP + i, LEFT, RIGHT));
    });
    h.backend.idle(15000);
    show();
    EXPECT_EQ(windowDepth(h.ui), 0);
    return lines;
}

// Figures so large that the limit of 1200 entries alone decides the room left: with a totalCount
// of 1000 the window shows 200.
MemoryInfo plenty(int totalCount) {
    MemoryInfo info;
    info.figures.freeMemory = 8'000'000'000;
    info.figures.freeDisk = 123'456'789;
    info.totalCount = totalCount;
    info.receiveMode = 5;
    return info;
}

TEST(MemoryInfoWindow, ShowsTheRoomForEntriesDiskAndClosesAfterFifteenSeconds) {
    HeadlessUi h;
    const MemoryInfo info = plenty(1000);
    std::string title;
    // The title stands in the frame, one row above the text area.
    h.backend.inspect([&] { title = screenRow(h.ui, TOP - 1); });
    const auto lines = shownLines(h, 11, [&] { showMemoryInfo(h.ui, info); });
    EXPECT_NE(title.find("╡ Memory - Info ╞"), std::string::npos) << title;
    EXPECT_EQ(lines, (std::vector<std::string>{
                         padded("", TEXT_WIDTH),
                         padded("  Noch verfügbarer freier Speicher:", TEXT_WIDTH),
                         padded("", TEXT_WIDTH),
                         padded("    Frei für Einträge :   200 Gebührensätze", TEXT_WIDTH),
                         padded("", TEXT_WIDTH),
                         padded("    Frei auf Disk     :   123 MByte", TEXT_WIDTH),
                         padded("", TEXT_WIDTH),
                         padded("    XMS-Memory        : nicht verfügbar", TEXT_WIDTH),
                         padded("", TEXT_WIDTH),
                         padded("  weiter mit beliebiger Taste...", TEXT_WIDTH),
                         padded("", TEXT_WIDTH),
                     }));
}

TEST(MemoryInfoWindow, LinesByFigures) {
    // The line on free entries depends on what is tighter, the memory or the limit of 1200
    // entries. 50'000 bytes are enough for 510 entries: with none stored that is below 1200 and
    // the DOS-Memory line appears, with 1000 stored the remaining 200 are fewer and are shown
    // instead.
    struct Case {
        std::int64_t freeMemory;
        int totalCount;
        // Disk units are decimal and change late: 999 is shown in bytes, 20'000 as 20 KByte and
        // 1'000'000 still as 1000 KByte.
        std::int64_t freeDisk;
        bool xms;
        int receiveMode;
        // Shown for the receive modes 1 and 2 of the table, where a FIFO that is enabled but not
        // present gives FALSE. With modes 4 and 5 the line asks for a key instead.
        bool fifoEnabled, fifoPresent;
        const char* heap;
        const char* disk;
        const char* xmsLine;
        const char* last;
    };
    const Case cases[] = {
        {5000, 0, 999, false, 5, true, true, "    DOS-Memory (Heap) :  5000 Byte = 102 Gebührens.",
         "    Frei auf Disk     :   999 Byte", "    XMS-Memory        : nicht verfügbar",
         "  weiter mit beliebiger Taste..."},
        {50'000, 0, 20'000, true, 2, true, true,
         "    DOS-Memory (Heap) :    50 KByte = 510 Gebührens.",
         "    Frei auf Disk     :    20 KByte", "    XMS-Memory        :  3072 KByte",
         "  Serieller FIFO = TRUE"},
        {50'000, 1000, 1'000'000, false, 1, true, false,
         "    Frei für Einträge :   200 Gebührensätze", "    Frei auf Disk     :  1000 KByte",
         "    XMS-Memory        : nicht verfügbar", "  Serieller FIFO = FALSE"},
        {0, 1200, 0, false, 4, false, true, "    Frei für Einträge :     0 Gebührensätze",
         "    Frei auf Disk     :     0 Byte", "    XMS-Memory        : nicht verfügbar",
         "  weiter mit beliebiger Taste..."},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        MemoryInfo info;
        // The XMS size is 3072 in every case, so the lines without it show that the xms flag
        // decides.
        info.figures = {c.freeMemory, c.freeDisk, c.xms, 3072};
        info.totalCount = c.totalCount;
        info.receiveMode = c.receiveMode;
        info.fifoEnabled = c.fifoEnabled;
        info.fifoPresent = c.fifoPresent;
        const auto lines = shownLines(h, 10, [&] { showMemoryInfo(h.ui, info); });
        EXPECT_EQ(lines[3], padded(c.heap, TEXT_WIDTH)) << c.heap;
        EXPECT_EQ(lines[5], padded(c.disk, TEXT_WIDTH));
        EXPECT_EQ(lines[7], padded(c.xmsLine, TEXT_WIDTH));
        EXPECT_EQ(lines[9], padded(c.last, TEXT_WIDTH));
    }
}

TEST(MemoryInfoWindow, AvailableMemoryFromTheKernelsFigures) {
    // MemAvailable is preferred although MemFree comes before it in the text; the kernel's kB
    // count 1024 bytes each.
    EXPECT_EQ(availableMemory("MemTotal:       16000000 kB\nMemFree:         2000000 kB\n"
                              "MemAvailable:    9000000 kB\n"),
              9'000'000LL * 1024);
    // Without MemAvailable, MemFree is used.
    EXPECT_EQ(availableMemory("MemTotal: 100 kB\nMemFree: 42 kB\n"), 42 * 1024);
    // The name has to match from the start of the line, so XMemAvailable is passed over and the 7
    // kB of MemFree count.
    EXPECT_EQ(availableMemory("XMemAvailable: 5 kB\nMemFree: 7 kB\n"), 7 * 1024);
    EXPECT_EQ(availableMemory(""), 0);
    // A line without a number yields 0, as does an empty text.
    EXPECT_EQ(availableMemory("MemFree: kB\n"), 0);
}

TEST(MemoryInfoWindow, MeasuresThisMachine) {
    // The amounts differ from machine to machine, so it is enough that they are above zero.
    const MemoryFigures figures = measureMemoryFigures();
    EXPECT_GT(figures.freeMemory, 0);
    EXPECT_GT(figures.freeDisk, 0);
    EXPECT_FALSE(figures.xmsPresent);
}

TEST(InterfaceInfoWindow, ListsWhatThePresentPortsStandForAndTheirBaseAddresses) {
    HeadlessUi h;
    SerialPort serial;
    SerialError error = SerialError::None;
    const std::string longPath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    // No setting is given for COM 1, which then stands for /dev/ttyS0. The last member is the base
    // address, shown as four hex digits; with 0, as for COM 2, the brackets are left out.
    serial.ports[0] = {comDeviceSetting(1, nullptr, error), true, 0x3F8};
    serial.ports[1] = {comDeviceSetting(2, "tcp:[fe80::1]:4001", error), true, 0};
    // This path is too long for its line and loses its beginning, so that the distinctive end
    // stays readable. Here 12 columns of label, 34 of shortened path and 8 of address make 54 of
    // the 55 available.
    serial.ports[2] = {comDeviceSetting(3, longPath.c_str(), error), true, 0x2E8};
    serial.ports[3] = {comDeviceSetting(4, "/dev/ttyUSB0", error), false, 0};  // not listed
    std::string title;
    h.backend.inspect([&] { title = screenRow(h.ui, TOP - 1); });
    const auto lines = shownLines(h, 9, [&] { showInterfaceInfo(h.ui, serial); });
    EXPECT_NE(title.find("╡ Interface - Info ╞"), std::string::npos) << title;
    EXPECT_EQ(lines, (std::vector<std::string>{
                         padded("", TEXT_WIDTH),
                         padded("  Schnittstellen Information:", TEXT_WIDTH),
                         padded("", TEXT_WIDTH),
                         padded("    COM 1 : /dev/ttyS0 (03F8h)", TEXT_WIDTH),
                         padded("    COM 2 : tcp:[fe80::1]:4001", TEXT_WIDTH),
                         padded("    COM 3 : ...2R_USB_UART_A50285BI-if00-port0 (02E8h)", TEXT_WIDTH),
                         padded("", TEXT_WIDTH),
                         padded("  weiter mit beliebiger Taste...", TEXT_WIDTH),
                         padded("", TEXT_WIDTH),
                     }));
}

TEST(ProgramInfoWindow, NamesTheProgramItsVersionAndDocumentationAndWaitsForAKey) {
    HeadlessUi h;
    std::string shown;
    h.backend.idle(60000);  // no time limit
    // Queued behind the idle minute, so finding the text also shows that the window was still open
    // by then.
    h.backend.inspect([&] { shown = screenText(h.ui, 3, 21); });
    // A click serves as the key that closes the window, even in the corner of the screen.
    h.backend.leftClick(0, 0);
    showProgramInfo(h.ui);
    EXPECT_EQ(windowDepth(h.ui), 0);
    EXPECT_NE(shown.find("╡ Programminformation ╞"), std::string::npos) << shown;
    EXPECT_NE(shown.find("║   rirezor - Gebührenauswertung für kleine ISDN-TK-Anlagen"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("README.md"), std::string::npos);
    EXPECT_NE(shown.find("║  Diese Version ist die Version 5.33 von ZELKOW"), std::string::npos);
    EXPECT_NE(shown.find("║     weiter mit beliebiger Taste...   "), std::string::npos);
}

}  // namespace
}  // namespace rz
