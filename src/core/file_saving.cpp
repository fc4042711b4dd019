// SPDX-License-Identifier: MIT
#include "core/file_saving.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.h"
#include "core/file_descriptor.h"
#include "core/paths.h"
#include "core/temporaries.h"
#include "core/text.h"

namespace tallyforge {

namespace {

// Why `path` cannot be written: its folder is missing or closed to us, a folder has its name,
// or the file is read-only. Nothing when it can be written.
std::optional<std::string> WhyCannotWrite(const std::string& path) {
    const std::filesystem::path folder = FolderOf(path);
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        return "the folder does not exist";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the folder cannot be written to";
    }
    if (std::filesystem::is_directory(path, ignored)) {
        return "a folder has that name";
    }
    // The rename would replace a file that its owner made read-only (also for root, whom
    // access() lets write anything).
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 &&
        (::access(path.c_str(), W_OK) != 0 || (status.st_mode & 0222) == 0)) {
        return "the file cannot be written to";
    }
    return std::nullopt;
}

constexpr const char* kIncomplete = "the file could not be written in full";

// Where a save of a path goes.
struct SaveTarget {
    std::string path;
    bool direct = false;  // written in place: a FIFO, a character device, a descriptor of ours
};

// A link is followed and the file it leads to replaced; a FIFO, a character device or a
// descriptor such as /dev/stdout is written in place; anything else is refused.
SaveTarget ResolveSaveTarget(const std::string& path, const SaveFailure& failure) {
    if (path == kStandardOutput) {
        return {path, true};
    }
    // The kernel follows the links, also those of /proc that name a pipe or a terminal (as
    // /dev/stdout does), which are no paths to read.
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) {
        throw Error(failure(std::strerror(errno)));
    }
    if (exists && S_ISDIR(status.st_mode)) {
        throw Error(failure("a folder has that name"));
    }
    if (exists && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
        return {path, true};
    }
    if (exists && !S_ISREG(status.st_mode)) {
        throw Error(failure("it is neither a file, a FIFO nor a character device"));
    }
    const FollowedPath followed = FollowLinks(path);
    if (followed.error != 0) {
        throw Error(failure(std::strerror(followed.error)));
    }
    // A file behind a descriptor of ours is written where the descriptor stands.
    return followed.throughProc ? SaveTarget{path, true} : SaveTarget{followed.path, false};
}

void WriteAll(int fd, std::string_view bytes, const SaveFailure& failure) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            throw Error(failure(count < 0 ? std::strerror(errno) : kIncomplete));
        }
        bytes.remove_prefix(static_cast<size_t>(count));
    }
}

bool IsStandardOutput(const std::string& path) {
    if (path == kStandardOutput) {
        return true;
    }
    const std::optional<FileIdentity> file = IdentityOfFile(path);
    return file && file == IdentityOfFile(std::string(kStandardOutput));
}

// The standard output takes the pieces through its own descriptor, as a path opened again would
// write from a start of its own: a regular file from its start, cut after the last piece, so
// that it holds them alone (unless it was opened to append to it); a pipe or a terminal as they
// come.
void WriteToStandardOutput(const TextPieces& produce, const SaveFailure& failure) {
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0) {
        throw Error(failure(std::strerror(errno)));
    }
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    const bool wholeFile = S_ISREG(status.st_mode) && flags >= 0 && (flags & O_APPEND) == 0;
    if (wholeFile && ::lseek(STDOUT_FILENO, 0, SEEK_SET) != 0) {
        throw Error(failure(std::strerror(errno)));
    }
    produce([&](std::string_view piece) { WriteAll(STDOUT_FILENO, piece, failure); });
    const off_t end = wholeFile ? ::lseek(STDOUT_FILENO, 0, SEEK_CUR) : 0;
    if (wholeFile && (end < 0 || ::ftruncate(STDOUT_FILENO, end) != 0)) {
        throw Error(failure(std::strerror(errno)));
    }
}

// A FIFO or a device takes the bytes as they come: there is nothing to replace.
void WriteDirectly(const std::string& path, const TextPieces& produce, const SaveFailure& failure) {
    if (IsStandardOutput(path)) {
        WriteToStandardOutput(produce, failure);
        return;
    }
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        throw Error(failure(std::strerror(errno)));
    }
    produce([&](std::string_view piece) { WriteAll(file.get(), piece, failure); });
}

