// SPDX-License-Identifier: MIT
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// Runs a program as a child process and collects its exit code, stdout and stderr. RunProcess
// merges the environment, opens one channel per stream, spawns the child and closes its own write
// ends; Drain then reads both streams to their ends, and only after that does waitpid fetch the
// status. Waiting first could hang: a child blocked on a full pipe would not exit.
extern char** environ;

namespace tallyforge::testing {

namespace {

// The test's environment with `overrides` in place of the entries they name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool overridden = false;
        for (const std::string& override : overrides) {
            // Only the text before '=' is compared, so "PATH=/x" replaces the inherited PATH
            // whatever its value.
            overridden = overridden || override.substr(0, override.find('=')) == name;
        }
        if (!overridden) {
            merged.emplace_back(text);
        }
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}

// Builds the null-terminated array that posix_spawn takes. The pointers lead into `texts`, which
// must outlive them and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both pipes to their ends, whichever has something, so that neither fills up.
void Drain(int outFd, int errFd, ProcessResult& result) {
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&result.out, &result.err};
    int open = 2;
    char buffer[65536];
    while (open > 0 && ::poll(fds.data(), fds.size(), -1) > 0) {
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            // A pipe gives 0 at its end, while a Linux pseudo-terminal master gives an error once
            // its last slave is closed; either one finishes the stream.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so a finished stream keeps its slot and the
                // indexes still match `sinks`.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// A pseudo-terminal as a pipe would be: [0] the master to read, [1] the slave to write.
bool OpenTerminal(int (&fds)[2]) {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    fds[0] = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fds[0] < 0 || ::grantpt(fds[0]) != 0 || ::unlockpt(fds[0]) != 0) {
        return false;
    }
    fds[1] = ::open(::ptsname(fds[0]), O_RDWR | O_NOCTTY);
    return fds[1] >= 0;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         Stderr stderrTo) {
    ProcessResult result;
    int outPipe[2];
    int errPipe[2];
    if (::pipe(outPipe) != 0 || (stderrTo == Stderr::Pipe ? ::pipe(errPipe) != 0 : !OpenTerminal(errPipe))) {
        result.err = std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The child carries out these actions in the order added: the write ends are first duplicated
    // onto stdout and stderr, then the originals are closed.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = MergedEnvironment(environment);
    const std::vector<char*> argumentPointers = Pointers(arguments);
    const std::vector<char*> variablePointers = Pointers(variables);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, arguments.front().c_str(), &actions, nullptr,
                                    argumentPointers.data(), variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // posix_spawn returns its error number, which is why the message uses `spawned` and not errno.
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        result.err = "cannot start " + argv.front() + ": " + std::strerror(spawned);
        return result;
    }
    Drain(outPipe[0], errPipe[0], result);
    int status = 0;
    // A child ended by a signal fails WIFEXITED, which leaves exitCode at its initial -1.
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace tallyforge::testing
