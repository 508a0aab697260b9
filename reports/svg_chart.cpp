#include "reports/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rz {

namespace {

constexpr int TICK_COUNT = 4;

// Horizontal bars.
constexpr int H_LABEL_WIDTH = 170;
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
constexpr int C_TOP = 44;
constexpr int C_LABEL_ROOM = 34;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The axis ends at a round value above the largest bar: 1, 2 or 5 times a power of ten per
// tick.
double tickStep(const std::vector<ChartBar>& bars) {
    double largest = 0;
    for (const ChartBar& bar : bars) largest = std::max(largest, bar.value);
    if (!(largest > 0)) return 1;
    const double raw = largest / TICK_COUNT;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw) return factor * power;
    return 10 * power;
}

std::string tickText(double value, double step) {
    char text[48];
    std::snprintf(text, sizeof text, step >= 1 ? "%.0f" : "%.2f", value);
    return text;
}

double length(double value, double axisEnd, int room) {
    return value > 0 ? value / axisEnd * room : 0;
}

std::string svgStart(std::string_view id, std::string_view caption, int width, int height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<svg id=\"" + std::string(id) + "\" class=\"chart\" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " + h +
           "\" width=\"" + w + "\" height=\"" + h + "\"><title>" + htmlEscaped(caption) +
           "</title>\n<text class=\"caption\" x=\"0\" y=\"16\">" + htmlEscaped(caption) +
           "</text>\n";
}

std::string barElement(double x, double y, double width, double height, const ChartBar& bar) {
    return "<rect class=\"bar\" x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
           number(width) + "\" height=\"" + number(height) + "\"><title>" +
           htmlEscaped(bar.label) + ": " + htmlEscaped(bar.valueText) + "</title></rect>\n";
}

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
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string horizontalBarChart(std::string_view id, std::string_view caption,
                               const std::vector<ChartBar>& bars) {
    const double step = tickStep(bars);
    const double axisEnd = step * TICK_COUNT;
    const int plotHeight = static_cast<int>(bars.size()) * H_ROW_HEIGHT;
    const int width = H_LABEL_WIDTH + H_PLOT_WIDTH + H_VALUE_WIDTH;
    std::string svg = svgStart(id, caption, width, H_TOP + plotHeight + H_AXIS_ROOM);
    const double axisY = H_TOP + plotHeight;
    for (int t = 0; t <= TICK_COUNT; ++t) {
        const double x = H_LABEL_WIDTH + length(step * t, axisEnd, H_PLOT_WIDTH);
        svg += lineElement("grid", x, H_TOP, x, axisY + 4);
        svg += textElement("tick", x, axisY + 18, "middle", tickText(step * t, step));
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        const double top = H_TOP + static_cast<double>(i) * H_ROW_HEIGHT;
        const double barLength = length(bar.value, axisEnd, H_PLOT_WIDTH);
        const double middle = top + H_ROW_HEIGHT / 2.0 + 4;
        svg += textElement("label", H_LABEL_WIDTH - 6, middle, "end", bar.label);
        svg += barElement(H_LABEL_WIDTH, top + (H_ROW_HEIGHT - H_BAR_HEIGHT) / 2.0, barLength,
                          H_BAR_HEIGHT, bar);
        svg += textElement("value", H_LABEL_WIDTH + barLength + 4, middle, "start", bar.valueText);
    }
    svg += lineElement("axis", H_LABEL_WIDTH, H_TOP, H_LABEL_WIDTH, axisY);
    svg += lineElement("axis", H_LABEL_WIDTH, axisY, H_LABEL_WIDTH + H_PLOT_WIDTH, axisY);
    return svg + "</svg>";
}

std::string columnChart(std::string_view id, std::string_view caption,
                        const std::vector<ChartBar>& bars) {
    const double step = tickStep(bars);
    const double axisEnd = step * TICK_COUNT;
    const int plotWidth = static_cast<int>(bars.size()) * C_COLUMN_WIDTH;
    const int width = std::max(C_AXIS_WIDTH + plotWidth + 20, 300);
    std::string svg = svgStart(id, caption, width, C_TOP + C_PLOT_HEIGHT + C_LABEL_ROOM);
    const double axisY = C_TOP + C_PLOT_HEIGHT;
    for (int t = 0; t <= TICK_COUNT; ++t) {
        const double y = axisY - length(step * t, axisEnd, C_PLOT_HEIGHT);
        svg += lineElement("grid", C_AXIS_WIDTH - 4, y, C_AXIS_WIDTH + plotWidth, y);
        svg += textElement("tick", C_AXIS_WIDTH - 8, y + 4, "end", tickText(step * t, step));
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        const double left = C_AXIS_WIDTH + static_cast<double>(i) * C_COLUMN_WIDTH;
        const double centre = left + C_COLUMN_WIDTH / 2.0;
        const double height = length(bar.value, axisEnd, C_PLOT_HEIGHT);
        svg += barElement(left + (C_COLUMN_WIDTH - C_BAR_WIDTH) / 2.0, axisY - height,
                          C_BAR_WIDTH, height, bar);
        svg += textElement("value", centre, axisY - height - 4, "middle", bar.valueText);
        svg += textElement("label", centre, axisY + 16, "middle", bar.label);
    }
    svg += lineElement("axis", C_AXIS_WIDTH, C_TOP - 8, C_AXIS_WIDTH, axisY);
    svg += lineElement("axis", C_AXIS_WIDTH, axisY, C_AXIS_WIDTH + plotWidth, axisY);
    return svg + "</svg>";
}

}  // namespace rz
