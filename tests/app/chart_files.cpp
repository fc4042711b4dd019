// SPDX-License-Identifier: MIT
#include "chart_files.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>

#include "support/process.h"

namespace tallyforge::testing {

namespace {

// Text and the lines of the runs, not the light grid or the background.
bool IsInk(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    // Blends the grey value onto white by its alpha, so a transparent background counts as white
    // whatever colour it stores. Black at alpha 128 gives 255 * 127 / 255 = 127, which is ink.
    const int overWhite = (qGray(pixel) * qAlpha(pixel) + 255 * (255 - qAlpha(pixel))) / 255;
    return overWhite < 160;
}

bool HasInkNear(const QImage& image, int x, int y) {
    constexpr int kSlack = 2;
    for (int dy = -kSlack; dy <= kSlack; ++dy) {
        for (int dx = -kSlack; dx <= kSlack; ++dx) {
            // The bounds check comes first because pixels at the edge have neighbours outside the
            // image.
            if (image.rect().contains(x + dx, y + dy) && IsInk(image, x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

// Of the ink of `from` in `region`, the share that `to` has near it; 1 where there is none.
double ShareMatched(const QImage& from, const QImage& to, const QRect& region) {
    int ink = 0;
    int matched = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (IsInk(from, x, y)) {
                ++ink;
                matched += HasInkNear(to, x, y) ? 1 : 0;
            }
        }
    }
    return ink == 0 ? 1.0 : static_cast<double>(matched) / ink;
}

}  // namespace

// Draws the SVG with rsvg-convert into a temporary folder and compares its ink with the PNG's,
// part by part. Returns an empty string when they agree, otherwise a description of what differs.
QString SvgDrawnUnlikeThePng(const QString& svgFile, const QString& pngFile) {
    QTemporaryDir folder;
    const QString drawn = folder.filePath(QStringLiteral("drawn.png"));
    const ProcessResult run = RunProcess({RSVG_CONVERT, svgFile.toStdString(), "-o", drawn.toStdString()});
    if (run.exitCode != 0) {
        return QStringLiteral("rsvg-convert failed: ") + QString::fromStdString(run.err);
    }
    const QImage svg(drawn, "PNG");
    const QImage png(pngFile, "PNG");
    // The regions below come from the PNG's size and index both images, so the sizes must be equal
    // before any pixel is read.
    if (svg.size() != png.size()) {
        return QStringLiteral("the SVG is drawn %1 x %2 pixels, the PNG %3 x %4")
            .arg(svg.width())
            .arg(svg.height())
            .arg(png.width())
            .arg(png.height());
    }
    const int w = png.width();
    const int h = png.height();
    struct Part {
        const char* name;
        QRect region;
    };
    // Strips at the bottom and right take what remains, so rounding leaves no gap at the edge: for
    // a height of 110 the bottom one starts at 101 and has 9 rows, where 8 percent would round
    // down to 8.
    const Part parts[] = {
        {"the title", QRect(0, 0, w, h * 6 / 100)},
        {"the left axis and its title", QRect(0, 0, w * 6 / 100, h)},
        {"the penalty axis and its title", QRect(0, h * 92 / 100, w, h - h * 92 / 100)},
        {"the right axis, its title and the legend", QRect(w * 80 / 100, 0, w - w * 80 / 100, h)},
        {"the whole chart", png.rect()},
    };
    QString differences;
    for (const Part& part : parts) {
        // Measured both ways, as ink missing from the SVG lowers only the first share and surplus
        // ink only the second.
        const double inSvg = ShareMatched(png, svg, part.region);
        const double inPng = ShareMatched(svg, png, part.region);
        // The weaker direction decides, for each part separately, so a lost title cannot be
        // outweighed by the rest of the chart.
        if (std::min(inSvg, inPng) < 0.9) {
            differences +=
                QStringLiteral("%1: %2% of the PNG's ink is in the SVG, %3% of the SVG's in the PNG; ")
                    .arg(QLatin1String(part.name))
                    .arg(qRound(inSvg * 100))
                    .arg(qRound(inPng * 100));
        }
    }
    return differences;
}

}  // namespace tallyforge::testing
