// The RTS prompt of the first main-loop pass and RTS on the later ones, on a scripted COM1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/receive_path.h"
#include "app/rts_control.h"
#include "tests/app/receive_fixture.h"

namespace rz {
namespace {

// Follows RTS from passive to active, first through showRtsControl alone, then through
// switchRtsOn, which decides from the receive flags and CTS whether to prompt, ask or switch at
// once. Keys and screen checks are queued before each call, since the call itself consumes them
// while it waits. The line records every RTS change in order, and the tests compare that whole
// list.
class RtsTest : public ReceivingMenuTest {
  protected:
    RtsTest() {
        // Opening the port in the base class already set RTS passive; left in, that call would
        // stand at the front of every expected list.
        line->rtsCalls.clear();
        line->inputDiscards = 0;
    }

    /// Columns 20..60 of rows 9..16: the RTS window with its frame.
    std::string rtsWindow() const {
        std::string text;
        for (int r = 9; r <= 16; ++r) text += screenRow(ui, r, 20, 60) + "\n";
        return text;
    }
};

TEST_F(RtsTest, PromptHoldsThePbxBackUntilAKeyThenDropsWhatCameAndSwitchesRtsOn) {
    std::string screen;
    std::vector<bool> rtsWhileShown;
    look([&] {
        screen = rtsWindow();
        // A copy taken while the window is open separates the calls made before the key from those
        // after it.
        rtsWhileShown = line->rtsCalls;
        line->receive("garbled while plugging in");
    });
    backend.idle(3'600'000);  // no time limit
    backend.type(" ");
    showRtsControl(ui, program.serial, 1);

    EXPECT_EQ(screen,
              "╔═══════════╡ RTS - Control ╞═══════════╗\n"
              "║                                       ║\n"
              "║           RTS jetzt passiv!           ║\n"
              "║                                       ║\n"
              "║  Bitte verbinden Sie Ihren PC jetzt   ║\n"
              "║  mit dem Druckerport der TK-Anlage.   ║\n"
              "║                                       ║\n"
              "╚═══════════════════════════════════════╝\n");
    EXPECT_EQ(rtsWhileShown, std::vector<bool>{false});
    // One off before the window, one off after the key, and only then on, so the PBX cannot send
    // until the receiver is empty.
    EXPECT_EQ(line->rtsCalls, (std::vector<bool>{false, false, true}));  // resetReceiver: off
    // Input is dropped in both places: the ring that held the garbled bytes, and the device
    // itself.
    EXPECT_FALSE(dataAvailable(program.serial));
    EXPECT_EQ(line->inputDiscards, 1);
    EXPECT_EQ(windowDepth(ui), 0);
}

struct PassCase {
    const char* name;
    bool rtsControlEnabled, configPortOnly, rtsPromptPending, cts;
    const char* keys;  // for message 9 and the question after it, or the prompt
    bool promptShown;
    std::vector<bool> rtsCalls;
    // True only where the missing PBX stopped the pass: RTS was not touched, so the prompt is
    // still due.
    bool promptPendingAfter;
};

TEST_F(RtsTest, EachPassSwitchesRtsOnWhenThePbxIsThereTheFirstOneThroughThePrompt) {
    // In the last two rows the blank closes message 9 and the letter answers the question: "n"
    // leaves RTS alone, "j" switches it on directly, without the prompt.
    const PassCase cases[] = {
        {"first pass", true, false, true, true, " ", true, {false, false, true}, false},
        {"/GORTS", false, false, true, true, "", false, {true}, false},
        {"/EGS", true, true, true, true, "", false, {true}, false},
        {"later pass", true, false, false, true, "", false, {true}, false},
        {"no PBX, the check kept", true, false, true, false, " n", false, {}, true},
        {"no PBX, its state ignored", true, false, true, false, " j", false, {true}, false},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        program.receive.rtsControlEnabled = c.rtsControlEnabled;
        program.receive.configPortOnly = c.configPortOnly;
        program.receive.rtsPromptPending = c.rtsPromptPending;
        // Set for each row, so that an answer given in one cannot carry over to the next.
        program.receive.ctsCheckEnabled = true;
        line->cts = c.cts;
        line->rtsCalls.clear();
        // Stays false when the row has no keys; without a PBX the look finds message 9 on screen,
        // not the RTS window.
        bool promptShown = false;
        // Without keys nothing may wait: a wait would run the script dry.
        if (*c.keys != '\0') look([&] { promptShown = findOnScreen(ui, "RTS - Control").found(); });
        backend.type(c.keys);
        switchRtsOn(program);
        EXPECT_EQ(promptShown, c.promptShown);
        EXPECT_EQ(line->rtsCalls, c.rtsCalls);
        EXPECT_EQ(program.receive.rtsPromptPending, c.promptPendingAfter);
        EXPECT_EQ(windowDepth(ui), 0);
        // A key left over would mean that the pass asked less than the row expects.
        EXPECT_EQ(backend.pendingEvents(), 0);
    }
}

}  // namespace
}  // namespace rz
