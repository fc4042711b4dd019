// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace tallyforge::fuzz {

// Each target runs one input through a part of the program and throws Finding (scratch.h)
// when that part breaks a promise it makes; any other exception but Error is a finding too.

// The input as a result file: parsed, laid out and its speed-up computed, once for the
// challenge "Move" and once for another.
void ResultFile(std::string_view input);

// The input as a function sizes file, its first parts also as result files (see
// SplitIntoFiles), then the list check.
void FunctionSizes(std::string_view input);

// The input as the settings file: read, written, read again and written again.
void Settings(std::string_view input);

// The input as the authors file, then the points; its second and third parts, when given,
// name the functions of the blended ranking and the winners, one a line.
void AuthorsAndPoints(std::string_view input);

// The input as a result folder, one file a part, after a first byte of options: the batch run
// without and then with a workbook.
void Folder(std::string_view input);

// The input as operations on a workbook of each format, one a line, then the saves.
void WorkbookOperations(std::string_view input);

// The input as the program's arguments, one a line, through its command-line parser (the window
// never opens, and nothing runs).
void CommandLineArguments(std::string_view input);

struct FuzzTarget {
    std::string_view name;  // as scripts/fuzz.sh and fuzz/regressions name it
    void (*run)(std::string_view input);
};

inline constexpr FuzzTarget kFuzzTargets[] = {
#define TALLYFORGE_FUZZ_TARGET(name, function) {#name, function},
#include "fuzz_targets.def"
#undef TALLYFORGE_FUZZ_TARGET
};

}  // namespace tallyforge::fuzz
