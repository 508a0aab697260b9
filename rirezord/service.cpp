#include "rirezord/service.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/damaged_lines.h"
#include "acquisition/pbx_line_decision.h"
#include "acquisition/pbx_line_effects.h"
#include "acquisition/receive_protocol.h"
#include "acquisition/serial_port.h"
#include "base/error_texts.h"
#include "base/message_code.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "config/config_file.h"
#include "directory/speed_dial_directory.h"
#include "directory/speed_dial_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/folder_watch.h"
#include "rirezord/service_database.h"
#include "rirezord/service_waiter.h"

namespace rz {

namespace {

constexpr int PORT = 1;  // the one port the service installs
constexpr int DATA_BITS = 8;
constexpr int STOP_BITS = 1;
constexpr char NO_PARITY = 'N';
constexpr int REOPEN_PAUSE_MS = 1000;
constexpr int WRITE_RETRY_MS = 2000;
constexpr int PUBLISH_POLL_MS = 200;
// How often a data folder that went away is looked for at its path.
constexpr int FOLDER_POLL_MS = 200;
// How often a tcp: connection that cannot be made is named again while that lasts.
constexpr int64_t LINK_WARNING_MS = 5 * 60'000;
constexpr int64_t MINUTE_MS = 60'000;
// Lines taken from the ring before their records go to disk together.
constexpr int MAX_BATCH_LINES = 64;

/// One directory file as last read: a file replaced in place (same size, same second) still
/// differs in its inode or its modification time in nanoseconds.
struct DirectoryFileStamp {
    std::string name;
    FileStamp stamp;
    bool operator==(const DirectoryFileStamp&) const = default;
};

/// The files of the current folder that match pattern, sorted by name.
std::vector<DirectoryFileStamp> directoryFileStamps(const std::string& pattern) {
    std::vector<DirectoryFileStamp> stamps;
    for (const FoundFile& found : findFiles(pattern))
        stamps.push_back({found.name, fileStamp(found.name)});
    return stamps;
}

/// The path of folder that stays right whatever the current folder is.
std::string absoluteFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    return error ? folder : path.string();
}

/// A folder stands at name (a link to one is refused before it is looked at).
bool folderAt(const std::string& name) {
    int fd = -1;
    if (openFolder(resolveFileName(name), fd) != IO_OK) return false;
    close(fd);
    return true;
}

/// The reports of loading "RIREZOR.DAT", held until the outcome says how grave they are. A
/// folder at the file's name is called one: the file layer refuses it as access denied, whose
/// text would speak of write protection.
class ConfigLoadReporter final : public Reporter {
  public:
    explicit ConfigLoadReporter(LogReporter& texts) : texts_(texts) {}
    void message(MessageCode code, std::string_view detail = {}) override {
        held.push_back(texts_.messageText(code, detail));
    }
    bool dosError(int result, std::string_view name) override {
        if (result == IO_OK) return true;
        held.push_back(result == IO_ACCESS_DENIED && folderAt(CONFIG_FILE_NAME)
                           ? std::string(name) + ": ist ein Ordner, keine Datei"
                           : LogReporter::fileErrorText(result, name));
        return false;
    }
    bool askYesNo(std::string_view question, bool) override {
        held.push_back(LogReporter::questionText(question));
        return false;
    }
    void progressLine(std::string_view) override {}
    void progressUpdate(std::string_view) override {}
    void progressMark(char) override {}

    std::vector<std::string> held;  // in the order reported

  private:
    LogReporter& texts_;
};

// Applies the lines it decides itself (PbxLineEffects): what needs a person is logged.
class Service final : private PbxLineEffects {
  public:
    Service(const ServiceOptions& options, ServiceLog& log, const ServiceHooks& hooks)
        : o_(options),
          log_(log),
          hooks_(hooks),
          reporter_(log),
          folder_(absoluteFolder(options.folder)),
          waiter_(hooks.waiter ? *hooks.waiter : ownWaiter_),
          database_(subscribers_, config_.record, directory_) {
        waiter_.watch(&serial_);
        serial_.ports[PORT - 1] = SerialPortEntry{options.port, true, 0};
        serial_.openDevice = [this](const SerialDeviceSetting& setting, SerialError& error,
                                    int& holderPid) {
            std::string lockWarning;
            auto device = openSerialDevice(setting, error, holderPid, lockWarning);
            if (!lockWarning.empty()) log_.warning("Port " + o_.portName + ": " + lockWarning);
            openError_ = error;
            holderPid_ = holderPid;
            return device;
        };
    }

