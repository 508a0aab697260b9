#pragma once
// What the fuzz targets share: a scratch folder that is the current folder and is emptied for
// every input, and a user interface on the headless backend whose script answers the waits of
// message windows and questions, so that an input runs to its end without a real user.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless_backend.h"
#include "ui/ui.h"

namespace rz::fuzz {

/// Makes this process's scratch folder the current folder and removes everything in it. The
/// folder lies in /dev/shm where there is one (the files of a run need not reach a disk) and
/// is removed when the process ends normally.
void enterEmptyFolder();

void writeFile(const std::string& name, const std::uint8_t* data, std::size_t size);
std::string readFile(const std::string& name);

/// Stops the target with a message when a property of the code does not hold; the fuzzer
/// reports it like a crash.
void require(bool holds, const char* what);

/// A Ui on the headless backend, 25 rows, mouse and host as at start-up. Its script answers
/// `answers` waits, each with the key `answer` followed by 16 s without input, so that a
/// message window closes either way, a question is answered and a serial wait runs out.
struct FuzzUi {
    explicit FuzzUi(int answers = 32, char answer = 'n');
    HeadlessBackend backend;
    Ui ui{backend};
};

/// Runs body and takes the two ways a headless run may end early as a normal end: the script
/// ran dry while the program waited, or the program ended (closeUi).
template <typename Body>
void runHeadless(Body&& body) {
    try {
        body();
    } catch (const ScriptRunDry&) {
    } catch (const ProgramEnded&) {
    }
}

}  // namespace rz::fuzz
