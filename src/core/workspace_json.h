#pragma once

#include <optional>
#include <string>

#include "core/workspace.h"

namespace tallyforge {

// Every table and field of the workspace as one JSON document (tables as lists of rows
// within the visible counts, every cell a string, texts as UTF-8). `error` adds the message
// of a failed command.
std::string WorkspaceToJson(const Workspace& workspace, const std::optional<std::string>& error);

}  // namespace tallyforge
