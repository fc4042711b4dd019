#pragma once

#include "core/table.h"
#include "core/workspace.h"
#include "loading/function_sizes.h"

namespace tallyforge {

// Keeps each function name once: the name cells of the target tables come to hold the texts
// of the sizes table's shared block wherever `match` found the name, and give up their own. The
// cells read as before.
void ShareFunctionNames(Targets& targets, const Table& functionSizes, const FunctionNameMatch& match);

}  // namespace tallyforge
