// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QList>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <variant>

#include "app/chart_format.h"
#include "app/qt_text.h"
#include "core/version.h"
#include "scoring/speed_versus_size.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// A folder text has no closing separator.
QString WithoutClosingSeparator(QString folder) {
    // The size check keeps the root folder: "/" stays "/", while "/m/Move//" loses both separators
    // and becomes "/m/Move". Empty text comes back unchanged.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return folder;
}

// Wraps a message as a complete result in Exit mode, so that the reading functions below can
// return it in place of the options they were filling. The usage hint follows on a line of its
// own.
CommandLine UsageError(const QString& message) {
    CommandLine result;
    result.mode = CommandLine::Mode::Exit;
    result.exitCode = kUsageExitCode;
    result.text = ToQString(kMessagePrefix) + message + QLatin1Char('\n') + ToQString(kUsageHint);
    return result;
}

// Keeps the order of the array. The size is passed along because a string_view need not end in a
// null character.
template <size_t N>
QStringList Words(const std::array<std::string_view, N>& items) {
    QStringList words;
    for (const std::string_view item : items) {
        words.append(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    }
    return words;
}

// "Pas, IA32, ... or SSE3".
template <size_t N>
QString AlternativesText(const std::array<std::string_view, N>& items) {
    // There must be at least one item, since takeLast() fails on an empty list. Items A, B and C
    // give "A, B or C"; a single item A gives just "A".
    QStringList words = Words(items);
    const QString last = words.takeLast();
    return words.isEmpty() ? last : words.join(u", "_s) + u" or "_s + last;
}

// Finds the item's position in its array, which is the index that SpeedVersusSizeChoices holds.
// The match is exact, case included, and nullopt means that no item fits.
template <size_t N>
std::optional<int> ItemIndex(const std::array<std::string_view, N>& items, const QString& text) {
    for (size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(items[i].data(), static_cast<qsizetype>(items[i].size()))) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// LEVEL[:AUTHOR] as the radio items' indexes, or the usage error that names the allowed items.
std::variant<SpeedVersusSizeChoices, CommandLine> ParseSpeedVersusSize(const QString& value) {
    // Only the first colon splits the value: "SSE3:X" gives level "SSE3" and author "X", and
    // "SSE3" alone gives author "All". With "SSE3:" the author is empty text, not the default, and
    // is looked up as such.
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    const QString level = colon < 0 ? value : value.left(colon);
    const QString author = colon < 0 ? u"All"_s : value.mid(colon + 1);
    const std::optional<int> levelIndex = ItemIndex(kInstructionSetItems, level);
    if (!levelIndex) {
        // Both texts go in with one arg() call, so a "%1" within what the user typed is not taken
        // for a place marker.
        return UsageError(u"--speed-versus-size takes a LEVEL of %1, not '%2'."_s.arg(
            AlternativesText(kInstructionSetItems), level));
    }
    const std::optional<int> authorIndex = ItemIndex(kAuthorItems, author);
    if (!authorIndex) {
        return UsageError(u"--speed-versus-size takes an AUTHOR of %1, not '%2'."_s.arg(
            AlternativesText(kAuthorItems), author));
    }
    // Both indexes have been checked here, so each is a valid position in its item array.
    return SpeedVersusSizeChoices{*levelIndex, *authorIndex};
}

// Every option the program takes, with its help text.
struct Options {
    // The one option here with a short name. The long name has to stay last, because the bash
    // completion takes names().constLast() as the name to offer.
    const QCommandLineOption version{{u"v"_s, u"version"_s}, u"Show the version."_s};
    // The value name is more than help text: ValueCompletion() compares it with "FOLDER" to offer
    // folders only.
    const QCommandLineOption batch{u"batch"_s, u"Run \"Do All\" on FOLDER without a window and exit."_s,
                                   u"FOLDER"_s};
    const QCommandLineOption excludeRtl{u"exclude-rtl"_s, u"Tick \"Exclude RTL Function\" for this run."_s};
    const QCommandLineOption authors{
        u"authors"_s,
        u"The authors file (default: Authors.Ini in FOLDER, else beside the program, else "
        "Tallyforge/Authors.Ini in $XDG_CONFIG_HOME or ~/.config)."_s,
        u"FILE"_s};
    const QCommandLineOption createTemplate{
        u"create-template"_s, u"Create a function sizes template when the folder has none (default: no)."_s};
    // The value name lists the choices, split at '|' for the bash completion. Because of the
    // default, value() gives "xls" even when the option is absent, so only isSet() tells whether
    // the user asked for a format.
    const QCommandLineOption format{u"format"_s, u"Workbook format (default: xls)."_s, u"xls|xlsx"_s,
                                    u"xls"_s};
    const QCommandLineOption noWorkbook{u"no-workbook"_s, u"Leave the workbook out."_s};
    const QCommandLineOption output{
        u"output"_s,
        u"Write the workbook to FILE (- for stdout) instead of the result folder, in the "
        "format of --format or else of its extension (.xls, .xlsx)."_s,
        u"FILE"_s};
    const QCommandLineOption json{u"json"_s,
                                  u"Write every table and field as JSON to FILE (- for stdout), "
                                  "also after a failure."_s,
                                  u"FILE"_s};
    const QCommandLineOption html{
        u"html"_s,
        u"Write the results as one web page to FILE (- for stdout), with the analyses "
        "asked for; not after a failure."_s,
        u"FILE"_s};
    const QCommandLineOption csv{
        u"csv"_s,
        u"Write each sheet of the workbook as a CSV file <sheet>.csv into the folder DIR; "
        "not after a failure."_s,
        u"DIR"_s};
    // The allowed words come from the same arrays that ParseSpeedVersusSize() checks against, so
    // the help and the check cannot drift apart.
    const QCommandLineOption speedVersusSize{
        u"speed-versus-size"_s,
        u"After \"Do All\", run the speed-versus-size analysis for the functions of LEVEL "
        "(%1) and AUTHOR (%2; default All)."_s.arg(AlternativesText(kInstructionSetItems),
                                                   AlternativesText(kAuthorItems)),
        u"LEVEL[:AUTHOR]"_s};
    const QCommandLineOption functionsToRemove{u"functions-to-remove"_s,
                                               u"After \"Do All\", run the functions-to-remove analysis."_s};
    const QCommandLineOption weights{
        u"weights"_s,
        u"After \"Do All\", work out the sub-benchmark weights from the tables it "
        "loaded (unlike their button, which loads the folder again first)."_s};
    const QCommandLineOption chart{
        u"chart"_s,
        u"With --speed-versus-size, save its chart to FILE, as PNG or SVG by the extension "
        "(.png, .svg); drawn offscreen, no display needed."_s,
        u"FILE"_s};
    const QCommandLineOption compare{
        u"compare"_s,
        u"Compare with the earlier round in the folder OLD, loaded the same way: a table on "
        "stdout (unless another output goes there), the key \"comparison\" in the JSON."_s,
        u"OLD"_s};
    const QCommandLineOption noise{
        u"noise"_s, u"With --compare, count a change within PCT percent as none (default: 2)."_s, u"PCT"_s};
    const QCommandLineOption quiet{
        u"quiet"_s, u"Write no progress line, notes or warnings on stderr; errors still show."_s};

    // Every option but --version and --batch, which the others need, in the order --help lists them.
    QList<QCommandLineOption> batchOnly() const {
        // An option has to stand in this list to be declared to the parser at all, since all() is
        // built from it. Being listed also makes ReadWindowOptions() refuse it without --batch.
        return {excludeRtl, authors,         createTemplate,    format,  noWorkbook, output,  json,  html,
                csv,        speedVersusSize, functionsToRemove, weights, chart,      compare, noise, quiet};
    }
    // Serves both the parser and the bash completion, so an option added to the list reaches both.
    QList<QCommandLineOption> all() const { return QList<QCommandLineOption>{version, batch} + batchOnly(); }
};

const QString kDescription =
    u"Scores a benchmarking challenge from a folder of result files.\n"
    "With no options it opens the window, on FOLDER when one is given."_s;

// Printed after the options by --help and, from an exit handler, by --help-all.
const QString kExamplesAndExitCodes =
    u"Examples:\n"
    "  tallyforge --batch ~/Move --format xlsx --output ~/Move.xlsx\n"
    "  tallyforge --batch ~/Move --no-workbook --json - --quiet\n"
    "  tallyforge -style fusion ~/Move\n"
    "\n"
    "Exit codes:\n"
    "  0  success\n"
    "  1  a command failed, or the window could not open (the message on stderr)\n"
    "  2  a usage error\n"_s;

// The version, then the copyright and the licence, as GNU programs give them.
QString VersionText() {
    // The name and version are read from QCoreApplication, so they must have been set before the
    // command line is parsed.
    return QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
           QLatin1Char('\n') + ToQString(kCopyrightLine) +
           u"\nLicense MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n"_s;
}

// The options that the window's application takes out of the arguments: Qt's own, its widgets'
// and those of the X11 platform. Whether one takes a value does not matter here: the arguments
// are read again once Qt has taken them.
QStringList WithoutQtOptions(QStringList names) {
    // The names stand without dashes, as unknownOptionNames() reports them: "-style" is looked up
    // as "style".
    static const QStringList kQtOptions{u"qmljsdebugger"_s, u"platform"_s,    u"platformpluginpath"_s,
                                        u"platformtheme"_s, u"plugin"_s,      u"qwindowgeometry"_s,
                                        u"geometry"_s,      u"qwindowicon"_s, u"icon"_s,
                                        u"qwindowtitle"_s,  u"title"_s,       u"reverse"_s,
                                        u"session"_s,       u"testability"_s, u"nograb"_s,
                                        u"dograb"_s,        u"style"_s,       u"stylesheet"_s,
                                        u"widgetcount"_s,   u"display"_s,     u"name"_s,
                                        u"visual"_s,        u"sync"_s};
    // What remains is unknown to Qt as well; an empty result means that each unknown option was
    // one of Qt's.
    names.removeIf([](const QString& name) { return kQtOptions.contains(name); });
    return names;
}

// The parser's words for unknown options, as they are when Qt's are left out.
QString UnknownOptionsText(const QStringList& names) {
    // Needs at least one name, which the caller makes sure of. One name gives "Unknown option
    // 'x'", two give "Unknown options: x, y."
    return names.size() == 1 ? u"Unknown option '%1'."_s.arg(names.constFirst())
                             : u"Unknown options: %1."_s.arg(names.join(u", "_s));
}

// Shared by ParseCommandLine() and ShowHelpWithQtOptions(), so that both helps describe the same
// options. It has to run before the parser reads any arguments, or the options would count as
// unknown.
void DeclareOptions(QCommandLineParser& parser, const Options& o) {
    // Long options may take one dash, as Qt's own (-style, -platform) do.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(kDescription);
    parser.addHelpOption();
    parser.addOptions(o.all());
    parser.addPositionalArgument(u"FOLDER"_s, u"The result folder to open the window on."_s, u"[FOLDER]"_s);
}

// Reports the first batch option found in the order of batchOnly(), not in the order typed:
// "--quiet --json -" complains about --json. The default mode of the result, Window, is left as it
// is.
CommandLine ReadWindowOptions(const QCommandLineParser& parser, const Options& o) {
    for (const QCommandLineOption& option : o.batchOnly()) {
        if (parser.isSet(option)) {
            return UsageError(u"--%1 needs --batch"_s.arg(option.names().constFirst()));
        }
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        return UsageError(u"Only one FOLDER can be opened."_s);
    }
    CommandLine result;
    // Empty text stands for no folder given.
    result.windowFolder = positional.isEmpty() ? QString() : WithoutClosingSeparator(positional.constFirst());
    return result;
}

// Knows lower case only, so "--format XLS" is refused; ReadWorkbookFormat() lowers an extension
// itself before it asks here.
std::optional<WorkbookFormat> WorkbookFormatNamed(const QString& name) {
    if (name == QLatin1String("xls")) {
        return WorkbookFormat::Xls;
    }
    if (name == QLatin1String("xlsx")) {
        return WorkbookFormat::Xlsx;
    }
    return std::nullopt;
}

// The workbook's format: that of --format, which must agree with the extension of --output,
// else that of the extension, else the default.
std::variant<WorkbookFormat, CommandLine> ReadWorkbookFormat(const QCommandLineParser& parser,
                                                             const Options& o) {
    // Without --format this is the option's default, "xls", so the check below can fail only on a
    // value the user typed.
    const QString formatName = parser.value(o.format);
    const std::optional<WorkbookFormat> named = WorkbookFormatNamed(formatName);
    if (!named) {
        return UsageError(u"--format takes xls or xlsx, not '%1'."_s.arg(formatName));
    }
    // Without --output there is no extension to weigh. This also lets --no-workbook through when
    // it stands alone, as it conflicts only with --output.
    if (!parser.isSet(o.output)) {
        return *named;
    }
    if (parser.isSet(o.noWorkbook)) {
        return UsageError(u"--output and --no-workbook exclude each other."_s);
    }
    const QString file = parser.value(o.output);
    // suffix() is the part after the last dot: "Move.old.XLSX" gives "xlsx". For "-", the standard
    // output, it is empty and names no format.
    const std::optional<WorkbookFormat> ofExtension = WorkbookFormatNamed(QFileInfo(file).suffix().toLower());
    // A name that tells nothing leaves the choice to an explicit --format: "--output - --format
    // xlsx" writes xlsx.
    if (!ofExtension && parser.isSet(o.format)) {
        return *named;
    }
    // The default of --format does not step in here, so "--output -" without --format is a usage
    // error.
    if (!ofExtension) {
        return UsageError(
            u"--output '%1' ends in neither .xls nor .xlsx; give its format with --format."_s.arg(file));
    }
    // isSet() matters: for "--output Move.xlsx" alone, the named format is the default xls, which
    // must not count as a contradiction.
    if (parser.isSet(o.format) && *ofExtension != *named) {
        return UsageError(u"--output '%1' names a .%2 file, but --format is %3."_s.arg(
            file, QFileInfo(file).suffix().toLower(), formatName));
    }
    return *ofExtension;
}

// The earlier round of --compare and the noise band of --noise: a number of percent, 0 or more.
std::optional<CommandLine> ReadComparison(const QCommandLineParser& parser, const Options& o,
                                          BatchOptions& batch) {
    // A returned value is the usage error; nullopt means success, with the findings written into
    // the batch options.
    if (parser.isSet(o.compare)) {
        batch.compareWith = FromQString(WithoutClosingSeparator(parser.value(o.compare)));
    }
    if (!parser.isSet(o.noise)) {
        // The noise band then keeps the value that BatchOptions starts with.
        return std::nullopt;
    }
    if (!parser.isSet(o.compare)) {
        return UsageError(u"--noise needs --compare"_s);
    }
    bool isNumber = false;
    const QString text = parser.value(o.noise);
    const double percent = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(percent) || percent < 0) {
        return UsageError(u"--noise takes a percentage of 0 or more, not '%1'."_s.arg(text));
    }
    batch.noisePercent = percent;
    return std::nullopt;
}

// Fills the batch options step by step and returns the first usage error it meets, dropping what
// was filled so far. Nothing is run or written here, so a wrong option is refused before the batch
// starts. The folder is the value of --batch itself, which makes any positional argument a stray
// one.
CommandLine ReadBatchOptions(const QCommandLineParser& parser, const Options& o) {
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        return UsageError(u"Unexpected argument '%1' with --batch."_s.arg(positional.constFirst()));
    }
    // Runs even with --no-workbook, so a bad --format is reported in that case too.
    auto format = ReadWorkbookFormat(parser, o);
    // get_if gives null when the variant holds a format, so the branch is taken for an error only.
    if (CommandLine* error = std::get_if<CommandLine>(&format)) {
        return *error;
    }
    CommandLine result;
    result.mode = CommandLine::Mode::Batch;
    result.batch.resultFolder = FromQString(WithoutClosingSeparator(parser.value(o.batch)));
    result.batch.excludeRtlFunction = parser.isSet(o.excludeRtl);
    result.batch.createTemplate = parser.isSet(o.createTemplate);
    result.batch.writeWorkbook = !parser.isSet(o.noWorkbook);
    result.batch.format = std::get<WorkbookFormat>(format);
    if (parser.isSet(o.output)) {
        // Kept as typed, so "-" for the standard output arrives unchanged.
        result.batch.workbookFile = FromQString(parser.value(o.output));
    }
    result.batch.quiet = parser.isSet(o.quiet);
    // The flag records that a file was named, even if the name is empty text; the path alone could
    // not tell that from an absent option.
    result.batch.authorsFileNamed = parser.isSet(o.authors);
    if (result.batch.authorsFileNamed) {
        result.batch.authorsFile = FromQString(parser.value(o.authors));
    }
    if (parser.isSet(o.json)) {
        result.batch.jsonFile = FromQString(parser.value(o.json));
    }
    if (parser.isSet(o.html)) {
        result.batch.htmlFile = FromQString(parser.value(o.html));
    }
    if (parser.isSet(o.csv)) {
        // Loses its closing separators like the result folder and the folder of --compare, while
        // file names are passed on as typed.
        result.batch.csvFolder = FromQString(WithoutClosingSeparator(parser.value(o.csv)));
    }
    if (parser.isSet(o.speedVersusSize)) {
        auto choices = ParseSpeedVersusSize(parser.value(o.speedVersusSize));
        // The error already names the allowed items, so it is returned as it is.
        if (CommandLine* error = std::get_if<CommandLine>(&choices)) {
            return *error;
        }
        result.batch.speedVersusSize = std::get<SpeedVersusSizeChoices>(choices);
    }
    // The chart file is kept beside the batch options, not in them. It needs the analysis that
    // draws it, and an extension that ChartFormatOf() knows, so "Move.jpg" is refused here.
    if (parser.isSet(o.chart)) {
        result.chartFile = parser.value(o.chart);
        if (!parser.isSet(o.speedVersusSize)) {
            return UsageError(u"--chart needs --speed-versus-size"_s);
        }
        if (!ChartFormatOf(result.chartFile)) {
            return UsageError(u"--chart takes a .png or .svg file, not '%1'."_s.arg(result.chartFile));
        }
    }
    result.batch.functionsToRemove = parser.isSet(o.functionsToRemove);
    result.batch.subBenchWeights = parser.isSet(o.weights);
    // Here a value means failure, the reverse of the usual reading of an optional.
    if (std::optional<CommandLine> error = ReadComparison(parser, o, result.batch)) {
        return *error;
    }
    return result;
}

