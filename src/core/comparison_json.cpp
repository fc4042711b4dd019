// SPDX-License-Identifier: MIT
#include "core/comparison_json.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace tallyforge {

namespace {

// The shortest text that reads back as the same double; null for none.
void WriteReal(JsonWriter& json, std::optional<double> value) {
    // JSON has no form for NaN or an infinity, so these become null just as a missing value does.
    if (!value || !std::isfinite(*value)) {
        json.null();
        return;
    }
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion cannot run out of room and its error code needs no check.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, *value);
    json.value(std::string_view(text, static_cast<size_t>(written.ptr - text)));
}

// The caller has already written the key, so a missing standing must still produce a value: null
// takes the place of the whole object.
void WriteStanding(JsonWriter& json, const std::optional<Standing>& standing) {
    if (!standing) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("rank");
    json.number(standing->rank);
    json.key("figure");
    json.number(standing->figure);
    json.key("speedUp");
    // A speed-up that is not finite becomes null here, while the rank and figure beside it are
    // still written.
    WriteReal(json, standing->speedUp);
    json.endObject();
}

void WriteChange(JsonWriter& json, const ChangeDetails& change) {
    json.beginObject();
    json.key("name");
    json.string(change.name);
    // The key oldName is left out for the other kinds, whereas old and new are there for each
    // change and hold null when there is no standing.
    if (change.kind == ChangeKind::CaseRenamed) {
        json.key("oldName");
        json.string(change.oldName);
    }
    json.key("kind");
    json.string(ChangeKindName(change.kind));
    json.key("old");
    WriteStanding(json, change.before);
    json.key("new");
    WriteStanding(json, change.after);
    json.key("changePercent");
    WriteReal(json, change.changePercent);
    json.endObject();
}

void WriteCounts(JsonWriter& json, const ChangeCounts& counts) {
    json.beginObject();
    // The element type is deduced from the first entry, which is why that one spells out std::pair
    // and the braced ones need not. The keys are the same names that ChangeKindName() gives, so a
    // reader can match a change's kind to its count; keep the two in step.
    for (const auto& [name, count] : {std::pair{"improved", counts.improved},
                                      {"worse", counts.worse},
                                      {"unchanged", counts.unchanged},
                                      {"new", counts.added},
                                      {"gone", counts.gone},
                                      {"caseRenamed", counts.caseRenamed}}) {
        json.key(name);
        json.number(count);
    }
    json.endObject();
}

void WriteRanking(JsonWriter& json, const RoundComparison& comparison, const RankingComparison& ranking) {
    json.beginObject();
    json.key("name");
    json.string(ranking.name);
    json.key("counts");
    WriteCounts(json, ranking.counts);
    json.key("rtlChangePercent");
    WriteReal(json, ranking.rtlChangePercent);
    json.key("rtlDrift");
    json.boolean(ranking.rtlDrift);
    json.key("geometricMeanRatio");
    WriteReal(json, ranking.geometricMeanRatio);
    json.key("changes");
    json.beginArray();
    for (const FunctionChange& change : ranking.changes) {
        // The details are worked out from the comparison and the ranking as well as the change,
        // which is why the whole comparison is passed down to here.
        WriteChange(json, DetailsOf(comparison, ranking, change));
    }
    json.endArray();
    json.endObject();
}

void WriteWinners(JsonWriter& json, const std::vector<WinnerChange>& winners) {
    json.beginArray();
    for (const WinnerChange& winner : winners) {
        json.beginObject();
        json.key("category");
        json.string(winner.category);
        json.key("old");
        json.string(winner.before);
        json.key("new");
        json.string(winner.after);
        json.key("changed");
        // Winners that stayed the same are listed too, so this flag is what tells them apart.
        json.boolean(winner.changed());
        json.endObject();
    }
    json.endArray();
}

void WritePoints(JsonWriter& json, const std::vector<PointsChange>& points) {
    json.beginArray();
    for (const PointsChange& change : points) {
        json.beginObject();
        json.key("author");
        json.string(change.author);
        json.key("old");
        json.number(change.before);
        json.key("new");
        json.number(change.after);
        json.key("difference");
        json.number(change.difference());
        json.endObject();
    }
    json.endArray();
}

}  // namespace

// The names are string literals, so the pointer stays valid for as long as the program runs. There
// is no default case, which lets a compiler that warns about unhandled enumerators point here when
// a kind is added.
const char* ChangeKindName(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Improved:
            return "improved";
        case ChangeKind::Worse:
            return "worse";
        case ChangeKind::WithinNoise:
            return "unchanged";
        case ChangeKind::New:
            return "new";
        case ChangeKind::Gone:
            return "gone";
        case ChangeKind::CaseRenamed:
            return "caseRenamed";
    }
    // Reached only by a value that is none of the kinds above.
    return "";
}

void WriteComparison(JsonWriter& json, const RoundComparison& comparison) {
    json.beginObject();
    // The pairs hold pointers to the strings, so building the list copies no text. The order of
    // the entries is the order of the keys in the output.
    for (const auto& [name, text] : {std::pair{"oldFolder", &comparison.oldFolder},
                                     {"newFolder", &comparison.newFolder},
                                     {"challengeName", &comparison.challengeName},
                                     {"oldVersion", &comparison.oldVersion},
                                     {"newVersion", &comparison.newVersion}}) {
        json.key(name);
        json.string(*text);
    }
    json.key("noisePercent");
    WriteReal(json, comparison.noisePercent);
    json.key("rankings");
    json.beginArray();
    for (const RankingComparison& ranking : comparison.rankings) {
        WriteRanking(json, comparison, ranking);
    }
    json.endArray();
    json.key("winners");
    WriteWinners(json, comparison.winners);
    json.key("points");
    WritePoints(json, comparison.points);
    json.endObject();
}

}  // namespace tallyforge
