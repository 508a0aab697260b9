#include "ui/printer_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rz {
namespace {

TEST(PrintableText, ControlBytesBecomeTheStandInAndNothingElseChanges) {
    EXPECT_EQ(PRINTER_STAND_IN, '?');
    // ESC E (bold), bell, form feed, CR, LF, TAB and DEL; umlauts, box lines and 0FFh stay.
    EXPECT_EQ(printableText("M\x81ller \033E\x07\x0C\r\n\t\x7F|\xB3\xC4\xFF~ "),
              "M\x81ller ?E??????|\xB3\xC4\xFF~ ");
    EXPECT_EQ(printableText(std::string("a\0b", 3)), "a?b");
    EXPECT_EQ(printableText("\x01\x1F\x20"), "?? ");
    EXPECT_EQ(printableText(""), "");
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(isPrinterControlByte(static_cast<char>(byte)), byte < 0x20 || byte == 0x7F)
            << byte;
}

}  // namespace
}  // namespace rz
