/*
 * Loads the two directory files into one table of entries, writes each part back to its own file,
 * and runs the window that asks before saving. A load takes a file into memory up to a limit, and
 * FieldReader hands it out in file order; a save sends the fields in the same order through
 * FieldWriter into a replacement that is committed only when the writes succeeded. The ".KWZ" step
 * comes first in both directions, because it may reset directoryBaseName, from which the ".KW2"
 * name is built. directoryParts records which parts are present, and a changed flag stays set
 * until its save succeeds.
 */
#include "directory/speed_dial_file.h"

#include <algorithm>
#include <span>

#include "directory/speed_dial_fields.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/ask_yes_no.h"
#include "ui/error_catalog.h"
#include "ui/message_code.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/system_services.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr char ESC_CHOICE[] = "\x1B";
constexpr std::string_view SEPARATOR_LINE = "--------------------------------";
constexpr int SAVED_PAUSE_MS = 1000;
constexpr int NO_DATA_WAIT_SECONDS = 15;

/// The bytes of a file read in full, handed out field by field. Once a field cannot be had
/// every later one fails too, and error holds the code to report.
class FieldReader {
  public:
    // An error-free read of a file that is too short must still fail, so a missing field then
    // counts as a disk read error; a real read error keeps its own code.
    FieldReader(std::string bytes, int readResult)
        : bytes_(std::move(bytes)),
          shortResult_(readResult == IO_OK ? IO_DISK_READ_ERROR : readResult) {}

    const uint8_t* take(size_t size) {
        if (error != IO_OK) return nullptr;
        // position_ never passes the size, so the subtraction cannot wrap. The pointer returned
        // points into bytes_ and holds only as long as the reader lives.
        if (bytes_.size() - position_ < size) {
            error = shortResult_;
            return nullptr;
        }
        const auto* field = reinterpret_cast<const uint8_t*>(bytes_.data() + position_);
        position_ += size;
        return field;
    }

    int error = IO_OK;

  private:
    std::string bytes_;
    size_t position_ = 0;
    int shortResult_;
};

// The most a directory file can hold: a header of at most 255 characters and its NUL, the
// fields of 200 entries and the local and blocked numbers. Reading stops there, whatever the
// file holds beyond.
constexpr size_t MAX_HEADER_BYTES = 256;
constexpr size_t FIELD_BYTES = PART_ONE_LAST * (NUMBER_FIELD_SIZE + NAME_FIELD_SIZE);
// 256 + 200 * (25 + 39) + 240 = 13296 bytes; the ".KW2" limit is the 12800 bytes of fields alone.
constexpr size_t MAX_KWZ_BYTES = MAX_HEADER_BYTES + FIELD_BYTES + LOCAL_AND_BLOCKED_SIZE;
constexpr size_t MAX_KW2_BYTES = FIELD_BYTES;

/// Reads the file up to limit bytes; the result is the first I/O error (the bytes before it are
/// kept).
int readAll(DosFile& file, std::string& bytes, size_t limit) {
    // The buffer is made at full size for the read and then cut to the bytes that arrived, so a
    // short file shows up as a short string.
    bytes.resize(limit);
    size_t count = 0;
    const int result = file.read(bytes.data(), limit, count);
    bytes.resize(count);
    return result;
}

