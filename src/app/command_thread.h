// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "core/interaction.h"

class QObject;

namespace tallyforge {

// Passes a command's questions, warnings and progress on to `answers` on the thread that
// `window` lives on, from whichever thread the command asks, and waits for each to be
// answered there; on that thread itself it asks at once. What the answer throws reaches the
// command.
class WindowThreadInteraction : public Interaction {
public:
    WindowThreadInteraction(QObject& window, Interaction& answers) : m_window(window), m_answers(answers) {}

    bool askYesNo(Question question, const std::string& caption, const std::string& text) override;
    void showListComparison(const ListComparison& comparison) override;
    void showWarning(const std::string& text) override;
    void showProgress(const std::string& stage, long long done, long long total) override;

private:
    void onWindowThread(const std::function<void()>& call);

    QObject& m_window;
    Interaction& m_answers;
};

// Runs `command` on a thread of its own while this thread goes on handling its events
// (painting, timers, the calls of a WindowThreadInteraction), and returns once it has ended,
// throwing what it threw.
void RunBesideTheEventLoop(const std::function<void()>& command);

}  // namespace tallyforge
