// pbxsim: stands in for the PBX on its printer port. It prints connection lines, sums,
// notices, memory printouts and damaged lines onto a pseudo-terminal, a serial device or a TCP
// connection, so that rirezor can receive them as from a real PBX. It ends by itself once
// everything is sent, unless --forever is given. With --memory it is the PBX's memory
// extension on its configuration port instead, answering the program's command frames.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_file.h"
#include "platform/serial_device.h"
#include "tools/pbxsim_lines.h"
#include "tools/pbxsim_memory.h"
#include "tools/pbxsim_output.h"

namespace rz {
namespace {

// This value is both the default and the upper limit of --callers, and the usage text repeats it
// as 75, so the two have to change together.
constexpr int MAX_PEER_CALLERS = 75;  // the PBX's caller ring

// The defaults and ranges named in this text are copies of those in Options and parseOptions.
// Nothing ties them together, so a changed default or limit has to be entered here too.
constexpr const char* USAGE = R"(pbxsim - stands in for the PBX on its printer port

Usage: pbxsim [options]

Where the lines go (default: a new pseudo-terminal):
  --pty                 open a pseudo-terminal; the first line on stdout is its slave
                        path, the value for RIREZOR_COMn
  --device PATH         a serial device (raw 8N1); sends only while CTS is active,
                        i.e. while the PC holds RTS active
  --baud N              speed of --device: 2400, 4800, 9600 (default), 19200, 115200
  --tcp PORT            listen on 127.0.0.1:PORT (0: any free port) for one connection;
                        the first line on stdout is tcp:127.0.0.1:PORT
  --accept-wait S       how long --tcp waits for the connection (default 60)

What is sent:
  --file PATH           the lines of a text file (LF or CR LF ends), in order
  --count N             generated events (default 20)
  --forever             generate events until stopped (Ctrl-C)
  --mix LETTERS         events to choose from (default GKV): G, K, V connection lines,
                        S subscriber sum, P PBX sum, N notice, M memory printout,
                        F form feed; repeat a letter to make it more frequent
  --damage N            damage every N-th connection line (default 0: none)
  --seed N              start of the random choices (default 1)
  --start "DD.MM.YY HH:MM"
                        end of the first connection (default: now)
  --firmware 1|2        line ends: 1 = LF CR NUL (default), 2 = LF CR with E0h escapes
  --nul-filler N        firmware 1: N more NUL bytes after each line end
  --config-port-sign    firmware 2: first send E6h (the PC is on the configuration port)

The memory extension (instead of the printer-port lines; on a new pseudo-terminal):
  --memory              answer the frames of the configuration port: fetch and delete the
                        charge records and the caller list, the speed-dial download
  --charges N           charge records in the memory (default 10)
  --callers N           callers in the caller list, 0..75 (default 75)
  --rotation R          place of the oldest caller in the PBX's ring, counted from the
                        end (default 30)
  --model E|Q|B|A       the model letter the open frames must carry (default E)
  --drop-reply N        leave the N-th reply unsent (1 = the first)
  --corrupt-reply N     send the first data reply from the N-th reply on with a wrong
                        checksum (the program asks again and gets it whole)
  It runs until stopped, or with --stall S until the line has been quiet for S seconds
  after the first frame.

Pacing:
  --delay MS            wait before the first line, e.g. until the program has set up its
                        port (it drops what came before; default 0)
  --interval MS         pause between events (default 1000; 0 = full speed, a --file in
                        one write)
  --stall S             give up when the line takes no byte for S seconds (default 30)
  --linger MS           at the end, wait at most MS for the program to take everything
                        (default 5000)
  -h, --help            this text

Exit codes: 0 everything sent, 1 the line could not be opened, 2 bad options,
3 the line stalled or nobody connected.
)";

// Everything the command line can set, with the values that hold when an option is absent. The
// start time of the generator is the exception: parseOptions sets it to the current time before it
// looks at the arguments.
struct Options {
    enum class Target { Pty, Device, Tcp } target = Target::Pty;
    std::string device;
    unsigned baud = 9600;
    int tcpPort = 0;
    int acceptWaitS = 60;
    std::string file;
    int count = 20;
    bool forever = false;
    GeneratorSettings generator;
    int firmware = 1;
    int nulFiller = 0;
    bool configPortSign = false;
    int delayMs = 0;
    int intervalMs = 1000;
    int stallS = 30;
    int lingerMs = 5000;
    // Tells a --stall that was typed from the default of 30 seconds. With --memory only a typed
    // one ends the program; for the printer-port lines stallS counts either way.
    bool stallGiven = false;
    bool memory = false;
    int charges = 10;
    int callers = MAX_PEER_CALLERS;
    int rotation = 30;
    char model = 'E';
    int dropReply = 0;     // 1-based; 0 none
    int corruptReply = 0;  // 1-based; 0 none
};

// Takes text only if all of it is a decimal number from low to high. The end pointer must stand on
// the final zero byte, so "12x" fails, and the test of the first character catches the empty
// string, for which strtol also reports no leftover. The value is written even when the result is
// false, so callers must look at the result first.
bool number(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && value >= low && value <= high;
}

// The local time in the form of the PBX. The C library counts months from 0 and years from 1900,
// so March 2025 comes as 2 and 125 and becomes 3 and 25.
CallTime now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return CallTime{local.tm_mday, local.tm_mon + 1, local.tm_year % 100, local.tm_hour,
                    local.tm_min};
}

