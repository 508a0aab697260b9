#include "ui/error_catalog.h"

#include "platform/cp437.h"
#include "platform/safe_open.h"
#include "ui/message_window.h"
#include "ui/system_services.h"

namespace rz {

namespace {

constexpr size_t MAX_DETAIL = 255;
constexpr size_t MAX_PBX_LINE_SHOWN = 60;

struct CatalogEntry {
    int code;
    std::string_view lines;  // UTF-8, separated by line ends
};

// The messages without a variable part. The number in brackets is the one the user sees.
const CatalogEntry CATALOG[] = {
    {0, "- Kein Fehler aufgeteten -"},
    {1, "[1] Falsche Eingabe."},
    {2, "[2] Teilnehmer nicht bekannt."},
    {3, "[3] Ausgabeeinheit (PRN) nicht bereit."},
    {4, "[4] File nicht gefunden."},
    {5, "[5] Falsche Datumsangabe."},
    {6, "[6] Keine Kurzwahldaten gefunden."},
    {9,
     "[9] Keine TK-Anlage angeschlossen\n"
     "Bitte Verbindung jetzt herstellen"},
    {10, "[10] Falsche Zeiteingabe (00:00 - 23:59)"},
    {11, "[11] Überlauf des Einheiten-Zählers"},
    {12, "[12] Probleme bei der Dateierstellung"},
    {13, "[13] Teilnehmer konnte nicht erkannt werden"},
    {14, "[14] Fehler in der Erkennung der Teilnehmerdaten"},
    {15, "[15] Auswahl trifft keine gültige Rufnummer"},
    {16, "[16] Wildcards sind nur im 2. Teil der KWZ möglich"},
    {17, "[17] Für diese Funktion muß ein COM-Port ausgewählt werden"},
    {25, "[18] Verteilung nicht darstellbar, Einheitensumme = 0"},
    {26, "[19] Noch keine Daten verfügbar"},
    {30, "[20] Kein Formular gefunden oder abgebrochen"},
    {31, "[21] Fehler beim Formular öffnen"},
    {32, "[22] ] - im Formular nicht gefunden"},
    {34,
     "[24] Interner Gebührenspeicher zu über 100% voll !\n"
     "Gebührensumme unvollständig!"},
    {35, "[25] Formular-Variable nicht interpretiert"},
    {100,
     "[30] Nicht genügend freier Heap-Speicher\n"
     "Nicht alle Daten darstellbar."},
    {200, "[34] Gruppen in Gruppen nicht möglich"},
    {220, "[35] Übertragungsfehler, Daten restauriert"},
    {221,
     "Eventuell haben Sie versucht Daten des Programmes MEMTOOL.EXE\n"
     "einzulesen. Übersetzen Sie die Daten zuvor mit dem Programm\n"
     "konvert (Bezugsquellen im Programm unter Menüpnkt >?<)"},
    {260, "[37] Datensatz fehlerhaft! Vorsicht bei der Gebührenberechnung"},
    {270, "[38] Nicht genügend freier Speicher für die Funktion"},
    {271, "[39] dBase-Funktion nicht ausgeführt (Speicherfehler)"},
    {301, "[41] Prüfsumme in der Konfigurationsdatei falsch"},
    {305, "[45] Der Dateiname überschreitet 8 Zeichen"},
    {306, "[46] Der PC ist jetzt mit dem Konfig-Port Ihrer Anlage verbunden."},
    {401,
     "Achtung: Bitte prüfen Sie in der Konfiguration ob die\n"
     "voreingestellte Version zu Ihrer Anlagenversion paßt"},
    {888,
     "Sorry, diese Funktion ist nicht an die Version 2.0/3.0 angepaßt.\n"
     "Eine Weiterentwicklung wird derzeit nicht verfolgt."},
};

// Messages whose second line is the detail given by the caller.
struct DetailEntry {
    int code;
    std::string_view firstLine;
};
const DetailEntry DETAIL_MESSAGES[] = {
    {7, "[7] Serial I/O-Error:"},
    {8, "[8] Serial I/O-Error:"},
    {40, "[26] Antwort der TK-Anlage nicht verstanden"},
    {41, "[27] Übertragungsfehler. Antwort nicht verstanden"},
    {42, "[28] Weitere Zeilen der TK-Anlage nicht verstanden"},
    {101, "[31] TK-Anlage ist nicht erreichbar"},
    {102, "[32] Keine oder fehlerhafte Antwort der TK-Anlage"},
    {103, "[33] Wiederholter CRC-Fehler im Datenempfang"},
    {280, "[40] Log-File wird noch geschrieben, nicht übernommen:"},
    {281, "[42] Log-File enthält keine Gebührendaten, nicht übernommen:"},
    {282, "[43] Log-File ist keine normale Datei (Verknüpfung, Pipe), nicht übernommen:"},
};

constexpr int MEMORY_WARNING_CODE = 33;
constexpr int MAX_PROJECTS_CODE = 250;
constexpr int MAX_PROJECTS = 25;

bool isPbxLineMessage(int code) {
    return code == 40 || code == 41;
}

const DetailEntry* detailMessage(int code) {
    for (const DetailEntry& e : DETAIL_MESSAGES)
        if (e.code == code) return &e;
    return nullptr;
}

// What the catalogue keeps as the detail of a message (shown again by a repeat).
bool keepsDetail(int code) {
    return code == MEMORY_WARNING_CODE || detailMessage(code);
}

std::string keptDetail(int code, std::string_view detail) {
    if (code == MEMORY_WARNING_CODE) return "95";
    if (isPbxLineMessage(code)) return std::string(detail.substr(0, MAX_PBX_LINE_SHOWN));
    return std::string(detail.substr(0, MAX_DETAIL));
}

std::vector<std::string> linesOf(int code, const std::string& detail) {
    for (const CatalogEntry& e : CATALOG) {
        if (e.code != code) continue;
        std::vector<std::string> lines;
        for (size_t start = 0;;) {
            const size_t end = e.lines.find('\n', start);
            lines.push_back(cp437(e.lines.substr(start, end - start)));
            if (end == std::string_view::npos) return lines;
            start = end + 1;
        }
    }
    if (const DetailEntry* e = detailMessage(code)) {
        if (isPbxLineMessage(code)) return {cp437(e->firstLine), ">" + detail + "<"};
        return {cp437(e->firstLine), detail};
    }
    if (code == MEMORY_WARNING_CODE)
        return {"[23] Mehr als " + detail + cp437("% des internen Gebührenspeichers gefüllt")};
    if (code == MAX_PROJECTS_CODE)
        return {"[36] Maximal " + intText(MAX_PROJECTS, 0) + " Projekte zugelassen"};
    return {"[50] Fehlermeldung nicht interpretiert. Nr: " +
            intText(static_cast<unsigned>(code), 0)};
}

struct DosErrorEntry {
    int code;
    std::string_view text;  // UTF-8
};
const DosErrorEntry DOS_ERRORS[] = {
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
    {IO_LINK_REFUSED, "Datei ist eine Verknüpfung, nicht benutzt!"},
    {IO_NOT_REGULAR_FILE, "Keine normale Datei (Gerät oder Pipe), nicht benutzt!"},
    {IO_FOREIGN_OWNER, "Datei gehört einem anderen Benutzer, nicht benutzt!"},
};

// Codes whose window shows the name on a line of its own, in black.
bool namedOnOwnLine(int code) {
    return code == 2 || code == 3 || code == 5 || code == IO_LINK_REFUSED ||
           code == IO_NOT_REGULAR_FILE || code == IO_FOREIGN_OWNER;
}

}  // namespace

std::vector<std::string> messageLines(const ErrorCatalogState& state, int code,
                                      std::string_view detail) {
    if (code == 0) return linesOf(state.lastMessageCode, state.lastMessageDetail);
    return linesOf(code, keptDetail(code, detail));
}

void showMessage(Ui& ui, MessageCode messageCode, std::string_view detail) {
    const int code = static_cast<int>(messageCode);
    const bool repeating = code == 0;
    hideMousePointer(ui);
    saveScreen(ui);
    showMousePointer(ui);
    if (ui.settings.soundOn) beepLow(ui);
    drawWindow(ui,
               {.foreground = 14, .background = 4, .left = 5, .top = 10, .right = 75, .bottom = 13},
               FRAME_PLAIN, repeating ? "Fehler - Wiederholung" : "Fehler - Hinweis");
    setCursorVisible(ui, false);
    writeLine(ui.screen, "");

    const std::vector<std::string> lines = messageLines(ui.messages, code, detail);
    const int shownCode = repeating ? ui.messages.lastMessageCode : code;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 1 && isPbxLineMessage(shownCode)) setBackgroundColour(ui.screen, 0);
        if (i + 1 < lines.size())
            writeCentredLine(ui, lines[i]);
        else
            writeCentred(ui, lines[i]);
    }
    if (!repeating) {
        ui.messages.lastMessageCode = static_cast<uint16_t>(code);
        if (keepsDetail(code)) ui.messages.lastMessageDetail = keptDetail(code, detail);
    }
    waitForKey(ui, 15);
    closeWindow(ui);
}

