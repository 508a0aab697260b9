#include "ui/printer_text.h"

namespace rz {

std::string printableText(std::string_view text) {
    std::string printable(text);
    for (char& c : printable)
        if (isPrinterControlByte(c)) c = PRINTER_STAND_IN;
    return printable;
}

}  // namespace rz