/// Fills options from the arguments; false with a message on stderr for a bad one.
bool parseOptions(int argc, char** argv, Options& o, bool& help) {
    // This has to come before the loop, so that a --start among the arguments replaces it.
    o.generator.start = now();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // This only looks ahead; the index moves on when an option really uses the value. For the
        // last argument it is null, and an option that needs text then falls through to the final
        // else, which reports a missing value.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        // Reads the value of a numeric option into n and steps over it, so that the loop does not
        // take it for the next option. On failure the index stays where it is. The branches below
        // store n even then, which does no harm because the check after them ends the parsing.
        auto needs = [&](long low, long high) {
            if (value == nullptr || !number(value, low, high, n)) return false;
            ++i;
            return true;
        };
        bool ok = true;
        if (a == "-h" || a == "--help") {
            // Help only sets a flag and the parsing goes on, so a bad option after --help still
            // leads to the error message and exit code 2.
            help = true;
        } else if (a == "--pty") {
            // The target options overwrite each other, so the last of --pty, --device and --tcp
            // decides.
            o.target = Options::Target::Pty;
        } else if (a == "--device" && value != nullptr) {
            o.target = Options::Target::Device;
            o.device = value;
            ++i;
        } else if (a == "--baud") {
            ok = needs(50, 4000000);
            o.baud = static_cast<unsigned>(n);
        } else if (a == "--tcp") {
            ok = needs(0, 65535);
            o.target = Options::Target::Tcp;
            o.tcpPort = static_cast<int>(n);
        } else if (a == "--accept-wait") {
            ok = needs(1, 3600);
            o.acceptWaitS = static_cast<int>(n);
        } else if (a == "--file" && value != nullptr) {
            o.file = value;
            ++i;
        } else if (a == "--count") {
            ok = needs(0, 1000000);
            o.count = static_cast<int>(n);
        } else if (a == "--forever") {
            o.forever = true;
        } else if (a == "--mix" && value != nullptr) {
            o.generator.mix = value;
            ++i;
            // Only letters that the usage text lists may pass. LineGenerator would turn an unknown
            // one into a G line without a word, so a typing error has to be caught here.
            ok = !o.generator.mix.empty() &&
                 o.generator.mix.find_first_not_of("GKVSPNMF") == std::string::npos;
        } else if (a == "--damage") {
            ok = needs(0, 1000000);
            o.generator.damageEvery = static_cast<int>(n);
        } else if (a == "--seed") {
            ok = needs(0, 4294967295L);
            o.generator.seed = static_cast<uint32_t>(n);
        } else if (a == "--start" && value != nullptr) {
            ok = parseCallTime(value, o.generator.start);
            ++i;
        } else if (a == "--firmware") {
            ok = needs(1, 2);
            o.firmware = static_cast<int>(n);
        } else if (a == "--nul-filler") {
            ok = needs(0, 100);
            o.nulFiller = static_cast<int>(n);
        } else if (a == "--config-port-sign") {
            o.configPortSign = true;
        } else if (a == "--delay") {
            ok = needs(0, 3600000);
            o.delayMs = static_cast<int>(n);
        } else if (a == "--interval") {
            ok = needs(0, 3600000);
            o.intervalMs = static_cast<int>(n);
        } else if (a == "--stall") {
            ok = needs(1, 3600);
            o.stallS = static_cast<int>(n);
            // runMemory needs to know that the option was typed, even if its value equals the
            // default.
            o.stallGiven = true;
        } else if (a == "--memory") {
            o.memory = true;
        } else if (a == "--charges") {
            ok = needs(0, 65535);
            o.charges = static_cast<int>(n);
        } else if (a == "--callers") {
            ok = needs(0, MAX_PEER_CALLERS);
            o.callers = static_cast<int>(n);
        } else if (a == "--rotation") {
            ok = needs(0, 1000000);
            o.rotation = static_cast<int>(n);
        } else if (a == "--model" && value != nullptr) {
            // An empty value is no problem here: its first character is the final zero byte, and
            // the size check below refuses it.
            o.model = value[0];
            ++i;
            ok = std::string(value).size() == 1 &&
                 std::string("EQBA").find(o.model) != std::string::npos;
        } else if (a == "--drop-reply") {
            ok = needs(1, 1000000);
            o.dropReply = static_cast<int>(n);
        } else if (a == "--corrupt-reply") {
            ok = needs(1, 1000000);
            o.corruptReply = static_cast<int>(n);
        } else if (a == "--linger") {
            ok = needs(0, 600000);
            o.lingerMs = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "pbxsim: unknown option or missing value: %s\n", a.c_str());
            return false;
        }
        if (!ok) {
            // The message can still name the option although the index may already stand on its
            // value, because a holds its own copy of the text.
            std::fprintf(stderr, "pbxsim: bad value for %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

/// The lines of a text file; false with a message when it cannot be read.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    // The file is read whole before it is split, so a line that crosses the border of two buffers
    // needs no special care. On a read error lines stays as it was.
    DosFile file;
    int result = file.open(path, OpenMode::Read);
    std::string text;
    char buffer[4096];
    size_t count = 0;
    // The loop ends in two ways: a read that gives 0 bytes with IO_OK is the end of the file, any
    // other result is an error. The result is kept for the check below.
    while (result == IO_OK && (result = file.read(buffer, sizeof buffer, count)) == IO_OK &&
           count > 0)
        text.append(buffer, count);
    if (result != IO_OK) {
        std::fprintf(stderr, "pbxsim: %s cannot be read (I/O error %d)\n", path.c_str(), result);
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line end still counts. A line end at the very end adds no empty
        // line: "a", LF, LF, "b", LF gives "a", "" and "b".
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // The CR of a CR LF end must go, because firmware1Line and firmware2Line add the line ends
        // of the PBX themselves.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return true;
}

/// The memory extension on a new pseudo-terminal until stopped (or quiet for --stall).
int runMemory(const Options& o) {
    // The peer holds the records and makes the replies; this function only carries bytes between
    // it and the line. The loop has no exit but the quiet time of --stall, so without that option
    // the program runs until it is stopped from outside.
    MemoryPeer peer;
    peer.model = o.model;
    peer.generateCharges(o.charges);
    // The rotation is brought into the range of the list: 30 stays 30 with 75 callers and becomes
    // 10 with 20. An empty list needs the test, since a remainder by 0 is undefined.
    peer.generateCallers(o.callers, o.callers > 0 ? o.rotation % o.callers : 0);
    // Only one fault is played at a time: the peer counts replies before it starts.
    if (o.dropReply > 0) {
        // The option counts replies from 1 and the peer counts those that pass before the fault,
        // so --drop-reply 3 lets 2 replies through. If both fault options are given, the dropped
        // reply wins.
        peer.repliesBeforeFaults = o.dropReply - 1;
        peer.dropReplies = 1;
    } else if (o.corruptReply > 0) {
        peer.repliesBeforeFaults = o.corruptReply - 1;
        peer.corruptReplies = 1;
    }
    std::string slavePath;
    SerialError error = SerialError::None;
    const std::unique_ptr<SerialDevice> line = openPseudoTerminal(slavePath, error);
    if (!line) {
        std::fprintf(stderr, "pbxsim: no pseudo-terminal could be opened\n");
        return 1;
    }
    std::printf("%s\n", slavePath.c_str());
    // Standard output is buffered when it goes to a pipe. Without the flush, a script that waits
    // for the path would get nothing, since the loop below prints no more.
    std::fflush(stdout);
    auto lastByte = std::chrono::steady_clock::now();
    for (;;) {
        std::vector<std::uint8_t> received;
        while (!ringEmpty(line->ring)) received.push_back(popByte(line->ring));
        if (received.empty()) {
            // Quiet time counts only after a first frame has come, so a program that starts late
            // still finds its peer waiting.
            if (o.stallGiven && !peer.frames.empty() &&
                std::chrono::steady_clock::now() - lastByte > std::chrono::seconds(o.stallS))
                return 0;
            // The short sleep keeps the waiting loop from using a whole processor core.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        lastByte = std::chrono::steady_clock::now();
        for (const std::uint8_t byte : peer.receive(received)) line->writeByte(byte);
    }
}

// Sends the printer-port lines and returns the exit code. The text file is read before the line is
// opened, so an unreadable file ends the run before any address is printed. After that the order
// is fixed: open, print the address, accept, wait the delay, send, finish.
int run(const Options& o) {
    if (o.memory) return runMemory(o);
    std::vector<std::string> fileLines;
    if (!o.file.empty() && !readLines(o.file, fileLines)) return 1;

    std::unique_ptr<PbxOutput> output;
    std::string address, error;
    // A second pointer to the object that output owns, needed because accept is called on the TCP
    // class. It stays null for the other targets, and must not be used after output is gone.
    TcpOutput* tcp = nullptr;
    switch (o.target) {
        case Options::Target::Pty:
            output = openPtyOutput(address, error);
            break;
        case Options::Target::Device:
            output = openDeviceOutput(o.device, o.baud, error);
            address = o.device;
            break;
        case Options::Target::Tcp: {
            auto listener = TcpOutput::listenOn(static_cast<uint16_t>(o.tcpPort), error);
            // The port is asked from the listener and not taken from the options, because with
            // --tcp 0 the real number is known only after the socket is open.
            if (listener) address = "tcp:127.0.0.1:" + std::to_string(listener->port());
            // This must come before the move, which leaves listener empty.
            tcp = listener.get();
            output = std::move(listener);
            break;
        }
    }
    if (!output) {
        std::fprintf(stderr, "pbxsim: %s\n", error.c_str());
        return 1;
    }
    // The address goes out before accept, since the other side needs the port in order to connect.
    std::printf("%s\n", address.c_str());
    std::fflush(stdout);
    if (tcp != nullptr && !tcp->accept(o.acceptWaitS * 1000)) {
        std::fprintf(stderr, "pbxsim: nobody connected within %d s\n", o.acceptWaitS);
        return 3;
    }

    const int stallMs = o.stallS * 1000;
    // Puts one line into the bytes of the chosen firmware and sends it; false means that the line
    // stalled.
    auto sendLine = [&](const std::string& line) {
        return output->send(
            o.firmware == 2 ? firmware2Line(line) : firmware1Line(line, o.nulFiller), stallMs);
    };
    auto pause = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(o.intervalMs)); };
    std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
    // Starts as true when there is no sign to send, which includes firmware 1 with
    // --config-port-sign. The sign goes straight to the output, because firmware2Line would escape
    // E6h into the two bytes E0h 06h.
    bool sent = !(o.firmware == 2 && o.configPortSign) ||
                output->send(std::string(1, CONFIG_PORT_SIGN), stallMs);
    if (!o.file.empty() && o.intervalMs == 0) {
        // At full speed the file goes out in one write, so that a receiver sees the whole file
        // at once and not as many reads as the machine's load happens to make of it.
        std::string all;
        for (const std::string& line : fileLines)
            all += o.firmware == 2 ? firmware2Line(line) : firmware1Line(line, o.nulFiller);
        // An empty file leaves nothing to send and counts as success.
        if (sent && !all.empty()) sent = output->send(all, stallMs);
    } else if (!o.file.empty()) {
        for (size_t i = 0; sent && i < fileLines.size(); ++i) {
            // The pause stands before each line but the first, so none is added after the last
            // one.
            if (i > 0) pause();
            sent = sendLine(fileLines[i]);
        }
    } else {
        LineGenerator generator(o.generator);
        // With --forever the count is not looked at. A failed send ends the loop in both cases,
        // and --count 0 sends no event.
        for (int i = 0; sent && (o.forever || i < o.count); ++i) {
            if (i > 0) pause();
            // The lines of one event, such as a memory printout, follow each other without a
            // pause. After a failed send the rest of the event is skipped.
            for (const std::string& line : generator.nextEvent())
                if (sent) sent = sendLine(line);
        }
    }
    if (!sent) {
        std::fprintf(stderr, "pbxsim: the line took nothing for %d s\n", o.stallS);
        return 3;
    }
    // Bytes that were sent may still wait to be read, so the output gets up to lingerMs before the
    // program ends and the line closes.
    output->finish(o.lingerMs);
    return 0;
}

}  // namespace
}  // namespace rz

// Bad options are handled before help, so the usage text goes to standard output only when all
// arguments were good.
int main(int argc, char** argv) {
    rz::Options options;
    bool help = false;
    if (!rz::parseOptions(argc, argv, options, help)) {
        std::fprintf(stderr, "Try pbxsim --help.\n");
        return 2;
    }
    if (help) {
        std::fputs(rz::USAGE, stdout);
        return 0;
    }
    return rz::run(options);
}
