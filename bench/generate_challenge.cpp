// SPDX-License-Identifier: MIT
// generate_challenge FOLDER FUNCTIONS: writes the generated challenge of FUNCTIONS functions
// into FOLDER (made when missing), for scripts/scale.sh.

#include <filesystem>
#include <iostream>
#include <string>

#include "generated_challenge.h"

int main(int argc, char* argv[]) {
    if (argc != 3 || std::stoi(argv[2]) < 1) {
        std::cerr << "usage: generate_challenge FOLDER FUNCTIONS\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    tallyforge::WriteGeneratedChallenge(argv[1], std::stoi(argv[2]));
    return 0;
}
