// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tallyforge {

// From now on SIGINT, SIGTERM and SIGHUP remove every temporary file that is still in use and
// then end the program by the same signal, so that its exit status is 128 and the signal's
// number. A signal that was ignored when the program started stays ignored (as under nohup).
void RemoveTemporariesOnStopSignals();

// A new file made from `pattern` (a path ending in "XXXXXX", which becomes a unique part of the
// name, as mkstemp(3) makes it), open for reading and writing. While the object lives, the file
// is in the list that the stop signals remove, and its descriptor holds an exclusive flock(2)
// on it, so that another process can tell a file in use from one that a killed run left. The
// file is removed with the object unless it was renamed.
class Temporary {
public:
    explicit Temporary(std::string pattern);
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // False when the file could not be made.
    bool made() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    int fd() const { return m_fd; }

    // Renames the file over `target` (rename(2)); false, with errno, when that failed.
    bool renameTo(const std::string& target);

private:
    std::string m_path;
    int m_fd = -1;
    int m_slot = -1;  // its place in the list of the stop signals, -1 when it has none
    bool m_renamed = false;
};

}  // namespace tallyforge
