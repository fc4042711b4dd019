// SPDX-License-Identifier: MIT
#include "loading/result_file.h"

#include <string_view>

#include "core/error.h"
#include "core/paths.h"
#include "core/text.h"
#include "loading/tab_fields.h"

namespace tallyforge {

namespace {

// Turns a tab-separated benchmark result file into a target's table, CPU type and column labels.
// LoadResultFile reads straight into the target, while ParseResultFile and LoadParsedResultFile do
// the same in two steps; both ways use ReadResultRows, so they keep the same lines. Column widths
// come after the rows, since the rows decide the column count. DetectColumnLayout is a separate
// last step that needs the filled table.
constexpr int kNameColumnWidth = 160;
constexpr int kFigureColumnWidth = 62;

// 1-based position of `part` in `text`, 0 when absent.
int Pos(std::string_view part, std::string_view text) {
    const size_t found = text.find(part);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

// From the character after the blank behind "CPU :" up to the blank before the vendor marker.
// Without a marker the count is negative and the type empty.
std::string CpuTypeOf(std::string_view line) {
    const int cpu = Pos("CPU :", line);
    int vendor = Pos("(Authentic", line);
    if (vendor == 0) {
        vendor = Pos("(GenuineIntel", line);
    }
    // In "CPU : X5 (GenuineIntel" cpu is 1 and vendor is 10, so the copy starts at character 7 and
    // takes 10 - 1 - 7 = 2 characters, "X5".
    return Copy(line, cpu + 6, vendor - cpu - 7);
}

bool IsDataLine(std::string_view line) {
    return line.find('\t') != std::string_view::npos && !Contains(line, "Failed");
}

// One "c" or "C" in table column 1 of any row is enough; rows without it do not count against it.
bool HasAlignColumn(const Table& table) {
    for (int row = 0; row < table.rowCount(); ++row) {
        const CellText cell = table.cell(1, row);
        if (cell == "c" || cell == "C") {
            return true;
        }
    }
    return false;
}

// The heading over table column `col` (1 .. 7) for `colCount` columns.
std::string ColumnLabel(int col, int colCount, bool align) {
    // The last column is tested first and the align column shifts the numbering. Five columns with
    // align give Align, Subbench1, Subbench2, Benchmark; without it Subbench1 to Subbench3,
    // Benchmark.
    if (col == colCount - 1) {
        return "Benchmark";
    }
    if (col > colCount - 1) {
        return {};
    }
    if (align && col == 1) {
        return "Align";
    }
    return "Subbench" + std::to_string(align ? col - 1 : col);
}

// Sets the challenge's name from the file name and returns its version.
std::string NameChallenge(const std::string& fileName, Challenge& challenge) {
    const std::string name = FileNamePart(fileName);
    challenge.name = ChallengeNameFromFileName(name);
    challenge.nameEdit = challenge.name;
    return ChallengeVersionFromFileName(name);
}

void ReadResultRows(const std::string& fileName, Table& table, ParseOutput& output) {
    ParseLines(fileName, table, output, [](std::string_view line, Table& rows, ParseOutput& read) {
        if (Contains(line, "CPU")) {
            read.field = CpuTypeOf(line);
            // Set even when the type comes out empty, which tells that case from a file without
            // any CPU line.
            read.fieldWritten = true;
        }
        if (IsDataLine(line)) {
            // Only data lines advance the row number, so skipped lines leave no gaps in the table.
            PutLine(rows, read.rowsPut++, SplitAtTabs(line));
        }
    });
    // The column count is the last data line's: a wider line before it is hidden.
    if (table.colCount() > kMaxFields) {
        Error tooWide("Unsupported number of collums in file");
        // Because the place is set here, NamingFile keeps this line number instead of putting the
        // bare path.
        tooWide.setWhere(fileName + ":" + std::to_string(output.lastRowLine));
        throw tooWide;
    }
}

void SetColumnWidths(Table& table) {
    table.setColWidth(0, kNameColumnWidth);
    for (int col = 1; col < table.colCount(); ++col) {
        table.setColWidth(col, kFigureColumnWidth);
    }
}

}  // namespace

std::string LoadResultFile(const std::string& fileName, Target& target, Challenge& challenge) {
    // The name and the target's file are set before reading, so they stay changed when the rows
    // throw; LoadFile therefore passes copies. The version is only returned: LoadAll stores it,
    // LoadFile drops it.
    const std::string version = NameChallenge(fileName, challenge);
    target.file = fileName;
    ParseOutput output{target.cpuType};
    ReadResultRows(fileName, target.table, output);
    SetColumnWidths(target.table);
    return version;
}

ParsedFile ParseResultFile(const std::string& fileName, unsigned threads) {
    return ParsedFile::Of(fileName, ReadResultRows, threads);
}

std::string LoadParsedResultFile(ParsedFile&& parsed, const std::string& fileName, Target& target,
                                 Challenge& challenge) {
    // An empty parse, as FileParses hands over on one thread, ends up here and the file is read
    // directly.
    if (!parsed.fits(target.table)) {
        return LoadResultFile(fileName, target, challenge);
    }
    const std::string version = NameChallenge(fileName, challenge);
    target.file = fileName;
    parsed.moveInto(target.table, target.cpuType);
    SetColumnWidths(target.table);
    return version;
}

void DetectColumnLayout(Target& target, Challenge& challenge) {
    const Table& table = target.table;
    const bool align = HasAlignColumn(table);
    const int colCount = table.colCount();
    // Both checks come before the first write, so a throw leaves the labels and the sub-benchmark
    // count as they were.
    if (colCount < 2 || colCount > kMaxFields) {
        throw Error("Unsupported number of columns in file");
    }
    if (colCount == 2 && align) {
        throw Error("Unsupported number of collums in file");
    }
    for (size_t i = 0; i < target.labels.size(); ++i) {
        target.labels[i] = ColumnLabel(static_cast<int>(i) + 1, colCount, align);
    }
    // Not counted are the name, the benchmark and, if present, the align column: five columns give
    // 2 with align and 3 without.
    challenge.subBenchCount = colCount - (align ? 3 : 2);
}

}  // namespace tallyforge
