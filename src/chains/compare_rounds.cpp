// SPDX-License-Identifier: MIT
#include "chains/compare_rounds.h"

#include <future>
#include <optional>
#include <vector>

#include "chains/command_chains.h"
#include "core/error.h"
#include "core/paths.h"
#include "core/text.h"
#include "loading/load_all.h"
#include "scoring/points.h"
#include "scoring/round_comparison.h"

namespace tallyforge {

namespace {

// What loading the earlier round says, with its folder named; it never writes a template into
// that folder, and a list check there is only reported. While the round loads beside the later
// one (`m_interaction` null) its warnings are held, and tellHeld passes them on after the later
// round's, so that the notes come in one order whichever round is read first.
class EarlierRoundInteraction : public Interaction {
public:
    EarlierRoundInteraction(std::string folder, Interaction* interaction)
        : m_folder(std::move(folder)), m_interaction(interaction) {}

    bool askYesNo(Question, const std::string&, const std::string&) override { return false; }
    void showListComparison(const ListComparison& comparison) override {
        showWarning("the function sizes file does not match the result files (" +
                    std::to_string(comparison.lines.size()) + " differences)");
    }
    void showWarning(const std::string& text) override {
        std::string named = Contains(text, m_folder) ? text : m_folder + ": " + text;
        if (m_interaction) {
            m_interaction->showWarning(named);
        } else {
            m_held.push_back(std::move(named));
        }
    }
    void showProgress(const std::string& stage, long long done, long long total) override {
        if (m_interaction) {
            m_interaction->showProgress(stage + " (earlier round)", done, total);
        }
    }

    void tellHeld(Interaction& interaction) const {
        for (const std::string& warning : m_held) {
            interaction.showWarning(warning);
        }
    }

private:
    std::string m_folder;
    Interaction* m_interaction;
    std::vector<std::string> m_held;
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

namespace {

Workspace LoadRound(const Workspace& later, const std::string& folder, EarlierRoundInteraction& told,
                    const TextLocale& locale) {
    Workspace earlier;
    earlier.settings = later.settings;
    earlier.settings.resultFolder = folder;
    NamingRoundFolder(folder, [&] {
        LoadAll(earlier, told, locale);
        RankAndGetWinners(earlier, told, locale);
        Unheard unheard;
        GivePoints(earlier, AuthorsOfWorkspace(later, unheard));
    });
    return earlier;
}

void Compare(Workspace& workspace, Workspace earlier, double noisePercent, Interaction& interaction) {
    interaction.showProgress("Comparing the rounds", 0, 0);
    workspace.comparison = CompareRounds(std::move(earlier), workspace, noisePercent);
    MarkComputed(workspace, Result::Comparison);
}

}  // namespace

Workspace LoadEarlierRound(const Workspace& later, const std::string& folder, Interaction& interaction,
                           const TextLocale& locale) {
    EarlierRoundInteraction told(folder, &interaction);
    return LoadRound(later, folder, told, locale);
}

void CompareWithEarlierRound(Workspace& workspace, const std::string& folder, double noisePercent,
                             Interaction& interaction, const TextLocale& locale) {
    ForgetComparison(workspace);
    Compare(workspace, LoadEarlierRound(workspace, folder, interaction, locale), noisePercent, interaction);
}

void LoadAndCompareRounds(Workspace& workspace, const std::string& earlierFolder, double noisePercent,
                          Interaction& interaction, const TextLocale& locale,
                          const std::function<void()>& checkLoaded) {
    ForgetComparison(workspace);
    const auto loadLater = [&] {
        NamingRoundFolder(workspace.settings.resultFolder, [&] {
            LoadAll(workspace, interaction, locale);
            if (checkLoaded) {
                checkLoaded();
            }
            RankAndGivePoints(workspace, interaction, locale);
        });
    };
    // Loading the later round may write a sizes template into its folder, which the earlier
    // round must then read as it would after it.
    const std::optional<FileIdentity> later = IdentityOfFile(workspace.settings.resultFolder);
    if (later && later == IdentityOfFile(earlierFolder)) {
        loadLater();
        CompareWithEarlierRound(workspace, earlierFolder, noisePercent, interaction, locale);
        return;
    }
    // Each round's loading keeps only a few cores busy, so the earlier one is read meanwhile, from
    // the later round's settings as they stand before it is loaded.
    Workspace laterSettings;
    laterSettings.settings = workspace.settings;
    EarlierRoundInteraction earlierTold(earlierFolder, nullptr);
    std::future<Workspace> earlier = std::async(
        std::launch::async, [&] { return LoadRound(laterSettings, earlierFolder, earlierTold, locale); });
    loadLater();
    interaction.showProgress("Loading the earlier round", 0, 0);
    Workspace loaded = earlier.get();
    earlierTold.tellHeld(interaction);
    Compare(workspace, std::move(loaded), noisePercent, interaction);
}

}  // namespace tallyforge
