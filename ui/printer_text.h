#pragma once
// Text from files and from the PBX on its way into a print job: directory names and numbers,
// subscriber names, the currency symbol and the list lines made of them. The printer obeys a
// control byte wherever it stands (a line feed, a form feed, a bell, the ESC of a printer
// command), so such text is never printed as it is: every control byte in it (00h..1Fh, 7Fh)
// is printed as PRINTER_STAND_IN. Bytes from 80h on are the code page's letters (ä is 84h) and
// stay. The job's own control bytes (CR LF, form feeds) are written around the text and never
// pass through here.
//
// It lives below every folder that prints (reports/ and acquisition/, whose caller list and
// echo of received lines print too), so that all of them can share this one rule.

#include <string>
#include <string_view>

namespace rz {

/// What a control byte of a text is printed as.
constexpr char PRINTER_STAND_IN = '?';

/// True for the bytes a printer takes as control codes: 00h..1Fh and 7Fh.
constexpr bool isPrinterControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

/// text with every control byte replaced by PRINTER_STAND_IN; as many bytes as text.
std::string printableText(std::string_view text);

}  // namespace rz
