// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "core/json_writer.h"
#include "core/workspace.h"

namespace tallyforge {

// The analyses whose results a JSON document holds.
struct JsonAnalyses {
    bool speedVersusSize = false;
    bool functionsToRemove = false;  // the keep and removal lists
    bool subBenchWeights = false;
};

// The analyses whose results are current.
JsonAnalyses CurrentAnalyses(const Workspace& workspace);

// Every table and field of the workspace as one JSON document (tables as lists of rows
// within the visible counts, every cell a string, texts as UTF-8), with the results of the
// chosen analyses. `error` adds the message of a failed command, `errorWhere` where it failed.
std::string WorkspaceToJson(const Workspace& workspace, const std::optional<std::string>& error,
                            const JsonAnalyses& analyses = {}, const std::string& errorWhere = {});
// The same document handed to `sink` in pieces of about a megabyte.
void WriteWorkspaceJson(const Workspace& workspace, const std::optional<std::string>& error,
                        const JsonAnalyses& analyses, const std::string& errorWhere, const TextSink& sink);

}  // namespace tallyforge
