/*
 * Opens message and DOS error windows on a scripted headless backend and checks their text,
 * colours, tone, timing and remembered state. A test first queues its inspections and input, then
 * makes the blocking call; an inspection runs at its place in the queue, while the window is still
 * open, so the helpers can copy rows that are gone once the call returns. Expected rows are
 * centred in CP437, where a character takes one cell, and turned back into UTF-8. Calls on one
 * HeadlessUi share its stored last message, so repeat tests reuse one and table tests make a new
 * one per case.
 */
#include "ui/error_catalog.h"

#include <gtest/gtest.h>

#include "base/error_texts.h"
#include "base/message_code.h"
#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "ui/window.h"

namespace rz {
namespace {

// The message window: text area columns 5..75 (71 wide), rows 10..13, the frame row above.
struct MessageShown {
    // Row 9 from column 1, so the blanks left of the frame belong to the expected string.
    std::string title;
    std::vector<std::string> lines;  // rows 11..13, as they stand in the text area
};

// The inspection has to be queued before the key: it fills shown from inside showMessage, through
// the captured reference, and the key then closes the window. Queued the other way round, the
// window could be gone before its rows were read.
MessageShown runMessage(HeadlessUi& h, int code, std::string_view detail = {}) {
    MessageShown shown;
    h.backend.inspect([&] {
        shown.title = screenRow(h.ui, 9);
        for (int row = 11; row <= 13; ++row) shown.lines.push_back(screenRow(h.ui, row, 5, 75));
    });
    h.backend.type("x");
    showMessage(h.ui, static_cast<MessageCode>(code), detail);
    return shown;
}

// Pads to the full 71 cells because the rows are read with fixed column bounds and keep their
// trailing blanks. A text of 33 characters gets column 20, so 19 blanks stand on either side. The
// text must fit into 71 cells, since the count of trailing blanks is unsigned.
std::string centred71(std::string_view utf8) {
    // Measured after conversion: an umlaut is one byte in CP437 but two in UTF-8, which would
    // shift the centre.
    const std::string text = cp437(utf8);
    const int column = centredColumn(71, static_cast<int>(text.size()));
    return cp437ToUtf8(std::string(column - 1, ' ') + text +
                       std::string(71 - (column - 1) - text.size(), ' '));
}

const std::string BLANK_LINE(71, ' ');

TEST(ShowMessage, ShowsTheLinesCentredInTheMessageWindowAndRestoresTheScreen) {
    HeadlessUi h;
    writeText(h.ui.screen, "vorher");
    // Taken after the write and before the window opens, so the comparison at the end covers both
    // the written text and the blank cells around it.
    const auto cells = h.ui.screen.image.cells;
    uint8_t textAttribute = 0;
    // Queued ahead of the inspection in runMessage, so it sees the same open window. Column 30
    // lies in the text, which runs from column 24 (5 + 19) to 56.
    h.backend.inspect([&] { textAttribute = attributeAt(h.ui, 30, 11); });
    const MessageShown shown = runMessage(h, 9);
    EXPECT_EQ(shown.title,
              "  ╔══════════════════════════╡ Fehler - Hinweis ╞═══════════════════════════╗");
    EXPECT_EQ(shown.lines[0],
              std::string(19, ' ') + "[9] Keine TK-Anlage angeschlossen" + std::string(19, ' '));
    EXPECT_EQ(shown.lines[1],
              std::string(19, ' ') + "Bitte Verbindung jetzt herstellen" + std::string(19, ' '));
    EXPECT_EQ(shown.lines[2], BLANK_LINE);
    EXPECT_EQ(textAttribute, 0x4E);  // yellow on red
    EXPECT_TRUE(h.ui.screen.image.cells == cells);
    EXPECT_EQ(h.ui.messages.lastMessageCode, 9);
}

// The number in brackets belongs to the text and need not equal the code: code 25 shows [18],
// while code 18 has no text of its own and gets the [50] line with the code appended.
TEST(ShowMessage, TextsOfTheCatalogue) {
    struct Case {
        int code;
        // Rows without an entry here must be blank, so a text that grows by a line makes the case
        // fail.
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {1, {"[1] Falsche Eingabe."}},
        {17, {"[17] Für diese Funktion muß ein COM-Port ausgewählt werden"}},
        {25, {"[18] Verteilung nicht darstellbar, Einheitensumme = 0"}},
        {32, {"[22] ] - im Formular nicht gefunden"}},
        {33, {"[23] Mehr als 95% des internen Gebührenspeichers gefüllt"}},
        {34,
         {"[24] Interner Gebührenspeicher zu über 100% voll !", "Gebührensumme unvollständig!"}},
        {221,
         {"Eventuell haben Sie versucht Daten des Programmes MEMTOOL.EXE",
          "einzulesen. Übersetzen Sie die Daten zuvor mit dem Programm",
          "konvert (Bezugsquellen im Programm unter Menüpnkt >?<)"}},
        {250, {"[36] Maximal 25 Projekte zugelassen"}},
        {301, {"[41] Prüfsumme in der Konfigurationsdatei falsch"}},
        {401,
         {"Achtung: Bitte prüfen Sie in der Konfiguration ob die",
          "voreingestellte Version zu Ihrer Anlagenversion paßt"}},
        {888,
         {"Sorry, diese Funktion ist nicht an die Version 2.0/3.0 angepaßt.",
          "Eine Weiterentwicklung wird derzeit nicht verfolgt."}},
        {18, {"[50] Fehlermeldung nicht interpretiert. Nr: 18"}},
        {999, {"[50] Fehlermeldung nicht interpretiert. Nr: 999"}},
    };
    for (const Case& c : cases) {
        // A new UI for each case keeps the stored code and detail of one message out of the next.
        HeadlessUi h;
        const MessageShown shown = runMessage(h, c.code);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(shown.lines[i], i < c.lines.size() ? centred71(c.lines[i]) : BLANK_LINE)
                << c.code << " line " << i + 1;
    }
}

TEST(ShowMessage, ClosesByItselfAfterFifteenSeconds) {
    HeadlessUi h;
    // No key is scripted, only idle time well beyond the limit, so nothing but the timeout can end
    // the call. The clock is virtual and the test does not really wait.
    h.backend.idle(60000);
    showMessage(h.ui, MessageCode::WrongInput);
    EXPECT_GE(h.backend.elapsedMs(), 15000);
    // The upper bound leaves room for the steps in which the wait polls.
    EXPECT_LE(h.backend.elapsedMs(), 16000);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST(ShowMessage, AKeyOrAClickClosesItAtOnce) {
    HeadlessUi h;
    // The idle time has to pass before the click arrives, so the call lasts about 2000 ms, far
    // less than the fifteen seconds of the timeout.
    h.backend.idle(2000);
    h.backend.leftClick(1, 1);
    showMessage(h.ui, MessageCode::WrongInput);
    EXPECT_LE(h.backend.elapsedMs(), 2100);
    // The click that closes the message must not stay behind as a key for whatever reads input
    // next.
    EXPECT_FALSE(keyPressed(h.ui.keyboard));
}

TEST(ShowMessage, RepeatBeforeAnyMessage) {
    HeadlessUi h;
    // Code 0 asks for a repeat. With nothing stored yet it shows a placeholder line, and the
    // stored code stays 0.
    const MessageShown shown = runMessage(h, 0);
    EXPECT_NE(shown.title.find("╡ Fehler - Wiederholung ╞"), std::string::npos);
    EXPECT_EQ(shown.lines[0], centred71("- Kein Fehler aufgeteten -"));
    EXPECT_EQ(h.ui.messages.lastMessageCode, 0);
}

TEST(ShowMessage, RepeatShowsTheFirstDetailUnderTheRepeatTitle) {
    HeadlessUi h;
    runMessage(h, 7, "COM1: Empfangspuffer voll");
    // The detail passed along with code 0 is ignored; the one stored by the first call is shown.
    const MessageShown repeated = runMessage(h, 0, "Anderer Fehler");
    EXPECT_NE(repeated.title.find("Fehler - Wiederholung"), std::string::npos);
    EXPECT_EQ(repeated.lines[0], centred71("[7] Serial I/O-Error:"));
    EXPECT_EQ(repeated.lines[1], centred71("COM1: Empfangspuffer voll"));
    // A repeat does not store its own code 0, so the same message can be repeated again.
    EXPECT_EQ(h.ui.messages.lastMessageCode, 7);
    EXPECT_EQ(h.ui.messages.lastMessageDetail, "COM1: Empfangspuffer voll");

    // A message without detail changes the code but keeps the stored detail.
    runMessage(h, 1);
    EXPECT_EQ(runMessage(h, 0).lines[0], centred71("[1] Falsche Eingabe."));
    EXPECT_EQ(h.ui.messages.lastMessageDetail, "COM1: Empfangspuffer voll");
    runMessage(h, 33);
    EXPECT_EQ(runMessage(h, 0).lines[0],
              centred71("[23] Mehr als 95% des internen Gebührenspeichers gefüllt"));
}

TEST(ShowMessage, PbxLineShowsAtMostSixtyCharactersOnBlack) {
    HeadlessUi h;
    // 64 characters: the last four must be dropped both on the screen and in the stored detail.
    // The > and < are added for display only, which makes the row 62 cells wide.
    const std::string line = std::string(60, 'L') + "REST";
    const MessageShown shown = runMessage(h, 40, line);
    EXPECT_EQ(shown.lines[0], centred71("[26] Antwort der TK-Anlage nicht verstanden"));
    EXPECT_EQ(shown.lines[1], centred71(">" + std::string(60, 'L') + "<"));
    EXPECT_EQ(h.ui.messages.lastMessageDetail, std::string(60, 'L'));

    HeadlessUi colours;
    uint8_t detailAttribute = 0, besideAttribute = 0;
    // With an empty detail the two brackets stand side by side, which gives a text to search for.
    // The cell left of them shows where the black ends.
    colours.backend.inspect([&] {
        const ScreenPosition p = findOnScreen(colours.ui, "><");
        detailAttribute = attributeAt(colours.ui, p.column, p.row);
        besideAttribute = attributeAt(colours.ui, p.column - 1, p.row);
    });
    colours.backend.type("x");
    showMessage(colours.ui, MessageCode::TransmissionNotUnderstood, "");
    EXPECT_EQ(detailAttribute, 0x0E);  // yellow on black
    EXPECT_EQ(besideAttribute, 0x4E);  // the rest of the row stays red
}

TEST(ShowMessage, LowToneOnlyWithSound) {
    HeadlessUi h;
    runMessage(h, 1);
    EXPECT_EQ(h.backend.beeps(), (std::vector<RecordedBeep>{{250, 100}}));
    HeadlessUi quiet;
    // Has to be set before the message opens, as the tone belongs to showing it.
    quiet.ui.settings.soundOn = false;
    runMessage(quiet, 1);
    EXPECT_TRUE(quiet.backend.beeps().empty());
}

// Checks the choice of lines on the bare state, without a window: code 0 takes the stored code and
// detail, any other code tested here its own arguments.
TEST(MessageLines, RepeatUsesTheStoredCodeAndDetail) {
    ErrorCatalogState state;
    state.lastMessageCode = 102;
    state.lastMessageDetail = "keine Antwort";
    EXPECT_EQ(messageLines(state, 0, "ignored"),
              (std::vector<std::string>{cp437("[32] Keine oder fehlerhafte Antwort der TK-Anlage"),
                                        "keine Antwort"}));
    EXPECT_EQ(messageLines(state, 103, "CRC"),
              (std::vector<std::string>{"[33] Wiederholter CRC-Fehler im Datenempfang", "CRC"}));
}

// ---- showDosError: text area columns 10..70 (61 wide), rows 7..11 ----

std::string centred61(std::string_view utf8) {
    // Unlike centred71 this drops the trailing blanks, to match the trimmed rows of runDosError.
    // RIREZOR.DAT has 11 characters, so 25 blanks stay in front of it.
    const std::string text = cp437(utf8);
    const int column = centredColumn(61, static_cast<int>(text.size()));
    std::string row = std::string(column - 1, ' ') + text;
    row.erase(row.find_last_not_of(' ') + 1);
    return cp437ToUtf8(row);
}

// Returns rows 7 to 11 as they stood before the key was taken. The name is given in UTF-8 and
// converted here; result is filled only when a pointer is passed.
std::vector<std::string> runDosError(HeadlessUi& h, int code, std::string_view name,
                                     bool* result = nullptr) {
    std::vector<std::string> rows;
    h.backend.inspect([&] {
        for (int row = 7; row <= 11; ++row) {
            std::string text = screenRow(h.ui, row, 10, 70);
            // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
            // row is erased and compares equal to "".
            text.erase(text.find_last_not_of(' ') + 1);
            rows.push_back(text);
        }
    });
    h.backend.type("x");
    const bool shown = showDosError(h.ui, code, cp437(name));
    if (result) *result = shown;
    return rows;
}

// The return value tells success: true for code 0, false once an error has been shown.
TEST(ShowDosError, CodeZeroShowsNothingAndSucceeds) {
    HeadlessUi h;
    writeText(h.ui.screen, "bleibt");
    EXPECT_TRUE(showDosError(h.ui, 0, "RIREZOR.DAT"));  // no script: it must not wait
    EXPECT_EQ(screenRow(h.ui, 1), "bleibt");
    EXPECT_TRUE(h.backend.beeps().empty());
}

TEST(ShowDosError, FileNotFoundShowsTheNameInBlackAboveTheText) {
    HeadlessUi h;
    h.ui.settings.soundOn = false;  // the low tone sounds all the same
    uint8_t nameAttribute = 0, textAttribute = 0, closingAttribute = 0;
    h.backend.inspect([&] {
        nameAttribute = attributeAt(h.ui, findOnScreen(h.ui, "RIREZOR.DAT").column, 8);
        textAttribute = attributeAt(h.ui, findOnScreen(h.ui, "Datei").column, 9);
        closingAttribute = attributeAt(h.ui, findOnScreen(h.ui, "Weiter").column, 11);
    });
    // Starts as true so that the false expected below must come from the call.
    bool result = true;
    const std::vector<std::string> rows = runDosError(h, 2, "RIREZOR.DAT", &result);
    EXPECT_FALSE(result);
    EXPECT_EQ(rows, (std::vector<std::string>{"", centred61("RIREZOR.DAT"),
                                              centred61("Datei nicht gefunden!"), "",
                                              centred61("Weiter mit beliebiger Taste...")}));
    EXPECT_EQ(nameAttribute, 0x40);
    EXPECT_EQ(textAttribute, 0x4E);
    EXPECT_EQ(closingAttribute, 0x4F);
    EXPECT_EQ(h.backend.beeps(), (std::vector<RecordedBeep>{{250, 100}}));
    EXPECT_EQ(windowDepth(h.ui), 0);
}

// Codes 2, 3 and 5 put the name in row 8 and the text below it; the others start with the text in
// row 8, and the closing line moves up from row 11 to row 10. Codes without a text get the number
// padded to three places: 7 becomes "  7", 1234 is printed in full.
TEST(ShowDosError, EveryCodeOfTheTable) {
    struct Case {
        int code;
        std::string_view text;
    };
    const Case cases[] = {
        {2, "Datei nicht gefunden!"},
        {3, "Pfad nicht gefunden!"},
        {4, "Zu viele Dateien eröffnet!"},
        {5, "Zugriff auf Datei nicht möglich (Schreibschutz)!"},
        {8, "Nicht genügend freier Haupt-Speicher!"},
        {15, "Ungültige Laufwerksangabe!"},
        {19, "Datenträger ist schreibgeschützt!"},
        {21, "Laufwerk ist nicht bereit!"},
        {23, "CRC-Fehler!"},
        {26, "Kein MS-DOS-Datenträger!"},
        {27, "Sektor nicht gefunden!"},
        {29, "Fehler beim Schreiben!"},
        {30, "Fehler beim Lesen!"},
        {31, "Allgemeiner Fehler!"},
        {100, "Lesefehler auf der Diskette!"},
        {101, "Schreibfehler auf der Diskette!"},
        {103, "Datei ist nicht offen!"},
        {104, "Datei nicht für Leseoperation offen!"},
        {105, "Datei nicht für Schreiboperation offen!"},
        {150, "Diskette ist schreibgeschützt!"},
        {152, "Laufwerk ist nicht bereit!"},
        {154, "CRC-Fehler!"},
        {156, "Kopf-Positionierungsfehler auf der Disk!"},
        {157, "Unbekanntes Sektorformat!"},
        {158, "Sektor nicht gefunden!"},
        {159, "Printer hat kein Papier mehr!"},
        {501, "Printer ist ausgeschaltet!"},
        {502, "Kein Papier im Printer!"},
        {503, "Printer ist im off-line Mode!"},
        {504, "Kein Printer angeschlossen!"},
        {505, "Kein Printerport auf dieser Adresse!"},
        {549, "Nicht interpretierter Fehler auf dem Printer!"},
        {550, "Falsche Printeradresse ( > 2 )!"},
        {7, "Nicht interpretieter Datei-Fehler mit der Nr.:   7"},
        {18, "Nicht interpretieter Datei-Fehler mit der Nr.:  18"},
        {1234, "Nicht interpretieter Datei-Fehler mit der Nr.: 1234"},
    };
    const std::string closing = centred61("Weiter mit beliebiger Taste...");
    for (const Case& c : cases) {
        HeadlessUi h;
        EXPECT_EQ(dosErrorText(c.code, "Printer"), cp437(c.text)) << c.code;
        const std::vector<std::string> rows = runDosError(h, c.code, "Printer");
        if (c.code == 2 || c.code == 3 || c.code == 5)
            EXPECT_EQ(rows, (std::vector<std::string>{"", centred61("Printer"), centred61(c.text),
                                                      "", closing}))
                << c.code;
        else
            EXPECT_EQ(rows, (std::vector<std::string>{"", centred61(c.text), "", closing, ""}))
                << c.code;
    }

    HeadlessUi h;
    // Code 500 has an empty text instead of the fallback with the number, and the closing line
    // then stands in row 9.
    EXPECT_EQ(dosErrorText(500, "Printer"), "");
    EXPECT_EQ(runDosError(h, 500, "Printer"), (std::vector<std::string>{"", "", closing, "", ""}));
}

TEST(ShowDosError, WaitsForAKeyWithoutTimeLimit) {
    HeadlessUi h;
    // Two minutes without input, far beyond the limit of showMessage; the elapsed time shows that
    // only the key ended the wait.
    h.backend.idle(120000);
    h.backend.type("x");
    EXPECT_FALSE(showDosError(h.ui, 4, ""));
    EXPECT_GE(h.backend.elapsedMs(), 120000);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

}  // namespace
}  // namespace rz
