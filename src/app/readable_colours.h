// SPDX-License-Identifier: MIT
#pragma once

class QColor;
class QPalette;

namespace tallyforge {

// The desktop's palette is a dark one: light text on dark windows.
bool IsDark(const QPalette& palette);
// The contrast of two colours as the web's accessibility guidelines measure it, from 1 to 21.
double Contrast(const QColor& a, const QColor& b);
// `wanted`, made lighter or darker as far as needed to read on `background` (a contrast of at
// least 4.5), so that a mark in colour stays readable on a dark palette as on a light one.
QColor ReadableOn(const QColor& wanted, const QColor& background);

}  // namespace tallyforge
