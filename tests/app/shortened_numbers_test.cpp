// Numbers shortened for staff ("Rufnummern kürzen um n Ziffern"): every output made of the
// same four calls, whole (n = 0) and without their last three digits (n = 3), made the way the
// program makes them (the print menu, the extras menu); the list on screen and the charge file
// keep the whole number.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/list_view.h"
#include "app/print_menu.h"
#include "platform/little_endian.h"
#include "reports/extras_menu.h"
#include "tests/app/menu_fixture.h"
#include "tests/support/tmux_session.h"

namespace rz {
namespace {

const std::string NUL(1, '\0');

// A number with a blank in it, one shorter than n, one with a directory name, a suppressed one;
// the amounts fall, so that the ten most expensive numbers list them in this order too.
std::vector<ChargeEntry> staffCalls() {
    const char* numbers[] = {"0711 23456", "12", "089123", ""};
    std::vector<ChargeEntry> calls;
    for (int i = 0; i < 4; ++i) {
        ChargeEntry e = entryAt(CallType::Outgoing, 21, 5 + i, 3, 98, 9, 5, 480 - 120 * i);
        e.number = numbers[i];
        calls.push_back(e);
    }
    return calls;
}

enum class Output { Overview, Bill, Sheet, Dbase, Text, Csv, Workbook, HtmlCalls, HtmlTop };

const char* outputName(Output output) {
    constexpr const char* NAMES[] = {"overview print", "bill",           "supplementary sheet",
                                     "dBase export",   "text export",    "CSV",
                                     "workbook",       "HTML call table", "HTML top numbers"};
    return NAMES[static_cast<int>(output)];
}

// What an output shows of each call: its number column and its name column ("" where the
// output has none or leaves it empty). UTF-8.
struct Shown {
    std::vector<std::string> numbers, names;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    for (size_t i = 0; i < s.numbers.size(); ++i)
        out << "[" << s.numbers[i] << "|" << (i < s.names.size() ? s.names[i] : "") << "] ";
    return out;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The number column of the printed list lines (the fourth field between the "│" of the line).
Shown printedNumbers(const std::string& cp437Print) {
    Shown shown;
    for (const std::string& line : split(cp437Print, "\r\n")) {
        const std::vector<std::string> fields = split(line, "\xB3");
        if (fields.size() == 5) shown.numbers.push_back(cp437ToUtf8(trimmed(fields[3])));
    }
    return shown;
}

// Two fields of every line of a text file but the header.
Shown textColumns(const std::string& text, const std::string& separator, size_t number,
                  size_t name, bool cp437Text) {
    Shown shown;
    std::vector<std::string> lines = split(text, "\r\n");
    for (size_t l = 1; l < lines.size(); ++l) {
        if (lines[l].empty()) continue;
        const std::vector<std::string> fields = split(lines[l], separator);
        shown.numbers.push_back(cp437Text ? cp437ToUtf8(fields[number]) : fields[number]);
        shown.names.push_back(cp437Text ? cp437ToUtf8(fields[name]) : fields[name]);
    }
    return shown;
}

// RUFNUMMER and ZIEL of every record of the dBase file, read from its descriptors.
Shown dbaseColumns(const std::string& dbf) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(dbf.data());
    const uint32_t records = readU32(bytes + 4);
    const uint16_t headerLength = readU16(bytes + 8), recordLength = readU16(bytes + 10);
    std::map<std::string, std::pair<size_t, size_t>> fields;  // name: offset in a record, length
    size_t offset = 1;                                          // behind the deletion flag
    for (size_t d = 32; bytes[d] != 0x0D; d += 32) {
        fields[dbf.substr(d, dbf.find(NUL, d) - d)] = {offset, bytes[d + 16]};
        offset += bytes[d + 16];
    }
    Shown shown;
    for (uint32_t r = 0; r < records; ++r) {
        const size_t at = headerLength + size_t{r} * recordLength;
        const auto field = [&](const std::string& name) {
            const auto [start, length] = fields.at(name);
            return cp437ToUtf8(trimmed(dbf.substr(at + start, length)));
        };
        shown.numbers.push_back(field("RUFNUMMER"));
        shown.names.push_back(field("ZIEL"));
    }
    return shown;
}

// Columns E (number) and F (name) of the rows of the sheet "Gespräche", read by openpyxl.
Shown workbookColumns(const std::string& path) {
    const std::string cells = commandOutput("/usr/bin/python3 '" + std::string(RZ_SOURCE_DIR) +
                                            "/tests/reports/xlsx_cells.py' '" + path + "' 2>&1");
    std::map<std::string, std::string> calls;  // reference: value
    bool inCalls = false;
    std::istringstream in(cells);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = split(line, "\t");
        if (f[0] == "sheet") inCalls = f[1] == "Gespräche";
        if (inCalls && f[0] == "cell" && f.size() == 5) calls[f[1]] = f[4];
    }
    Shown shown;
    for (int row = 2; calls.count("A" + std::to_string(row)) != 0; ++row) {
        shown.numbers.push_back(calls["E" + std::to_string(row)]);
        shown.names.push_back(calls["F" + std::to_string(row)]);  // no cell: ""
    }
    return shown;
}

// The texts of the cells of every body row of the HTML section.
std::vector<std::vector<std::string>> htmlRows(const std::string& html, const std::string& id) {
    const size_t start = html.find("<section id=\"" + id + "\"");
    const std::string section = html.substr(start, html.find("</section>", start) - start);
    std::vector<std::vector<std::string>> rows;
    const std::string body = section.substr(section.find("<tbody>"));
    for (const std::string& row : split(body, "<tr>")) {
        std::vector<std::string> cells;
        for (size_t at = row.find("<td"); at != std::string::npos; at = row.find("<td", at + 1)) {
            const size_t text = row.find('>', at) + 1;
            cells.push_back(row.substr(text, row.find("</td>", text) - text));
        }
        if (!cells.empty()) rows.push_back(cells);
    }
    return rows;
}

Shown htmlColumns(const std::string& html, const std::string& id, size_t number, size_t name) {
    Shown shown;
    for (const auto& cells : htmlRows(html, id)) {
        shown.numbers.push_back(cells[number]);
        shown.names.push_back(cells[name]);
    }
    return shown;
}

class ShortenedNumbers : public MenuTest {
  protected:
    explicit ShortenedNumbers(int digits = 0) { setUp(digits); }

