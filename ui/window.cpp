/*
 * Draws framed windows and the main frame into the screen image, and keeps a stack of saved
 * screens so that closing a window brings back what it covered. drawWindow itself saves nothing:
 * the caller puts saveScreen before it and restoreScreen after it. The three frame painters use
 * absolute coordinates and the current attribute, so drawWindow sets the colours first, lets one
 * of them paint, and then narrows the active window from the whole screen to the text area.
 * closeUi unwinds the stack before it ends the program.
 */
#include "ui/window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace rz {

namespace {

// Frame characters, code page 437.
constexpr uint8_t TOP_LEFT = 0xC9;      // ╔
constexpr uint8_t TOP_RIGHT = 0xBB;     // ╗
constexpr uint8_t BOTTOM_LEFT = 0xC8;   // ╚
constexpr uint8_t BOTTOM_RIGHT = 0xBC;  // ╝
constexpr uint8_t HORIZONTAL = 0xCD;    // ═
constexpr uint8_t VERTICAL = 0xBA;      // ║
constexpr uint8_t TITLE_LEFT = 0xB5;    // ╡
constexpr uint8_t TITLE_RIGHT = 0xC6;   // ╞
constexpr uint8_t JOIN_LEFT = 0xCC;     // ╠
constexpr uint8_t JOIN_RIGHT = 0xB9;    // ╣

// Corners of the border itself, inclusive; the shadow lies outside it, in column x2 + 1 and row y2
// + 1.
struct Frame {
    int x1, y1, x2, y2;
};

void put(Ui& ui, int column, int row, uint8_t character) {
    putCell(ui.screen, column, row, Cell{character, ui.screen.attribute});
}

// Shows the animation in a few frames: every stepsPerFrame steps the screen is presented and
// the program pauses briefly.
class AnimationPacer {
  public:
    // The division rounds up so that at most ANIMATION_FRAMES frames are presented: 31 steps give
    // (31 + 5) / 6 = 6 steps per frame, hence five frames.
    AnimationPacer(Ui& ui, int totalSteps)
        : ui_(ui),
          stepsPerFrame_(std::max(1, (totalSteps + ANIMATION_FRAMES - 1) / ANIMATION_FRAMES)) {}

    void stepDone() {
        if (++steps_ % stepsPerFrame_ != 0) return;
        ui_.backend.present(ui_.screen.image);
        ui_.backend.sleepMs(ANIMATION_FRAME_MS);
    }

