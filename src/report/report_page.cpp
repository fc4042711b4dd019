// SPDX-License-Identifier: MIT
#include "report/report_page.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <vector>

#include "core/file_saving.h"
#include "core/parallel.h"
#include "core/paths.h"
#include "core/provenance.h"
#include "core/table_headings.h"
#include "core/winner_runs.h"
#include "names/speed_up.h"
#include "report/page_assets.h"
#include "report/page_comparison.h"
#include "report/page_core.h"
#include "report/page_data.h"
#include "report/page_labels.h"
#include "report/page_tables.h"
#include "spreadsheet/sheet_layout.h"
#include "spreadsheet/workbook_layout.h"
#include "spreadsheet/zip_writer.h"

namespace tallyforge {

namespace {

// At 100,000 functions level 6 makes the page 4% smaller than level 4 but takes four times as
// long, more than the batch run itself. Pieces of a quarter mebibyte cost under 1% in size.
constexpr int kDataCompression = 4;
constexpr size_t kDeflatePiece = size_t{1} << 18;

// A part showing tables of the workspace, with a store for the texts of their figures.
PagePart TablesPart(std::string id, std::string label, std::shared_ptr<TextArena>& store) {
    PagePart part(std::move(id), std::move(label));
    store = std::make_shared<TextArena>();
    part.store = store;
    return part;
}

PagePart FunctionSizesPart(const Workspace& workspace) {
    std::shared_ptr<TextArena> store;
    PagePart part = TablesPart("function-sizes", "Function Sizes", store);
    part.tables.push_back(TablePart(workspace.functionSizes,
                                    {kFunctionSizesHeadings.begin(), kFunctionSizesHeadings.end()}, *store));
    return part;
}

PagePart SpeedVersusSizePart(const Analyses& analyses) {
    std::shared_ptr<TextArena> store;
    PagePart part = TablesPart("speed-versus-size", "Speed Versus Size", store);
    part.text = SummaryLines(analyses.speedVersusSizeRuns);
    part.speedVersusSizeChart = true;
    PageTable& table = part.tables.emplace_back(
        TablePart(analyses.speedVersusSize,
                  {kSpeedVersusSizeHeadings.begin(), kSpeedVersusSizeHeadings.end()}, *store));
    table.facts.emplace_back("Instructionset",
                             kInstructionSetItems[analyses.speedVersusSizeChoices.instructionSet]);
    table.facts.emplace_back("Author", kAuthorItems[analyses.speedVersusSizeChoices.author]);
    table.facts.emplace_back("PenaltyForSize", analyses.speedVersusSizePenalty);
    return part;
}

PagePart FunctionsToRemovePart(const Analyses& analyses) {
    std::shared_ptr<TextArena> store;
    // The removal text lists the candidates of the table, so the page shows them once.
    PagePart part = TablesPart("functions-to-remove", "Functions To Remove", store);
    part.tables.push_back(TablePart(analyses.functionsToKeep, {kFunctionsToKeepHeading}, *store));
    part.tables.push_back(TablePart(analyses.functionsToRemove, {kFunctionsToRemoveHeading}, *store));
    return part;
}

PagePart WeightsPart(const Analyses& analyses) {
    std::shared_ptr<TextArena> store;
    PagePart part = TablesPart("weights", "SubBenchWeight", store);
    PageTable& table = part.tables.emplace_back(TablePart(analyses.subBenchWeights, {}, *store));
    // Below the targets' rows stand the sums and the weights, which the workbook leaves unlabelled.
    if (!table.headings.empty() && table.rowCount() >= kTargetCount + 2) {
        table.headings.front() = kWeightsTargetHeading;
        table.columns.front()[kTargetCount] = kWeightsSumLabel;
        table.columns.front()[kTargetCount + 1] = kWeightsWeightLabel;
    }
    return part;
}

std::string ContentSecurityPolicy() {
    return "default-src 'none'; script-src 'sha256-" + std::string(page_assets::kScriptSha256) +
           "'; style-src 'sha256-" + std::string(page_assets::kStyleSha256) +
           "'; base-uri 'none'; form-action 'none'";
}

std::string Base64(std::string_view bytes) {
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t i = 0; i < 3; ++i) {
            group = (group << 8) | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        }
        for (size_t i = 0; i < 4; ++i) {
            text += i <= count ? kDigits[(group >> (18 - 6 * i)) & 63] : '=';
        }
    }
    return text;
}

