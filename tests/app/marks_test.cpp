// Marking list lines with the right mouse button, and the colours of the three line states.

#include <gtest/gtest.h>

#include "tests/app/program_fixture.h"

namespace rz {
namespace {

constexpr uint8_t NORMAL = 0x1E;  // yellow on blue
constexpr uint8_t NEW = 0x0E;     // on black
constexpr uint8_t MARKED = 0x61;  // blue on brown: the main colours swapped

struct MarksTest : ProgramTest {
    // Entries 21..30 are on rows 7..16 (0-based rows 6..15); 28..30 came from a log file.
    MarksTest() {
        writeFiles(27);
        folder.write("NEU.LOG", testCalls(28, 30));
    }

    void expectColours(const std::string& states) {  // one letter per line: n, N(ew), M
        backend.inspect([this, states] {
            for (int i = 0; i < 10; ++i) {
                const uint8_t wanted = states[i] == 'M' ? MARKED : states[i] == 'N' ? NEW : NORMAL;
                EXPECT_EQ(attributeAt(program.ui, 3, 7 + i), wanted) << "entry " << 21 + i;
                EXPECT_EQ(attributeAt(program.ui, 76, 7 + i), wanted) << "entry " << 21 + i;
            }
        });
    }
};

TEST_F(MarksTest, RightClicksWithAndWithoutShiftAndCtrl) {
    expectColours("nnnnnnnNNN");
    backend.rightClick(20, 8);  // plain: entry 23 marked, every other line normal
    expectColours("nnMnnnnnnn");
    backend.rightClick(20, 11, SHIFT_LEFT);  // from the anchor 23 to 26
    expectColours("nnMMMMnnnn");
    backend.rightClick(20, 9, SHIFT_CTRL);  // toggles 24 alone
    expectColours("nnMnMMnnnn");
    backend.rightClick(20, 6, SHIFT_RIGHT);  // back from the anchor 24 to 21; 24 marked again
    expectColours("MMMMMMnnnn");
    backend.rightClick(20, 6, SHIFT_LEFT | SHIFT_RIGHT);  // both Shift keys count as plain
    expectColours("nnnnnnnnnn");
    backend.rightClick(3, 10);  // left of the line: nothing is marked
    expectColours("nnnnnnnnnn");
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

TEST_F(MarksTest, ShiftClickWithoutAnAnchorOnlySetsIt) {
    backend.rightClick(20, 8, SHIFT_LEFT);
    expectColours("nnnnnnnNNN");
    backend.rightClick(20, 10, SHIFT_LEFT);
    expectColours("nnMMMnnNNN");
    backend.type("qnq");  // the quit menu asks first whether to delete the marked lines
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace rz
