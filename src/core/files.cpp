/*
 * Reads regular files of limited size, splits text into lines, lists text files in a folder, and
 * saves files by writing a temporary one and renaming it into place. Reading reports failures as
 * values in FileBytes, and ForEachLine turns those into thrown Errors. Saving text goes through
 * ReplaceFileAtomically, which takes the step that fills the file as a callback and throws an
 * Error built by the caller's SaveFailure when a step of its own fails. A save must keep its
 * order: fill, flush to disk, set permissions, rename, flush the folder.
 */
#include "core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.h"
#include "core/text.h"

namespace tallyforge {

// The separator is added unconditionally: an empty folder gives a path that starts with it, and a
// folder already ending in one gets a second.
std::string JoinPath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    path += kPathSeparator;
    path += fileName;
    return path;
}

// A path without a separator is returned whole, and one that ends in a separator gives an empty
// name.
std::string FileNamePart(std::string_view path) {
    const auto slash = path.find_last_of(kPathSeparator);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {

constexpr const char* kNotRegularText = "is not a regular file";
constexpr const char* kTooLargeText = "is larger than 1 GiB, too large to read";

FileBytes Failed(ReadFailure failure, int error = 0) {
    FileBytes result;
    result.failure = failure;
    result.error = error;
    return result;
}

// Nothing, or why a file of this status is not read.
std::optional<FileBytes> RefuseUnlessRegular(const struct stat& status) {
    // The type is tested before the size, as st_size need not mean a byte count for a device or a
    // FIFO.
    if (!S_ISREG(status.st_mode)) {
        return Failed(ReadFailure::NotRegular);
    }
    // Exactly 1 << 30 bytes still passes; one byte more is refused.
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileSize) {
        return Failed(ReadFailure::TooLarge);
    }
    return std::nullopt;
}

// Must get errno before another call can change it. ENOTDIR, where a part on the way is a file and
// not a folder, counts as Missing too; EACCES, for example, gives Unreadable.
FileBytes FailedOpen(int error) {
    return Failed(error == ENOENT || error == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable,
                  error);
}

// Owns the descriptor and closes it on every way out of a scope, exceptions included. A negative
// number from a failed open is held but not closed. Copying is deleted because a second owner
// would close the same number again, by then perhaps given to another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

// Finds line ends with one fast search for each of CR and LF, each repeated only once passed.
class LineEnds {
public:
    // The searches here use m_text, so it must stay declared before m_cr and m_lf: members are
    // initialised in the order of declaration.
    explicit LineEnds(std::string_view text) : m_text(text), m_cr(find('\r', 0)), m_lf(find('\n', 0)) {}

    // The position of the first CR or LF from `from`, the text's size when there is none.
    size_t next(size_t from) {
        // A remembered position stays right until `from` passes it, so calls must not go
        // backwards. In a text with LF ends only, the search for CR runs once to the end and
        // leaves m_cr at the text's size, instead of scanning the rest again for each line.
        if (m_cr < from) {
            m_cr = find('\r', from);
        }
        if (m_lf < from) {
            m_lf = find('\n', from);
        }
        return std::min(m_cr, m_lf);
    }

private:
    size_t find(char c, size_t from) const {
        const void* found = std::memchr(m_text.data() + from, c, m_text.size() - from);
        return found == nullptr ? m_text.size()
                                : static_cast<size_t>(static_cast<const char*>(found) - m_text.data());
    }

    std::string_view m_text;
    size_t m_cr;
    size_t m_lf;
};

}  // namespace

std::string FileBytes::failureText() const {
    switch (failure) {
        case ReadFailure::None:
            return {};
        case ReadFailure::Missing:
            return "does not exist";
        case ReadFailure::NotRegular:
            return kNotRegularText;
        case ReadFailure::TooLarge:
            return kTooLargeText;
        case ReadFailure::Unreadable:
            break;
    }
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

FileBytes ReadRegularFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return FailedOpen(errno);
    }
    if (std::optional<FileBytes> refused = RefuseUnlessRegular(status)) {
        return *refused;
    }
    // Non-blocking, and checked again once open: the path may name something else by now.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        return FailedOpen(errno);
    }
    if (::fstat(file.get(), &status) != 0) {
        // The path was found and opened by now, so a failure here is Unreadable whatever the
        // errno.
        return Failed(ReadFailure::Unreadable, errno);
    }
    if (std::optional<FileBytes> refused = RefuseUnlessRegular(status)) {
        return *refused;
    }
    FileBytes result;
    result.bytes.reserve(static_cast<size_t>(status.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        // A signal interrupted the read before it got any bytes, so trying again loses nothing.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return Failed(ReadFailure::Unreadable, errno);
        }
        if (count == 0) {
            return result;
        }
        // The file may have grown since it was looked at.
        if (result.bytes.size() + static_cast<size_t>(count) > kMaxFileSize) {
            return Failed(ReadFailure::TooLarge);
        }
        result.bytes.append(buffer, static_cast<size_t>(count));
    }
}

