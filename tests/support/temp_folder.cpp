/*
 * Gives a test a private folder on disk and a way to switch the current folder for a while. Both
 * classes do their work in the constructor and undo it in the destructor, so the order of scopes
 * matters: a CurrentFolder pointing into a TempFolder belongs in an inner scope.
 */
#include "tests/support/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rz {

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/rirezor-test-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Files made read-only by a test must still go.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

std::string TempFolder::path(const std::string& name) const {
    return name.empty() ? root_ : root_ + "/" + name;
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as "", just like an empty one; exists tells them apart.
std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempFolder::exists(const std::string& name) const {
    struct stat st {};
    return ::stat(path(name).c_str(), &st) == 0;
}

// The old folder has to be noted before the switch.
CurrentFolder::CurrentFolder(const std::string& folder) {
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace rz
