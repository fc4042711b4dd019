// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tallyforge {

// Advisory locks (flock) on the folders that a run saves into, held while the object lives,
// so that two runs never mix their outputs: a second run waits for the first, after `waiting`
// was told which folder it waits for. A folder that cannot be opened is not locked. With
// `pause`, the wait tries the lock again after each call, so that a window can go on handling
// its events meanwhile; without it the wait blocks.
class OutputLock {
public:
    OutputLock(const std::vector<std::string>& folders,
               const std::function<void(const std::string&)>& waiting,
               const std::function<void()>& pause = nullptr);
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    std::vector<int> m_fds;
};

}  // namespace tallyforge
