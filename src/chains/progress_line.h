// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

namespace tallyforge {

// One line on a terminal that says what a long run is doing, drawn in place: a carriage
// return, the text, then clear to the end of the line. It is drawn at most once per kInterval;
// a change that comes sooner waits for redrawIfDue(), which a Repeating calls, so the line
// never goes on showing a quick stage while a long one runs. Other text for the terminal goes
// through write(), which clears the line first. The destructor clears it too. Safe to use
// from two threads.
class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kInterval{250};

    explicit ProgressLine(std::ostream& terminal, Clock now = std::chrono::steady_clock::now);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // "Loading Penryn 2/7"; without the count when `total` is 0.
    void show(std::string_view stage, long long done, long long total);
    void redrawIfDue();
    void write(std::string_view text);

private:
    void drawIfDue();
    void clear();

    std::ostream& m_terminal;
    Clock m_now;
    std::mutex m_mutex;
    std::string m_text;
    bool m_changed = false;  // since it was last drawn
    bool m_visible = false;
    std::optional<std::chrono::steady_clock::time_point> m_lastDrawn;
};

// Calls `tick` every `period` on a thread of its own until it is destroyed.
class Repeating {
public:
    Repeating(std::chrono::milliseconds period, std::function<void()> tick);

private:
    std::condition_variable_any m_wake;
    std::mutex m_mutex;
    std::jthread m_thread;  // last: stopped and joined before the others go
};

}  // namespace tallyforge
