// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <clocale>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "chart_files.h"
#include "support/process.h"
#include "support/test_files.h"

namespace tallyforge {

// Checks the command line in two ways: by calling ParseCommandLine in this process and comparing
// the CommandLine it returns, and by running the built program as a child and comparing its exit
// code, its output streams and the files it leaves. Qt Test runs the private slots as tests; a
// slot ending in _data fills the table whose rows the slot of the same name without that ending
// fetches, one row a run. Children are mostly started through StartProgram, which takes the
// display variables out of their environment. The class has no fields, and the tests that need
// results copy the example into a TempFolder of their own, so they do not depend on each other's
// files or order.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parsesModesAndOptions_data();
    void parsesModesAndOptions();
    void parsesTheAnalysisOptions_data();
    void parsesTheAnalysisOptions();
    void readsTheWorkbookOutputAndQuiet_data();
    void readsTheWorkbookOutputAndQuiet();
    void helpSaysWhatTheAnalysisOptionsDo_data();
    void helpSaysWhatTheAnalysisOptionsDo();
    void usageErrorsExitWithTwo_data();
    void usageErrorsExitWithTwo();
    void unknownOptionsAreLeftToQtOnlyForTheWindow_data();
    void unknownOptionsAreLeftToQtOnlyForTheWindow();
    void helpEndsWithExamplesAndExitCodes();
    void helpAllListsQtsOptionsWithoutADisplay();
    void theWindowTakesQtsStandardOptions_data();
    void theWindowTakesQtsStandardOptions();
    void theWindowWithoutADisplaySaysSoAndNamesBatch_data();
    void theWindowWithoutADisplaySaysSoAndNamesBatch();
    void aMistypedOptionIsAUsageErrorWithOrWithoutADisplay_data();
    void aMistypedOptionIsAUsageErrorWithOrWithoutADisplay();
    void progressShowsOnATerminalOnly();
    void theVersionIsTheProjectVersion();
    void batchModeRunsWithoutADisplay();
    void batchModeFailureExitsWithOne();
    void batchModeDrawsTheChartWithoutADisplay();
    void onlyTheWindowAndTheChartLoadTheGuiLibraries();
    void aMissingWindowModuleIsSaid();
    void batchModeLooksForTheAuthorsFileInTheResultFolderFirst();
    void batchModeWritesTheUsersDecimalSeparator();
    void batchModeIgnoresTheUsersLanguage();
    void workbookNumbersTakeFullStopsInAnyLocale();
};

void CommandLineTest::parsesModesAndOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("excludeRtl");
    QTest::addColumn<bool>("createTemplate");
    QTest::addColumn<bool>("writeWorkbook");
    QTest::addColumn<bool>("xlsx");
    QTest::addColumn<QString>("json");

    // The table holds the mode as an int, and the test casts the parsed mode in the same way
    // before it compares the two.
    const int window = static_cast<int>(CommandLine::Mode::Window);
    const int batch = static_cast<int>(CommandLine::Mode::Batch);
    // In the window rows the columns after the folder only fill the table: the test returns before
    // it reads the batch options.
    QTest::newRow("no arguments") << QStringList{} << window << QString() << false << false << true << false
                                  << QString();
    // The slash at the end of the folder is dropped: "/data/Move/" must come out as "/data/Move".
    QTest::newRow("window on a folder")
        << QStringList{QStringLiteral("/data/Move/")} << window << QStringLiteral("/data/Move") << false
        << false << true << false << QString();
    // Here the folder follows --batch as an argument of its own, in the next row it is joined with
    // "="; both must give the same folder. The workbook is written and is no .xlsx file unless
    // options say otherwise.
    QTest::newRow("batch with defaults")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("/data/Move")} << batch
        << QStringLiteral("/data/Move") << false << false << true << false << QString();
    // --format stays legal beside --no-workbook and is still recorded, while --output beside
    // --no-workbook is a usage error (see usageErrorsExitWithTwo_data). The "-" after --json must
    // be taken as the option's value, not as an option or a folder.
    QTest::newRow("batch with every option")
        << QStringList{QStringLiteral("--batch=/data/Move"),
                       QStringLiteral("--exclude-rtl"),
                       QStringLiteral("--create-template"),
                       QStringLiteral("--format"),
                       QStringLiteral("xlsx"),
                       QStringLiteral("--no-workbook"),
                       QStringLiteral("--json"),
                       QStringLiteral("-")}
        << batch << QStringLiteral("/data/Move") << true << true << false << true << QStringLiteral("-");
}

void CommandLineTest::parsesModesAndOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, mode);
    QFETCH(QString, folder);
    QFETCH(bool, excludeRtl);
    QFETCH(bool, createTemplate);
    QFETCH(bool, writeWorkbook);
    QFETCH(bool, xlsx);
    QFETCH(QString, json);

    // The first element stands for the program's name, as argv[0] does, so the row's own arguments
    // start at the second.
    arguments.prepend(QStringLiteral("tallyforge"));
    const CommandLine commandLine = ParseCommandLine(arguments, QtOptions::Taken);
    QCOMPARE(static_cast<int>(commandLine.mode), mode);
    // A window has only a folder to compare; the batch options below mean something in batch mode
    // alone.
    if (commandLine.mode == CommandLine::Mode::Window) {
        QCOMPARE(commandLine.windowFolder, folder);
        return;
    }
    const BatchOptions& options = commandLine.batch;
    QCOMPARE(QString::fromStdString(options.resultFolder), folder);
    QCOMPARE(options.excludeRtlFunction, excludeRtl);
    QCOMPARE(options.createTemplate, createTemplate);
    QCOMPARE(options.writeWorkbook, writeWorkbook);
    QCOMPARE(options.format == WorkbookFormat::Xlsx, xlsx);
    // jsonFile is optional, and a missing one is compared as an empty text, which is what the rows
    // without --json hold.
    QCOMPARE(options.jsonFile ? QString::fromStdString(*options.jsonFile) : QString(), json);
    // No row passes --authors, so the flag must stay false, even in the row with the many options.
    QVERIFY(!commandLine.batch.authorsFileNamed);
}

