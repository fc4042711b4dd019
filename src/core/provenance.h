// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/round_comparison.h"
#include "core/targets.h"

namespace tallyforge {

struct Workspace;

// The results the commands compute, each from some of those before it.
enum class Result {
    Tables,  // the target tables, the function sizes and the penalty field, from one folder
    Blended,
    BlendedSizePenalty,
    Winners,
    Points,
    SpeedVersusSize,
    FunctionsToRemove,
    SubBenchWeights,
    Comparison,  // with an earlier round, of the tables, rankings, winners and points
};
inline constexpr int kResultCount = 9;

// What one result was computed from: the serial that each result it read had then, and the
// settings it used. A result is current while all of them still hold.
struct Stamp {
    long long serial = 0;     // 0: not computed, or emptied since
    bool unfinished = false;  // its command wrote part of it and then failed
    bool edited = false;      // changed in place since it was computed (MarkChanged)
    bool outOfStep = false;   // a cell edited in a table that was computed with other views of it
    std::array<long long, kResultCount> inputs{};
    std::string folder;  // Tables
    // Tables: the targets whose speed-up field shows what an earlier table gave.
    std::array<bool, kTargetCount> speedUpsOutOfDate{};
    std::string penaltyForSize;       // BlendedSizePenalty
    bool excludeRtlFunction = false;  // Winners, SpeedVersusSize
};

struct Provenance {
    long long lastSerial = 0;
    std::array<Stamp, kResultCount> stamps;
};

// The commands record what they do to their result: a command starts by MarkStarted (so that
// a failure leaves it not current) and ends by MarkComputed, which stamps it with its inputs
// as they stand. MarkEmptied: its tables were emptied. MarkChanged: it was edited in place (a
// single file loaded into the tables), so everything computed from it is out of date.
void MarkStarted(Workspace& workspace, Result result);
void MarkComputed(Workspace& workspace, Result result);
void MarkEmptied(Workspace& workspace, Result result);
void MarkChanged(Workspace& workspace, Result result);
// A cell of the result's table was edited by the user. What reads the table is out of date, and
// so is the result itself where the table was computed together with other views of it (the
// speed-versus-size summary and chart, the text of the functions that can be removed).
void MarkCellEdited(Workspace& workspace, Result result);
// Load All ends by MarkLoadedFrom: the tables are stamped with the folder they were read from,
// which need not be the folder setting when the command ends: then they are not current, and
// nothing made of them is written where the setting points.
void MarkLoadedFrom(Workspace& workspace, const std::string& folder);

// A single file loaded into a target's table leaves the target's speed-up field with the text
// the table before it gave, out of date until it is worked out again. Load All works out every
// one.
void MarkSpeedUpOutOfDate(Workspace& workspace, TargetIndex target);
void MarkSpeedUpComputed(Workspace& workspace, TargetIndex target);
bool IsSpeedUpOutOfDate(const Workspace& workspace, TargetIndex target);

// Computed, and every input it was computed from is current and unchanged since.
bool IsCurrent(const Workspace& workspace, Result result);
// Shows something that is not current: computed from inputs that have changed, or left
// unfinished by a failure.
bool IsOutOfDate(const Workspace& workspace, Result result);
// Why the result is out of date, as one sentence without its full stop ("The folder was loaded
// again after these were computed"); empty when it is not out of date.
std::string WhyOutOfDate(const Workspace& workspace, Result result);

// What the workbook's sheets show.
inline constexpr std::array kWorkbookResults{Result::Tables, Result::Blended, Result::BlendedSizePenalty,
                                             Result::Winners, Result::Points};

// workspace.comparison while it shows this round as it stands (Result::Comparison is current);
// else null.
const RoundComparison* CurrentComparison(const Workspace& workspace);

// Throws "<what> was not written: <result> is out of date or missing. ..." unless every one of
// `results` is current, and so is each target's speed-up when the tables are among them.
void RequireCurrent(const Workspace& workspace, std::span<const Result> results, std::string_view what);

// The commands whose button can be disabled: each is enabled exactly when everything it reads
// is current. The chains that load first are always enabled.
struct EnabledButtons {
    bool rankAndGivePoints = false;            // CalcWinnerButton
    bool createSpreadsheets = false;           // CreateSpreadsheetsButton
    bool calculateBlended = false;             // CalculateBlendedButton
    bool calculateBlendedSizePenalty = false;  // CalculateBlendedSizePenaltyButton
    bool getWinners = false;                   // GetWinnersButton
    bool givePoints = false;                   // GivePointsButton
    bool calculateSpeedVersusSize = false;     // CalculateSpeedVersusSizeTableButton
    bool findFunctionsToRemove = false;        // RunButton

    bool operator==(const EnabledButtons&) const = default;
};
EnabledButtons EnabledCommands(const Workspace& workspace);

}  // namespace tallyforge
