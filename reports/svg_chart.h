#pragma once
// Charts of the HTML report as inline SVG: horizontal bars (one row per subscriber, project or
// tariff band) and columns (one per month), each with its axis, tick labels, a label and the
// value as text beside every bar, so that the figures can be read without the table too.
// Every bar is a <rect class="bar"> whose <title> names its label and value.

#include <string>
#include <string_view>
#include <vector>

namespace rz {

struct ChartBar {
    std::string label;      // UTF-8
    double value = 0;       // drawn from 0; negative values get no length
    std::string valueText;  // UTF-8, written beside the bar
};

/// Escapes text for HTML and SVG content and attribute values: & < > " '.
std::string htmlEscaped(std::string_view text);

/// An <svg id="id"> with one horizontal bar per entry of bars, top to bottom.
std::string horizontalBarChart(std::string_view id, std::string_view caption,
                               const std::vector<ChartBar>& bars);

/// An <svg id="id"> with one column per entry of bars, left to right.
std::string columnChart(std::string_view id, std::string_view caption,
                        const std::vector<ChartBar>& bars);

}  // namespace rz
