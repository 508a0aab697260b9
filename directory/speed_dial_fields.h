#pragma once
// The number and name fields of the ".KWZ" and ".KW2" files.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rz {

constexpr size_t NUMBER_FIELD_SIZE = 25;
constexpr size_t NAME_FIELD_SIZE = 39;
constexpr uint8_t FIELD_FILL = 0xFF;
/// A read name longer than this before its NUL is cut here and gets a new NUL.
constexpr size_t MAX_READ_NAME_LENGTH = 29;

using NumberField = std::array<uint8_t, NUMBER_FIELD_SIZE>;
using NameField = std::array<uint8_t, NAME_FIELD_SIZE>;

/// The digits, one NUL, FFh up to byte 24 and a NUL as byte 25 (at most 16 digits are kept).
NumberField encodeNumberField(std::string_view number);

/// All blanks dropped, then the text before the first NUL, at most 16 characters.
std::string decodeNumberField(std::span<const uint8_t, NUMBER_FIELD_SIZE> field);

/// The name with its final NUL (at most 30 characters), then FFh up to 39 bytes. A name without
/// its NUL gets one: an empty name is written as a single NUL and 38 bytes FFh.
NameField encodeNameField(std::string_view name);

/// The text up to and including the first NUL; no NUL gives an empty name. A name longer than
/// 29 characters keeps its first 29 and gets the NUL as 30th.
std::string decodeNameField(std::span<const uint8_t, NAME_FIELD_SIZE> field);

}  // namespace rz
