// make_demo: fills a folder with the data of a small firm for trying rirezor out: a charge file
// of a few hundred calls over half a year, a log file of new calls that the program takes in at
// its start, a speed-dial directory with names for some of the numbers, a bill form that uses
// every form variable, and a configuration with named subscribers and a project that prints
// to the file RIREZOR.PRN, so every print job can be tried without a printer. The data is the
// same on every run.
//
// Usage: make_demo <folder> [COM1]   (the folder is created when missing; existing files are
//                                    replaced; with COM1 the reports come on COM1 at 9600 baud)

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "charges/charge_entry.h"
#include "charges/charge_file.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "directory/speed_dial_fields.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace {

using namespace rz;

constexpr int YEAR = 25;  // the two digits the PBX prints
constexpr double UNIT_COST = 0.121;

struct Named {
    const char* number;
    const char* name;  // UTF-8
};

// Numbers with a speed-dial entry; the first belongs to project 1.
constexpr Named DIRECTORY[] = {
    {"0891234567", "Müller GmbH"}, {"0301112233", "Schulze & Co"}, {"07111234", "Stadtwerke"},
    {"069987654", "Hausbank"},     {"0221445566", "Kanzlei Roth"}, {"040778899", "Spedition Nord"},
};
constexpr const char* OTHER_NUMBERS[] = {
    "0351224466", "0911335577", "01715551234", "0761998877", "0511667788",
    "0201445599", "0421887766", "01607778899", "0621554433", "0340112299",
};
constexpr int SUBSCRIBERS[] = {21, 22, 23, 24, 25, 26};
constexpr const char* SUBSCRIBER_NAMES[] = {"Chef", "Sekr", "Buch", "Lager", "FAX", "Werk"};

struct DemoRandom {
    std::mt19937 engine{19980305};
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
};

int daysInMonth(int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return DAYS[month - 1];
}

ChargeEntry demoCall(DemoRandom& r, int day, int month, int hour, int minute) {
    ChargeEntry e;
    e.subscriber = static_cast<uint8_t>(SUBSCRIBERS[r.between(0, 5)]);
    e.day = static_cast<uint8_t>(day);
    e.month = static_cast<uint8_t>(month);
    e.year = YEAR;
    e.hour = static_cast<uint8_t>(hour);
    e.minute = static_cast<uint8_t>(minute);
    const int kind = r.between(1, 100);
    e.callType = kind <= 70   ? CallType::Outgoing
                 : kind <= 80 ? CallType::Incoming
                              : CallType::Connected;
    if (r.between(1, 3) == 1)
        e.number = DIRECTORY[r.between(0, std::size(DIRECTORY) - 1)].number;
    else
        e.number = OTHER_NUMBERS[r.between(0, std::size(OTHER_NUMBERS) - 1)];
    if (e.callType == CallType::Incoming && r.between(1, 4) == 1) e.number.clear();  // privat
    if (e.callType == CallType::Outgoing) {
        e.units = static_cast<uint16_t>(r.between(1, 45));
        e.amountHundredths = static_cast<uint32_t>(std::lround(e.units * UNIT_COST * 100));
    }
    return e;
}

// Calls on working days from January to June; a memory record and a compensation booking
// at the end of each quarter.
std::vector<ChargeEntry> halfYearOfCalls(DemoRandom& r) {
    std::vector<ChargeEntry> calls;
    int weekday = 3;  // 1 January 2025 was a Wednesday
    for (int month = 1; month <= 6; ++month) {
        for (int day = 1; day <= daysInMonth(month); ++day, weekday = (weekday + 1) % 7) {
            if (weekday == 0 || weekday == 6) continue;
            int minuteOfDay = 7 * 60 + 30;
            for (int n = r.between(1, 4); n > 0; --n) {
                minuteOfDay += r.between(20, 150);
                calls.push_back(demoCall(r, day, month, minuteOfDay / 60, minuteOfDay % 60));
            }
        }
        if (month % 3 == 0) {
            ChargeEntry memory = demoCall(r, daysInMonth(month), month, 18, 0);
            memory.callType = CallType::Memory;
            memory.durationMinutes = 12;
            memory.durationSeconds = 7;
            memory.units = 0;
            memory.amountHundredths = 363;
            calls.push_back(memory);
            ChargeEntry compensation = memory;
            compensation.callType = CallType::Compensation;
            compensation.durationMinutes = compensation.durationSeconds = 0;
            compensation.number.clear();
            compensation.amountHundredths = 121;
            calls.push_back(compensation);
        }
    }
    return calls;
}

