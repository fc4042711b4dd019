// SPDX-License-Identifier: MIT
#include "core/file_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.h"
#include "core/file_descriptor.h"
#include "core/text.h"

namespace tallyforge {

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
    if (!S_ISREG(status.st_mode)) {
        return Failed(ReadFailure::NotRegular);
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileSize) {
        return Failed(ReadFailure::TooLarge);
    }
    return std::nullopt;
}

FileBytes FailedOpen(int error) {
    return Failed(error == ENOENT || error == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable,
                  error);
}

// Finds line ends with one fast search for each of CR and LF, each repeated only once passed.
class LineEnds {
public:
    explicit LineEnds(std::string_view text) : m_text(text), m_cr(find('\r', 0)), m_lf(find('\n', 0)) {}

    // The position of the first CR or LF from `from`, the text's size when there is none.
    size_t next(size_t from) {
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

namespace {

// Reads a regular file as ReadRegularFile does, handing `take` each piece of the bytes of
// `range` in order; the result holds no bytes, only the failure.
FileBytes ReadInPieces(const std::string& path, const std::function<void(size_t fileSize)>& opened,
                       const std::function<void(std::string_view piece)>& take, ByteRange range = {}) {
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
        return Failed(ReadFailure::Unreadable, errno);
    }
    if (std::optional<FileBytes> refused = RefuseUnlessRegular(status)) {
        return *refused;
    }
    opened(static_cast<size_t>(status.st_size));
    if (range.begin > 0 && ::lseek(file.get(), static_cast<off_t>(range.begin), SEEK_SET) < 0) {
        return Failed(ReadFailure::Unreadable, errno);
    }
    char buffer[1 << 16];
    std::uintmax_t total = range.begin;
    while (total < range.end) {
        const size_t wanted = static_cast<size_t>(std::min<std::uintmax_t>(sizeof buffer, range.end - total));
        const ssize_t count = ::read(file.get(), buffer, wanted);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return Failed(ReadFailure::Unreadable, errno);
        }
        if (count == 0) {
            return {};
        }
        // The file may have grown since it was looked at.
        total += static_cast<size_t>(count);
        if (total > kMaxFileSize) {
            return Failed(ReadFailure::TooLarge);
        }
        take(std::string_view(buffer, static_cast<size_t>(count)));
    }
    return {};
}

void ThrowIfFailed(const std::string& path, const FileBytes& file) {
    switch (file.failure) {
        case ReadFailure::None:
            return;
        case ReadFailure::NotRegular:
        case ReadFailure::TooLarge:
            throw Error(path + " " + file.failureText());
        case ReadFailure::Missing:
        case ReadFailure::Unreadable:
            throw Error("Cannot open file \"" + path + "\". " + std::strerror(file.error));
    }
}

// Gives `line` the lines of `text`.
void ForEachLineOf(std::string_view text, const std::function<void(std::string_view)>& line) {
    LineEnds ends(text);
    for (size_t start = 0; start < text.size();) {
        const size_t end = ends.next(start);
        line(text.substr(start, end - start));
        if (end == text.size()) {
            return;
        }
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
}

// Where the whole lines at the start of `text` end when a line end lies at `from` or later:
// after the last one, unless that is a CR at the very end, which may be the first half of a
// CR LF. 0 when there is none, so that a long line is not searched again and again.
size_t WholeLinesEnd(std::string_view text, size_t from) {
    size_t end = text.size();
    if (end > from && text[end - 1] == '\r') {
        --end;
    }
    for (size_t i = end; i > from; --i) {
        if (text[i - 1] == '\r' || text[i - 1] == '\n') {
            return i;
        }
    }
    return 0;
}

}  // namespace

FileBytes ReadRegularFile(const std::string& path) {
    std::string bytes;
    FileBytes result = ReadInPieces(
        path, [&bytes](size_t fileSize) { bytes.reserve(fileSize); },
        [&bytes](std::string_view piece) { bytes.append(piece); });
    if (result.failure == ReadFailure::None) {
        result.bytes = std::move(bytes);
    }
    return result;
}

void ForEachLineOfRange(const std::string& path, ByteRange range,
                        const std::function<void(std::string_view)>& line) {
    // The lines are given a block at a time, so that a large file is never held whole.
    constexpr size_t kBlockBytes = 1 << 20;
    std::string pending;  // read and not yet given: whole lines, then a part of one
    const FileBytes read = ReadInPieces(
        path, [](size_t) {},
        [&](std::string_view piece) {
            // A CR left at the end may end a line once the piece is there.
            const size_t from = pending.empty() ? 0 : pending.size() - 1;
            pending.append(piece);
            if (pending.size() >= kBlockBytes) {
                const size_t whole = WholeLinesEnd(pending, from);
                ForEachLineOf(std::string_view(pending).substr(0, whole), line);
                pending.erase(0, whole);
            }
        },
        range);
    ThrowIfFailed(path, read);
    ForEachLineOf(pending, line);
}

void ForEachLine(const std::string& path, const std::function<void(std::string_view)>& line) {
    long long number = 0;
    ForEachLineOfRange(path, {}, [&](std::string_view text) {
        ++number;
        NamingPlace([&path, number] { return path + ":" + std::to_string(number); }, [&] { line(text); });
    });
}

std::vector<std::uintmax_t> LineStarts(const std::string& path, size_t pieces) {
    std::vector<std::uintmax_t> starts{0};
    struct stat status {};
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (pieces < 2 || file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return starts;
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    char buffer[1 << 12];
    for (size_t piece = 1; piece < pieces; ++piece) {
        // The LF at or after the share's first byte; a start not past the one before is none.
        std::uintmax_t at = std::max(starts.back(), size / pieces * piece);
        for (bool found = false; !found && at < size;) {
            const ssize_t count = ::pread(file.get(), buffer, sizeof buffer, static_cast<off_t>(at));
            if (count <= 0) {
                return starts;
            }
            const void* lf = std::memchr(buffer, '\n', static_cast<size_t>(count));
            found = lf != nullptr;
            at += found ? static_cast<std::uintmax_t>(static_cast<const char*>(lf) - buffer) + 1
                        : static_cast<std::uintmax_t>(count);
        }
        if (at >= size) {
            return starts;
        }
        if (at > starts.back()) {
            starts.push_back(at);
        }
    }
    return starts;
}

namespace {

// "*.txt" as the result files' home platform matches it: without regard to case.
bool HasTextExtension(std::string_view name) {
    if (name.size() < 4) {
        return false;
    }
    return AsciiLower(name.substr(name.size() - 4)) == ".txt";
}

}  // namespace

std::vector<std::string> FindTextFiles(const std::string& folder, std::error_code* failure) {
    std::vector<std::string> names;
    std::error_code ignored;
    std::error_code& error = failure != nullptr ? *failure : ignored;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        if (HasTextExtension(name) && !it->is_directory(entryError)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareBytes(a, b) < 0; });
    return names;
}

}  // namespace tallyforge
