// SPDX-License-Identifier: MIT
#include <QFile>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <string>
#include <vector>

#include "app/readable_colours.h"
#include "app/speed_versus_size_chart.h"
#include "chart_files.h"
#include "core/chart_palette.h"
#include "core/error.h"
#include "support/test_files.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

class SpeedVersusSizeChartTest : public QObject {
    Q_OBJECT

private slots:
    void drawsEachRunAsAStepOfItsOwn();
    void manyRunsStayAFewSeriesOfAFewPointsEach();
    void aStepsToolTipNamesItsWinner();
    void runsTakeTheSharedColoursReadableOnLightAndDarkCharts();
    void savesAsPngOrSvgByTheExtension();
};

namespace {

// The runs of the worked example: three winners over penalties 0 to 8.
const std::vector<WinnerRun> kRuns{{0, 1, "Move_BZS_IA32_1", 300, 2000, 100},
                                   {2, 7, "Move_KRT_IA32_2", 200, 2110, 95},
                                   {8, 8, "Move_MVN_IA32_3", 150, 2500, 80}};

QList<QPointF> PointsOf(QAbstractSeries* series) {
    return static_cast<QLineSeries*>(series)->points();
}

// `count` runs of ten penalty steps each.
std::vector<WinnerRun> ManyRuns(int count) {
    std::vector<WinnerRun> runs;
    for (int run = 0; run < count; ++run) {
        runs.push_back({run * 10, run * 10 + 9, "Fill_KRT_IA32_" + std::to_string(run), 4000 - run,
                        6000 + run, 100 - run / 20});
    }
    return runs;
}

// The colours a chart's background goes through: its brush's, or each stop of its gradient.
QList<QColor> BackgroundColours(const QChart& chart) {
    const QBrush brush = chart.backgroundBrush();
    if (brush.gradient() == nullptr) {
        return {brush.color()};
    }
    QList<QColor> colours;
    for (const QGradientStop& stop : brush.gradient()->stops()) {
        colours.append(stop.second);
    }
    return colours;
}

}  // namespace

void SpeedVersusSizeChartTest::drawsEachRunAsAStepOfItsOwn() {
    SpeedVersusSizeChart view;
    view.showRuns(kRuns);

    const QList<QAbstractSeries*> series = view.chart()->series();
    QCOMPARE(series.size(), 6);  // the speed and the size of each run
    // A run's step spans its penalties and rises or falls from the run before.
    QCOMPARE(PointsOf(series[0]), QList<QPointF>({{0, 100}, {2, 100}}));
    QCOMPARE(PointsOf(series[1]), QList<QPointF>({{0, 300}, {2, 300}}));
    QCOMPARE(PointsOf(series[2]), QList<QPointF>({{2, 100}, {2, 95}, {8, 95}}));
    QCOMPARE(PointsOf(series[5]), QList<QPointF>({{8, 200}, {8, 150}, {9, 150}}));
    QVERIFY(static_cast<QLineSeries*>(series[0])->pen().color() !=
            static_cast<QLineSeries*>(series[2])->pen().color());

    QStringList legend;
    for (QLegendMarker* marker : view.chart()->legend()->markers()) {
        if (marker->isVisible()) {
            legend.append(marker->label());
        }
    }
    QCOMPARE(legend, QStringList({u"Move_BZS_IA32_1"_s, u"Move_KRT_IA32_2"_s, u"Move_MVN_IA32_3"_s}));
    QVERIFY(view.chart()->legend()->isVisible());
    const auto* penaltyAxis = static_cast<QValueAxis*>(view.chart()->axes(Qt::Horizontal).constFirst());
    QVERIFY(penaltyAxis->max() >= 9);
}

