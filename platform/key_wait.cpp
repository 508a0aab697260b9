/*
 * Takes a single key by switching the terminal to unbuffered, silent input for the wait and
 * restoring the saved settings afterwards.
 */
#include "platform/key_wait.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace rz {

void waitForAnyKey(int fd) {
    if (!isatty(fd)) return;
    termios saved{};
    if (tcgetattr(fd, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    tcflush(fd, TCIFLUSH);
    char key = 0;
    // A signal that interrupts read only restarts the wait.
    while (read(fd, &key, 1) < 0 && errno == EINTR) {
    }
    tcflush(fd, TCIFLUSH);
    tcsetattr(fd, TCSANOW, &saved);
}

}  // namespace rz
