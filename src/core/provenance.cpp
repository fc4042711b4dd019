// SPDX-License-Identifier: MIT
#include "core/provenance.h"

#include <algorithm>
#include <optional>

#include "core/error.h"
#include "core/workspace.h"

namespace tallyforge {

namespace {

// Tracks which computed results still match what they were made from. Every completed computation
// or in-place change of a computed result takes a new serial from one rising counter, and
// MarkComputed copies the serials of the result's inputs into its stamp. IsCurrent compares those
// copies, and the settings used, with the present ones, and asks the same of each input in turn.
// WhyOutOfDate takes the same path to find a reason to show, and RequireCurrent and
// EnabledCommands use the answers to refuse a write or disable a button. The tables of inputs and
// names are indexed by the value of Result, so their order must match the enum.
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
    Bit(Result::Tables) | Bit(Result::Blended) | Bit(Result::BlendedSizePenalty) | Bit(Result::Winners) |
        Bit(Result::Points),  // Comparison
};

struct ResultName {
    std::string_view name;
    bool plural;
};

// Each result as a message names it.
constexpr std::array<ResultName, kResultCount> kNames{{{"the loaded tables", true},
                                                       {"the blended ranking", false},
                                                       {"the size-penalised ranking", false},
                                                       {"the winners", true},
                                                       {"the points", true},
                                                       {"the speed-versus-size table", false},
                                                       {"the functions to remove", true},
                                                       {"the weights", true},
                                                       {"the comparison", false}}};

std::string NameOf(Result result) {
    return std::string(kNames[static_cast<int>(result)].name);
}

// "the winners are", "the blended ranking is"
std::string SayingOf(Result result) {
    return NameOf(result) + (kNames[static_cast<int>(result)].plural ? " are" : " is");
}

// The spaces on both sides are part of the text, because callers join it directly between two
// words.
const char* WasOrWere(Result result) {
    return kNames[static_cast<int>(result)].plural ? " were " : " was ";
}

std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// The results whose table the user edits together with other views computed with it.
bool HasOtherViews(Result result) {
    return result == Result::SpeedVersusSize || result == Result::FunctionsToRemove;
}

// Must name the same results whose computation depends on the setting: ChangedSetting ignores a
// change of it for the others.
bool ReadsExcludeRtl(Result result) {
    return result == Result::Winners || result == Result::SpeedVersusSize;
}

Stamp& StampOf(Workspace& workspace, Result result) {
    return workspace.provenance.stamps[static_cast<int>(result)];
}

const Stamp& StampOf(const Workspace& workspace, Result result) {
    return workspace.provenance.stamps[static_cast<int>(result)];
}

// Visits the inputs in enum order, so the tables come first. WhyOutOfDate relies on this to report
// the earliest cause among the direct inputs.
template <typename Visit>
void ForEachInput(Result result, Visit visit) {
    for (int input = 0; input < kResultCount; ++input) {
        // For Points the mask is binary 1010, so inputs 1 (Blended) and 3 (Winners) are visited.
        if (kInputs[static_cast<int>(result)] & (1U << input)) {
            visit(static_cast<Result>(input));
        }
    }
}

// What of `results` is not current, as a message names it; nothing when all are.
std::optional<std::string> FirstNotCurrent(const Workspace& workspace, std::span<const Result> results) {
    // The first result in the caller's order that fails is the one named, so a list should put the
    // earlier results first.
    for (Result result : results) {
        if (!IsCurrent(workspace, result)) {
            return SayingOf(result);
        }
    }
    // IsCurrent doesn't look at the speed-up flags, so they are checked here, and only when the
    // tables are among the results asked for.
    if (std::find(results.begin(), results.end(), Result::Tables) != results.end()) {
        for (int target = 0; target < kTargetCount; ++target) {
            if (IsSpeedUpOutOfDate(workspace, static_cast<TargetIndex>(target))) {
                return "the speed-up over RTL of " + std::string(kTargets[target].caption) + " is";
            }
        }
    }
    return std::nullopt;
}

// Why a setting that `result` was computed with no longer holds; empty while all hold.
std::string ChangedSetting(const Workspace& workspace, Result result, const Stamp& stamp) {
    switch (result) {
        case Result::Tables:
            return stamp.folder == workspace.settings.resultFolder
                       ? std::string()
                       : "Another folder was chosen after these were loaded";
        case Result::BlendedSizePenalty:
            return stamp.penaltyForSize == workspace.rankings.penaltyForSize
                       ? std::string()
                       : "The penalty for size was changed after these were computed";
        default:
            // A result that doesn't read the setting never goes out of date through it.
            return !ReadsExcludeRtl(result) ||
                           stamp.excludeRtlFunction == workspace.settings.excludeRtlFunction
                       ? std::string()
                       : "\"Exclude RTL Function\" was changed after these were computed";
    }
}

// Why `input`, which a result was computed from when its serial was `used`, no longer is
// what it was then.
std::string ChangedInput(const Workspace& workspace, Result input, long long used) {
    const Stamp& now = StampOf(workspace, input);
    // The input itself was not replaced, so the cause lies further back and its own reason is
    // passed on. Say Blended has serial 2, made from tables 1, and Points was made from Blended 2.
    // When the tables are loaded again as 6, Points still finds Blended at 2, and the answer comes
    // from Blended, which finds 6 instead of 1.
    if (now.serial == used) {
        return WhyOutOfDate(workspace, input);
    }
    if (now.serial == 0) {
        return Capitalised(NameOf(input)) + WasOrWere(input) + "emptied after these were computed";
    }
    if (input == Result::Tables) {
        // MarkChanged sets the edited flag and a full load clears it, which tells the two cases
        // apart.
        return now.edited ? "A single file was loaded after these were computed"
                          : "The folder was loaded again after these were computed";
    }
    return now.edited
               ? "A cell of " + NameOf(input) + " was edited after these were computed"
               : Capitalised(NameOf(input)) + WasOrWere(input) + "computed again after these were computed";
}

// Whether `input` is current and what it was when the result stamped `stamp` was computed.
bool InputStillHolds(const Workspace& workspace, const Stamp& stamp, Result input) {
    // Both tests are needed: the serial shows that the input was replaced or edited, and IsCurrent
    // shows that something before it has changed while its serial stayed the same.
    return StampOf(workspace, input).serial == stamp.inputs[static_cast<int>(input)] &&
           IsCurrent(workspace, input);
}

}  // namespace

