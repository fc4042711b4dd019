#include "chains/batch_run.h"

#include <algorithm>
#include <ostream>

#include "chains/command_chains.h"
#include "core/error.h"
#include "core/files.h"
#include "core/text.h"
#include "core/workspace_json.h"
#include "loading/load_all.h"
#include "loading/settings.h"
#include "report/report_page.h"
#include "scoring/functions_to_remove.h"
#include "scoring/speed_versus_size.h"
#include "scoring/sub_bench_weights.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

namespace {

// Answers the template question from the options, never opens the list comparison (the
// batch mode reports the comparison's lines itself) and prints warnings to `err`.
class BatchInteraction : public Interaction {
public:
    BatchInteraction(bool createTemplate, std::ostream& err) : m_createTemplate(createTemplate), m_err(err) {}

    bool askYesNo(const std::string& caption, const std::string& text) override {
        (void)caption;
        return text == kTemplateQuestion && m_createTemplate;
    }
    void showListComparison(const ListComparison& comparison) override { (void)comparison; }
    void showWarning(const std::string& text) override {
        m_err << "warning: " << EscapeForTerminal(text) << '\n';
    }

private:
    bool m_createTemplate;
    std::ostream& m_err;
};

void PrintListCheck(const Workspace& workspace, std::ostream& err) {
    if (workspace.listCheck.empty()) {
        return;
    }
    err << "warning: the function sizes file does not match the result files:\n";
    for (const std::string& line : workspace.listCheck) {
        // "name<TAB>Duplicate": the name is quoted as every message quotes input.
        const size_t tab = std::min(line.rfind('\t'), line.size());
        err << "  " << EscapeForTerminal(Excerpt(std::string_view(line).substr(0, tab)) + line.substr(tab))
            << '\n';
    }
}

void RunAnalyses(const BatchOptions& options, Workspace& workspace, const TextLocale& locale) {
    if (options.speedVersusSize) {
        CalculateSpeedVersusSizeTable(workspace, *options.speedVersusSize, locale);
        if (options.afterSpeedVersusSize) {
            options.afterSpeedVersusSize(workspace);
        }
    }
    if (options.functionsToRemove) {
        FindFunctionsToRemove(workspace, locale);
    }
    // The folder was loaded a moment ago: loading it again, as the page's button does, would
    // only empty the rankings the JSON document and the workbook show.
    if (options.subBenchWeights) {
        CalculateSubBenchWeights(workspace, locale);
    }
}

JsonAnalyses ChosenAnalyses(const BatchOptions& options) {
    return {options.speedVersusSize.has_value(), options.functionsToRemove, options.subBenchWeights};
}

void WriteJson(const BatchOptions& options, const Workspace& workspace, const std::optional<Error>& error,
               std::ostream& out) {
    if (!options.jsonFile) {
        return;
    }
    const std::string json =
        WorkspaceToJson(workspace, error ? std::optional(error->message()) : std::nullopt,
                        ChosenAnalyses(options), error ? error->where() : std::string());
    if (*options.jsonFile == "-") {
        out << json;
    } else {
        const std::string& path = *options.jsonFile;
        SaveFileAtomically(path, json, FixedFailure("Unable to write to " + path));
    }
}

// The folders whose files the run replaces.
std::vector<std::string> OutputFolders(const BatchOptions& options) {
    std::vector<std::string> folders;
    if (options.writeWorkbook || options.createTemplate) {
        folders.push_back(options.resultFolder);
    }
    std::vector<std::string> files = options.callbackOutputs;
    if (options.jsonFile && *options.jsonFile != "-") {
        files.push_back(*options.jsonFile);
    }
    for (const std::string& file : files) {
        if (std::optional<std::string> folder = FolderOfSave(file)) {
            folders.push_back(std::move(*folder));
        }
    }
    return folders;
}

}  // namespace

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    Workspace workspace;
    workspace.settings.resultFolder = options.resultFolder;
    workspace.settings.excludeRtlFunction = options.excludeRtlFunction;
    workspace.settings.workbookFormat = options.format;
    workspace.settings.authorsFileName = options.authorsFile;
    workspace.settings.userAuthorsFileName = options.userAuthorsFile;
    workspace.settings.authorsFileNamed = options.authorsFileNamed;
    const TextLocale& locale = *options.locale;
    BatchInteraction interaction(options.createTemplate, err);
    const OutputLock lock(OutputFolders(options), [&err](const std::string& folder) {
        err << "Waiting for another run that writes to " << EscapeForTerminal(folder) << " ...\n"
            << std::flush;
    });
    FillChallengeFieldsFromFolder(workspace);

    std::optional<Error> failure;
    try {
        if (options.writeWorkbook) {
            DoAll(workspace, interaction, locale);
        } else {
            LoadAll(workspace, interaction, locale);
            RankAndGivePoints(workspace, interaction, locale);
        }
        RunAnalyses(options, workspace, locale);
        if (options.htmlFile) {
            SaveReport(workspace, {ChosenAnalyses(options), CurrentTimeText()}, *options.htmlFile);
        }
    } catch (const Error& error) {
        failure = error;
    }
    PrintListCheck(workspace, err);
    if (failure) {
        err << EscapeForTerminal(MessageWithWhere(*failure)) << '\n';
    }

    try {
        WriteJson(options, workspace, failure, out);
    } catch (const Error& error) {
        err << EscapeForTerminal(MessageWithWhere(error)) << '\n';
        return 1;
    }
    if (failure) {
        return 1;
    }
    const bool jsonOnStdout = options.jsonFile && *options.jsonFile == "-";
    if (options.writeWorkbook && !jsonOnStdout) {
        out << "Workbook written to " << WorkbookFileName(workspace) << '\n';
    }
    if (options.htmlFile && !jsonOnStdout) {
        out << "Report written to " << *options.htmlFile << '\n';
    }
    return 0;
}

}  // namespace tallyforge
