// SPDX-License-Identifier: MIT
// What a save does with each kind of file at its path, for each output of a batch run.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

struct Output {
    const char* name;
    const char* fileName;                // in the result folder
    std::vector<std::string> arguments;  // PATH stands for the output's path
    std::string magic;                   // how the file begins
};

const Output kOutputs[] = {
    {".xls", "MoveBenchmark13.xls", {"--format", "xls"}, "\xD0\xCF\x11\xE0"},
    {".xlsx", "MoveBenchmark13.xlsx", {"--format", "xlsx"}, "PK\x03\x04"},
    {".json", "out.json", {"--no-workbook", "--json", "PATH"}, "{\"$schema\""},
    {"chart", "chart.png", {"--no-workbook", "--speed-versus-size", "IA32", "--chart", "PATH"}, "\x89PNG"},
};

// A run over a copy of the example challenge, whose output `path` is made by a case first.
class SavedRun {
public:
    SavedRun() { m_results.copyExample(); }

    std::string path(const Output& output) const { return m_results.path() + "/" + output.fileName; }
    const TempFolder& elsewhere() const { return m_elsewhere; }

    testing::ProcessResult run(const Output& output) const {
        std::vector<std::string> argv{
            TALLYFORGE_PROGRAM, "--batch", m_results.path(), "--authors", m_results.path() + "/Authors.Ini",
            "--quiet"};
        for (const std::string& argument : output.arguments) {
            argv.push_back(argument == "PATH" ? path(output) : argument);
        }
        return testing::RunProcess(argv, {"QT_QPA_PLATFORM=offscreen"});
    }

private:
    TempFolder m_results;
    TempFolder m_elsewhere;
};

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The names of the folder's entries, to see that no temporary file is left.
std::vector<std::string> Hidden(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string()[0] == '.') {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

struct PathKind {
    const char* name;
    bool needsRoot;
    // Makes what stands at `path` before the run; returns the file that should hold the output
    // afterwards, or "" when the run must fail and leave it alone.
    std::function<std::string(const SavedRun& run, const std::string& path)> make;
    // Checks what stands at `path` afterwards.
    std::function<void(const std::string& path, const Output& output)> check;
};

void IsWholeOutput(const std::string& file, const Output& output) {
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_TRUE(StartsWith(testing::ReadFile(file), output.magic)) << file;
}

void LinkLeadsToWholeOutput(const std::string& path, const Output& output) {
    EXPECT_TRUE(fs::is_symlink(path));
    IsWholeOutput(fs::read_symlink(path).string(), output);
}

const PathKind kPathKinds[] = {
    {"a regular file", false,
     [](const SavedRun&, const std::string& path) {
         WriteFile(path, "old");
         return path;
     },
     IsWholeOutput},
    {"a symlink", false,
     [](const SavedRun& run, const std::string& path) {
         const std::string target = run.elsewhere().write("target", "old");
         fs::create_symlink(target, path);
         return target;
     },
     LinkLeadsToWholeOutput},
    {"a dangling symlink", false,
     [](const SavedRun& run, const std::string& path) {
         const std::string target = run.elsewhere().path() + "/new";
         fs::create_symlink(target, path);
         return target;
     },
     LinkLeadsToWholeOutput},
    {"a FIFO", false,
     [](const SavedRun&, const std::string& path) {
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     [](const std::string& path, const Output&) { EXPECT_TRUE(fs::is_fifo(path)); }},
    {"a character device", true,
     [](const SavedRun&, const std::string& path) {
         EXPECT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // as /dev/null
         return path;
     },
     [](const std::string& path, const Output&) { EXPECT_TRUE(fs::is_character_file(path)); }},
    {"a directory", false,
     [](const SavedRun&, const std::string& path) {
         fs::create_directory(path);
         return std::string();
     },
     [](const std::string& path, const Output&) { EXPECT_TRUE(fs::is_empty(path)); }},
    {"a read-only file", false,
     [](const SavedRun&, const std::string& path) {
         WriteFile(path, "old");
         fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return std::string();
     },
     [](const std::string& path, const Output&) { EXPECT_EQ(testing::ReadFile(path), "old"); }},
};

// Reads a FIFO to its end while the run writes it.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : m_thread([this, path] {
              const int fd = ::open(path.c_str(), O_RDONLY);
              char buffer[1 << 16];
              for (ssize_t count; fd >= 0 && (count = ::read(fd, buffer, sizeof buffer)) > 0;) {
                  m_bytes.append(buffer, static_cast<size_t>(count));
              }
              ::close(fd);
          }) {}
    // Opens the FIFO for writing once, so that the reader ends when the run wrote nothing.
    std::string finish(const std::string& path) {
        ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
        m_thread.join();
        return m_bytes;
    }

private:
    std::string m_bytes;
    std::thread m_thread;
};

// A link is followed, a FIFO or a device is written in place, and a folder or a read-only
// file is refused with a message that names the path; no run leaves a temporary file.
TEST(SavingTest, EachKindOfPathGetsItsOwnSave) {
    for (const Output& output : kOutputs) {
        for (const PathKind& kind : kPathKinds) {
            SCOPED_TRACE(std::string(output.name) + " to " + kind.name);
            if (kind.needsRoot && ::geteuid() != 0) {
                continue;  // mknod needs root
            }
            const SavedRun run;
            const std::string path = run.path(output);
            const std::string target = kind.make(run, path);
            const bool fifo = fs::is_fifo(path);
            std::optional<FifoReader> reader;
            if (fifo) {
                reader.emplace(path);
            }
            const testing::ProcessResult result = run.run(output);
            const std::string bytes = reader ? reader->finish(path) : std::string();
            if (target.empty()) {
                EXPECT_EQ(result.exitCode, 1) << result.err;
                EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
            } else {
                EXPECT_EQ(result.exitCode, 0) << result.err;
                EXPECT_EQ(result.err, "");
            }
            if (fifo) {
                EXPECT_TRUE(StartsWith(bytes, output.magic));
            }
            kind.check(path, output);
            EXPECT_EQ(Hidden(fs::path(path).parent_path().string()), std::vector<std::string>{});
            EXPECT_EQ(Hidden(run.elsewhere().path()), std::vector<std::string>{});
        }
    }
}

// /dev/stdout, a link into /proc that names the pipe the test reads, is written in place (a
// chart takes its format from its extension, so it cannot go there).
TEST(SavingTest, DevStdoutIsWrittenInPlace) {
    const SavedRun run;
    const Output json = kOutputs[2];
    const testing::ProcessResult result =
        run.run({json.name, json.fileName, {"--no-workbook", "--json", "/dev/stdout"}, json.magic});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(StartsWith(result.out, json.magic)) << result.out.substr(0, 100);
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

}  // namespace
}  // namespace tallyforge
