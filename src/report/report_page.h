// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/json_writer.h"
#include "core/workspace.h"
#include "core/workspace_json.h"

namespace tallyforge {

// What the page shows besides the workbook's sheets: the analyses with results, and the time
// it was made.
struct ReportContents {
    JsonAnalyses analyses;
    std::string madeAt;  // "2026-12-24 12:50 UTC"
};

// The results page: one HTML file holding its style, script and data, which shows every sheet
// of the workbook, the function sizes and the chosen analyses. Its Content-Security-Policy
// allows that style and script only, so the page makes no request.
std::string ReportPage(const Workspace& workspace, const ReportContents& contents);
// The same page handed to `sink` in pieces, in order, as it is made: the page is never held whole.
void WriteReportPage(const Workspace& workspace, const ReportContents& contents, const TextSink& sink);

// Writes the page to `path` durably (SaveFileAtomically) as it is made when every result the workbook shows
// is current; throws Error "The report was not written: ..." when one is not, and "Cannot write the report
// <path>: <reason>" when the save fails.
void SaveReport(const Workspace& workspace, const ReportContents& contents, const std::string& path);

// ChallengeName + "Benchmark" + the version without dots + ".html" in the result folder, beside
// the workbook.
std::string ReportFileName(const Workspace& workspace);

// "Create Report": the page, made now, with the analyses that are current, at ReportFileName.
void CreateReport(const Workspace& workspace);

// Now, as "YYYY-MM-DD HH:MM UTC".
std::string CurrentTimeText();

}  // namespace tallyforge