// The numbers are positions, counted from 0, in the lists that the usage errors print. Among the
// levels Pas, IA32, IA32Ext, MMX, SSE, SSE2, SSE3, IA32 is 1 and SSE2 is 5; among the authors, All
// is 0, KRT is 1 and ZIV is 9. Inserting a level or an author in the middle moves the numbers of
// those after it, and the rows here with them.
void CommandLineTest::parsesTheAnalysisOptions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("instructionSet");  // -1: no speed-versus-size analysis
    QTest::addColumn<int>("author");
    QTest::addColumn<bool>("functionsToRemove");
    QTest::addColumn<bool>("weights");
    QTest::newRow("none") << QStringList{} << -1 << 0 << false << false;
    // Without a colon the author is 0, which is All. A colon with nothing after it is an error
    // instead, as a row of usageErrorsExitWithTwo_data shows.
    QTest::newRow("a level alone is for all authors")
        << QStringList{QStringLiteral("--speed-versus-size"), QStringLiteral("IA32")} << 1 << 0 << false
        << false;
    QTest::newRow("level and author, and the other two")
        << QStringList{QStringLiteral("--speed-versus-size=SSE2:KRT"),
                       QStringLiteral("--functions-to-remove"), QStringLiteral("--weights")}
        << 5 << 1 << true << true;
    // SSE3 and ZIV end their lists, so this row catches a list that has lost an item or gained one
    // before its end.
    QTest::newRow("the last items") << QStringList{QStringLiteral("--speed-versus-size"),
                                                   QStringLiteral("SSE3:ZIV")}
                                    << 6 << 9 << false << false;
    // The extension is accepted in capitals, and the name must come back as it was typed,
    // "out/Chart.SVG".
    QTest::newRow("with its chart") << QStringList{QStringLiteral("--speed-versus-size"),
                                                   QStringLiteral("MMX"), QStringLiteral("--chart"),
                                                   QStringLiteral("out/Chart.SVG")}
                                    << 3 << 0 << false << false;
}

void CommandLineTest::parsesTheAnalysisOptions() {
    QFETCH(QStringList, options);
    QFETCH(int, instructionSet);
    QFETCH(int, author);
    QFETCH(bool, functionsToRemove);
    QFETCH(bool, weights);

    // The rows hold only the options under test; "--batch x" goes before them, because without
    // --batch these options are usage errors. The folder x is not expected to exist: parsing
    // succeeds without it.
    const CommandLine commandLine = ParseCommandLine(
        QStringList{QStringLiteral("tallyforge"), QStringLiteral("--batch"), QStringLiteral("x")} + options,
        QtOptions::Taken);
    QCOMPARE(static_cast<int>(commandLine.mode), static_cast<int>(CommandLine::Mode::Batch));
    const BatchOptions& batch = commandLine.batch;
    // An instructionSet of -1 gives false here, so the optional must then be empty; 0 or more asks
    // for a value.
    QCOMPARE(batch.speedVersusSize.has_value(), instructionSet >= 0);
    // Reading an empty optional through -> is undefined, so the level and the author are compared
    // only where there is an analysis.
    if (batch.speedVersusSize) {
        QCOMPARE(batch.speedVersusSize->instructionSet, instructionSet);
        QCOMPARE(batch.speedVersusSize->author, author);
    }
    QCOMPARE(batch.functionsToRemove, functionsToRemove);
    QCOMPARE(batch.subBenchWeights, weights);
    // The expected chart has no column of its own: it follows from whether the row's options
    // contain --chart. A new row with another chart name would need one.
    QCOMPARE(commandLine.chartFile,
             options.contains(QStringLiteral("--chart")) ? QStringLiteral("out/Chart.SVG") : QString());
}

void CommandLineTest::readsTheWorkbookOutputAndQuiet_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("xlsx");
    QTest::addColumn<QString>("workbookFile");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("no output") << QStringList{} << false << QString() << false;
    // The extension alone selects the format, without --format, and its case does not matter. The
    // file name keeps its case.
    QTest::newRow("the format from the extension, in any case")
        << QStringList{QStringLiteral("--output"), QStringLiteral("out/Scores.XLSX")} << true
        << QStringLiteral("out/Scores.XLSX") << false;
    QTest::newRow("an .xls file") << QStringList{QStringLiteral("--output=Scores.xls"),
                                                 QStringLiteral("--quiet")}
                                  << false << QStringLiteral("Scores.xls") << true;
    // The three files share the stem "out/s" and differ only in their extensions, which must not
    // count as writing two outputs to one file.
    QTest::newRow("beside outputs of other names")
        << QStringList{QStringLiteral("--output"), QStringLiteral("out/s.xlsx"),
                       QStringLiteral("--json"),   QStringLiteral("out/s.json"),
                       QStringLiteral("--html"),   QStringLiteral("out/s.html")}
        << true << QStringLiteral("out/s.xlsx") << false;
    // --format and the extension may both be given as long as they agree; s.xlsx with --format xls
    // is refused in usageErrorsExitWithTwo_data.
    QTest::newRow("a format that agrees") << QStringList{QStringLiteral("--format"), QStringLiteral("xlsx"),
                                                         QStringLiteral("--output"), QStringLiteral("s.xlsx")}
                                          << true << QStringLiteral("s.xlsx") << false;
    // "/dev/stdout" has no extension to tell the format, so --format decides. It stands after
    // --output here, so the two can be judged only once all the options are read.
    QTest::newRow("a name without extension takes --format")
        << QStringList{QStringLiteral("--output"), QStringLiteral("/dev/stdout"), QStringLiteral("--format"),
                       QStringLiteral("xlsx")}
        << true << QStringLiteral("/dev/stdout") << false;
}

void CommandLineTest::readsTheWorkbookOutputAndQuiet() {
    QFETCH(QStringList, options);
    QFETCH(bool, xlsx);
    QFETCH(QString, workbookFile);
    QFETCH(bool, quiet);
    const CommandLine commandLine = ParseCommandLine(
        QStringList{QStringLiteral("tallyforge"), QStringLiteral("--batch"), QStringLiteral("x")} + options,
        QtOptions::Taken);
    QCOMPARE(static_cast<int>(commandLine.mode), static_cast<int>(CommandLine::Mode::Batch));
    QCOMPARE(commandLine.batch.format == WorkbookFormat::Xlsx, xlsx);
    QCOMPARE(QString::fromStdString(commandLine.batch.workbookFile), workbookFile);
    QCOMPARE(commandLine.batch.quiet, quiet);
}

// Each row looks for a phrase in one option's help entry; `said` tells whether the phrase must be
// there or must be missing.
void CommandLineTest::helpSaysWhatTheAnalysisOptionsDo_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("said");
    QTest::newRow("the weights come from the tables Do All loaded")
        << QStringLiteral("--weights") << QStringLiteral("weights from the tables it loaded") << true;
    QTest::newRow("the weights' button loads again, the batch mode does not")
        << QStringLiteral("--weights") << QStringLiteral("unlike their button") << true;
    QTest::newRow("no analysis claims to load again")
        << QStringLiteral("--speed-versus-size") << QStringLiteral("again") << false;
    QTest::newRow("nor the functions to remove")
        << QStringLiteral("--functions-to-remove") << QStringLiteral("again") << false;
}