  private:
    Ui& ui_;
    int stepsPerFrame_;
    int steps_ = 0;
};

// Leaves the interior as it was; drawWindow clears it afterwards. The shadow is offset by one cell
// to the right and down, so it starts in row y1 + 1 and column x1 + 1.
void drawPlainFrame(Ui& ui, const Frame& f) {
    Screen& s = ui.screen;
    put(ui, f.x1, f.y1, TOP_LEFT);
    for (int x = f.x1 + 1; x < f.x2; ++x) put(ui, x, f.y1, HORIZONTAL);
    put(ui, f.x2, f.y1, TOP_RIGHT);
    for (int y = f.y1 + 1; y < f.y2; ++y) {
        put(ui, f.x1, y, VERTICAL);
        put(ui, f.x2, y, VERTICAL);
        shadeCell(s, f.x2 + 1, y);
    }
    put(ui, f.x1, f.y2, BOTTOM_LEFT);
    for (int x = f.x1 + 1; x < f.x2; ++x) put(ui, x, f.y2, HORIZONTAL);
    put(ui, f.x2, f.y2, BOTTOM_RIGHT);
    shadeCell(s, f.x2 + 1, f.y2);
    for (int x = f.x1 + 1; x <= f.x2 + 1; ++x) shadeCell(s, x, f.y2 + 1);
}

// The rectangle opens from the centre; each edge moves one step per round until it reaches
// the frame.
void drawGrowingFrame(Ui& ui, const Frame& f) {
    Screen& s = ui.screen;
    const int cx = f.x1 + (f.x2 - f.x1) / 2;
    const int cy = f.y1 + (f.y2 - f.y1) / 2;
    int l = cx, r = cx, t = cy, b = cy;
    // The longest way from the centre to an edge, plus one for the round drawn before anything
    // moves. Columns 11 to 70 and rows 5 to 20 have the centre (40,12) and distances 29, 30, 7 and
    // 8, so 31 rounds.
    const int rounds = std::max({cx - f.x1, f.x2 - cx, cy - f.y1, f.y2 - cy}) + 1;
    AnimationPacer pacer(ui, rounds);
    for (;;) {
        for (int x = l; x <= r; ++x) put(ui, x, t, t == f.y1 ? HORIZONTAL : ' ');
        // The whole side is redrawn in each round because the top and bottom rows, blank while
        // they still move, overwrite its ends.
        for (int y = t + 1; y <= b; ++y) {
            put(ui, r, y, r == f.x2 ? VERTICAL : ' ');
            shadeCell(s, r + 1, y);
        }
        for (int x = l; x <= r; ++x) put(ui, x, b, b == f.y2 ? HORIZONTAL : ' ');
        for (int x = l + 1; x <= r + 1; ++x) shadeCell(s, x, b + 1);
        for (int y = b; y >= t; --y) put(ui, l, y, l == f.x1 ? VERTICAL : ' ');
        pacer.stepDone();
        // Tested after drawing, so that the full size is painted before the loop ends. An edge
        // that has arrived stays put while the others move on.
        if (l == f.x1 && r == f.x2 && t == f.y1 && b == f.y2) break;
        if (l > f.x1) --l;
        if (r < f.x2) ++r;
        if (t > f.y1) --t;
        if (b < f.y2) ++b;
    }
    // The rows and sides ran through the corners, so the corner characters must come last.
    put(ui, f.x1, f.y1, TOP_LEFT);
    put(ui, f.x1, f.y2, BOTTOM_LEFT);
    put(ui, f.x2, f.y1, TOP_RIGHT);
    put(ui, f.x2, f.y2, BOTTOM_RIGHT);
}

// Cells appear in the order of the feedback generator; the seed runs on across windows.
void drawDissolvingFrame(Ui& ui, const Frame& f) {
    Screen& s = ui.screen;
    // A reference, so that each step advances the seed kept in ui.windows.
    uint16_t& seed = ui.windows.dissolveSeed;
    bool lowerHalf = false;
    AnimationPacer pacer(ui, DISSOLVE_STEPS);
    // The steps cover two periods of 2047. As the period is odd and lowerHalf flips at each step,
    // a seed that comes up again falls in the other half, and so both halves get filled.
    for (int step = 0; step < DISSOLVE_STEPS; ++step) {
        seed = nextDissolveSeed(seed);
        // From the start seed 0x0123 the first step gives 1169, so column 1169 % 80 + 1 = 50 and
        // row 1169 / 80 + 1 = 15. The second gives 1608, so column 9 and row 21 + 25 = 46.
        const int x = seed % 80 + 1;
        const int y = seed / 80 + 1 + (lowerHalf ? 25 : 0);
        lowerHalf = !lowerHalf;
        const bool innerColumn = x > f.x1 && x < f.x2;
        const bool innerRow = y > f.y1 && y < f.y2;
        if (innerColumn && innerRow) {
            put(ui, x, y, ' ');
        } else if ((x == f.x1 || x == f.x2) && innerRow) {
            put(ui, x, y, VERTICAL);
            // Shading one row lower covers rows y1 + 2 to y2; row y1 + 1 is left for the end.
            if (x == f.x2) shadeCell(s, x + 1, y + 1);
        } else if ((y == f.y1 || y == f.y2) && innerColumn) {
            put(ui, x, y, HORIZONTAL);
            if (y == f.y2) shadeCell(s, x + 1, y + 1);
        }
        // Cells outside the frame count too, so the pace does not depend on the window's size.
        pacer.stepDone();
    }
    // The loop passes over the corners, and with them the shadow cells diagonal to three of them;
    // both are added here.
    put(ui, f.x1, f.y1, TOP_LEFT);
    put(ui, f.x1, f.y2, BOTTOM_LEFT);
    shadeCell(s, f.x1 + 1, f.y2 + 1);
    put(ui, f.x2, f.y1, TOP_RIGHT);
    shadeCell(s, f.x2 + 1, f.y1 + 1);
    put(ui, f.x2, f.y2, BOTTOM_RIGHT);
    shadeCell(s, f.x2 + 1, f.y2 + 1);
}

// Rounds down to one of three heights: 47 available rows give 43, and anything below 43 gives 25.
int rowsOfMode(int availableRows) {
    if (availableRows >= 50) return 50;
    if (availableRows >= 43) return 43;
    return 25;
}

// The line is SCREEN_COLUMNS long and starts at the cursor, which must therefore be in column 1.
void horizontalLine(Ui& ui, uint8_t leftEnd, uint8_t rightEnd) {
    std::string line(SCREEN_COLUMNS, static_cast<char>(HORIZONTAL));
    line.front() = static_cast<char>(leftEnd);
    line.back() = static_cast<char>(rightEnd);
    writeText(ui.screen, line);
}

}  // namespace

