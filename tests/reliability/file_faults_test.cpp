// The fault injection of the file layer: which operations it counts, what a failure or a kill
// leaves on disk, and the temporary files of replacements.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "tests/reliability/reliability_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// Installs faults for the life of the object.
struct Installed {
    // The faults are passed by address and their counter is read afterwards, so the object must
    // outlive this one. The destructor takes them out again even when a failed assertion leaves
    // the scope early.
    explicit Installed(FileFaults& faults) { installFileFaults(&faults); }
    ~Installed() { installFileFaults(nullptr); }
};

TEST(FileFaults, EachKindOfOperationFailsWithTheChosenCodeAndChangesNothing) {
    struct Case {
        const char* what;
        // Only operations of this kind are counted, so the opening of a file ahead of a write does
        // not use up the fault.
        unsigned operation;
        std::function<int(const TempFolder&)> run;  // the operation that is hit
        FolderSnapshot after;                       // the folder afterwards
        // Operations of the chosen kind seen during the run, the failed one included.
        int64_t counted = 1;
    };
    const FolderSnapshot before = {{"A.GEB", "old"}, {"B.LOG", "log"}};
    const Case cases[] = {
        {"create", FILE_CREATE,
         [](const TempFolder& d) {
             // The file already exists with content, so a failed create must not have emptied it.
             DosFile file;
             return file.open(d.path("A.GEB"), OpenMode::Create);
         },
         before},
        {"unbuffered write", FILE_WRITE,
         [](const TempFolder& d) {
             DosFile file;
             file.open(d.path("A.GEB"), OpenMode::Append);
             return file.write("new");
         },
         before},
        {"buffered write, at the flush",
         FILE_WRITE,
         [](const TempFolder& d) {
             DosFile file;
             file.open(d.path("A.GEB"), OpenMode::Append);
             file.setBuffered(true);
             // The added 1000 tells an error from the write itself apart from the expected one at
             // the flush; without it a write that failed too early would pass.
             if (const int r = file.write("new")) return r + 1000;  // not yet on its way
             return file.flush();
         },
         // The bytes stay in the buffer; the close puts them out.
         {{"A.GEB", "oldnew"}, {"B.LOG", "log"}},
         2},
        {"flush", FILE_FLUSH,
         [](const TempFolder& d) {
             DosFile file;
             file.open(d.path("A.GEB"), OpenMode::ReadWrite);
             return file.flush();
         },
         before},
        {"truncate", FILE_TRUNCATE,
         [](const TempFolder& d) {
             DosFile file;
             file.open(d.path("A.GEB"), OpenMode::ReadWrite);
             // A truncation that went through would leave "o" instead of "old".
             return file.truncate(1);
         },
         before},
        {"rename", FILE_RENAME,
         [](const TempFolder& d) { return renameFile(d.path("B.LOG"), d.path("C.LOG")); }, before},
        {"unlink", FILE_UNLINK, [](const TempFolder& d) { return eraseFile(d.path("B.LOG")); },
         before},
        {"commit of a replacement", FILE_RENAME,
         [](const TempFolder& d) {
             // The old content must survive, and the temporary file must be gone as well once the
             // object is destroyed, because the snapshot lists every leftover in the folder.
             FileReplacement replacement(d.path("A.GEB"));
             replacement.begin();
             replacement.file().write("new");
             return replacement.commit();
         },
         before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two codes show that the chosen one is passed on and not a fixed error. Each gets a fresh
        // folder, since the buffered case changes its file.
        for (const int code : {IO_DISK_WRITE_ERROR, IO_ACCESS_DENIED}) {
            TempFolder dir;
            for (const auto& [name, content] : before) dir.write(name, content);
            FileFaults faults;
            faults.at = 1;
            faults.code = code;
            faults.operations = c.operation;
            {
                // The case's own file object is destroyed inside run, while the faults are still
                // installed. That is why the buffered case counts 2: the failed write at the flush
                // and the successful one at the close.
                Installed installed(faults);
                EXPECT_EQ(c.run(dir), code);
            }
            EXPECT_EQ(faults.counted, c.counted);
            EXPECT_EQ(snapshot(dir), c.after);
        }
    }
}

TEST(FileFaults, OperationsAreCountedFromOneAndOnlyTheNthFails) {
    TempFolder dir;
    FileFaults faults;
    faults.at = 4;  // create, write, write, write: the third record fails
    DosFile file;
    std::vector<int> results;
    {
        Installed installed(faults);
        results.push_back(file.open(dir.path("A.GEB"), OpenMode::Create));
        for (const char* record : {"1", "2", "3", "4"}) results.push_back(file.write(record));
        results.push_back(file.flush());
        file.close();  // unbuffered: nothing left to write, not counted
    }
    // The failed write takes a number too: 1 create + 4 writes + 1 flush = 6. It leaves neither
    // bytes nor a gap, so "4" follows directly on "2".
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, IO_DISK_WRITE_ERROR, 0, 0}));
    EXPECT_EQ(faults.counted, 6);
    EXPECT_EQ(dir.read("A.GEB"), "124");

    // Reads, sizes and seeks change nothing on disk and are not counted.
    FileFaults none;
    {
        Installed installed(none);
        ASSERT_EQ(file.open(dir.path("A.GEB"), OpenMode::Read), IO_OK);
        char buffer[8];
        size_t count = 0;
        int64_t size = 0;
        file.read(buffer, sizeof buffer, count);
        file.size(size);
        file.seek(0);
        file.close();
        fileExists(dir.path("A.GEB"));
    }
    // Opening for reading and asking whether a file exists are not counted either.
    EXPECT_EQ(none.counted, 0);
}