namespace {

// The option's entry in --help, its wrapped lines joined.
QString HelpEntry(const QString& help, const QString& option) {
    const QStringList lines = help.split(u'\n');
    QString entry;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        // The option must be the whole first word of the line: the space after it keeps "--json"
        // from matching a longer name such as "--jsonfile". A line that begins with a short form,
        // such as "-v, --version", does not match either, so HelpEntry finds only options listed
        // under their long name first.
        if (!lines[line].trimmed().startsWith(option + u' ') && lines[line].trimmed() != option) {
            continue;
        }
        // Assigning, not appending, means that a later line starting with the same option replaces
        // the entry found before it.
        entry = lines[line];
        // Lines indented by eight spaces or more continue the entry; the first line with less
        // indentation ends it. The bound is tested first, so the last line of the text is never
        // read past.
        while (line + 1 < lines.size() && lines[line + 1].startsWith(QStringLiteral("        "))) {
            // This advances the index of the outer loop too, so the lines joined here are not
            // looked at again as possible entries.
            entry += u' ' + lines[++line];
        }
    }
    // simplified() turns each run of white space into one space, so a phrase is found even where
    // the help wraps it: "weights from" and an indented "the tables" become "weights from the
    // tables". An option that is not listed gives an empty text.
    return entry.simplified();
}

}  // namespace

void CommandLineTest::helpSaysWhatTheAnalysisOptionsDo() {
    QFETCH(QString, option);
    QFETCH(QString, phrase);
    QFETCH(bool, said);
    const CommandLine commandLine =
        ParseCommandLine({QStringLiteral("tallyforge"), QStringLiteral("--help")}, QtOptions::Taken);
    const QString entry = HelpEntry(commandLine.text, option);
    // This check must come before the next one: an entry that was not found is empty, contains no
    // phrase, and would pass the rows where `said` is false.
    QVERIFY2(entry.startsWith(option), qPrintable(commandLine.text));
    QVERIFY2(entry.contains(phrase) == said, qPrintable(entry));
}

void CommandLineTest::usageErrorsExitWithTwo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")}
                                    << QStringLiteral("frobnicate");
    QTest::newRow("batch without folder")
        << QStringList{QStringLiteral("--batch")} << QStringLiteral("batch");
    // Messages given in full pin the wording, with the rejected value in quotes. Shorter ones,
    // such as "frobnicate" above, only ask that the text names the culprit.
    QTest::newRow("wrong format") << QStringList{QStringLiteral("--batch"), QStringLiteral("x"),
                                                 QStringLiteral("--format"), QStringLiteral("ods")}
                                  << QStringLiteral("--format takes xls or xlsx, not 'ods'.");
    QTest::newRow("batch option without batch")
        << QStringList{QStringLiteral("--json"), QStringLiteral("out.json")}
        << QStringLiteral("--json needs --batch");
    // Levels are compared with their case, so "ia32" is not IA32. The message quotes only the part
    // before the colon, and the valid author after it is not mentioned.
    QTest::newRow("a level that is no radio item")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"), QStringLiteral("--speed-versus-size"),
                       QStringLiteral("ia32:KRT")}
        << QStringLiteral(
               "--speed-versus-size takes a LEVEL of Pas, IA32, IA32Ext, MMX, SSE, SSE2 or SSE3, "
               "not 'ia32'.");
    // SSE2 is a valid level, so the part after the colon is what gets refused.
    QTest::newRow("an author that is no radio item")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"), QStringLiteral("--speed-versus-size"),
                       QStringLiteral("SSE2:PLO")}
        << QStringLiteral(
               "--speed-versus-size takes an AUTHOR of All, KRT, MVN, BZS, TWF, NQD, YV, GHX, UJ or "
               "ZIV, not 'PLO'.");
    // The colon announces an author, so an empty one is refused and quoted as ''; it does not fall
    // back to All.
    QTest::newRow("an empty author") << QStringList{QStringLiteral("--batch"), QStringLiteral("x"),
                                                    QStringLiteral("--speed-versus-size"),
                                                    QStringLiteral("SSE2:")}
                                     << QStringLiteral("ZIV, not ''.");
    QTest::newRow("a chart without its analysis")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"), QStringLiteral("--chart"),
                       QStringLiteral("c.png")}
        << QStringLiteral("--chart needs --speed-versus-size");
    QTest::newRow("a chart of another format")
        << QStringList{QStringLiteral("--batch"),
                       QStringLiteral("x"),
                       QStringLiteral("--speed-versus-size"),
                       QStringLiteral("IA32"),
                       QStringLiteral("--chart"),
                       QStringLiteral("c.jpg")}
        << QStringLiteral("--chart takes a .png or .svg file, not 'c.jpg'.");
    QTest::newRow("a chart without batch") << QStringList{QStringLiteral("--chart"), QStringLiteral("c.png")}
                                           << QStringLiteral("--chart needs --batch");
    QTest::newRow("an analysis without batch")
        << QStringList{QStringLiteral("--weights")} << QStringLiteral("--weights needs --batch");
    QTest::newRow("a noise band without a comparison")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"), QStringLiteral("--noise"),
                       QStringLiteral("5")}
        << QStringLiteral("--noise needs --compare");
    // "-1" begins with a dash and must still be read as the value of --noise, not as an option, or
    // the message would be about an unknown option.
    QTest::newRow("a noise band below 0")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"),       QStringLiteral("--compare"),
                       QStringLiteral("y"),       QStringLiteral("--noise"), QStringLiteral("-1")}
        << QStringLiteral("--noise takes a percentage of 0 or more, not '-1'.");
    // The whole value must be a number: "2%" is not read as 2 with the rest ignored.
    QTest::newRow("a noise band that is no number")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"),       QStringLiteral("--compare"),
                       QStringLiteral("y"),       QStringLiteral("--noise"), QStringLiteral("2%")}
        << QStringLiteral("--noise takes a percentage of 0 or more, not '2%'.");
    QTest::newRow("a comparison without batch")
        << QStringList{QStringLiteral("--compare"), QStringLiteral("y")}
        << QStringLiteral("--compare needs --batch");
    QTest::newRow("two folders") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                 << QStringLiteral("Only one FOLDER");
    QTest::newRow("an output of the other format")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"),        QStringLiteral("--output"),
                       QStringLiteral("s.xlsx"),  QStringLiteral("--format"), QStringLiteral("xls")}
        << QStringLiteral("--output 's.xlsx' names a .xlsx file, but --format is xls.");
    // An extension that is neither of the two is refused when --format is missing, rather than
    // replaced by a default format.
    QTest::newRow("an output of no format")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"), QStringLiteral("--output"),
                       QStringLiteral("s.ods")}
        << QStringLiteral("--output 's.ods' ends in neither .xls nor .xlsx; give its format with --format.");
    QTest::newRow("an output without workbook")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("x"), QStringLiteral("--output"),
                       QStringLiteral("s.xls"), QStringLiteral("--no-workbook")}
        << QStringLiteral("--output and --no-workbook exclude each other.");
    QTest::newRow("output without batch") << QStringList{QStringLiteral("--output"), QStringLiteral("s.xls")}
                                          << QStringLiteral("--output needs --batch");
    QTest::newRow("quiet without batch")
        << QStringList{QStringLiteral("--quiet")} << QStringLiteral("--quiet needs --batch");
    // With QtOptions::Taken nobody is left to whom an unknown option could belong. The same
    // arguments are accepted in unknownOptionsAreLeftToQtOnlyForTheWindow, where Qt has not read
    // them yet. The message names the whole word "style", so a single dash does not split it into
    // one-letter options.
    QTest::newRow("a Qt option once Qt has had its turn")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion")}
        << QStringLiteral("Unknown option 'style'.");
    // --batch takes "a" as its value, so "b" is left over as a single argument. That is another
    // error than two folders for the window.
    QTest::newRow("folder beside batch")
        << QStringList{QStringLiteral("--batch"), QStringLiteral("a"), QStringLiteral("b")}
        << QStringLiteral("Unexpected argument 'b'");
}

