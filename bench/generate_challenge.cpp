// SPDX-License-Identifier: MIT
// generate_challenge FOLDER FUNCTIONS [--later]: writes the generated challenge of FUNCTIONS
// functions into FOLDER (made when missing), for scripts/scale.sh; with --later its next round,
// for scripts/compare-bench.sh.

#include <filesystem>
#include <iostream>
#include <string>

#include "generated_challenge.h"

int main(int argc, char* argv[]) {
    const bool later = argc == 4 && std::string(argv[3]) == "--later";
    if ((argc != 3 && !later) || std::stoi(argv[2]) < 1) {
        std::cerr << "usage: generate_challenge FOLDER FUNCTIONS [--later]\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    tallyforge::WriteGeneratedChallenge(
        argv[1], std::stoi(argv[2]),
        later ? tallyforge::GeneratedRound::Later : tallyforge::GeneratedRound::First);
    return 0;
}
