/*
 * Runs a table of typed file names through validateNewFileName, which cuts the string in place
 * down to its base name and returns whether that name is accepted. A refused name must also bring
 * up exactly the expected message.
 */
#include "app/file_menu.h"

#include <gtest/gtest.h>

#include "tests/charges/charge_fixture.h"
#include "tests/support/headless_ui.h"

namespace rz {
namespace {

TEST(NewFileName, ShortenedToTheBaseName) {
    struct Case {
        const char* typed;
        const char* base;
        bool accepted;
        const char* message = "";  // shown when not accepted
    } cases[] = {
        {"MAI98", "MAI98", true},
        {"MAI98.TXT", "MAI98", true},
        {"C:\\DATEN\\MAI98.TXT", "MAI98", true},
        {"C:MAI98", "MAI98", true},
        {"..\\ALT\\JAN", "", true},  // everything from the first "." on goes first
        {"daten/mai98", "mai98", true},
        {"EURACOM.GEB", "EURACOM", true},
        {"12345678", "12345678", true},
        {"ABRECHNUNG", "ABRECHNUNG", false, "[45]"},
        {"C:\\X\\ABRECHNUNG.GEB", "ABRECHNUNG", false, "[45]"},
        {"*", "*", false, "[1]"},  // a wildcard would match every other charge file
        {"MAI?", "MAI?", false, "[1]"},
        {"C:\\*.GEB", "*", false, "[1]"},
        {"MAI\x01", "MAI\x01", false, "[1]"},
        {"A:B:C", "B:C", true},  // only up to the first ":"
        {"", "", true},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        std::vector<std::string> shown;
        // Queued only for refused names: an accepted one has to pass without a message, which
        // leaves shown empty.
        if (!c.accepted) answerMessages(h.backend, h.ui, 1, shown);
        std::string name = c.typed;
        EXPECT_EQ(validateNewFileName(h.ui, name), c.accepted) << c.typed;
        // The name is shortened even when it is refused: C:\X\ABRECHNUNG.GEB comes back as
        // ABRECHNUNG, ten characters, while the eight of 12345678 still pass.
        EXPECT_EQ(name, c.base) << c.typed;
        EXPECT_EQ(shown,
                  c.accepted ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.typed;
    }
}

}  // namespace
}  // namespace rz
