/*
 * Shows the program's help texts, each in a window that stays until the user dismisses it. The
 * texts are UTF-8 lines in the source, broken by hand to the width of their window and converted
 * to code page 437 just before they are written. Fixed texts take one path that opens, fills,
 * waits and closes; texts with an inserted value or a second page go through the same steps one by
 * one. Context help first turns the mouse row into a topic and then fills a common window with it.
 */
#include "ui/help_screens.h"

#include <initializer_list>
#include <string>

#include "platform/cp437.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/ui.h"

namespace rz {

namespace {

using Lines = std::initializer_list<std::string_view>;

// The first-call window has text down to row 34 and its frame on row 35, so a 25-row screen cannot
// hold it. Keep this in step with the bottom row given in showFirstCallHelp.
constexpr int FIRST_CALL_ROWS_NEEDED = 36;

// Bounds of the text area, 1-based and inclusive, without the frame: left 22 and right 69 give 48
// columns, top 11 and bottom 22 give 12 rows. The title is a view, so its text must outlive the
// call, as the literals used here do.
struct HelpWindow {
    int left, top, right, bottom;
    std::string_view title;
};

// Every help window has the same colours and frame; the text starts with an empty line.
void openHelp(Ui& ui, const HelpWindow& w) {
    // The title is converted here, so callers pass it in UTF-8; one already in code page 437 would
    // be converted twice.
    openWindow(ui,
               {.foreground = 0,
                .background = 15,
                .left = w.left,
                .top = w.top,
                .right = w.right,
                .bottom = w.bottom},
               FRAME_PLAIN, cp437(w.title));
    // This row counts against the height. As each text line ends with a line break, n lines need n
    // + 2 rows, the last one holding just the cursor: the 11 lines of the quit help fill its 13
    // rows (10 to 22) exactly.
    writeLine(ui.screen, "");
}

// An empty string gives a blank row. The array behind the list lives only until the end of the
// calling expression, so the lines are written at once and must not be kept. Nothing here wraps or
// cuts a line, so each has to fit the window.
void writeLines(Ui& ui, Lines lines) {
    for (std::string_view line : lines) writeLine(ui.screen, cp437(line));
}

// The 0 sets no time limit, unlike the 15 seconds of showMessage. closeWindow is the counterpart
// of the openWindow in openHelp, so this must run once for each openHelp.
void closeHelp(Ui& ui) {
    waitForKey(ui, 0);
    closeWindow(ui);
}

// For texts that are complete at compile time. The lines are written into the window just opened,
// so the three calls cannot change places.
void showHelp(Ui& ui, const HelpWindow& w, Lines lines) {
    openHelp(ui, w);
    writeLines(ui, lines);
    closeHelp(ui);
}

// Fills the window that showContextHelp has opened and neither waits nor closes. That window has
// 18 rows (4 to 21); the blank first row, the heading and the cursor's last row leave 15 for
// lines.
void writeTopic(Ui& ui, std::string_view heading, Lines lines) {
    // Converted before centring, so that the length counts columns: "Menüzeile" has 9 bytes in
    // code page 437 but 10 in UTF-8, which would put the heading off centre.
    writeCentredLine(ui, cp437(heading));
    writeLines(ui, lines);
}

// The fallback for rows without a topic of their own. Its 15 lines use up the window, so another
// line needs a larger bottom in showContextHelp.
void writeGeneralHelp(Ui& ui) {
    writeTopic(ui, "Allgemeine Hilfe",
               {
                   "  Eine kontextsenistive Hilfe erhalten Sie,  wenn Sie die  Maus",
                   "  auf den Punkt stellen zu dem Sie Fragen haben und F1 drücken.",
                   "",
                   "    ^M - Memory-Übersicht",
                   "    ^I - Info zu den vorhandenen Com-Pots",
                   "    ^E - Letzter gemeldeter Fehler (auch F2)",
                   "",
                   "  Für die Rufnummernzuordnung  klicken Sie bitte mit der linken",
                   "  Maus-Taste auf die zu ändernde Rufnummer.",
                   "",
                   "  Für die Projektverwaltung bitte auf die Gebühren/Prj klicken.",
                   "  Markieren von Daten mit der rechten Maus-Taste.",
                   "",
                   "  Blättern in den Daten mit den Cursor-Tasten,",
                   "  PgUp/PgDn, Home/End, oder mit der Maus in der Laufleiste.",
               });
}

// Belongs to mouse row 1, which is the second screen row because rows count from 0.
void writeStatusLineHelp(Ui& ui) {
    writeTopic(ui, "Dies ist die Statuszeile",
               {
                   "  Sie zeigt, für welche TK-Anlage das Programm eingestellt ist",
                   "  und unter welchem Betriebssystem es läuft.",
                   "",
                   "  Ein Klick mit der linken Maus-Taste auf diese Zeile schaltet",
                   "  die Steuersignale so, daß die Anlage keine Daten sendet",
                   "  (RTS passiv).",
                   "",
                   "  So können Sie die Anlage mit dem PC verbinden, ohne daß am",
                   "  Druckerport der Anlage Daten verloren gehen.",
               });
}

// The blanks inside the lines form the columns. This works because cp437 makes each umlaut one
// byte and so one cell; the letters indented further are the values of Typ.
void writeHeaderLineHelp(Ui& ui) {
    writeTopic(ui, "Diese Zeile ist die Kopfzeile",
               {
                   "  Typ            - Kennzeichnung des Datentypes:",
                   "             M     - Memorydaten (aus dem erweiterten Speicher)",
                   "             G     - Gehende Verbindung",
                   "             K     - Kommender Ruf (ohne Verbindung)",
                   "             V     - Vermittelter Ruf (mit Verbindung)",
                   "  Tln            - Kennzeichnung des internen Teilnehmers",
                   "  Datum/Uhrzeit  - zu dem die Verbindung beendet wurde",
                   "  Rufnummer/Name - Angerufener oder Anrufer",
                   "  Dauer/TE       - Verbindungsdauer bzw. Tarifeinheiten",
                   "                   (abhängig davon was zur Verfügung steht)",
                   "  Betrag         - den die Verindung kostet",
                   "  Prj            - Projekt zu dem die Rufnummer gehört",
               });
}

// Belongs to the third row from the bottom, row 47 of a 50-row screen.
void writeMenuLineHelp(Ui& ui) {
    writeTopic(ui, "Diese Zeile ist die Menüzeile",
               {
                   "  Quit     - Verlassen des Programmes",
                   "  Drucken  - Verschiedene Druckoptionen",
                   "  EGS      - Alle Funktionen des erweiterten Gebührenspeichers",
                   "  Splitten - Aufteilen der Gebührendateien",
                   "  Filtern  - Filterfunktionen zur gezielten Darstellung",
                   "  Extras   - Zusatzfunktionen die das Leben erleichtern",
                   "  Konfig   - Konfiguration des Programmes",
                   "  ?        - Hinweise zum Programm",
               });
}

// Belongs to the sixth row from the bottom, row 44 of a 50-row screen.
void writeInfoLineHelp(Ui& ui) {
    writeTopic(ui, "Diese Zeile ist die Info-Zeile",
               {
                   "  Sie zeigt, wie das Programm die Daten empfängt, ob und wie",
                   "  gefiltert wird und welche Grenzen für die Darstellung gelten.",
                   "  Der Empfangsweg wird in der Konfiguration eingestellt.",
                   "",
                   "  Beim Empfang über einen COM-Port schalten Sie mit <Strg>+D",
                   "  den parallelen Ausdruck der empfangenen Zeilen auf einem",
                   "  angeschlossenen Drucker ein und aus. Solange er eingeschaltet",
                   "  ist, blinkt der angezeigte [COM-Port] (unter Windows wird er",
                   "  auf blauem Grund dargestellt).",
               });
}

// Belongs to the eighth row from the bottom, row 42 of 50. With three lines it leaves most of the
// window blank, as the size does not follow the topic.
void writeSumLineHelp(Ui& ui) {
    writeTopic(ui, "Diese Zeile ist die Summenzeile",
               {
                   "  Sie enthält die Summe der Einzelbeträge. Berücksichtigt werden",
                   "  dabei der Filter, die Faktoren der internen Teilnehmer und",
                   "  geänderte Kosten pro Einheit eines Projektes.",
               });
}

// The one named topic that covers a range of rows, and the range grows with the screen: rows 8 to
// 15 of 25, rows 8 to 40 of 50.
void writeDataLinesHelp(Ui& ui) {
    writeTopic(ui, "Dies sind die Datenzeilen mit den Einzelverbindungen",
               {
                   "  Ein Klick auf den Teilnehmer ermöglicht die Eingabe eines",
                   "  Namens für den internen Teilnehmer.",
                   "",
                   "  Ein Klick auf die (externe) Rufnummer übernimmt diese in das",
                   "  Kurzwahlverzeichnis.",
                   "",
                   "  Ein Klick auf den Betrag oder die Projektnummer ändert die",
                   "  Projektdaten des Eintrages.",
                   "",
                   "  Mit der Laufleiste am rechten Rand bewegen Sie die Einträge",
                   "  durch das sichtbare Fenster.",
               });
}

}  // namespace

HelpTopic contextHelpTopic(int row, int screenRows) {
    if (row == 1) return HelpTopic::StatusLine;
    if (row == 4) return HelpTopic::HeaderLine;
    if (row == screenRows - 3) return HelpTopic::MenuLine;
    if (row == screenRows - 6) return HelpTopic::InfoLine;
    if (row == screenRows - 8) return HelpTopic::SumLine;
    // With fewer than 18 screen rows this range is empty.
    if (row >= 8 && row <= screenRows - 10) return HelpTopic::DataLines;
    return HelpTopic::General;
}

// The topic depends on where the mouse points at the time of the call, so callers pass no
// position.
void showContextHelp(Ui& ui) {
    // Brings ui.mouse up to date; otherwise the row would be the one of the last reading.
    readMouseState(ui);
    // A cell is 8 pixels high, so mouseY 32 to 39 is row 4, the header line.
    const int row = ui.mouse.mouseY / 8;
    // One window serves all topics and is sized for the longest, the general help.
    openHelp(ui, {
                     9,
                     4,
                     74,
                     21,
                     "Hilfe",
                 });
    // The rows of the topics never coincide on the screen heights in use, so one topic is shown.
    switch (contextHelpTopic(row, screenRows(ui.screen))) {
        // There is no default, so a compiler that checks enum switches can point out a topic added
        // without a text.
        case HelpTopic::StatusLine:
            writeStatusLineHelp(ui);
            break;
        case HelpTopic::HeaderLine:
            writeHeaderLineHelp(ui);
            break;
        case HelpTopic::MenuLine:
            writeMenuLineHelp(ui);
            break;
        case HelpTopic::InfoLine:
            writeInfoLineHelp(ui);
            break;
        case HelpTopic::SumLine:
            writeSumLineHelp(ui);
            break;
        case HelpTopic::DataLines:
            writeDataLinesHelp(ui);
            break;
        case HelpTopic::General:
            writeGeneralHelp(ui);
            break;
    }
    // Waiting and closing happen here for whichever topic was written.
    closeHelp(ui);
}

// Nine lines need 11 of the 12 rows, so one more still fits.
void showExtrasHelp(Ui& ui) {
    showHelp(ui, {22, 11, 69, 22, "Extras - Hilfe"},
             {
                 "  Die Gebührendaten können als dBase-Datei und",
                 "  als Text exportiert werden. Außerdem läßt",
                 "  sich die Verteilung auf die Tarifzeiten oder",
                 "  auf die Teilnehmer auswerten.",
                 "",
                 "  Hilfe gibt es auch zu einer Ausgleichsbuchung",
                 "  und zu den Optionen für das Kurzwahlverzeich-",
                 "  nis / Telefonbuch. Bericht (HTML), Arbeits-",
                 "  mappe und CSV zeigen die gefilterten Daten.",
             });
}

// formMask goes into the text, so the help names the extension the caller passes. Because of that
// line the steps are called singly here instead of through showHelp.
void showPrintHelp(Ui& ui, std::string_view formMask) {
    openHelp(ui, {
                     16,
                     11,
                     68,
                     23,
                     "Druck - Hilfe",
                 });
    // The last word is hyphenated and ends in the line built below, so the two must be changed
    // together.
    writeLines(ui, {
                       "  Sie haben die Wahl zwischen einem normalen Aus-",
                       "  druck und einem Ausdruck, der nach einer Vorlage",
                       "  formatiert wird. Die Vorlage muß sich im Verzeich-",
                   });
    // Five characters take a mask like "*.FRM" whole and limit the row to 33 + 5 + 6 = 44 of the
    // 53 columns. A shorter or empty mask does not throw, as substr starts at 0. The mask is not
    // passed through cp437, so it must be ASCII or already in that code page.
    writeLine(ui.screen, cp437("  nis befinden und die Extension ") +
                             std::string(formMask.substr(0, 5)) + " haben");
    // Goes on in the row after the built line. With these six lines and the cursor's row, 12 of
    // the 13 rows are in use.
    writeLines(ui, {
                       "",
                       "  Darin sind möglich:",
                       "  [Text] - Abfrage nach Text (z.B. Adresse)",
                       "  $Datum  - akt. Datum     $Tln   - für Teiln.",
                       "  $Start  - Start Datum    $Ende  - End Datum",
                       "  $*      - Geb. Eintrag   $Summe - Summenzeile",
                   });
    closeHelp(ui);
}

// The narrowest of the windows, with 45 columns. Double blanks stretch some lines to an even right
// edge, here 41 columns, and need setting again when the wording changes.
void showSplitHelp(Ui& ui) {
    showHelp(ui, {22, 11, 66, 23, "Splitt - Hilfe"},
             {
                 "  Eine Gebührendatei kann nach Teilnehmern",
                 "  oder nach Monaten aufgeteilt werden.",
                 "",
                 "  Bitte  beachten  Sie  jedoch,  daß alle",
                 "  gleichen Monate zusammengefaßt  werden,",
                 "  unbeachtet des Jahrganges.",
                 "",
                 "  Die Filenamen werden automatisch vergeben.",
                 "  Das ursprüngliche File bleibt erhalten!",
             });
}

// Eight lines need 10 of the 12 rows.
void showFilterHelp(Ui& ui) {
    showHelp(ui, {22, 11, 69, 22, "Filter - Hilfe"},
             {
                 "  Teile der Gebühreninformation lassen sich",
                 "  filtern, um einzelne Telefone oder Dienste",
                 "  oder einen Zeitraum darzustellen.",
                 "",
                 "  Die Filter können beliebig miteinander",
                 "  kombiniert werden.",
                 "",
                 "  Diese Funktion wirkt  nur auf die  Anzeige.",
             });
}

// Nine lines need 11 of the 13 rows.
void showMemoryHelp(Ui& ui) {
    showHelp(ui, {16, 11, 68, 23, "Gebührenspeicher - Hilfe"},
             {
                 "  Mit dem  EGS-1000  läßt  sich der  Speicher  der",
                 "  TK-Anlage auf bis zu 1000 Gebühreneinträge und",
                 "  bis zu 75 Anrufer erweitern, die hier abgeholt",
                 "  werden können.",
                 "",
                 "  Voraussetzung sind eine Firmware der Anlage ab",
                 "  Version 1.1x, ein größeres EEPROM (32KBx8",
                 "  120ns-150ns) und ein RS-232-Kabel zwischen",
                 "  Anlage und PC.",
             });
}

// The window is much taller than its text: 8 lines need 10 of the 17 rows, and the rest stays
// blank.
void showEditorHelp(Ui& ui) {
    showHelp(ui, {12, 4, 70, 20, "Editor-Hilfe Rufnummernzuordnung"},
             {
                 " Verschieben Sie die  Markierung mit den  Cursor-Tasten",
                 " bis Sie den gewünschten  Eintrag erreicht haben.",
                 " Eingabe zur gewählten Rufnummer mit <Einfg> bzw <Ins>.",
                 " Einen bestehenden Eintrag ändern Sie mit <Shift>+<Einfg>.",
                 " Löschen können Sie einen Eintrag mit <Entf> bzw <Del>.",
                 " Vorwahl-Nullen ergänzen oder löschen Sie mit <+>/<->",
                 " Wildcard am Ende der Rufnummer einsetzen mit <x>",
                 " Kopieren mit <Strg>+C / Einfügen mit <Strg>+V",
             });
}

// No row is left over, so a further line needs a larger bottom.
void showQuitHelp(Ui& ui) {
    showHelp(ui, {22, 10, 70, 22, "Quit - Hilfe"},
             {
                 "  Über dieses Menü können Sie das Programm  be-",
                 "  enden [Q],  eine andere  Gebührendatei öffnen",
                 "  [W] oder eine neue Gebührendatei anlegen [N].",
                 "",
                 "     Mit ESC können Sie das Menü abbrechen.",
                 "",
                 "  Eine neue Date wird im aktuellen  Verzeichnis",
                 "  angelegt.  Eine  Pfadangabe  wird  ignoriert.",
                 "  Die neu angelegte  Datei wird auch sofort die",
                 "  aktive Datei, in die neue  Einträge  abgelegt",
                 "  werden.",
             });
}

// Shows two pages one after the other in the same window, with a wait after each.
void showFirstCallHelp(Ui& ui) {
    // On a lower screen the call returns before a window is opened, so there is nothing to close,
    // and the caller is not told that no help was shown.
    if (screenRows(ui.screen) < FIRST_CALL_ROWS_NEEDED) return;
    // Rows 5 to 34 make 30: the first page with its 28 lines needs them all, the second with 24
    // leaves four free.
    openHelp(ui, {
                     6,
                     5,
                     73,
                     34,
                     "Erstaufruf - Hilfe",
                 });
    writeLines(ui, {
                       " INSTALLATION:",
                       "",
                       "  Das Programm muß in das Verzeichnis kopiert werden, in dem sich",
                       "  KONFIG.EXE (mit der *.KWZ-Datei) befindet, und dort gestartet",
                       "  werden.",
                       "",
                       "  In der Konfiguration (Menüpunkt [K]) wählen Sie, ob die Gebühren-",
                       "  daten über COM 1 bis 4 oder wie bisher über das residente Pro-",
                       "  gramm EURACOM.EXE empfangen werden. In allen Fällen wird die An-",
                       "  zeige während des Programmlaufes aktualisiert, sobald neue Daten",
                       "  eintreffen; im Log-File-Betrieb mit einer Verzögerung von bis zu",
                       "  10 Sekunden, da nur in diesem Abstand nach neuen Daten gesucht",
                       "  wird.",
                       "",
                       "  Außerdem stellen Sie in der Konfiguration die Kurzbezeichnungen",
                       "  ein, die die internen Rufnummern von Fax, Modem und Anrufbeant-",
                       "  worter ersetzen (Voreinstellung: Fax=77, Mod=88, AB=22), sowie",
                       "  die Maus-Empfindlichkeit.",
                       "",
                       "  Wird das Programm mit eingestelltem COM 1..4 verlassen, so wird",
                       "  die serielle Schnittstelle so gesetzt, daß die Anlage keine",
                       "  Daten mehr sendet. Diese werden dann beim nächsten Programm-",
                       "  start gelesen.",
                       "",
                       " HINWEIS:",
                       "",
                       "  Alle Rufnummern, die im Kurzwahlverzeichnis der Anlage stehen,",
                       "  werden mit dem Namen des Teilnehmers angezeigt.",
                   });
    // Just the wait and not closeHelp, because the window must stay open for the second page.
    waitForKey(ui, 0);
    // Without this the second page would run on below the first and push it out of the window.
    clearWindow(ui.screen);
    // The blank first row from openHelp went with the first page, so it is written again.
    writeLine(ui.screen, "");
    writeLines(ui, {
                       " HINWEIS:",
                       "",
                       "  Die Gebührensummen einzelner interner Teilnehmer oder der ganzen",
                       "  Anlage lassen sich während des Programmlaufes an das Programm",
                       "  senden. Wählen Sie dazu an einem Telefon der Anlage:",
                       "",
                       "       #83   - für die Summe der Gebühren in der Anlage und",
                       "       #81nn - für den Teilnehmer nn",
                       "",
                       "  Voraussetzung ist, daß die Daten über eine serielle Schnitt-",
                       "  stelle und nicht über EURACOM.EXE empfangen werden.",
                       "",
                       "  Auch COM 3 und COM 4 können benutzt werden; als Interrupt",
                       "  stehen 5, 7, 9, 10, 11, 12 und 15 zur Auswahl.",
                       "",
                       "  Neben den 200 Kurzwahleinträgen der Anlage gibt es 200 weitere",
                       "  Einträge, die direkt im Programm geändert und gespeichert werden",
                       "  können: klicken Sie dazu mit der linken Maus-Taste auf die",
                       "  Rufnummer.",
                       "",
                       "  Mit der Gebührenspeicher-Erweiterung der Anlage können auch",
                       "  deren Daten empfangen werden, nachdem die Übertragung mit dem",
                       "  Telefonbefehl #86 gestartet wurde; dies nur bei direktem Empfang",
                       "  (ohne residentes Programm).",
                   });
    // The wait for the second page, and the single close for both.
    closeHelp(ui);
}

}  // namespace rz
