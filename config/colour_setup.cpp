/*
 * Lets the user try out colours in a loop: draw the preview, wait for a key, change one colour,
 * draw again. Four working colours live in the Ui settings and the highlight colour in the
 * ConfigState. The digit keys change just these, and the record receives them when Enter ends the
 * loop.
 */
#include "config/colour_setup.h"

#include <string>

#include "platform/cp437.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/time_slice.h"
#include "ui/ui.h"

namespace rz {

namespace {

constexpr int PREVIEW_COLUMN = 4;
// Each preview row is 41 characters wide, the blank rows included, so both samples appear as even
// blocks of background colour.
constexpr int PREVIEW_WIDTH = 41;
constexpr int COLOUR_COUNT = 16;
constexpr int BLACK = 0;
constexpr int LIGHT_GREY = 7;

int raised(int colour) {
    return (colour + 1) % COLOUR_COUNT;
}
// COLOUR_COUNT is added first because % gives a negative result for a negative number: 0 becomes
// 15 % 16 = 15, not -1.
int lowered(int colour) {
    return (colour + COLOUR_COUNT - 1) % COLOUR_COUNT;
}

void writeAt(Ui& ui, int line, const std::string& text) {
    gotoXY(ui.screen, PREVIEW_COLUMN, line);
    writeText(ui.screen, text);
}

void drawPreview(Ui& ui, const ConfigState& config) {
    Screen& s = ui.screen;
    const UiSettings& c = ui.settings;
    const std::string blanks(PREVIEW_WIDTH, ' ');

    setBackgroundColour(s, c.mainBackgroundColour);
    writeAt(ui, 3, blanks);
    // The highlight colour applies to the leading letter alone. The next text colour is set before
    // the rest of the row is written, and that text continues at the cursor without a new gotoXY.
    setTextColour(s, config.hotkeyColour);
    writeAt(ui, 4, " G");
    setTextColour(s, c.mainTextColour);
    writeText(s, cp437("ebührendarstellung   : [1/2][3/4][5/6] "));
    writeAt(ui, 5, blanks);

    setTextColour(s, c.chooserTextColour);
    setBackgroundColour(s, c.chooserBackgroundColour);
    writeAt(ui, 7, blanks);
    writeAt(ui, 8, " File-Auswahl        : [7/8][9/0]        ");
    writeAt(ui, 9, blanks);

    // The help lines have fixed colours, so they stay readable even when the tried text and
    // background colours are the same.
    setTextColour(s, BLACK);
    setBackgroundColour(s, LIGHT_GREY);
    writeAt(ui, 11, " Farben mit 0..9 einstellen oder mit ESC");
    writeAt(ui, 12, " abbrechen.");
}

// A digit, Enter or Escape; the right mouse button is Enter, the left one Escape.
uint8_t waitForColourKey(Ui& ui) {
    for (;;) {
        if (mousePressed(ui, 1)) return KEY_ENTER;
        if (mousePressed(ui, 0)) return KEY_ESC;
        if (keyPressed(ui)) {
            const uint8_t key = readKey(ui);
            if (key == 0) {
                readKey(ui);  // the scan code of an extended key, which has no meaning here
                continue;
            }
            if ((key >= '0' && key <= '9') || key == KEY_ENTER || key == KEY_ESC) return key;
            continue;
        }
        // Reached when neither the mouse nor the keyboard has anything, so the polling loop gives
        // up its time while it waits.
        releaseTimeSlice(ui);
    }
}

// The key must be one that waitForColourKey lets through. The record is not touched here;
// commitColours does that.
void changeColour(Ui& ui, ConfigState& config, uint8_t key) {
    UiSettings& c = ui.settings;
    switch (key) {
        case '1':
            config.hotkeyColour = static_cast<uint8_t>(raised(config.hotkeyColour));
            break;
        case '2':
            config.hotkeyColour = static_cast<uint8_t>(lowered(config.hotkeyColour));
            break;
        case '3':
            c.mainTextColour = raised(c.mainTextColour);
            break;
        case '4':
            c.mainTextColour = lowered(c.mainTextColour);
            break;
        case '5':
            c.mainBackgroundColour = raised(c.mainBackgroundColour);
            break;
        case '6':
            c.mainBackgroundColour = lowered(c.mainBackgroundColour);
            break;
        case '7':
            c.chooserTextColour = raised(c.chooserTextColour);
            break;
        case '8':
            c.chooserTextColour = lowered(c.chooserTextColour);
            break;
        case '9':
            c.chooserBackgroundColour = raised(c.chooserBackgroundColour);
            break;
        case '0':
            c.chooserBackgroundColour = lowered(c.chooserBackgroundColour);
            break;
        default:
            break;
    }
}

void commitColours(const Ui& ui, ConfigState& config) {
    ConfigRecord& r = config.record;
    r.colourHighlight = config.hotkeyColour;
    r.colourListText = static_cast<uint8_t>(ui.settings.mainTextColour);
    r.colourListBackground = static_cast<uint8_t>(ui.settings.mainBackgroundColour);
    r.colourChooserText = static_cast<uint8_t>(ui.settings.chooserTextColour);
    r.colourChooserBackground = static_cast<uint8_t>(ui.settings.chooserBackgroundColour);
}

}  // namespace

void runColourSetup(Ui& ui, ConfigState& config) {
    clearWindow(ui.screen);
    for (;;) {
        // Drawing comes before waiting, so the first pass shows the present colours and each later
        // pass the last change. The rows overwrite themselves, which is why one clearWindow before
        // the loop is enough.
        drawPreview(ui, config);
        const uint8_t key = waitForColourKey(ui);
        if (key == KEY_ENTER) {
            commitColours(ui, config);
            return;
        }
        if (key == KEY_ESC) {
            copyToUiSettings(config, ui.settings);
            return;
        }
        changeColour(ui, config, key);
    }
}

}  // namespace rz
