#pragma once
// The data of a full installation for the benchmarks: a charge file that fills the store (1200
// entries), a speed-dial directory with all 400 entries in use and "RIREZOR.DAT", written into
// a scratch folder that is the current folder while it exists.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "charges/charge_entry.h"
#include "charges/entry_store.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "directory/speed_dial_fields.h"
#include "platform/cp437.h"
#include "platform/screen_image.h"

namespace rz::bench {

inline constexpr const char* CHARGE_FILE = "BUERO.GEB";
inline constexpr const char* DIRECTORY_BASE = "BUERO";

/// A fresh folder below the system's temporary folder, the current folder until it is removed.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rirezor-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
    }
    ~ScratchFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_, previous_;
};

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

/// Directory entry k (1..400): "0" + area code + subscriber number; every twentieth one ends
/// in a wildcard, so that it matches a whole range of extensions.
inline std::string directoryNumber(int k) {
    char text[24];
    std::snprintf(text, sizeof text, "0%d%06d", 30 + k % 70, k * 7919 % 1000000);
    std::string number = text;
    if (k % 20 == 0) number.back() = WILDCARD;
    return number;
}

/// Charge entry n (from 0) of a busy office: the kinds of calls of 90 subscribers over a year,
/// every third one to a number of the directory, the others to unknown numbers.
inline ChargeEntry benchEntry(int n) {
    static constexpr CallType TYPES[] = {CallType::Outgoing, CallType::Outgoing,
                                         CallType::Incoming, CallType::Connected,
                                         CallType::Outgoing, CallType::Memory};
    ChargeEntry e;
    e.callType = TYPES[n % 6];
    e.subscriber = static_cast<std::uint8_t>(10 + n % 90);
    e.day = static_cast<std::uint8_t>(1 + n % 28);
    e.month = static_cast<std::uint8_t>(1 + n / 100 % 12);
    e.year = 97;
    e.hour = static_cast<std::uint8_t>(7 + n % 12);
    e.minute = static_cast<std::uint8_t>(n % 60);
    if (e.callType == CallType::Memory) e.durationMinutes = static_cast<std::uint8_t>(n % 30);
    if (n % 3 == 0) {
        e.number = directoryNumber(1 + n % SPEED_DIAL_ENTRIES);
        if (e.number.back() == WILDCARD) e.number.back() = '7';
    } else {
        char text[24];
        std::snprintf(text, sizeof text, "0%d%07d", 200 + n % 700, n * 104729 % 10000000);
        e.number = text;
    }
    if (e.callType == CallType::Outgoing || e.callType == CallType::Memory) {
        e.units = static_cast<std::uint16_t>(1 + n % 250);
        e.amountHundredths = e.units * 12u;
    }
    return e;
}

/// Charge entry n of the busy office kept for years: benchEntry with its number among the
/// first 15 000, from 2000 onwards, 100 000 entries a year.
inline ChargeEntry officeEntry(int n) {
    constexpr int DISTINCT_NUMBERS = 15000;
    ChargeEntry e = benchEntry(n);
    e.number = benchEntry(n % DISTINCT_NUMBERS).number;
    e.year = static_cast<std::uint8_t>(100 + n / 100000);
    return e;
}

/// The records of entries first..first+count-1.
inline std::string chargeFileBytes(int first, int count) {
    std::string bytes;
    for (int n = first; n < first + count; ++n) {
        const ChargeRecordBytes record = encodeChargeEntry(benchEntry(n));
        bytes.append(record.begin(), record.end());
    }
    return bytes;
}

/// The number and name fields of directory entries first..first+199.
inline std::string directoryFields(int first) {
    std::string bytes;
    for (int k = first; k < first + PART_ONE_LAST; ++k) {
        const NumberField field = encodeNumberField(directoryNumber(k));
        bytes.append(field.begin(), field.end());
    }
    for (int k = first; k < first + PART_ONE_LAST; ++k) {
        const NameField field =
            encodeNameField(cp437("Müller & Söhne " + std::to_string(k)) + NAME_END);
        bytes.append(field.begin(), field.end());
    }
    return bytes;
}

/// The configuration of a first start, saved: offline, 50 rows, fast processor.
inline std::string configFileBytes() {
    ConfigRecordBytes bytes = encodeConfigRecord(defaultConfigRecord());
    bytes[CONFIG_RECORD_SIZE - 1] = configChecksum(bytes);
    return std::string(bytes.begin(), bytes.end());
}

/// Writes "RIREZOR.DAT", both directory files and a charge file of count entries into the
/// current folder.
inline void writeInstallation(int count = MAX_ENTRIES) {
    writeFile("RIREZOR.DAT", configFileBytes());
    writeFile(std::string(DIRECTORY_BASE) + ".KWZ", std::string(headerForModel(0)) + '\0' +
                                                        directoryFields(1) +
                                                        std::string(LOCAL_AND_BLOCKED_SIZE, '\0'));
    writeFile(std::string(DIRECTORY_BASE) + ".KW2", directoryFields(PHONE_BOOK_FIRST));
    writeFile(CHARGE_FILE, chargeFileBytes(0, count));
}

/// The message windows that loading a full store shows, each closed by one key: message 33
/// once, with the record that fills more than 95% of the store, and message 34 at the 1200th.
constexpr int FULL_STORE_MESSAGES = 2;

/// Row `row` of a presented image as CP437 text.
inline std::string imageRow(const ScreenImage& image, int row) {
    std::string text;
    for (int column = 1; column <= SCREEN_COLUMNS; ++column)
        text += static_cast<char>(image.at(column, row).character);
    return text;
}

/// True when image shows the main screen of a full store on 50 rows: the sum line, and the
/// number of the last entry on the last list line.
inline bool showsFullMainScreen(const ScreenImage& image) {
    const int rows = image.rows;
    return rows == 50 &&
           imageRow(image, rows - 7).find(cp437("Gebührensumme")) != std::string::npos &&
           imageRow(image, rows - 9).find(benchEntry(MAX_ENTRIES - 1).number) != std::string::npos;
}

}  // namespace rz::bench
