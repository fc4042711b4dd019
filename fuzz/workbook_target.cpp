// SPDX-License-Identifier: MIT
// The workbook interface driven directly, the same operations on a workbook of each format.

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "fuzz_targets.h"
#include "scratch.h"
#include "spreadsheet/workbook_formats.h"
#include "workbook_header.h"

namespace tallyforge::fuzz {

namespace {

// One line: a word, whole numbers separated by blanks, and for "name" and "cell" the text
// after the blank that follows the last number, to the line's end:
//   name SHEET TEXT | cell SHEET ROW COL TEXT | bold SHEET ROW COL | size SHEET ROW COL POINTS
//   width SHEET COL WIDTH | fill SHEET ROW COL INDEX | border SHEET ROW COL | freeze SHEET ROWS
struct Operation {
    std::string word;
    std::vector<int> numbers;
    std::string text;
};

size_t NumberCount(std::string_view word) {
    if (word == "name") {
        return 1;
    }
    if (word == "freeze") {
        return 2;
    }
    if (word == "bold" || word == "border" || word == "width" || word == "cell") {
        return 3;
    }
    return word == "size" || word == "fill" ? 4 : 0;
}

std::optional<Operation> ParseOperation(std::string_view line) {
    Operation operation;
    const size_t blank = line.find(' ');
    operation.word = std::string(line.substr(0, blank));
    const size_t count = NumberCount(operation.word);
    if (count == 0 || blank == std::string_view::npos) {
        return std::nullopt;
    }
    const char* at = line.data() + blank + 1;
    const char* end = line.data() + line.size();
    for (size_t i = 0; i < count; ++i) {
        int value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc{}) {
            return std::nullopt;
        }
        operation.numbers.push_back(value);
        at = next < end ? next + 1 : end;
    }
    operation.text.assign(at, end);
    return operation;
}

void Apply(Workbook& workbook, const Operation& op) {
    const std::vector<int>& n = op.numbers;
    if (op.word == "name") {
        workbook.setSheetName(n[0], op.text);
    } else if (op.word == "cell") {
        workbook.setCell(n[0], n[1], n[2], op.text);
    } else if (op.word == "bold") {
        workbook.setBold(n[0], n[1], n[2]);
    } else if (op.word == "size") {
        workbook.setFontSize(n[0], n[1], n[2], n[3]);
    } else if (op.word == "width") {
        workbook.setColumnWidth(n[0], n[1], n[2]);
    } else if (op.word == "fill") {
        workbook.setFillColour(n[0], n[1], n[2], n[3]);
    } else if (op.word == "freeze") {
        workbook.freezeRows(n[0], n[1]);
    } else {
        workbook.setThinBorder(n[0], n[1], n[2]);
    }
}

// True when the operation was refused.
bool Refused(Workbook& workbook, const Operation& op) {
    try {
        Apply(workbook, op);
        return false;
    } catch (const Error&) {
        return true;
    }
}

}  // namespace

void WorkbookOperations(std::string_view input) {
    const std::unique_ptr<Workbook> xls = MakeWorkbook(WorkbookFormat::Xls);
    const std::unique_ptr<Workbook> xlsx = MakeWorkbook(WorkbookFormat::Xlsx);
    for (size_t start = 0; start < input.size();) {
        const size_t end = std::min(input.find('\n', start), input.size());
        if (const std::optional<Operation> op = ParseOperation(input.substr(start, end - start))) {
            const bool refusedByXls = Refused(*xls, *op);
            // The .xls sheets are the smaller, so what .xlsx refuses .xls refuses too.
            Require(!Refused(*xlsx, *op) || refusedByXls, "only .xlsx refused '" + op->word + "'");
        }
        start = end + 1;
    }
    const std::string& folder = Scratch::fresh();
    const std::pair<Workbook*, WorkbookFormat> saves[] = {{xls.get(), WorkbookFormat::Xls},
                                                          {xlsx.get(), WorkbookFormat::Xlsx}};
    for (const auto& [workbook, format] : saves) {
        const std::string path = folder + "/Book" + std::string(Extension(format));
        try {
            workbook->save(path);
        } catch (const Error&) {
            continue;
        }
        CheckWorkbookHeader(path, format);
    }
}

}  // namespace tallyforge::fuzz
