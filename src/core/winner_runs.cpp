// SPDX-License-Identifier: MIT
#include "core/winner_runs.h"

namespace tallyforge {

std::vector<std::string> SummaryLines(const std::optional<std::vector<WinnerRun>>& runs) {
    if (!runs) {
        return {};
    }
    // A table that was calculated but has no runs still gets its heading.
    std::vector<std::string> lines{std::string(kSpeedVersusSizeHeading)};
    lines.reserve(runs->size() + 1);
    for (const WinnerRun& run : *runs) {
        lines.push_back(std::to_string(run.firstPenalty) + "-" + std::to_string(run.lastPenalty) + "\t" +
                        run.winner + "\t" + std::to_string(run.size) + "\t" + std::to_string(run.speed) +
                        "\t" + std::to_string(run.relativeSpeed));
    }
    return lines;
}

const std::vector<WinnerRun>& RunsOrNone(const std::optional<std::vector<WinnerRun>>& runs) {
    // Static because a reference to it is returned. The other result refers into `runs`, so the
    // caller must keep that optional alive and unchanged while using the list.
    static const std::vector<WinnerRun> kNone;
    return runs ? *runs : kNone;
}

}  // namespace tallyforge