// A bill with prompt fields for the address and every variable of the form language. Lines
// are text of any editor: CR LF at their ends.
constexpr const char* BILL_FORM[] = {
    "",
    "    [Empfänger                    ]",
    "    [Straße und Hausnummer        ]",
    "    [PLZ und Ort                  ]",
    "",
    "                                                       Datum: $Datum",
    "",
    "                     Telefonabrechnung für Teilnehmer $Tln",
    "                     Zeitraum: $Start bis $Ende",
    "",
    "    Typ   Tln    Datum/Uhrzeit        Rufnummer/Name       Einh.   Betrag",
    "    ───────────────────────────────────────────────────────────────────────",
    "    $*",
    "    $*",
    "    $*",
    "    $*",
    "    $*",
    "    $*",
    "    $*",
    "    $*",
    "    $*",
    "    $*",
    "    ───────────────────────────────────────────────────────────────────────",
    "    Grundgebühr und Zusatzleistungen:  $Betrag",
    "    $Summe",
    "",
    "    Bitte überweisen Sie den Betrag innerhalb von 14 Tagen.",
};

std::string billForm() {
    std::string text;
    for (const char* line : BILL_FORM) text += cp437(line) + "\r\n";
    return text;
}

bool writeBytes(const std::string& name, const std::string& bytes) {
    DosFile file;
    return file.open(name, OpenMode::Create) == IO_OK && file.write(bytes) == IO_OK &&
           file.close() == IO_OK;
}

std::string directoryFile() {
    std::string bytes = std::string(headerForModel(0)) + '\0';
    std::vector<std::string> numbers(200), names(200, std::string(1, '\0'));
    for (size_t i = 0; i < std::size(DIRECTORY); ++i) {
        numbers[i] = DIRECTORY[i].number;
        names[i] = cp437(DIRECTORY[i].name) + '\0';
    }
    for (const std::string& number : numbers) {
        const NumberField field = encodeNumberField(number);
        bytes.append(field.begin(), field.end());
    }
    for (const std::string& name : names) {
        const NameField field = encodeNameField(name);
        bytes.append(field.begin(), field.end());
    }
    bytes.append(LOCAL_AND_BLOCKED_SIZE, '\0');
    return bytes;
}

std::string configurationFile(bool com1) {
    ConfigRecord record = defaultConfigRecord();
    record.receivePort = RECEIVE_TSR;  // look for new log files every 10 seconds
    record.printerPort = 3;            // the file RIREZOR.PRN
    if (com1) {
        record.receivePort = 1;
        record.comIrq = 4;
        record.baudRate = 9600;
    }
    for (size_t i = 0; i < std::size(SUBSCRIBERS); ++i)
        record.subscriberNames[SUBSCRIBERS[i]] = {1, SUBSCRIBER_NAMES[i]};
    record.projects[0].name = "Neubau Halle 3";
    record.projects[0].rate = encodeReal48(0.15);
    record.speedDialProject[1] = 1;
    ConfigRecordBytes bytes = encodeConfigRecord(record);
    bytes[CONFIG_RECORD_SIZE - 1] = configChecksum(bytes);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
    const bool com1 = argc == 3 && std::string(argv[2]) == "COM1";
    if (argc != 2 && !com1) {
        std::fprintf(stderr, "usage: make_demo <folder> [COM1]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "make_demo: %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/";

    DemoRandom random;
    const std::vector<ChargeEntry> calls = halfYearOfCalls(random);
    std::vector<ChargeEntry> newCalls;
    for (int minute = 0; minute < 4; ++minute)
        newCalls.push_back(demoCall(random, 1, 7, 8, 10 + 7 * minute));

    eraseFile(folder + "DEMO.GEB");
    eraseFile(folder + "NEU.LOG");
    setReadOnly(folder + "DEMO.KWZ", false);  // the program keeps it read-only
    const bool written = appendChargeEntries(folder + "DEMO.GEB", calls) == IO_OK &&
                         appendChargeEntries(folder + "NEU.LOG", newCalls) == IO_OK &&
                         writeBytes(folder + "DEMO.KWZ", directoryFile()) &&
                         writeBytes(folder + "RECHNUNG.FRM", billForm()) &&
                         writeBytes(folder + "RIREZOR.DAT", configurationFile(com1));
    if (!written) {
        std::fprintf(stderr, "make_demo: cannot write the demo files in %s\n", argv[1]);
        return 1;
    }
    std::printf("make_demo: %zu calls in %sDEMO.GEB, %zu new ones in %sNEU.LOG\n", calls.size(),
                folder.c_str(), newCalls.size(), folder.c_str());
    return 0;
}
