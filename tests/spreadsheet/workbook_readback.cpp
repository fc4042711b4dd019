// SPDX-License-Identifier: MIT
#include "spreadsheet/workbook_readback.h"

#include <sstream>

#include <gtest/gtest.h>

#include "support/process.h"
#include "support/test_files.h"

namespace tallyforge::testing {

namespace {

// Debian's python3-xlrd lives with the system interpreter, not with one found on PATH.
constexpr const char* kPython = "/usr/bin/python3";

// The first argument selects the reader's mode: "xls", "xlsx" or "stream". A failing script is
// reported with its error output but does not stop the test, so callers go on with whatever was
// printed.
std::string RunReader(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kPython, SourcePath("tests/spreadsheet/read_workbook.py")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProcessResult result = RunProcess(argv);
    EXPECT_EQ(result.exitCode, 0) << "read_workbook.py " << arguments.front() << ": " << result.err;
    return result.out;
}

// Takes two digits a byte, so "414a" becomes "AJ"; a single digit left at the end is ignored. In
// hex, a text with tabs or line breaks cannot upset the splitting into lines and fields.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// getline yields nothing after a final tab, so the empty last field is added by hand: "a", tab
// gives "a" and "". An empty line gives no field at all.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == '\t') {
        fields.emplace_back();
    }
    return fields;
}

// The first field tells the kind of fact, and the numbers after it form the key. at() throws if a
// line has too few fields.
void AddFact(ReadWorkbook& workbook, const std::vector<std::string>& f) {
    const std::string rest = f.size() > 1 ? f[1] : "";
    if (f[0] == "log") {
        workbook.log.push_back(rest);
    } else if (f[0] == "problem") {
        workbook.problems.push_back(rest);
    } else if (f[0] == "sheet") {
        workbook.sheetNames.push_back(FromHex(f.at(2)));
    } else if (f[0] == "freeze") {
        workbook.frozenRows[std::stoi(f.at(1))] = std::stoi(f.at(2));
    } else if (f[0] == "print") {
        workbook.printSetup[std::stoi(f.at(1))] = f.at(2) + ", " + f.at(3) + ", " + f.at(4) + ", " + f.at(5) +
                                                  ", " + f.at(6) + ", " + FromHex(f.at(7));
    } else if (f[0] == "width") {
        workbook.widths[{std::stoi(f.at(1)), std::stoi(f.at(2))}] = std::stod(f.at(3));
    } else if (f[0] == "cell") {
        workbook.cells[{std::stoi(f.at(1)), std::stoi(f.at(2)), std::stoi(f.at(3))}] =
            ReadCell{f.at(4), f.at(5) == "1", std::stoi(f.at(6)), f.at(7), f.at(8), FromHex(f.at(9))};
    } else {
        ADD_FAILURE() << "unknown line from the reader: " << f[0];
    }
}

}  // namespace

// A cell the reader did not report comes back with the type "none" instead of throwing.
ReadCell ReadWorkbook::cell(int sheet, int row, int col) const {
    const auto it = cells.find({sheet, row, col});
    if (it == cells.end()) {
        ReadCell nothing;
        nothing.type = "none";
        return nothing;
    }
    return it->second;
}

ReadWorkbook ReadBack(const std::string& path, WorkbookFormat format) {
    ReadWorkbook workbook;
    std::istringstream lines(RunReader({format == WorkbookFormat::Xls ? "xls" : "xlsx", path}));
    for (std::string line; std::getline(lines, line);) {
        AddFact(workbook, Fields(line));
    }
    return workbook;
}

// The reader must run first, as it puts the stream into the copy that is read at the end. What it
// prints is appended to `log`, which is not cleared.
std::string ReadWorkbookStream(const std::string& path, std::vector<std::string>& log) {
    const std::string copy = path + ".stream";
    std::istringstream lines(RunReader({"stream", path, copy}));
    for (std::string line; std::getline(lines, line);) {
        log.push_back(line);
    }
    return ReadFile(copy);
}

}  // namespace tallyforge::testing
