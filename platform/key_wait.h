#pragma once
// Waiting for one key on the terminal, for a console program that asks its user to read a
// message before going on.

namespace rz {

/// Waits for one key on the terminal fd, without echo; keys typed before and the rest of a key's
/// sequence are thrown away, and the terminal is set back as it was. When fd is no terminal
/// there is nobody to wait for: it returns at once.
void waitForAnyKey(int fd);

}  // namespace rz
