/*
 * Checks how a bill form is filled in line by line and how its template file is read. fillFormLine
 * replaces prompt fields in square brackets with answers and names after a dollar sign with
 * values, and it reports errors through the dialog callbacks. The BillJob carries state from line
 * to line: the next entry to print, the extra amount that the sum includes, and whether the last
 * line had an error. The order of the fill() calls within a test therefore matters. The file tests
 * are independent of this and feed raw bytes through openFormTemplate and readFormLine.
 */
#include "reports/form_template.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// The list line of visible index v: 74 characters whose last three show where "$*" cuts.
std::string listLine(int v) {
    std::string line = "entry " + std::to_string(v);
    line.resize(71, '.');
    return line + "CUT";
}

struct FormTest : ::testing::Test {
    // The tests change filters and subscribers after this line and expect the next fill() to
    // follow, so values has to refer to these members and not hold copies of them.
    FormValues values{"05.03.2024", filters, subscribers, "DM", 3, 12.34, listLine};
    // Plays the user: it notes each question as "proposal|prompt" and hands out the prepared
    // answers in order. A question too many fails the test and gets an empty answer, so that
    // filling can go on.
    FormDialog dialog{[this](std::string_view proposal, std::string_view prompt) {
                          asked.push_back(std::string(proposal) + "|" + std::string(prompt));
                          if (answers.empty()) ADD_FAILURE() << "unexpected question " << prompt;
                          std::string answer = answers.empty() ? "" : answers.front();
                          if (!answers.empty()) answers.pop_front();
                          return answer;
                      },
                      [this](MessageCode code) { messages.push_back(static_cast<int>(code)); }};

    // Uses the same job each time, so entries, extra amount and error state carry over between the
    // calls of one test.
    std::string fill(std::string_view line) { return fillFormLine(line, job, values, dialog); }

    FilterSettings filters;
    SubscriberTable subscribers;
    BillJob job;
    std::deque<std::string> answers;
    std::vector<std::string> asked;
    std::vector<int> messages;
};