// Raw deflate data of the text, deflated in pieces of a fixed size on several threads and joined
// (each but the last ends on a byte boundary), so the same text gives the same bytes on any
// number of threads.
std::string DeflatedInPieces(std::string_view text) {
    const size_t pieces = std::max<size_t>(1, (text.size() + kDeflatePiece - 1) / kDeflatePiece);
    std::vector<std::string> deflated(pieces);
    ParallelFor(pieces, [&](size_t i) {
        Deflater deflater(kDataCompression);
        deflater.add(text.substr(std::min(text.size(), i * kDeflatePiece), kDeflatePiece));
        deflated[i] = deflater.finish(i + 1 == pieces).data;
    });
    size_t size = 0;
    for (const std::string& piece : deflated) {
        size += piece.size();
    }
    std::string joined;
    joined.reserve(size);
    for (std::string& piece : deflated) {
        joined += piece;
        std::string().swap(piece);
    }
    return joined;
}

// The data block: the JSON deflated and in base64, which the script inflates with the
// browser's DecompressionStream. Base64 holds no '<', so the block cannot end early.
std::string DataBlockText(const std::string& dataJson) {
    return Base64(DeflatedInPieces(dataJson));
}

// The page around its core and its data block, which is the bulk of the page.
std::string PageHtml(const std::string& title, const std::string& core, const std::string& dataBlock) {
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + ContentSecurityPolicy() + "\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>" + EscapeHtml(title) + "</title>\n<style>";
    html += page_assets::kStyle;
    html += "</style>\n</head>\n<body>\n";
    html += core;
    html += "<script type=\"application/octet-stream\" id=\"report-data\">";
    std::string tail = "</script>\n<script>";
    tail += page_assets::kScript;
    tail += "</script>\n</body>\n</html>\n";
    html.reserve(html.size() + dataBlock.size() + tail.size());
    html += dataBlock;
    html += tail;
    return html;
}

// Winners first, then the other sheets in tab order, the function sizes, the analyses and the
// comparison with the earlier round while it is current.
std::vector<PagePart> Parts(const Workspace& workspace, const JsonAnalyses& chosen) {
    const std::vector<SheetLayout> sheets = WorkbookSheets(workspace);
    std::vector<PagePart> parts(sheets.size());
    ParallelFor(sheets.size(), [&](size_t i) { parts[(i + 1) % sheets.size()] = SheetPart(sheets[i]); });
    // The targets, then the two blended rankings, then the winners.
    for (size_t i = 0; i + 1 < sheets.size(); ++i) {
        parts[i + 1].ranking =
            i < static_cast<size_t>(kTargetCount) ? PartRanking::Target : PartRanking::Blended;
    }
    parts.push_back(FunctionSizesPart(workspace));
    const Analyses& analyses = workspace.analyses;
    if (chosen.speedVersusSize) {
        parts.push_back(SpeedVersusSizePart(analyses));
    }
    if (chosen.functionsToRemove) {
        parts.push_back(FunctionsToRemovePart(analyses));
    }
    if (chosen.subBenchWeights) {
        parts.push_back(WeightsPart(analyses));
    }
    if (const RoundComparison* comparison = CurrentComparison(workspace)) {
        parts.push_back(ComparisonPart(*comparison));
    }
    return parts;
}

}  // namespace

std::string ReportPage(const Workspace& workspace, const ReportContents& contents) {
    const PageHeading heading{workspace.challenge.name,
                              workspace.challenge.version,
                              FileNamePart(workspace.settings.resultFolder),
                              contents.madeAt,
                              LargerIsBetter(workspace.challenge),
                              workspace.rankings.authorNames};
    std::vector<PagePart> parts = Parts(workspace, contents.analyses);
    const PageStory story{workspace.rankings.authorNames};
    AddWinnerStories(parts, story, heading.largerIsBetter);
    UseReaderLabels(parts);
    // The JSON, the largest of the page's pieces, is gone before the page is put together.
    const std::string dataBlock = DataBlockText(PageDataJson(heading, parts));
    return PageHtml(PageTitle(heading), PageCoreHtml(heading, story, parts), dataBlock);
}

void SaveReport(const Workspace& workspace, const ReportContents& contents, const std::string& path) {
    RequireCurrent(workspace, kWorkbookResults, "The report");
    SaveFileAtomically(path, ReportPage(workspace, contents), SaveFailureOf("Cannot write the report", path));
}

std::string ReportFileName(const Workspace& workspace) {
    std::string name = WorkbookFileName(workspace);
    return name.substr(0, name.rfind('.')) + ".html";
}

void CreateReport(const Workspace& workspace) {
    SaveReport(workspace, {CurrentAnalyses(workspace), CurrentTimeText()}, ReportFileName(workspace));
}

std::string CurrentTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

}  // namespace tallyforge
