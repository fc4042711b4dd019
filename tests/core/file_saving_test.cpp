// SPDX-License-Identifier: MIT
#include "core/file_saving.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/temporaries.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

// A save's failure message that names the reason.
std::string Failed(const std::string& reason) {
    return "failed: " + reason;
}

// Every name in the folder, temporary files included.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    // The iterator includes names that start with a dot, which the temporary files have, but gives
    // no particular order; a test that expects several names must sort them.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(FileSavingTest, SaveFileAtomicallyReplacesTheFileAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder.write("out.txt", "old");
    SaveFileAtomically(path, "new", Failed);
    EXPECT_EQ(testing::ReadFile(path), "new");
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"out.txt"});
    // The reason goes through the caller's function, here Failed, which puts "failed: " in front
    // of it.
    EXPECT_THROW_MSG(SaveFileAtomically(folder.path() + "/no/such/folder.txt", "x", Failed),
                     "failed: the folder does not exist");
}

TEST(FileSavingTest, AFailedWriterLeavesTheFileAndNoTemporary) {
    TempFolder folder;
    const std::string path = folder.write("out.txt", "old");
    // A writer can give up in two ways: returning false becomes an error with a reason of the
    // save's own, while an exception reaches the caller as an Error. Either way the old contents
    // must stay and the temporary file must go.
    EXPECT_THROW_MSG(ReplaceFileAtomically(
                         path, [](const std::string&) { return false; }, Failed),
                     "failed: the file could not be written in full");
    EXPECT_THROW(ReplaceFileAtomically(
                     path, [](const std::string&) -> bool { throw Error("writer"); }, Failed),
                 Error);
    EXPECT_EQ(testing::ReadFile(path), "old");
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"out.txt"});
}

TEST(FileSavingTest, APiecewiseSaveWritesThePiecesInOrderOrLeavesTheFile) {
    TempFolder folder;
    const std::string path = folder.write("out.txt", "old");
    SaveFileAtomically(
        path,
        [](const auto& sink) {
            // The empty piece adds nothing and does not end the save: "a", "", "bc" and "d" make
            // "abcd".
            for (const char* piece : {"a", "", "bc", "d"})
                sink(piece);
        },
        Failed);
    EXPECT_EQ(testing::ReadFile(path), "abcd");
    EXPECT_THROW_MSG(SaveFileAtomically(
                         path,
                         [](const auto& sink) {
                             // One piece has already been handed over when the producer throws, so
                             // this shows that pieces do not reach the target before the producer
                             // is done. The message arrives without the "failed: " prefix.
                             sink("half");
                             throw Error("producer");
                         },
                         Failed),
                     "producer");
    EXPECT_EQ(testing::ReadFile(path), "abcd");
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"out.txt"});
}

