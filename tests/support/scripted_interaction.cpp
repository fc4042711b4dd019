#include "support/scripted_interaction.h"

namespace tallyforge::testing {

bool ScriptedInteraction::askYesNo(const std::string& caption, const std::string& text) {
    m_questions.push_back({caption, text});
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

}  // namespace tallyforge::testing