    void setUp(int digits) {
        ConfigRecord& r = program.config.record;
        r.printerPort = 3;
        r.printerPageLines = 60;
        r.currencySymbol = "DM";
        r.numberAssignment = 1;
        r.shortenDigits = static_cast<uint8_t>(digits);
        program.config.printerDevice = "RIREZOR.PRN";
        program.directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        program.directory.entries[1] = {"089123", "M\x81ller" + NUL};
        program.directory.directoryParts = PART_ONE;
        loadEntries("STAFF.GEB", staffCalls());
        folder.write("R.FRM", "$*\r\n");  // one call on the bill, three on its sheet
    }

    // Every output, made as the program makes it.
    std::map<Output, Shown> everyOutput() {
        std::map<Output, Shown> shown;
        backend.type("d");
        runPrintMenu(program);
        shown[Output::Overview] = printedNumbers(folder.read("RIREZOR.PRN"));
        backend.type("r");
        runPrintMenu(program);
        const std::string bill = folder.read("RIREZOR.PRN");
        const size_t sheet = bill.find('\f');
        shown[Output::Bill] = printedNumbers(bill.substr(0, sheet));
        shown[Output::Sheet] = printedNumbers(bill.substr(sheet));

        const struct {
            const char* key;
            const char* file;
        } exports[] = {{"d", "STAFF.DBF"}, {"1", "STAFF.TXT"}, {"c", "STAFF.CSV"},
                       {"x", "STAFF.XLSX"}, {"h", "STAFF.HTML"}};
        for (const auto& e : exports) {
            backend.type(std::string("e") + e.key + " ");  // the key after the completion text
            openExtrasMenu(ui, program.store, program.filters, program.subscribers, program.costs,
                           program.directory, program.config, {});
            EXPECT_TRUE(folder.exists(e.file)) << e.file;
        }
        shown[Output::Dbase] = dbaseColumns(folder.read("STAFF.DBF"));
        shown[Output::Text] = textColumns(folder.read("STAFF.TXT"), ";", 4, 8, true);
        shown[Output::Csv] = textColumns(folder.read("STAFF.CSV"), ";", 5, 6, false);
        shown[Output::Workbook] = workbookColumns(folder.path("STAFF.XLSX"));
        const std::string html = folder.read("STAFF.HTML");
        shown[Output::HtmlCalls] = htmlColumns(html, "calls", 4, 5);
        shown[Output::HtmlTop] = htmlColumns(html, "top", 1, 2);
        EXPECT_EQ(backend.pendingEvents(), 0);
        return shown;
    }

