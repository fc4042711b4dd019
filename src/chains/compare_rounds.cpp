// SPDX-License-Identifier: MIT
#include "chains/compare_rounds.h"

#include "chains/command_chains.h"
#include "core/error.h"
#include "core/text.h"
#include "loading/load_all.h"
#include "scoring/points.h"
#include "scoring/round_comparison.h"

namespace tallyforge {

namespace {

// What loading the earlier round says, passed on with its folder named; it never writes a
// template into that folder, and a list check there is only reported.
class EarlierRoundInteraction : public Interaction {
public:
    EarlierRoundInteraction(std::string folder, Interaction& interaction)
        : m_folder(std::move(folder)), m_interaction(interaction) {}

    bool askYesNo(Question, const std::string&, const std::string&) override { return false; }
    void showListComparison(const ListComparison& comparison) override {
        showWarning("the function sizes file does not match the result files (" +
                    std::to_string(comparison.lines.size()) + " differences)");
    }
    void showWarning(const std::string& text) override {
        m_interaction.showWarning(Contains(text, m_folder) ? text : m_folder + ": " + text);
    }
    void showProgress(const std::string& stage, long long done, long long total) override {
        m_interaction.showProgress(stage + " (earlier round)", done, total);
    }

private:
    std::string m_folder;
    Interaction& m_interaction;
};

// Takes no warnings: the later round's authors file has said its own already.
class Unheard : public Interaction {
public:
    bool askYesNo(Question, const std::string&, const std::string&) override { return false; }
    void showListComparison(const ListComparison&) override {}
    void showWarning(const std::string&) override {}
};

// The comparison before is gone once another is begun, so that one that fails shows none.
void ForgetComparison(Workspace& workspace) {
    workspace.comparison.reset();
    MarkEmptied(workspace, Result::Comparison);
}

}  // namespace

void NamingRoundFolder(const std::string& folder, const std::function<void()>& body) {
    try {
        body();
    } catch (Error& error) {
        if (!Contains(error.message(), folder) && !Contains(error.where(), folder)) {
            error.setWhere(error.where().empty() ? folder : folder + ", " + error.where());
        }
        throw;
    }
}

Workspace LoadEarlierRound(const Workspace& later, const std::string& folder, Interaction& interaction,
                           const TextLocale& locale) {
    Workspace earlier;
    earlier.settings = later.settings;
    earlier.settings.resultFolder = folder;
    EarlierRoundInteraction told(folder, interaction);
    NamingRoundFolder(folder, [&] {
        LoadAll(earlier, told, locale);
        RankAndGetWinners(earlier, told, locale);
        Unheard unheard;
        GivePoints(earlier, AuthorsOfWorkspace(later, unheard));
    });
    return earlier;
}

void CompareWithEarlierRound(Workspace& workspace, const std::string& folder, double noisePercent,
                             Interaction& interaction, const TextLocale& locale) {
    ForgetComparison(workspace);
    Workspace earlier = LoadEarlierRound(workspace, folder, interaction, locale);
    interaction.showProgress("Comparing the rounds", 0, 0);
    workspace.comparison = CompareRounds(std::move(earlier), workspace, noisePercent);
    MarkComputed(workspace, Result::Comparison);
}

void LoadAndCompareRounds(Workspace& workspace, const std::string& earlierFolder, double noisePercent,
                          Interaction& interaction, const TextLocale& locale,
                          const std::function<void()>& checkLoaded) {
    ForgetComparison(workspace);
    NamingRoundFolder(workspace.settings.resultFolder, [&] {
        LoadAll(workspace, interaction, locale);
        if (checkLoaded) {
            checkLoaded();
        }
        RankAndGivePoints(workspace, interaction, locale);
    });
    CompareWithEarlierRound(workspace, earlierFolder, noisePercent, interaction, locale);
}

}  // namespace tallyforge
