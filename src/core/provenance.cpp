#include "core/provenance.h"

#include <algorithm>
#include <optional>

#include "core/error.h"
#include "core/workspace.h"

namespace tallyforge {

namespace {

constexpr unsigned Bit(Result result) {
    return 1U << static_cast<int>(result);
}

// The results each result is computed from.
constexpr std::array<unsigned, kResultCount> kInputs{
    0,                                                                             // Tables
    Bit(Result::Tables),                                                           // Blended
    Bit(Result::Tables) | Bit(Result::Blended),                                    // BlendedSizePenalty
    Bit(Result::Tables) | Bit(Result::Blended) | Bit(Result::BlendedSizePenalty),  // Winners
    Bit(Result::Blended) | Bit(Result::Winners),                                   // Points
    Bit(Result::Tables) | Bit(Result::Blended),                                    // SpeedVersusSize
    Bit(Result::Tables) | Bit(Result::Blended) | Bit(Result::BlendedSizePenalty) |
        Bit(Result::Winners),  // FunctionsToRemove
    Bit(Result::Tables),       // SubBenchWeights
};

// Each result as a message names it.
constexpr std::array<std::string_view, kResultCount> kSayings{"the loaded tables are",
                                                              "the blended ranking is",
                                                              "the size-penalised ranking is",
                                                              "the winners are",
                                                              "the points are",
                                                              "the speed-versus-size table is",
                                                              "the functions to remove are",
                                                              "the weights are"};

bool ReadsExcludeRtl(Result result) {
    return result == Result::Winners || result == Result::SpeedVersusSize;
}

Stamp& StampOf(Workspace& workspace, Result result) {
    return workspace.provenance.stamps[static_cast<int>(result)];
}

const Stamp& StampOf(const Workspace& workspace, Result result) {
    return workspace.provenance.stamps[static_cast<int>(result)];
}

template <typename Visit>
void ForEachInput(Result result, Visit visit) {
    for (int input = 0; input < kResultCount; ++input) {
        if (kInputs[static_cast<int>(result)] & (1U << input)) {
            visit(static_cast<Result>(input));
        }
    }
}

// What of `results` is not current, as a message names it; nothing when all are.
std::optional<std::string> FirstNotCurrent(const Workspace& workspace, std::span<const Result> results) {
    for (Result result : results) {
        if (!IsCurrent(workspace, result)) {
            return std::string(kSayings[static_cast<int>(result)]);
        }
    }
    if (std::find(results.begin(), results.end(), Result::Tables) != results.end()) {
        for (int target = 0; target < kTargetCount; ++target) {
            if (IsSpeedUpOutOfDate(workspace, static_cast<TargetIndex>(target))) {
                return "the speed-up over RTL of " + std::string(kTargets[target].caption) + " is";
            }
        }
    }
    return std::nullopt;
}

bool SettingsStillHold(const Workspace& workspace, Result result, const Stamp& stamp) {
    switch (result) {
        case Result::Tables:
            return stamp.folder == workspace.settings.resultFolder;
        case Result::BlendedSizePenalty:
            return stamp.penaltyForSize == workspace.rankings.penaltyForSize;
        default:
            return !ReadsExcludeRtl(result) ||
                   stamp.excludeRtlFunction == workspace.settings.excludeRtlFunction;
    }
}

}  // namespace

void MarkStarted(Workspace& workspace, Result result) {
    Stamp& stamp = StampOf(workspace, result);
    stamp = Stamp();
    stamp.unfinished = true;
}

void MarkComputed(Workspace& workspace, Result result) {
    Stamp stamp;
    stamp.serial = ++workspace.provenance.lastSerial;
    ForEachInput(result, [&](Result input) {
        stamp.inputs[static_cast<int>(input)] = StampOf(workspace, input).serial;
    });
    stamp.folder = workspace.settings.resultFolder;
    stamp.penaltyForSize = workspace.rankings.penaltyForSize;
    stamp.excludeRtlFunction = workspace.settings.excludeRtlFunction;
    StampOf(workspace, result) = std::move(stamp);
}

void MarkLoadedFrom(Workspace& workspace, const std::string& folder) {
    MarkComputed(workspace, Result::Tables);
    StampOf(workspace, Result::Tables).folder = folder;
}

void MarkEmptied(Workspace& workspace, Result result) {
    StampOf(workspace, result) = Stamp{};
}

void MarkChanged(Workspace& workspace, Result result) {
    if (Stamp& stamp = StampOf(workspace, result); stamp.serial != 0) {
        stamp.serial = ++workspace.provenance.lastSerial;
    }
}

void MarkSpeedUpOutOfDate(Workspace& workspace, TargetIndex target) {
    StampOf(workspace, Result::Tables).speedUpsOutOfDate[target] = true;
}

void MarkSpeedUpComputed(Workspace& workspace, TargetIndex target) {
    StampOf(workspace, Result::Tables).speedUpsOutOfDate[target] = false;
}

bool IsSpeedUpOutOfDate(const Workspace& workspace, TargetIndex target) {
    return StampOf(workspace, Result::Tables).speedUpsOutOfDate[target];
}

bool IsCurrent(const Workspace& workspace, Result result) {
    const Stamp& stamp = StampOf(workspace, result);
    if (stamp.serial == 0 || !SettingsStillHold(workspace, result, stamp)) {
        return false;
    }
    bool current = true;
    ForEachInput(result, [&](Result input) {
        current = current && StampOf(workspace, input).serial == stamp.inputs[static_cast<int>(input)] &&
                  IsCurrent(workspace, input);
    });
    return current;
}

bool IsOutOfDate(const Workspace& workspace, Result result) {
    const Stamp& stamp = StampOf(workspace, result);
    return (stamp.serial != 0 || stamp.unfinished) && !IsCurrent(workspace, result);
}

namespace {

bool AllCurrent(const Workspace& workspace, std::span<const Result> results) {
    return !FirstNotCurrent(workspace, results);
}

}  // namespace

void RequireCurrent(const Workspace& workspace, std::span<const Result> results, std::string_view what) {
    if (const std::optional<std::string> saying = FirstNotCurrent(workspace, results)) {
        throw Error(std::string(what) + " was not written: " + *saying +
                    " out of date or missing. Run \"Do All\", or \"Load All\" and \"Get Winners\", first");
    }
}

EnabledButtons EnabledCommands(const Workspace& workspace) {
    const bool loaded = IsCurrent(workspace, Result::Tables);
    const bool blended = IsCurrent(workspace, Result::Blended);
    const bool winners = IsCurrent(workspace, Result::Winners);
    return {
        .rankAndGivePoints = loaded,
        .createSpreadsheets = AllCurrent(workspace, kWorkbookResults),
        .calculateBlended = loaded,
        .calculateBlendedSizePenalty = blended,
        .getWinners = IsCurrent(workspace, Result::BlendedSizePenalty),
        .givePoints = winners,
        .calculateSpeedVersusSize = blended,
        .findFunctionsToRemove = winners,
    };
}

}  // namespace tallyforge
