// SPDX-License-Identifier: MIT
#include "core/temporaries.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace tallyforge {
namespace {

constexpr std::array<int, 3> kStopSignals{SIGINT, SIGTERM, SIGHUP};

// The temporary files in use, as the handler of the stop signals reads them: it may call only
// async-signal-safe functions, so the paths are C strings in places fixed in advance. A flag
// guards them, and the handler takes it too. Whoever changes the list blocks the stop signals
// on its thread first, so that the handler never waits for the thread it interrupted, only
// for another thread's short change.
struct RegisteredPath {
    bool used = false;
    char path[PATH_MAX] = {};
};
// Saves run one after the other: a few temporary files at once at most.
std::array<RegisteredPath, 16> g_registered;
std::atomic_flag g_registryBusy = ATOMIC_FLAG_INIT;

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStopSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

void TakeRegistry() {
    while (g_registryBusy.test_and_set(std::memory_order_acquire)) {
    }
}

// Holds the list for a change on this thread, with the stop signals blocked there meanwhile.
class RegistryChange {
public:
    RegistryChange() {
        const sigset_t stopSignals = StopSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &stopSignals, &m_mask);
        TakeRegistry();
    }
    ~RegistryChange() {
        g_registryBusy.clear(std::memory_order_release);
        ::pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    }
    RegistryChange(const RegistryChange&) = delete;
    RegistryChange& operator=(const RegistryChange&) = delete;

    // The place given to `path`; -1 when every place is taken or the path is too long for one,
    // in which case the file is left to the next save in its folder.
    int add(const std::string& path) {
        if (path.size() >= PATH_MAX) {
            return -1;
        }
        for (size_t i = 0; i < g_registered.size(); ++i) {
            if (!g_registered[i].used) {
                std::memcpy(g_registered[i].path, path.c_str(), path.size() + 1);
                g_registered[i].used = true;
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void remove(int slot) {
        if (slot >= 0) {
            g_registered[static_cast<size_t>(slot)].used = false;
        }
    }

private:
    sigset_t m_mask;
};

void RemoveTemporariesAndStop(int signal) {
    // Never given back: the program ends here.
    TakeRegistry();
    for (const RegisteredPath& registered : g_registered) {
        if (registered.used) {
            ::unlink(registered.path);
        }
    }
    // Ended by the signal itself, so that a shell that waits for the program sees it.
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace

void RemoveTemporariesOnStopSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndStop;
    // One stop at a time on a thread: a second one would wait for the first's hold on the list.
    action.sa_mask = StopSignalSet();
    for (const int signal : kStopSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

Temporary::Temporary(std::string pattern) : m_path(std::move(pattern)) {
    RegistryChange change;
    m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_EX);
        m_slot = change.add(m_path);
    }
}

Temporary::~Temporary() {
    if (m_fd < 0) {
        return;
    }
    {
        RegistryChange change;
        if (!m_renamed) {
            ::unlink(m_path.c_str());
        }
        change.remove(m_slot);
    }
    ::close(m_fd);
}

bool Temporary::renameTo(const std::string& target) {
    int error = 0;
    {
        RegistryChange change;
        if (::rename(m_path.c_str(), target.c_str()) == 0) {
            change.remove(m_slot);
            m_slot = -1;
            m_renamed = true;
        } else {
            error = errno;
        }
    }
    errno = error;
    return error == 0;
}

}  // namespace tallyforge
