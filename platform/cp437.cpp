/*
 * Translates between code page 437 bytes, Unicode code points and UTF-8 through two tables built
 * at compile time. The forward table gives the code point of a byte, and the reverse table is
 * derived from it, so a change to a glyph reaches both directions. Text coming in is decoded from
 * UTF-8 one sequence at a time and looked up in reverse; text going out is looked up forward and
 * encoded again. Nothing here keeps state between calls.
 */
#include "platform/cp437.h"

#include <array>

namespace rz {
namespace {

constexpr std::array<char32_t, 256> buildTable() {
    std::array<char32_t, 256> t{};
    constexpr char32_t low[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                  0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                  0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                  0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    constexpr char32_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
        0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
        0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
        0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
        0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
        0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
        0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
        0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
        0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
        0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
        0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    for (int i = 0; i < 32; ++i) t[i] = low[i];
    for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
    t[127] = 0x2302;
    for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
    // This must follow the loop above, which has just put the box piece U+2552 at D5h. From here
    // on the reverse table knows no byte for that piece, so cp437() turns it into '?'.
    t[EURO_BYTE] = 0x20AC;
    return t;
}

constexpr std::array<char32_t, 256> TABLE = buildTable();

// Every glyph of the table lies below U+2600 except the few symbols 263Ah..266Bh; one reverse
// table over the first 0x2700 code points answers each lookup without a search.
constexpr char32_t REVERSE_LIMIT = 0x2700;

struct ReverseTable {
    std::array<int16_t, REVERSE_LIMIT> code{};
};

constexpr ReverseTable buildReverse() {
    ReverseTable r;
    r.code.fill(-1);
    // Counting down lets the lowest byte win if two bytes shared a glyph. A table entry at or
    // above REVERSE_LIMIT would index past the array and stop the compilation.
    for (int i = 255; i >= 0; --i) r.code[TABLE[i]] = static_cast<int16_t>(i);
    return r;
}

constexpr ReverseTable REVERSE = buildReverse();

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed bytes decode as U+FFFD.
char32_t decodeUtf8(std::string_view text, size_t& i) {
    const auto b0 = static_cast<uint8_t>(text[i++]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. For E2h 82h ACh, extra is 2 and the mask
    // 0Fh leaves 2; the two following bytes add six bits each: 2, 82h, 20ACh.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts with it and a valid
        // character after a broken sequence survives.
        if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

char32_t cp437ToUnicode(uint8_t code) {
    return TABLE[code];
}

bool unicodeToCp437(char32_t codePoint, uint8_t& code) {
    // ASCII, control codes included, keeps its value, so both U+0001 and the glyph U+263A give
    // 01h. 7Fh is left out because the table shows a different glyph there; U+007F is thus refused
    // below.
    if (codePoint < 0x80 && codePoint != 0x7F) {
        code = static_cast<uint8_t>(codePoint);
        return true;
    }
    if (codePoint == 0x03B2) {  // Greek beta is typed for the German sharp s on some keyboards
        code = 0xE1;
        return true;
    }
    // The limit is tested first because it guards the index. U+FFFD from a malformed sequence also
    // ends here, and code stays untouched.
    if (codePoint >= REVERSE_LIMIT || REVERSE.code[codePoint] < 0) return false;
    code = static_cast<uint8_t>(REVERSE.code[codePoint]);
    return true;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        uint8_t code = '?';
        if (!unicodeToCp437(decodeUtf8(utf8, i), code)) code = '?';
        out += static_cast<char>(code);
    }
    return out;
}

std::string cp437ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) appendUtf8(out, TABLE[static_cast<uint8_t>(c)]);
    return out;
}

}  // namespace rz
