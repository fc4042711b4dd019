// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallyforge::fuzz {

// What a target found: a promise of the program that the input broke. An Error thrown by a
// command is no finding; hostile input may fail with a message.
class Finding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws Finding with `what` unless `holds`.
void Require(bool holds, const std::string& what);

// One file of an input that stands for several.
struct InputFile {
    std::string name;
    std::string_view content;
};

// An input read as files: each "@@ NAME" line begins one, whose content runs to the next such
// line or to the input's end. A name keeps only letters, digits, blanks, ".", "_" and "-", and
// at most 100 of them, so every file lands in the one folder. An input without such a line is one file named
// `wholeName`.
std::vector<InputFile> SplitIntoFiles(std::string_view input, const std::string& wholeName);

// A folder of its own for this process, emptied for every input and removed at exit.
class Scratch {
public:
    // The folder, emptied.
    static const std::string& fresh();
    // Writes `content` to `name` in the folder and returns its path.
    static std::string write(const std::string& name, std::string_view content);
};

std::string ReadWholeFile(const std::string& path);

}  // namespace tallyforge::fuzz
