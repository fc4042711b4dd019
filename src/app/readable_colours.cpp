// SPDX-License-Identifier: MIT
#include "app/readable_colours.h"

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tallyforge {

namespace {

// Works out whether colours can be told apart from their relative luminances, as WCAG defines
// contrast. ReadableOn shifts a colour towards white or black until Contrast reaches this value or
// the steps run out.
constexpr double kReadableContrast = 4.5;

double Luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

}  // namespace

bool IsDark(const QPalette& palette) {
    return Luminance(palette.color(QPalette::Window)) < Luminance(palette.color(QPalette::WindowText));
}

double Contrast(const QColor& a, const QColor& b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    // The lighter colour goes on top, so argument order does not matter; results run from 1 for
    // equal luminances to 21 for black and white.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background) {
    const QColor towards = Luminance(background) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    QColor colour = wanted;
    for (double share = 0.1; Contrast(colour, background) < kReadableContrast && share <= 1.0; share += 0.1) {
        // Mixing starts from the wanted colour each time, so shares do not compound: at 0.2, a
        // channel of 100 heading for 255 becomes 131.
        const auto mixed = [share](int from, int to) { return qRound(from + (to - from) * share); };
        colour = QColor(mixed(wanted.red(), towards.red()), mixed(wanted.green(), towards.green()),
                        mixed(wanted.blue(), towards.blue()));
    }
    return colour;
}

}  // namespace tallyforge
