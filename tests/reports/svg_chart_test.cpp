#include "reports/svg_chart.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace rz {
namespace {

// The tick texts of a chart, in order.
std::vector<std::string> ticks(const std::string& svg) {
    static const std::regex TICK(R"re(<text class="tick"[^>]*>([^<]*)</text>)re");
    std::vector<std::string> found;
    for (std::sregex_iterator m(svg.begin(), svg.end(), TICK), end; m != end; ++m)
        found.push_back((*m)[1]);
    return found;
}

// The value axis ends at the first tick at or above the largest bar, never more than a quarter
// beyond it, with four to ten ticks of 1, 2 or 5 times a power of ten.
TEST(SvgChart, TheValueAxisEndsJustAboveTheLargestBar) {
    const struct {
        double largest;
        std::string last;
        std::size_t ticks;  // with the 0
    } cases[] = {
        {0.3, "0.30", 7},   {1, "1.0", 6},      {2.1, "2.5", 6},   {3.48, "3.5", 8},
        {4, "4", 5},        {7.9, "8", 9},      {10.5, "12", 7},   {99, "100", 6},
        {100, "100", 6},    {1201.5, "1400", 8}, {45678, "50000", 6}, {0, "4", 5},
    };
    for (const auto& c : cases) {
        const std::vector<ChartBar> bars = {{"a", c.largest / 3, ""}, {"b", c.largest, ""}};
        for (const std::string& svg : {horizontalBarChart("h", "", bars), columnChart("c", "", bars)}) {
            const std::vector<std::string> t = ticks(svg);
            ASSERT_EQ(t.size(), c.ticks) << c.largest;
            EXPECT_EQ(t.back(), c.last) << c.largest;
            if (c.largest > 0) {
                EXPECT_LE(std::stod(t.back()), 1.25 * c.largest) << c.largest;
            }
        }
    }
}

// Where the labels end: the x of the first label.
std::string labelEnd(const std::string& svg) {
    static const std::regex LABEL(R"re(<text class="label" x="([^"]*)")re");
    std::smatch m;
    return std::regex_search(svg, m, LABEL) ? m[1].str() : "";
}

TEST(SvgChart, PiecesOfOneSeriesShareTheirScale) {
    const std::vector<ChartBar> piece = {{"a", 2, ""}};
    const std::vector<ChartBar> whole = {{"a", 2, ""}, {std::string(30, 'x'), 40, ""}};
    const ChartScale scale = chartScale(whole);
    EXPECT_EQ(ticks(columnChart("c", "", piece, scale)), ticks(columnChart("c", "", whole)));
    EXPECT_EQ(ticks(horizontalBarChart("h", "", piece, scale)),
              ticks(horizontalBarChart("h", "", whole)));
    // The label column holds the longest label of the series, also in a piece without it.
    EXPECT_EQ(labelEnd(horizontalBarChart("h", "", piece, scale)),
              labelEnd(horizontalBarChart("h", "", whole)));
    EXPECT_NE(labelEnd(horizontalBarChart("h", "", piece)),
              labelEnd(horizontalBarChart("h", "", whole)));
}

}  // namespace
}  // namespace rz