void setTextMode(Ui& ui, bool hiRes) {
    resetTextMode(ui.screen, hiRes ? rowsOfMode(ui.backend.availableRows()) : 25);
}

void setCursorVisible(Ui& ui, bool on) {
    setCursorVisible(ui.screen, on);
}

int centredColumn(int windowWidth, int length) {
    // (width - 1 - length) / 2 + 1 == n / 2 with n = width + 1 - length.
    const int n = windowWidth + 1 - length;
    // Width 80 and length 11 give n = 70 and column 35; length 10 gives 71 and column 36. Integer
    // division cuts toward zero, so an odd n is first moved away from zero: -3 gives -2.
    if (n % 2 == 0) return n / 2;
    return n > 0 ? (n + 1) / 2 : (n - 1) / 2;
}

void writeCentred(Ui& ui, std::string_view text) {
    text = text.substr(0, 80);
    int column = centredColumn(ui.screen.window.width(), static_cast<int>(text.size()));
    // Text longer than the window gives 0 or less and starts at the left edge instead.
    if (column <= 0) column = 1;
    gotoXY(ui.screen, column, whereY(ui.screen));
    writeText(ui.screen, text);
}

void writeCentredLine(Ui& ui, std::string_view text) {
    text = text.substr(0, 80);
    int column = centredColumn(ui.screen.window.width(), static_cast<int>(text.size()));
    if (column <= 0 || column >= 80) column = 1;
    gotoXY(ui.screen, column, whereY(ui.screen));
    writeLine(ui.screen, text);
}

void saveScreen(Ui& ui) {
    const Screen& s = ui.screen;
    // The values must follow the field order of SavedScreen; swapping two of the same type would
    // still compile.
    ui.windows.saved.push_back(SavedScreen{s.image.cells, s.cursorX, s.cursorY, s.window,
                                           s.attribute, s.cursorShape, s.cursorVisible});
}

void restoreScreen(Ui& ui) {
    if (ui.windows.saved.empty()) return;
    // This refers into the stack, so pop_back has to wait until the last field is copied.
    const SavedScreen& saved = ui.windows.saved.back();
    Screen& s = ui.screen;
    s.image.cells = saved.cells;
    s.cursorVisible = saved.cursorVisible;
    s.attribute = saved.attribute;
    s.window = saved.window;
    s.cursorX = saved.cursorX;
    s.cursorY = saved.cursorY;
    setCursorShape(s, saved.cursorShape);
    ui.windows.saved.pop_back();
}

int windowDepth(const Ui& ui) {
    return static_cast<int>(ui.windows.saved.size());
}

uint16_t nextDissolveSeed(uint16_t seed) {
    // When exactly one of bits 0 and 2 is set, bit 10 is set after the shift. A seed of 0 would
    // stay 0 for good, but 1 leads to 0x0400, so a nonzero seed never gets there.
    const unsigned taps = seed & 5u;
    seed = static_cast<uint16_t>(seed >> 1);
    if (taps == 1 || taps == 4) seed = static_cast<uint16_t>(seed | 0x0400);
    return seed;
}

