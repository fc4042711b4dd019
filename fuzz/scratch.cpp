// SPDX-License-Identifier: MIT
#include "scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tallyforge::fuzz {

// Gives the fuzz targets a check that throws, a way to split one input into named files, and a
// folder on disk to put them in. The folder is made at its first use, shared by the calls that
// follow and removed when the process exits. A target calls fresh() once for an input and then
// write() for each file, since write() leaves the other files there alone.
void Require(bool holds, const std::string& what) {
    if (!holds) {
        throw Finding(what);
    }
}

namespace {

// Each file of the input starts with a line that starts with the marker.
constexpr std::string_view kSeparator = "\n@@ ";
constexpr std::string_view kMarker = kSeparator.substr(1);

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '.' || c == '_' || c == '-';
}

// Drops other characters rather than replacing them: "../a.txt" becomes "..a.txt", which without
// its slash cannot lead out of the folder.
std::string SafeName(std::string_view line) {
    constexpr size_t kLongestName = 100;
    std::string name;
    for (const char c : line) {
        if (IsNameCharacter(c) && name.size() < kLongestName) {
            name += c;
        }
    }
    // Both pass the character test but mean folders; the empty name makes SplitIntoFiles leave the
    // part out.
    return name == "." || name == ".." ? std::string() : name;
}

}  // namespace

// The contents are views into `input`, which must outlive them. Text before the first marker line
// goes into no file.
std::vector<InputFile> SplitIntoFiles(std::string_view input, const std::string& wholeName) {
    size_t start = input.starts_with(kMarker) ? 0 : input.find(kSeparator);
    if (start == std::string_view::npos) {
        return {{wholeName, input}};
    }
    if (start != 0) {
        ++start;
    }
    std::vector<InputFile> files;
    while (start != std::string_view::npos) {
        const size_t nameStart = start + kMarker.size();
        const size_t lineEnd = input.find('\n', nameStart);
        const size_t contentStart = lineEnd == std::string_view::npos ? input.size() : lineEnd + 1;
        // Searched from the name, as the newline ending the name line may itself begin the next
        // separator. In "@@ A\n@@ B\nx" next is 4 but contentStart 5; the maximum makes A empty,
        // where 4 - 5 would wrap around.
        const size_t next = input.find(kSeparator, nameStart);
        const size_t contentEnd =
            next == std::string_view::npos ? input.size() : std::max(next, contentStart);
        const std::string name = SafeName(input.substr(nameStart, contentStart - nameStart));
        if (!name.empty()) {
            files.push_back({name, input.substr(contentStart, contentEnd - contentStart)});
        }
        start = next == std::string_view::npos ? next : next + 1;
    }
    return files;
}

namespace {

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallyforge-fuzz-XXXXXX").string();
    // Replaces the X's in place, so `pattern` then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw Finding("cannot make a scratch folder in " + std::filesystem::temp_directory_path().string());
    }
    return pattern;
}

// Never destroyed, so that the removal at exit still finds it.
const std::string& Folder() {
    static const std::string* const folder = [] {
        auto* made = new std::string(MakeFolder());
        std::atexit([] {
            // Taking the error code keeps a failed removal from throwing inside the exit handler.
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return *folder;
}

}  // namespace

const std::string& Scratch::fresh() {
    const std::string& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    return folder;
}

std::string Scratch::write(const std::string& name, std::string_view content) {
    // Makes no folders: one named in `name` must exist already.
    const std::string path = Folder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    Require(static_cast<bool>(out), "cannot write the scratch file " + path);
    return path;
}

// A file that cannot be opened reads as empty, without an exception.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tallyforge::fuzz
