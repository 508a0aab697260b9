#include "acquisition/receive_protocol.h"

#include <iterator>
#include <string>

#include "directory/number_lookup.h"
#include "platform/dos_file.h"

namespace rz {
namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr char SEPARATOR = ';';

std::string cut(std::string_view text, size_t length) {
    return std::string(text.substr(0, length));
}

// Calls open until it answers anything but 150, one second apart, at most
// PROTOCOL_OPEN_ATTEMPTS times in all.
template <typename Open>
int openWithRetries(Waiter& waiter, Open open) {
    int result = open();
    for (int attempt = 1; result == IO_WRITE_PROTECTED && attempt < PROTOCOL_OPEN_ATTEMPTS;
         ++attempt) {
        waiter.sleepMs(PROTOCOL_RETRY_MS);
        result = open();
    }
    return result;
}

void writeDbaseProtocol(Reporter& reporter, Waiter& waiter, ProtocolTable& table,
                        const ReceivedChargeLine& line, const ProtocolTarget& target) {
    int result = openWithRetries(waiter, [&] { return table.open(DBASE_PROTOCOL_NAME); });
    if (result == IO_FILE_NOT_FOUND)
        result = table.create(DBASE_PROTOCOL_NAME, DBASE_PROTOCOL_FIELDS, waiter.now());
    // A file that cannot be opened is not logged and says nothing, as the setting allows no
    // message here; a link or pipe planted at the name is named all the same.
    if (result == IO_LINK_REFUSED || result == IO_NOT_REGULAR_FILE)
        reporter.dosError(result, DBASE_PROTOCOL_NAME);
    if (result != IO_OK) return;

    result = table.appendBlank();
    const auto put = [&](std::string_view field, std::string_view text) {
        if (result == IO_OK) result = table.putText(field, text);
    };
    const auto putNumber = [&](std::string_view field, double value) {
        if (result == IO_OK) result = table.putNumber(field, encodeReal48(value));
    };
    put("TYP", std::string(1, line.kind));
    putNumber("TLN", line.subscriber);
    put("NAME", line.subscriberName);
    put("ZEIT", line.timeText);
    // A day the calendar does not have stays empty: readers of dBase files refuse such dates.
    put("DATUM", line.dateExists ? line.dateText : "");
    put("ZIEL", target.found ? target.name : "-?-");
    put("RUFNUMMER", line.numberText);
    putNumber("EINHEITEN", line.units);
    putNumber("RIREZOR", line.amount);
    putNumber("KWZ", target.speedDialCode());
    put("PROJEKT", target.inSpeedDial() ? cut(target.projectName, PROTOCOL_NAME_LENGTH) : "");
    // The file is closed whatever happened, so that it is never left open.
    const int closed = table.close(waiter.now());
    reporter.dosError(result != IO_OK ? result : closed, DBASE_PROTOCOL_NAME);
}

void writeTextProtocol(Reporter& reporter, Waiter& waiter, const ReceivedChargeLine& line,
                       const ProtocolTarget& target) {
    DosFile file;
    int result = openWithRetries(waiter, [&] {
        file.close();
        return file.open(TEXT_PROTOCOL_NAME, OpenMode::Read);
    });
    file.close();
    if (result == IO_FILE_NOT_FOUND) {
        result = file.open(TEXT_PROTOCOL_NAME, OpenMode::Create);
        if (result == IO_OK) result = file.write(textProtocolHeading());
    } else if (result == IO_OK) {
        result = file.open(TEXT_PROTOCOL_NAME, OpenMode::Append);
    }
    if (result == IO_OK) result = file.write(textProtocolLine(line, target));
    const int closed = file.close();
    reporter.dosError(result != IO_OK ? result : closed, TEXT_PROTOCOL_NAME);
}

}  // namespace

ProtocolTarget protocolTarget(const SpeedDialDirectory& directory, const ConfigRecord& config,
                              std::string_view number) {
    ProtocolTarget target;
    std::uint16_t index = 0;
    // A suppressed number has nothing to look up (a wildcard entry would match any text).
    if (number.empty() || !lookupNumber(directory, number, index)) return target;
    target.found = true;
    target.index = index;
    target.name = cut(visibleName(directory.entries[index]), PROTOCOL_NAME_LENGTH);
    const std::uint8_t project =
        index < config.speedDialProject.size() ? config.speedDialProject[index] : std::uint8_t{0};
    if (project >= 1 && project <= config.projects.size())
        target.projectName = config.projects[project - 1].name;
    return target;
}

std::string textProtocolHeading() {
    return std::string("Typ;Tln;Zeit;Datum;Name;Rufnummer.;TE;Betrag;KWZ;Projekt") +
           std::string(LINE_END);
}

std::string textProtocolLine(const ReceivedChargeLine& line, const ProtocolTarget& target) {
    const std::string fields[] = {
        std::string(1, line.kind),
        line.subscriberName,
        line.timeText,
        line.dateText,
        target.found ? target.name : "unbekannt",
        line.numberText,
        line.unitsText,
        line.amountText,
        target.inSpeedDial() ? "#" + std::to_string(target.speedDialCode()) : "keine",
        target.found ? target.projectName : "",
    };
    std::string text = fields[0];
    for (size_t i = 1; i < std::size(fields); ++i) text += SEPARATOR + fields[i];
    return text + std::string(LINE_END);
}

void writeReceiveProtocol(Reporter& reporter, Waiter& waiter, const ReceiveProtocolContext& context,
                          const ReceivedChargeLine& line) {
    if (context.receiveProtocol != PROTOCOL_DBASE && context.receiveProtocol != PROTOCOL_TEXT)
        return;
    const ProtocolTarget target = protocolTarget(context.directory, context.config, line.number);
    if (context.receiveProtocol == PROTOCOL_DBASE) {
        if (context.dbaseTable)
            writeDbaseProtocol(reporter, waiter, *context.dbaseTable, line, target);
    } else {
        writeTextProtocol(reporter, waiter, line, target);
    }
}

}  // namespace rz