void drawWindow(Ui& ui, const TextWindow& window, FrameStyle style, std::string_view title) {
    Screen& s = ui.screen;
    title = title.substr(0, 80);
    setTextColour(s, window.foreground);
    setBackgroundColour(s, window.background);
    // A text area of columns 10 to 50 and rows 5 to 10 gets a border at columns 8 and 52 and rows
    // 4 and 11.
    const Frame f{window.left - 2, window.top - 1, window.right + 2, window.bottom + 1};
    // Remembered so that a cursor the caller had hidden stays hidden afterwards.
    const bool showCursorAgain = s.cursorVisible;
    if (showCursorAgain) setCursorVisible(s, false);
    setWindow(s, 1, 1, SCREEN_COLUMNS, screenRows(s));
    if (ui.settings.windowAnimation == 0) style = FRAME_PLAIN;
    switch (style) {
        case FRAME_GROW:
            drawGrowingFrame(ui, f);
            break;
        case FRAME_DISSOLVE:
            drawDissolvingFrame(ui, f);
            break;
        default:
            drawPlainFrame(ui, f);
            break;
    }
    // The outer rectangle is made active so that the title is centred over the frame's full width.
    setWindow(s, f.x1, f.y1, f.x2, f.y2);
    if (!title.empty()) {
        std::string framed;
        framed += static_cast<char>(TITLE_LEFT);
        framed += ' ';
        framed += title;
        framed += ' ';
        framed += static_cast<char>(TITLE_RIGHT);
        writeCentred(ui, framed);
    }
    // Clears the blank column on either side of the text area as well; the next setWindow then
    // leaves those columns out of the active window.
    setWindow(s, f.x1 + 1, f.y1 + 1, f.x2 - 1, f.y2 - 1);
    clearWindow(s);
    setWindow(s, f.x1 + 2, f.y1 + 1, f.x2 - 2, f.y2 - 1);
    if (showCursorAgain) setCursorVisible(s, true);
}

void drawMainFrame(Ui& ui, std::string_view title, std::string_view version) {
    Screen& s = ui.screen;
    title = title.substr(0, 80);
    version = version.substr(0, 4);
    const int rows = screenRows(s);
    setWindow(s, 1, 1, SCREEN_COLUMNS, rows);
    // Set before clearWindow so that the cleared cells take this background.
    setBackgroundColour(s, ui.settings.mainBackgroundColour);
    clearWindow(s);
    setTextColour(s, ui.settings.mainTextColour);
    const std::string vertical(1, static_cast<char>(VERTICAL));

    horizontalLine(ui, TOP_LEFT, TOP_RIGHT);
    gotoXY(s, 1, 2);
    writeText(s, vertical);
    std::string titleLine(title);
    if (!version.empty()) {
        titleLine += "   Version: ";
        titleLine += version;
        titleLine += " von ZELKOW";
    }
    writeCentred(ui, titleLine);
    // Written after the title, so that a title filling the row cannot cover the right border.
    gotoXY(s, SCREEN_COLUMNS, 2);
    writeText(s, vertical);
    gotoXY(s, 1, 3);
    horizontalLine(ui, JOIN_LEFT, JOIN_RIGHT);
    for (int row = 4; row <= rows - 2; ++row) {
        gotoXY(s, 1, row);
        writeText(s, vertical);
        gotoXY(s, SCREEN_COLUMNS, row);
        writeText(s, vertical);
    }
    gotoXY(s, 1, rows - 1);
    horizontalLine(ui, BOTTOM_LEFT, BOTTOM_RIGHT);
    // With 25 rows the bottom border is in row 24 and the work area ends at row 22.
    setWindow(s, 5, 5, 75, rows - 3);
}

void closeUi(Ui& ui, int exitCode) {
    // Has to be tested before the loop, which empties the stack. With windows open, the colours
    // come from the oldest saved screen, restored last.
    if (windowDepth(ui) == 0) {
        setTextColour(ui.screen, 15);
        setBackgroundColour(ui.screen, 0);
    }
    while (windowDepth(ui) > 0) restoreScreen(ui);
    setCursorVisible(ui.screen, true);
    resetTextMode(ui.screen, screenRows(ui.screen));
    ui.backend.present(ui.screen.image);
    ui.backend.endProgram(exitCode);
    std::abort();  // not reached: endProgram does not return
}

}  // namespace rz
