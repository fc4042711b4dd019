/*
 * Points the name cells of the target tables at the sizes table's text. Each parallel task changes
 * only its own target's table and just reads the sizes table and the match.
 */
#include "loading/shared_names.h"

#include "core/parallel.h"

namespace tallyforge {

void ShareFunctionNames(Targets& targets, const Table& functionSizes, const FunctionNameMatch& match) {
    ParallelFor(targets.size(), [&](size_t t) {
        Table& table = targets[t].table;
        table.useTextOf(functionSizes);
        for (int row = 0; row < table.rowCount(); ++row) {
            if (const int position = match.positions[t][row]; position >= 0) {
                table.copyCell(0, row, functionSizes, 0, match.sizesRows[position]);
            }
        }
        // Last, once the matched cells no longer need the table's own text.
        table.releaseUnusedText();
    });
}

}  // namespace tallyforge