void CommandLineTest::usageErrorsExitWithTwo() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    arguments.prepend(QStringLiteral("tallyforge"));
    const CommandLine commandLine = ParseCommandLine(arguments, QtOptions::Taken);
    QCOMPARE(static_cast<int>(commandLine.mode), static_cast<int>(CommandLine::Mode::Exit));
    QCOMPARE(commandLine.exitCode, 2);
    // The message may be only a part of the text, so that what surrounds it is free to change.
    QVERIFY2(commandLine.text.contains(message), qPrintable(commandLine.text));
}

void CommandLineTest::unknownOptionsAreLeftToQtOnlyForTheWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("window");
    // "fusion" is the value of -style, but the parser cannot know this before Qt has taken its
    // options. It must therefore not turn such extra words into an error yet.
    QTest::newRow("Qt's options") << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"),
                                                 QStringLiteral("-reverse"), QStringLiteral("/data/Move")}
                                  << true;
    QTest::newRow("with a double dash")
        << QStringList{QStringLiteral("--platform"), QStringLiteral("offscreen")} << true;
    QTest::newRow("with its value after =") << QStringList{QStringLiteral("-style=fusion")} << true;
    // One unknown option that is not Qt's either is enough to refuse the line, even beside a real
    // Qt option. Otherwise a mistyped --batch would ask for the window.
    QTest::newRow("an option of neither") << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"),
                                                         QStringLiteral("--batchh"), QStringLiteral("x")}
                                          << false;
    // Qt's options are for the window alone: beside --batch, and in the next rows beside --help
    // and -v, they are usage errors.
    QTest::newRow("with --batch") << QStringList{QStringLiteral("--batch"), QStringLiteral("x"),
                                                 QStringLiteral("-reverse")}
                                  << false;
    QTest::newRow("with --help") << QStringList{QStringLiteral("-reverse"), QStringLiteral("--help")}
                                 << false;
    QTest::newRow("with --version") << QStringList{QStringLiteral("-reverse"), QStringLiteral("-v")} << false;
    // --json is the program's own option, so its missing value is an error at once and is not left
    // to Qt.
    QTest::newRow("a missing value is no option of Qt's") << QStringList{QStringLiteral("--json")} << false;
}

// Before the window's application has started, an option the program does not know may be
// Qt's: it asks for the window, whose arguments main reads again once Qt has taken its own.
void CommandLineTest::unknownOptionsAreLeftToQtOnlyForTheWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, window);
    arguments.prepend(QStringLiteral("tallyforge"));
    const CommandLine commandLine = ParseCommandLine(arguments, QtOptions::MayFollow);
    QCOMPARE(commandLine.mode == CommandLine::Mode::Window, window);
    // Lines that are not left to Qt must end with 2. This holds for --help and -v too: the unknown
    // option beside them makes the run a usage error, not a successful help text.
    QCOMPARE(commandLine.exitCode, window ? 0 : 2);
}

namespace {

using Variables = QList<std::pair<QString, QString>>;

// The built program (or a copy of it) with no display at all, unless `variables` give one.
QProcess* StartProgram(QObject* parent, const QStringList& arguments, const Variables& variables = {},
                       const QString& program = QStringLiteral(TALLYFORGE_PROGRAM)) {
    // The parent owns the process and deletes it, so callers never do. start() returns before the
    // program has run; callers wait for the end before they read the exit code or the streams.
    auto* process = new QProcess(parent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A developer's own display, or a platform chosen through QT_QPA_PLATFORM, would let the
    // window open and hide what happens without one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // These go in after the removals, so a caller can give DISPLAY or QT_QPA_PLATFORM back with a
    // value of its own. insert() replaces a variable that the test's environment already has.
    for (const auto& [name, value] : variables) {
        environment.insert(name, value);
    }
    // The environment is handed over when the process starts, so it must be set before start().
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    return process;
}

}  // namespace

void CommandLineTest::batchModeRunsWithoutADisplay() {
    testing::TempFolder folder;
    folder.copyExample();
    const QString path = QString::fromStdString(folder.path());
    // The authors file is named, so the run does not depend on the search that
    // batchModeLooksForTheAuthorsFileInTheResultFolderFirst covers.
    QProcess* process = StartProgram(this, {QStringLiteral("--batch"), path, QStringLiteral("--authors"),
                                            path + QStringLiteral("/Authors.Ini")});
    // waitForFinished() returns false after 60 seconds, and also when the program could not be
    // started, so either fails the test here.
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 0);
    QVERIFY(QFile::exists(path + QStringLiteral("/MoveBenchmark13.xls")));
    // Standard output stays empty, as it is kept for data such as that of "--json -"; the note on
    // the workbook goes to stderr. As stderr is a pipe here, the exact comparison below also shows
    // that no progress line was written.
    QCOMPARE(process->readAllStandardOutput(), QByteArray());
    QCOMPARE(QString::fromLocal8Bit(process->readAllStandardError()),
             QStringLiteral("tallyforge: Workbook written to %1/MoveBenchmark13.xls\n").arg(path));
}

void CommandLineTest::batchModeFailureExitsWithOne() {
    // The empty argument is a value for --batch, so the command line is valid. The run fails only
    // when it looks for results, hence exit code 1 and not the 2 of a usage error.
    QProcess* process = StartProgram(this, {QStringLiteral("--batch"), QString()});
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(process->readAllStandardError()),
             QStringLiteral("tallyforge: No file path selected - please go to options and select one\n"));
}

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives no bytes, which then fails the callers' checks for the
    // start of the file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A big-endian 32-bit number of a PNG header.
quint32 PngNumber(const QByteArray& png, int at) {
    quint32 number = 0;
    for (int i = 0; i < 4; ++i) {
        // Shifts the bytes in from the highest to the lowest: 00 00 03 E8 gives 0, 0, 3 and then 3
        // * 256 + 232 = 1000. The cast is needed where char is signed: E8 would otherwise be -24
        // and set all the upper bits. The four bytes from `at` on must lie within png.
        number = number << 8 | static_cast<unsigned char>(png[at + i]);
    }
    return number;
}

}  // namespace

