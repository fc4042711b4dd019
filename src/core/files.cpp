#include "core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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

void ReplaceFileAtomically(const std::string& path, const std::function<bool(const std::string&)>& write,
                           const std::string& failureMessage) {
    const std::filesystem::path target(path);
    std::error_code error;
    const bool replacing = std::filesystem::exists(target, error);
    // The rename would replace a file that its owner made read-only.
    if (replacing && ::access(path.c_str(), W_OK) != 0) {
        throw Error(failureMessage);
    }
    const std::string temporary = path + ".tmp~";
    const auto discard = [&temporary, &error] { std::filesystem::remove(temporary, error); };
    try {
        if (!write(temporary)) {
            discard();
            throw Error(failureMessage);
        }
    } catch (...) {
        discard();
        throw;
    }
    if (replacing) {
        std::filesystem::permissions(temporary, std::filesystem::status(target, error).permissions(), error);
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        discard();
        throw Error(failureMessage);
    }
}

void SaveFileAtomically(const std::string& path, std::string_view text, const std::string& failureMessage) {
    ReplaceFileAtomically(
        path,
        [text](const std::string& temporary) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.flush();
            return static_cast<bool>(out);
        },
        failureMessage);
}

}  // namespace tallyforge