// The shell words that put an option's value into COMPREPLY: folders for a FOLDER, .ini files
// for the authors file, the words of a choice, files for any other FILE.
QString ValueCompletion(const Options& o, const QCommandLineOption& option) {
    // Options are told apart by their long names, because QCommandLineOption has no equality
    // operator.
    const QString name = option.names().constLast();
    if (name == o.authors.names().constLast()) {
        return u"_tallyforge_ini_files"_s;
    }
    // Needs a case of its own: its value name, "LEVEL[:AUTHOR]", holds no '|' and would fall
    // through to file names.
    if (name == o.speedVersusSize.names().constLast()) {
        return u"_tallyforge_levels \"%1\" \"%2\""_s.arg(Words(kInstructionSetItems).join(QLatin1Char(' ')),
                                                         Words(kAuthorItems).join(QLatin1Char(' ')));
    }
    // For --format, "xls|xlsx" becomes the word list "xls xlsx". valueName() returns a copy, so
    // the replacement leaves the option itself alone.
    if (option.valueName().contains(QLatin1Char('|'))) {
        return u"_tallyforge_reply compgen -W \"%1\" -- \"$value\""_s.arg(
            option.valueName().replace(QLatin1Char('|'), QLatin1Char(' ')));
    }
    if (option.valueName() == QLatin1String("FOLDER")) {
        return u"_tallyforge_reply compgen -d -- \"$value\""_s;
    }
    return u"_tallyforge_reply compgen -f -- \"$value\""_s;
}

