// The prints on an office printer behind CUPS: each job goes through a print command into
// cups-filters' texttopdf, the text filter of a CUPS queue, started as cupsd starts it for an
// A4 printer with the options README gives (12 characters and 8 lines per inch), and poppler's
// pdfinfo and pdftotext read the PDF back. texttopdf embeds its font without a map back to
// Unicode, so pdftotext gives the font's glyph numbers as characters: a word is present where
// the glyphs stand that texttopdf makes of the word written in UTF-8.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "reports/bill_print.h"
#include "reports/printer_output.h"
#include "reports/speed_dial_print.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"
#include "ui/message_window.h"
#include "ui/ui_reporter.h"

namespace rz {
namespace {

const std::string TEXTTOPDF = "/usr/lib/cups/filter/texttopdf";
const std::string A4_PRINTER = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

bool toolsPresent() {
    return access(TEXTTOPDF.c_str(), X_OK) == 0 && access(A4_PRINTER.c_str(), R_OK) == 0 &&
           access("/usr/bin/pdftotext", X_OK) == 0 && access("/usr/bin/pdfinfo", X_OK) == 0;
}

// The filter as cupsd runs it for a text job (job, user, title, copies, options; the job on its
// standard input), with the queue's printer description in PPD and the job's character set in
// CHARSET as cupsd names them.
std::string filter(const std::string& pdf) {
    return "PPD='" + A4_PRINTER + "' CHARSET=utf-8 " + TEXTTOPDF +
           " 1 rirezor job 1 'PageSize=A4 cpi=12 lpi=8' 2>/dev/null > '" + pdf + "'";
}

std::string pdfText(const std::string& pdf) {
    return commandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

// The 74-character list line of visible entry v: the UTF-8 text, v, dots.
std::function<std::string(int)> listLines(const std::string& utf8Start) {
    return [start = cp437(utf8Start)](int v) {
        std::string line = start + std::to_string(v);
        line.resize(74, '.');
        return line;
    };
}

int pdfPages(const std::string& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

struct CupsPrintTest : ::testing::Test {
    void SetUp() override {
        if (!toolsPresent())
            GTEST_SKIP() << "cups-filters (" << TEXTTOPDF << ", " << A4_PRINTER
                         << ") or poppler-utils (pdftotext, pdfinfo) are missing: "
                            "scripts/setup.sh installs them";
        config.record.printerPort = 1;
        config.record.printerPageLines = 60;
        config.record.currencySymbol = "DM";
        config.printerDevice = "LPT";
        // The job as the command got it (job.txt) and the PDF the filter made of it.
        output.targets.lpt1 = "|tee '" + folder.path("job.txt") + "' | " + filter(pdf());
    }
    void setEntries(int count) {
        store.visible.resize(count);  // the lines come from listLines
        store.filteredSum = 12.5;
    }
    std::string pdf() const { return folder.path("job.pdf"); }
    long formFeeds() const {
        const std::string job = folder.read("job.txt");
        return std::count(job.begin(), job.end(), '\f');
    }
    // What pdftotext reads where texttopdf prints each UTF-8 word (no blanks in them: the
    // filter leaves them out and pdftotext puts them back by position), one line each.
    std::vector<std::string> glyphs(const std::vector<std::string>& utf8Words) const {
        std::string lines;
        for (const std::string& word : utf8Words) lines += word + "\n";
        folder.write("words.txt", lines);
        const std::string wordsPdf = folder.path("words.pdf");
        commandOutput(filter(wordsPdf) + " < '" + folder.path("words.txt") + "'");
        std::vector<std::string> shown;
        std::istringstream text(pdfText(wordsPdf));
        for (std::string line; std::getline(text, line);)
            if (line != "\f" && !line.empty()) shown.push_back(line);
        EXPECT_EQ(shown.size(), utf8Words.size());
        shown.resize(utf8Words.size());
        return shown;
    }
    void expectWords(const std::vector<std::string>& utf8Words) const {
        const std::string text = pdfText(pdf());
        const std::vector<std::string> shown = glyphs(utf8Words);
        for (size_t i = 0; i < shown.size(); ++i) {
            ASSERT_FALSE(shown[i].empty()) << utf8Words[i];
            EXPECT_NE(text.find(shown[i]), std::string::npos) << utf8Words[i];
        }
    }

    TempFolder folder;
    CurrentFolder here{folder.root()};
    HeadlessUi h;
    PrinterOutput output;
    ConfigState config;
    EntryStore store;
};

TEST_F(CupsPrintTest, OverviewPagesAtItsFormFeedsWithRulesAndUmlauts) {
    setEntries(61);
    const auto print = [&] {
        UiReporter reporter(h.ui);
        return printOverview(reporter, output, config, store, {}, {}, listLines("G 21 Müller "));
    };
    ASSERT_TRUE(print());
    // A full page of 60 entries (64 lines of 79 characters) on one sheet, then the last entry
    // with the total block.
    EXPECT_EQ(formFeeds(), 2);
    EXPECT_EQ(pdfPages(pdf()), 2);
    expectWords({"Gebührensumme", "Müller", "────"});

    // In code page 437 the filter shows neither.
    output.targets.lpt1Charset = "CP437";
    ASSERT_TRUE(print());
    const std::string text = pdfText(pdf());
    for (const std::string& shown : glyphs({"Gebührensumme", "────"}))
        EXPECT_EQ(text.find(shown), std::string::npos);
}

TEST_F(CupsPrintTest, BillWithItsSupplementarySheetIsTwoPages) {
    folder.write("RECHNUNG.FRM", cp437("Telefonrechnung März\r\n$*\r\n$*\r\n$Summe\r\n"));
    setEntries(5);
    printBill(h.ui, output, config, store, {}, {}, listLines(" G |    21 | Bäcker "));
    EXPECT_EQ(formFeeds(), 2);
    EXPECT_EQ(pdfPages(pdf()), 2);
    expectWords({"März", "Bäcker", "Einträge", "Gebührensumme", "Beiblatt", "────"});
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(CupsPrintTest, SpeedDialListingOfBothPartsIsOnePageEach) {
    SpeedDialDirectory directory;
    directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
    directory.directoryParts = PART_ONE | PART_TWO;
    directory.entries[1] = {"089123", cp437("Müller") + '\0'};
    directory.entries[201] = {"0711", cp437("Schäfer") + '\0'};
    openWindow(h.ui,
               {.foreground = 0, .background = 15, .left = 23, .top = 8, .right = 57, .bottom = 19},
               FRAME_PLAIN, "Druck");
    h.backend.type("x");
    printSpeedDial(h.ui, output, config, directory);
    EXPECT_EQ(formFeeds(), 2);
    EXPECT_EQ(pdfPages(pdf()), 2);
    expectWords({"Müller", "Schäfer"});
}

}  // namespace
}  // namespace rz
