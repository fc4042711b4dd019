// SPDX-License-Identifier: MIT
#include "chains/progress_line.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace tallyforge {
namespace {

using namespace std::chrono_literals;

// A terminal that is a string, and a clock that moves only when told.
class ProgressLineTest : public ::testing::Test {
protected:
    // Hands over what was written since the previous call and empties the stream, so each
    // expectation covers new output alone.
    std::string drawn() {
        std::string text = terminal.str();
        terminal.str("");
        return text;
    }

    std::ostringstream terminal;
    std::chrono::steady_clock::time_point now{};
    // Optional so that a test can destroy the line with reset() and still read what its destructor
    // wrote to `terminal`.
    std::optional<ProgressLine> line{std::in_place, terminal, [this] { return now; }};
};

TEST_F(ProgressLineTest, DrawsInPlaceAtMostOncePerIntervalAndAlwaysTheLatest) {
    line->show("Loading Penryn", 0, 7);
    EXPECT_EQ(drawn(), "\rLoading Penryn 0/7\x1b[K");

    // One millisecond short of the interval since the first drawing: both new stages must be held
    // back, and redrawIfDue must not draw either.
    now += ProgressLine::kInterval - 1ms;
    line->show("Loading Northwood", 1, 7);
    line->show("Ranking", 0, 0);
    line->redrawIfDue();
    EXPECT_EQ(drawn(), "") << "sooner than the interval";

    now += 1ms;
    line->redrawIfDue();
    EXPECT_EQ(drawn(), "\rRanking\x1b[K") << "the last stage, not one of those between";
    now += ProgressLine::kInterval;
    line->redrawIfDue();
    EXPECT_EQ(drawn(), "") << "nothing changed";

    // Destroying a line that is on screen erases it, which leaves the cursor at the start of an
    // empty row.
    line.reset();
    EXPECT_EQ(drawn(), "\r\x1b[K");
}

TEST_F(ProgressLineTest, OtherTextClearsTheLineWhichComesBackAfterIt) {
    line->show("Loading Penryn", 0, 7);
    drawn();
    line->write("warning: no authors\n");
    EXPECT_EQ(drawn(), "\r\x1b[Kwarning: no authors\n");
    line->redrawIfDue();
    EXPECT_EQ(drawn(), "") << "within the interval of the last drawing";
    now += ProgressLine::kInterval;
    line->redrawIfDue();
    EXPECT_EQ(drawn(), "\rLoading Penryn 0/7\x1b[K");
}

TEST_F(ProgressLineTest, ALineNeverDrawnIsNeverCleared) {
    line->write("error\n");
    line.reset();
    EXPECT_EQ(drawn(), "error\n");
}

TEST(RepeatingTest, TicksUntilDestroyed) {
    std::atomic<int> ticks{0};
    {
        Repeating repeating(1ms, [&ticks] { ++ticks; });
        // The deadline turns a timer that never ticks into a failed EXPECT_GE instead of an
        // endless loop.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (ticks < 3 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }
    const int atTheEnd = ticks;
    EXPECT_GE(atTheEnd, 3);
    // Twenty periods long, so a thread that outlived the destructor would show up as a changed
    // count.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks, atTheEnd);
}

}  // namespace
}  // namespace tallyforge
