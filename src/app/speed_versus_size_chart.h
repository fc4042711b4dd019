#pragma once

#include <QString>
#include <QtCharts/QChartView>

#include <string>
#include <vector>

#include "app/chart_format.h"

class QAction;

namespace tallyforge {

// A run of consecutive penalty steps with the same winner, as a line of the speed-versus-size
// summary gives it.
struct WinnerRun {
    int firstPenalty = 0;
    int lastPenalty = 0;
    QString winner;
    int size = 0;
    int speed = 0;
    int relativeSpeed = 0;
};

// The runs of the summary's lines after its heading, up to the first line that is not one.
std::vector<WinnerRun> WinnerRunsOf(const std::vector<std::string>& summary);

// The relative speed and the winner's size against the size penalty, drawn from the summary
// of the speed-versus-size page: each winner run is a step of its own colour, the speed solid,
// the size dashed, its winner named in the legend (while the runs are few enough to list) and
// in the tool tip over its step. A run costs a few points whatever the steps it spans, and
// the series stay few however many runs there are.
class SpeedVersusSizeChart : public QChartView {
    Q_OBJECT

public:
    explicit SpeedVersusSizeChart(QWidget* parent = nullptr);

    // Draws the chart again when the summary has changed since it was last drawn.
    void showSummary(const std::vector<std::string>& summary);

    // The context menu's entry that saves the chart as PNG or SVG.
    QAction* const saveAction;

private:
    void draw();
    // The run that spans `penalty`; there must be runs.
    const WinnerRun& runAt(double penalty) const;

    std::vector<std::string> m_shownSummary;
    std::vector<WinnerRun> m_runs;
};

// The chart of `summary`, drawn at a fixed size without being shown, written to `fileName` as
// PNG or SVG by its extension. The file is replaced only once the whole chart is written.
// Throws Error for another extension or when the file cannot be written.
void SaveSpeedVersusSizeChart(const std::vector<std::string>& summary, const QString& fileName);

}  // namespace tallyforge
