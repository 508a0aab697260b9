// The reader thread over a scripted source: the RTS threshold, the full ring, line errors and
// the wake-up of a consumer waiting for bytes.
// The thread runs for real; every wait for it is bounded by a deadline.

#include "platform/serial_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/eventually.h"

namespace rz {
namespace {

class ScriptedSource : public SerialSource {
  public:
    explicit ScriptedSource(const SerialRing& ring) : ring_(ring) {}

    void add(const std::vector<uint8_t>& bytes, uint8_t errors = 0) {
        std::lock_guard lock(mutex_);
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        errors_ |= errors;
    }
    size_t left() {
        std::lock_guard lock(mutex_);
        return bytes_.size();
    }
    std::vector<int> unreadAtDrops() {
        std::lock_guard lock(mutex_);
        return unreadAtDrops_;
    }

    size_t receive(uint8_t* buffer, size_t size, int timeoutMs) override {
        {
            std::lock_guard lock(mutex_);
            size_t n = 0;
            // Small pieces, as a UART delivers them.
            while (n < size && n < 7 && !bytes_.empty()) {
                buffer[n++] = bytes_.front();
                bytes_.pop_front();
            }
            if (n > 0) return n;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 1)));
        return 0;
    }
    void dropRts() override {
        std::lock_guard lock(mutex_);
        if (unreadAtDrops_.empty() || unreadAtDrops_.back() != unreadBytes(ring_))
            unreadAtDrops_.push_back(unreadBytes(ring_));
    }
    uint8_t newLineErrors() override {
        std::lock_guard lock(mutex_);
        const uint8_t e = errors_;
        errors_ = 0;
        return e;
    }
    void wake() override {}

  private:
    const SerialRing& ring_;
    std::mutex mutex_;
    std::deque<uint8_t> bytes_;
    uint8_t errors_ = 0;
    std::vector<int> unreadAtDrops_;
};

std::vector<uint8_t> pattern(int count) {
    std::vector<uint8_t> bytes(count);
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

TEST(SerialReader, DropsRtsAt1020UnreadBytesAndNeverOverwrites) {
    SerialRing ring;
    ScriptedSource source(ring);
    SerialReader reader(source, ring);
    source.add(pattern(1100));
    ASSERT_TRUE(eventually([&] { return ringFull(ring); }));
    EXPECT_EQ(unreadBytes(ring), RX_BUFFER_SIZE - 1);
    const std::vector<int> drops = source.unreadAtDrops();
    ASSERT_FALSE(drops.empty());
    EXPECT_EQ(drops.front(), RTS_DROP_UNREAD);
    // The thread reads no more than fits: the rest waits at the source.
    EXPECT_EQ(source.left(), 1100u - (RX_BUFFER_SIZE - 1));

    std::vector<uint8_t> taken;
    ASSERT_TRUE(eventually([&] {
        while (!ringEmpty(ring)) taken.push_back(popByte(ring));
        return taken.size() == 1100;
    }));
    EXPECT_EQ(taken, pattern(1100));
}

TEST(SerialReader, LatchesLineErrorsUntilTheConsumerTakesThem) {
    SerialRing ring;
    ScriptedSource source(ring);
    SerialReader reader(source, ring);
    source.add({'a'}, LINE_PARITY);
    ASSERT_TRUE(eventually([&] { return ring.lineStatusError.load() == LINE_PARITY; }));
    source.add({}, LINE_FRAMING);
    ASSERT_TRUE(
        eventually([&] { return ring.lineStatusError.load() == (LINE_PARITY | LINE_FRAMING); }));
    ring.lineStatusError.store(0);
    source.add({}, LINE_OVERRUN);
    ASSERT_TRUE(eventually([&] { return ring.lineStatusError.load() == LINE_OVERRUN; }));
    EXPECT_EQ(unreadBytes(ring), 1);
}

TEST(SerialReader, AConsumerWaitingForBytesIsWokenByTheirDelivery) {
    SerialRing ring;
    ScriptedSource source(ring);
    SerialReader reader(source, ring);
    EXPECT_FALSE(waitForBytes(ring, 0));  // nothing came: the time runs out
    source.add({'a', 'b'});
    // True only when the reader's announcement ended the wait (a wait that runs out is false).
    EXPECT_TRUE(waitForBytes(ring, 10'000));
    ASSERT_TRUE(eventually([&] { return unreadBytes(ring) == 2; }));
    EXPECT_TRUE(waitForBytes(ring, 0));  // and at once while bytes wait
    EXPECT_EQ(popByte(ring), 'a');
    EXPECT_EQ(popByte(ring), 'b');
}

TEST(SerialReader, StopEndsTheThreadAlsoWhileTheRingIsFull) {
    SerialRing ring;
    ScriptedSource source(ring);
    SerialReader reader(source, ring);
    source.add(pattern(RX_BUFFER_SIZE + 10));
    ASSERT_TRUE(eventually([&] { return ringFull(ring); }));
    reader.stop();  // returns only once the thread has ended
    EXPECT_EQ(source.left(), 11u);
    reader.stop();  // a second stop is harmless
}

}  // namespace
}  // namespace rz