std::string WhyOutOfDate(const Workspace& workspace, Result result) {
    if (!IsOutOfDate(workspace, result)) {
        return {};
    }
    const Stamp& stamp = StampOf(workspace, result);
    // Comes first because MarkStarted has cleared the rest of the stamp; its empty folder or zero
    // serials would otherwise yield a misleading reason.
    if (stamp.unfinished) {
        return "The last calculation of these failed before it ended";
    }
    // Settings and inputs may all still hold after such an edit, so the steps below could find no
    // reason.
    if (stamp.outOfStep) {
        return "A cell of the table was edited after the rest of the page was computed with it";
    }
    std::string why = ChangedSetting(workspace, result, stamp);
    ForEachInput(result, [&](Result input) {
        // ForEachInput can't stop early, so the test for an empty text keeps the first reason
        // found and leaves later inputs unexamined.
        if (why.empty() && !InputStillHolds(workspace, stamp, input)) {
            why = ChangedInput(workspace, input, stamp.inputs[static_cast<int>(input)]);
        }
    });
    return why;
}

void MarkStarted(Workspace& workspace, Result result) {
    Stamp& stamp = StampOf(workspace, result);
    // The serial falls back to 0, which no longer matches what dependent results recorded, so they
    // stop being current as soon as the command starts.
    stamp = Stamp();
    stamp.unfinished = true;
}

void MarkComputed(Workspace& workspace, Result result) {
    Stamp stamp;
    // The counter is shared by all results and only rises, so a recomputed result never gets back
    // a serial that a dependent recorded earlier.
    stamp.serial = ++workspace.provenance.lastSerial;
    ForEachInput(result, [&](Result input) {
        // Inputs that the result doesn't read keep 0 here and are not compared later.
        stamp.inputs[static_cast<int>(input)] = StampOf(workspace, input).serial;
    });
    // The settings are recorded for every result alike; ChangedSetting compares just those that
    // matter to the one asked about.
    stamp.folder = workspace.settings.resultFolder;
    stamp.penaltyForSize = workspace.rankings.penaltyForSize;
    stamp.excludeRtlFunction = workspace.settings.excludeRtlFunction;
    // Replacing the whole stamp also clears the unfinished, edited and out-of-step marks, and for
    // the tables the speed-up flags.
    StampOf(workspace, result) = std::move(stamp);
}

