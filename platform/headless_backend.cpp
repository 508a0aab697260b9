/*
 * Plays a scripted user against the program on a virtual clock. The script methods turn keys,
 * pastes, clicks and pauses into events in one queue; pollInput takes input from its front, while
 * waitForInput and sleepMs move the clock through advance, which uses up idle periods there.
 * Because both work only on the front, an idle period holds back everything queued behind it. Two
 * counters, for fruitless looks and for time slept after the script ended, turn an endless loop
 * into ScriptRunDry.
 */
#include "platform/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/cp437.h"

namespace rz {

namespace {

// The limit itself is still allowed: the 1001st fruitless look in a row throws.
constexpr int MAX_EMPTY_LOOKS = 1000;

// PC scan codes of the US keyboard rows, unshifted and shifted, so that typed characters carry
// the key words a PC keyboard delivers.
struct KeyRow {
    // Scan code of the row's first key; the others follow by position, so 'e' at index 2 of the
    // second row gives 0x10 + 2 = 0x12.
    uint8_t firstScanCode;
    std::string_view plain;
    std::string_view shifted;
};
constexpr KeyRow KEY_ROWS[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

uint8_t scanCodeOf(uint8_t character) {
    switch (character) {
        case '\r':
            return 0x1C;
        case 0x1B:
            return 0x01;
        case '\b':
            return 0x0E;
        case '\t':
            return 0x0F;
        case ' ':
            return 0x39;
        default:
            break;
    }
    // Control codes take the key of their letter: 3 becomes 'c', found at index 3 of the last row,
    // 0x2E. Codes 8, 9 and 13 never get here, as the switch has made them Backspace, Tab and
    // Enter.
    if (character >= 1 && character <= 26) character = static_cast<uint8_t>('a' + character - 1);
    for (const KeyRow& row : KEY_ROWS) {
        for (std::string_view keys : {row.plain, row.shifted}) {
            const size_t at = keys.find(static_cast<char>(character));
            if (at != std::string_view::npos) return static_cast<uint8_t>(row.firstScanCode + at);
        }
    }
    return 0;  // typed through a code page (ä, ß, ...): no key of its own
}

uint16_t typedKeyWord(char c) {
    const auto character = static_cast<uint8_t>(c);
    return static_cast<uint16_t>(scanCodeOf(character) << 8 | character);
}

}  // namespace

void HeadlessBackend::add(Event event) {
    script_.push_back(std::move(event));
    // New events give the program a fresh allowance of dry time.
    dryMs_ = 0;
}

void HeadlessBackend::key(uint16_t keyWord, uint8_t shiftFlags) {
    Event e;
    e.kind = Kind::Key;
    e.keyWord = keyWord;
    e.shiftFlags = shiftFlags;
    add(std::move(e));
}

void HeadlessBackend::extendedKey(uint8_t scanCode, uint8_t shiftFlags) {
    key(static_cast<uint16_t>(scanCode << 8), shiftFlags);
}

void HeadlessBackend::type(std::string_view utf8) {
    typeCp437(cp437(utf8));
}

void HeadlessBackend::typeCp437(std::string_view text) {
    for (char c : text) key(typedKeyWord(c));
}

void HeadlessBackend::paste(std::string_view utf8) {
    Event e;
    e.kind = Kind::Paste;
    for (char c : cp437(utf8)) e.pastedWords.push_back(typedKeyWord(c));
    add(std::move(e));
}

void HeadlessBackend::click(int column, int row, int button, uint8_t shiftFlags) {
    Event press;
    press.kind = Kind::Mouse;
    press.column = column;
    press.row = row;
    press.buttons = static_cast<uint16_t>(1u << button);
    press.shiftFlags = shiftFlags;
    // Copied before press is moved from, so both reports share cell and shift flags.
    Event release = press;
    release.buttons = 0;
    add(std::move(press));
    add(std::move(release));
}

void HeadlessBackend::moveMouse(int column, int row) {
    Event e;
    e.kind = Kind::Mouse;
    e.column = column;
    e.row = row;
    add(std::move(e));
}

void HeadlessBackend::idle(int ms) {
    Event e;
    e.kind = Kind::Idle;
    // A negative pause would otherwise turn the clock back when it is used up.
    e.idleMs = std::max(ms, 0);
    add(std::move(e));
}

void HeadlessBackend::inspect(std::function<void()> action) {
    Event e;
    e.kind = Kind::Inspect;
    e.action = std::move(action);
    add(std::move(e));
}

void HeadlessBackend::setStartTime(const DateTime& start) {
    start_ = start;
}

void HeadlessBackend::present(const ScreenImage& image) {
    ++presentCount_;
    presented_ = image;
}

void HeadlessBackend::runInspections() {
    while (!script_.empty() && script_.front().kind == Kind::Inspect) {
        // Taken off the script first: the action may add events.
        const std::function<void()> action = std::move(script_.front().action);
        script_.pop_front();
        action();
    }
}

void HeadlessBackend::pollInput(Keyboard& keyboard, MouseDriver& mouse) {
    runInspections();
    if (script_.empty()) return;
    const Event& e = script_.front();
    if (e.kind == Kind::Key) {
        keyboard.shiftFlags = e.shiftFlags;
        typeKey(keyboard, e.keyWord);
    } else if (e.kind == Kind::Paste) {
        // Clears flags that an earlier key or click left set.
        keyboard.shiftFlags = 0;
        for (uint16_t word : e.pastedWords) typeKey(keyboard, word);
    } else if (e.kind == Kind::Mouse) {
        keyboard.shiftFlags = e.shiftFlags;
        mouseEvent(mouse, e.column, e.row, e.buttons);
    } else {
        // The event stays queued and emptyLooks_ keeps its count; only advance removes idle
        // periods.
        return;  // an idle period: nothing arrives until it has passed
    }
    script_.pop_front();
    emptyLooks_ = 0;
}

// Spends ms on the idle periods at the front, stopping at the first other event. Sleeping 500 ms
// over idles of 200 and 400 removes the first and leaves 100 of the second. Only what remains once
// the script is empty counts as dry time: with the 200 alone, that is 300.
void HeadlessBackend::advance(int64_t ms) {
    elapsedMs_ += ms;
    while (!script_.empty() && script_.front().kind == Kind::Idle) {
        Event& idle = script_.front();
        const int64_t used = std::min(ms, idle.idleMs);
        idle.idleMs -= used;
        ms -= used;
        if (idle.idleMs > 0) break;
        script_.pop_front();
    }
    if (script_.empty()) {
        dryMs_ += ms;
        if (dryMs_ > dryTimeLimitMs_) throw ScriptRunDry();
    }
}

void HeadlessBackend::waitForInput(int timeoutMs) {
    // An inspection counts as input too, so the program goes on to poll and thereby runs it.
    const bool inputPending = !script_.empty() && script_.front().kind != Kind::Idle;
    if (timeoutMs <= 0) {
        // The program only looks; a program that keeps looking while nothing comes does not
        // take the keys it holds and would spin for ever.
        if (inputPending)
            emptyLooks_ = 0;
        else if (++emptyLooks_ > MAX_EMPTY_LOOKS)
            throw ScriptRunDry("the program keeps polling without reading its keys");
        return;
    }
    emptyLooks_ = 0;
    if (script_.empty()) throw ScriptRunDry();
    // Waits no longer than the front idle period, so the event behind it arrives on time: a
    // timeout of 1000 with 300 ms of idle left advances the clock by 300.
    if (!inputPending) advance(std::min<int64_t>(timeoutMs, script_.front().idleMs));
    // Otherwise input (or an inspection) is pending: no time passes.
}

// Adds the elapsed time to the start and splits the sum into days and time of day. A start at
// 23:59:59.50 plus 700 ms makes 86,400,200 ms: one day later, 00:00:00.20.
DateTime HeadlessBackend::now() {
    using namespace std::chrono;
    const sys_days startDay =
        year_month_day{year{start_.year}, month{static_cast<unsigned>(start_.month)},
                       day{static_cast<unsigned>(start_.day)}};
    const int64_t startMs =
        ((start_.hour * 60LL + start_.minute) * 60 + start_.second) * 1000 + start_.hundredths * 10;
    const int64_t totalMs = startMs + elapsedMs_;
    const sys_days today = startDay + days{totalMs / 86'400'000};
    const int64_t msOfDay = totalMs % 86'400'000;
    const year_month_day ymd{today};
    DateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(msOfDay / 3'600'000);
    t.minute = static_cast<int>(msOfDay / 60'000 % 60);
    t.second = static_cast<int>(msOfDay / 1000 % 60);
    t.hundredths = static_cast<int>(msOfDay / 10 % 100);
    // c_encoding counts from Sunday as 0 to Saturday as 6.
    t.weekday = static_cast<int>(weekday{today}.c_encoding());
    return t;
}

void HeadlessBackend::sleepMs(int ms) {
    advance(std::max(ms, 0));
}

void HeadlessBackend::beep(int frequencyHz, int durationMs) {
    // Only recorded: the virtual clock does not move by the duration.
    beeps_.push_back(RecordedBeep{frequencyHz, durationMs});
}

void HeadlessBackend::endProgram(int exitCode) {
    // Leaves by exception, so the program's stack unwinds and the test process lives on to check
    // the exit code.
    throw ProgramEnded{exitCode};
}

}  // namespace rz
