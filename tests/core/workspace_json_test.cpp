// SPDX-License-Identifier: MIT
#include "core/workspace_json.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/version.h"

namespace tallyforge {
namespace {

TEST(WorkspaceJsonTest, TablesAreRowsWithinTheVisibleCountsAndTextsAreEscapedUtf8) {
    Workspace workspace;
    workspace.challenge.name = "Move";
    workspace.challenge.subBenchCount = 3;
    // Table takes columns before rows, and setCell takes the column before the row. The cell set
    // in row 5 lies beyond the two visible rows, so its text must not reach the document.
    workspace.rankings.winners = Table(2, 2);
    workspace.rankings.winners.setCell(0, 0, "Penryn");
    workspace.rankings.winners.setCell(1, 0, "Move_KRT_SSE2_3");
    workspace.rankings.winners.setCell(1, 5, "hidden beyond the counts");
    workspace.rankings.points = Table(1, 1);
    workspace.rankings.points.setCell(0, 0, "Gr\xFC\xDF \"q\"\t\\");

    const std::string json = WorkspaceToJson(workspace, std::nullopt);
    // rfind with position 0 can match just at the start, so a result of 0 means that the document
    // begins with this text.
    EXPECT_EQ(json.rfind("{\"$schema\":\"" + std::string(kResultsSchemaId) + "\",\"programVersion\":\"" +
                             std::string(kProgramVersion) +
                             "\",\"challengeName\":\"Move\",\"challengeVersion\":\"\",\"subBenchCount\":3,",
                         0),
              0u)
        << json;
    // The inner arrays are rows: both names stand in row 0, and row 1, which was not filled, still
    // comes out as two empty strings.
    EXPECT_NE(json.find("\"winners\":[[\"Penryn\",\"Move_KRT_SSE2_3\"],[\"\",\"\"]]"), std::string::npos);
    EXPECT_EQ(json.find("hidden"), std::string::npos);
    // The Latin-1 bytes FC and DF become two-byte UTF-8 characters, while the quotes, the tab and
    // the backslash get JSON escapes.
    EXPECT_NE(json.find("\"points\":[[\"Gr\xC3\xBC\xC3\x9F \\\"q\\\"\\t\\\\\"]]"), std::string::npos);
    EXPECT_NE(json.find("\"listCheck\":[]}"), std::string::npos);
    EXPECT_EQ(json.find("\"error\""), std::string::npos);
}

// The commas between values stay where they belong when the text is handed on between them.
TEST(WorkspaceJsonTest, AStreamedDocumentIsTheSameInPieces) {
    // Writes the values {"a":[1,[],"x",{},null],"b":true}. The empty array and the empty object
    // stand between other values, where a comma could be lost or doubled once the text before them
    // has been handed on.
    const auto write = [](JsonWriter& json) {
        json.beginObject();
        json.key("a");
        json.beginArray();
        json.number(1);
        json.beginArray();
        json.endArray();
        json.string("x");
        json.beginObject();
        json.endObject();
        json.null();
        json.endArray();
        json.key("b");
        json.boolean(true);
        json.endObject();
    };
    JsonWriter whole;
    write(whole);
    std::string streamed;
    JsonWriter pieces(
        JsonPlacement::File, [&](std::string_view piece) { streamed += piece; }, 1);
    write(pieces);
    // The writer is finished before the pieces are compared with the whole text.
    pieces.finish();
    EXPECT_EQ(streamed, whole.text());

    Workspace workspace;
    // 60000 rows make the document long enough to be handed over in several pieces.
    workspace.functionSizes = Table(2, 60000);
    for (int row = 0; row < 60000; ++row) {
        workspace.functionSizes.setCell(0, row, "Move_KRT_SSE2_" + std::to_string(row));
        workspace.functionSizes.setCell(1, row, std::to_string(row));
    }
    std::vector<std::string> document;
    // The sink gets views, so it copies each piece into a string of its own, and the pieces are
    // joined after the call has returned.
    WriteWorkspaceJson(workspace, std::string("Integer overflow"), {true, true, true}, "table Penryn",
                       [&](std::string_view piece) { document.emplace_back(piece); });
    // Shows that the document was really divided; had it come as one piece, the comparison below
    // would prove nothing about the joints.
    EXPECT_GT(document.size(), 2u);
    std::string joined;
    for (const std::string& piece : document) {
        joined += piece;
    }
    EXPECT_EQ(joined, WorkspaceToJson(workspace, std::string("Integer overflow"), {true, true, true},
                                      "table Penryn"));
}

// Escapes at the start, the end and side by side, between plain runs.
TEST(WorkspaceJsonTest, StringsEscapeEveryByteThatNeedsItWhereverItStands) {
    struct Case {
        JsonPlacement placement;
        std::string_view bytes;
        std::string_view json;
    };
    const Case cases[] = {
        {JsonPlacement::File, "", "\"\""},
        {JsonPlacement::File, "\"a\\\\b\n", "\"\\\"a\\\\\\\\b\\n\""},
        {JsonPlacement::File, "<a&b>\x01\x1f", "\"<a&b>\\u0001\\u001f\""},
        {JsonPlacement::HtmlScript, "<a&b>", "\"\\u003ca\\u0026b\\u003e\""},
        {JsonPlacement::HtmlScript, "x</script>\r\t", "\"x\\u003c/script\\u003e\\r\\t\""},
        {JsonPlacement::File, "\xE9t\xE9", "\"\xC3\xA9t\xC3\xA9\""},
    };
    for (const Case& c : cases) {
        JsonWriter json(c.placement);
        json.string(c.bytes);
        EXPECT_EQ(json.text(), c.json) << c.bytes;
    }
}

// A table of many pieces, over several batches of them and with a last piece cut short, and a
// list, come out row by row in order on any number of threads.
TEST(WorkspaceJsonTest, LargeTablesAreTheirRowsInOrderOnAnyNumberOfThreads) {
    constexpr int kRows = 20001;
    Workspace workspace;
    workspace.functionSizes = Table(2, kRows);
    workspace.analyses.functionsToRemove = Table(1, kRows);
    // The expected text is built beside the tables, row by row. The two-column table becomes an
    // array of rows, while the one-column list becomes a flat array of strings.
    std::string sizes = "\"functionSizes\":[";
    std::string removals = "\"functionsToRemove\":[";
    for (int row = 0; row < kRows; ++row) {
        // Rows 0, 2048, 4096 and so on up to 18432 start with a Latin-1 byte and a quote, so that
        // they grow when written: the name \xE9"0 of row 0 takes two bytes for the letter and an
        // escape for the quote. The other rows need no conversion.
        const std::string name = (row % 2048 == 0 ? "\xE9\"" : "f") + std::to_string(row);
        const std::string json = (row % 2048 == 0 ? "\"\xC3\xA9\\\"" : "\"f") + std::to_string(row) + '"';
        workspace.functionSizes.setCell(0, row, name);
        workspace.functionSizes.setCell(1, row, std::to_string(row * 3));
        workspace.analyses.functionsToRemove.setCell(0, row, name);
        const std::string separator = row == 0 ? "" : ",";
        sizes += separator + "[" + json + ",\"" + std::to_string(row * 3) + "\"]";
        removals += separator + json;
    }
    sizes += "],";
    // The closing brace follows at once, because functionsToRemove is the last key when the
    // sub-benchmark weights are not chosen and there is no error.
    removals += "]}";
    for (const char* threads : {"1", "2", "7"}) {
        ::setenv("TALLYFORGE_THREADS", threads, 1);
        // The thread count is set in the environment before this call, and each count must give
        // the same rows. The variable is removed after the loop, so that later tests do not
        // inherit it.
        const std::string document = WorkspaceToJson(workspace, std::nullopt, {false, true, false});
        EXPECT_NE(document.find(sizes), std::string::npos) << threads << " threads";
        EXPECT_NE(document.find(removals), std::string::npos) << threads << " threads";
    }
    ::unsetenv("TALLYFORGE_THREADS");
}

TEST(WorkspaceJsonTest, TargetsComeInPageOrderAndTheErrorLast) {
    Workspace workspace;
    workspace.targets[kAmd64X2].cpuType = "AMD Athlon(tm) 64 X2";
    const std::string json = WorkspaceToJson(workspace, std::string("Integer overflow"));
    const size_t penryn =
        json.find("{\"name\":\"Penryn\",\"cpuType\":\"\",\"speedUpOverRtl\":\"\",\"labels\":[");
    const size_t phenom = json.find("\"name\":\"Phenom\"");
    const size_t amd = json.find("\"name\":\"AMD 64 X2\",\"cpuType\":\"AMD Athlon(tm) 64 X2\"");
    // These checks come before the comparisons because npos is the largest size_t: a missing
    // Phenom entry would otherwise count as standing after Penryn.
    ASSERT_NE(penryn, std::string::npos);
    ASSERT_NE(phenom, std::string::npos);
    ASSERT_NE(amd, std::string::npos);
    EXPECT_LT(penryn, phenom);
    EXPECT_LT(phenom, amd);
    // The error is the last key, followed by the closing brace and a newline.
    EXPECT_NE(json.find(",\"error\":\"Integer overflow\"}\n"), std::string::npos);
    EXPECT_NE(
        json.find("\"blended\":{\"columns\":[\"Function Name\",\"Penryn\",\"Northwood\",\"Yonah\","
                  "\"Conroe\",\"Phenom\",\"Phenom X2\",\"Total\"],\"table\":[[\"\",\"\",\"\",\"\",\"\"]"),
        std::string::npos);
}

// The analysis tables are filled from the start, and the same workspace is written with none, one
// and all of them chosen. What appears therefore depends on the choice and not on whether a table
// holds something.
TEST(WorkspaceJsonTest, AnalysisKeysComeOnlyWhenChosenAfterTheListCheckAndBeforeTheError) {
    Workspace workspace;
    workspace.analyses.speedVersusSize = Table(2, 1);
    workspace.analyses.speedVersusSize.setCell(0, 0, "0");
    // A run gives its first and last penalty, the winner, its size, its speed and its relative
    // speed. This one appears twice below: as the summary line that starts with "0-0" and as a
    // record with named values.
    workspace.analyses.speedVersusSizeRuns = {{0, 0, "Move_KRT_IA32_1", 100, 1000, 100}};
    workspace.analyses.functionsToKeep = Table(1, 2);
    workspace.analyses.functionsToKeep.setCell(0, 0, "Move_KRT_IA32_1");
    workspace.analyses.functionsToKeep.setCell(0, 1, "Move_MVN_IA32_1");
    workspace.analyses.functionsToRemove.setCell(0, 0, "Move_BZS_IA32_1");
    workspace.analyses.subBenchWeights = Table(2, 1);
    workspace.analyses.subBenchWeights.setCell(1, 0, "Subbench1");

    // Nothing is chosen here, so neither the keys nor the column heading "Candidates for Removal"
    // may appear, although the tables hold cells.
    const std::string none = WorkspaceToJson(workspace, std::string("x"));
    for (const char* key : {"speedVersusSize", "functionsToKeep", "functionsToRemove", "subBenchWeights",
                            "Candidates for Removal"}) {
        EXPECT_EQ(none.find(key), std::string::npos) << key;
    }
    // Choosing the functions to remove brings the functions to keep as well, and places them
    // first. Both follow listCheck, and the object ends after them as there is no error.
    EXPECT_NE(WorkspaceToJson(workspace, std::nullopt, {.functionsToRemove = true})
                  .find("\"listCheck\":[],\"functionsToKeep\":[\"Move_KRT_IA32_1\",\"Move_MVN_IA32_1\"],"
                        "\"functionsToRemove\":[\"Move_BZS_IA32_1\"]}"),
              std::string::npos);
    // The error is passed along with all three analyses, to show that it still comes after the
    // last of them.
    const std::string all = WorkspaceToJson(workspace, std::string("x"), {true, true, true});
    EXPECT_NE(
        all.find("\"listCheck\":[],\"speedVersusSize\":{\"columns\":[\"Size Penalty\",\"RTL Replacement "
                 "Winner\",\"Size\",\"Speed\",\"Relative Speed\"],\"table\":[[\"0\",\"\"]],\"summary\":"
                 "[\"SizePenalty\\tWinnerFunction\\tSize\\tSpeed\\tRelativeSpeed\","
                 "\"0-0\\tMove_KRT_IA32_1\\t100\\t1000\\t100\"],\"summaryRecords\":[{\"firstPenalty\":0,"
                 "\"lastPenalty\":0,\"winner\":\"Move_KRT_IA32_1\",\"size\":100,\"speed\":1000,"
                 "\"relativeSpeed\":100}]},\"functionsToKeep\":"),
        std::string::npos)
        << all;
    EXPECT_NE(all.find("\"subBenchWeights\":[[\"\",\"Subbench1\"]],\"error\":\"x\"}"), std::string::npos)
        << all;
    // The headings of the chosen tables are added to the columns object, after those of the points
    // table and before the targets.
    EXPECT_NE(
        all.find(
            "\"points\":[\"Author\",\"#Targets\",\"#Winners\",\"Points\"],\"functionsToKeep\":[\"Keep\"],"
            "\"functionsToRemove\":[\"Candidates for "
            "Removal\"],\"subBenchWeights\":[\"Target\",\"Subbench1\"]},"
            "\"targets\":"),
        std::string::npos)
        << all;
}

}  // namespace
}  // namespace tallyforge
