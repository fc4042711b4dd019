#pragma once

#include <optional>
#include <string>

#include "core/workspace.h"

namespace tallyforge {

// The analyses whose results a JSON document holds.
struct JsonAnalyses {
    bool speedVersusSize = false;
    bool functionsToRemove = false;  // the keep and removal lists
    bool subBenchWeights = false;
};

// Every table and field of the workspace as one JSON document (tables as lists of rows
// within the visible counts, every cell a string, texts as UTF-8), with the results of the
// chosen analyses. `error` adds the message of a failed command, `errorWhere` where it failed.
std::string WorkspaceToJson(const Workspace& workspace, const std::optional<std::string>& error,
                            const JsonAnalyses& analyses = {}, const std::string& errorWhere = {});

}  // namespace tallyforge