void CommandLineTest::batchModeDrawsTheChartWithoutADisplay() {
    testing::TempFolder folder;
    folder.copyExample();
    const QString path = QString::fromStdString(folder.path());
    // Two runs on the same results, with the extension of the chart file choosing the format. Both
    // files stay in the folder for the comparison at the end.
    for (const QString& chart : {path + QStringLiteral("/chart.png"), path + QStringLiteral("/chart.svg")}) {
        QProcess* process =
            StartProgram(this, {QStringLiteral("--batch"), path, QStringLiteral("--no-workbook"),
                                QStringLiteral("--authors"), path + QStringLiteral("/Authors.Ini"),
                                QStringLiteral("--speed-versus-size"), QStringLiteral("IA32"),
                                QStringLiteral("--chart"), chart});
        QVERIFY(process->waitForFinished(60000));
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
    }

    const QByteArray png = FileBytes(path + QStringLiteral("/chart.png"));
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    // A PNG file begins with 8 bytes of signature, then the first chunk: 4 bytes of length, 4 of
    // type, and its data. So the type IHDR is at 12, the width at 16 and the height at 20.
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(PngNumber(png, 16), quint32{1000});
    QCOMPARE(PngNumber(png, 20), quint32{600});
    const QByteArray svg = FileBytes(path + QStringLiteral("/chart.svg"));
    QVERIFY(svg.startsWith("<?xml"));
    QVERIFY(svg.contains("\n<svg width="));
    QVERIFY(svg.trimmed().endsWith("</svg>"));
    // A function's name must appear as readable text in the SVG, which text turned into outlines
    // would not give.
    QVERIFY(svg.contains("Move_NQD_IA32_1"));
    // The checks above look only at the ends and the size of the files. This one draws the SVG and
    // compares it with the PNG, so both runs must have produced the same chart.
    const QString unlike = testing::SvgDrawnUnlikeThePng(path + QStringLiteral("/chart.svg"),
                                                         path + QStringLiteral("/chart.png"));
    QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
}

namespace {

// The names of the files that the dynamic linker opened for the program run with `arguments`.
QString FilesLoadedBy(QObject* parent, const QStringList& arguments) {
    testing::TempFolder log;
    // LD_DEBUG=files makes the dynamic linker of glibc log the files it loads, and LD_DEBUG_OUTPUT
    // sends this log to a file instead of stderr. The linker adds a dot and the process number to
    // the name, so "ld" is only the prefix.
    const QString logPrefix = QString::fromStdString(log.path()) + QStringLiteral("/ld");
    QProcess* process = StartProgram(parent, arguments,
                                     {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")},
                                      {QStringLiteral("LD_DEBUG_OUTPUT"), logPrefix}});
    // The text returned for a failed run takes the place of the log. It is not empty, so callers
    // must also look for a library they know to be loaded.
    if (!process->waitForFinished(60000) || process->exitCode() != 0) {
        return QStringLiteral("the run failed: ") + QString::fromLocal8Bit(process->readAllStandardError());
    }
    QString files;
    // The process number in the name is not known here, and a child of the program would write a
    // log of its own, so every file in the folder is read.
    for (const auto& entry : std::filesystem::directory_iterator(log.path())) {
        files += QString::fromStdString(testing::ReadFile(entry.path().string()));
    }
    return files;
}

}  // namespace

// The batch mode starts on QtCore alone; the window module, and the GUI libraries with it, come
// in only to draw a chart.
void CommandLineTest::onlyTheWindowAndTheChartLoadTheGuiLibraries() {
    testing::TempFolder folder;
    folder.copyExample();
    const QString path = QString::fromStdString(folder.path());
    // Both runs share these arguments, the analysis included, so --chart is the only thing that
    // can bring in the GUI libraries.
    const QStringList batch{QStringLiteral("--batch"),
                            path,
                            QStringLiteral("--no-workbook"),
                            QStringLiteral("--authors"),
                            path + QStringLiteral("/Authors.Ini"),
                            QStringLiteral("--speed-versus-size"),
                            QStringLiteral("IA32")};
    // The names stop at ".so", so they match whatever version number follows in the log.
    const QStringList guiLibraries{QStringLiteral("libtallyforge_window.so"), QStringLiteral("libQt6Gui.so"),
                                   QStringLiteral("libQt6Widgets.so"), QStringLiteral("libQt6Charts.so")};

    const QString withoutChart = FilesLoadedBy(this, batch);
    // Shows that the log was really captured. With an empty log, or the text of a failed run, the
    // checks below that a library is missing would pass without proving anything.
    QVERIFY2(withoutChart.contains(QStringLiteral("libQt6Core.so")), qPrintable(withoutChart.left(2000)));
    const QString withChart = FilesLoadedBy(
        this, batch + QStringList{QStringLiteral("--chart"), path + QStringLiteral("/chart.svg")});
    for (const QString& library : guiLibraries) {
        QVERIFY2(!withoutChart.contains(library), qPrintable(library));
        QVERIFY2(withChart.contains(library), qPrintable(library));
    }
}

// The program in a bin folder without the window module in the lib folder beside it: the window
// and the chart cannot start.
void CommandLineTest::aMissingWindowModuleIsSaid() {
    testing::TempFolder folder;
    const QString prefix = QString::fromStdString(folder.path());
    QVERIFY(QDir(prefix).mkpath(QStringLiteral("bin")));
    const QString program = prefix + QStringLiteral("/bin/tallyforge");
    // The program is run from its copy, so that the place where it looks for the module lies in
    // this empty prefix and not in the build folder.
    QVERIFY(QFile::copy(QStringLiteral(TALLYFORGE_PROGRAM), program));
    const QString module = prefix + QStringLiteral("/" TALLYFORGE_MODULE_IN_PREFIX);
    // arg() replaces both %1 with the same path: once from the program's own words, once from the
    // linker's message that follows them.
    const QString expected =
        QStringLiteral(
            "tallyforge: Cannot load the window module %1: %1: cannot open shared object file: No such "
            "file or directory\n")
            .arg(module);
    // The first run asks for the window, the second for a chart. The folder given to --batch holds
    // no results, and still the missing module must be the only thing reported.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("--batch"), QString::fromStdString(folder.path()),
                                     QStringLiteral("--speed-versus-size"), QStringLiteral("IA32"),
                                     QStringLiteral("--chart"), QStringLiteral("chart.png")}}) {
        QProcess* process = StartProgram(this, arguments, {}, program);
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(process->readAllStandardError()), expected);
    }
}