// Thousands of steps cost no more than the runs they form, and thousands of runs share a few
// series; the legend gives way to the tool tips when the runs are too many to list.
void SpeedVersusSizeChartTest::manyRunsStayAFewSeriesOfAFewPointsEach() {
    SpeedVersusSizeChart view;
    view.showRuns(ManyRuns(2000));

    const QList<QAbstractSeries*> series = view.chart()->series();
    QCOMPARE(series.size(), 100);  // 50 for the speed and 50 for the size, 40 runs each
    qsizetype points = 0;
    for (QAbstractSeries* one : series) {
        points += PointsOf(one).size();
    }
    QCOMPARE(points, 2 * (2000 * 2 + 49));
    QVERIFY(!view.chart()->legend()->isVisible());
    QVERIFY2(view.chart()->title().contains(u"2000 winner runs"_s), qPrintable(view.chart()->title()));
    // The short first runs stay apart on a logarithmic axis of the penalty plus one.
    const auto* penaltyAxis = qobject_cast<QLogValueAxis*>(view.chart()->axes(Qt::Horizontal).constFirst());
    QVERIFY(penaltyAxis != nullptr);
    QCOMPARE(penaltyAxis->max(), 20001.0);
    QCOMPARE(PointsOf(series[2]).mid(0, 3), QList<QPointF>({{401, 99}, {401, 98}, {411, 98}}));

    // Where runs share a series, the tool tip names the run under the pointer.
    emit static_cast<QLineSeries*>(series[3])->hovered(QPointF(413.5, 3959), true);
    QVERIFY2(view.toolTip().startsWith(u"Size penalty 410-419: Fill_KRT_IA32_41\n"_s),
             qPrintable(view.toolTip()));
}

void SpeedVersusSizeChartTest::aStepsToolTipNamesItsWinner() {
    SpeedVersusSizeChart view;
    view.resize(800, 500);
    view.showRuns(kRuns);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAbstractSeries* krtSpeed = view.chart()->series()[2];
    const QPoint onStep = view.mapFromScene(view.chart()->mapToPosition(QPointF(5, 95), krtSpeed));
    QTest::mouseMove(view.viewport(), onStep - QPoint(0, 10));
    QTest::mouseMove(view.viewport(), onStep);
    QCOMPARE(view.toolTip(),
             u"Size penalty 2-7: Move_KRT_IA32_2\nsize 200, speed 2110, relative speed 95%"_s);
    QTest::mouseMove(view.viewport(), onStep - QPoint(0, 10));
    QCOMPARE(view.toolTip(), QString());
}

// The results page draws its chart in the same list of colours: the n-th series takes the n-th,
// and each reads at 3:1 or more on the chart's background, light or dark.
void SpeedVersusSizeChartTest::runsTakeTheSharedColoursReadableOnLightAndDarkCharts() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    for (const auto& [runs, palette] :
         {std::pair{kRuns, QPalette(Qt::white)}, std::pair{ManyRuns(2000), dark}}) {
        SpeedVersusSizeChart view;
        view.setPalette(palette);
        view.showRuns(runs);
        const QList<QAbstractSeries*> series = view.chart()->series();
        for (qsizetype at = 0; at < series.size(); ++at) {
            const QColor expected(
                QRgb{kChartRunColours[static_cast<size_t>(at / 2) % kChartRunColours.size()]});
            QCOMPARE(static_cast<QLineSeries*>(series[at])->pen().color(), expected);
        }
        const QList<QColor> backgrounds = BackgroundColours(*view.chart());
        QVERIFY(!backgrounds.isEmpty());
        for (const uint32_t colour : kChartRunColours) {
            for (const QColor& background : backgrounds) {
                QVERIFY2(Contrast(QColor(QRgb{colour}), background) >= 3.0,
                         qPrintable(u"%1 on %2"_s.arg(colour, 6, 16, QChar(u'0')).arg(background.name())));
            }
        }
    }
}

void SpeedVersusSizeChartTest::savesAsPngOrSvgByTheExtension() {
    testing::TempFolder folder;
    const QString png = QString::fromStdString(folder.path()) + u"/chart.PNG"_s;
    const QString svg = QString::fromStdString(folder.path()) + u"/chart.svg"_s;
    SaveSpeedVersusSizeChart(kRuns, png);
    SaveSpeedVersusSizeChart(kRuns, svg);

    QImage image(png, "PNG");
    QCOMPARE(image.size(), QSize(1000, 600));
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray text = svgFile.readAll();
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("Move_KRT_IA32_2"));
    const QString unlike = testing::SvgDrawnUnlikeThePng(svg, png);
    QVERIFY2(unlike.isEmpty(), qPrintable(unlike));

    QVERIFY_THROWS_EXCEPTION(Error, SaveSpeedVersusSizeChart(kRuns, u"chart.jpg"_s));
    QCOMPARE(ChartFormatOf(u"a.Svg"_s), std::optional(ChartFormat::Svg));
    QCOMPARE(ChartFormatOf(u"png"_s), std::nullopt);
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::SpeedVersusSizeChartTest)
#include "speed_versus_size_chart_test.moc"