void ForEachLine(const std::string& path, const std::function<void(std::string_view)>& line) {
    // The whole file is in memory before the first call of `line`, so a read failure throws before
    // any line is handed out. The views passed on point into these bytes.
    const FileBytes file = ReadRegularFile(path);
    switch (file.failure) {
        case ReadFailure::None:
            break;
        case ReadFailure::NotRegular:
        case ReadFailure::TooLarge:
            throw Error(path + " " + file.failureText());
        case ReadFailure::Missing:
        case ReadFailure::Unreadable:
            throw Error("Cannot open file \"" + path + "\". " + std::strerror(file.error));
    }
    const std::string_view text = file.bytes;
    LineEnds ends(text);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = ends.next(start);
        if (end == text.size()) {
            line(text.substr(start));
            return;
        }
        line(text.substr(start, end - start));
        // For "a\r\nb\rc", the first end is 1 and an LF follows, so the next line starts at 3. The
        // second end is 4 with no LF after it, so the next starts at 5, and "c" goes out as the
        // last line. The bound check covers a CR that is the last byte.
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
}

namespace {

// "*.txt" as the result files' home platform matches it: without regard to case.
bool HasTextExtension(std::string_view name) {
    // Without this check the subtraction below would wrap for a shorter name and substr would
    // throw. The bare name ".txt" passes.
    if (name.size() < 4) {
        return false;
    }
    return AsciiLower(name.substr(name.size() - 4)) == ".txt";
}

}  // namespace

std::vector<std::string> FindTextFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        // An entry whose type cannot be found out is kept, since is_directory then returns false.
        if (HasTextExtension(name) && !it->is_directory(entryError)) {
            names.push_back(name);
        }
    }
    // A directory is listed in no particular order, so sorting gives callers the same order each
    // time.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareBytes(a, b) < 0; });
    return names;
}

namespace {

// A bare name such as "out.txt" has an empty parent, which is_directory and access would not take
// for the current folder; "." stands for it.
std::filesystem::path FolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

// Runs before a save, and again after a failed step to find a more exact reason. A path where
// nothing exists yet counts as writable if its folder is.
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
    // The rename would replace a file that its owner made read-only.
    if (std::filesystem::exists(path, ignored) && ::access(path.c_str(), W_OK) != 0) {
        return "the file cannot be written to";
    }
    return std::nullopt;
}

namespace {

constexpr const char* kIncomplete = "the file could not be written in full";

// A new, empty file beside `path` with a name no other file has.
std::string MakeTemporaryBeside(const std::string& path) {
    // The file goes in the target's own folder because rename cannot move it across file systems.
    // For "out.txt" the pattern ends in ".out.txt.XXXXXX"; mkstemp creates the file and writes the
    // chosen letters into `pattern` itself. An empty result means failure, otherwise the caller
    // must rename or remove the file.
    std::string hidden = std::filesystem::path(path).filename().string();
    hidden.insert(hidden.begin(), '.');
    hidden += ".XXXXXX";
    std::string pattern = (FolderOf(path) / hidden).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return pattern;
}

// The permissions the saved file gets: those of the file it replaces, or what a new file gets
// under the process's umask (the temporary file starts private to its owner).
void SetFinalPermissions(const std::string& temporary, const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status existing = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(existing)) {
        std::filesystem::permissions(temporary, existing.permissions(), error);
        return;
    }
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With a
    // umask of 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0666 & ~mask);
}

// fsync flushes the file's data whichever descriptor wrote it, so a new one will do, but only for
// bytes that have already left the writer's own buffers.
bool SyncToDisk(const std::string& path, int flags) {
    const FileDescriptor file(::open(path.c_str(), flags));
    return file.get() >= 0 && ::fsync(file.get()) == 0;
}

}  // namespace

void ReplaceFileAtomically(const std::string& path, const std::function<bool(const std::string&)>& write,
                           const SaveFailure& failure) {
    if (const std::optional<std::string> reason = WhyCannotWrite(path)) {
        throw Error(failure(*reason));
    }
    const std::string temporary = MakeTemporaryBeside(path);
    if (temporary.empty()) {
        throw Error(failure(WhyCannotWrite(path).value_or(kIncomplete)));
    }
    const auto discard = [&temporary] {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    };
    // Always throws, so the steps after a call to it are not reached.
    const auto fail = [&](const std::string& reason) {
        discard();
        throw Error(failure(reason));
    };
    bool written = false;
    try {
        written = write(temporary);
    } catch (...) {
        // The writer's own exception passes on unchanged, without going through `failure`; only
        // the temporary file is cleared away first.
        discard();
        throw;
    }
    if (!written || !SyncToDisk(temporary, O_RDONLY)) {
        fail(kIncomplete);
    }
    // Done before the rename, so that the file does not appear at `path` with the temporary file's
    // private mode.
    SetFinalPermissions(temporary, path);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        fail(WhyCannotWrite(path).value_or(std::strerror(errno)));
    }
    // The rename lasts once the folder's entry is on disk; the file is in place either way.
    SyncToDisk(FolderOf(path).string(), O_RDONLY | O_DIRECTORY);
}

SaveFailure FixedFailure(std::string message) {
    // The reason is ignored: each failure gives the same message.
    return [message = std::move(message)](const std::string&) { return message; };
}

void SaveFileAtomically(const std::string& path, std::string_view text, const SaveFailure& failure) {
    ReplaceFileAtomically(
        path,
        [text](const std::string& temporary) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            // Flushing before the stream is tested brings out write errors still hidden in its
            // buffer, and hands the bytes to the kernel for the fsync that follows.
            out.flush();
            return static_cast<bool>(out);
        },
        failure);
}

}  // namespace tallyforge