// The bash completion's functions around the options' cases; %1 the cases, %2 the options.
const QString kBashCompletionFrame =
    uR"(# bash completion for tallyforge, made from the program's own list of options.

_tallyforge_reply() {
    mapfile -t COMPREPLY < <("$@")
}

# Folders, to go on into, and .ini files.
_tallyforge_ini_files() {
    mapfile -t COMPREPLY < <({
        compgen -d -- "$value"
        compgen -f -X '!*.[Ii][Nn][Ii]' -- "$value"
    } | sort -u)
}

# LEVEL, or LEVEL:AUTHOR once a colon is typed.
_tallyforge_levels() {
    if [[ $value == *:* ]]; then
        local level=${value%%:*} author words=()
        for author in $2; do words+=("$level:$author"); done
        _tallyforge_reply compgen -W "${words[*]}" -- "$value"
    else
        _tallyforge_reply compgen -W "$1" -- "$value"
    fi
}

_tallyforge() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    # bash splits a word at a colon: the value is every word since the option's.
    local value=$cur i=$((COMP_CWORD - 1))
    while ((i > 0)) && [[ ${COMP_WORDS[i]} == : || ${COMP_WORDS[i + 1]} == : ]]; do
        value=${COMP_WORDS[i]}$value
        i=$((i - 1))
    done
    case ${COMP_WORDS[i]} in
