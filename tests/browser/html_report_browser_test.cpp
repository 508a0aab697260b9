// The HTML report in a real browser: headless Chromium renders it to PNG and PDF and dumps
// the document it built, in which the charts must stand with one bar per subscriber, their
// texts whole and at their size; printed, the pages are A4 and no heading is left at the foot
// of one. Skipped where the browser is not installed; every run of it is bounded by a
// time-out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "reports/html_report.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace rz {
namespace {

constexpr const char* BROWSER = "/usr/bin/chromium-headless-shell";

struct HtmlReportInBrowser : ::testing::Test {
    TempFolder dir;
    ReportFixture fixture;
    std::string report;

    void SetUp() override {
        if (std::system((std::string("test -x ") + BROWSER).c_str()) != 0)
            GTEST_SKIP() << BROWSER << " is not installed";
        report = dir.path("bericht.html");
        ASSERT_EQ(writeHtmlReport(report, fixture.input()), 0);
    }

    // A report of three years: 45 subscribers, 36 months and a project with a long name.
    void writeLongReport() {
        fixture.record.projects[ReportFixture::PROJECT - 1].name = "Erweiterung Lagerhalle Nord 12";
        const StoredEntry project = fixture.entries[0];
        fixture.entries.clear();
        for (int n = 0; n < 36 * 8; ++n) {
            StoredEntry e = project;
            e.record.subscriber = static_cast<std::uint8_t>(10 + n % 45);
            e.record.month = static_cast<std::uint8_t>(1 + n / 8 % 12);
            e.record.year = static_cast<std::uint8_t>(24 + n / 96);
            e.record.units = static_cast<std::uint16_t>(400 + n * 37 % 9000);
            fixture.entries.push_back(e);
        }
        ASSERT_EQ(writeHtmlReport(report, fixture.input()), 0);
    }

