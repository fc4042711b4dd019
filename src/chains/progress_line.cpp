// SPDX-License-Identifier: MIT
#include "chains/progress_line.h"

#include <utility>

namespace tallyforge {

namespace {

// ECMA-48 "erase in line" from the cursor to its end.
constexpr std::string_view kClearToEnd = "\x1b[K";

}  // namespace

// Keeps a reference to the stream, which must outlive this object. The clock is passed in, so a
// caller can decide what time it is.
ProgressLine::ProgressLine(std::ostream& terminal, Clock now) : m_terminal(terminal), m_now(std::move(now)) {}

ProgressLine::~ProgressLine() {
    const std::lock_guard lock(m_mutex);
    clear();
}

void ProgressLine::show(std::string_view stage, long long done, long long total) {
    const std::lock_guard lock(m_mutex);
    m_text = stage;
    if (total > 0) {
        m_text += ' ' + std::to_string(done) + '/' + std::to_string(total);
    }
    m_changed = true;
    drawIfDue();
}

void ProgressLine::redrawIfDue() {
    const std::lock_guard lock(m_mutex);
    drawIfDue();
}

void ProgressLine::write(std::string_view text) {
    const std::lock_guard lock(m_mutex);
    // Leaves m_lastDrawn alone, so the line returns 250 ms after it was last drawn, not after this
    // text.
    clear();
    m_terminal << text << std::flush;
    // The line comes back below the text once the interval allows.
    m_changed = !m_text.empty();
}

// The caller must hold m_mutex, which can't be locked twice by one thread; the same goes for
// clear(). The first drawing has no earlier time to wait for.
void ProgressLine::drawIfDue() {
    const auto now = m_now();
    if (!m_changed || (m_lastDrawn && now - *m_lastDrawn < kInterval)) {
        return;
    }
    m_terminal << '\r' << m_text << kClearToEnd << std::flush;
    m_changed = false;
    m_visible = true;
    m_lastDrawn = now;
}

void ProgressLine::clear() {
    if (m_visible) {
        m_terminal << '\r' << kClearToEnd << std::flush;
        m_visible = false;
    }
}

Repeating::Repeating(std::chrono::milliseconds period, std::function<void()> tick)
    : m_thread([this, period, tick = std::move(tick)](std::stop_token stop) {
          std::unique_lock lock(m_mutex);
          while (true) {
              // The condition is never true, so the wait ends by the period or by a stop request,
              // which wakes it at once. The stop is checked before the tick, so destruction during
              // a wait brings no further tick.
              m_wake.wait_for(lock, stop, period, [] { return false; });
              if (stop.stop_requested()) {
                  return;
              }
              tick();
          }
      }) {}

}  // namespace tallyforge