%1    *)
        if [[ $value == -* ]]; then
            _tallyforge_reply compgen -W "%2" -- "$value"
        else
            _tallyforge_reply compgen -d -- "$value"
        fi
        ;;
    esac
    # bash replaces only its own last word, the part of the value after the last colon.
    local head=${value%"$cur"}
    COMPREPLY=("${COMPREPLY[@]#"$head"}")
}

complete -o filenames -F _tallyforge tallyforge
)"_s;

}  // namespace

// Makes the script from the same options the parser uses. An option with a value gets a case of
// its own, and the name of every option goes into the list offered for a word that begins with a
// dash. For --format the case begins "--format | -format)".
QString BashCompletionScript() {
    const Options options;
    QString cases;
    // These two come from the parser's addHelpOption() and are not in Options, so they are added
    // by hand.
    QStringList names{u"--help"_s, u"--help-all"_s};
    for (const QCommandLineOption& option : options.all()) {
        const QString name = u"--"_s + option.names().constLast();
        names.append(name);
        // An option without a value gets no case: the word after it falls to the frame's last
        // case, which offers option names or folders.
        if (!option.valueName().isEmpty()) {
            // Long options may take one dash too.
            cases += u"    %1 | %2)\n        %3\n        ;;\n"_s.arg(name, name.mid(1),
                                                                     ValueCompletion(options, option));
        }
    }
    // One arg() call fills both markers, so nothing within the cases is taken for a marker. arg()
    // replaces only a % followed by a digit, which leaves the shell's own "%%:*" alone.
    return kBashCompletionFrame.arg(cases, names.join(QLatin1Char(' ')));
}

