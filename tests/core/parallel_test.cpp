// SPDX-License-Identifier: MIT
#include "core/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tallyforge {
namespace {

TEST(ParallelTest, RunsEveryIndexOnce) {
    // A count of zero must make no call at all, and the small counts can be lower than the number
    // of threads.
    for (std::size_t count : {0u, 1u, 7u, 1000u}) {
        SCOPED_TRACE(count);
        // Every index has a counter of its own, so an index that is run twice shows as 2 and one
        // that is left out as 0. The counters are atomic because the calls may come from several
        // threads.
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](std::size_t index) { ++runs[index]; });
        for (const std::atomic<int>& run : runs) {
            EXPECT_EQ(run.load(), 1);
        }
    }
}

TEST(ParallelTest, RangesCoverEveryIndexOnceInOrder) {
    // 5 indexes in 8 ranges cannot fill every range, so some must come out empty, with begin equal
    // to end. 10 in 3 and 1000 in 7 do not divide evenly.
    for (auto [count, ranges] : {std::pair<size_t, size_t>{0, 3}, {5, 8}, {10, 3}, {1000, 7}}) {
        SCOPED_TRACE(std::to_string(count) + " in " + std::to_string(ranges));
        std::vector<std::pair<size_t, size_t>> bounds(ranges);
        ParallelForRanges(count, ranges, [&](size_t range, size_t begin, size_t end) {
            // Each call writes only the slot of its own range, so the calls need no lock between
            // them.
            bounds[range] = {begin, end};
        });
        // Each range has to begin where the one before it ended, and the last has to end at the
        // count. Together that rules out gaps and overlaps.
        size_t next = 0;
        for (const auto& [begin, end] : bounds) {
            EXPECT_EQ(begin, next);
            EXPECT_LE(begin, end);
            next = end;
        }
        EXPECT_EQ(next, count);
    }
}

TEST(ParallelTest, RethrowsTheFailureOfTheLowestIndexAfterEveryCallRan) {
    std::atomic<int> runs{0};
    try {
        ParallelFor(64, [&](std::size_t index) {
            ++runs;
            // Seven of the 64 calls throw: 3, 13, 23 and so on up to 63. Whichever thread fails
            // first, the exception of index 3 must be the one that comes out.
            if (index % 10 == 3) {
                throw std::runtime_error("failed at " + std::to_string(index));
            }
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "failed at 3");
    }
    // A failure does not cut the work short; the calls after a failing index are still made.
    EXPECT_EQ(runs.load(), 64);
}

// Values made in ranges on threads: a failure keeps those before the first index that failed,
// wherever in the ranges that index lies, and rethrows its exception.
TEST(ParallelTest, FillingInOrderKeepsTheValuesBeforeTheFirstFailure) {
    struct Case {
        size_t count;
        size_t ranges;
        std::vector<size_t> failing;
        size_t kept;
    };
    // 10 values in 3 ranges are cut as 0 to 2, 3 to 5 and 6 to 9. With 8 and 2 failing, the last
    // and the first range both fail, and only the values 0 and 1 stay. With 3 and 4 failing, the
    // second range fails at its first index, so exactly the first range stays.
    const Case cases[] = {{0, 1, {}, 0},      {10, 3, {}, 10},    {10, 3, {7}, 7},
                          {10, 3, {8, 2}, 2}, {10, 3, {3, 4}, 3}, {1000, 7, {999, 500, 143}, 143},
                          {1000, 7, {0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.ranges) + ", " +
                     std::to_string(c.kept) + " kept");
        // The vector starts with a value of its own, which must be gone afterwards, even when
        // there is nothing to fill in or the very first index fails.
        std::vector<size_t> values{12345};
        std::string failure;
        try {
            ParallelFillInOrder(values, c.count, c.ranges, [&](size_t, size_t i) {
                if (std::find(c.failing.begin(), c.failing.end(), i) != c.failing.end()) {
                    throw std::runtime_error("failed at " + std::to_string(i));
                }
                return 2 * i;
            });
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        // The number of values kept is also the lowest failing index, so it names the exception
        // expected.
        EXPECT_EQ(failure, c.failing.empty() ? "" : "failed at " + std::to_string(c.kept));
        ASSERT_EQ(values.size(), c.kept);
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i], 2 * i);
        }
    }
}

TEST(ParallelTest, FillingInOrderGivesEachRangeItsOwnNumber) {
    std::vector<size_t> ranges;
    ParallelFillInOrder(ranges, 10, 3, [](size_t range, size_t) { return range; });
    // 10 does not divide by 3, so the ranges hold 3, 3 and 4 values.
    EXPECT_EQ(ranges, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
}

TEST(ParallelTest, ThreadCountComesFromTheEnvironmentWhenItIsAWholeNumber) {
    struct Case {
        const char* value;
        bool fromEnvironment;
    };
    // Zero, a negative number, trailing letters and an empty text are not taken over. For those
    // the test asks only for at least one thread, as the count then does not come from the
    // variable.
    const Case cases[] = {{"1", true}, {"3", true}, {"0", false}, {"-2", false}, {"2x", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The last argument makes setenv overwrite the value left by the case before.
        setenv("TALLYFORGE_THREADS", c.value, 1);
        unsigned count = WorkerThreadCount();
        if (c.fromEnvironment) {
            EXPECT_EQ(std::to_string(count), c.value);
        } else {
            EXPECT_GE(count, 1u);
        }
    }
    unsetenv("TALLYFORGE_THREADS");
}

// Pieces made on several threads reach the taker in the order they were added, batch after batch,
// whatever the number of threads; a failure of the taker comes back from finish().
TEST(ParallelTest, OrderedPiecesAreHandedOnInOrder) {
    for (const char* threads : {"1", "2", "7"}) {
        SCOPED_TRACE(threads);
        setenv("TALLYFORGE_THREADS", threads, 1);
        std::string joined;
        // The taker appends to one string without a lock, so it must never be called by two
        // threads at once.
        OrderedPieces pieces([&joined](std::string& piece) { joined += piece; });
        for (size_t batch = 0; batch < 3; ++batch) {
            // The three rounds add batchSize(), batchSize() + 1 and batchSize() + 2 pieces, so the
            // later ones do not end on a full batch. Each piece carries its round and index, which
            // makes a swapped, lost or repeated piece visible.
            pieces.add(OrderedPieces::batchSize() + batch, [batch](size_t index) {
                return std::to_string(batch) + "." + std::to_string(index) + " ";
            });
        }
        // Pieces may still be on their way until finish() returns, so joined is read only after
        // it.
        pieces.finish();
        std::string expected;
        for (size_t batch = 0; batch < 3; ++batch) {
            for (size_t index = 0; index < OrderedPieces::batchSize() + batch; ++index) {
                expected += std::to_string(batch) + "." + std::to_string(index) + " ";
            }
        }
        EXPECT_EQ(joined, expected);
    }
    unsetenv("TALLYFORGE_THREADS");
    OrderedPieces failing([](std::string& piece) { throw std::runtime_error("cannot take " + piece); });
    // This call stands outside the EXPECT_THROW, so the failure must not come out of add()
    // already.
    failing.add(2, [](size_t index) { return std::to_string(index); });
    EXPECT_THROW(failing.finish(), std::runtime_error);
}

}  // namespace
}  // namespace tallyforge