    // The browser on the report with arguments; its standard output. The profile lives in the
    // test's folder, and the time-out ends a browser that hangs.
    std::string browser(const std::string& arguments) {
        return commandOutput("timeout 90 " + std::string(BROWSER) +
                             " --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir='" +
                             dir.path("profile") + "' " + arguments + " 'file://" + report +
                             "' 2>/dev/null");
    }

    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // The markup of the element <svg id="id"> in a dumped document.
    static std::string chart(const std::string& dom, const std::string& id) {
        const size_t start = dom.find("<svg id=\"" + id + "\"");
        if (start == std::string::npos) return {};
        return dom.substr(start, dom.find("</svg>", start) - start);
    }
};

TEST_F(HtmlReportInBrowser, TheDumpedDocumentHasTheChartsWithOneBarPerSubscriber) {
    const std::string dom = browser("--dump-dom");
    ASSERT_NE(dom.find("</html>"), std::string::npos) << dom.substr(0, 500);
    EXPECT_EQ(count(chart(dom, "chart-subscribers"), "class=\"bar\""),
              static_cast<int>(fixture.callsBySubscriber().size()));
    EXPECT_EQ(count(chart(dom, "chart-projects"), "class=\"bar\""), 2);
    EXPECT_EQ(count(chart(dom, "chart-months-amount-2026"), "class=\"bar\""), 3);
    EXPECT_EQ(count(chart(dom, "chart-tariff"), "class=\"bar\""), 6);
    // The markup characters of the names stayed text.
    EXPECT_NE(dom.find("Müller &amp; &lt;Söhne&gt;"), std::string::npos);
    EXPECT_EQ(count(dom, "<B>") + count(dom, "<b>"), 0);
}

TEST_F(HtmlReportInBrowser, PrintsToPdfAndPng) {
    browser("--print-to-pdf='" + dir.path("bericht.pdf") + "' --no-pdf-header-footer");
    const std::string pdf = dir.read("bericht.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_GT(pdf.size(), 10000u);
    browser("--window-size=1100,2400 --screenshot='" + dir.path("bericht.png") + "'");
    const std::string png = dir.read("bericht.png");
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_GT(png.size(), 20000u);
}

// Measured in the browser: per chart the texts reaching out of it, the value texts that overlap
// another one and the height of the smallest text, in CSS pixels on a page 1000 pixels wide.
TEST_F(HtmlReportInBrowser, ChartTextsAreWholeApartAndReadable) {
    writeLongReport();
    std::string page = dir.read("bericht.html");
    page.insert(page.rfind("</body>"), R"(<script>
const lines = [];
for (const svg of document.querySelectorAll("svg.chart")) {
  const box = svg.getBoundingClientRect();
  const texts = [...svg.querySelectorAll("text")].map(t => t.getBoundingClientRect());
  const values = [...svg.querySelectorAll("text.value")].map(t => t.getBoundingClientRect());
  const cut = texts.filter(r => r.left < box.left - 0.5 || r.right > box.right + 0.5).length;
  let overlaps = 0;
  for (let i = 0; i < values.length; ++i)
    for (let j = i + 1; j < values.length; ++j) {
      const a = values[i], b = values[j];
      if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5) ++overlaps;
    }
  const smallest = Math.min(...texts.map(r => r.height));
  lines.push(svg.id + " cut " + cut + " overlaps " + overlaps + " smallest " + Math.round(smallest));
}
const pre = document.createElement("pre");
pre.id = "measured";
pre.textContent = lines.join("\n");
document.body.appendChild(pre);
</script>
)");
    dir.write("bericht.html", page);
    const std::string dom = browser("--window-size=1000,1400 --dump-dom");
    const std::string marker = "<pre id=\"measured\">";
    const size_t start = dom.find(marker);
    ASSERT_NE(start, std::string::npos) << dom.substr(0, 300);
    const size_t first = start + marker.size();
    std::istringstream measured(dom.substr(first, dom.find("</pre>", first) - first));
    int charts = 0;
    for (std::string line; std::getline(measured, line); ++charts) {
        std::istringstream fields(line);
        std::string id, word;
        int cut = -1, overlaps = -1, smallest = -1;
        fields >> id >> word >> cut >> word >> overlaps >> word >> smallest;
        EXPECT_EQ(id.substr(0, 6), "chart-") << line;
        EXPECT_EQ(cut, 0) << line;
        EXPECT_EQ(overlaps, 0) << line;
        EXPECT_GE(smallest, 11) << line;  // 11 px text, not shrunk with the chart
    }
    // Subscribers (45: two pieces), projects, two charts for each of three years, tariff.
    EXPECT_EQ(charts, 2 + 1 + 6 + 1);
}

TEST_F(HtmlReportInBrowser, PrintsOnA4WithoutAHeadingAloneAtTheFootOfAPage) {
    writeLongReport();
    browser("--print-to-pdf='" + dir.path("bericht.pdf") + "' --no-pdf-header-footer");
    const std::string pages = commandOutput("/usr/bin/python3 '" + std::string(RZ_SOURCE_DIR) +
                                            "/tests/browser/pdf_headings.py' '" +
                                            dir.path("bericht.pdf") + "' 2>&1");
    int pageCount = 0, headings = 0;
    std::istringstream lines(pages);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind;
        int page = 0, a = 0, b = 0, below = -1;
        fields >> kind >> page >> a >> b;
        if (kind == "page") {
            ++pageCount;
            EXPECT_EQ(a, 595) << line;  // 210 x 297 mm
            EXPECT_EQ(b, 842) << line;
        } else if (kind == "heading") {
            ++headings;
            fields >> below;
            EXPECT_GE(below, 40) << "page " << page << ": " << line;  // at least two rows follow it
        } else {
            ADD_FAILURE() << line;
        }
    }
    EXPECT_GT(pageCount, 3) << pages;
    EXPECT_EQ(headings, 7) << pages;  // Summen, Teilnehmer, Projekte, Monate, Tarifzeiten, Top, Gespräche
}

}  // namespace
}  // namespace rz
