#include "chains/batch_run.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "chains/command_chains.h"
#include "chains/progress_line.h"
#include "core/error.h"
#include "core/files.h"
#include "core/text.h"
#include "core/workspace_json.h"
#include "loading/load_all.h"
#include "loading/settings.h"
#include "scoring/functions_to_remove.h"
#include "scoring/speed_versus_size.h"
#include "scoring/sub_bench_weights.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

namespace {

// Answers the template question from the options, never opens the list comparison (the
// batch mode reports the comparison's lines itself), and writes everything the run says on
// `err`: warnings unless quiet, errors always, and on a terminal the progress line, which is
// cleared before anything else is written there.
class BatchInteraction : public Interaction {
public:
    BatchInteraction(const BatchOptions& options, std::ostream& err)
        : m_createTemplate(options.createTemplate), m_quiet(options.quiet), m_err(err) {
        if (options.errIsTerminal && !options.quiet) {
            m_progress.emplace(err);
            m_redrawing.emplace(ProgressLine::kInterval / 4, [this] { m_progress->redrawIfDue(); });
        }
    }

    bool askYesNo(const std::string& caption, const std::string& text) override {
        (void)caption;
        return text == kTemplateQuestion && m_createTemplate;
    }
    void showListComparison(const ListComparison& comparison) override { (void)comparison; }
    void showWarning(const std::string& text) override {
        if (!m_quiet) {
            print("warning: " + EscapeControlBytes(text) + '\n');
        }
    }
    void showProgress(const std::string& stage, long long done, long long total) override {
        if (m_progress) {
            m_progress->show(stage, done, total);
        }
    }

    void printError(const std::string& message) { print(EscapeControlBytes(message) + '\n'); }
    void printListCheck(const Workspace& workspace, bool jsonWritten);
    // Clears the progress line for good.
    void endProgress() {
        m_redrawing.reset();
        m_progress.reset();
    }

private:
    void print(const std::string& text) {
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
    const size_t shown = std::min(lines.size(), size_t{kListCheckLinesShown});
    for (size_t i = 0; i < shown; ++i) {
        text += "  " + EscapeControlBytes(lines[i]) + '\n';
    }
    if (shown < lines.size()) {
        text += "  ... and " + std::to_string(lines.size() - shown) + " more (" +
                (jsonWritten ? "the JSON holds all of them" : "--json FILE holds all of them") + ")\n";
    }
    print(text);
}

void RunAnalyses(const BatchOptions& options, Workspace& workspace, Interaction& interaction,
                 const TextLocale& locale) {
    if (options.speedVersusSize) {
        interaction.showProgress(std::string(kSpeedVersusSizeStage), 0, 0);
        CalculateSpeedVersusSizeTable(workspace, *options.speedVersusSize, locale);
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

// Do All (or up to the points) and the analyses; the message of the failure that ended them.
std::optional<std::string> RunCommands(const BatchOptions& options, Workspace& workspace,
                                       Interaction& interaction) {
    const TextLocale& locale = *options.locale;
    try {
        if (options.writeWorkbook) {
            DoAll(workspace, interaction, locale);
        } else {
            LoadAll(workspace, interaction, locale);
            RankAndGivePoints(workspace, interaction, locale);
        }
        RunAnalyses(options, workspace, interaction, locale);
    } catch (const Error& error) {
        return error.message();
    }
    return std::nullopt;
}

void WriteJson(const BatchOptions& options, const Workspace& workspace,
               const std::optional<std::string>& error, std::ostream& out) {
    if (!options.jsonFile) {
        return;
    }
    const std::string json = WorkspaceToJson(
        workspace, error,
        {options.speedVersusSize.has_value(), options.functionsToRemove, options.subBenchWeights});
    if (*options.jsonFile == "-") {
        out << json;
    } else {
        const std::string& path = *options.jsonFile;
        SaveFileAtomically(path, json, FixedFailure("Unable to write to " + path));
    }
}

}  // namespace

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    Workspace workspace;
    workspace.settings.resultFolder = options.resultFolder;
    workspace.settings.excludeRtlFunction = options.excludeRtlFunction;
    workspace.settings.workbookFormat = options.format;
    workspace.settings.workbookFile = options.workbookFile;
    workspace.settings.authorsFileName = options.authorsFile;
    BatchInteraction interaction(options, err);
    FillChallengeFieldsFromFolder(workspace);

    const std::optional<std::string> failure = RunCommands(options, workspace, interaction);
    interaction.endProgress();
    interaction.printListCheck(workspace, options.jsonFile.has_value());
    if (failure) {
        interaction.printError(*failure);
    }

    try {
        WriteJson(options, workspace, failure, out);
    } catch (const Error& error) {
        interaction.printError(error.message());
        return 1;
    }
    if (failure) {
        return 1;
    }
    const bool jsonOnStdout = options.jsonFile && *options.jsonFile == "-";
    if (options.writeWorkbook && !jsonOnStdout) {
        out << "Workbook written to " << WorkbookFileName(workspace) << '\n';
    }
    return 0;
}

}  // namespace tallyforge
