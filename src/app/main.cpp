#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/program_files.h"
#include "app/qt_text_locale.h"
#include "app/run_window.h"
#include "app/speed_versus_size_chart.h"

namespace {

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// Qt sets the C library's locale from the environment. The workbook writers format numbers
// with the C library, and a file format's numbers take a full stop whatever the user's
// locale; the user's decimal separator comes from QLocale.
void UseFullStopsInTheCLibrary() {
    std::setlocale(LC_NUMERIC, "C");
}

// The batch mode needs no display: it runs on a core application, or, to draw a chart, on
// the offscreen platform.
int RunBatchMode(int argc, char* argv[], tallyforge::CommandLine& commandLine) {
    std::unique_ptr<QCoreApplication> application;
    if (commandLine.chartFile.isEmpty()) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        commandLine.batch.afterSpeedVersusSize =
            [file = commandLine.chartFile](const tallyforge::Workspace& done) {
                tallyforge::SaveSpeedVersusSizeChart(done.analyses.speedVersusSizeSummary, file);
            };
    }
    UseFullStopsInTheCLibrary();
    if (!commandLine.authorsGiven) {
        commandLine.batch.authorsFile = tallyforge::DefaultAuthorsFileName();
    }
    commandLine.batch.locale = std::make_shared<tallyforge::QtTextLocale>();
    return tallyforge::RunBatch(commandLine.batch, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("tallyforge"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.3.0"));
    tallyforge::CommandLine commandLine = tallyforge::ParseCommandLine(Arguments(argc, argv));
    switch (commandLine.mode) {
        case tallyforge::CommandLine::Mode::Exit:
            std::fputs(commandLine.text.toLocal8Bit().constData(),
                       commandLine.exitCode == 0 ? stdout : stderr);
            return commandLine.exitCode;
        case tallyforge::CommandLine::Mode::Batch:
            return RunBatchMode(argc, argv, commandLine);
        case tallyforge::CommandLine::Mode::Window:
            break;
    }
    QApplication application(argc, argv);
    UseFullStopsInTheCLibrary();
    return tallyforge::RunWindow(application, commandLine.windowFolder);
}
