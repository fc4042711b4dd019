// SPDX-License-Identifier: MIT
#include "scoring/sub_bench_weights.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

// Load All labels column 1 "Align" exactly when the table has the Align column; sub-benchmark
// k stands in column k + 1 then, else in column k.
int SubBenchColumn(const Target& target, int k) {
    return target.labels[0] == "Align" ? k + 1 : k;
}

// Rows 1 to 6 hold the targets in file order, with their first-row values.
void WriteTargetRows(const Workspace& workspace, Table& table, int count) {
    for (int i = 0; i < kTargetCount; ++i) {
        table.setCell(0, i + 1, std::string(kTargets[kFileOrder[i]].weightsLabel));
    }
    for (int k = 1; k <= count; ++k) {
        for (int i = 0; i < kTargetCount; ++i) {
            const Target& target = workspace.targets[kFileOrder[i]];
            table.copyCell(k, i + 1, target.table, SubBenchColumn(target, k), 0);
        }
    }
}

// Adds the target rows of column k and leaves an empty cell out of the sum. The place named around
// each step comes from the row's name and the heading in row 0, so the headings and target rows
// must be written before this runs.
int32_t SumOfColumn(const Table& table, int k) {
    int32_t sum = 0;
    for (int row = 1; row <= kTargetCount; ++row) {
        const CellText value = table.cell(k, row);
        if (!value.empty()) {
            sum = NamingPlace(
                [&] {
                    return "table SubBenchWeights, " + std::string(table.name(row)) + ", " +
                           table.cell(k, 0).str();
                },
                [&] { return CheckedAdd(sum, StrToInt(value)); });
        }
    }
    return sum;
}

}  // namespace

void CalculateSubBenchWeights(Workspace& workspace, const TextLocale& locale) {
    MarkStarted(workspace, Result::SubBenchWeights);
    const int count = workspace.challenge.subBenchCount;
    Table& table = workspace.analyses.subBenchWeights;
    // One column more than there are sub-benchmarks, because column 0 holds the row labels.
    table.setColCount(count + 1);
    // Wide enough for "Northwood" and "Subbench1".
    SetColumnWidths(table, 90, 80);
    for (int k = 1; k <= count; ++k) {
        table.setCell(k, 0, "Subbench" + std::to_string(k));
    }
    WriteTargetRows(workspace, table, count);

    std::vector<int32_t> sums;
    // The sum of column k lands in sums[k - 1], the index the weight loop below reads.
    for (int k = 1; k <= count; ++k) {
        sums.push_back(SumOfColumn(table, k));
        table.setCell(k, kSubBenchSumRow, std::to_string(sums.back()));
    }
    int32_t grandTotal = 0;
    for (const int32_t sum : sums) {
        grandTotal = CheckedAdd(grandTotal, sum);
    }
    // The average is rounded to a whole number before the weights are taken. Sums of 10, 10 and 12
    // make 32, the average 10.67 becomes 11, and the weights are 0.909090909, 0.909090909 and
    // 1.090909091, so they need not add up to the count.
    const int32_t average = RoundToInt32(Divide(grandTotal, count));
    for (int k = 1; k <= count; ++k) {
        table.setCell(k, kSubBenchWeightRow,
                      FormatFixed(Divide(sums[k - 1], average), 9, locale.decimalSeparator()));
    }
    // Reached only when no step above has thrown.
    MarkComputed(workspace, Result::SubBenchWeights);
}

}  // namespace tallyforge
