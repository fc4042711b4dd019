// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtCharts/QChartView>

#include <vector>

#include "app/chart_format.h"
#include "core/winner_runs.h"

class QAction;

namespace tallyforge {

// The relative speed and the winner's size against the size penalty, drawn from the winner runs
// of the speed-versus-size table: each winner run is a step of its own colour, the speed solid,
// the size dashed, its winner named in the legend (while the runs are few enough to list) and
// in the tool tip over its step. A run costs a few points whatever the steps it spans, and
// the series stay few however many runs there are.
class SpeedVersusSizeChart : public QChartView {
    Q_OBJECT

public:
    explicit SpeedVersusSizeChart(QWidget* parent = nullptr);

    // Draws the chart again when the runs have changed since it was last drawn.
    void showRuns(const std::vector<WinnerRun>& runs);

    // The context menu's entry that saves the chart as PNG or SVG.
    QAction* const saveAction;

protected:
    // A palette of another desktop theme draws the chart again in its colours.
    void changeEvent(QEvent* event) override;

private:
    void draw();
    // The run that spans `penalty`; there must be runs.
    const WinnerRun& runAt(double penalty) const;

    std::vector<WinnerRun> m_runs;
};

// The chart of `runs`, drawn at a fixed size without being shown, written to `fileName` as
// PNG or SVG by its extension. The file is replaced only once the whole chart is written.
// Throws Error for another extension or when the file cannot be written.
void SaveSpeedVersusSizeChart(const std::vector<WinnerRun>& runs, const QString& fileName);

}  // namespace tallyforge