TEST(FileFaults, KillsTheProcessBeforeInTheMiddleOfOrAfterTheOperation) {
    struct Case {
        FaultAction action;
        std::string left;  // what the killed process left in the file
    };
    // The create is operation 1 and "first " operation 2, so the kill hits "second". Killed during
    // it, half of the six bytes are on disk; killed after it, all six are, but "third" is never
    // written.
    const Case cases[] = {
        {FaultAction::KillBefore, "first "},
        {FaultAction::KillDuring, "first sec"},
        {FaultAction::KillAfter, "first second"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        // The kill ends a child process, and the test reads from outside what it left on disk. The
        // file is unbuffered, so the first write is there although the child never closed it.
        const ChildEnd end = runInChild(killAt(3, c.action), [&] {
            DosFile file;
            file.open(dir.path("A.GEB"), OpenMode::Create);
            file.write("first ");
            file.write("second");
            file.write("third");
        });
        EXPECT_EQ(end, ChildEnd::Killed);
        EXPECT_EQ(dir.read("A.GEB"), c.left);
    }
    // A process that never reaches the operation runs to its end.
    TempFolder dir;
    // Only one operation happens, so the count never gets to 99.
    EXPECT_EQ(runInChild(killAt(99, FaultAction::KillBefore),
                         [&] {
                             DosFile file;
                             file.open(dir.path("A.GEB"), OpenMode::Create);
                         }),
              ChildEnd::Completed);
}

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t pid = fork();
    // Ends the child at once, without exit handlers or destructors inherited from the test
    // program.
    if (pid == 0) std::_Exit(0);
    // Collects the child; until then it would remain as a zombie, and its id would still belong to
    // an existing process.
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(FileReplacement, TemporaryFilesOfEndedProcessesGoAtTheNextReplacementOfTheTarget) {
    TempFolder dir;
    const std::string dead = std::to_string(endedProcess());
    // The parent process serves as a running owner other than the test itself.
    const std::string alive = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    dir.write("A.GEB", "old");
    // Only the first two names belong to this target and to an ended process, one with the random
    // part and one without. The third has a living owner, the fourth has no plain number after
    // tmp, and the rest belong to other files.
    for (const std::string& name :
         {".A.GEB.tmp" + dead, ".A.GEB.tmp" + dead + ".q7Rk2xLm9PaZ", ".A.GEB.tmp" + alive + ".q7Rk2xLm9PaZ",
          ".A.GEB.tmpx" + dead, ".B.GEB.tmp" + dead, ".RIREZOR.LOG.tmp" + dead,
          std::string("RIREZOR.JNL")})
        dir.write(name, "left");

    // None of them is taken for a charge file or a log file.
    const std::vector<std::string> onlyTheChargeFile = {"A.GEB"};
    // Lower case is tried too, as the patterns match without regard to case and must still pass
    // over the leftovers.
    const std::pair<const char*, std::vector<std::string>> patterns[] = {
        {"*.GEB", onlyTheChargeFile}, {"*.geb", onlyTheChargeFile}, {"*.LOG", {}}, {"*.log", {}}};
    for (const auto& [pattern, expected] : patterns) {
        std::vector<std::string> found;
        for (const FoundFile& file : findFiles(dir.path(pattern))) found.push_back(file.name);
        EXPECT_EQ(found, expected) << pattern;
    }

    FileReplacement replacement(dir.path("A.GEB"));
    ASSERT_EQ(replacement.begin(), IO_OK);
    ASSERT_EQ(replacement.file().write("new"), IO_OK);
    // Its own temporary file: the process id, then twelve random letters.
    std::vector<std::string> ownTemporaries;
    // The own process id in the pattern leaves out the files planted above, and the twelve
    // question marks fix the length of the random part.
    for (const FoundFile& file : findFiles(dir.path(".A.GEB.tmp" + own + ".????????????")))
        ownTemporaries.push_back(file.name);
    EXPECT_EQ(ownTemporaries.size(), 1u);
    ASSERT_EQ(replacement.commit(), IO_OK);
    // Gone are the two leftovers of the ended process and the replacement's own temporary file,
    // which the commit renamed to the target. Everything else that was planted stays.
    EXPECT_EQ(namesOf(snapshot(dir)),
              (std::vector<std::string>{".A.GEB.tmp" + alive + ".q7Rk2xLm9PaZ", ".A.GEB.tmpx" + dead,
                                        ".B.GEB.tmp" + dead, ".RIREZOR.LOG.tmp" + dead, "A.GEB",
                                        "RIREZOR.JNL"}));
    EXPECT_EQ(dir.read("A.GEB"), "new");
}

}  // namespace
}  // namespace rz
