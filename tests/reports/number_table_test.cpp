#include "reports/number_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rz {
namespace {

TEST(NumberTable, EveryNumberKeepsItsOwnValueThroughGrowthInTheOrderTheyCame) {
    // Short, empty, exactly eight and more than sixteen characters; numbers that differ only
    // in their last byte or in their length; enough of them to make the index grow many times.
    std::vector<std::string> numbers = {"", "0", "00", "07114711", "071147110", "0711471100000000",
                                        "07114711000000001", std::string("12\0", 3)};
    for (int n = 1; n <= 5000; ++n) numbers.push_back("0" + std::to_string(n * 7919));
    NumberTable<int> table;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        bool inserted = false;
        table.find(numbers[i], inserted).value = static_cast<int>(i);
        ASSERT_TRUE(inserted) << numbers[i];
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        bool inserted = true;
        const NumberTable<int>::Slot& slot = table.find(numbers[i], inserted);
        EXPECT_FALSE(inserted) << numbers[i];
        EXPECT_EQ(slot.number, numbers[i]);
        EXPECT_EQ(slot.value, static_cast<int>(i)) << numbers[i];
    }
    ASSERT_EQ(table.slots().size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(table.slots()[i].number, numbers[i]);
}

}  // namespace
}  // namespace rz
