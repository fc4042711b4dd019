// SPDX-License-Identifier: MIT
// Writes the style rule that gives the results page the colours of the chart's runs, as the
// window's chart has them: the custom properties --run-0, --run-1, ... (which a dark theme may
// set anew) and --chart-most-series, past which neighbouring runs share a colour.
//   write_chart_palette OUTPUT
#include <cstdio>
#include <fstream>

#include "core/chart_palette.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_chart_palette OUTPUT\n", stderr);
        return 2;
    }
    std::ofstream css(argv[1], std::ios::binary);
    css << "/* The colours of the chart's runs, as the program's window draws them. */\n:root {";
    for (size_t at = 0; at < tallyforge::kChartRunColours.size(); ++at) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%06x",
                      static_cast<unsigned>(tallyforge::kChartRunColours[at]));
        css << " --run-" << at << ": " << colour << ";";
    }
    css << " --chart-most-series: " << tallyforge::kMostChartSeries << "; }\n";
    css.close();
    return css ? 0 : 1;
}
