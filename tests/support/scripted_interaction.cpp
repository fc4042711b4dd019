// SPDX-License-Identifier: MIT
#include "support/scripted_interaction.h"

namespace tallyforge::testing {

// Stands in for the user: each call is recorded, and a question takes the next answer from the
// front of the queue, being logged even when no answer is left.
bool ScriptedInteraction::askYesNo(Question question, const std::string& caption, const std::string& text) {
    m_questions.push_back({question, caption, text});
    if (m_answers.empty()) {
        return false;
    }
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void ScriptedInteraction::showListComparison(const ListComparison& comparison) {
    m_comparisons.push_back(comparison);
}

void ScriptedInteraction::showWarning(const std::string& text) {
    m_warnings.push_back(text);
}

void ScriptedInteraction::showProgress(const std::string& stage, long long done, long long total) {
    // Stage "Load" with 3 of 10 becomes "Load 3/10".
    m_progress.push_back(stage + ' ' + std::to_string(done) + '/' + std::to_string(total));
}

}  // namespace tallyforge::testing
