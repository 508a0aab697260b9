#pragma once
// The memory extension of the PBX as the simulator plays it: a charge memory and a caller list
// (generated or set by hand) behind the configuration port's frames. It takes the bytes the
// program sends and gives back the bytes of its replies; it never looks at a clock, so the
// same peer serves a test in-process and the simulator on a pseudo-terminal.
//
// Frames: byte 0 the length L (counting itself), byte 1 the type, bytes 2..3 a checksum (low
// byte first: the BSD sum over bytes 4..L-1), then the data. A run of zero bytes initialises
// the link. Commands are answered only between an open (62h, 6Eh or 61h with the model letter)
// and the close (63h); the acknowledge is 04 60 00 00. Data replies carry up to 4 charge
// records of 23 bytes (type 0Dh) or up to 5 caller records of 17 bytes (type 0Eh); L = 4 means
// no more. A delete (2Dh/2Eh) takes effect with its second step (3Dh/3Eh). A speed-dial block
// (29h, 205 bytes) is acknowledged only when its checksum is right.
//
// Header only, so that tools/pbxsim.cpp and the tests use it without a library of its own.

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace rz {

struct PeerCharge {
    std::uint32_t amountHundredths = 0;  // 24 bits
    std::uint16_t durationSeconds = 0;
    std::uint8_t subscriber = 21;  // 0..99, sent as two BCD digits
    std::uint8_t month = 1, day = 1, hour = 0, minute = 0;
    std::string number;  // digits, at most 14
};

struct PeerCaller {
    std::uint8_t subscriberByte = 0x21;  // sent as it is (two BCD digits, or anything)
    std::uint8_t month = 1, day = 1, hour = 0, minute = 0;
    std::string number;  // digits, at most 14; empty = not transmitted
};

class MemoryPeer {
  public:
    static constexpr std::uint8_t ACKNOWLEDGE = 0x60;
    static constexpr std::uint8_t CHARGE_DATA = 0x0D;
    static constexpr std::uint8_t CALLER_DATA = 0x0E;
    static constexpr int CHARGES_PER_REPLY = 4;
    static constexpr int CALLERS_PER_REPLY = 5;
    static constexpr int SPEED_DIAL_ENTRIES = 200;

    char model = 'E';  // the letter the open frames must carry
    std::vector<PeerCharge> charges;
    std::vector<PeerCaller> callers;
    std::array<std::string, SPEED_DIAL_ENTRIES> speedDial{};  // as downloaded, entry 1 first

    // Faults to play, after the first repliesBeforeFaults replies have gone out normally.
    int repliesBeforeFaults = 0;
    int dropReplies = 0;                // the next n replies are not sent
    int corruptReplies = 0;             // the next n data replies carry a wrong checksum
    std::set<std::uint8_t> unanswered;  // command types never answered (e.g. 62h)

    // What happened.
    std::vector<std::vector<std::uint8_t>> frames;  // every frame received, in order
    int initialisations = 0;                        // runs of zero bytes
    bool linkOpen = false;
    bool chargesConfirmed = false;
    bool callersConfirmed = false;

    /// Takes bytes of the program and returns the bytes of the replies they complete.
    std::vector<std::uint8_t> receive(std::span<const std::uint8_t> bytes) {
        std::vector<std::uint8_t> out;
        for (const std::uint8_t b : bytes) {
            if (pending_.empty()) {
                if (b == 0) {
                    if (!inInit_) ++initialisations;
                    inInit_ = true;
                    linkOpen = false;
                    continue;
                }
                inInit_ = false;
            }
            pending_.push_back(b);
            if (pending_.size() == pending_[0]) {
                frames.push_back(pending_);
                const std::vector<std::uint8_t> reply = answer(pending_);
                pending_.clear();
                out.insert(out.end(), reply.begin(), reply.end());
            }
        }
        return out;
    }

    /// count charge records with distinct amounts, durations, subscribers and numbers.
    void generateCharges(int count) {
        charges.clear();
        for (int j = 0; j < count; ++j) {
            PeerCharge c;
            c.amountHundredths = static_cast<std::uint32_t>(12 * j + 5);
            c.durationSeconds = static_cast<std::uint16_t>(61 * j + 7);
            c.subscriber = static_cast<std::uint8_t>(10 + j % 90);
            c.month = static_cast<std::uint8_t>(1 + j % 12);
            c.day = static_cast<std::uint8_t>(1 + j % 28);
            c.hour = static_cast<std::uint8_t>(j % 24);
            c.minute = static_cast<std::uint8_t>(j % 60);
            c.number = "0891" + std::to_string(100000 + j);
            charges.push_back(c);
        }
    }

    /// count callers of one January, 17 minutes apart, stored as a ring whose oldest entry
    /// stands at position count - rotation (rotation 0: oldest first).
    void generateCallers(int count, int rotation = 0) {
        std::vector<PeerCaller> ordered;
        for (int j = 0; j < count; ++j) {
            const int minutes = 8 * 60 + 17 * j;
            PeerCaller c;
            c.subscriberByte = static_cast<std::uint8_t>(0x10 + (j % 9) + 0x10 * (j % 3));
            c.month = 1;
            c.day = static_cast<std::uint8_t>(2 + minutes / (24 * 60));
            c.hour = static_cast<std::uint8_t>(minutes / 60 % 24);
            c.minute = static_cast<std::uint8_t>(minutes % 60);
            c.number = j % 10 == 9 ? std::string() : "0301" + std::to_string(200000 + j);
            ordered.push_back(c);
        }
        callers.clear();
        for (int i = 0; i < count; ++i) callers.push_back(ordered[(i + rotation) % count]);
    }

    static std::uint16_t bsdSum(const std::uint8_t* bytes, std::size_t count) {
        std::uint16_t sum = 0;
        for (std::size_t i = 0; i < count; ++i)
            sum = static_cast<std::uint16_t>(((sum >> 1) | (sum << 15)) + bytes[i]);
        return sum;
    }

  private:
    std::vector<std::uint8_t> answer(const std::vector<std::uint8_t>& f) {
        if (f.size() < 2) return {};
        const std::uint8_t type = f[1];
        if (unanswered.count(type) != 0) return {};
        const std::uint8_t previous = lastCommand_;
        lastCommand_ = type;
        const bool isOpen = type == 0x62 || type == 0x6E || type == 0x61;
        if (isOpen) {
            if (f.size() < 5 || f[4] != static_cast<std::uint8_t>(model)) return {};
            linkOpen = true;
            return send(acknowledge(), false);
        }
        if (!linkOpen) return {};
        switch (type) {
            case 0x63:
                linkOpen = false;
                return send(acknowledge(), false);
            case 0x0D:
                return send(chargeReply(recordNumber(f)), true);
            case 0x1D:
                chargesConfirmed = true;
                return send(acknowledge(), false);
            case 0x2D:
                return send(acknowledge(), false);
            case 0x3D:
                if (previous == 0x2D) charges.clear();
                return send(acknowledge(), false);
            case 0x0E:
                return send(callerReply(recordNumber(f)), true);
            case 0x1E:
                callersConfirmed = true;
                return send(acknowledge(), false);
            case 0x2E:
                return send(acknowledge(), false);
            case 0x3E:
                if (previous == 0x2E) callers.clear();
                return send(acknowledge(), false);
            case 0x29:
                return takeSpeedDialBlock(f) ? send(acknowledge(), false)
                                             : std::vector<std::uint8_t>{};
            default:
                return {};
        }
    }

    std::vector<std::uint8_t> send(std::vector<std::uint8_t> reply, bool data) {
        if (repliesBeforeFaults > 0) {
            --repliesBeforeFaults;
            return reply;
        }
        if (dropReplies > 0) {
            --dropReplies;
            return {};
        }
        if (data && corruptReplies > 0 && reply.size() > 4) {
            --corruptReplies;
            reply[2] ^= 0x5A;
        }
        return reply;
    }

    static int recordNumber(const std::vector<std::uint8_t>& f) {
        return f.size() >= 6 ? readU16(f.data() + 4) : 0;
    }

    static std::vector<std::uint8_t> acknowledge() { return {4, ACKNOWLEDGE, 0, 0}; }

    static void appendBcdNumber(std::vector<std::uint8_t>& out, const std::string& number) {
        std::array<std::uint8_t, 14> nibbles;
        nibbles.fill(0x0F);
        for (std::size_t i = 0; i < number.size() && i < nibbles.size(); ++i)
            nibbles[i] = static_cast<std::uint8_t>(number[i] - '0');
        for (std::size_t i = 0; i < nibbles.size(); i += 2)
            out.push_back(static_cast<std::uint8_t>(nibbles[i] << 4 | nibbles[i + 1]));
    }

    static std::vector<std::uint8_t> dataReply(std::uint8_t type, std::vector<std::uint8_t> data) {
        std::vector<std::uint8_t> reply = {static_cast<std::uint8_t>(4 + data.size()), type, 0, 0};
        writeU16(reply.data() + 2, bsdSum(data.data(), data.size()));
        reply.insert(reply.end(), data.begin(), data.end());
        return reply;
    }

    std::vector<std::uint8_t> chargeReply(int first) const {
        std::vector<std::uint8_t> data;
        for (int i = first; i < first + CHARGES_PER_REPLY && i < static_cast<int>(charges.size());
             ++i) {
            const PeerCharge& c = charges[static_cast<std::size_t>(i)];
            std::uint8_t fields[6] = {};  // amount (3 bytes), a byte not used, seconds
            writeU24(fields, c.amountHundredths);
            writeU16(fields + 4, c.durationSeconds);
            data.insert(data.end(), fields, fields + 6);
            data.push_back(static_cast<std::uint8_t>((c.subscriber / 10) << 4 | c.subscriber % 10));
            data.insert(data.end(), {c.month, c.day, c.hour, c.minute});
            appendBcdNumber(data, c.number);
            data.insert(data.end(), 5, 0);
        }
        return dataReply(CHARGE_DATA, data);
    }

    std::vector<std::uint8_t> callerReply(int first) const {
        std::vector<std::uint8_t> data;
        for (int i = first; i < first + CALLERS_PER_REPLY && i < static_cast<int>(callers.size());
             ++i) {
            const PeerCaller& c = callers[static_cast<std::size_t>(i)];
            data.insert(data.end(), {c.subscriberByte, c.month, c.day, c.hour, c.minute});
            appendBcdNumber(data, c.number);
            data.insert(data.end(), 5, 0);
        }
        return dataReply(CALLER_DATA, data);
    }

    bool takeSpeedDialBlock(const std::vector<std::uint8_t>& f) {
        constexpr std::size_t LENGTH = 205, SLOT = 25, FIRST_SLOT = 5;
        if (f.size() != LENGTH) return false;
        if (bsdSum(f.data() + 4, LENGTH - 4) != readU16(f.data() + 2)) return false;
        for (std::size_t slot = 0; slot < 8; ++slot) {
            const std::size_t entry = f[4] + slot;
            if (entry >= speedDial.size()) break;
            const auto begin = f.begin() + static_cast<std::ptrdiff_t>(FIRST_SLOT + SLOT * slot);
            speedDial[entry].assign(begin, std::find(begin, begin + SLOT, 0));
        }
        return true;
    }

    std::vector<std::uint8_t> pending_;  // the frame being received
    bool inInit_ = false;
    std::uint8_t lastCommand_ = 0;
};

}  // namespace rz
