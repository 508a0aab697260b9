/*
 * Converts numbers and names between strings and the fixed-size byte fields of the directory
 * files; each encoder cuts its text to the field's capacity, and each decoder also accepts a field
 * without a NUL.
 */
#include "directory/speed_dial_fields.h"

#include <algorithm>

#include "directory/speed_dial_directory.h"

namespace rz {

NumberField encodeNumberField(std::string_view number) {
    NumberField field;
    field.fill(FIELD_FILL);
    number = number.substr(0, NUMBER_CAPACITY);
    std::copy(number.begin(), number.end(), field.begin());
    field[number.size()] = 0;
    field[NUMBER_FIELD_SIZE - 1] = 0;
    return field;
}

std::string decodeNumberField(std::span<const uint8_t, NUMBER_FIELD_SIZE> field) {
    std::string number;
    for (const uint8_t byte : field) {
        // Blanks go before the capacity cut, so "0 30 12" counts as five characters.
        if (byte == ' ') continue;
        if (byte == 0) break;
        number += static_cast<char>(byte);
    }
    if (number.size() > NUMBER_CAPACITY) number.resize(NUMBER_CAPACITY);
    return number;
}

NameField encodeNameField(std::string_view name) {
    NameField field;
    field.fill(FIELD_FILL);
    // The end mark is written with every name, also with an empty one: a field without it
    // reads as empty only by the reader's good will.
    std::string text(name.substr(0, NAME_CAPACITY));
    // A text of full capacity without its mark loses its last character to it: 30 characters
    // become 29 and the NUL, while "Anna" takes 5 bytes and leaves 34 of FFh.
    if (text.empty() || text.back() != NAME_END)
        text = text.substr(0, NAME_CAPACITY - 1) + NAME_END;
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

std::string decodeNameField(std::span<const uint8_t, NAME_FIELD_SIZE> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    if (end == field.end()) return {};
    std::string name(field.begin(), end);
    if (name.size() > MAX_READ_NAME_LENGTH) name.resize(MAX_READ_NAME_LENGTH);
    name += NAME_END;
    return name;
}

}  // namespace rz
