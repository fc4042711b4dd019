// SPDX-License-Identifier: MIT
#include "report/report_page.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <future>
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
        table.columns.front().replace(kTargetCount, kWeightsSumLabel);
        table.columns.front().replace(kTargetCount + 1, kWeightsWeightLabel);
    }
    return part;
}

// Everything is forbidden except the one script and the one style whose hashes are named here. The
// hashes must be made again whenever the script or style changes, or the browser refuses to apply
// it.
std::string ContentSecurityPolicy() {
    return "default-src 'none'; script-src 'sha256-" + std::string(page_assets::kScriptSha256) +
           "'; style-src 'sha256-" + std::string(page_assets::kStyleSha256) +
           "'; base-uri 'none'; form-action 'none'";
}

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64 of bytes handed on in pieces of any length, handed on in turn as each piece comes.
class Base64Stream {
public:
    explicit Base64Stream(const TextSink& sink) : m_sink(sink) {}

    void add(std::string_view bytes) {
        if (!m_rest.empty()) {
            const size_t taken = std::min(bytes.size(), 3 - m_rest.size());
            m_rest += bytes.substr(0, taken);
            bytes.remove_prefix(taken);
            if (m_rest.size() < 3) {
                return;
            }
            m_sink(Encoded(m_rest));
            m_rest.clear();
        }
        const size_t whole = bytes.size() - bytes.size() % 3;
        m_sink(Encoded(bytes.substr(0, whole)));
        m_rest = bytes.substr(whole);
    }
    // The last bytes, padded with "=".
    void finish() {
        std::string text = Encoded(m_rest);
        m_rest.clear();
        m_sink(text);
    }

private:
    // Whole groups of three bytes, and a shorter last group padded.
    static std::string Encoded(std::string_view bytes) {
        std::string text((bytes.size() + 2) / 3 * 4, '=');
        const auto byte = [&](size_t at) {
            return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]));
        };
        char* out = text.data();
        size_t at = 0;
        for (; at + 3 <= bytes.size(); at += 3, out += 4) {
            const uint32_t group = byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
            out[0] = kBase64Digits[group >> 18];
            out[1] = kBase64Digits[(group >> 12) & 63];
            out[2] = kBase64Digits[(group >> 6) & 63];
            out[3] = kBase64Digits[group & 63];
        }
        if (at < bytes.size()) {
            const uint32_t group = byte(at) << 16 | (at + 1 < bytes.size() ? byte(at + 1) << 8 : 0);
            out[0] = kBase64Digits[group >> 18];
            out[1] = kBase64Digits[(group >> 12) & 63];
            if (at + 1 < bytes.size()) {
                out[2] = kBase64Digits[(group >> 6) & 63];
            }
        }
        return text;
    }

    const TextSink& m_sink;
    std::string m_rest;  // fewer than three bytes
};

// The data block: the bytes handed to it deflated in pieces of a fixed size on worker threads
// and joined (each but the last ends on a byte boundary), then in base64, which the script
// inflates with the browser's DecompressionStream. The same bytes give the same text on any
// number of threads. Base64 holds no '<', so the block cannot end early.
class DataBlock {
public:
    explicit DataBlock(const TextSink& sink)
        : m_base64(sink), m_pieces([this](std::string& piece) {
              m_base64.add(piece);
              std::string().swap(piece);
          }) {}

    void add(std::string_view bytes) {
        m_pending += bytes;
        // A piece for each thread: more pending would be held, not deflated sooner.
        if (m_pending.size() >= WorkerThreadCount() * kDeflatePiece) {
            deflatePending(false);
        }
    }
    void finish() {
        deflatePending(true);
        m_pieces.finish();
        m_base64.finish();
    }

private:
    // Deflates the whole pieces pending, and with `last` the rest as the last piece.
    void deflatePending(bool last) {
        const size_t whole = m_pending.size() / kDeflatePiece;
        const size_t count = last ? whole + 1 : whole;
        m_pieces.add(count, [&](size_t i) {
            Deflater deflater(kDataCompression);
            deflater.add(std::string_view(m_pending).substr(i * kDeflatePiece, kDeflatePiece));
            return deflater.finish(last && i + 1 == count).data;
        });
        m_pending.erase(0, last ? m_pending.size() : whole * kDeflatePiece);
    }

    Base64Stream m_base64;
    OrderedPieces m_pieces;
    std::string m_pending;  // bytes not yet deflated
};

// The page up to its data block, which is the bulk of the page and follows.
std::string PageTop(const std::string& title, const std::string& core) {
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + ContentSecurityPolicy() + "\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>" + EscapeHtml(title) + "</title>\n<style>";
    html += page_assets::kStyle;
    html += "</style>\n</head>\n<body>\n";
    html += core;
    html += "<script type=\"application/octet-stream\" id=\"report-data\">";
    return html;
}

// The page after its data block.
std::string PageBottom() {
    std::string html = "</script>\n<script>";
    html += page_assets::kScript;
    html += "</script>\n</body>\n</html>\n";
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

void WriteReportPage(const Workspace& workspace, const ReportContents& contents, const TextSink& sink) {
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
    // The core is made while the data is, and written before the data's first piece.
    std::future<std::string> top = std::async(
        std::launch::async, [&] { return PageTop(PageTitle(heading), PageCoreHtml(heading, story, parts)); });
    const TextSink afterTop = [&](std::string_view text) {
        if (top.valid()) {
            sink(top.get());
        }
        sink(text);
    };
    DataBlock block(afterTop);
    WritePageData(heading, parts, [&block](std::string_view bytes) { block.add(bytes); });
    block.finish();
    sink(PageBottom());
}

std::string ReportPage(const Workspace& workspace, const ReportContents& contents) {
    std::string page;
    WriteReportPage(workspace, contents, [&page](std::string_view text) { page += text; });
    return page;
}

void SaveReport(const Workspace& workspace, const ReportContents& contents, const std::string& path) {
    RequireCurrent(workspace, kWorkbookResults, "The report");
    const TextPieces page = [&](const TextSink& sink) { WriteReportPage(workspace, contents, sink); };
    SaveFileAtomically(path, page, SaveFailureOf("Cannot write the report", path));
}

std::string ReportFileName(const Workspace& workspace) {
    std::string name = WorkbookFileName(workspace);
    // Only the text after the last dot is replaced: "a.b.xlsx" gives "a.b.html". A name without a
    // dot is kept whole and extended.
    return name.substr(0, name.rfind('.')) + ".html";
}

void CreateReport(const Workspace& workspace) {
    SaveReport(workspace, {CurrentAnalyses(workspace), CurrentTimeText()}, ReportFileName(workspace));
}

std::string CurrentTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The result goes into a local struct, not the static one that gmtime shares between callers.
    gmtime_r(&now, &utc);
    // The text takes 20 characters and a closing zero for a four-digit year, well within the
    // buffer.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

}  // namespace tallyforge
