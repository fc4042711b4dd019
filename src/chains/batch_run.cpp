// SPDX-License-Identifier: MIT
#include "chains/batch_run.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "chains/batch_outputs.h"
#include "chains/command_chains.h"
#include "chains/compare_rounds.h"
#include "chains/comparison_text.h"
#include "chains/progress_line.h"
#include "core/error.h"
#include "core/file_saving.h"
#include "core/output_lock.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/workspace_json.h"
#include "loading/load_all.h"
#include "loading/settings.h"
#include "report/report_page.h"
#include "scoring/functions_to_remove.h"
#include "scoring/speed_versus_size.h"
#include "scoring/sub_bench_weights.h"
#include "spreadsheet/csv_sheets.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

namespace {

// Answers the template question from the options, never opens the list comparison (the
// batch mode reports the comparison's lines itself), and writes everything the run says on
// `err`, each message after kMessagePrefix: notes and warnings unless quiet, errors always,
// and on a terminal the progress line, which is cleared before anything else is written there.
class BatchInteraction : public Interaction {
public:
    BatchInteraction(const BatchOptions& options, std::ostream& err)
        : m_createTemplate(options.createTemplate), m_quiet(options.quiet), m_err(err) {
        if (options.errIsTerminal && !options.quiet) {
            m_progress.emplace(err, options.progressClock);
            m_redrawing.emplace(ProgressLine::kInterval / 4, [this] { m_progress->redrawIfDue(); });
        }
    }

    bool askYesNo(Question question, const std::string& caption, const std::string& text) override {
        (void)caption;
        (void)text;
        return question == Question::WriteSizesTemplate && m_createTemplate;
    }
    void showListComparison(const ListComparison& comparison) override { (void)comparison; }
    void showWarning(const std::string& text) override {
        if (!m_quiet) {
            print("warning: " + EscapeForTerminal(text) + '\n');
        }
    }
    void showProgress(const std::string& stage, long long done, long long total) override {
        if (m_progress) {
            m_progress->show(stage, done, total);
        }
    }

    // Unlike warnings and notes, errors do not look at the quiet option.
    void printError(const Error& error) { print(EscapeForTerminal(MessageWithWhere(error)) + '\n'); }
    void printListCheck(const Workspace& workspace, bool jsonWritten);
    // A note on what the run waits for or has written; none when quiet.
    void printNote(const std::string& text) {
        if (!m_quiet) {
            print(EscapeForTerminal(text) + '\n');
        }
    }
    // Clears the progress line for good.
    void endProgress() {
        // The redraw is stopped first, since its callback uses the progress line that the next
        // statement destroys. From then on print() writes straight to the stream.
        m_redrawing.reset();
        m_progress.reset();
    }

private:
    void print(std::string text) {
        text.insert(0, kMessagePrefix);
        if (m_progress) {
            m_progress->write(text);
        } else {
            m_err << text;
        }
    }

