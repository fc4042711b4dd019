// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyforge {

// What an earlier round (OLD) and a later one (NEW) of the same challenge show side by side.
// Every change is signed so that a positive one is an improvement, whichever way the
// challenge is scored.

// Where a function stood in one ranking of one round.
struct Standing {
    int rank = 0;                   // 1 for the first row
    long long figure = 0;           // a target's benchmark figure, a blended Total
    std::optional<double> speedUp;  // over the round's RTL function; above 1 beats it
};

enum class ChangeKind : uint8_t {
    Improved,     // better by more than the noise band
    Worse,        // worse by more than the noise band
    WithinNoise,  // "~"
    New,          // only in NEW
    Gone,         // only in OLD
    CaseRenamed,  // a function of OLD that NEW names again in other letter case
};

// The function names of a comparison, each text kept once for all its rankings.
class NameTable {
public:
    void reserve(size_t names, size_t textBytes) {
        m_starts.reserve(names + 1);
        m_text.reserve(textBytes);
    }
    uint32_t add(std::string_view name);
    std::string_view operator[](uint32_t index) const {
        return std::string_view(m_text).substr(m_starts[index], m_starts[index + 1] - m_starts[index]);
    }
    uint32_t size() const { return static_cast<uint32_t>(m_starts.size() - 1); }

private:
    std::string m_text;
    std::vector<size_t> m_starts{0};  // and the end of the last
};

// A change as the comparison keeps it, small because a ranking holds one for each function;
// DetailsOf gives its standings and its change in percent.
struct FunctionChange {
    static constexpr uint32_t kNoName = UINT32_MAX;
    uint32_t name = 0;           // in the comparison's names: as NEW names it; as OLD did for one gone
    uint32_t oldName = kNoName;  // as OLD named it, for a case-only rename
    int rankBefore = 0;          // 0 for a function not in OLD
    int rankAfter = 0;           // 0 for a function not in NEW
    int32_t figureBefore = 0;    // as a table's cell holds it
    int32_t figureAfter = 0;
    ChangeKind kind = ChangeKind::WithinNoise;
};

// A change with everything it shows.
struct ChangeDetails {
    std::string_view name;
    std::string_view oldName;  // for a case-only rename; else empty
    std::optional<Standing> before;
    std::optional<Standing> after;
    // The figure's change in percent of OLD's, for a function in both rounds; none when OLD's
    // figure is 0.
    std::optional<double> changePercent;
    ChangeKind kind = ChangeKind::WithinNoise;
};

// The change's kind in words: "improved", "worse", "~", "new", "gone", "renamed from " and the
// old name.
std::string KindText(const ChangeDetails& change);

// Positive when `after` is better than `before`; none from a figure of 0.
std::optional<double> ChangePercent(long long before, long long after, bool largerIsBetter);
// The figure's speed-up over the RTL function's; none unless both are above 0.
std::optional<double> SpeedUpOverRtl(long long figure, long long rtl, bool largerIsBetter);

struct ChangeCounts {
    int improved = 0;
    int worse = 0;
    int unchanged = 0;
    int added = 0;
    int gone = 0;
    int caseRenamed = 0;
};

// One target's ranking, or one of the blended rankings.
struct RankingComparison {
    std::string name;                     // the page caption: "Penryn", "Blended", ...
    std::vector<FunctionChange> changes;  // the largest change first; then renames, new, gone
    ChangeCounts counts;
    std::optional<long long> rtlFigureBefore;  // the first RTL function's, which speed-ups are over
    std::optional<long long> rtlFigureAfter;
    std::optional<double> rtlChangePercent;  // the RTL function's own change
    bool rtlDrift = false;                   // which is beyond the noise band
    // Of the ratios NEW over OLD (OLD over NEW when a smaller figure is better) of the
    // functions in both rounds with figures above 0.
    std::optional<double> geometricMeanRatio;
};

struct WinnerChange {
    std::string category;
    std::string before;
    std::string after;
    bool changed() const { return before != after; }
};

// An author's points; 0 in a round whose points table does not list the author.
struct PointsChange {
    std::string author;
    int before = 0;
    int after = 0;
    int difference() const { return after - before; }
};

struct RoundComparison {
    std::string oldFolder;
    std::string newFolder;
    std::string challengeName;
    std::string oldVersion;
    std::string newVersion;
    double noisePercent = 0;
    bool largerIsBetter = false;              // for "Move"
    NameTable names;                          // of every ranking's changes
    std::vector<RankingComparison> rankings;  // the targets in page order, then both blended
    std::vector<WinnerChange> winners;        // in category order
    std::vector<PointsChange> points;         // NEW's order, then authors only OLD lists
};

ChangeDetails DetailsOf(const RoundComparison& comparison, const RankingComparison& ranking,
                        const FunctionChange& change);

}  // namespace tallyforge