bool equalNoCase(char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

std::string withoutKwzExtension(std::string name) {
    // "TEL.kwz" becomes "TEL"; a name without the extension comes back as it was.
    const auto found = std::search(name.begin(), name.end(), KWZ_EXTENSION.begin(),
                                   KWZ_EXTENSION.end(), equalNoCase);
    if (found != name.end()) name.erase(found, found + KWZ_EXTENSION.size());
    return name;
}

void writeProgress(Reporter& reporter, int count, std::string_view text) {
    reporter.progressUpdate(std::to_string(count) + std::string(text));
}

/// Reads the number fields, then the name fields of entries first..first+199.
void readFields(Reporter& reporter, FieldReader& reader, SpeedDialDirectory& directory, int first,
                std::string_view progressText) {
    // The numbers of all 200 entries stand before the first name. A missing field leaves its entry
    // as it was, which after loadDirectory is empty.
    for (int i = 0; i < PART_ONE_LAST; ++i)
        if (const uint8_t* field = reader.take(NUMBER_FIELD_SIZE))
            directory.entries[first + i].number = decodeNumberField(
                std::span<const uint8_t, NUMBER_FIELD_SIZE>(field, NUMBER_FIELD_SIZE));
    reporter.progressLine(SEPARATOR_LINE);
    for (int i = 0; i < PART_ONE_LAST; ++i) {
        if (const uint8_t* field = reader.take(NAME_FIELD_SIZE))
            directory.entries[first + i].name =
                decodeNameField(std::span<const uint8_t, NAME_FIELD_SIZE>(field, NAME_FIELD_SIZE));
        writeProgress(reporter, i + 1, progressText);
    }
    reporter.progressLine("");
}

/// Closes the file; true when every read succeeded. The file's attribute is left as it was
/// found: reading needs no write permission, and a run that is killed must not leave it changed.
bool finishReading(Reporter& reporter, DosFile& file, const std::string& name,
                   const FieldReader& reader) {
    file.close();
    return reporter.dosError(reader.error, name);
}

void addPartTwo(SpeedDialDirectory& directory) {
    // The parts add up, so the test keeps PART_TWO from being added a second time.
    if (directory.directoryParts < PART_TWO) directory.directoryParts += PART_TWO;
}

// Makes an empty part 1 that counts as present. The base name set here also decides which ".KW2"
// file loadDirectory reads next: RIREZOR.KW2.
void startWithoutKwz(Reporter& reporter, SpeedDialDirectory& directory, int pbxModel) {
    reporter.message(MessageCode::NoSpeedDialData);
    directory.directoryBaseName = DEFAULT_DIRECTORY_BASE_NAME;
    directory.directoryHeader = headerForModel(pbxModel);
    directory.localAndBlockedNumbers.fill(0);
    for (int i = 1; i <= PART_ONE_LAST; ++i) directory.entries[i] = {};
    directory.directoryParts = PART_ONE;
}

void readKwz(Reporter& reporter, SpeedDialDirectory& directory, int pbxModel,
             const std::string& name) {
    DosFile file;
    // No chosen name is handled like a file that does not exist: no DOS error is reported, and the
    // defaults apply. Other open errors are reported first and then end in the same defaults.
    if (const int opened = name.empty() ? IO_FILE_NOT_FOUND : file.open(name, OpenMode::Read);
        opened != IO_OK) {
        if (opened != IO_FILE_NOT_FOUND) reporter.dosError(opened, name);
        startWithoutKwz(reporter, directory, pbxModel);
        return;
    }
    std::string bytes;
    const int readResult = readAll(file, bytes, MAX_KWZ_BYTES);
    FieldReader reader(std::move(bytes), readResult);

    reporter.progressLine("Lese Kurzwahldaten aus " + name);
    directory.directoryHeader.clear();
    // The header has no fixed length: it ends at the first NUL or where the data ends, and the
    // number fields start right behind the NUL.
    while (const uint8_t* byte = reader.take(1)) {
        if (*byte == 0) break;
        directory.directoryHeader += static_cast<char>(*byte);
    }
    reporter.progressLine(directory.directoryHeader);
    readFields(reporter, reader, directory, 1, cp437(" Daten eingelesen"));
    if (const uint8_t* trailer = reader.take(LOCAL_AND_BLOCKED_SIZE))
        std::copy_n(trailer, LOCAL_AND_BLOCKED_SIZE, directory.localAndBlockedNumbers.begin());
    reporter.progressLine("Nahbereichs- und Sperrnummern gelesen.");
    // After a read error PART_ONE stays unset, and a later save then writes blank groups in place
    // of the local and blocked numbers.
    if (finishReading(reporter, file, name, reader)) directory.directoryParts = PART_ONE;
}

void readKw2(Reporter& reporter, SpeedDialDirectory& directory) {
    const std::string name = directory.directoryBaseName + std::string(KW2_EXTENSION);
    DosFile file;
    if (const int opened = file.open(name, OpenMode::Read); opened != IO_OK) {
        // No phone book yet is the normal case; a planted link or pipe is named.
        if (opened != IO_FILE_NOT_FOUND) reporter.dosError(opened, name);
        fillDefaultPhoneBook(directory);
        addPartTwo(directory);
        return;
    }
    std::string bytes;
    const int readResult = readAll(file, bytes, MAX_KW2_BYTES);
    FieldReader reader(std::move(bytes), readResult);
    reporter.progressLine("Lese Zuordnung 2 aus " + name);
    readFields(reporter, reader, directory, PHONE_BOOK_FIRST, " Daten aus Block 2 eingelesen");
    if (finishReading(reporter, file, name, reader)) addPartTwo(directory);
}

/// Collects the first error of a series of writes.
struct FieldWriter {
    DosFile& file;
    int error = IO_OK;
    void put(const void* data, size_t size) {
        // After the first failure later calls do nothing, so callers can write a whole series and
        // look at error once at the end.
        if (error == IO_OK) error = file.write(data, size);
    }
};

// Must keep the field order that readFields expects. Empty entries are written too, so the block
// has a fixed size of 200 * (25 + 39) = 12800 bytes.
void writeFields(Reporter& reporter, FieldWriter& writer, const SpeedDialDirectory& directory,
                 int first, std::string_view progressText) {
    for (int i = 0; i < PART_ONE_LAST; ++i) {
        const NumberField field = encodeNumberField(directory.entries[first + i].number);
        writer.put(field.data(), field.size());
    }
    reporter.progressLine(" " + std::string(SEPARATOR_LINE));
    for (int i = 0; i < PART_ONE_LAST; ++i) {
        const NameField field = encodeNameField(directory.entries[first + i].name);
        writer.put(field.data(), field.size());
        writeProgress(reporter, i + 1, progressText);
    }
}

/// Replaces name with what write puts into it; the old file stays whole on any error. Shows
/// message 12 and returns false when the file cannot be created, reports a write error through
/// showDosError. A written file is read-only; one that could not be written keeps its rights.
template <typename Write>
bool replaceFile(Reporter& reporter, const std::string& name, bool& created, Write write) {
    FileReplacement replacement(name, ReadOnlyTarget::ReplacedAndKept);
    // created tells the caller which failure it was: only a file that could not be created makes
    // the save functions fall back to the default base name.
    created = replacement.begin() == IO_OK;
    if (!created) {
        reporter.message(MessageCode::FileCreationFailed);
        return false;
    }
    FieldWriter writer{replacement.file()};
    write(writer);
    int result = writer.error;
    if (result == IO_OK)
        result = replacement.commit();
    else
        replacement.abandon();
    return reporter.dosError(result, name);
}

}  // namespace