TEST(FileSavingTest, ANewFileGetsThePermissionsOfTheUmask) {
    TempFolder folder;
    // The umask belongs to the whole process, so it is set to a known value for the save and put
    // back afterwards. With 022, a new file's 0666 becomes 0644.
    const mode_t saved = ::umask(022);
    SaveFileAtomically(folder.path() + "/new.txt", "x", Failed);
    ::umask(saved);
    namespace fs = std::filesystem;
    EXPECT_EQ(
        fs::status(folder.path() + "/new.txt").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(FileSavingTest, SaveFileAtomicallyKeepsPermissionsAndRefusesAReadOnlyFile) {
    TempFolder folder;
    namespace fs = std::filesystem;
    // Anyone may write to the folder, so a refusal further down can only come from the file's own
    // mode.
    fs::permissions(folder.path(), fs::perms::all);
    const std::string shared = folder.write("shared.txt", "old");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a mode
    // that was not carried over would show.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveFileAtomically(shared, "new", Failed);
    EXPECT_EQ(fs::status(shared).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const std::string readOnly = folder.write("read-only.txt", "kept");
    fs::permissions(readOnly, fs::perms::all);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root may write to a file whatever its mode, so the refusal has to be tried without that
    // privilege. Renaming a new file over the old one needs write permission on the folder only,
    // so the save must look at the file itself to refuse.
    EXPECT_TRUE(testing::HoldsUnprivileged([&readOnly] {
        try {
            SaveFileAtomically(readOnly, "lost", Failed);
            return false;
        } catch (const Error& error) {
            return error.message() == "failed: the file cannot be written to";
        }
    }));
    EXPECT_EQ(testing::ReadFile(readOnly), "kept");
}

// Root saving over another user's file gives the new file back to that user and group, with
// the old mode, set-ID bits included.
TEST(FileSavingTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    for (const mode_t mode : {mode_t{0664}, mode_t{06755}}) {
        SCOPED_TRACE(::testing::Message() << std::oct << mode);
        TempFolder folder;
        const std::string path = folder.write("out.txt", "old");
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        // The mode is set after the owner because changing the owner can clear the set-ID bits,
        // which would spoil the 06755 case.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        SaveFileAtomically(path, "new", Failed);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(testing::ReadFile(path), "new");
        EXPECT_EQ(status.st_uid, 65534u);
        EXPECT_EQ(status.st_gid, 65534u);
        // The mask keeps the permission, set-ID and sticky bits and drops the file type that
        // st_mode also holds.
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
}

// A failed save says why, and quotes a path of any length only in part.
TEST(FileSavingTest, ASaveFailureGivesTheReasonAndShortensThePath) {
    TempFolder folder;
    const std::string missing = folder.path() + "/no/such/folder.txt";
    EXPECT_THROW_MSG(SaveFileAtomically(missing, "x", SaveFailureOf("Unable to write to", missing)),
                     "Unable to write to " + missing + ": the folder does not exist");
    // A single name of 120,000 characters is far beyond what file systems accept, so the system
    // itself refuses it.
    const std::string longPath = folder.path() + "/" + std::string(120'000, 'a');
    try {
        SaveFileAtomically(longPath, "x", SaveFailureOf("Unable to write to", longPath));
        ADD_FAILURE() << "saved";
    } catch (const Error& error) {
        const std::string& message = error.message();
        EXPECT_LT(message.size(), 300u);
        EXPECT_EQ(message.rfind("Unable to write to " + longPath.substr(0, 100), 0), 0u) << message;
        const std::string end = "...: File name too long";
        // Taking the smaller size keeps the subtraction from wrapping when the message is shorter
        // than the expected end; the whole message is then compared and the check fails with a
        // readable text instead of an exception from substr.
        EXPECT_EQ(message.substr(message.size() - std::min(end.size(), message.size())), end) << message;
    }
}

// In a sticky folder that everyone may write to, another user's link is not followed: it could
// point a save at any file.
TEST(FileSavingTest, AStrangersLinkInASharedStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a link of another user needs root";
    }
    TempFolder folder;
    const std::string shared = folder.path() + "/shared";
    // The mode is set by a separate chmod because a created directory's mode is cut down by the
    // umask and has no sticky bit.
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const std::string kept = folder.write("kept.txt", "kept");
    const std::string link = shared + "/out.txt";
    std::filesystem::create_symlink(kept, link);
    // lchown changes the owner of the link itself; chown would follow it and change kept.txt.
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    EXPECT_THROW_MSG(SaveFileAtomically(link, "new", Failed), "failed: Permission denied");
    EXPECT_EQ(testing::ReadFile(kept), "kept");

    // Only the link's owner changes here, to root, who runs the test. The same save then goes
    // through the link to its target, so the refusal above was due to the owner.
    ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
    SaveFileAtomically(link, "new", Failed);
    EXPECT_EQ(testing::ReadFile(kept), "new");
}

// The number of a process that has ended.
pid_t EndedProcess() {
    // The child leaves by _exit, which skips the exit handlers and buffered output it inherited
    // from the test program. Waiting for it matters: until it is reaped, an ended process still
    // holds its number and would look alive.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// A killed save leaves its temporary file; the next save in its folder, of whatever file,
// removes it, and only such files: not one of a run that still goes on, nor one whose lock a
// process holds (a run of another PID namespace), nor anything else of a like name.
TEST(FileSavingTest, ASaveRemovesTheTemporaryFilesThatKilledRunsLeftInItsFolder) {
    TempFolder folder;
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(::getpid());
    // The accepted form is a dot, a name, ".tallyforge-", a process number, a dash and six letters
    // or digits. The third name contains the marker twice, and the last one, with the ended
    // process, has to count.
    const std::vector<std::string> removed{
        ".out.txt.tallyforge-" + dead + "-a1b2c3",
        ".other.xlsx.tallyforge-" + dead + "-Zz09yX",
        ".a.tallyforge-1-b.tallyforge-" + dead + "-XXXXXX",
    };
    // Each of the names but "target" departs from a removable file in one respect, such as a live
    // process, a missing leading dot, an empty name or number, five characters at the end, or an
    // underscore among them. The order matters: entries 1, 10 and 11 are picked by index below.
    const std::vector<std::string> kept{
        ".out.txt.tallyforge-" + alive + "-d4e5f6",
        ".locked.txt.tallyforge-" + dead + "-g7h8i9",
        ".out.txt.a1b2c3",
        "out.txt.tallyforge-" + dead + "-a1b2c3",
        "..tallyforge-" + dead + "-a1b2c3",
        ".out.txt.tallyforge--a1b2c3",
        ".out.txt.tallyforge-" + dead + "-a1b2c",
        ".out.txt.tallyforge-" + dead + "-a1b2_3",
        ".out.txt.tallyforge-" + dead + "-a1b2c3.bak",
        ".out.txt.tallyforge-x" + dead + "-a1b2c3",
        ".folder.tallyforge-" + dead + "-a1b2c3",
        ".link.tallyforge-" + dead + "-a1b2c3",
        "target",
    };
    for (const std::string& name : removed) {
        folder.write(name, "half");
    }
    for (const std::string& name : kept) {
        folder.write(name, "half");
    }
    // Entries 10 and 11 have names that would be removed, but become a directory and a symbolic
    // link, so the name alone must not be enough.
    std::filesystem::remove(folder.path() + "/" + kept[10]);
    std::filesystem::create_directory(folder.path() + "/" + kept[10]);
    std::filesystem::remove(folder.path() + "/" + kept[11]);
    std::filesystem::create_symlink(folder.path() + "/target", folder.path() + "/" + kept[11]);
    // A flock lock belongs to the open file, not to the process, so the save's own opening of this
    // file meets the lock although both happen in one process. The descriptor must stay open until
    // the save is done.
    const int locked = ::open((folder.path() + "/" + kept[1]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    SaveFileAtomically(folder.path() + "/out.txt", "new", Failed);

    ::close(locked);
    std::vector<std::string> left = Entries(folder.path());
    std::vector<std::string> expected = kept;
    expected.push_back("out.txt");
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// A stop signal that ends a run mid-save removes the run's temporary file, also when it is
// taken by a thread other than the one that saves, and the run ends by that signal (exit
// status 128 and its number). The old file stays.
TEST(FileSavingTest, AStopSignalRemovesTheTemporaryFileOfTheSaveItInterrupts) {
    struct Case {
        int signal;
        bool onAnotherThread;
    };
    for (const Case c :
         {Case{SIGINT, false}, Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << strsignal(c.signal) << (c.onAnotherThread ? " on another thread" : ""));
        TempFolder folder;
        const std::string path = folder.write("out.txt", "old");
        // The child uses this pipe to tell the parent that its save is under way, so the signal is
        // not sent too early.
        int writing[2];
        ASSERT_EQ(::pipe(writing), 0);
        const pid_t saver = ::fork();
        if (saver == 0) {
            // An ignored signal stays ignored across fork and exec, for instance SIGHUP under
            // nohup. The defaults are restored before the handling under test is set up, so that
            // the result does not depend on how the tests were started.
            for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
                ::signal(signal, SIG_DFL);
            }
            RemoveTemporariesOnStopSignals();
            if (c.onAnotherThread) {
                // This thread must start before the signals are blocked: a new thread inherits its
                // creator's mask, so it keeps them open. With the saving thread blocking them, the
                // kernel can deliver a signal sent to the process only here.
                std::thread([] {
                    for (;;) {
                        ::pause();
                    }
                }).detach();
                sigset_t stopSignals;
                sigemptyset(&stopSignals);
                for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
                    sigaddset(&stopSignals, signal);
                }
                ::pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
            }
            SaveFileAtomically(
                path,
                [&writing](const auto& sink) {
                    // The piece goes out before the byte on the pipe, so the parent hears of the
                    // save only once it has begun. The endless pause then keeps it from finishing,
                    // and the signal is what ends the process.
                    sink("half");
                    ::write(writing[1], "x", 1);
                    for (;;) {
                        ::pause();
                    }
                },
                Failed);
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(writing[0], &byte, 1), 1);
        // The two names are out.txt and the temporary file; without this check, the later one
        // could pass although there had been nothing to remove.
        EXPECT_EQ(Entries(folder.path()).size(), 2u) << "no temporary file while saving";
        ::kill(saver, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        // The process must be ended by the signal itself; a handler that merely exits with 128
        // plus the number, such as 143 for SIGTERM, would not pass.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"out.txt"});
        EXPECT_EQ(testing::ReadFile(path), "old");
        ::close(writing[0]);
        ::close(writing[1]);
    }
}

// A writer that makes a file itself, saving to a FIFO, writes no file on the way: not in the
// temporary folder, not beside the FIFO. The FIFO gets what it wrote, a seek back included.
TEST(FileSavingTest, AWriterSavingToAFifoWritesNoFile) {
    TempFolder folder;
    TempFolder temporaryFolder;
    const std::string fifo = folder.path() + "/out.xlsx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
    // own, started before the save.
    std::thread reader([&fifo, &received] { received = testing::ReadFile(fifo); });
    const char* const savedTmpdir = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned. The
    // pointer is later compared with null only, to tell an unset variable from an empty one.
    const std::string tmpdir = savedTmpdir == nullptr ? std::string() : savedTmpdir;
    ::setenv("TMPDIR", temporaryFolder.path().c_str(), 1);
    std::vector<std::string> besideTheFifo;
    std::vector<std::string> inTheTemporaryFolder;
    try {
        ReplaceFileAtomically(
            fifo,
            [&](const std::string& file) {
                std::FILE* out = std::fopen(file.c_str(), "wb");
                // Eight bytes are written, then "head" replaces the four dots, giving "headtail".
                // A FIFO cannot seek, so the writer must be given something else that can, and the
                // bytes passed on when it is done.
                const bool written = out != nullptr && std::fputs("....tail", out) >= 0 &&
                                     std::fseek(out, 0, SEEK_SET) == 0 && std::fputs("head", out) >= 0;
                // Both folders are listed while the file is still open, as a temporary file could
                // be gone again by the time the save returns.
                besideTheFifo = Entries(folder.path());
                inTheTemporaryFolder = Entries(temporaryFolder.path());
                // fclose comes before the test of written so that the file is closed even when a
                // write failed; its own result counts because buffered bytes may fail only then.
                return out != nullptr && std::fclose(out) == 0 && written;
            },
            Failed);
    } catch (const Error& error) {
        // If the save fails before opening the FIFO, the reader is still blocked in its open, and
        // the join below would hang without the brief opening that follows.
        ADD_FAILURE() << error.message();
        ::close(::open(fifo.c_str(), O_WRONLY));  // the reader's end of file
    }
    if (savedTmpdir == nullptr) {
        ::unsetenv("TMPDIR");
    } else {
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
    }
    // The reader fills the string without a lock, so it may be looked at only after the join.
    reader.join();
    EXPECT_EQ(received, "headtail");
    EXPECT_EQ(besideTheFifo, std::vector<std::string>{"out.xlsx"});
    // The message is evaluated only when the check fails, and then the list has a first element.
    EXPECT_TRUE(inTheTemporaryFolder.empty()) << inTheTemporaryFolder.front();
}

}  // namespace
}  // namespace tallyforge
