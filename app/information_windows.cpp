/*
 * Fills three windows that only inform, and reads the figures for one of them from the system.
 * Free memory comes from the text of /proc/meminfo and free disk space from the current folder;
 * the memory window gets these figures from its caller, together with the entry count and the
 * reception state. Each window is opened, written from top to bottom, held until waitForKey
 * returns and closed again by the same function.
 */
#include "app/information_windows.h"

#include <cmath>
#include <string>

#include "app/program.h"
#include "base/hex_text.h"
#include "base/text_format.h"
#include "charges/entry_store.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int INFO_SECONDS = 15;
constexpr double BYTES_PER_ENTRY = 98;  // an entry in memory, with its share of the lists
constexpr std::int64_t KILO = 1000;
constexpr std::int64_t MEGA = 1000000;
constexpr std::int64_t KILO_LIMIT = 10000;

// The text area of the memory and interface windows.
constexpr int INFO_LEFT = 13, INFO_RIGHT = 67;
constexpr size_t INFO_WIDTH = INFO_RIGHT - INFO_LEFT + 1;
constexpr std::string_view CUT_MARK = "...";

const char* const MEMINFO_PATH = "/proc/meminfo";
constexpr size_t MEMINFO_MAX = 16384;

// value right-aligned in width characters (more digits widen it).
std::string numberText(std::int64_t value, std::size_t width) {
    return rightAligned(std::to_string(value), width);
}

std::int64_t rounded(double value) {
    return std::llround(value);
}

void writeParagraph(Ui& ui, const std::string& text) {
    writeText(ui.screen, text);
    writeText(ui.screen, "\r\n\r\n");
}

// Shows whichever limit is reached first: the places left up to MAX_ENTRIES, or the entries that
// fit into free memory at 98 bytes each. With 49000 bytes free and 2000 places left, memory
// decides and the line gives 49 KByte = 500 entries.
std::string heapLine(const MemoryInfo& info) {
    const std::int64_t f = info.figures.freeMemory;
    const int room = MAX_ENTRIES - info.totalCount;
    if (room <= rounded(f / BYTES_PER_ENTRY))
        return cp437("    Frei für Einträge : ") + numberText(room, 5) + cp437(" Gebührensätze");
    // Memory is the narrower limit.
    std::string line = "    DOS-Memory (Heap) : ";
    if (f > KILO_LIMIT)
        return line + numberText(rounded(static_cast<double>(f) / KILO), 5) +
               " KByte = " + std::to_string(rounded(f / BYTES_PER_ENTRY)) + cp437(" Gebührens.");
    return line + numberText(f, 5) +
           " Byte = " + std::to_string(rounded(f / (BYTES_PER_ENTRY / 2))) + cp437(" Gebührens.");
}

// The units are decimal and rounded, halves upwards: 2500000 bytes show as 3 MByte. Each limit
// itself still belongs to the smaller unit, so exactly 1000000 bytes show as 1000 KByte and
// exactly 10000 as 10000 Byte.
std::string diskLine(std::int64_t d) {
    std::string line = "    Frei auf Disk     : ";
    if (d > MEGA) return line + numberText(rounded(static_cast<double>(d) / MEGA), 5) + " MByte";
    if (d > KILO_LIMIT)
        return line + numberText(rounded(static_cast<double>(d) / KILO), 5) + " KByte";
    return line + numberText(d, 5) + " Byte";
}

std::string xmsLine(const MemoryFigures& figures) {
    std::string line = "    XMS-Memory        : ";
    if (figures.xmsPresent) return line + numberText(figures.xmsFreeKb, 5) + " KByte";
    return line + cp437("nicht verfügbar");
}

// "    COM n : " + what COMn stands for + " (03F8h)" where the device has a base address. A name
// too long for the window keeps its end, which tells devices apart.
std::string interfaceLine(const SerialPort& serial, int n) {
    const std::string prefix = "    COM " + std::to_string(n) + " : ";
    const std::uint16_t address = portBaseAddress(serial, n);
    const std::string suffix = address != 0 ? " (" + hexWord(address) + "h)" : "";
    std::string name = serialDeviceName(serial.ports[n - 1].setting);
    // A line as wide as the window would wrap the cursor into an extra empty line.
    const size_t room = INFO_WIDTH - 1 - prefix.size() - suffix.size();
    // The window is 55 columns wide. With a base address the prefix takes 12 characters and the
    // suffix 8, which leaves 55 - 1 - 12 - 8 = 34 for the name. One of 40 characters then becomes
    // the mark plus its last 31.
    if (name.size() > room)
        name = std::string(CUT_MARK) + name.substr(name.size() - (room - CUT_MARK.size()));
    return prefix + name + suffix;
}

