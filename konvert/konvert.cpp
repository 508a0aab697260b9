/*
 * Converts a memory-extension charge file into a log file and reports each outcome as console text
 * plus an exit code. runKonvert first settles version and help requests, then opens the source,
 * rules out an identical target and starts a temporary target. Header, record count and records
 * are read strictly in file order, each record being converted and written before the next is
 * read. Source errors still commit what has been written, whereas a failed target write returns
 * without a commit. The small readers return I/O codes, which showFileError turns into a message
 * and the exit code.
 */
#include "konvert/konvert.h"

#include <filesystem>
#include <system_error>

#include "konvert/konvert_arguments.h"
#include "konvert/mem_tool_record.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/little_endian.h"

namespace rz {
namespace {

constexpr char VERSION_1_0_MARK = '0';  // the character before the header's zero byte

// The literals are UTF-8 and writeLine expects CP437, hence the conversion of each line.
void writeHelpLines(ConsoleOutput& out, std::initializer_list<const char*> lines) {
    for (const char* line : lines) writeLine(out, cp437(line));
}

// Names inside the program are CP437; the file system holds UTF-8 names.
std::string fileSystemName(const std::string& name) {
    // Only file calls get this form; messages keep the CP437 name because writeLine converts it
    // itself.
    return cp437ToUtf8(name);
}

// True when both names lead to the same file, so that creating the target would destroy the
// source before it is read.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    const auto full = [&](const std::string& name) {
        const std::string resolved = resolveFileName(fileSystemName(name));
        // Normalising drops "." and resolves ".." in the text of the path, so "./A.GEB" and
        // "A.GEB" compare equal. The error_code overload reports a failure without throwing.
        return std::filesystem::absolute(resolved, ignored).lexically_normal();
    };
    return full(a) == full(b);
}

// Reads the header text including its zero byte; stops at the end of the file or at the limit.
int readHeader(DosFile& file, std::string& header) {
    header.clear();
    // Reading byte by byte leaves the file position directly behind the zero byte, where the
    // record count starts; a larger read would swallow part of it. An empty file gives an empty
    // header and IO_OK, and the signature check then rejects it.
    while (header.size() < HEADER_READ_LIMIT) {
        char byte = 0;
        size_t count = 0;
        if (const int rc = file.read(&byte, 1, count); rc != IO_OK) return rc;
        if (count == 0) break;
        header += byte;
        if (byte == '\0') break;
    }
    return IO_OK;
}

// Reads exactly size bytes; the end of the file before that is a read error.
int readExactly(DosFile& file, void* data, size_t size) {
    size_t count = 0;
    if (const int rc = file.read(data, size, count); rc != IO_OK) return rc;
    // A short read comes back from read as IO_OK with a smaller count, so the count has to be
    // compared here.
    return count == size ? IO_OK : IO_DISK_READ_ERROR;
}

void showHeader(ConsoleOutput& out, const std::string& header) {
    std::string shown = header;
    for (char& c : shown)
        if (c == '\0') c = ' ';
    writeText(out, cp437("Datei-Typ: ") + shown + " - ");
    // The last character is normally the zero byte, so the version mark is the one before it: a
    // header ending in "1.0" and the zero byte has '0' at size - 2. The size test keeps that index
    // from wrapping on a shorter header.
    if (header.size() >= 2 && header[header.size() - 2] == VERSION_1_0_MARK) {
        writeLine(out, "Version 1.0");
        return;
    }
    writeLine(out, "Version unbekannt");
    setHighIntensity(out, true);
    writeLine(out, cp437("Bitte prüfen Sie die Übersetzung und holen Sie sich"));
    writeLine(out, cp437("gegebenenfalls eine Update dieses Programmes"));
    setHighIntensity(out, false);
}

}  // namespace