const RoundComparison* CurrentComparison(const Workspace& workspace) {
    return workspace.comparison && IsCurrent(workspace, Result::Comparison) ? &*workspace.comparison
                                                                            : nullptr;
}

void MarkLoadedFrom(Workspace& workspace, const std::string& folder) {
    MarkComputed(workspace, Result::Tables);
    // Must follow MarkComputed, which has just stamped the folder setting. If the setting changed
    // during the load, the stamp now differs from it and the tables are not current.
    StampOf(workspace, Result::Tables).folder = folder;
}

// A default stamp has serial 0 and is not unfinished, so the result counts as neither current nor
// out of date.
void MarkEmptied(Workspace& workspace, Result result) {
    StampOf(workspace, result) = Stamp{};
}

void MarkChanged(Workspace& workspace, Result result) {
    // A result that was not computed keeps serial 0, so an edit can't make it look computed.
    // Otherwise the new serial puts dependents out of date, while the recorded inputs stay and the
    // result itself can remain current.
    if (Stamp& stamp = StampOf(workspace, result); stamp.serial != 0) {
        stamp.serial = ++workspace.provenance.lastSerial;
        stamp.edited = true;
    }
}

void MarkCellEdited(Workspace& workspace, Result result) {
    MarkChanged(workspace, result);
    // For a result without other views this sets the mark to false, so an edited Blended can stay
    // current while what was computed from it does not.
    StampOf(workspace, result).outOfStep = HasOtherViews(result) && StampOf(workspace, result).serial != 0;
}

void MarkSpeedUpOutOfDate(Workspace& workspace, TargetIndex target) {
    // The flags live in the stamp of the tables, so MarkStarted, MarkComputed and MarkEmptied on
    // the tables reset them for all targets.
    StampOf(workspace, Result::Tables).speedUpsOutOfDate[target] = true;
}

void MarkSpeedUpComputed(Workspace& workspace, TargetIndex target) {
    StampOf(workspace, Result::Tables).speedUpsOutOfDate[target] = false;
}

bool IsSpeedUpOutOfDate(const Workspace& workspace, TargetIndex target) {
    return StampOf(workspace, Result::Tables).speedUpsOutOfDate[target];
}

// The check recurses through InputStillHolds. It ends because each result reads only results
// before it in the enum, and the tables read none.
bool IsCurrent(const Workspace& workspace, Result result) {
    const Stamp& stamp = StampOf(workspace, result);
    if (stamp.serial == 0 || stamp.outOfStep || !ChangedSetting(workspace, result, stamp).empty()) {
        return false;
    }
    bool current = true;
    ForEachInput(result,
                 [&](Result input) { current = current && InputStillHolds(workspace, stamp, input); });
    return current;
}

bool IsOutOfDate(const Workspace& workspace, Result result) {
    const Stamp& stamp = StampOf(workspace, result);
    // A result that was never computed or was emptied is not out of date, since it has nothing old
    // to show; one left unfinished is, although its serial is 0.
    return (stamp.serial != 0 || stamp.unfinished) && !IsCurrent(workspace, result);
}

namespace {

bool AllCurrent(const Workspace& workspace, std::span<const Result> results) {
    return !FirstNotCurrent(workspace, results);
}

}  // namespace

void RequireCurrent(const Workspace& workspace, std::span<const Result> results, std::string_view what) {
    if (const std::optional<std::string> saying = FirstNotCurrent(workspace, results)) {
        // The saying already ends in "is" or "are", so the text reads on as "the winners are out
        // of date or missing".
        throw Error(std::string(what) + " was not written: " + *saying +
                    " out of date or missing. Run \"Do All\", or \"Load All\" and \"Get Winners\", first");
    }
}

EnabledButtons EnabledCommands(const Workspace& workspace) {
    const bool loaded = IsCurrent(workspace, Result::Tables);
    const bool blended = IsCurrent(workspace, Result::Blended);
    const bool winners = IsCurrent(workspace, Result::Winners);
    // Testing one result is enough where it implies the others: a current size-penalised ranking
    // means that the tables and the blended ranking, both read by the winners, are current too.
    // The workbook's list also brings in the speed-ups of the targets.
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