std::string dosErrorText(int code, std::string_view name) {
    const std::string n(name);
    for (const DosErrorEntry& e : DOS_ERRORS)
        if (e.code == code) return cp437(e.text);
    switch (code) {
        case 500:
            return "";
        case 501:
            return n + " ist ausgeschaltet!";
        case 502:
            return "Kein Papier im " + n + "!";
        case 503:
            return n + " ist im off-line Mode!";
        case 504:
            return "Kein " + n + " angeschlossen!";
        case 505:
            return "Kein " + n + "port auf dieser Adresse!";
        case 549:
            return "Nicht interpretierter Fehler auf dem " + n + "!";
        case 550:
            return "Falsche " + n + "adresse ( > 2 )!";
        default:
            return "Nicht interpretieter Datei-Fehler mit der Nr.: " +
                   intText(static_cast<unsigned>(code), 3);
    }
}

bool showDosError(Ui& ui, int code, std::string_view name) {
    if (code == 0) return true;
    beepLow(ui);
    openWindow(ui,
               {.foreground = 14, .background = 4, .left = 10, .top = 7, .right = 70, .bottom = 11},
               FRAME_PLAIN, "DOS - Fehler");
    writeLine(ui.screen, "");
    if (namedOnOwnLine(code)) {
        setTextColour(ui.screen, 0);
        writeCentredLine(ui, name);
        setTextColour(ui.screen, 14);
    }
    if (code != 500) writeCentredLine(ui, dosErrorText(code, name));
    writeLine(ui.screen, "");
    setTextColour(ui.screen, 15);
    writeCentred(ui, "Weiter mit beliebiger Taste...");
    waitForKey(ui, 0);
    closeWindow(ui);
    return false;
}

}  // namespace rz
