// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/interaction.h"
#include "core/workspace.h"

namespace tallyforge {

// Writes a challenge "Fill" of `functionCount` functions into `folder` (which must exist): six
// result files, the function sizes file and an authors file "Authors.Ini" listing every author.
// Every function is measured on every target; one in forty names differs from the one before
// it only in letter case. The figures spread over five decades, as measurements do, so that
// most figures of a large file are distinct. The same challenge for the same count on every run.
// The later round is version 1.1 of the same challenge: every figure moved by up to 5% either
// way, and one function in fifty replaced by a new one.
enum class GeneratedRound { First, Later };
void WriteGeneratedChallenge(const std::string& folder, int functionCount,
                             GeneratedRound round = GeneratedRound::First);

// Says no to every question and shows nothing, as the batch mode does.
class QuietInteraction : public Interaction {
public:
    bool askYesNo(Question, const std::string&, const std::string&) override { return false; }
    void showListComparison(const ListComparison&) override {}
    void showWarning(const std::string&) override {}
};

// A generated challenge in a temporary folder of its own, removed with the object, and a
// workspace pointed at it and at its authors file.
class GeneratedChallengeFolder {
public:
    GeneratedChallengeFolder(const std::string& name, int functionCount);
    ~GeneratedChallengeFolder();
    GeneratedChallengeFolder(const GeneratedChallengeFolder&) = delete;
    GeneratedChallengeFolder& operator=(const GeneratedChallengeFolder&) = delete;

    Workspace workspace;

private:
    std::string m_folder;
};

// The generated challenge of 10,000 functions, loaded from its folder by "Load All" and scored
// once by the bottom bar's "Get Winners" chain.
Workspace& ScoredChallenge();

}  // namespace tallyforge
