// SPDX-License-Identifier: MIT
// Prints the program's bash completion, which the build installs.

#include <cstdio>

#include "app/command_line.h"

int main() {
    return std::fputs(tallyforge::BashCompletionScript().toUtf8().constData(), stdout) < 0 ? 1 : 0;
}