    ~Service() { waiter_.watch(nullptr); }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    int run();

  private:
    bool stopRequested() const { return hooks_.stop && hooks_.stop->load(); }
    void alive() {
        if (hooks_.alive) hooks_.alive();
    }
    std::optional<int> start();
    bool loadConfig();
    bool openLine();
    std::string openErrorText() const;
    LinkState firstLinkState();
    void logReception();
    void watchLink();
    void readLines();
    void handleLine(const std::string& line);
    Reporter& reporter() override { return reporter_; }
    Waiter& waiter() override { return waiter_; }
    DamagedLines& damagedLines() override { return damaged_; }
    ReceiveProtocolContext receiveProtocol() override;
    void showDamaged(const PbxLineDecision& d) override;
    void entry(const ChargeEntry& entry, const std::string& line) override;
    void subscriberSum(const std::string& line) override { logPbxSum(line); }
    void pbxSum(const std::string& line) override { logPbxSum(line); }
    void logPbxSum(const std::string& line);
    void notice(const std::string& line) override;
    void memoryHeader(const std::string& line) override;
    void refreshDirectory();
    // Writing is held (RTS passive, the line not read) while the spool cannot be written or
    // the data folder is gone.
    bool holding() const { return writeFailing_ || folderGone_; }
    void holdOrRelease();
    int64_t recordsInMemory() const { return std::ssize(unwritten_) + carriedRecords(spool_); }
    void spoolFailed(int result, const char* file = SPOOL_NAME);
    bool queueRecords();
    void spoolStep(SpoolStep step) const {
        if (hooks_.spoolStep) hooks_.spoolStep(step);
    }
    void watchFolder();
    void leaveFolder();
    void enterFolderAgain();
    void writeRecords();
    void publish();
    void lineLost();
    void finish();

    const ServiceOptions& o_;
    ServiceLog& log_;
    const ServiceHooks& hooks_;
    LogReporter reporter_;
    std::string folder_;  // the data folder's path, entered again should the folder be replaced
    ServiceWaiter ownWaiter_;  // the waits when the hooks bring none
    ServiceWaiter& waiter_;
    ConfigState config_;
    SubscriberTable subscribers_;
    SpeedDialDirectory directory_;
    // The ".KWZ" and ".KW2" files as the directory was last read; none before the first load.
    std::optional<std::pair<std::vector<DirectoryFileStamp>, std::vector<DirectoryFileStamp>>>
        directoryRead_;
    unsigned baud_ = 9600;
    int firmware_ = 2;

    SerialPort serial_;
    SerialError openError_ = SerialError::None;
    int holderPid_ = 0;
    bool lineOpen_ = false;
    bool lineGone_ = false;  // with once: the line went away
    int64_t nextReopenMs_ = 0;
    int64_t lastByteMs_ = 0;
    // A tcp: line: the connection cannot be made (named since linkFailedSinceMs_, again at
    // nextLinkWarningMs_), and it dropped since it was last up.
    bool linkFailing_ = false;
    int64_t linkFailedSinceMs_ = 0;
    int64_t nextLinkWarningMs_ = 0;
    bool linkDropped_ = false;

    Spool spool_;
    std::vector<ChargeEntry> unwritten_;  // records not yet on disk, oldest first
    // With a database: the shared table's side, and how many of unwritten_ (from the front)
    // are in its queue already (a spool that failed after the queue took them).
    ServiceDatabase database_;
    size_t queued_ = 0;
    std::vector<std::string> unwrittenLines_;  // their lines, logged once they are on disk
    bool writeFailing_ = false;
    bool folderGone_ = false;  // the open folder is no longer the one at folder_
    int64_t nextWriteMs_ = 0;
    int64_t nextFolderLookMs_ = 0;
    int64_t nextPublishMs_ = 0;
    bool publishFailing_ = false;