// Decides in a fixed order: parse errors, --help-all, --help or --version, then the batch or the
// window. So "--batch ~/Move --help" shows the help and runs nothing. It uses parse(), which
// neither prints nor ends the program, so the caller acts on the result. With
// QtOptions::MayFollow, a result for the window can be provisional and needs a second call with
// QtOptions::Taken.
CommandLine ParseCommandLine(const QStringList& arguments, QtOptions qtOptions) {
    const Options options;
    QCommandLineParser parser;
    DeclareOptions(parser, options);
    const bool parsed = parser.parse(arguments);
    // Read before the failure is handled, because parse() still records the options it did
    // recognise.
    const bool help = parser.isSet(u"help"_s);
    const bool helpAll = parser.isSet(u"help-all"_s);
    if (!parsed) {
        // Options of Qt's (-style, -reverse, ...) are unknown here. The window's application
        // takes them out of the arguments, and the rest is read again then. Any other option
        // is a usage error before a display is looked for.
        const bool forTheWindow = qtOptions == QtOptions::MayFollow && !parser.isSet(options.batch) &&
                                  !help && !helpAll && !parser.isSet(options.version);
        const QStringList unknown = parser.unknownOptionNames();
        const QStringList unknownToQt = WithoutQtOptions(unknown);
        // No unknown name means that something else failed, such as a missing value, and only the
        // parser's own text tells what.
        if (!forTheWindow || unknown.isEmpty()) {
            return UsageError(parser.errorText());
        }
        // The plain result asks for the window with no folder yet: for "-style fusion ~/Move" the
        // folder is found on the second reading. With "-style -foo" only "foo" is reported.
        return unknownToQt.isEmpty() ? CommandLine{} : UsageError(UnknownOptionsText(unknownToQt));
    }
    // Comes before --help, so it wins when both are given. Only the mode is returned, since the
    // text is printed by ShowHelpWithQtOptions().
    if (helpAll) {
        CommandLine result;
        result.mode = CommandLine::Mode::HelpAll;
        return result;
    }
    // The exit code stays 0, which sends the text to stdout. When both options are given, the help
    // is shown.
    if (help || parser.isSet(options.version)) {
        CommandLine result;
        result.mode = CommandLine::Mode::Exit;
        // Without an application object the parser cannot know the program's name.
        result.text = help ? parser.helpText().replace(u"<executable_name>"_s, u"tallyforge"_s) +
                                 QLatin1Char('\n') + kExamplesAndExitCodes
                           : VersionText();
        return result;
    }
    return parser.isSet(options.batch) ? ReadBatchOptions(parser, options)
                                       : ReadWindowOptions(parser, options);
}

// Does not return. The exit handler can still use the examples text: that constant was built
// before the handler was registered, so it is destroyed only after the handler has run. The
// handler captures nothing, as std::atexit() takes a plain function.
void ShowHelpWithQtOptions() {
    const Options options;
    QCommandLineParser parser;
    DeclareOptions(parser, options);
    // Qt prints the help with its options and ends the program with exit(), whose handlers then
    // add what follows the options, as --help has it.
    std::atexit(
        [] { std::fputs((QLatin1Char('\n') + kExamplesAndExitCodes).toLocal8Bit().constData(), stdout); });
    // A list made up of the program's name and --help-all replaces the real arguments, so nothing
    // else the user typed can raise an error before the help. The name comes from arguments(),
    // which is empty without an application object.
    parser.process(QStringList{QCoreApplication::arguments().constFirst(), u"--help-all"_s});
}

}  // namespace tallyforge
