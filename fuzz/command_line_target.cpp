// SPDX-License-Identifier: MIT
// The target that reads the program's arguments.

#include <QString>
#include <QStringList>

#include "app/command_line.h"
#include "app/qt_text.h"
#include "fuzz_targets.h"
#include "scratch.h"

namespace tallyforge::fuzz {

namespace {

// The arguments as the program gets them: its name, then one a line of the input, decoded as
// the program decodes its arguments.
QStringList ArgumentsOf(std::string_view input) {
    QStringList arguments{QStringLiteral("tallyforge")};
    while (!input.empty()) {
        const size_t end = std::min(input.find('\n'), input.size());
        const std::string_view argument = input.substr(0, end);
        arguments.append(FromSystemBytes(argument));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return arguments;
}

bool HasClosingSeparator(const std::string& folder) {
    return folder.size() > 1 && folder.back() == '/';
}

// The options that take the next argument as their value, when they are not written NAME=VALUE.
bool TakesValue(const QString& name) {
    static const QStringList kNames{QStringLiteral("-batch"),  QStringLiteral("-authors"),
                                    QStringLiteral("-format"), QStringLiteral("-output"),
                                    QStringLiteral("-json"),   QStringLiteral("-html"),
                                    QStringLiteral("-chart"),  QStringLiteral("-speed-versus-size")};
    return kNames.contains(name);
}

bool AsksForBatch(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            return false;
        }
        // A long option may take one dash.
        const QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        if (name == QLatin1String("-batch") || name.startsWith(QLatin1String("-batch="))) {
            return true;
        }
        if (TakesValue(name)) {
            ++i;  // "--json --" writes to a file named "--"; it does not end the options.
        }
    }
    return false;
}

}  // namespace

void CommandLineArguments(std::string_view input) {
    const QStringList arguments = ArgumentsOf(input);
    // As the program reads them once Qt has taken its own options.
    const CommandLine parsed = ParseCommandLine(arguments, QtOptions::Taken);
    switch (parsed.mode) {
        case CommandLine::Mode::Exit:
            Require(parsed.exitCode == 0 || parsed.exitCode == 2, "an exit code other than 0 or 2");
            Require(parsed.exitCode == 0 || parsed.text.endsWith(QLatin1String("Try 'tallyforge --help'.\n")),
                    "a usage error that does not point to --help");
            break;
        case CommandLine::Mode::HelpAll:
            Require(arguments.contains(QLatin1String("--help-all")) ||
                        arguments.contains(QLatin1String("-help-all")),
                    "the help with Qt's options that was not asked for");
            break;
        case CommandLine::Mode::Window:
            Require(!AsksForBatch(arguments), "--batch opened the window");
            Require(!HasClosingSeparator(parsed.windowFolder.toStdString()),
                    "a folder with a closing separator");
            break;
        case CommandLine::Mode::Batch: {
            const BatchOptions& batch = parsed.batch;
            Require(AsksForBatch(arguments), "a batch run without --batch");
            Require(!HasClosingSeparator(batch.resultFolder), "a result folder with a closing separator");
            Require(parsed.chartFile.isEmpty() || batch.speedVersusSize.has_value(),
                    "a chart without the speed-versus-size analysis");
            Require(batch.authorsFileNamed || batch.authorsFile.empty(),
                    "an authors file that was not named");
            break;
        }
    }
}

}  // namespace tallyforge::fuzz
