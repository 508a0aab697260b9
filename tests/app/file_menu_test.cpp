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
    } cases[] = {
        {"MAI98", "MAI98", true},
        {"MAI98.TXT", "MAI98", true},
        {"C:\\DATEN\\MAI98.TXT", "MAI98", true},
        {"C:MAI98", "MAI98", true},
        {"..\\ALT\\JAN", "", true},  // everything from the first "." on goes first
        {"daten/mai98", "mai98", true},
        {"EURACOM.GEB", "EURACOM", true},
        {"12345678", "12345678", true},
        {"ABRECHNUNG", "ABRECHNUNG", false},
        {"C:\\X\\ABRECHNUNG.GEB", "ABRECHNUNG", false},
        {"A:B:C", "B:C", true},  // only up to the first ":"
        {"", "", true},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        std::vector<std::string> shown;
        if (!c.accepted) answerMessages(h.backend, h.ui, 1, shown);
        std::string name = c.typed;
        EXPECT_EQ(validateNewFileName(h.ui, name), c.accepted) << c.typed;
        EXPECT_EQ(name, c.base) << c.typed;
        EXPECT_EQ(shown, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"[45]"})
            << c.typed;
    }
}

}  // namespace
}  // namespace rz