    // The number column of the list lines on the screen.
    std::vector<std::string> listOnScreen() {
        drawMainScreen(program);
        constexpr int FIRST = LIST_LEFT_COLUMN + NUMBER_FIELD + 1;  // screenRow counts from 1
        std::vector<std::string> numbers;
        for (int row = FIRST_LIST_ROW; row < FIRST_LIST_ROW + 4; ++row)
            numbers.push_back(trimmed(screenRow(ui, row, FIRST, FIRST + NUMBER_FIELD_WIDTH - 1)));
        return numbers;
    }
};

struct ShortenedByThree : ShortenedNumbers {
    ShortenedByThree() : ShortenedNumbers(3) {}
};

const std::vector<std::string> NO_NAMES(4, "");
const std::vector<std::string> EXPORT_NAMES = {"-?-", "-?-", "Müller", "-?-"};
const std::vector<std::string> REPORT_NAMES = {"", "", "Müller", ""};

// The prints show the directory's name in place of a number; the exports without blanks.
const struct Case {
    Output output;
    int digits;
    Shown shown;
} CASES[] = {
    {Output::Overview, 0, {{"0711 23456", "12", "Müller", "[-- privat --]"}, {}}},
    {Output::Overview, 3, {{"0711 23xxx", "xx", "Müller", "[-- privat --]"}, {}}},
    {Output::Bill, 0, {{"0711 23456"}, {}}},
    {Output::Bill, 3, {{"0711 23xxx"}, {}}},
    {Output::Sheet, 0, {{"12", "Müller", "[-- privat --]"}, {}}},
    {Output::Sheet, 3, {{"xx", "Müller", "[-- privat --]"}, {}}},
    {Output::Dbase, 0, {{"071123456", "12", "089123", "[--privat--]"}, EXPORT_NAMES}},
    {Output::Dbase, 3, {{"071123xxx", "xx", "089xxx", "[--privat--]"}, EXPORT_NAMES}},
    {Output::Text, 0, {{"071123456", "12", "089123", "[--privat--]"}, EXPORT_NAMES}},
    {Output::Text, 3, {{"071123xxx", "xx", "089xxx", "[--privat--]"}, EXPORT_NAMES}},
    {Output::Csv, 0, {{"0711 23456", "12", "089123", "[-- privat --]"}, REPORT_NAMES}},
    {Output::Csv, 3, {{"0711 23xxx", "xx", "089xxx", "[-- privat --]"}, REPORT_NAMES}},
    {Output::Workbook, 0, {{"0711 23456", "12", "089123", "[-- privat --]"}, REPORT_NAMES}},
    {Output::Workbook, 3, {{"0711 23xxx", "xx", "089xxx", "[-- privat --]"}, REPORT_NAMES}},
    {Output::HtmlCalls, 0, {{"0711 23456", "12", "089123", "[-- privat --]"}, REPORT_NAMES}},
    {Output::HtmlCalls, 3, {{"0711 23xxx", "xx", "089xxx", "[-- privat --]"}, REPORT_NAMES}},
    {Output::HtmlTop, 0, {{"0711 23456", "12", "089123", "[-- privat --]"}, REPORT_NAMES}},
    {Output::HtmlTop, 3, {{"0711 23xxx", "xx", "089xxx", "[-- privat --]"}, REPORT_NAMES}},
};

void expectCases(const std::map<Output, Shown>& shown, int digits) {
    for (const Case& c : CASES) {
        if (c.digits != digits) continue;
        EXPECT_EQ(shown.at(c.output), c.shown) << outputName(c.output);
    }
}

TEST_F(ShortenedNumbers, EveryOutputShowsTheWholeNumberWhenTheSettingIsOff) {
    expectCases(everyOutput(), 0);
}

TEST_F(ShortenedByThree, EveryOutputForStaffHidesTheLastDigits) {
    expectCases(everyOutput(), 3);
}

TEST_F(ShortenedByThree, TheListOnScreenAndTheChargeFileKeepTheWholeNumber) {
    everyOutput();
    EXPECT_EQ(listOnScreen(), (std::vector<std::string>{"0711 23456", "12", "Müller",
                                                        "[-- privat --]"}));
    EXPECT_EQ(folder.read("STAFF.GEB"), imagesOf(staffCalls()));
}

}  // namespace
}  // namespace rz