int showUsage(KonvertContext& context, bool linuxHelp) {
    ConsoleOutput& out = context.out;
    if (!linuxHelp) clearScreen(out);
    endLine(out);
    setHighIntensity(out, true);
    writeCentredLine(out, cp437("Parameterhilfe zum Konvertierungsprogramm von ZELKOW (Ver 1.0a)"));
    endLine(out);
    setHighIntensity(out, false);
    writeHelpLines(out, {"   Sie müssen das Programm wie folgt aufrufen:", ""});
    setHighIntensity(out, true);
    writeHelpLines(out, {"   konvert <Quelle>[.GEB] [<Ziel>[.LOG]]", ""});
    setHighIntensity(out, false);
    writeHelpLines(out,
                   {"   1. Parameter <Quelle>:",
                    "        Den Namen des Files mit den Daten die durch das EGS-Programm",
                    "        erzeugt wurde. In der Regel mit der Extension .GEB",
                    "        Die Quelle kann mit Laufwerk- und Pfadangabe eingegeben werden", "",
                    "   2. Parameter <Ziel>: (optional)",
                    "        Den Namen des Files im Log-Format, welches anschließend durch",
                    "        das Programm rirezor gelesen werden kann.",
                    "        Wird der Name nicht angegeben, dann wird der Name des Quell-",
                    "        Files angenommen und die Extension .LOG vergeben",
                    "        Das Ziel kann mit Laufwerk- und Pfadangabe eingegeben werden", ""});
    if (linuxHelp) {
        writeHelpLines(out, {"   konvert --version: die Version des Programms"});
        flushOutput(out);
        return KONVERT_EXIT_OK;
    }
    writeHelpLines(out, {"   weiter mit beliebiger Taste..."});
    // The prompt may still sit in the output buffer; without this flush the program would wait for
    // a key the user was never asked for.
    flushOutput(out);
    context.waitForKey();
    return KONVERT_EXIT_HELP;
}

int showFileError(KonvertContext& context, int code, std::string_view name) {
    // Lets callers pass on any result unchecked, as sourceError does with the result of commit.
    if (code == IO_OK) return KONVERT_EXIT_OK;
    ConsoleOutput& out = context.out;
    beepLow(out);
    endLine(out);
    const std::string n(name);
    switch (code) {
        case IO_FILE_NOT_FOUND:
            writeLine(out, "File " + n + " nicht gefunden.");
            break;
        case IO_PATH_NOT_FOUND:
            writeLine(out, "Pfad zu " + n + " nicht gefunden.");
            break;
        case IO_ACCESS_DENIED:
            writeLine(out, "Zugriff auf " + n + " verweigert.");
            break;
        case IO_INVALID_DRIVE:
            writeLine(out, cp437("Ungültige Laufwerksangabe für ") + n);
            break;
        case IO_DISK_READ_ERROR:
            writeLine(out, "Lesefehler bei Datei " + n);
            break;
        case IO_DISK_WRITE_ERROR:
            writeLine(out, "Schreibfehler bei Datei " + n);
            break;
        case IO_WRITE_PROTECTED:
            writeLine(out, cp437("Datenträger schreibgeschützt."));
            break;
        case IO_LINK_REFUSED:
            writeLine(out, cp437(n + " ist eine Verknüpfung, nicht benutzt."));
            break;
        case IO_NOT_REGULAR_FILE:
            writeLine(out, cp437(n + " ist keine normale Datei, nicht benutzt."));
            break;
        // For these two codes name carries the finished message instead of a file name.
        case KONVERT_WRONG_FILE_TYPE:
        case KONVERT_NO_RECORDS:
            writeLine(out, n);
            break;
        default:
            writeLine(out, "Unspezifizierter Fehler Nr: " + std::to_string(code));
            break;
    }
    return KONVERT_EXIT_ERROR;
}