// Without --authors the batch run looks in the result folder, beside the program, then in the
// user's configuration folder, and says where it looked when none holds the file. A copy of the
// example scores as it is.
void CommandLineTest::batchModeLooksForTheAuthorsFileInTheResultFolderFirst() {
    testing::TempFolder results;
    results.copyExample();
    testing::TempFolder folder;
    const QString path = QString::fromStdString(folder.path());
    QVERIFY(QDir(path).mkpath(QStringLiteral("bin")) &&
            QDir(path).mkpath(QStringLiteral("config/Tallyforge")));
    // A copy of the program lets the test choose what lies beside it; the build folder could hold
    // an authors file of its own.
    const QString program = path + QStringLiteral("/bin/tallyforge");
    QVERIFY(QFile::copy(QStringLiteral(TALLYFORGE_PROGRAM), program));
    const QString inResults = QString::fromStdString(results.path() + "/Authors.Ini");
    const QString beside = path + QStringLiteral("/bin/Authors.Ini");
    const QString userAuthors = path + QStringLiteral("/config/Tallyforge/Authors.Ini");
    // The first author's name in the points table, with nothing said on stderr.
    const auto firstAuthorScored = [&] {
        // No --authors here, so the program has to search. XDG_CONFIG_HOME moves the user's
        // configuration folder into the temporary one, which keeps the real user's file out of the
        // test.
        QProcess* process =
            StartProgram(this,
                         {QStringLiteral("--batch"), QString::fromStdString(results.path()),
                          QStringLiteral("--no-workbook"), QStringLiteral("--json"), QStringLiteral("-")},
                         {{QStringLiteral("XDG_CONFIG_HOME"), path + QStringLiteral("/config")}}, program);
        process->waitForFinished(60000);
        const QByteArray said = process->readAllStandardError();
        const QJsonArray points =
            QJsonDocument::fromJson(process->readAllStandardOutput())[QStringLiteral("points")].toArray();
        // A missing table or row reads as an empty text, which is what the last run, without an
        // authors file, expects.
        return std::pair(said, points[0][0].toString());
    };
    // An authors file whose one author has the initials of the example's first.
    const auto writeAuthor = [](const QString& file, const QString& name) {
        // The initials match the example's first author, so the scores count for that entry. Only
        // the name differs from file to file, and the name in the result tells which file was
        // read.
        QFile ini(file);
        return ini.open(QIODevice::WriteOnly) &&
               ini.write("[Authors]\nInitials1=KRT\nName1=" + name.toUtf8() + "\n") > 0;
    };

    // All three files exist before the first run. Each step then removes the one that was just
    // used, so the next in the order must take its place: result folder, beside the program,
    // configuration folder.
    QVERIFY(writeAuthor(beside, QStringLiteral("Beside")) &&
            writeAuthor(userAuthors, QStringLiteral("User")));
    QCOMPARE(firstAuthorScored(), std::pair(QByteArray(), QStringLiteral("Karin Trevelyan")));
    QVERIFY(QFile::remove(inResults));
    QCOMPARE(firstAuthorScored(), std::pair(QByteArray(), QStringLiteral("Beside")));
    QVERIFY(QFile::remove(beside));
    QCOMPARE(firstAuthorScored(), std::pair(QByteArray(), QStringLiteral("User")));
    QVERIFY(QFile::remove(userAuthors));
    // With the last file gone the run warns and names the three places in the order in which it
    // looked. The points then have no first author.
    const auto [said, author] = firstAuthorScored();
    QVERIFY2(
        QString::fromLocal8Bit(said).contains(
            QStringLiteral("The authors file is neither at %1, nor at %2, nor at %3: no author gets points")
                .arg(inResults, beside, userAuthors)),
        said.constData());
    QCOMPARE(author, QString());
}

void CommandLineTest::helpEndsWithExamplesAndExitCodes() {
    QProcess* process = StartProgram(this, {QStringLiteral("--help")});
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 0);
    const QStringList lines =
        QString::fromLocal8Bit(process->readAllStandardOutput()).split(QLatin1Char('\n'));
    const qsizetype examples = lines.indexOf(QStringLiteral("Examples:"));
    QVERIFY2(examples > 0, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.indexOf(QStringLiteral("Arguments:")) < examples);
    // Three examples follow the heading directly, each a command that starts with the program's
    // name. A new example in the help needs this bound and the mid() below to move with it.
    for (qsizetype i = examples + 1; i <= examples + 3; ++i) {
        QVERIFY2(lines[i].startsWith(QStringLiteral("  tallyforge ")), qPrintable(lines[i]));
    }
    // Compares everything from the blank line after the examples to the end, so nothing may follow
    // the exit codes. The last empty item comes from split(), which finds an empty piece after the
    // final line break.
    QCOMPARE(
        lines.mid(examples + 4),
        QStringList({QString(), QStringLiteral("Exit codes:"), QStringLiteral("  0  success"),
                     QStringLiteral("  1  a command failed, or the window could not open (the message on "
                                    "stderr)"),
                     QStringLiteral("  2  a usage error"), QString()}));
}

void CommandLineTest::helpAllListsQtsOptionsWithoutADisplay() {
    QProcess* process = StartProgram(this, {QStringLiteral("--help-all")});
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(process->readAllStandardError(), QByteArray());
    const QByteArray help = process->readAllStandardOutput();
    // A mixture of the program's own options and Qt's: --platform and --reverse come from Qt, and
    // listing them must not need a display.
    for (const char* option : {"--batch <FOLDER>", "--output <FILE>", "--platform <platformName[:options]>",
                               "--reverse", "Exit codes:"}) {
        QVERIFY2(help.contains(option), option);
    }
    // The examples and the exit codes follow the options, Qt's too, as in --help.
    QProcess* shortHelp = StartProgram(this, {QStringLiteral("--help")});
    QVERIFY(shortHelp->waitForFinished(60000));
    const QByteArray shortText = shortHelp->readAllStandardOutput();
    const QByteArray tail = shortText.mid(shortText.indexOf("\nExamples:\n"));
    // An empty tail would make the next check pass on any text, since every text ends with an
    // empty one.
    QVERIFY(tail.size() > 100);
    QVERIFY2(help.endsWith(tail), help.constData());
}

void CommandLineTest::theWindowTakesQtsStandardOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The offscreen platform lets Qt start without a display, so the run gets as far as reading
    // the arguments that Qt leaves over.
    const QStringList qtOptions{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                QStringLiteral("-style"), QStringLiteral("fusion"),
                                QStringLiteral("-reverse")};
    QTest::newRow("an option of neither") << qtOptions + QStringList{QStringLiteral("--frobnicate")}
                                          << QStringLiteral("Unknown option 'frobnicate'.\n");
    QTest::newRow("the option values are no folders")
        << qtOptions + QStringList{QStringLiteral("/a"), QStringLiteral("/b")}
        << QStringLiteral("Only one FOLDER can be opened.\n");
}