    bool memoryTransferActive_ = false;
    DamagedLines damaged_;
};

std::string Service::openErrorText() const {
    std::string text = "Port " + o_.portName + ": " + serialDeviceErrorText(openError_);
    if (openError_ == SerialError::Busy && holderPid_ != 0)
        text += " durch Prozess " + std::to_string(holderPid_);
    return text;
}

LinkState Service::firstLinkState() {
    // Until the first attempt of a tcp: line has ended (a terminal device is there at once),
    // so that the start can tell whether the PBX can be heard.
    LinkState link = serial_.device->linkState();
    while (link == LinkState::Connecting && !stopRequested()) {
        alive();
        waiter_.releaseTimeSlice();
        link = serial_.device->linkState();
    }
    return link;
}

void Service::logReception() {
    log_.info("Empfang auf " + o_.portName + " mit " + std::to_string(baud_) + " Baud, Firmware " +
              std::to_string(firmware_) + ", RTS aktiv");
}

void Service::watchLink() {
    if (!o_.port.tcp || !lineOpen_) return;
    const LinkState link = serial_.device->linkState();
    const int64_t now = waiter_.milliseconds();
    if (link != LinkState::Connected && link != LinkState::Connecting) {
        const std::string text = "Port " + o_.portName + ": " + linkStateText(link);
        if (!linkFailing_) {
            linkFailing_ = true;
            linkFailedSinceMs_ = now;
            nextLinkWarningMs_ = now + LINK_WARNING_MS;
            log_.warning(text + " - warte auf die Verbindung");
        } else if (now >= nextLinkWarningMs_) {
            nextLinkWarningMs_ = now + LINK_WARNING_MS;
            log_.warning(text + " - warte seit " +
                         std::to_string((now - linkFailedSinceMs_) / MINUTE_MS) +
                         " Minuten auf die Verbindung");
        }
    } else if (link == LinkState::Connected && (linkFailing_ || linkDropped_)) {
        if (linkDropped_)
            log_.info(o_.portName + ": wieder verbunden");
        else
            logReception();  // the first connection since the start
        linkFailing_ = false;
        linkDropped_ = false;
    }
}

bool Service::openLine() {
    installPort(serial_, PORT, 0);
    serial_.serialErrorFlag = false;
    if (!serial_.device) return false;
    configurePort(serial_, PORT, baud_, DATA_BITS, STOP_BITS, NO_PARITY);
    if (serial_.serialErrorFlag) {
        openError_ = SerialError::ConfigureFailed;
        removePort(serial_, PORT, 0);
        return false;
    }
    setRts(serial_, PORT, !holding());
    lineOpen_ = true;
    lastByteMs_ = waiter_.milliseconds();
    return true;
}

std::optional<int> Service::start() {
    if (const int entered = enterFolder(folder_); entered != IO_OK) {
        log_.error("Datenordner " + folder_ + ": " + dosErrorText(entered, folder_));
        return EXIT_FOLDER;
    }
    if (!loadConfig()) return EXIT_FOLDER;
    baud_ = o_.baud.value_or(config_.record.baudRate);
    firmware_ = o_.firmware.value_or(config_.record.firmwareVersion);
    if (config_.record.receiveProtocol == PROTOCOL_DBASE)
        log_.warning("Empfangsprotokoll dBase: schreibt nur rirezor (GEB-PROT.DBF)");

    refreshDirectory();
    // A stop asked for during the start is honoured before the next step, and READY never
    // comes.
    if (stopRequested()) return EXIT_STOPPED;

    spool_.stepDone = hooks_.spoolStep;
    if (const int result = openSpool(spool_, "."); result != IO_OK) {
        log_.error(std::string(SPOOL_NAME) + ": " + dosErrorText(result, SPOOL_NAME));
        return EXIT_FOLDER;
    }
    if (spooledRecords(spool_) > 0)
        log_.info(std::to_string(spooledRecords(spool_)) + cp437(" Einträge aus ") + SPOOL_NAME +
                  cp437(" warten auf die Übergabe"));
    if (!o_.database.empty()) {
        if (const int result = database_.start(o_.database, o_.site, spool_, log_);
            result != IO_OK) {
            log_.error(std::string(CALL_QUEUE_NAME) + ": " + dosErrorText(result, CALL_QUEUE_NAME));
            return EXIT_FOLDER;
        }
    }
    publish();
    if (stopRequested()) return EXIT_STOPPED;

    if (!openLine()) {
        const bool mayComeBack =
            openError_ == SerialError::NotFound || openError_ == SerialError::OpenFailed;
        if (!mayComeBack || o_.once) {
            log_.error(openErrorText());
            return EXIT_PORT;
        }
        log_.warning(openErrorText() + cp437(" - warte auf das Gerät"));
        nextReopenMs_ = waiter_.milliseconds() + REOPEN_PAUSE_MS;
    } else if (const LinkState link = firstLinkState(); link == LinkState::Connected) {
        logReception();
        lastByteMs_ = waiter_.milliseconds();    // the quiet time of --once runs from here
    } else if (link != LinkState::Connecting) {  // not stopped while connecting: it failed
        if (o_.once) {
            log_.error("Port " + o_.portName + ": " + linkStateText(link));
            return EXIT_PORT;
        }
        watchLink();  // named now and while it lasts; the line tries again by itself
    }
    if (stopRequested()) return EXIT_STOPPED;
    if (hooks_.ready) hooks_.ready();
    return std::nullopt;
}

bool Service::loadConfig() {
    FilterSettings filters;
    SubscriberGroups groups;
    ConfigLoadReporter reports(reporter_);
    const ConfigLoad load = loadConfiguration(reports, config_, filters, groups, subscribers_);
    // The defaults (or the record) let the service run on: what went wrong is a warning then.
    const bool ends = load == ConfigLoad::ChecksumWrong || load == ConfigLoad::Unreadable;
    for (const std::string& text : reports.held)
        log_.write(ends ? LogPriority::Error : LogPriority::Warning, text);
    return !ends;
}

void Service::refreshDirectory() {
    // Only the text protocol and the shared table name targets; without them nothing needs the
    // directory.
    if (config_.record.receiveProtocol != PROTOCOL_TEXT && o_.database.empty()) return;
    auto stamps = std::make_pair(directoryFileStamps("*.KWZ"), directoryFileStamps("*.KW2"));
    if (directoryRead_ == stamps) return;
    const std::vector<DirectoryFileStamp>& kwz = stamps.first;
    if (kwz.size() > 1)
        log_.warning("Mehrere Kurzwahlverzeichnisse (*.KWZ) im Ordner, es gilt " +
                     kwz.front().name);
    if (directoryRead_) log_.info("Kurzwahlverzeichnis neu gelesen");
    loadDirectory(reporter_, directory_, config_.record.pbxModel,
                  kwz.empty() ? std::string() : kwz.front().name);
    directoryRead_ = std::move(stamps);
    database_.directoryChanged();
}

ReceiveProtocolContext Service::receiveProtocol() {
    refreshDirectory();
    return {config_.record.receiveProtocol, directory_, config_.record, nullptr};
}

void Service::showDamaged(const PbxLineDecision& d) {
    // One warning whichever way it was damaged; the entry of a charge line follows as logged.
    if (d.kind == PbxLineKind::Unrecognised)
        reporter_.message(MessageCode::PbxAnswerNotUnderstood, d.received);
    else
        reporter_.message(d.repaired ? MessageCode::TransmissionRestored
                                     : MessageCode::DamagedRecord);
}

void Service::entry(const ChargeEntry& entry, const std::string& line) {
    unwritten_.push_back(entry);
    unwrittenLines_.push_back(line);
}

void Service::logPbxSum(const std::string& line) {
    log_.warning(cp437("Gebührensumme der Anlage (Abgleich in rirezor): ") + line);
}

void Service::notice(const std::string& line) {
    log_.warning("Hinweis von der TK-Anlage: " + line);
}

void Service::memoryHeader(const std::string& line) {
    log_.warning(cp437("Datenempfang aus Gebührenspeicher (die Gebührendatei bleibt "
                       "unverändert): ") +
                 line);
}

void Service::handleLine(const std::string& line) {
    const PbxLineDecision d = decidePbxLine(line, memoryTransferActive_, subscribers_);
    memoryTransferActive_ = d.memoryTransferActive;
    applyPbxLine(d, *this);
}

void Service::readLines() {
    for (int lines = 0; lines < MAX_BATCH_LINES && dataAvailable(serial_); ++lines) {
        const PbxLineRead read = readPbxLine(waiter_, serial_, firmware_);
        lastByteMs_ = waiter_.milliseconds();
        if (read.configPortSign) log_.info("Die Anlage meldet: PC am Konfigurationsport");
        if (serial_.serialErrorFlag) {
            log_.warning("Zeile abgebrochen: " + serial_.serialErrorText);
            serial_.serialErrorFlag = false;
            serial_.serialErrorText.clear();
            continue;
        }
        if (!read.line.empty()) handleLine(read.line);
    }
}

void Service::holdOrRelease() {
    setRts(serial_, PORT, !holding());
}

void Service::spoolFailed(int result, const char* file) {
    if (!writeFailing_)
        log_.error(std::string(file) + ": " + dosErrorText(result, file) + " - RTS aus, " +
                   std::to_string(recordsInMemory()) + cp437(" Einträge im Speicher"));
    writeFailing_ = true;
    holdOrRelease();  // the PBX holds its reports meanwhile
    nextWriteMs_ = waiter_.milliseconds() + WRITE_RETRY_MS;
}

void Service::watchFolder() {
    if (!folderGone_) {
        // Nothing to watch before the start has opened the folder.
        if (spool_.folderFd < 0 || folderStillAt(spool_.folderFd, folder_)) return;
        leaveFolder();
    }
    if (waiter_.milliseconds() < nextFolderLookMs_) return;
    nextFolderLookMs_ = waiter_.milliseconds() + FOLDER_POLL_MS;
    enterFolderAgain();
}

void Service::leaveFolder() {
    const int64_t spooled = spooledRecords(spool_);
    const int kept = leaveSpoolFolder(spool_);
    folderGone_ = true;
    holdOrRelease();
    log_.error("Datenordner " + folder_ + " entfernt oder ersetzt - RTS aus, " +
               std::to_string(recordsInMemory()) + cp437(" Einträge im Speicher"));
    if (kept != IO_OK)
        log_.error(std::string(SPOOL_NAME) + ": " + dosErrorText(kept, SPOOL_NAME) + " - " +
                   std::to_string(spooled) + cp437(" Einträge verloren"));
}

void Service::enterFolderAgain() {
    if (enterFolder(folder_) != IO_OK) return;
    const int result = openSpool(spool_, ".");
    if (spool_.folderFd < 0) return;  // not a folder that can be opened (yet)
    folderGone_ = false;
    nextPublishMs_ = 0;
    // What goes into this folder's spool from now on must be named in this folder's queue.
    if (!o_.database.empty()) database_.folderReplaced(spool_, log_);
    if (result != IO_OK) {
        log_.info("Datenordner " + folder_ + " wieder da");
        spoolFailed(result);
        return;
    }
    log_.info("Datenordner " + folder_ + " wieder da" + (holding() ? "" : " - RTS aktiv"));
    holdOrRelease();
}

void Service::writeRecords() {
    if (folderGone_ || recordsInMemory() == 0 || waiter_.milliseconds() < nextWriteMs_) return;
    if (!queueRecords()) return;
    if (const int result = appendToSpool(spool_, unwritten_); result != IO_OK) {
        spoolFailed(result);
        return;
    }
    if (!o_.database.empty()) database_.acknowledge();
    queued_ = 0;
    for (const std::string& line : unwrittenLines_) log_.info(line);
    unwritten_.clear();
    unwrittenLines_.clear();
    if (writeFailing_) {
        writeFailing_ = false;
        log_.info(std::string(SPOOL_NAME) + " wieder beschreibbar - RTS aktiv");
        holdOrRelease();
    }
    nextPublishMs_ = 0;
}

bool Service::queueRecords() {
    if (o_.database.empty() || queued_ == unwritten_.size()) return true;
    const std::span<const ChargeEntry> fresh(unwritten_.begin() + static_cast<long>(queued_),
                                             unwritten_.end());
    if (const int result = database_.queue(fresh, spool_); result != IO_OK) {
        spoolFailed(result, CALL_QUEUE_NAME);
        return false;
    }
    queued_ = unwritten_.size();
    spoolStep(SpoolStep::Queued);
    return true;
}

void Service::publish() {
    if (folderGone_ || waiter_.milliseconds() < nextPublishMs_) return;
    nextPublishMs_ = waiter_.milliseconds() + PUBLISH_POLL_MS;
    const int64_t records = spooledRecords(spool_);
    int error = 0;
    switch (publishSpool(spool_, error)) {
        case Publication::Published:
            log_.info(std::to_string(records) + cp437(" Einträge an rirezor übergeben (") +
                      PUBLISHED_LOG_NAME + ")");
            publishFailing_ = false;
            break;
        case Publication::Failed:
            if (!publishFailing_)
                log_.error(std::string(PUBLISHED_LOG_NAME) + ": " +
                           dosErrorText(error, PUBLISHED_LOG_NAME));
            publishFailing_ = true;
            break;
        case Publication::Nothing:
        case Publication::Waiting:
            break;
    }
}

void Service::lineLost() {
    if (!takeLineLost(serial_)) return;
    log_.warning(o_.portName + ": Verbindung unterbrochen");
    serial_.serialErrorFlag = false;
    serial_.serialErrorText.clear();
    if (o_.once) {  // nothing more comes: as quiet as a line can be
        lineGone_ = true;
        return;
    }
    if (o_.port.tcp) {  // the connection is made again by the line itself
        linkDropped_ = true;
        return;
    }
    // A device that went away (an adapter pulled) is opened again when it is back.
    removePort(serial_, PORT, 0);
    lineOpen_ = false;
    nextReopenMs_ = waiter_.milliseconds() + REOPEN_PAUSE_MS;
}

void Service::finish() {
    // What goes to disk now goes to the folder at the path, should it have been replaced.
    nextFolderLookMs_ = 0;
    watchFolder();
    writeRecords();
    nextPublishMs_ = 0;
    publish();
    removePort(serial_, PORT, 0);  // RTS passive: the PBX keeps its reports
    // The minute of counting damaged lines ends with the service: its count is not lost.
    reportCountedDamagedLines(reporter_, damaged_,
                              std::max(waiter_.milliseconds(), damaged_.countUntilMs));
    std::string text = "beendet";
    if (spooledRecords(spool_) > 0)
        text += ", " + std::to_string(spooledRecords(spool_)) + cp437(" Einträge warten in ") +
                SPOOL_NAME;
    if (recordsInMemory() > 0)
        text += ", " + std::to_string(recordsInMemory()) + cp437(" Einträge nicht gespeichert");
    // With --once the records go into the database before the end, unless it cannot take them.
    if (const std::int64_t waiting = database_.stop(o_.once); waiting > 0)
        text += ", " + std::to_string(waiting) + cp437(" Einträge warten in ") + CALL_QUEUE_NAME;
    log_.info(text);
    closeSpool(spool_);
}

int Service::run() {
    if (const std::optional<int> code = start()) {
        if (*code == EXIT_STOPPED) {
            finish();
        } else {
            database_.stop(false);
            closeSpool(spool_);
        }
        return *code;
    }
    while (!stopRequested()) {
        alive();
        const int64_t now = waiter_.milliseconds();
        if (!lineOpen_ && now >= nextReopenMs_) {
            if (openLine()) {
                log_.info(o_.portName + ": wieder offen" + (holding() ? "" : ", RTS aktiv"));
            } else if (openError_ == SerialError::Busy) {
                log_.error(openErrorText());
                finish();
                return EXIT_PORT;
            } else {
                nextReopenMs_ = now + REOPEN_PAUSE_MS;
            }
        }
        const bool data = lineOpen_ && !holding() && dataAvailable(serial_);
        if (data) readLines();
        watchFolder();  // before each batch goes to disk
        writeRecords();
        publish();
        if (lineOpen_) lineLost();
        watchLink();
        reportCountedDamagedLines(reporter_, damaged_, waiter_.milliseconds());
        // A line that went away may have left its last bytes in the ring after the test
        // above: they are read before the end.
        const bool bytesLeft = lineOpen_ && dataAvailable(serial_);
        if (o_.once && recordsInMemory() == 0 && !bytesLeft &&
            (lineGone_ || waiter_.milliseconds() - lastByteMs_ >= o_.quietMs))
            break;
        // Bytes that come end the pause at once, unless they wait while writing is held.
        if (!data && holding())
            waiter_.sleepMs(SERVICE_IDLE_MS);
        else if (!data)
            waiter_.releaseTimeSlice();
    }
    finish();
    return EXIT_STOPPED;
}

}  // namespace

int runService(const ServiceOptions& options, ServiceLog& log, const ServiceHooks& hooks) {
    Service service(options, log, hooks);
    return service.run();
}

}  // namespace rz
