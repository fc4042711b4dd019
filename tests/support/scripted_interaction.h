// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/interaction.h"

namespace tallyforge::testing {

// Answers questions from a queue (no when it runs dry) and records everything it was asked,
// shown or told.
class ScriptedInteraction : public Interaction {
public:
    explicit ScriptedInteraction(std::deque<bool> answers = {}) : m_answers(std::move(answers)) {}

    bool askYesNo(Question question, const std::string& caption, const std::string& text) override;
    void showListComparison(const ListComparison& comparison) override;
    void showWarning(const std::string& text) override;
    void showProgress(const std::string& stage, long long done, long long total) override;

    struct Asked {
        Question question;
        std::string caption;
        std::string text;
    };
    const std::vector<Asked>& questions() const { return m_questions; }
    const std::vector<ListComparison>& comparisons() const { return m_comparisons; }
    const std::vector<std::string>& warnings() const { return m_warnings; }
    // Every progress report, as "stage done/total".
    const std::vector<std::string>& progress() const { return m_progress; }

private:
    std::deque<bool> m_answers;
    std::vector<Asked> m_questions;
    std::vector<ListComparison> m_comparisons;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_progress;
};

}  // namespace tallyforge::testing