// Qt takes its options, and what it leaves is read as usual: a usage error shows that the
// window would have opened otherwise, without a window left running.
void CommandLineTest::theWindowTakesQtsStandardOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess* process = StartProgram(this, arguments);
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 2);
    const QString err = QString::fromLocal8Bit(process->readAllStandardError());
    // Only the end of stderr is compared, so lines written before the message do not matter.
    QVERIFY2(err.endsWith(message + QStringLiteral("Try 'tallyforge --help'.\n")), qPrintable(err));
}

void CommandLineTest::theWindowWithoutADisplaySaysSoAndNamesBatch_data() {
    QTest::addColumn<Variables>("variables");
    QTest::newRow("none set") << Variables{};
    // A display that is named but cannot be reached must give the same message as no display at
    // all, so testing whether DISPLAY is set would not be enough.
    QTest::newRow("one that is not there") << Variables{{QStringLiteral("DISPLAY"), QStringLiteral(":97")}};
}

void CommandLineTest::theWindowWithoutADisplaySaysSoAndNamesBatch() {
    QFETCH(Variables, variables);
    QProcess* process = StartProgram(this, {}, variables);
    QVERIFY(process->waitForFinished(60000));
    // Qt by itself aborts the process when no platform plugin can start, which would show here as
    // CrashExit. The program has to end in the normal way, and only then does the exit code mean
    // anything.
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 1);
    const QString err = QString::fromLocal8Bit(process->readAllStandardError());
    // The text stops inside the parenthesis, because the details that follow depend on the
    // platform tried.
    QVERIFY2(
        err.startsWith(QStringLiteral("tallyforge: Cannot open the window: there is no display to show it "
                                      "on (could not connect to display")),
        qPrintable(err));
    QVERIFY2(err.endsWith(QStringLiteral(
                 "Run tallyforge --batch FOLDER to work without a window; tallyforge --help tells more.\n")),
             qPrintable(err));
}

void CommandLineTest::aMistypedOptionIsAUsageErrorWithOrWithoutADisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Variables>("variables");
    const Variables offscreen{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    // The first pair is spelled out because the compiler takes the list's type from it; bare
    // braces alone give it nothing to deduce from. "-V" checks that the case of a one-letter
    // option counts: -v is the version.
    for (const auto& [option, name] : {std::pair{"--batchh", "batchh"}, {"-V", "V"}, {"--bogus", "bogus"}}) {
        // The names stay plain C strings because addRow() formats them with %s. The display goes
        // into the row's name, since each option appears twice.
        QTest::addRow("%s without a display", option)
            << QString::fromLatin1(option) << QString::fromLatin1(name) << Variables{};
        QTest::addRow("%s on a display", option)
            << QString::fromLatin1(option) << QString::fromLatin1(name) << offscreen;
    }
}

// The options are judged before a display is looked for.
void CommandLineTest::aMistypedOptionIsAUsageErrorWithOrWithoutADisplay() {
    QFETCH(QString, option);
    QFETCH(QString, name);
    QFETCH(Variables, variables);
    QProcess* process = StartProgram(this, {option, QStringLiteral("/data/Move")}, variables);
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 2);
    // The whole of stderr is compared, so neither a complaint about the display nor any line from
    // Qt may stand beside the usage error.
    QCOMPARE(QString::fromLocal8Bit(process->readAllStandardError()),
             QStringLiteral("tallyforge: Unknown option '%1'.\nTry 'tallyforge --help'.\n").arg(name));
}

// Under a pseudo-terminal the batch mode shows its progress line and clears it at the end;
// with --quiet, on a terminal that cannot clear a line, or on a pipe
// (batchModeRunsWithoutADisplay), nothing of it is written.
void CommandLineTest::progressShowsOnATerminalOnly() {
    testing::TempFolder folder;
    folder.copyExample();
    const std::vector<std::string> run{TALLYFORGE_PROGRAM, "--batch", folder.path(), "--authors",
                                       folder.path() + "/Authors.Ini"};
    // RunProcess is used instead of StartProgram because stderr has to be a terminal here, which a
    // QProcess does not offer; its pipes are the other case.
    const testing::ProcessResult shown = testing::RunProcess(run, {}, testing::Stderr::Terminal);
    QCOMPARE(shown.exitCode, 0);
    QCOMPARE(QString::fromStdString(shown.out), QString());
    // The terminal turns each line feed into a carriage return and a line feed, so the note ends
    // in "\r\n" here and in "\n" on a pipe.
    const std::string note = "tallyforge: Workbook written to " + folder.path() + "/MoveBenchmark13.xls\r\n";
    QVERIFY2(shown.err.rfind("\rLoading ", 0) == 0, shown.err.c_str());
    // The last four bytes before the note are the final "\r\x1b[K", so size - note - 4 is where
    // that sequence starts. A clearing sequence found before this point shows that the progress
    // line was also cleared while the run went on, not only at its end.
    QVERIFY2(shown.err.find("\x1b[K") < shown.err.size() - note.size() - 4, shown.err.c_str());
    // The line is cleared before the note is written, so nothing of the progress stays in front of
    // it.
    QVERIFY2(shown.err.ends_with("\r\x1b[K" + note), shown.err.c_str());

    std::vector<std::string> quiet = run;
    // --quiet drops the note on the workbook as well as the progress, so stderr is empty.
    quiet.push_back("--quiet");
    const testing::ProcessResult silent = testing::RunProcess(quiet, {}, testing::Stderr::Terminal);
    QCOMPARE(silent.exitCode, 0);
    QCOMPARE(QString::fromStdString(silent.err), QString());
    // A dumb terminal does not know the clearing sequence, so the progress is left out, but the
    // note stays, unlike with --quiet.
    const testing::ProcessResult dumb = testing::RunProcess(run, {"TERM=dumb"}, testing::Stderr::Terminal);
    QCOMPARE(dumb.exitCode, 0);
    QCOMPARE(QString::fromStdString(dumb.err), QString::fromStdString(note));
}

void CommandLineTest::theVersionIsTheProjectVersion() {
    QProcess* version = StartProgram(this, {QStringLiteral("--version")});
    QVERIFY(version->waitForFinished(60000));
    const QList<QByteArray> lines = version->readAllStandardOutput().split('\n');
    QCOMPARE(lines.constFirst(), QByteArray("tallyforge " TALLYFORGE_PROJECT_VERSION));
    // Then the copyright and the licence, the way GNU programs give them.
    QFile licence(QStringLiteral(TALLYFORGE_LICENSE_FILE));
    QVERIFY(licence.open(QIODevice::ReadOnly));
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines[1], QByteArray("Copyright (c) 2026-2027 The Tallyforge authors"));
    QVERIFY(licence.readAll().contains(lines[1] + '\n'));
    QCOMPARE(lines[2], QByteArray("License MIT: <https://opensource.org/licenses/MIT>."));

    testing::TempFolder folder;
    folder.copyExample();
    QProcess* batch =
        StartProgram(this, {QStringLiteral("--batch"), QString::fromStdString(folder.path()),
                            QStringLiteral("--no-workbook"), QStringLiteral("--json"), QStringLiteral("-")});
    QVERIFY(batch->waitForFinished(60000));
    const QJsonObject json = QJsonDocument::fromJson(batch->readAllStandardOutput()).object();
    // The JSON output carries the version as well, and it must equal the one that --version
    // prints.
    QCOMPARE(json[QStringLiteral("programVersion")].toString(), QStringLiteral(TALLYFORGE_PROJECT_VERSION));
}

