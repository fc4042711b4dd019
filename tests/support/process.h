// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace tallyforge::testing {

struct ProcessResult {
    int exitCode = -1;  // -1 when the program could not be started or was killed
    std::string out;
    std::string err;
};

// Where the program's stderr goes: a pipe, or a pseudo-terminal (whose line discipline
// turns each "\n" into "\r\n").
enum class Stderr { Pipe, Terminal };

// Runs `argv[0]` (a path) with the arguments, its environment the test's own plus
// `environment` ("NAME=value" entries, which win), and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment = {}, Stderr stderrTo = Stderr::Pipe);

}  // namespace tallyforge::testing
