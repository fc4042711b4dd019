// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace tallyforge {

// How many threads independent work may use: TALLYFORGE_THREADS when it holds a whole number
// from 1 up, else the machine's cores.
unsigned WorkerThreadCount();

// Runs body(0) .. body(count - 1) on up to WorkerThreadCount() threads and returns when every
// call has finished. Every call runs even when one throws; then the exception of the lowest
// index is rethrown, so a failure is the one a run in index order would meet first. Bodies must
// not share what they write.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

// Cuts 0 .. count - 1 into `ranges` consecutive ranges of near equal size and runs
// body(range, begin, end) for each of them as ParallelFor does.
void ParallelForRanges(
    std::size_t count, std::size_t ranges,
    const std::function<void(std::size_t range, std::size_t begin, std::size_t end)>& body);

// Hands pieces of text made on worker threads, in order, to `take` on a thread of its own while
// the next pieces are made, so that a large output is neither made on one core nor held whole.
class OrderedPieces {
public:
    explicit OrderedPieces(std::function<void(std::string& piece)> take) : m_take(std::move(take)) {}
    // Waits for the pieces still being handed on.
    ~OrderedPieces();
    OrderedPieces(const OrderedPieces&) = delete;
    OrderedPieces& operator=(const OrderedPieces&) = delete;

    // How many pieces a call of add should make: two a thread, and no more than 1,024 whatever
    // TALLYFORGE_THREADS asks.
    static std::size_t batchSize();
    // Makes make(0) .. make(count - 1) on worker threads (as ParallelFor does) and hands them on
    // after the pieces added before.
    void add(std::size_t count, const std::function<std::string(std::size_t)>& make);
    // Returns once every piece is handed on; rethrows what `take` threw.
    void finish();

private:
    std::function<void(std::string&)> m_take;
    std::vector<std::string> m_handedOn;
    std::future<void> m_handing;
};

// How many ranges ParallelFillInOrder cuts `count` values into by default: one for up to 65,536.
inline std::size_t FillRanges(std::size_t count) {
    constexpr std::size_t kRangeValues = std::size_t{1} << 16;
    return std::max<std::size_t>(1, (count + kRangeValues - 1) / kRangeValues);
}

// Makes values[i] = make(range, i) for i from 0 to count - 1, the values cut into `ranges`
// ranges as ParallelForRanges cuts them, a range on a thread. When some make() throws,
// `values` keeps the values before the first i that threw, as making them in order would, and
// that exception is rethrown.
template <typename Value, typename Make>
void ParallelFillInOrder(std::vector<Value>& values, std::size_t count, std::size_t ranges, Make make) {
    values.assign(count, Value());
    std::vector<std::size_t> failedAt(ranges, count);
    std::vector<std::exception_ptr> failures(ranges);
    ParallelForRanges(count, ranges, [&](std::size_t range, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            try {
                values[i] = make(range, i);
            } catch (...) {
                failedAt[range] = i;
                failures[range] = std::current_exception();
                return;
            }
        }
    });
    for (std::size_t range = 0; range < ranges; ++range) {
        if (failures[range]) {
            values.resize(failedAt[range]);
            std::rethrow_exception(failures[range]);
        }
    }
}

// std::stable_sort of [first, last) by `less`, in pieces sorted on up to WorkerThreadCount()
// threads and then merged pairwise. A stable order is the only one, so the result is the same
// on any number of threads.
template <typename Iterator, typename Less>
void ParallelStableSort(Iterator first, Iterator last, Less less) {
    constexpr std::ptrdiff_t kSmallest = 1 << 14;
    const std::ptrdiff_t count = last - first;
    const std::size_t pieces =
        std::min<std::size_t>(WorkerThreadCount(), static_cast<std::size_t>(count / kSmallest));
    if (pieces < 2) {
        std::stable_sort(first, last, less);
        return;
    }
    auto bound = [&](std::size_t piece) {
        return first + static_cast<std::ptrdiff_t>(piece) * count / static_cast<std::ptrdiff_t>(pieces);
    };
    ParallelFor(pieces, [&](std::size_t piece) { std::stable_sort(bound(piece), bound(piece + 1), less); });
    for (std::size_t width = 1; width < pieces; width *= 2) {
        ParallelFor((pieces + 2 * width - 1) / (2 * width), [&](std::size_t pair) {
            const std::size_t left = pair * 2 * width;
            if (left + width < pieces) {
                std::inplace_merge(bound(left), bound(left + width),
                                   bound(std::min(pieces, left + 2 * width)), less);
            }
        });
    }
}

}  // namespace tallyforge
