/*
 * Gives fuzz inputs an empty current folder, file access by name in it, and a user interface whose
 * waits are answered by a script queued in advance. A target calls enterEmptyFolder before it
 * writes files, since their names are relative to that folder. A broken property ends the process
 * through abort.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/mouse_layer.h"
#include "ui/os_detection.h"

namespace rz::fuzz {
namespace {

namespace fs = std::filesystem;

/// Files made read-only by the code under test must go as well.
void removeContents(const fs::path& folder) {
    std::error_code ignored;
    // Rights come first: on POSIX a file can only be removed when its folder is writable.
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        fs::remove_all(entry, ignored);
}

class ScratchFolder {
  public:
    ScratchFolder() {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "rirezor-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The process leaves the folder before removing it; the error_code overloads keep these
        // calls from throwing out of the destructor.
        fs::current_path(fs::temp_directory_path(), ignored);
        removeContents(root_);
        fs::remove(root_, ignored);
    }
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

}  // namespace

void enterEmptyFolder() {
    // Created at the first call and removed by the static destructor, which abort skips: after a
    // violated property the files stay.
    static const ScratchFolder folder;
    fs::current_path(folder.root());
    removeContents(folder.root());
}

void writeFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

FuzzUi::FuzzUi(int answers, char answer) {
    backend.setAvailableRows(25);
    detectOs(ui);
    mouseInit(ui);
    for (int i = 0; i < answers; ++i) {
        backend.type(std::string(1, answer));
        // 16 s outlasts a 15 s wait; 8 answers queue 8 keys and 128 s of idle time.
        backend.idle(16000);
    }
}

}  // namespace rz::fuzz