bool saveSpeedDialFile(Reporter& reporter, SpeedDialDirectory& directory, int pbxModel) {
    const std::string name = directory.directoryBaseName + std::string(KWZ_EXTENSION);
    bool created = false;
    const bool written = replaceFile(reporter, name, created, [&](FieldWriter& writer) {
        // The NUL is part of the string, so header.size() counts it and put writes it: a header of
        // 10 characters takes 11 bytes.
        const std::string header = directory.directoryHeader + '\0';
        writer.put(header.data(), header.size());
        reporter.progressLine(" " + directory.directoryHeader);
        reporter.progressLine(" Schreibe Kurzwahl in " + name);
        writeFields(reporter, writer, directory, 1, " Daten geschrieben");
        if (directory.directoryParts & PART_ONE) {
            writer.put(directory.localAndBlockedNumbers.data(), LOCAL_AND_BLOCKED_SIZE);
        } else {
            // 240 bytes make 40 groups of five blanks and a NUL.
            static constexpr char EMPTY_GROUP[6] = {' ', ' ', ' ', ' ', ' ', '\0'};
            for (size_t i = 0; i < LOCAL_AND_BLOCKED_SIZE / sizeof EMPTY_GROUP; ++i)
                writer.put(EMPTY_GROUP, sizeof EMPTY_GROUP);
        }
    });
    // name was built before this reset, so the new base name takes effect with the next save; in
    // saveDirectory that is the phone book, which then goes to RIREZOR.KW2.
    if (!created) {
        directory.directoryHeader = headerForModel(pbxModel);
        directory.directoryBaseName = DEFAULT_DIRECTORY_BASE_NAME;
    }
    // A failed save leaves the flag set, so offerDirectorySave asks again.
    if (written) directory.directoryChanged = false;
    return written;
}

