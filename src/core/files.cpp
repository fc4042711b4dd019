#include "core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.h"
#include "core/text.h"

namespace tallyforge {

std::string JoinPath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    path += kPathSeparator;
    path += fileName;
    return path;
}

std::string FileNamePart(std::string_view path) {
    const auto slash = path.find_last_of(kPathSeparator);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(EISDIR));
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int code = errno;
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(code != 0 ? code : EIO));
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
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

std::vector<std::string> FindTextFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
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

namespace {

std::filesystem::path FolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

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
    const std::filesystem::path target(path);
    std::string pattern = (FolderOf(path) / ("." + target.filename().string() + ".XXXXXX")).string();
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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0666 & ~mask);
}

bool SyncToDisk(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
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
    const auto fail = [&](const std::string& reason) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw Error(failure(reason));
    };
    bool written = false;
    try {
        written = write(temporary);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    if (!written || !SyncToDisk(temporary, O_RDONLY)) {
        fail(kIncomplete);
    }
    SetFinalPermissions(temporary, path);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        fail(WhyCannotWrite(path).value_or(std::strerror(errno)));
    }
    // The rename lasts once the folder's entry is on disk; the file is in place either way.
    SyncToDisk(FolderOf(path).string(), O_RDONLY | O_DIRECTORY);
}

void SaveFileAtomically(const std::string& path, std::string_view text, const SaveFailure& failure) {
    ReplaceFileAtomically(
        path,
        [text](const std::string& temporary) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.flush();
            return static_cast<bool>(out);
        },
        failure);
}

}  // namespace tallyforge
