// SPDX-License-Identifier: MIT
// "Do All" in the main window, offscreen, on generated challenges of 10,000, 100,000 and
// 1,000,000 functions with an .xlsx workbook: the window answers for itself and shows its
// progress as the user would see it. Besides the time of the whole run, the counter
// longestWaitMs is the longest the window went without handling its events, and
// longestPaintGapMs the longest it went without painting while it was asked to every
// millisecond, as a desktop asks a window whose part comes into view: how long it looks frozen
// at most.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "app/main_form.h"
#include "app/qt_text.h"
#include "app/window_prompts.h"
#include "generated_challenge.h"

namespace tallyforge {
namespace {

// Shows no box: the run's one box says where the workbook went; an error ends the benchmark.
class SilentPrompts : public WindowPrompts {
public:
    void showError(QWidget*, const QString& text) override { error = text; }
    void showInformation(QWidget*, const QString&, const QString&) override {}

    QString error;
};

// The longest time between two paints of `window` while it lives.
class PaintGaps : public QObject {
public:
    explicit PaintGaps(QWidget& window) : m_window(window) { m_window.installEventFilter(this); }
    ~PaintGaps() override { m_window.removeEventFilter(this); }

    void start() { m_sincePainted.start(); }
    qint64 longest() const { return std::max(m_longest, m_sincePainted.elapsed()); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_longest = std::max(m_longest, m_sincePainted.restart());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
    QElapsedTimer m_sincePainted;
    qint64 m_longest = 0;
};

void BM_DoAllInTheWindow(benchmark::State& state) {
    GeneratedChallengeFolder challenge("tallyforge-bench-window", static_cast<int>(state.range(0)));
    const std::string folder = challenge.workspace.settings.resultFolder;
    SilentPrompts prompts;
    auto form =
        std::make_unique<TMainForm>(MainFormSetup{ToQString(folder + "/Tallyforge.Ini"), nullptr, &prompts});
    form->show();
    form->enterFolder(ToQString(folder));
    form->workspace().settings.authorsFileName = challenge.workspace.settings.authorsFileName;
    form->workspace().settings.workbookFormat = WorkbookFormat::Xlsx;

    qint64 longestWait = 0;
    QElapsedTimer sinceEvents;
    PaintGaps paintGaps(*form);
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, sinceEvents.restart());
        form->update();
    });
    for (auto _ : state) {
        sinceEvents.start();
        paintGaps.start();
        ticker.start();
        form->doAll();
        longestWait = std::max(longestWait, sinceEvents.elapsed());
        ticker.stop();
        if (!prompts.error.isEmpty()) {
            state.SkipWithError(qPrintable(prompts.error));
            break;
        }
    }
    state.counters["longestWaitMs"] = benchmark::Counter(static_cast<double>(longestWait));
    state.counters["longestPaintGapMs"] = benchmark::Counter(static_cast<double>(paintGaps.longest()));
}
BENCHMARK(BM_DoAllInTheWindow)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tallyforge

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
