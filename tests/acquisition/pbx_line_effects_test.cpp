/*
 * Checks what applyPbxLine does with a decided line: which effects it asks for, in which order,
 * and what ends up in the files. Each test passes raw text through the real decidePbxLine and
 * hands the decision to RecordingEffects, which notes the calls as text. The damaged lines and the
 * text protocol are written to real files in a temporary folder. Time moves only when a test
 * changes the clock.
 */
#include "acquisition/pbx_line_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charges/charge_file.h"
#include "tests/acquisition/pbx_lines.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

using namespace pbx_lines;

// The two clocks are independent: a test moves ms to let time pass, while now stays fixed, so
// every line in the damaged-lines file bears the same stamp, 05.03.24 14:27:03.
class StillWaiter final : public Waiter {
  public:
    int64_t milliseconds() override { return ms; }
    DateTime now() override { return {2024, 3, 5, 14, 27, 3}; }
    bool escapePressed() override { return false; }
    void releaseTimeSlice() override {}
    void sleepMs(int) override {}
    int64_t ms = 1000;
};

// Every effect as a line of text, in the order asked for; the protocol is the text file.
class RecordingEffects final : public PbxLineEffects {
  public:
    Reporter& reporter() override { return reports; }
    Waiter& waiter() override { return clock; }
    DamagedLines& damagedLines() override { return damaged; }
    ReceiveProtocolContext receiveProtocol() override {
        // Asking for the protocol is noted as a call too, so the tests can tell that it comes
        // before the entry is shown and that memory lines do not ask for it.
        calls.push_back("protocol");
        return {PROTOCOL_TEXT, directory, config, nullptr};
    }
    void showDamaged(const PbxLineDecision& d) override {
        calls.push_back("damaged " + d.received);
    }
    void entry(const ChargeEntry&, const std::string& line) override {
        calls.push_back("entry " + line);
    }
    void subscriberSum(const std::string& line) override { calls.push_back("subscriber " + line); }
    void pbxSum(const std::string& line) override { calls.push_back("pbx " + line); }
    void notice(const std::string& line) override { calls.push_back("notice " + line); }
    void memoryHeader(const std::string& line) override { calls.push_back("memory " + line); }

    RecordingReporter reports;
    StillWaiter clock;
    DamagedLines damaged;
    SpeedDialDirectory directory;
    ConfigRecord config = defaultConfigRecord();
    std::vector<std::string> calls;
};

class PbxLineEffectsTest : public ::testing::Test {
  protected:
    void apply(const std::string& line, bool memory = false) {
        applyPbxLine(decidePbxLine(line, memory, {}), effects);
    }
    TempFolder folder;
    CurrentFolder inside{folder.root()};
    RecordingEffects effects;
};

TEST_F(PbxLineEffectsTest, EachKindHasItsStepsInOrder) {
    const std::string g = G_LINE;
    // A charge line that has lost its first four characters. It is shown as received, and the
    // entry that follows carries the complete line again.
    const std::string slipped = g.substr(4);
    struct Case {
        std::string line;
        bool memory;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {g, false, {"protocol", "entry " + g}},
        {slipped, false, {"damaged " + slipped, "protocol", "entry " + g}},
        {"Hallo", false, {"damaged Hallo"}},
        {MEMORY_LINE, true, {"entry " + std::string(MEMORY_LINE)}},
        {MEMORY_HEADER, false, {"memory " + std::string(MEMORY_HEADER)}},
        {SUBSCRIBER_SUM, false, {"subscriber " + std::string(SUBSCRIBER_SUM)}},
        {PBX_SUM, false, {"pbx " + std::string(PBX_SUM)}},
        {NOTICE, false, {"notice " + std::string(NOTICE)}},
        {"\f", false, {}},
    };
    for (const Case& c : cases) {
        effects.calls.clear();
        // The clock stands still between the cases, so without a fresh state the second damaged
        // line would fall into the minute of the first and not be shown.
        effects.damaged = {};
        apply(c.line, c.memory);
        EXPECT_EQ(effects.calls, c.calls) << c.line;
    }
    // The file is not emptied between the cases, so it holds both damaged lines, each as it was
    // received and not as restored.
    EXPECT_EQ(folder.read(DAMAGED_LINES_NAME), "05.03.24 14:27:03 " + slipped +
                                                   "\r\n"
                                                   "05.03.24 14:27:03 Hallo\r\n");
    EXPECT_EQ(folder.read(TEXT_PROTOCOL_NAME).substr(textProtocolHeading().size(), 2), "G;");
}

// The minute runs from the last line shown, not from the last one received. Hallo is shown at 1000
// ms; Welt comes 1 ms before the span is over and is only counted; Echo comes exactly at its end,
// is shown again, and brings the report of the 1 line held back. All three are in the file.
TEST_F(PbxLineEffectsTest, ADamagedLineInTheMinuteOfAnotherIsKeptButNotShown) {
    apply("Hallo");
    effects.clock.ms += DAMAGED_LINES_COUNT_MS - 1;
    apply("Welt");
    effects.clock.ms += 1;
    apply("Echo");
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"damaged Hallo", "damaged Echo"}));
    EXPECT_EQ(effects.reports.reports,
              (std::vector<std::string>{"message 42: 1 Zeilen, siehe RIREZOR.ERR"}));
    EXPECT_EQ(folder.read(DAMAGED_LINES_NAME),
              "05.03.24 14:27:03 Hallo\r\n05.03.24 14:27:03 Welt\r\n05.03.24 14:27:03 Echo\r\n");
}

}  // namespace
}  // namespace rz
