// SPDX-License-Identifier: MIT
#include "support/test_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace tallyforge::testing {

// Gives tests a scratch folder, ways to fill it, file helpers and a check that runs without root's
// rights. create_directory returns false for a folder that already exists, so the constructor
// draws names until it has made one itself, and the destructor can delete it with all its
// contents. The copy methods find their sources through TestData and SourcePath.
TempFolder::TempFolder() {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        const auto candidate = base / ("tallyforge-test-" + std::to_string(device()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate.string();
            return;
        }
    }
}

TempFolder::~TempFolder() {
    // The error_code overload reports failure without a filesystem_error, which would end the
    // program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::write(const std::string& name, std::string_view content) const {
    const std::string path = m_path + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
}

void TempFolder::copyFrom(const std::string& folder) const {
    const std::string source = std::filesystem::path(folder).is_absolute() ? folder : TestData(folder);
    // equivalent compares the folders themselves, so another spelling of the path or a symbolic
    // link is caught too.
    if (std::filesystem::equivalent(source, SourcePath("examples/Move"))) {
        throw std::logic_error(
            "copyFrom would take along what running the program wrote into examples/Move: "
            "use copyExample()");
    }
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        std::filesystem::copy(entry.path(), std::filesystem::path(m_path) / entry.path().filename(),
                              std::filesystem::copy_options::recursive);
    }
}

void TempFolder::copyExample() const {
    const std::string_view names = TALLYFORGE_EXAMPLE_FILES;
    for (size_t start = 0; start < names.size();) {
        // With "a|b" the first round takes "a" and goes on at 2; the second finds no bar, ends at
        // the size 3 and takes "b".
        const size_t end = std::min(names.find('|', start), names.size());
        const std::string name(names.substr(start, end - start));
        std::filesystem::copy_file(SourcePath("examples/Move/" + name), std::filesystem::path(m_path) / name);
        start = end + 1;
    }
}

std::string TestData(const std::string& name) {
    return std::string(TALLYFORGE_TEST_DATA_DIR) + "/" + name;
}

std::string SourcePath(const std::string& relative) {
    return std::string(TALLYFORGE_SOURCE_DIR) + "/" + relative;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Going on one character after each match counts overlaps: "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool HoldsUnprivileged(const std::function<bool()>& check) {
    constexpr uid_t kNobody = 65534;
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(3);
        }
        bool held = false;
        try {
            held = check();
        } catch (...) {
            // An exception must not carry the child on into the test runner's code.
            _exit(2);
        }
        _exit(held ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a death by signal and every nonzero exit code count as false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tallyforge::testing
