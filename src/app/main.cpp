#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/program_files.h"
#include "app/qt_text.h"
#include "app/qt_text_locale.h"
#include "app/window_module.h"
#include "core/error.h"

namespace {

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(tallyforge::FromSystemBytes(argv[i]));
    }
    return arguments;
}

// Qt sets the C library's locale from the environment. The workbook writers format numbers
// with the C library, and a file format's numbers take a full stop whatever the user's
// locale; the user's decimal separator comes from QLocale.
void UseFullStopsInTheCLibrary() {
    std::setlocale(LC_NUMERIC, "C");
}

struct WindowModule {
    decltype(&tallyforge_make_gui_application) makeApplication = nullptr;
    decltype(&tallyforge_run_window) runWindow = nullptr;
    decltype(&tallyforge_save_chart) saveChart = nullptr;
};

template <typename Entry>
void Resolve(void* library, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(dlsym(library, name));
}

// The window module, found from the executable's folder (lib/<triplet>/tallyforge beside its
// bin, or the like place in the build tree), or nothing after saying on stderr why it cannot be
// loaded, in the dynamic linker's words (QLibrary would give those of another file name it
// tried). The folder is that of the executable's link in /proc, as Qt finds it:
// QCoreApplication::applicationDirPath() needs the application object, which the module makes.
// The module stays loaded until the program ends.
std::optional<WindowModule> LoadWindowModule() {
    const QByteArray path = QDir::cleanPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                                            QStringLiteral("/" TALLYFORGE_WINDOW_MODULE))
                                .toLocal8Bit();
    WindowModule module;
    if (void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL)) {
        Resolve(library, "tallyforge_make_gui_application", module.makeApplication);
        Resolve(library, "tallyforge_run_window", module.runWindow);
        Resolve(library, "tallyforge_save_chart", module.saveChart);
    }
    if (!module.makeApplication || !module.runWindow || !module.saveChart) {
        std::cerr << "Cannot load the window module " << path.constData() << ": " << dlerror() << '\n';
        return std::nullopt;
    }
    return module;
}

// The batch mode's stderr holds the program's own messages. Qt's notes about its surroundings
// (no XDG_RUNTIME_DIR for the offscreen platform of a chart) say nothing to its user; Qt's
// errors still show.
void KeepQtNotesOffStderr() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::cerr << message.toLocal8Bit().constData() << '\n';
        }
    });
}

// The batch mode needs no display: it runs on a core application, or, to draw a chart, on
// the offscreen platform.
int RunBatchMode(int argc, char* argv[], tallyforge::CommandLine& commandLine) {
    KeepQtNotesOffStderr();
    std::unique_ptr<QCoreApplication> application;
    if (commandLine.chartFile.isEmpty()) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        const std::optional<WindowModule> module = LoadWindowModule();
        if (!module) {
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application.reset(module->makeApplication(argc, argv));
        commandLine.batch.callbackOutputs.push_back(tallyforge::FromQString(commandLine.chartFile));
        commandLine.batch.afterSpeedVersusSize = [saveChart = module->saveChart,
                                                  file = commandLine.chartFile](
                                                     const tallyforge::Workspace& done) {
            std::string error;
            if (!saveChart(done.analyses.speedVersusSizeRuns.value_or(std::vector<tallyforge::WinnerRun>{}),
                           file, error)) {
                throw tallyforge::Error(error);
            }
        };
    }
    UseFullStopsInTheCLibrary();
    if (!commandLine.batch.authorsFileNamed) {
        commandLine.batch.authorsFile = tallyforge::DefaultAuthorsFileName();
        commandLine.batch.userAuthorsFile = tallyforge::UserAuthorsFileName();
    }
    commandLine.batch.locale = std::make_shared<tallyforge::QtTextLocale>();
    return tallyforge::RunBatch(commandLine.batch, std::cout, std::cerr);
}

int RunWindowMode(int argc, char* argv[], const QString& folder) {
    const std::optional<WindowModule> module = LoadWindowModule();
    if (!module) {
        return 1;
    }
    const std::unique_ptr<QCoreApplication> application(module->makeApplication(argc, argv));
    UseFullStopsInTheCLibrary();
    return module->runWindow(folder);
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
    return RunWindowMode(argc, argv, commandLine.windowFolder);
}
