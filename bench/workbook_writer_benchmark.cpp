// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "spreadsheet/workbook_formats.h"

namespace tallyforge {
namespace {

// Times building a nine-sheet workbook in memory and saving it to a temporary file, once for each
// format, so that the cost of filling the cells counts along with that of writing.
constexpr int kRows = 10000;
constexpr int kColumns = 10;

// Nine sheets shaped like the result sheets: a title, a bold heading row, then the table
// from row 4 with one distinct name per row and figures that repeat.
void FillWorkbook(Workbook& workbook) {
    for (int sheet = 1; sheet <= Workbook::kSheetCount; ++sheet) {
        workbook.setSheetName(sheet, "Target " + std::to_string(sheet));
        workbook.setCell(sheet, 1, 1, "Title");
        workbook.setBold(sheet, 1, 1);
        workbook.setFontSize(sheet, 1, 1, 16);
        for (int col = 1; col <= kColumns; ++col) {
            workbook.setCell(sheet, 3, col, "Heading " + std::to_string(col));
            workbook.setBold(sheet, 3, col);
            workbook.setColumnWidth(sheet, col, col == 1 ? 27 : 12);
        }
        for (int row = 0; row < kRows; ++row) {
            // Row 0 lands on sheet row 4 and row 9999 on 10003; the sheet number at the end keeps
            // names distinct across sheets too.
            workbook.setCell(sheet, row + 4, 1,
                             "Function_" + std::to_string(row) + "_SSE2_" + std::to_string(sheet));
            for (int col = 2; col <= kColumns; ++col) {
                // Figures repeat because of the remainder: in column 2, rows 0 and 2500 both give
                // "0.25".
                workbook.setCell(sheet, row + 4, col, std::to_string((row * col) % 5000) + ".25");
            }
        }
    }
}

void BM_WriteWorkbook(benchmark::State& state, WorkbookFormat format) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (format == WorkbookFormat::Xls ? "tallyforge-benchmark.xls" : "tallyforge-benchmark.xlsx");
    for (auto _ : state) {
        // A new workbook each time, so no iteration starts with the cells of the last.
        const std::unique_ptr<Workbook> workbook = MakeWorkbook(format);
        FillWorkbook(*workbook);
        workbook->save(path.string());
    }
    // Counts table cells only, without titles and headings; iterations() comes first, which keeps
    // the product in 64 bits.
    state.SetItemsProcessed(state.iterations() * Workbook::kSheetCount * kRows * kColumns);
    // The size must be read before the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

BENCHMARK_CAPTURE(BM_WriteWorkbook, Xls, WorkbookFormat::Xls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteWorkbook, Xlsx, WorkbookFormat::Xlsx)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyforge
