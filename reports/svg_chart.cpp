/*
 * Builds bar charts as SVG text, appended piece by piece to one string. Both chart functions first
 * merge the scale of their own bars with the caller's shared one, derive a value axis from the
 * largest value, and turn each value into a pixel length against the end of that axis. Grid lines
 * and tick labels are written before the bars and the axis lines after them, because SVG paints in
 * document order and later elements cover earlier ones. No state is kept between calls; pieces of
 * a series match only through the scale passed in.
 */
#include "reports/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rz {

namespace {

// At least this many ticks on the value axis; with steps of 1, 2 and 5 at most 2.5 times as
// many.
constexpr int MIN_TICKS = 4;

// Horizontal bars. The labels are 12 px text, whose characters are at most about this wide
// on average.
constexpr double LABEL_CHARACTER_WIDTH = 7.5;
// The chart's width is label column + H_PLOT_WIDTH + H_VALUE_WIDTH, the last being room for the
// value text to the right of a full-length bar. Its height is H_TOP + one H_ROW_HEIGHT per bar +
// H_AXIS_ROOM for the tick labels. H_BAR_HEIGHT must stay below H_ROW_HEIGHT: the difference is
// split above and below the bar, here 4 each.
constexpr int H_LABEL_MIN_WIDTH = 60;
constexpr int H_LABEL_GAP = 12;
constexpr int H_PLOT_WIDTH = 380;
constexpr int H_VALUE_WIDTH = 110;
constexpr int H_ROW_HEIGHT = 24;
constexpr int H_BAR_HEIGHT = 16;
constexpr int H_TOP = 30;
constexpr int H_AXIS_ROOM = 28;

// Columns.
constexpr int C_AXIS_WIDTH = 80;
constexpr int C_COLUMN_WIDTH = 56;
constexpr int C_BAR_WIDTH = 36;
constexpr int C_PLOT_HEIGHT = 200;
// Leaves room for the caption at y 16 and for the value above a full-height column, whose text
// sits at y 40.
constexpr int C_TOP = 44;
constexpr int C_LABEL_ROOM = 34;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Characters, not bytes, of a UTF-8 text.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

struct ValueAxis {
    double step = 1;
    int ticks = MIN_TICKS;
    double end() const { return step * ticks; }
};

// The largest step of 1, 2 or 5 times a power of ten that still gives MIN_TICKS ticks up to
// the largest bar, and as many ticks as reach it.
ValueAxis valueAxis(double largest) {
    // Zero, a negative value or NaN has no usable logarithm; the default axis of 0 to 4 keeps
    // end() above zero for the division in length().
    if (!(largest > 0)) return {};
    const double most = largest / MIN_TICKS;
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    double step = power;
    // The larger factor is tried first, so the first that fits gives the largest step. For 37,
    // most is 9.25 and power 1: 5 fits, and 8 ticks end the axis at 40.
    for (const double factor : {5.0, 2.0})
        if (factor * power <= most) {
            step = factor * power;
            break;
        }
    constexpr double ROUNDING = 1e-9;  // 0.3 / 0.05 must give 6 ticks, not 7
    return {step, std::max(MIN_TICKS, static_cast<int>(std::ceil(largest / step - ROUNDING)))};
}

// Takes the larger of each field, so a default scale of zeros leaves the other unchanged.
ChartScale combined(const ChartScale& a, const ChartScale& b) {
    return {std::max(a.largest, b.largest), std::max(a.longestLabel, b.longestLabel)};
}

std::string tickText(double value, double step) {
    // Just enough decimals to tell the ticks apart: 0.5 needs one, 0.05 two. The small subtraction
    // keeps a logarithm that lands a hair above a whole number from adding a digit.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Negative values get 0, as SVG allows no negative width or height. With an axis to 40 and a room
// of 380, 30 becomes 285.
double length(double value, double axisEnd, int room) {
    return value > 0 ? value / axisEnd * room : 0;
}

// Leaves the svg element open: the caller appends the content and the closing tag. The viewBox
// equals the size, so one unit is one pixel when the chart is shown unscaled.
std::string svgStart(std::string_view id, std::string_view caption, int width, int height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<svg id=\"" + std::string(id) +
           "\" class=\"chart\" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
           w + " " + h + "\" width=\"" + w + "\" height=\"" + h + "\"><title>" +
           htmlEscaped(caption) + "</title>\n<text class=\"caption\" x=\"0\" y=\"16\">" +
           htmlEscaped(caption) + "</text>\n";
}

std::string barElement(double x, double y, double width, double height, const ChartBar& bar) {
    return "<rect class=\"bar\" x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
           number(width) + "\" height=\"" + number(height) + "\"><title>" + htmlEscaped(bar.label) +
           ": " + htmlEscaped(bar.valueText) + "</title></rect>\n";
}

// The text is escaped here, so callers pass it raw; escaping it beforehand would show the entities
// themselves.
std::string textElement(std::string_view cssClass, double x, double y, std::string_view anchor,
                        std::string_view text) {
    return "<text class=\"" + std::string(cssClass) + "\" x=\"" + number(x) + "\" y=\"" +
           number(y) + "\" text-anchor=\"" + std::string(anchor) + "\">" + htmlEscaped(text) +
           "</text>\n";
}

std::string lineElement(std::string_view cssClass, double x1, double y1, double x2, double y2) {
    return "<line class=\"" + std::string(cssClass) + "\" x1=\"" + number(x1) + "\" y1=\"" +
           number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2) + "\"/>\n";
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersand of an entity just written is not escaped again.
    // Bytes of multi-byte UTF-8 characters never equal these five ASCII characters and pass
    // unchanged.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

ChartScale chartScale(const std::vector<ChartBar>& bars) {
    // Starts from zero, so no bars, or only negative ones, give a largest of 0.
    ChartScale scale;
    for (const ChartBar& bar : bars) {
        scale.largest = std::max(scale.largest, bar.value);
        scale.longestLabel = std::max(scale.longestLabel, characters(bar.label));
    }
    return scale;
}

std::string horizontalBarChart(std::string_view id, std::string_view caption,
                               const std::vector<ChartBar>& bars, const ChartScale& shared) {
    const ChartScale scale = combined(chartScale(bars), shared);
    const ValueAxis axis = valueAxis(scale.largest);
    // A longest label of 20 characters gives 150 + 12 = 162; up to 6 characters the minimum of 60
    // applies.
    const int labelWidth = std::max(
        H_LABEL_MIN_WIDTH, static_cast<int>(std::ceil(static_cast<double>(scale.longestLabel) *
                                                      LABEL_CHARACTER_WIDTH)) +
                               H_LABEL_GAP);
    const int plotHeight = static_cast<int>(bars.size()) * H_ROW_HEIGHT;
    const int width = labelWidth + H_PLOT_WIDTH + H_VALUE_WIDTH;
    std::string svg = svgStart(id, caption, width, H_TOP + plotHeight + H_AXIS_ROOM);
    const double axisY = H_TOP + plotHeight;
    // Runs to axis.ticks inclusive, for the lines at zero and at the axis end. Without bars the
    // axis and its ticks are still drawn, over a plot of height 0.
    for (int t = 0; t <= axis.ticks; ++t) {
        const double x = labelWidth + length(axis.step * t, axis.end(), H_PLOT_WIDTH);
        svg += lineElement("grid", x, H_TOP, x, axisY + 4);
        svg += textElement("tick", x, axisY + 18, "middle", tickText(axis.step * t, axis.step));
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        const double top = H_TOP + static_cast<double>(i) * H_ROW_HEIGHT;
        const double barLength = length(bar.value, axis.end(), H_PLOT_WIDTH);
        // An SVG text's y is its baseline, so 4 below the row's centre makes the text look
        // vertically centred on the bar.
        const double middle = top + H_ROW_HEIGHT / 2.0 + 4;
        svg += textElement("label", labelWidth - 6, middle, "end", bar.label);
        svg += barElement(labelWidth, top + (H_ROW_HEIGHT - H_BAR_HEIGHT) / 2.0, barLength,
                          H_BAR_HEIGHT, bar);
        svg += textElement("value", labelWidth + barLength + 4, middle, "start", bar.valueText);
    }
    svg += lineElement("axis", labelWidth, H_TOP, labelWidth, axisY);
    svg += lineElement("axis", labelWidth, axisY, labelWidth + H_PLOT_WIDTH, axisY);
    return svg + "</svg>";
}

std::string columnChart(std::string_view id, std::string_view caption,
                        const std::vector<ChartBar>& bars, const ChartScale& shared) {
    // Only the largest value is used: columns have a fixed width, so longestLabel has no effect
    // here.
    const ValueAxis axis = valueAxis(combined(chartScale(bars), shared).largest);
    const int plotWidth = static_cast<int>(bars.size()) * C_COLUMN_WIDTH;
    // The minimum keeps room for the caption when there are few columns: three would need only
    // 268, four already take 324.
    const int width = std::max(C_AXIS_WIDTH + plotWidth + 20, 300);
    std::string svg = svgStart(id, caption, width, C_TOP + C_PLOT_HEIGHT + C_LABEL_ROOM);
    const double axisY = C_TOP + C_PLOT_HEIGHT;
    for (int t = 0; t <= axis.ticks; ++t) {
        const double y = axisY - length(axis.step * t, axis.end(), C_PLOT_HEIGHT);
        svg += lineElement("grid", C_AXIS_WIDTH - 4, y, C_AXIS_WIDTH + plotWidth, y);
        svg +=
            textElement("tick", C_AXIS_WIDTH - 8, y + 4, "end", tickText(axis.step * t, axis.step));
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        const double left = C_AXIS_WIDTH + static_cast<double>(i) * C_COLUMN_WIDTH;
        const double centre = left + C_COLUMN_WIDTH / 2.0;
        const double height = length(bar.value, axis.end(), C_PLOT_HEIGHT);
        // SVG's y grows downwards, so a column starts at axisY - height and extends down to the
        // axis.
        svg += barElement(left + (C_COLUMN_WIDTH - C_BAR_WIDTH) / 2.0, axisY - height, C_BAR_WIDTH,
                          height, bar);
        svg += textElement("value", centre, axisY - height - 4, "middle", bar.valueText);
        svg += textElement("label", centre, axisY + 16, "middle", bar.label);
    }
    svg += lineElement("axis", C_AXIS_WIDTH, C_TOP - 8, C_AXIS_WIDTH, axisY);
    svg += lineElement("axis", C_AXIS_WIDTH, axisY, C_AXIS_WIDTH + plotWidth, axisY);
    return svg + "</svg>";
}

}  // namespace rz
