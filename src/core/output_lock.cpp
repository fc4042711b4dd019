// SPDX-License-Identifier: MIT
#include "core/output_lock.h"

#include <algorithm>
#include <cerrno>
#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallyforge {

// Takes an exclusive flock on each distinct folder that can be opened and keeps the descriptors in
// m_fds until destruction. The folders are first all opened and identified, then sorted, then
// locked one after another, so the locking order does not depend on the order of the paths given.
OutputLock::OutputLock(const std::vector<std::string>& folders,
                       const std::function<void(const std::string&)>& waiting,
                       const std::function<void()>& pause) {
    struct Folder {
        std::string path;
        dev_t device;
        ino_t inode;
        int fd;
    };
    std::vector<Folder> opened;
    for (const std::string& path : folders) {
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would
        // hold the lock beyond this object's life.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0) {
            if (fd >= 0) {
                ::close(fd);
            }
            continue;
        }
        opened.push_back({path, status.st_dev, status.st_ino, fd});
    }
    // One order for every run, so that two runs never each hold what the other waits for; and
    // each folder once, since a second lock of it would wait for the first.
    std::sort(opened.begin(), opened.end(), [](const Folder& a, const Folder& b) {
        return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
    });
    for (size_t i = 0; i < opened.size(); ++i) {
        // Two spellings of one folder, such as out and ./out, share device and inode, and the sort
        // has put them side by side.
        if (i > 0 && opened[i].device == opened[i - 1].device && opened[i].inode == opened[i - 1].inode) {
            ::close(opened[i].fd);
            continue;
        }
        m_fds.push_back(opened[i].fd);
        // The first try does not block, so that `waiting` is told before any wait begins.
        if (::flock(opened[i].fd, LOCK_EX | LOCK_NB) != 0) {
            waiting(opened[i].path);
            if (pause) {
                do {
                    pause();
                } while (::flock(opened[i].fd, LOCK_EX | LOCK_NB) != 0 &&
                         (errno == EWOULDBLOCK || errno == EINTR));
            } else {
                // A signal can interrupt the wait before the lock is held, so EINTR means asking
                // again.
                while (::flock(opened[i].fd, LOCK_EX) != 0 && errno == EINTR) {
                }
            }
        }
    }
}

OutputLock::~OutputLock() {
    // Closing a descriptor also gives up its lock.
    for (const int fd : m_fds) {
        ::close(fd);
    }
}

}  // namespace tallyforge
