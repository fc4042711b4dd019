// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace tallyforge {

enum class ChartFormat { Png, Svg };

// The format a chart file's name asks for by its extension (".png", ".svg", any case).
std::optional<ChartFormat> ChartFormatOf(const QString& fileName);

}  // namespace tallyforge
