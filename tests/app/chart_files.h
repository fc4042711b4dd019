// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tallyforge::testing {

// Draws the SVG file with rsvg-convert, a reader of its own, and compares it with the PNG that
// the same chart was saved as: the SVG must be as large, and where the PNG has text or lines
// (the axes with their titles, the legend, the title) the SVG must have them too, within two
// pixels, and no others. Returns what differs, or an empty text.
QString SvgDrawnUnlikeThePng(const QString& svgFile, const QString& pngFile);

}  // namespace tallyforge::testing
