#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace tallyforge {

namespace {

// A folder text has no closing separator.
QString WithoutClosingSeparator(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return folder;
}

std::string Bytes(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

CommandLine UsageError(const QString& message) {
    CommandLine result;
    result.mode = CommandLine::Mode::Exit;
    result.exitCode = 2;
    result.text = message + QStringLiteral("\nTry 'tallyforge --help'.\n");
    return result;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Scores a benchmarking challenge from a folder of result files.\n"
                       "With no options it opens the window, on FOLDER when one is given."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption batch(QStringLiteral("batch"),
                                   QStringLiteral("Run \"Do All\" on FOLDER without a window and exit."),
                                   QStringLiteral("FOLDER"));
    const QCommandLineOption excludeRtl(QStringLiteral("exclude-rtl"),
                                        QStringLiteral("Tick \"Exclude RTL Function\" for this run."));
    const QCommandLineOption authors(
        QStringLiteral("authors"),
        QStringLiteral("The authors file (default: Authors.Ini beside the program)."),
        QStringLiteral("FILE"));
    const QCommandLineOption createTemplate(
        QStringLiteral("create-template"),
        QStringLiteral("Create a function sizes template when the folder has none (default: no)."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("Workbook format (default: xls)."),
                                    QStringLiteral("xls|xlsx"), QStringLiteral("xls"));
    const QCommandLineOption noWorkbook(QStringLiteral("no-workbook"),
                                        QStringLiteral("Stop before the workbook."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Write every table and field as JSON to FILE (- for stdout), "
                       "also after a failure."),
        QStringLiteral("FILE"));
    parser.addOptions({help, version, batch, excludeRtl, authors, createTemplate, format, noWorkbook, json});
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("The result folder to open the window on."),
                                 QStringLiteral("[FOLDER]"));

    if (!parser.parse(arguments)) {
        return UsageError(parser.errorText());
    }
    CommandLine result;
    if (parser.isSet(help) || parser.isSet(version)) {
        result.mode = CommandLine::Mode::Exit;
        // Without an application object the parser cannot know the program's name.
        result.text = parser.isSet(help) ? parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                                     QStringLiteral("tallyforge"))
                                         : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                               QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }

    const QStringList positional = parser.positionalArguments();
    if (!parser.isSet(batch)) {
        for (const QCommandLineOption& option :
             {excludeRtl, authors, createTemplate, format, noWorkbook, json}) {
            if (parser.isSet(option)) {
                return UsageError(QStringLiteral("--%1 needs --batch").arg(option.names().constFirst()));
            }
        }
        if (positional.size() > 1) {
            return UsageError(QStringLiteral("Only one FOLDER can be opened."));
        }
        result.windowFolder =
            positional.isEmpty() ? QString() : WithoutClosingSeparator(positional.constFirst());
        return result;
    }

    if (!positional.isEmpty()) {
        return UsageError(
            QStringLiteral("Unexpected argument '%1' with --batch.").arg(positional.constFirst()));
    }
    const QString formatName = parser.value(format);
    if (formatName != QLatin1String("xls") && formatName != QLatin1String("xlsx")) {
        return UsageError(QStringLiteral("--format takes xls or xlsx, not '%1'.").arg(formatName));
    }
    result.mode = CommandLine::Mode::Batch;
    result.batch.resultFolder = Bytes(WithoutClosingSeparator(parser.value(batch)));
    result.batch.excludeRtlFunction = parser.isSet(excludeRtl);
    result.batch.createTemplate = parser.isSet(createTemplate);
    result.batch.writeWorkbook = !parser.isSet(noWorkbook);
    result.batch.format = formatName == QLatin1String("xlsx") ? WorkbookFormat::Xlsx : WorkbookFormat::Xls;
    result.authorsGiven = parser.isSet(authors);
    if (result.authorsGiven) {
        result.batch.authorsFile = Bytes(parser.value(authors));
    }
    if (parser.isSet(json)) {
        result.batch.jsonFile = Bytes(parser.value(json));
    }
    return result;
}

}  // namespace tallyforge
