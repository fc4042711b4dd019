// SPDX-License-Identifier: MIT
#include "core/workspace_json.h"

#include <algorithm>

#include "core/comparison_json.h"
#include "core/json_writer.h"
#include "core/parallel.h"
#include "core/provenance.h"
#include "core/table_headings.h"
#include "core/version.h"

namespace tallyforge {

namespace {

// Rows are formatted in pieces of this many on worker threads and handed on in order
// (OrderedPieces), so that a large table is neither formatted on one core nor held whole.
constexpr int kRowsPerPiece = 4096;

// The array of `rowCount` rows, row `row` written by writeRow(writer, row).
template <typename WriteRow>
void WriteRows(JsonWriter& json, int rowCount, const WriteRow& writeRow) {
    json.beginArray();
    // Rounded up, so 4097 rows make two pieces. With no rows there are no pieces and the array
    // stays empty.
    const int pieceCount = (rowCount + kRowsPerPiece - 1) / kRowsPerPiece;
    const int batchSize = static_cast<int>(OrderedPieces::batchSize());
    OrderedPieces pieces([&json](std::string& piece) { json.value(piece); });
    for (int batchStart = 0; batchStart < pieceCount; batchStart += batchSize) {
        // The last batch may hold fewer pieces than batchSize.
        pieces.add(static_cast<size_t>(std::min(batchSize, pieceCount - batchStart)), [&](size_t index) {
            // Each piece has a writer of its own, set up with the main writer's placement, so that
            // workers do not write into the shared one.
            JsonWriter piece(json.placement());
            // The index counts within the batch, so the batch's start is added before scaling.
            // With batchStart 8 and index 1, the piece begins at row 36864.
            const int firstRow = (batchStart + static_cast<int>(index)) * kRowsPerPiece;
            for (int row = firstRow; row < std::min(rowCount, firstRow + kRowsPerPiece); ++row) {
                // This runs on worker threads, so writeRow must write only to the writer it is
                // given and merely read what it shares with other rows.
                writeRow(piece, row);
            }
            return piece.take();
        });
    }
    // Must come before endArray, so that the remaining pieces are inside the array when it closes.
    pieces.finish();
    json.endArray();
}

void WriteTable(JsonWriter& json, const Table& table) {
    WriteRows(json, table.rowCount(), [&table](JsonWriter& rows, int row) {
        // Each row is an array of its cells in column order, without keys; a reader matches them
        // by position with the headings written under "columns".
        rows.beginArray();
        for (int col = 0; col < table.colCount(); ++col) {
            const CellText text = table.cell(col, row);
            rows.string(text);
        }
        rows.endArray();
    });
}

// Column 0 of a one-column list table, within the row count.
void WriteList(JsonWriter& json, const Table& table) {
    WriteRows(json, table.rowCount(), [&table](JsonWriter& rows, int row) { rows.string(table.name(row)); });
}

// Takes whatever a range-based for can walk and whose elements JsonWriter::string accepts, such as
// the vectors, arrays and heading spans passed below.
template <typename Texts>
void WriteStrings(JsonWriter& json, const Texts& texts) {
    json.beginArray();
    for (const auto& text : texts) {
        json.string(text);
    }
    json.endArray();
}

void WriteTargets(JsonWriter& json, const Workspace& workspace) {
    json.beginArray();
    for (int i = 0; i < kTargetCount; ++i) {
        // One index serves both workspace.targets and kTargets, so the two must stay in the same
        // order, or a table would appear under another target's name.
        const Target& target = workspace.targets[i];
        json.beginObject();
        json.key("name");
        json.string(kTargets[i].caption);
        json.key("cpuType");
        json.string(target.cpuType);
        json.key("speedUpOverRtl");
        json.string(target.speedUpOverRtl);
        json.key("labels");
        WriteStrings(json, target.labels);
        json.key("table");
        WriteTable(json, target.table);
        json.endObject();
    }
    json.endArray();
}

// A ranking carries its headings within its own object, so WriteColumns has no entry for the two
// blended tables.
void WriteRanking(JsonWriter& json, const Table& table, std::span<const std::string_view> headings,
                  const std::string& speedUp) {
    json.beginObject();
    json.key("columns");
    WriteStrings(json, headings);
    json.key("table");
    WriteTable(json, table);
    json.key("speedUpOverRtl");
    json.string(speedUp);
    json.endObject();
}

// The same runs that SummaryLines joins into text, here with a key for each field, so that a
// reader need not split lines at tabs.
void WriteSummaryRecords(JsonWriter& json, const std::vector<WinnerRun>& runs) {
    json.beginArray();
    for (const WinnerRun& run : runs) {
        json.beginObject();
        json.key("firstPenalty");
        json.number(run.firstPenalty);
        json.key("lastPenalty");
        json.number(run.lastPenalty);
        json.key("winner");
        json.string(run.winner);
        json.key("size");
        json.number(run.size);
        json.key("speed");
        json.number(run.speed);
        json.key("relativeSpeed");
        json.number(run.relativeSpeed);
        json.endObject();
    }
    json.endArray();
}

// The headings of the tables written as bare lists of rows, by the tables' keys.
void WriteColumns(JsonWriter& json, const Workspace& workspace, const JsonAnalyses& analyses) {
    json.beginObject();
    json.key("functionSizes");
    WriteStrings(json, kFunctionSizesHeadings);
    json.key("winners");
    WriteStrings(json, kWinnersHeadings);
    json.key("points");
    WriteStrings(json, kPointsHeadings);
    // The conditions here match those in WriteAnalyses. Change both together, or the document
    // would have headings without their table or a table without its headings. The
    // speed-versus-size table is absent because its object holds its own columns.
    if (analyses.functionsToRemove) {
        json.key("functionsToKeep");
        // The single heading is wrapped in an array so that WriteStrings can loop over it and the
        // value stays a list like the others.
        WriteStrings(json, std::array{kFunctionsToKeepHeading});
        json.key("functionsToRemove");
        WriteStrings(json, std::array{kFunctionsToRemoveHeading});
    }
    if (analyses.subBenchWeights) {
        json.key("subBenchWeights");
        // These headings are worked out from the table itself, unlike the constant ones above.
        WriteStrings(json, WeightsHeadings(workspace.analyses.subBenchWeights));
    }
    json.endObject();
}

// Adds its keys to the object the caller has open, and so begins none for the whole. An analysis
// that was not chosen leaves no key at all, rather than an empty value.
void WriteAnalyses(JsonWriter& json, const Analyses& results, const JsonAnalyses& chosen) {
    if (chosen.speedVersusSize) {
        json.key("speedVersusSize");
        json.beginObject();
        json.key("columns");
        WriteStrings(json, kSpeedVersusSizeHeadings);
        json.key("table");
        WriteTable(json, results.speedVersusSize);
        json.key("summary");
        // Before the first calculation both the summary and its records are empty arrays, though
        // their keys are still written.
        WriteStrings(json, SummaryLines(results.speedVersusSizeRuns));
        json.key("summaryRecords");
        WriteSummaryRecords(json, RunsOrNone(results.speedVersusSizeRuns));
        json.endObject();
    }
    if (chosen.functionsToRemove) {
        json.key("functionsToKeep");
        WriteList(json, results.functionsToKeep);
        json.key("functionsToRemove");
        WriteList(json, results.functionsToRemove);
    }
    if (chosen.subBenchWeights) {
        json.key("subBenchWeights");
        WriteTable(json, results.subBenchWeights);
    }
}

// Both public writers go through here, so a string and a sink receive the same members in the same
// order. Each key call must be followed by exactly one value, which the helpers supply for arrays
// and objects.
void WriteWorkspace(JsonWriter& json, const Workspace& workspace, const std::optional<std::string>& error,
                    const JsonAnalyses& analyses, const std::string& errorWhere) {
    json.beginObject();
    json.key("$schema");
    json.string(kResultsSchemaId);
    json.key("programVersion");
    json.string(kProgramVersion);
    json.key("challengeName");
    json.string(workspace.challenge.name);
    json.key("challengeVersion");
    json.string(workspace.challenge.version);
    json.key("subBenchCount");
    json.number(workspace.challenge.subBenchCount);
    json.key("challengeNameEdit");
    json.string(workspace.challenge.nameEdit);
    json.key("challengeVersionEdit");
    json.string(workspace.challenge.versionEdit);
    json.key("columns");
    WriteColumns(json, workspace, analyses);
    json.key("targets");
    WriteTargets(json, workspace);
    json.key("functionSizes");
    WriteTable(json, workspace.functionSizes);
    json.key("penaltyForSize");
    json.string(workspace.rankings.penaltyForSize);
    json.key("blended");
    WriteRanking(json, workspace.rankings.blended, kBlendedHeadings,
                 workspace.rankings.blendedSpeedUpOverRtl);
    json.key("blendedSizePenalty");
    WriteRanking(json, workspace.rankings.blendedSizePenalty, kBlendedSizePenaltyHeadings,
                 workspace.rankings.blendedSizePenaltySpeedUpOverRtl);
    json.key("winners");
    WriteTable(json, workspace.rankings.winners);
    json.key("points");
    WriteTable(json, workspace.rankings.points);
    json.key("listCheck");
    WriteStrings(json, workspace.listCheck);
    WriteAnalyses(json, workspace.analyses, analyses);
    // Without a comparison the key is left out instead of being written as null.
    if (workspace.comparison) {
        json.key("comparison");
        WriteComparison(json, *workspace.comparison);
    }
    // An error is added after the results, which are written in either case. Its place counts only
    // together with an error: errorWhere without one is dropped, and an empty errorWhere leaves
    // out its key.
    if (error) {
        json.key("error");
        json.string(*error);
        if (!errorWhere.empty()) {
            json.key("errorWhere");
            json.string(errorWhere);
        }
    }
    json.endObject();
}

}  // namespace

JsonAnalyses CurrentAnalyses(const Workspace& workspace) {
    // The flags are given by position, so their order must follow that of JsonAnalyses.
    return {IsCurrent(workspace, Result::SpeedVersusSize), IsCurrent(workspace, Result::FunctionsToRemove),
            IsCurrent(workspace, Result::SubBenchWeights)};
}

std::string WorkspaceToJson(const Workspace& workspace, const std::optional<std::string>& error,
                            const JsonAnalyses& analyses, const std::string& errorWhere) {
    JsonWriter json;
    WriteWorkspace(json, workspace, error, analyses, errorWhere);
    // The whole document is held in memory here; WriteWorkspaceJson hands it to a sink instead.
    // Both end it with a newline.
    return json.take() + '\n';
}

void WriteWorkspaceJson(const Workspace& workspace, const std::optional<std::string>& error,
                        const JsonAnalyses& analyses, const std::string& errorWhere, const TextSink& sink) {
    JsonWriter json(JsonPlacement::File, sink);
    WriteWorkspace(json, workspace, error, analyses, errorWhere);
    // The newline goes straight to the sink, past the writer, so the writer has to be finished
    // first for it to come last.
    json.finish();
    sink("\n");
}

}  // namespace tallyforge