// The number of kilobytes behind "key:" in the meminfo text, or -1.
std::int64_t meminfoKilobytes(std::string_view meminfo, std::string_view key) {
    size_t at = 0;
    // A hit counts only at the start of a line and with a colon right behind it, so a key inside a
    // longer name is passed over and the search goes on behind it. The length test stands before
    // the index so that a text ending with the key is not read past its end.
    while ((at = meminfo.find(key, at)) != std::string_view::npos) {
        if ((at == 0 || meminfo[at - 1] == '\n') && at + key.size() < meminfo.size() &&
            meminfo[at + key.size()] == ':')
            break;
        at += key.size();
    }
    if (at == std::string_view::npos) return -1;
    size_t pos = at + key.size() + 1;
    while (pos < meminfo.size() && meminfo[pos] == ' ') ++pos;
    std::int64_t value = 0;
    bool digits = false;
    while (pos < meminfo.size() && meminfo[pos] >= '0' && meminfo[pos] <= '9') {
        value = value * 10 + (meminfo[pos++] - '0');
        digits = true;
    }
    // A line without digits counts as missing, which keeps a true 0 apart from no value.
    return digits ? value : -1;
}

// Returns an empty text when the file cannot be opened or read, and availableMemory turns that
// into 0. Files under /proc report no useful size, so a fixed buffer is read and then cut to what
// came.
std::string readMeminfo() {
    DosFile file;
    if (file.open(MEMINFO_PATH, OpenMode::Read) != IO_OK) return {};
    std::string text(MEMINFO_MAX, '\0');
    size_t count = 0;
    if (file.read(text.data(), text.size(), count) != IO_OK) count = 0;
    text.resize(count);
    return text;
}

}  // namespace

std::int64_t availableMemory(std::string_view meminfo) {
    std::int64_t kb = meminfoKilobytes(meminfo, "MemAvailable");
    if (kb < 0) kb = meminfoKilobytes(meminfo, "MemFree");
    // The kernel counts in units of 1024 bytes: 2048 in the text gives 2097152 bytes.
    return kb < 0 ? 0 : kb * 1024;
}

// The two XMS fields keep their defaults, so the window says that this kind of memory is not
// available.
MemoryFigures measureMemoryFigures() {
    MemoryFigures figures;
    figures.freeMemory = availableMemory(readMeminfo());
    figures.freeDisk = freeDiskSpace(".");
    return figures;
}

void showMemoryInfo(Ui& ui, const MemoryInfo& info) {
    openWindow(ui,
               {.foreground = 0,
                .background = 15,
                .left = INFO_LEFT,
                .top = 8,
                .right = INFO_RIGHT,
                .bottom = 18},
               FRAME_DISSOLVE, "Memory - Info");
    writeLine(ui.screen, "");
    writeParagraph(ui, cp437("  Noch verfügbarer freier Speicher:"));
    writeParagraph(ui, heapLine(info));
    writeParagraph(ui, diskLine(info.figures.freeDisk));
    writeParagraph(ui, xmsLine(info.figures));
    // Modes 1 to 4 are COM1 to COM4. Only for these, and with the FIFO allowed, does the FIFO
    // state take the place of the key hint in the last line; the window waits for a key either
    // way.
    const bool comPort = info.receiveMode >= 1 && info.receiveMode <= 4;
    if (comPort && info.fifoEnabled)
        writeLine(ui.screen,
                  std::string("  Serieller FIFO = ") + (info.fifoPresent ? "TRUE" : "FALSE"));
    else
        writeLine(ui.screen, "  weiter mit beliebiger Taste...");
    waitForKey(ui, INFO_SECONDS);
    closeWindow(ui);
}

void showInterfaceInfo(Ui& ui, const SerialPort& serial) {
    openWindow(ui,
               {.foreground = 0,
                .background = 15,
                .left = INFO_LEFT,
                .top = 8,
                .right = INFO_RIGHT,
                .bottom = 20},
               FRAME_DISSOLVE, "Interface - Info");
    writeLine(ui.screen, "");
    writeParagraph(ui, "  Schnittstellen Information:");
    // Absent ports leave no gap, so the list is as long as the number of ports present.
    for (int n = 1; n <= 4; ++n)
        if (portPresent(serial, n)) writeLine(ui.screen, interfaceLine(serial, n));
    writeLine(ui.screen, "");
    writeLine(ui.screen, "  weiter mit beliebiger Taste...");
    waitForKey(ui, INFO_SECONDS);
    closeWindow(ui);
}

void showProgramInfo(Ui& ui) {
    openWindow(ui,
               {.foreground = 0, .background = 15, .left = 10, .top = 4, .right = 71, .bottom = 20},
               FRAME_DISSOLVE, "Programminformation");
    for (std::string_view line : {
             "",
             "  rirezor - Gebührenauswertung für kleine ISDN-TK-Anlagen",
             "",
             "  Die Dokumentation (Bedienung, Dateiformate, Betrieb an",
             "  einer seriellen Leitung) steht in der Datei README.md im",
             "  Hauptverzeichnis der Programmquellen.",
             "",
             "  Das Umsetzprogramm konvert für die Gebührendateien von",
             "  MEMTOOL wird zusammen mit rirezor erstellt.",
             "",
             "  Neue Versionen und das Handbuch erhalten Sie dort, wo Sie",
             "  das Programm bezogen haben.",
             "",
         })
        writeLine(ui.screen, cp437(line));
    writeText(ui.screen,
              std::string(" Diese Version ist die Version ") + PROGRAM_VERSION + " von ZELKOW");
    writeText(ui.screen, "\r\n\r\n");
    writeLine(ui.screen, "    weiter mit beliebiger Taste...");
    // 0 sets no time limit, unlike the 15 seconds of the other two windows.
    waitForKey(ui, 0);
    closeWindow(ui);
}

}  // namespace rz
