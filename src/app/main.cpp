// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/program_files.h"
#include "app/qt_text.h"
#include "app/qt_text_locale.h"
#include "app/window_module.h"
#include "core/error.h"
#include "core/temporaries.h"
#include "core/version.h"

using namespace Qt::StringLiterals;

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
    const QByteArray path = QDir::cleanPath(QFileInfo(u"/proc/self/exe"_s).canonicalPath() +
                                            QString::fromUtf8("/" TALLYFORGE_WINDOW_MODULE))
                                .toLocal8Bit();
    WindowModule module;
    if (void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL)) {
        Resolve(library, "tallyforge_make_gui_application", module.makeApplication);
        Resolve(library, "tallyforge_run_window", module.runWindow);
        Resolve(library, "tallyforge_save_chart", module.saveChart);
    }
    if (!module.makeApplication || !module.runWindow || !module.saveChart) {
        std::cerr << tallyforge::kMessagePrefix << "Cannot load the window module " << path.constData()
                  << ": " << dlerror() << '\n';
        return std::nullopt;
    }
    return module;
}

// A terminal that says it is "dumb" cannot clear a line, so the progress line would pile up.
bool StderrIsATerminalThatClearsLines() {
    const char* term = std::getenv("TERM");
    return isatty(STDERR_FILENO) == 1 && (term == nullptr || std::string_view(term) != "dumb");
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
        commandLine.batch.chartFile = tallyforge::FromQString(commandLine.chartFile);
        commandLine.batch.afterSpeedVersusSize =
            [saveChart = module->saveChart, file = commandLine.chartFile](const tallyforge::Workspace& done) {
                std::string error;
                if (!saveChart(tallyforge::RunsOrNone(done.analyses.speedVersusSizeRuns), file, error)) {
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
    commandLine.batch.errIsTerminal = StderrIsATerminalThatClearsLines();
    return tallyforge::RunBatch(commandLine.batch, std::cerr);
}

// Qt's messages while the window's application starts, held back. When Qt finds no display
// (or no platform it can start) it ends the program with a fatal message and abort(); the
// program says so in its own words instead and exits with 1. Held messages of a start that
// succeeds go on to Qt's handler, unless they are only notes about an offscreen platform the
// program chose itself.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> g_heldMessages;

void ExitForWantOfADisplay() {
    QString reason;
    for (const HeldMessage& message : g_heldMessages) {
        if (reason.isEmpty() && message.category.startsWith("qt.qpa")) {
            reason = u" (%1)"_s.arg(message.text.trimmed());
        }
    }
    std::cerr << tallyforge::kMessagePrefix << "Cannot open the window: there is no display to show it on"
              << reason.toLocal8Bit().constData()
              << ".\nRun tallyforge --batch FOLDER to work without a window; tallyforge --help tells more.\n"
              << std::flush;
    // Qt is half started: nothing is left to save, and no destructor should run.
    std::_Exit(1);
}

enum class HeldNotes { PassOn, Drop };

QCoreApplication* StartWindowApplication(const WindowModule& module, int& argc, char** argv,
                                         HeldNotes notes) {
    const QtMessageHandler qtHandler =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtFatalMsg) {
                ExitForWantOfADisplay();
            }
            g_heldMessages.push_back({type, context.category, text});
        });
    QCoreApplication* application = module.makeApplication(argc, argv);
    qInstallMessageHandler(qtHandler);
    if (notes == HeldNotes::PassOn) {
        for (const HeldMessage& message : g_heldMessages) {
            qtHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                      message.text);
        }
    }
    g_heldMessages.clear();
    return application;
}

int PrintTextAndExitCode(const tallyforge::CommandLine& commandLine) {
    std::fputs(commandLine.text.toLocal8Bit().constData(), commandLine.exitCode == 0 ? stdout : stderr);
    return commandLine.exitCode;
}

// The arguments are read again once the application has taken Qt's options out of argv.
int RunWindowMode(int argc, char* argv[]) {
    const std::optional<WindowModule> module = LoadWindowModule();
    if (!module) {
        return 1;
    }
    const std::unique_ptr<QCoreApplication> application(
        StartWindowApplication(*module, argc, argv, HeldNotes::PassOn));
    const tallyforge::CommandLine commandLine =
        tallyforge::ParseCommandLine(Arguments(argc, argv), tallyforge::QtOptions::Taken);
    if (commandLine.mode != tallyforge::CommandLine::Mode::Window) {
        return PrintTextAndExitCode(commandLine);
    }
    UseFullStopsInTheCLibrary();
    return module->runWindow(commandLine.windowFolder);
}

// Qt lists its options only with an application of the window's kind, which the offscreen
// platform starts without a display.
int ShowHelpWithQtOptions(int argc, char* argv[]) {
    const std::optional<WindowModule> module = LoadWindowModule();
    if (!module) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application(
        StartWindowApplication(*module, argc, argv, HeldNotes::Drop));
    tallyforge::ShowHelpWithQtOptions();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The worker threads make and free large blocks; an arena of their own each would keep
    // what they free, a few hundred megabytes for a large challenge. One arena for all of them
    // makes the .xls sheets, prepared on threads with many small blocks, wait on its lock
    // (10,000 functions: 0.26 s against 0.11 s with eight arenas, for 12% more peak memory).
    mallopt(M_ARENA_MAX, 8);
    tallyforge::RemoveTemporariesOnStopSignals();
    QCoreApplication::setApplicationName(u"tallyforge"_s);
    QCoreApplication::setApplicationVersion(tallyforge::ToQString(tallyforge::kProgramVersion));
    tallyforge::CommandLine commandLine =
        tallyforge::ParseCommandLine(Arguments(argc, argv), tallyforge::QtOptions::MayFollow);
    switch (commandLine.mode) {
        case tallyforge::CommandLine::Mode::Exit:
            return PrintTextAndExitCode(commandLine);
        case tallyforge::CommandLine::Mode::Batch:
            return RunBatchMode(argc, argv, commandLine);
        case tallyforge::CommandLine::Mode::HelpAll:
            return ShowHelpWithQtOptions(argc, argv);
        case tallyforge::CommandLine::Mode::Window:
            break;
    }
    return RunWindowMode(argc, argv);
}
