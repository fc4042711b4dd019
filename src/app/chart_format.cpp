// SPDX-License-Identifier: MIT
#include "app/chart_format.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

// Picks the format by the ending of the name alone, without opening the file; any other ending
// gives nullopt.
std::optional<ChartFormat> ChartFormatOf(const QString& fileName) {
    if (fileName.endsWith(u".png"_s, Qt::CaseInsensitive)) {
        return ChartFormat::Png;
    }
    if (fileName.endsWith(u".svg"_s, Qt::CaseInsensitive)) {
        return ChartFormat::Svg;
    }
    return std::nullopt;
}

}  // namespace tallyforge
