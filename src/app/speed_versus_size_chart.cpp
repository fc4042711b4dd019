// SPDX-License-Identifier: MIT
#include "app/speed_versus_size_chart.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QStringList>
#include <QStyle>
#include <QSvgGenerator>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <optional>

#include "app/qt_text.h"
#include "app/readable_colours.h"
#include "core/chart_palette.h"
#include "core/error.h"
#include "core/file_saving.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// Beyond this many runs the legend would crowd out the chart; the tool tips still name them.
constexpr size_t kRunsInLegend = 10;
constexpr QSize kSavedSize{1000, 600};
constexpr double kSmallestAxisTop = 10;
// The later runs are the longer ones: past this many steps a linear penalty axis would press
// the first runs into its left edge.
constexpr int kLinearPenaltySteps = 200;

QString RunToolTip(const WinnerRun& run) {
    return QCoreApplication::translate("tallyforge::SpeedVersusSizeChart",
                                       "Size penalty %1-%2: %3\nsize %4, speed %5, relative speed %6%")
        .arg(run.firstPenalty)
        .arg(run.lastPenalty)
        .arg(ToQString(run.winner))
        .arg(run.size)
        .arg(run.speed)
        .arg(run.relativeSpeed);
}

// Where a penalty lies on the chart's penalty axis: itself, or one more on a logarithmic axis,
// which cannot show 0.
struct PenaltyScale {
    bool logarithmic;

    double at(int penalty) const { return logarithmic ? penalty + 1.0 : penalty; }
    double penaltyAt(double x) const { return logarithmic ? x - 1 : x; }
};

// The steps of the consecutive runs [first, last) as one line, rising or falling at each new
// run, the first one from the value of the run before.
QLineSeries* StepsOfRuns(const std::vector<WinnerRun>& runs, size_t first, size_t last, int WinnerRun::*value,
                         const QPen& pen, PenaltyScale scale) {
    QList<QPointF> points;
    if (first > 0) {
        points.append({scale.at(runs[first].firstPenalty), static_cast<double>(runs[first - 1].*value)});
    }
    for (size_t run = first; run < last; ++run) {
        points.append({scale.at(runs[run].firstPenalty), static_cast<double>(runs[run].*value)});
        points.append({scale.at(runs[run].lastPenalty + 1), static_cast<double>(runs[run].*value)});
    }
    auto* series = new QLineSeries;
    series->replace(points);
    series->setPen(pen);
    return series;
}

// An axis from 0 with whole numbers on its ticks.
QValueAxis* MakeAxis(const QString& title, double top) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(u"%d"_s);
    axis->setRange(0, std::max(top, kSmallestAxisTop));
    axis->applyNiceNumbers();
    return axis;
}

QAbstractAxis* MakePenaltyAxis(PenaltyScale scale, int lastPenalty) {
    if (!scale.logarithmic) {
        return MakeAxis(u"Size penalty"_s, lastPenalty + 1);
    }
    auto* axis = new QLogValueAxis;
    axis->setTitleText(u"Size penalty + 1 (logarithmic)"_s);
    axis->setLabelFormat(u"%d"_s);
    axis->setMinorTickCount(8);
    axis->setRange(1, scale.at(lastPenalty + 1));
    return axis;
}

// The chart as the file `fileName` names it: PNG or SVG.
QByteArray Encode(QChartView& view, const QString& fileName) {
    const std::optional<ChartFormat> format = ChartFormatOf(fileName);
    if (!format) {
        throw Error("A chart is saved as .png or .svg, not as " + FromQString(fileName));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (*format == ChartFormat::Png) {
        view.grab().save(&buffer, "PNG");
        return bytes;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(view.size());
    svg.setViewBox(view.rect());
    // The view laid its texts out at its own resolution; at the generator's 72 dots an inch
    // they would be drawn smaller than the room they were given.
    svg.setResolution(view.logicalDpiY());
    svg.setTitle(view.chart()->title());
    QPainter painter(&svg);
    // Drawn as a widget, as grab() draws the PNG: that lays out a view that was never shown at
    // its size first. QGraphicsView::render would scale the viewport, still at its default
    // size, onto the whole file.
    static_cast<QWidget&>(view).render(&painter);
    painter.end();
    return bytes;
}

}  // namespace

SpeedVersusSizeChart::SpeedVersusSizeChart(QWidget* parent)
    : QChartView(parent), saveAction(new QAction(tr("Save Chart As..."), this)) {
    setObjectName(u"SpeedVersusSizeChart"_s);
    setRenderHint(QPainter::Antialiasing);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(saveAction);
    // Tab reaches the chart, and the menu key or Shift+F10 opens its menu there.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Speed versus size chart"));
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] {
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(),
                                       mapToGlobal(rect().center()));
                QCoreApplication::sendEvent(this, &menu);
            });
    draw();
}