TEST_F(FormTest, PromptFields) {
    struct Case {
        const char* line;
        std::vector<std::string> answers;
        std::string expected;
        std::vector<std::string> asked;
    };
    // The brackets count towards the width of a field. "[Nr]" is four wide, so the six digits
    // cover it and also "xy", which leaves "z!". "[Anrede]" is eight wide, so the nine characters
    // of "Herr $Tln" take one of the two blanks that follow.
    const Case cases[] = {
        // A six-character field answered with five letters keeps its width.
        {"Kunde: [Name]!", {"Meier"}, "Kunde: Meier !", {"|Name"}},
        // A longer answer overwrites what follows the field.
        {"[Nr]xyz!", {"123456"}, "123456z!", {"|Nr"}},
        {"[A] und [B]", {"x", "y"}, "x   und y  ", {"|A", "|B"}},
        {"[]", {""}, "  ", {"|"}},
        // A "]" before the field does not end it.
        {"a] [b]", {"Z"}, "a] Z  ", {"|b"}},
        // What the user types is printed as typed, never taken for a field or a variable.
        {"[Preis]", {"5 $ [x]"}, "5 $ [x]", {"|Preis"}},
        {"[Anrede]  $Datum", {"Herr $Tln"}, "Herr $Tln 05.03.2024", {"|Anrede"}},
        // Answers are kept to 80 characters.
        {"[x]", {std::string(90, 'a')}, std::string(80, 'a'), {"|x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The answers are loaded afresh for each case and the list of questions is emptied, so
        // asked shows just the questions of this line.
        answers.assign(c.answers.begin(), c.answers.end());
        asked.clear();
        EXPECT_EQ(fill(c.line), c.expected);
        EXPECT_EQ(asked, c.asked);
        EXPECT_FALSE(job.lineError);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FormTest, FieldWithoutEndSpoilsTheLine) {
    // One answer is enough: the second field has no closing bracket and must not lead to a
    // question.
    answers = {"egal"};
    EXPECT_EQ(fill("[Name] und [Ort"), "< Formularfehler in dieser Zeile >");
    EXPECT_TRUE(job.lineError);
    EXPECT_EQ(messages, std::vector<int>{32});
    // The error belongs to its line only.
    EXPECT_EQ(fill("weiter"), "weiter");
    EXPECT_FALSE(job.lineError);
}

TEST_F(FormTest, Variables) {
    filters.fromDateActive = true;
    filters.fromDay = 1;
    filters.fromMonth = 3;
    filters.fromYear = 98;
    setSubscriberName(subscribers, 21, "Chef");
    struct Case {
        const char* line;
        uint8_t subscriberFilter;
        bool toDateActive;
        std::string expected;
    };
    // Day, month and two-digit year are each filled with a blank to two places: 1, 3, 98 gives "
    // 1. 3.98" and year 5 gives " 5". Without an active date the words "Anfang" and "Ende" stand
    // in. For $Tln, filter 0 means all, 1 is shown as group "Gr1", and 21 is shown by its name.
    const Case cases[] = {
        {"Datum: $Datum", 0, false, "Datum: 05.03.2024"},
        {"$DATUM $datum $DaTuM", 0, false, "05.03.2024 05.03.2024 05.03.2024"},
        {"Tln $Tln", 0, false, "Tln alle"},
        {"Tln $Tln", 21, false, "Tln Chef"},
        {"Tln $Tln", 1, false, "Tln Gr1"},
        {"von $Start bis $Ende", 0, false, "von  1. 3.98 bis Ende"},
        {"von $Start bis $Ende", 0, true, "von  1. 3.98 bis 31.12. 5"},
        {"ohne Variable", 0, false, "ohne Variable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        filters.subscriberFilter = c.subscriberFilter;
        filters.toDateActive = c.toDateActive;
        filters.toDay = 31;
        filters.toMonth = 12;
        filters.toYear = 5;
        EXPECT_EQ(fill(c.line), c.expected);
        EXPECT_FALSE(job.lineError);
    }
    filters.fromDateActive = false;
    EXPECT_EQ(fill("$Start"), "Anfang");
    EXPECT_TRUE(messages.empty());
}

TEST_F(FormTest, UnknownVariablesSpoilTheLine) {
    const char* lines[] = {
        "Am $Datum.",  // the name runs up to the blank and takes the full stop with it
        "$Rechnung",
        "Preis in $ ",
        "$",
        "$DatumDatumDatumDatumX",  // 21 characters: only 20 count
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // Emptied for each line, so that the check below proves one message per faulty line and
        // not one in total.
        messages.clear();
        EXPECT_EQ(fill(line), "< Formularfehler in dieser Zeile >");
        EXPECT_TRUE(job.lineError);
        EXPECT_EQ(messages, std::vector<int>{35});
    }
    // A subscriber without a name is a known variable without a value.
    setSubscriberName(subscribers, 30, "");
    filters.subscriberFilter = 30;
    messages.clear();
    EXPECT_EQ(fill("$Tln"), "< Formularfehler in dieser Zeile >");
    EXPECT_EQ(messages, std::vector<int>{35});
}

TEST_F(FormTest, EntriesOneAfterTheOtherThenBlanks) {
    // 71 characters are what remains of the 74 when "CUT" is left off.
    const std::string first = listLine(1).substr(0, 71);
    EXPECT_EQ(fill("$*"), first);
    EXPECT_EQ(fill("  $* |"), "  " + listLine(2).substr(0, 71) + " |");
    EXPECT_EQ(fill("$*"), listLine(3).substr(0, 71));
    EXPECT_EQ(job.nextEntry, 4);
    // With all three entries used up, "$*" becomes a single blank. This is not an error, and
    // nextEntry stays at 4.
    EXPECT_EQ(fill("$*"), " ");
    // The name runs to the end of the line: "*>" is no variable.
    EXPECT_EQ(fill("<$*>"), "< Formularfehler in dieser Zeile >");
    EXPECT_EQ(messages, std::vector<int>{35});
    EXPECT_EQ(job.nextEntry, 4);
    // A line never grows beyond 255 characters.
    job.nextEntry = 1;
    // 250 dashes and 71 characters of the entry would make 321. The limit of 255 leaves room for
    // five, the word "entry".
    EXPECT_EQ(fill(std::string(250, '-') + "$*"), std::string(250, '-') + "entry");
}

TEST_F(FormTest, ExtraAmountAndSum) {
    // Neither the proposal "DM.Pf" itself nor an amount with a comma is accepted. Each brings
    // message 1 and the same question again, until "2.5" is taken.
    answers = {"DM.Pf", "1,50", "2.5"};
    EXPECT_EQ(fill("Zusatz: $Betrag"), "Zusatz:  2.50 DM");
    EXPECT_EQ(asked, std::vector<std::string>(3, "DM.Pf|Eingabe eines Zusatzbetrages XX.YY"));
    EXPECT_EQ(messages, (std::vector<int>{1, 1}));
    EXPECT_DOUBLE_EQ(job.extraAmount, 2.5);
    // Entries remain (nextEntry 1 of 3): the note on the supplementary sheet.
    const std::string sum =
        cp437("(Weitere Einträge s. Beiblatt)        Gebührensumme =         14.84 DM");
    EXPECT_EQ(fill("$Summe"), sum);
    // A second sum line shows the same total.
    EXPECT_EQ(fill("$SUMME"), sum);
    // The sum line compares nextEntry with the count of 3: at 4 nothing is left over and the note
    // gives way to blanks.
    job.nextEntry = 4;
    EXPECT_EQ(fill("$Summe"), std::string(38, ' ') + cp437("Gebührensumme =         14.84 DM"));
}

TEST_F(FormTest, ValuesWithDollarSignsAreNotVariables) {
    values.currencySymbol = "$";
    job.nextEntry = 4;
    answers = {"1234.5"};
    // The "$" put in for the currency must not be read as the start of a variable when the rest of
    // the line is filled. The total is 12.34 + 1234.50 = 1246.84.
    EXPECT_EQ(fill("$Betrag $Summe"),
              "1234.50 $ " + std::string(38, ' ') + cp437("Gebührensumme =       1246.84 $"));
    EXPECT_TRUE(messages.empty());
}

TEST(FormSumLine, WidthsOfTheTotal) {
    EXPECT_EQ(formSumLine(0, false, "DM"),
              std::string(38, ' ') + cp437("Gebührensumme =          0.00 DM"));
    // The total is rounded to two places: 123456.789 is printed as 123456.79.
    EXPECT_EQ(formSumLine(123456.789, false, "EU"),
              std::string(38, ' ') + cp437("Gebührensumme =      123456.79 EU"));
}

// Writes the bytes unchanged to a file and collects lines until readFormLine returns false. That
// happens at the end of the file, so ioResult is handed out as well to let the caller see whether
// reading went without an error.
std::vector<std::string> readLines(const std::string& bytes, int& ioResult) {
    TempFolder folder;
    folder.write("T.FRM", bytes);
    FormTemplate form;
    EXPECT_EQ(openFormTemplate(form, folder.path("T.FRM")), IO_OK);
    std::vector<std::string> lines;
    for (std::string line; readFormLine(form, line);) lines.push_back(line);
    ioResult = form.ioResult;
    return lines;
}

TEST(FormTemplateFile, LinesOfADosTextFile) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR LF counts as one line end, and a lone LF or CR also ends a line. Ctrl-Z ends the file,
    // but text before it on the same line is kept. Of the 300 characters, those beyond 255 are
    // dropped and do not turn up as a line of their own.
    const Case cases[] = {
        {"CR LF", "eins\r\nzwei\r\n", {"eins", "zwei"}},
        {"LF and CR alone", "eins\nzwei\rdrei", {"eins", "zwei", "drei"}},
        {"empty lines", "\r\n\r\nx", {"", "", "x"}},
        {"empty file", "", {}},
        {"Ctrl-Z ends the file",
         "eins\r\n\x1A"
         "zwei\r\n",
         {"eins"}},
        {"Ctrl-Z within a line", "ei\x1Ans", {"ei"}},
        {"long line cut", std::string(300, 'x') + "\r\nnext", {std::string(255, 'x'), "next"}},
        {"CP437 kept", "M\x81ller\r\n", {"M\x81ller"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at -1 so that a result that was not set cannot pass for success.
        int ioResult = -1;
        EXPECT_EQ(readLines(c.bytes, ioResult), c.lines);
        EXPECT_EQ(ioResult, IO_OK);
    }
    // A file larger than one read: the line across the boundary stays whole.
    std::string big;
    // The lines add up to 10890 bytes: ten of 9 bytes, ninety of 10 and nine hundred of 11.
    for (int i = 0; i < 1000; ++i) big += "Zeile " + std::to_string(i) + "\r\n";
    int ioResult = -1;
    const std::vector<std::string> lines = readLines(big, ioResult);
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines[999], "Zeile 999");
    EXPECT_EQ(lines[500], "Zeile 500");
}

TEST(FormTemplateFile, OpenReportsItsCode) {
    TempFolder folder;
    FormTemplate form;
    EXPECT_EQ(openFormTemplate(form, folder.path("FEHLT.FRM")), IO_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace rz
