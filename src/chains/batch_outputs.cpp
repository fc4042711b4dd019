// SPDX-License-Identifier: MIT
#include "chains/batch_outputs.h"

#include <vector>

#include "core/paths.h"
#include "core/text.h"
#include "loading/authors_file.h"
#include "loading/load_all.h"
#include "spreadsheet/csv_sheets.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

namespace {

// A file the run writes or reads: what names it in a message, and which file it is.
struct NamedFile {
    std::string name;  // "--json 'out.json'", "the result file 'M/Move_1.3_Benchmark_Penryn.txt'"
    // Empty when the path leads to no file yet; AreOneFile then has only followedPath to go by.
    std::optional<FileIdentity> identity;
    std::string followedPath;  // for a file that is not there yet
};

// The path for the standard output is kept as it stands instead of being followed like a file
// name, so two outputs that both name it end up with equal paths.
NamedFile Named(const std::string& what, const std::string& path) {
    return {what + " '" + path + "'", IdentityOfFile(path),
            path == kStandardOutput ? path : PathWithLinksFollowed(path)};
}

// Identities decide as soon as either side has one: a file that exists and a path with nothing at
// it compare as an empty and a filled optional, which are unequal. The followed paths are compared
// only when neither exists, as with two outputs the run would both create.
bool AreOneFile(const NamedFile& a, const NamedFile& b) {
    if (a.identity || b.identity) {
        return a.identity == b.identity;
    }
    return a.followedPath == b.followedPath;
}

// The challenge as Load All names it: by the last result file it loads.
Challenge ChallengeOfFolder(const FolderInputs& inputs) {
    Challenge challenge;
    // A folder without result files leaves the challenge's name and version as a new Challenge has
    // them.
    if (!inputs.resultFiles.empty()) {
        const std::string name = FileNamePart(inputs.resultFiles.back());
        challenge.name = ChallengeNameFromFileName(name);
        challenge.version = ChallengeVersionFromFileName(name);
    }
    return challenge;
}

// The workbook the run writes into the result folder.
std::string DefaultWorkbookPath(const BatchOptions& options, const FolderInputs& inputs) {
    // A scratch workspace, since the check comes before the run has loaded anything. It needs
    // whatever WorkbookFileName reads; workbookFile stays unset because Outputs calls this only
    // when the options name no workbook file.
    Workspace workspace;
    workspace.settings.resultFolder = options.resultFolder;
    workspace.settings.workbookFormat = options.format;
    workspace.challenge = ChallengeOfFolder(inputs);
    return WorkbookFileName(workspace);
}

// The order here shows in the message, where the later output is named first: with --json and
// --html both given 'out', it reads "--html 'out' and --json 'out' name the same file."
std::vector<NamedFile> Outputs(const BatchOptions& options, const FolderInputs& inputs) {
    std::vector<NamedFile> outputs;
    if (options.writeWorkbook) {
        outputs.push_back(options.workbookFile.empty()
                              ? Named("the workbook", DefaultWorkbookPath(options, inputs))
                              : Named("--output", options.workbookFile));
    }
    if (options.jsonFile) {
        outputs.push_back(Named("--json", *options.jsonFile));
    }
    if (options.htmlFile) {
        outputs.push_back(Named("--html", *options.htmlFile));
    }
    if (!options.chartFile.empty()) {
        outputs.push_back(Named("--chart", options.chartFile));
    }
    // Each sheet is a file of its own, so another output can clash with a single sheet's file
    // inside the folder.
    if (options.csvFolder) {
        // The sheets' names, which an empty workspace lays out as well as the run's.
        for (const SheetLayout& sheet : WorkbookSheets(Workspace{}, ChosenAnalyses(options))) {
            outputs.push_back(Named("--csv", CsvFileName(*options.csvFolder, sheet)));
        }
    }
    return outputs;
}

// The sizes template is among them when the run may write it: it reads it straight after.
std::vector<NamedFile> Inputs(const BatchOptions& options, const FolderInputs& inputs) {
    std::vector<NamedFile> files;
    for (const std::string& path : inputs.resultFiles) {
        files.push_back(Named("the result file", path));
    }
    for (const std::string& path : inputs.sizesFiles) {
        files.push_back(Named("the function sizes file", path));
    }
    if (options.compareWith) {
        const FolderInputs earlier = InputFilesOfFolder(*options.compareWith);
        for (const std::string& path : earlier.resultFiles) {
            files.push_back(Named("the earlier round's result file", path));
        }
        for (const std::string& path : earlier.sizesFiles) {
            files.push_back(Named("the earlier round's function sizes file", path));
        }
    }
    // With a sizes file present no template is expected, so its path is left out and an output may
    // take it.
    if (inputs.sizesFiles.empty() && options.createTemplate) {
        files.push_back(Named("the function sizes template",
                              SizesTemplatePath(options.resultFolder, ChallengeOfFolder(inputs))));
    }
    // A named authors file rules out the one in the result folder, as in AuthorsOfWorkspace; the
    // empty path is skipped below.
    const std::string inResultFolder =
        options.authorsFileNamed ? std::string() : JoinPath(options.resultFolder, kAuthorsFileName);
    // Which default file gets used is settled only when the points are given, so every candidate
    // with a path is listed.
    for (const std::string& path : {inResultFolder, options.authorsFile, options.userAuthorsFile}) {
        if (!path.empty()) {
            files.push_back(Named("the authors file", path));
        }
    }
    return files;
}

}  // namespace

// Clashes between outputs are looked for before clashes with inputs, and the first one found ends
// the check, so a caller hears of one at a time.
std::optional<std::string> OutputsClash(const BatchOptions& options) {
    const FolderInputs folder = InputFilesOfFolder(options.resultFolder);
    const std::vector<NamedFile> outputs = Outputs(options, folder);
    for (size_t i = 0; i < outputs.size(); ++i) {
        // Stopping before i compares each pair once and no output with itself: three outputs give
        // 1-0, 2-0 and 2-1.
        for (size_t earlier = 0; earlier < i; ++earlier) {
            if (AreOneFile(outputs[i], outputs[earlier])) {
                return outputs[i].name + " and " + outputs[earlier].name + " name the same file.";
            }
        }
    }
    for (const NamedFile& input : Inputs(options, folder)) {
        for (const NamedFile& output : outputs) {
            if (AreOneFile(output, input)) {
                return output.name + " would replace " + input.name + ", which the run reads.";
            }
        }
    }
    return std::nullopt;
}

}  // namespace tallyforge