void SpeedVersusSizeChart::showRuns(const std::vector<WinnerRun>& runs) {
    if (runs != m_runs) {
        m_runs = runs;
        draw();
    }
}

const WinnerRun& SpeedVersusSizeChart::runAt(double penalty) const {
    const auto after =
        std::upper_bound(m_runs.begin() + 1, m_runs.end(), penalty,
                         [](double at, const WinnerRun& run) { return at < run.firstPenalty; });
    return *(after - 1);
}

void SpeedVersusSizeChart::draw() {
    auto* chart = new QChart;
    // Before the series take their colours: a theme sets its own.
    chart->setTheme(IsDark(palette()) ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setMargins(QMargins(4, 4, 4, 4));
    int lastPenalty = 0;
    int largestSize = 0;
    for (const WinnerRun& run : m_runs) {
        lastPenalty = std::max(lastPenalty, run.lastPenalty);
        largestSize = std::max(largestSize, run.size);
    }
    const PenaltyScale scale{lastPenalty + 1 > kLinearPenaltySteps};
    QAbstractAxis* penaltyAxis = MakePenaltyAxis(scale, lastPenalty);
    QValueAxis* speedAxis = MakeAxis(u"Relative speed, % (solid)"_s, 100);
    QValueAxis* sizeAxis = MakeAxis(u"Size, bytes (dashed)"_s, largestSize * 1.05);
    chart->addAxis(penaltyAxis, Qt::AlignBottom);
    chart->addAxis(speedAxis, Qt::AlignLeft);
    chart->addAxis(sizeAxis, Qt::AlignRight);
    sizeAxis->setGridLineVisible(false);  // the speed's grid serves both

    const size_t runsPerSeries = RunsPerChartSeries(m_runs.size());
    for (size_t first = 0; first < m_runs.size(); first += runsPerSeries) {
        const size_t last = std::min(first + runsPerSeries, m_runs.size());
        QPen pen(QColor(QRgb{ChartRunColour(first, m_runs.size())}), 2.5);
        QLineSeries* speed = StepsOfRuns(m_runs, first, last, &WinnerRun::relativeSpeed, pen, scale);
        pen.setStyle(Qt::DashLine);
        QLineSeries* size = StepsOfRuns(m_runs, first, last, &WinnerRun::size, pen, scale);
        speed->setName(ToQString(m_runs[first].winner));
        for (auto [series, axis] : {std::pair{speed, speedAxis}, std::pair{size, sizeAxis}}) {
            chart->addSeries(series);
            series->attachAxis(penaltyAxis);
            series->attachAxis(axis);
            // The view's tool tip, which shows as the pointer rests, names the run under it.
            connect(series, &QLineSeries::hovered, this, [this, scale](const QPointF& point, bool entered) {
                setToolTip(entered ? RunToolTip(runAt(scale.penaltyAt(point.x()))) : QString());
            });
        }
        chart->legend()->markers(size).constFirst()->setVisible(false);
    }

    const bool listed = m_runs.size() <= kRunsInLegend;
    chart->legend()->setVisible(listed && !m_runs.empty());
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setTitle(m_runs.empty() ? u"Speed versus size: no winner runs yet"_s
                    : listed       ? u"Speed versus size: the winner runs"_s
                             : u"Speed versus size: %1 winner runs (point at a step for its winner)"_s.arg(
                                   m_runs.size()));
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}

void SpeedVersusSizeChart::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        draw();
    }
}

// A saved chart is drawn on light paper, whatever the desktop's palette.
void SaveSpeedVersusSizeChart(const std::vector<WinnerRun>& runs, const QString& fileName) {
    SpeedVersusSizeChart chart;
    chart.setPalette(QApplication::style()->standardPalette());
    chart.resize(kSavedSize);
    chart.showRuns(runs);
    const std::string path = FromQString(fileName);
    SaveFileAtomically(path, Encode(chart, fileName).toStdString(),
                       SaveFailureOf("Unable to write to", path));
}

}  // namespace tallyforge