int runKonvert(const std::vector<std::string>& arguments, KonvertContext& context) {
    // For version and help requests parseArguments leaves source and target empty, so both cases
    // must return before the names are used.
    const KonvertArguments names = parseArguments(arguments);
    if (names.version) {
        writeLine(context.out, std::string("konvert ") + RIREZOR_VERSION);
        flushOutput(context.out);
        return KONVERT_EXIT_OK;
    }
    if (names.showHelp) return showUsage(context, names.linuxHelp);
    ConsoleOutput& out = context.out;

    DosFile source;
    // The source is the user's own choice: a link to it is followed for reading.
    if (const int rc =
            source.open(fileSystemName(names.source), OpenMode::Read, LinkRule::FollowedForReading);
        rc != IO_OK)
        return showFileError(context, rc, names.source);
    // This has to come before target.begin() and any commit, which would replace the source with
    // its own log. The source is opened earlier, so a missing source is reported first.
    if (sameFile(names.source, names.target))
        return showFileError(context, IO_ACCESS_DENIED, names.target);
    // The log goes to a temporary file (no "*.LOG") until it is whole, so that a converter
    // stopped half-way never leaves a part of it for rirezor to take.
    FileReplacement target(fileSystemName(names.target));
    if (const int rc = target.begin(); rc != IO_OK) return showFileError(context, rc, names.target);
    endLine(out);
    // A source that ends early or is no tool file still leaves the records converted so far.
    const auto sourceError = [&](int code, std::string_view name) {
        // The source error is shown first and decides the exit code; a commit that fails as well
        // only adds its own message. With no record written yet, the commit puts an empty log in
        // place.
        const int exitCode = showFileError(context, code, name);
        showFileError(context, target.commit(), names.target);
        return exitCode;
    };

    std::string header;
    if (const int rc = readHeader(source, header); rc != IO_OK)
        return sourceError(rc, names.source);
    // compare looks at no more characters than the header has, so a header shorter than the
    // signature simply counts as unequal.
    if (header.compare(0, MEMTOOL_SIGNATURE.size(), MEMTOOL_SIGNATURE) != 0)
        return sourceError(KONVERT_WRONG_FILE_TYPE, "Falscher Datei-Typ");
    showHeader(out, header);

    uint8_t countBytes[2] = {};
    if (const int rc = readExactly(source, countBytes, sizeof countBytes); rc != IO_OK)
        return sourceError(rc, names.source);
    // The count is stored low byte first: bytes 03 01 mean 0x0103, or 259 records. Two bytes limit
    // a file to 65535 records.
    const unsigned count = readU16(countBytes);
    if (count == 0) return sourceError(KONVERT_NO_RECORDS, "Keine Dateninhalte");
    writeLine(out, std::to_string(count) + cp437(" Datensätze in der Datei."));
    writeLine(out, "Konvertiere " + names.source + " nach " + names.target);

    for (unsigned i = 0; i < count; ++i) {
        MemToolRecord record{};
        // The count from the header drives the loop, not the file size. If it says 3 but the file
        // ends inside the third 23-byte record, two records have been written, the partial one is
        // dropped and the log is committed with 2 * 46 = 92 bytes. Bytes after the last counted
        // record are ignored.
        if (const int rc = readExactly(source, record.data(), record.size()); rc != IO_OK)
            return sourceError(rc, names.source);
        const LogRecord entry = convertRecord(record, context.today);
        // Returning without commit leaves an existing target file untouched.
        if (const int rc = target.file().write(entry.data(), entry.size()); rc != IO_OK)
            return showFileError(context, rc, names.target);
        // One mark per converted record; the pacing in writeText keeps this from sending each mark
        // separately.
        writeText(out, "D");
    }
    endLine(out);
    // The last write error of a file may only come out when it is put in place.
    if (const int rc = target.commit(); rc != IO_OK)
        return showFileError(context, rc, names.target);
    source.close();
    // Success is reported only after the commit, when the log is in place under its final name.
    writeLine(out, cp437("Alle Datensätze gelesen und konvertiert."));
    return KONVERT_EXIT_OK;
}

}  // namespace rz