void CommandLineTest::batchModeWritesTheUsersDecimalSeparator() {
    testing::TempFolder folder;
    folder.copyExample();
    const QString path = QString::fromStdString(folder.path());
    QProcess* process = StartProgram(this,
                                     {QStringLiteral("--batch"), path, QStringLiteral("--no-workbook"),
                                      QStringLiteral("--json"), QStringLiteral("-")},
                                     {{QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")}});
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 0);
    const QJsonObject json = QJsonDocument::fromJson(process->readAllStandardOutput()).object();
    // The speed-up is a text in the JSON, not a number, so it can hold a comma; a JSON number
    // always takes a full stop. A missing value reads as an empty text and fails the check for the
    // comma.
    const QString speedUp = json[QStringLiteral("targets")][0][QStringLiteral("speedUpOverRtl")].toString();
    QVERIFY2(speedUp.contains(QLatin1Char(',')) && !speedUp.contains(QLatin1Char('.')), qPrintable(speedUp));
}

// Only the window speaks the user's language. The batch mode's messages, --help and the files
// are the same for a German user as for one who keeps German numbers but English messages; the
// numbers follow the numeric locale in both.
void CommandLineTest::batchModeIgnoresTheUsersLanguage() {
    testing::TempFolder folder;
    folder.copyExample();
    const QString path = QString::fromStdString(folder.path());
    const QString german = QStringLiteral("de_DE.UTF-8");
    // LC_ALL overrides the other LC_ variables and LANGUAGE overrides the language of messages, so
    // both are emptied. Otherwise values from the tester's environment would win over LC_MESSAGES
    // and LC_NUMERIC here.
    const Variables germanNumbers{{QStringLiteral("LC_ALL"), QString()},
                                  {QStringLiteral("LANGUAGE"), QString()},
                                  {QStringLiteral("LANG"), QStringLiteral("C.UTF-8")},
                                  {QStringLiteral("LC_MESSAGES"), QStringLiteral("C.UTF-8")},
                                  {QStringLiteral("LC_NUMERIC"), german}};
    const Variables allGerman{{QStringLiteral("LC_ALL"), german},
                              {QStringLiteral("LANGUAGE"), QStringLiteral("de")},
                              {QStringLiteral("LANG"), german}};
    // A run that succeeds and writes JSON and a chart, one that fails and reports it, and the help
    // with Qt's options: together they cover data, error messages and help texts.
    const QStringList runs[] = {
        {QStringLiteral("--batch"), path, QStringLiteral("--json"), QStringLiteral("-"),
         QStringLiteral("--speed-versus-size"), QStringLiteral("SSE2"), QStringLiteral("--chart"),
         path + QStringLiteral("/chart.svg")},
        {QStringLiteral("--batch"), path + QStringLiteral("/missing")},
        {QStringLiteral("--help-all")},
    };
    for (const QStringList& arguments : runs) {
        // The first index is the language, in the order germanNumbers, allGerman; the second is
        // standard output, stderr and the chart file.
        QByteArray outputs[2][3];
        for (int language = 0; language < 2; ++language) {
            QProcess* process = StartProgram(this, arguments, language == 0 ? germanNumbers : allGerman);
            QVERIFY(process->waitForFinished(60000));
            QFile chart(path + QStringLiteral("/chart.svg"));
            outputs[language][0] = process->readAllStandardOutput();
            outputs[language][1] = process->readAllStandardError();
            outputs[language][2] = chart.open(QIODevice::ReadOnly) ? chart.readAll() : QByteArray();
            // Both languages write to the same path. Without this, a second run that draws no
            // chart would be compared through the file left by the first. For the runs without a
            // chart there is nothing to remove, which does no harm.
            chart.remove();
        }
        // Two runs that say nothing would be equal too, so at least one stream must hold
        // something.
        QVERIFY(!outputs[0][0].isEmpty() || !outputs[0][1].isEmpty());
        // The chart must be there exactly when it was asked for, so two missing charts do not pass
        // as equal.
        QCOMPARE(outputs[0][2].isEmpty(), !arguments.contains(QStringLiteral("--chart")));
        for (int output = 0; output < 3; ++output) {
            QVERIFY2(outputs[0][output] == outputs[1][output],
                     qPrintable(arguments.join(u' ') + QStringLiteral(": ") + QString::number(output)));
        }
    }
}

// The .xlsx file keeps its column widths as decimal numbers, which a comma would break.
void CommandLineTest::workbookNumbersTakeFullStopsInAnyLocale() {
    const QString locale = QStringLiteral("de_DE.UTF-8");
    // Asks the C library whether it has the locale. Without it the program would keep the full
    // stop anyway and the test would prove nothing, so it is skipped.
    if (std::setlocale(LC_NUMERIC, locale.toLatin1().constData()) == nullptr) {
        QSKIP("the C library has no de_DE.UTF-8 locale here");
    }
    // A successful call has changed the numbers of the whole test process, so they are set back.
    // The program gets its locale from LC_ALL in its own environment.
    std::setlocale(LC_NUMERIC, "C");
    testing::TempFolder folder;
    folder.copyExample();
    const QString path = QString::fromStdString(folder.path());
    QProcess* process = StartProgram(
        this, {QStringLiteral("--batch"), path, QStringLiteral("--format"), QStringLiteral("xlsx")},
        {{QStringLiteral("LC_ALL"), locale}});
    QVERIFY(process->waitForFinished(60000));
    QCOMPARE(process->exitCode(), 0);

    QProcess reader;
    // A reader outside the program opens the workbook, so a width written with a comma is not read
    // back by the same code that wrote it.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QString::fromStdString(testing::SourcePath("tests/spreadsheet/read_workbook.py")),
                  QStringLiteral("xlsx"), path + QStringLiteral("/MoveBenchmark13.xlsx")});
    QVERIFY(reader.waitForFinished(60000));
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    // The script must not only end well but also report a width, so a workbook without column
    // widths does not pass.
    QVERIFY(reader.readAllStandardOutput().contains("width\t1\t1\t"));
}

}  // namespace tallyforge

// The GUI-less main creates a QCoreApplication only, so the tests themselves run without a
// display; the window is tried in child processes. The moc file is included below because a class
// with Q_OBJECT that is declared in a .cpp file needs its generated code in the same source.
QTEST_GUILESS_MAIN(tallyforge::CommandLineTest)
#include "command_line_test.moc"
