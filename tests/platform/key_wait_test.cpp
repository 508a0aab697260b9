#include "platform/key_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace rz {

TEST(KeyWait, WithoutATerminalThereIsNobodyToWaitFor) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    waitForAnyKey(pipeFds[0]);  // would block on the empty pipe if it read
    close(pipeFds[0]);
    close(pipeFds[1]);
}

TEST(KeyWait, AKeyEndsTheWaitAndTheTerminalIsSetBack) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(terminal, &before), 0);
    ASSERT_NE(before.c_lflag & ICANON, 0u);

    std::atomic<bool> done = false;
    std::thread waiter([&] {
        waitForAnyKey(terminal);
        done = true;
    });
    // A key typed before the wait began is thrown away: keys come until one ends it.
    for (int i = 0; i < 1000 && !done; ++i) {
        ASSERT_EQ(write(master, "x", 1), 1);
        pollfd none{-1, 0, 0};
        poll(&none, 1, 5);
    }
    if (!done) close(master);  // the wait then ends with an error instead of hanging the test
    waiter.join();
    ASSERT_TRUE(done);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    close(terminal);
    close(master);
}

}  // namespace rz
