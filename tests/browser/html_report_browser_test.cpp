// The HTML report in a real browser: headless Chromium renders it to PNG and PDF and dumps
// the document it built, in which the charts must stand with one bar per subscriber. Skipped
// where the browser is not installed; every run of it is bounded by a time-out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    EXPECT_EQ(count(chart(dom, "chart-months-amount"), "class=\"bar\""), 3);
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

}  // namespace
}  // namespace rz
