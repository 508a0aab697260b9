#pragma once
// Charts of the HTML report as inline SVG: horizontal bars (one row per subscriber, project or
// tariff band) and columns (one per month), each with its axis, tick labels, a label and the
// value as text beside every bar, so that the figures can be read without the table too.
// Every bar is a <rect class="bar"> whose <title> names its label and value. The value axis
// ends at the first tick at or above the largest bar, its ticks 1, 2 or 5 times a power of ten
// apart, four to ten of them: it never reaches more than a quarter beyond the largest bar.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

struct ChartBar {
    std::string label;      // UTF-8
    double value = 0;       // drawn from 0; negative values get no length
    std::string valueText;  // UTF-8, written beside the bar
};

/// What the charts of one series share when it is drawn in several pieces, so that they read
/// as one: the axis reaches above largest, the label column holds longestLabel characters.
struct ChartScale {
    double largest = 0;
    std::size_t longestLabel = 0;
};

/// The scale of bars alone.
ChartScale chartScale(const std::vector<ChartBar>& bars);

/// Escapes text for HTML and SVG content and attribute values: & < > " '.
std::string htmlEscaped(std::string_view text);

/// An <svg id="id"> with one horizontal bar per entry of bars, top to bottom. The label column
/// is as wide as the longest label (of bars, or of scale), so that no label is cut.
std::string horizontalBarChart(std::string_view id, std::string_view caption,
                               const std::vector<ChartBar>& bars, const ChartScale& scale = {});

/// An <svg id="id"> with one column per entry of bars, left to right. Meant for at most about a
/// dozen columns: the chart is drawn at its own size, wider charts would be shrunk by the page.
std::string columnChart(std::string_view id, std::string_view caption,
                        const std::vector<ChartBar>& bars, const ChartScale& scale = {});

}  // namespace rz
