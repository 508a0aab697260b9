/*
 * Renames within one folder without replacing an existing target, and reports through nameTaken
 * whether the new name was in use.
 */
#include "platform/rename_if_free.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_file.h"

namespace rz {

int renameIfFree(int folderFd, const std::string& from, const std::string& to, bool& nameTaken) {
    const auto result = [&](int error) {
        nameTaken = error == EEXIST;
        return ioResultFromErrno(error);
    };
    if (renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return result(0);
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return result(errno);
    // Fallback where RENAME_NOREPLACE is not supported: linkat also fails with EEXIST. If unlinkat
    // then fails, both names remain.
    if (linkat(folderFd, from.c_str(), folderFd, to.c_str(), 0) != 0) return result(errno);
    return result(unlinkat(folderFd, from.c_str(), 0) == 0 ? 0 : errno);
}

}  // namespace rz