    bool m_createTemplate;
    bool m_quiet;
    std::ostream& m_err;
    std::optional<ProgressLine> m_progress;
    std::optional<Repeating> m_redrawing;  // after m_progress, so that it stops first
};

void BatchInteraction::printListCheck(const Workspace& workspace, bool jsonWritten) {
    const std::vector<std::string>& lines = workspace.listCheck;
    if (lines.empty() || m_quiet) {
        return;
    }
    std::string text = "warning: the function sizes file does not match the result files:\n";
    // With 25 lines, 20 are listed and the closing line says "... and 5 more"; with 20 or fewer
    // there is no closing line.
    const size_t shown = std::min(lines.size(), size_t{kListCheckLinesShown});
    for (size_t i = 0; i < shown; ++i) {
        // "name<TAB>Duplicate": the name is quoted as every message quotes input.
        const std::string& line = lines[i];
        // Without a tab, rfind() gives npos, which the minimum turns into the line's length: the
        // whole line is then the name and the rest is empty. For "foo<TAB>Duplicate" it is 3, so
        // "foo" goes through Excerpt() and the tab and the word are appended as they are.
        const size_t tab = std::min(line.rfind('\t'), line.size());
        text += "  " + EscapeForTerminal(Excerpt(std::string_view(line).substr(0, tab)) + line.substr(tab)) +
                '\n';
    }
    if (shown < lines.size()) {
        text += "  ... and " + std::to_string(lines.size() - shown) + " more (" +
                (jsonWritten ? "the JSON holds all of them" : "--json FILE holds all of them") + ")\n";
    }
    print(text);
}

// Works on the tables already loaded and scored, so it has to come after the points. An Error from
// an analysis or from the callback skips the analyses that remain.
void RunAnalyses(const BatchOptions& options, Workspace& workspace, Interaction& interaction,
                 const TextLocale& locale) {
    if (options.speedVersusSize) {
        interaction.showProgress(std::string(kSpeedVersusSizeStage), 0, 0);
        CalculateSpeedVersusSizeTable(workspace, *options.speedVersusSize, locale);
        // The callback runs at once, while the workspace holds the table just calculated and
        // before another analysis touches it.
        if (options.afterSpeedVersusSize) {
            options.afterSpeedVersusSize(workspace);
        }
    }
    if (options.functionsToRemove) {
        interaction.showProgress(std::string(kFunctionsToRemoveStage), 0, 0);
        FindFunctionsToRemove(workspace, locale);
    }
    // The folder was loaded a moment ago: loading it again, as the page's button does, would
    // only empty the rankings the JSON document and the workbook show.
    if (options.subBenchWeights) {
        interaction.showProgress(std::string(kSubBenchWeightsStage), 0, 0);
        CalculateSubBenchWeights(workspace, locale);
    }
}

// Load All and the "Get Winners" chain, and the comparison with the earlier round when one is
// asked for; while comparing, a failure names the folder it happened in. A workbook whose
// format cannot hold the loaded tables is refused before the scoring.
void LoadAndScore(const BatchOptions& options, Workspace& workspace, Interaction& interaction) {
    const TextLocale& locale = *options.locale;
    const auto checkLoaded = [&] {
        if (options.writeWorkbook) {
            CheckTheTargetSheetsFit(workspace);
        }
    };
    if (options.compareWith) {
        LoadAndCompareRounds(workspace, *options.compareWith, options.noisePercent, interaction, locale,
                             checkLoaded);
        return;
    }
    LoadAll(workspace, interaction, locale);
    checkLoaded();
    RankAndGivePoints(workspace, interaction, locale);
}

// Whether an output the options name goes to the standard output.
bool StandardOutputTaken(const BatchOptions& options) {
    const auto toStandardOutput = [](const std::optional<std::string>& path) {
        return path && *path == kStandardOutput;
    };
    return toStandardOutput(options.jsonFile) || toStandardOutput(options.htmlFile) ||
           (options.writeWorkbook && options.workbookFile == kStandardOutput);
}

void WriteComparisonTable(const Workspace& workspace) {
    const TextPieces text = [&](const TextSink& sink) { WriteComparisonText(*workspace.comparison, sink); };
    const std::string path(kStandardOutput);
    SaveFileAtomically(path, text, SaveFailureOf("Unable to write to", path));
}

// "Do All" with the analyses before the workbook, and the results page; the failure that
// ended them.
std::optional<Error> RunCommands(const BatchOptions& options, Workspace& workspace,
                                 Interaction& interaction) {
    const TextLocale& locale = *options.locale;
    try {
        LoadAndScore(options, workspace, interaction);
        // The workbook comes after the analyses, whose sheets follow the nine, and also after
        // one failed: the sheets of those that did not finish are left out.
        std::optional<Error> analysisFailure;
        try {
            RunAnalyses(options, workspace, interaction, locale);
        } catch (const Error& error) {
            analysisFailure = error;
        }
        if (options.writeWorkbook) {
            CreateSpreadsheets(workspace, interaction, locale);
        }
        if (analysisFailure) {
            return analysisFailure;
        }
        if (options.csvFolder) {
            SaveCsvSheets(workspace, *options.csvFolder, locale.decimalSeparator());
        }
        if (options.htmlFile) {
            interaction.showProgress(std::string(kResultsPageStage), 0, 0);
            SaveReport(workspace, {ChosenAnalyses(options), CurrentTimeText()}, *options.htmlFile);
        }
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

void WriteJson(const BatchOptions& options, const Workspace& workspace, const std::optional<Error>& error,
               Interaction& interaction) {
    if (!options.jsonFile) {
        return;
    }
    interaction.showProgress("Writing the JSON", 0, 0);
    const TextPieces json = [&](const TextSink& sink) {
        WriteWorkspaceJson(workspace, error ? std::optional(error->message()) : std::nullopt,
                           ChosenAnalyses(options), error ? error->where() : std::string(), sink);
    };
    const std::string& path = *options.jsonFile;
    SaveFileAtomically(path, json, SaveFailureOf("Unable to write to", path));
}

// How a note names an output: "-" is the standard output.
std::string OutputName(const std::string& path) {
    return path == kStandardOutput ? std::string("the standard output") : path;
}

// The folders whose files the run replaces.
std::vector<std::string> OutputFolders(const BatchOptions& options) {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    if (options.createTemplate || (options.writeWorkbook && options.workbookFile.empty())) {
        folders.push_back(options.resultFolder);
    }
    if (options.writeWorkbook && !options.workbookFile.empty()) {
        files.push_back(options.workbookFile);
    }
    if (options.jsonFile) {
        files.push_back(*options.jsonFile);
    }
    if (options.htmlFile) {
        files.push_back(*options.htmlFile);
    }
    if (!options.chartFile.empty()) {
        files.push_back(options.chartFile);
    }
    if (options.csvFolder) {
        folders.push_back(*options.csvFolder);
    }
    for (const std::string& file : files) {
        if (std::optional<std::string> folder = FolderOfSave(file)) {
            folders.push_back(std::move(*folder));
        }
    }
    return folders;
}

}  // namespace

JsonAnalyses ChosenAnalyses(const BatchOptions& options) {
    return {options.speedVersusSize.has_value(), options.functionsToRemove, options.subBenchWeights};
}

int RunBatch(const BatchOptions& options, std::ostream& err) {
    if (const std::optional<std::string> clash = OutputsClash(options)) {
        err << kMessagePrefix << EscapeForTerminal(*clash) << '\n' << kUsageHint;
        return kUsageExitCode;
    }
    Workspace workspace;
    workspace.settings.resultFolder = options.resultFolder;
    workspace.settings.excludeRtlFunction = options.excludeRtlFunction;
    workspace.settings.workbookFormat = options.format;
    workspace.settings.workbookFile = options.workbookFile;
    workspace.settings.authorsFileName = options.authorsFile;
    workspace.settings.userAuthorsFileName = options.userAuthorsFile;
    workspace.settings.authorsFileNamed = options.authorsFileNamed;
    BatchInteraction interaction(options, err);
    const OutputLock lock(OutputFolders(options), [&interaction](const std::string& folder) {
        interaction.printNote("Waiting for another run that writes to " + folder + " ...");
    });
    FillChallengeFieldsFromFolder(workspace);

    const std::optional<Error> failure = RunCommands(options, workspace, interaction);
    interaction.printListCheck(workspace, options.jsonFile.has_value());
    if (failure) {
        interaction.printError(*failure);
    }

    try {
        WriteJson(options, workspace, failure, interaction);
    } catch (const Error& error) {
        interaction.printError(error);
        return 1;
    }
    interaction.endProgress();
    if (failure) {
        return 1;
    }
    if (workspace.comparison && !StandardOutputTaken(options)) {
        try {
            WriteComparisonTable(workspace);
        } catch (const Error& error) {
            interaction.printError(error);
            return 1;
        }
    }
    if (options.writeWorkbook) {
        interaction.printNote("Workbook written to " + OutputName(WorkbookFileName(workspace)));
    }
    if (options.htmlFile) {
        interaction.printNote("Report written to " + OutputName(*options.htmlFile));
    }
    return 0;
}

}  // namespace tallyforge