bool savePhoneBookFile(Reporter& reporter, SpeedDialDirectory& directory) {
    const std::string name = directory.directoryBaseName + std::string(KW2_EXTENSION);
    bool created = false;
    const bool written = replaceFile(reporter, name, created, [&](FieldWriter& writer) {
        reporter.progressLine(" Schreibe Telefonbuch in " + name);
        writeFields(reporter, writer, directory, PHONE_BOOK_FIRST,
                    " Daten in Telefonbuch geschrieben");
    });
    // The header belongs to the ".KWZ" file alone and is left as it is.
    if (!created) directory.directoryBaseName = DEFAULT_DIRECTORY_BASE_NAME;
    if (written) directory.phoneBookChanged = false;
    return written;
}

void loadDirectory(Reporter& reporter, SpeedDialDirectory& directory, int pbxModel,
                   std::string_view chosenKwzName) {
    directory.directoryParts = 0;
    // Entries are numbered from 1, so index 0 is left unused and the table is one longer.
    directory.entries.assign(SPEED_DIAL_ENTRIES + 1, SpeedDialEntry{});
    std::string name(chosenKwzName == ESC_CHOICE ? std::string_view{} : chosenKwzName);
    if (!name.empty()) directory.directoryBaseName = withoutKwzExtension(name);
    readKwz(reporter, directory, pbxModel, name);
    reporter.progressLine("");
    readKw2(reporter, directory);
    reporter.progressLine("");
}

void saveDirectory(Ui& ui, SpeedDialDirectory& directory, int pbxModel) {
    UiReporter reporter(ui);
    hideMousePointer(ui);
    // Paired with restoreScreen at the end; a return added in between would leave the window on
    // the screen.
    saveScreen(ui);
    showMousePointer(ui);
    drawWindow(
        ui, {.foreground = 0, .background = 15, .left = 14, .top = 13, .right = 75, .bottom = 22},
        FRAME_PLAIN, "Kurzwahl/Telefonbuch speichern");
    writeLine(ui.screen, "");
    setCursorVisible(ui, true);
    if (!directory.directoryChanged && !directory.phoneBookChanged) {
        writeLine(ui.screen, "");
        writeCentredLine(ui, "Keine neuen Daten zu speichern");
        setCursorVisible(ui, false);
        waitForKey(ui, NO_DATA_WAIT_SECONDS);
    }
    // Each file has its own question; a No keeps the flag, so the change stays marked as unsaved.
    if (directory.directoryChanged) {
        const char* question = (directory.directoryParts & PART_ONE)
                                   ? "Wollen Sie das Kurzwahl/Telefonbuch überschreiben [J/N] ? "
                                   : "Wollen Sie ein Kurzwahl/Telefonbuch erzeugen [J/N] ? ";
        if (askYesNo(ui, cp437(question), ui.settings.soundOn)) {
            writeLine(ui.screen, "");
            setCursorVisible(ui, false);
            saveSpeedDialFile(reporter, directory, pbxModel);
        }
    }
    if (directory.phoneBookChanged) {
        const char* question = directory.directoryParts < PART_TWO
                                   ? "Wollen Sie das Telefonbuch erzeugen [J/N] ? "
                                   : "Wollen Sie das Telefonbuch überschreiben [J/N] ? ";
        if (askYesNo(ui, cp437(question), ui.settings.soundOn)) {
            writeLine(ui.screen, "");
            setCursorVisible(ui, false);
            savePhoneBookFile(reporter, directory);
            if (ui.settings.soundOn) beepHigh(ui);
            // restoreScreen takes the window away next; the pause leaves the last progress line
            // readable.
            ui.backend.sleepMs(SAVED_PAUSE_MS);
        }
    }
    hideMousePointer(ui);
    restoreScreen(ui);
    showMousePointer(ui);
}

// A Yes here only opens the save window, where each changed file is asked about again.
void offerDirectorySave(Ui& ui, SpeedDialDirectory& directory, int pbxModel) {
    if (!directory.directoryChanged && !directory.phoneBookChanged) return;
    if (askYesNo(ui, cp437("Rufnummernzuordnung verändert. Speichern (J/N) ? "),
                 ui.settings.soundOn))
        saveDirectory(ui, directory, pbxModel);
}

}  // namespace rz
