#include "ui/system_services.h"

#include <cstdio>

#include "ui/text_format.h"

namespace rz {

namespace {

constexpr int MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint32_t SECONDS_PER_DAY = 86400;

bool leapYear(int year) {
    return year % 4 == 0;
}

// Seconds between two readings of secondsOfYear, also across the turn of the year (the count
// restarts at 1 January; without this a deadline set on 31 December would never be reached).
uint32_t secondsSince(uint32_t start, int startYear, uint32_t now) {
    if (now >= start) return now - start;
    const uint32_t yearDays = leapYear(startYear) ? 366 : 365;
    return now + yearDays * SECONDS_PER_DAY - start;
}

}  // namespace

void detectOs(Ui& ui) {
    ui.system.osKind = OS_MSDOS;
    ui.system.osName = "Linux";
}

void releaseTimeSlice(Ui& ui) {
    ui.backend.present(ui.screen.image);
    // Keys still waiting in the queue are input enough: look, but do not block.
    ui.backend.waitForInput(keyPressed(ui.keyboard) ? 0 : TIME_SLICE_MS);
    ui.backend.pollInput(ui.keyboard, ui.mouse.driver);
}

uint32_t secondsOfYear(const DateTime& now) {
    uint32_t days = 0;
    for (int month = 1; month < now.month && month <= 12; ++month)
        days += (month == 2 && leapYear(now.year)) ? 29 : MONTH_DAYS[month - 1];
    days += static_cast<uint32_t>(now.day);
    return ((days * 24 + now.hour) * 60 + now.minute) * 60 + now.second;
}

uint32_t secondsOfYear(Ui& ui) {
    return secondsOfYear(ui.backend.now());
}

void waitForKey(Ui& ui, int seconds) {
    const DateTime start = ui.backend.now();
    const uint32_t startSeconds = secondsOfYear(start);
    flushKeys(ui.keyboard);
    clearMousePresses(ui);
    for (;;) {
        mouseButtonsToKeys(ui);
        releaseTimeSlice(ui);
        if (keyPressed(ui.keyboard)) break;
        if (seconds != 0 && secondsSince(startSeconds, start.year, secondsOfYear(ui)) >=
                                static_cast<uint32_t>(seconds))
            break;
    }
    flushKeys(ui.keyboard);
}

void beepHigh(Ui& ui) {
    ui.backend.beep(1750, 100);
}
void beepLow(Ui& ui) {
    ui.backend.beep(250, 100);
}

uint8_t shiftState(const Ui& ui) {
    return ui.keyboard.shiftFlags;
}

bool keyPressed(Ui& ui) {
    return keyPressed(ui.keyboard);
}

uint8_t readKey(Ui& ui) {
    while (!keyPressed(ui.keyboard)) releaseTimeSlice(ui);
    return readKey(ui.keyboard);
}

std::string hexByte(unsigned value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

std::string hexWord(unsigned value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

std::string upperCaseGerman(std::string_view text) {
    std::string result(text.substr(0, 255));
    for (char& c : result) {
        switch (static_cast<uint8_t>(c)) {
            case 0x84:  // ä
                c = static_cast<char>(0x8E);
                break;
            case 0x94:  // ö
                c = static_cast<char>(0x99);
                break;
            case 0x81:  // ü
                c = static_cast<char>(0x9A);
                break;
            default:
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                break;
        }
    }
    return result;
}

std::string todayText(const DateTime& now) {
    return paddedDateText(now.day, now.month, now.year);
}

std::string todayText(Ui& ui) {
    return todayText(ui.backend.now());
}

std::string intText(unsigned value, int width) {
    const size_t wanted = width > 10 ? 10 : static_cast<size_t>(width > 0 ? width : 0);
    return rightAligned(std::to_string(value & 0xFFFFu), wanted);
}

std::string removeBlanks(std::string_view text) {
    std::string result;
    for (char c : text)
        if (c != ' ') result += c;
    return result;
}

}  // namespace rz