constexpr std::string_view kTemporaryMark = ".tallyforge-";
// What mkstemp(3) puts in place of "XXXXXX": letters and digits.
constexpr size_t kUniquePartLength = 6;

// ".<name>.tallyforge-<pid>-XXXXXX" beside `path`: the hidden temporary file of a save of
// <name> by the process <pid>.
std::string TemporaryPattern(const std::string& path) {
    std::string hidden = ".";
    hidden += std::filesystem::path(path).filename().string();
    hidden += kTemporaryMark;
    hidden += std::to_string(::getpid());
    hidden += '-';
    hidden.append(kUniquePartLength, 'X');
    return (FolderOf(path) / hidden).string();
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiLetterOrDigit(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The process that made a temporary file of a save, read from its name (TemporaryPattern's, of
// any file); 0 when the name is not one that a save gives.
pid_t MakerOfTemporary(std::string_view name) {
    if (name.size() <= kUniquePartLength || name.front() != '.') {
        return 0;
    }
    const std::string_view unique = name.substr(name.size() - kUniquePartLength);
    if (!std::all_of(unique.begin(), unique.end(), IsAsciiLetterOrDigit)) {
        return 0;
    }
    std::string_view rest = name.substr(0, name.size() - kUniquePartLength);
    if (rest.back() != '-') {
        return 0;
    }
    rest.remove_suffix(1);
    size_t digits = 0;
    while (digits < rest.size() && IsAsciiDigit(rest[rest.size() - 1 - digits])) {
        ++digits;
    }
    // A process number has at most seven digits (pid_max is at most 2^22).
    const std::string_view number = rest.substr(rest.size() - digits);
    rest.remove_suffix(digits);
    const bool namesAFile = rest.size() > 1 + kTemporaryMark.size();
    if (digits == 0 || digits > 7 || !namesAFile ||
        rest.substr(rest.size() - kTemporaryMark.size()) != kTemporaryMark) {
        return 0;
    }
    pid_t pid = 0;
    for (const char digit : number) {
        pid = pid * 10 + (digit - '0');
    }
    return pid;
}

// Whether the temporary file at `path` that `maker` made is one that a killed run left: no
// process has that number, and none holds the file's lock (which a Temporary holds while it
// lives). The lock keeps the file of a run with the same number in another PID namespace, as
// a container that saves into the same folder would be. A number that a later process took
// again keeps the file only until that process ends too, so no start time is needed.
bool LeftByAKilledRun(const std::string& path, pid_t maker) {
    struct stat status {};
    // Only a regular file is opened: opening a device can have effects of its own.
    if ((::kill(maker, 0) == 0 || errno != ESRCH) || ::lstat(path.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
        return false;
    }
    // Open for writing, as NFS takes the lock only then.
    const FileDescriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return file.get() >= 0 && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

// Removes from `folder` the temporary files that saves, of any file, left when their runs were
// killed.
void RemoveLeftoversOfKilledRuns(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string path = it->path().string();
        const pid_t maker = MakerOfTemporary(it->path().filename().string());
        if (maker > 0 && LeftByAKilledRun(path, maker)) {
            ::unlink(path.c_str());
        }
    }
}

// The saved file keeps the owner, group and mode of the file it replaces as far as the saver
// may set them: root gives it back to its owner, anyone else at least to a group of theirs; a
// set-ID bit goes only with the owner and group it was set for. A new file gets the mode that
// the process's umask gives (the temporary file starts private to its owner).
void SetFinalAttributes(int temporary, const std::string& path) {
    struct stat replaced {};
    if (::stat(path.c_str(), &replaced) == 0) {
        const bool ownerKept = ::fchown(temporary, replaced.st_uid, replaced.st_gid) == 0;
        const bool groupKept = ownerKept || ::fchown(temporary, static_cast<uid_t>(-1), replaced.st_gid) == 0;
        const mode_t setIds = (ownerKept ? S_ISUID : 0) | (groupKept ? S_ISGID : 0);
        // After the owner: a change of owner clears the set-ID bits.
        ::fchmod(temporary, replaced.st_mode & (0777 | S_ISVTX | setIds));
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temporary, 0666 & ~mask);
}

bool SyncToDisk(const std::string& path, int flags) {
    const FileDescriptor file(::open(path.c_str(), flags));
    return file.get() >= 0 && ::fsync(file.get()) == 0;
}

using PathWriter = std::function<bool(const std::string&)>;

// Writes a temporary file beside `path` and renames it over `path`.
void ReplaceRegularFile(const std::string& path, const PathWriter& write, const SaveFailure& failure) {
    if (const std::optional<std::string> reason = WhyCannotWrite(path)) {
        throw Error(failure(*reason));
    }
    const std::filesystem::path folder = FolderOf(path);
    RemoveLeftoversOfKilledRuns(folder);
    Temporary temporary(TemporaryPattern(path));
    if (!temporary.made()) {
        throw Error(failure(WhyCannotWrite(path).value_or(kIncomplete)));
    }
    if (!write(temporary.path()) || ::fsync(temporary.fd()) != 0) {
        throw Error(failure(kIncomplete));
    }
    SetFinalAttributes(temporary.fd(), path);
    if (!temporary.renameTo(path)) {
        const std::string reason = std::strerror(errno);
        throw Error(failure(WhyCannotWrite(path).value_or(reason)));
    }
    // The rename lasts once the folder's entry is on disk; the file is in place either way.
    SyncToDisk(folder.string(), O_RDONLY | O_DIRECTORY);
}

// Hands `sink` the bytes of the file open at `fd`, from its start.
void ProduceFromFile(int fd, const std::function<void(std::string_view)>& sink, const SaveFailure& failure) {
    char buffer[1 << 16];
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw Error(failure(std::strerror(errno)));
        }
        if (count == 0) {
            return;
        }
        sink(std::string_view(buffer, static_cast<size_t>(count)));
        offset += count;
    }
}

// A target written in place gets what a writer that makes a file itself writes by way of a
// file in memory, which no folder holds and which ends with the process however it ends.
void WriteDirectlyFromWriter(const std::string& path, const PathWriter& write, const SaveFailure& failure) {
    const FileDescriptor memory(::memfd_create("tallyforge-save", MFD_CLOEXEC));
    if (memory.get() < 0) {
        throw Error(failure(std::strerror(errno)));
    }
    if (!write("/proc/self/fd/" + std::to_string(memory.get()))) {
        throw Error(failure(kIncomplete));
    }
    WriteDirectly(
        path, [&](const auto& sink) { ProduceFromFile(memory.get(), sink, failure); }, failure);
}

}  // namespace

void ReplaceFileAtomically(const std::string& path, const PathWriter& write, const SaveFailure& failure) {
    const SaveTarget target = ResolveSaveTarget(path, failure);
    if (target.direct) {
        WriteDirectlyFromWriter(target.path, write, failure);
    } else {
        ReplaceRegularFile(target.path, write, failure);
    }
}

std::string SaveFailureText(std::string_view what, std::string_view path, std::string_view reason) {
    std::string text(what);
    text += ' ';
    text += Excerpt(path);
    text += ": ";
    text += reason;
    return text;
}

SaveFailure SaveFailureOf(std::string what, std::string path) {
    return [what = std::move(what), path = std::move(path)](const std::string& reason) {
        return SaveFailureText(what, path, reason);
    };
}

void SaveFileAtomically(const std::string& path, std::string_view text, const SaveFailure& failure) {
    SaveFileAtomically(
        path, [text](const auto& sink) { sink(text); }, failure);
}

void SaveFileAtomically(const std::string& path, const TextPieces& produce, const SaveFailure& failure) {
    const SaveTarget target = ResolveSaveTarget(path, failure);
    if (target.direct) {
        WriteDirectly(target.path, produce, failure);
        return;
    }
    ReplaceRegularFile(
        target.path,
        [&produce](const std::string& temporary) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            produce([&out](std::string_view piece) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            });
            out.flush();
            return static_cast<bool>(out);
        },
        failure);
}

std::optional<std::string> FolderOfSave(const std::string& path) {
    if (path == kStandardOutput) {
        return std::nullopt;
    }
    const FollowedPath followed = FollowLinks(path);
    if (followed.error != 0 || followed.throughProc) {
        return std::nullopt;
    }
    struct stat status {};
    if (::stat(followed.path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FolderOf(followed.path).string();
}

}  // namespace tallyforge
