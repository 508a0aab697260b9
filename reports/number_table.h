#pragma once
// Values kept per distinct number text, for the figures a report gathers number by number. A
// long charge file asks for one number per record but repeats a few thousand numbers, so the
// table is an open-addressed index with a cheap hash over the few bytes of a number.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

template <class T>
class NumberTable {
  public:
    struct Slot {
        std::string number;
        T value{};
    };

    /// The slot of number, added with a default value when new; inserted tells which. The
    /// reference holds until the next call.
    Slot& find(std::string_view number, bool& inserted) {
        if (index_.empty()) index_.assign(INITIAL_INDEX_SIZE, EMPTY);
        const std::size_t mask = index_.size() - 1;
        for (std::size_t i = hashOf(number) & mask;; i = (i + 1) & mask) {
            if (index_[i] == EMPTY) {
                inserted = true;
                index_[i] = static_cast<std::uint32_t>(slots_.size());
                slots_.push_back({std::string(number), T{}});
                if (slots_.size() * 2 > index_.size()) grow();
                return slots_.back();
            }
            if (slots_[index_[i]].number == number) {
                inserted = false;
                return slots_[index_[i]];
            }
        }
    }

    /// Every slot, in the order the numbers came.
    const std::vector<Slot>& slots() const { return slots_; }

  private:
    static constexpr std::uint32_t EMPTY = UINT32_MAX;
    static constexpr std::size_t INITIAL_INDEX_SIZE = 64;  // a power of two

    // Eight bytes at a time: a number takes one or two rounds.
    static std::size_t hashOf(std::string_view number) {
        constexpr std::uint64_t FACTOR = 0x9E3779B97F4A7C15u;
        std::uint64_t h = number.size() * FACTOR;
        std::size_t at = 0;
        for (; at + 8 <= number.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, number.data() + at, 8);
            h = (h ^ word) * FACTOR;
            h ^= h >> 29;
        }
        std::uint64_t rest = 0;
        for (int shift = 0; at < number.size(); ++at, shift += 8)
            rest |= static_cast<std::uint64_t>(static_cast<unsigned char>(number[at])) << shift;
        h = (h ^ rest) * FACTOR;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    void grow() {
        index_.assign(index_.size() * 2, EMPTY);
        const std::size_t mask = index_.size() - 1;
        for (std::uint32_t s = 0; s < slots_.size(); ++s) {
            std::size_t i = hashOf(slots_[s].number) & mask;
            while (index_[i] != EMPTY) i = (i + 1) & mask;
            index_[i] = s;
        }
    }

    std::vector<std::uint32_t> index_;  // positions in slots_, EMPTY where free
    std::vector<Slot> slots_;
};

}  // namespace rz
