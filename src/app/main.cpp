#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/qt_text_locale.h"
#include "app/run_window.h"

namespace {

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// The batch mode needs no display, so it runs on a core application.
int RunBatchMode(int argc, char* argv[], tallyforge::CommandLine& commandLine) {
    QCoreApplication application(argc, argv);
    if (!commandLine.authorsGiven) {
        commandLine.batch.authorsFile =
            (QCoreApplication::applicationDirPath() + QStringLiteral("/Authors.Ini"))
                .toLocal8Bit()
                .toStdString();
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
    return tallyforge::RunWindow(application, commandLine.windowFolder);
}
