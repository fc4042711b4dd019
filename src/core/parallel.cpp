// SPDX-License-Identifier: MIT
#include "core/parallel.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace tallyforge {

// Spreads independent work over threads and hands text on in order. ParallelFor is the base: its
// threads draw indexes from one shared counter, and ranges and pieces are run through it.
// OrderedPieces overlaps two stages, making a batch while one async task hands on the batch
// before.
unsigned WorkerThreadCount() {
    if (const char* text = std::getenv("TALLYFORGE_THREADS")) {
        unsigned count = 0;
        const char* end = text + std::strlen(text);
        auto [last, error] = std::from_chars(text, end, count);
        if (error == std::errc() && last == end && count > 0) {
            return count;
        }
    }
    // hardware_concurrency() may return 0 when the number is not known.
    return std::max(1u, std::thread::hardware_concurrency());
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t index = next++; index < count; index = next++) {
            try {
                body(index);
            } catch (...) {
                // An index has a slot of its own, so no lock is needed, and the slots are read
                // only after the joins.
                failures[index] = std::current_exception();
            }
        }
    };
    std::size_t helpers = std::min<std::size_t>(WorkerThreadCount(), count);
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread takes a share itself.
    for (std::size_t i = 1; i < helpers; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

void ParallelForRanges(
    std::size_t count, std::size_t ranges,
    const std::function<void(std::size_t range, std::size_t begin, std::size_t end)>& body) {
    ParallelFor(ranges, [&](std::size_t range) {
        // One range ends where the next begins: 10 in 3 ranges gives 0-3, 3-6 and 6-10.
        body(range, range * count / ranges, (range + 1) * count / ranges);
    });
}

OrderedPieces::~OrderedPieces() {
    if (m_handing.valid()) {
        // Unlike get(), wait() does not rethrow what m_take threw, which must not leave a
        // destructor.
        m_handing.wait();
    }
}

std::size_t OrderedPieces::batchSize() {
    return 2 * std::min(WorkerThreadCount(), 512u);
}

void OrderedPieces::add(std::size_t count, const std::function<std::string(std::size_t)>& make) {
    std::vector<std::string> made(count);
    ParallelFor(count, [&](std::size_t index) { made[index] = make(index); });
    // The previous task reads m_handedOn until this returns, so the new batch may replace it only
    // afterwards.
    finish();
    m_handedOn = std::move(made);
    m_handing = std::async(std::launch::async, [this] {
        for (std::string& piece : m_handedOn) {
            m_take(piece);
        }
    });
}

void OrderedPieces::finish() {
    if (m_handing.valid()) {
        m_handing.get();
    }
}

}  // namespace tallyforge
