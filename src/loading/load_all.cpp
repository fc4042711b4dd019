// SPDX-License-Identifier: MIT
#include "loading/load_all.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "core/error.h"
#include "core/file_reading.h"
#include "core/parallel.h"
#include "core/paths.h"
#include "core/text.h"
#include "loading/function_sizes.h"
#include "loading/result_file.h"
#include "names/speed_up.h"

namespace tallyforge {

namespace {

std::optional<TargetIndex> TargetOfResultFile(std::string_view path) {
    for (TargetIndex target : kFileOrder) {
        if (Contains(path, kTargets[target].fileToken)) {
            return target;
        }
    }
    return std::nullopt;
}

// Runs `load` on the file at `path`: an Error that names no place, and not the file either,
// gets the file as its place.
void NamingFile(const std::string& path, const std::function<void()>& load) {
    try {
        load();
    } catch (Error& error) {
        if (error.where().empty() && !Contains(error.message(), path)) {
            error.setWhere(path);
        }
        throw;
    }
}

TargetIndex KnownTargetOfResultFile(const std::string& path) {
    const std::optional<TargetIndex> index = TargetOfResultFile(path);
    if (!index) {
        throw Error("Unknown benchmark file found: " + path);
    }
    return *index;
}

void LoadTargetFile(Workspace& workspace, TargetIndex index, const std::string& path, ParsedFile&& parsed) {
    Target& target = workspace.targets[index];
    workspace.challenge.version = LoadParsedResultFile(std::move(parsed), path, target, workspace.challenge);
    DetectColumnLayout(target, workspace.challenge);
}

void LoadSizesFile(Workspace& workspace, const std::string& path, ParsedFile&& parsed) {
    if (!workspace.challenge.name.empty() && !Contains(path, workspace.challenge.name)) {
        throw Error("FunctionSizes file is for a wrong challenge");
    }
    LoadParsedFunctionSizesFile(std::move(parsed), path, workspace.functionSizes,
                                workspace.rankings.penaltyForSize);
}

bool IsResultFile(std::string_view path) {
    return Contains(path, "Benchmark");
}

bool IsSizesFile(std::string_view path) {
    return !IsResultFile(path) && Contains(path, "FunctionSizes");
}

// What a failed folder test leaves: nothing that an earlier folder gave, as at start-up. The
// result folder, the caption and the radio choices stay.
void ForgetEarlierFolder(Workspace& workspace) {
    Workspace fresh;
    fresh.settings = std::move(workspace.settings);
    fresh.view = std::move(workspace.view);
    fresh.provenance.lastSerial = workspace.provenance.lastSerial;
    workspace = std::move(fresh);
}

// Why the result folder cannot be searched, as the message says it after the folder; nothing
// when it can.
std::optional<std::string> WhyNoFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "does not exist";
    }
    if (error) {
        return "cannot be opened: " + error.message();
    }
    if (!std::filesystem::is_directory(status)) {
        return "is not a folder";
    }
    return std::nullopt;
}

// The paths of the folder's ".txt" files, after making sure that it is a folder that can be
// read, with at least one result file.
std::vector<std::string> TextFilesOfResultFolder(Workspace& workspace, const std::string& folder) {
    if (const std::optional<std::string> reason = WhyNoFolder(folder)) {
        ForgetEarlierFolder(workspace);
        throw Error("Folder " + folder + " " + *reason);
    }
    std::error_code unreadable;
    std::vector<std::string> paths;
    for (const std::string& name : FindTextFiles(folder, &unreadable)) {
        paths.push_back(JoinPath(folder, name));
    }
    if (unreadable) {
        ForgetEarlierFolder(workspace);
        throw Error("Folder " + folder + " cannot be read: " + unreadable.message());
    }
    if (std::none_of(paths.begin(), paths.end(), IsResultFile)) {
        ForgetEarlierFolder(workspace);
        throw Error("No result files found in " + folder);
    }
    return paths;
}

bool IsKnownResultFile(std::string_view path) {
    return IsResultFile(path) && TargetOfResultFile(path);
}

ParsedFile ParseFile(const std::string& path, unsigned threads) {
    if (IsKnownResultFile(path)) {
        return ParseResultFile(path, threads);
    }
    if (IsSizesFile(path)) {
        return ParseFunctionSizesFile(path, threads);
    }
    return {};
}

// Every file that Load All reads, parsed at once on other threads, each on its own share of
// them, while the calling thread takes them in order, each as soon as its parse has finished.
// On one thread none is parsed ahead: each is read where it is loaded, one file in memory at a
// time.
class FileParses {
public:
    explicit FileParses(const std::vector<std::string>& paths)
        : m_parsed(paths.size()), m_finished(paths.size()) {
        if (WorkerThreadCount() == 1) {
            std::fill(m_finished.begin(), m_finished.end(), true);
            return;
        }
        const auto parsedFiles = std::count_if(paths.begin(), paths.end(), [](const std::string& path) {
            return IsKnownResultFile(path) || IsSizesFile(path);
        });
        const auto share = static_cast<unsigned>(
            std::max<std::ptrdiff_t>(1, WorkerThreadCount() / std::max<std::ptrdiff_t>(1, parsedFiles)));
        m_thread = std::thread([this, &paths, share] {
            ParallelFor(paths.size(), [&](size_t i) {
                ParsedFile parsed;
                try {
                    parsed = ParseFile(paths[i], share);
                } catch (...) {
                    parsed.failure = std::current_exception();
                }
                const std::lock_guard lock(m_mutex);
                m_parsed[i] = std::move(parsed);
                m_finished[i] = true;
                m_finishedOne.notify_one();
            });
        });
    }

    FileParses(const FileParses&) = delete;
    FileParses& operator=(const FileParses&) = delete;

    ~FileParses() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // Waits for the parse of file `i` and takes it; empty when it was not parsed ahead.
    ParsedFile take(size_t i) {
        std::unique_lock lock(m_mutex);
        m_finishedOne.wait(lock, [&] { return m_finished[i]; });
        return std::move(m_parsed[i]);
    }

private:
    std::vector<ParsedFile> m_parsed;
    std::vector<bool> m_finished;
    std::mutex m_mutex;
    std::condition_variable m_finishedOne;
    std::thread m_thread;
};

// What LoadFiles loaded.
struct LoadedFiles {
    std::array<bool, kTargetCount> targets{};  // which targets got a result file
    std::string sizesFile;                     // the last function sizes file; empty for none
};

// Loads every file that it recognises, in order, telling `interaction` which as it comes to it.
LoadedFiles LoadFiles(Workspace& workspace, const std::vector<std::string>& paths, Interaction& interaction) {
    FileParses parses(paths);
    const long long total = std::count_if(paths.begin(), paths.end(), [](const std::string& path) {
        return IsResultFile(path) || IsSizesFile(path);
    });
    long long done = 0;
    LoadedFiles loaded;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        ParsedFile parsed = parses.take(i);
        if (IsResultFile(path)) {
            const TargetIndex target = KnownTargetOfResultFile(path);
            interaction.showProgress("Loading " + std::string(kTargets[target].caption), done++, total);
            NamingFile(path, [&] { LoadTargetFile(workspace, target, path, std::move(parsed)); });
            loaded.targets[target] = true;
        } else if (IsSizesFile(path)) {
            interaction.showProgress("Loading the function sizes", done++, total);
            NamingFile(path, [&] { LoadSizesFile(workspace, path, std::move(parsed)); });
            loaded.sizesFile = path;
        }
    }
    return loaded;
}

// A target without a result file wins nothing and is left out of the blended rankings; the
// load goes on, and the user is told which targets those are.
void WarnOfTargetsWithoutFile(const std::array<bool, kTargetCount>& loaded, const std::string& folder,
                              Interaction& interaction) {
    std::vector<std::string_view> missing;
    for (int target = 0; target < kTargetCount; ++target) {
        if (!loaded[target]) {
            missing.push_back(kTargets[target].caption);
        }
    }
    if (missing.empty()) {
        return;
    }
    std::string names(missing.front());
    for (size_t i = 1; i < missing.size(); ++i) {
        names += (i + 1 == missing.size() ? " or " : ", ") + std::string(missing[i]);
    }
    interaction.showWarning(
        "The folder " + folder + " has no result file for " + names +
        (missing.size() == 1 ? ": its winner stays empty" : ": their winners stay empty") +
        " and the blended rankings are over the other targets");
}

// The template's path when the user lets it be written (and it is loaded), else empty.
std::string OfferSizesTemplate(Workspace& workspace, Interaction& interaction, const TextLocale& locale,
                               const std::string& folder) {
    if (!interaction.askYesNo(Question::WriteSizesTemplate, "Info", std::string(kTemplateQuestion))) {
        return {};
    }
    const std::string path = SizesTemplatePath(folder, workspace.challenge);
    WriteFunctionSizesTemplate(workspace.targets, locale, path);
    LoadFunctionSizesFile(path, workspace.functionSizes, workspace.rankings.penaltyForSize);
    return path;
}

// The target's speed-up of its first row over its first RTL function.
std::string TargetSpeedUpOverRtl(const Target& target, const Challenge& challenge, const TextLocale& locale) {
    return SpeedUpOverRtl(target.table, target.table.colCount() - 1, LargerIsBetter(challenge),
                          locale.decimalSeparator());
}

// Each target's speed-up over its RTL function into its field, worked out at once; where one
// fails, the targets before it are set, its own field is emptied and what it threw is thrown.
void SetTargetSpeedUpsOverRtl(Targets& targets, const Challenge& challenge, const TextLocale& locale) {
    std::array<std::string, kTargetCount> speedUps;
    std::array<std::exception_ptr, kTargetCount> failures;
    ParallelFor(targets.size(), [&](size_t index) {
        try {
            NamingTable(kTargets[index].caption,
                        [&] { speedUps[index] = TargetSpeedUpOverRtl(targets[index], challenge, locale); });
        } catch (...) {
            failures[index] = std::current_exception();
        }
    });
    for (size_t index = 0; index < targets.size(); ++index) {
        targets[index].speedUpOverRtl.clear();
        if (failures[index]) {
            std::rethrow_exception(failures[index]);
        }
        targets[index].speedUpOverRtl = std::move(speedUps[index]);
    }
}

// Empties every cell within the counts; the counts stay.
void BlankTable(Table& table) {
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.colCount(); ++col) {
            table.setCell(col, row, {});
        }
    }
}

}  // namespace

void ResetTargetTable(Table& table) {
    BlankTable(table);
    table.setColCount(0);
    table.setRowCount(0);
}

void SetTargetSpeedUpOverRtl(Target& target, const Challenge& challenge, const TextLocale& locale) {
    target.speedUpOverRtl.clear();
    target.speedUpOverRtl = TargetSpeedUpOverRtl(target, challenge, locale);
}

void SetOutOfDateSpeedUpsOverRtl(Workspace& workspace, const TextLocale& locale) {
    for (TargetIndex target : kFileOrder) {
        if (IsSpeedUpOutOfDate(workspace, target)) {
            NamingTable(kTargets[target].caption, [&] {
                SetTargetSpeedUpOverRtl(workspace.targets[target], workspace.challenge, locale);
            });
            MarkSpeedUpComputed(workspace, target);
        }
    }
}

void LoadAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    MarkStarted(workspace, Result::Tables);
    MarkEmptied(workspace, Result::Blended);
    MarkEmptied(workspace, Result::BlendedSizePenalty);
    for (Target& target : workspace.targets) {
        ResetTargetTable(target.table);
        target.file.clear();
    }
    BlankTable(workspace.rankings.blended);
    BlankTable(workspace.rankings.blendedSizePenalty);
    workspace.rankings.blendedSpeedUpOverRtl.clear();
    workspace.rankings.blendedSizePenaltySpeedUpOverRtl.clear();
    BlankTable(workspace.functionSizes);

    const std::string folder = workspace.settings.resultFolder;
    if (folder.empty()) {
        throw Error("No file path selected - please go to options and select one");
    }
    const LoadedFiles loaded = LoadFiles(workspace, TextFilesOfResultFolder(workspace, folder), interaction);
    const std::string sizesFile = loaded.sizesFile.empty()
                                      ? OfferSizesTemplate(workspace, interaction, locale, folder)
                                      : loaded.sizesFile;
    SetTargetSpeedUpsOverRtl(workspace.targets, workspace.challenge, locale);
    interaction.showProgress("Checking the function sizes", 0, 0);
    if (!sizesFile.empty()) {
        // The names are matched in the sizes table's shared block, which the targets' name
        // cells then hold.
        workspace.functionSizes.shareText();
        const FunctionNameMatch match = MatchFunctionNames(workspace.targets, workspace.functionSizes);
        workspace.listCheck =
            CheckFunctionSizesFile(workspace.targets, workspace.functionSizes, match, locale, interaction);
    } else {
        // Without a sizes file every function is missing from it; the template question has said
        // so, and asking about the comparison as well would ask about a file that is not there.
        workspace.listCheck = CompareLists(BuildFunctionList(workspace.targets, locale), {}).lines;
    }
    workspace.challenge.versionEdit = workspace.challenge.version;
    WarnOfTargetsWithoutFile(loaded.targets, folder, interaction);
    WarnOfPlaceholderSizes(workspace.functionSizes, sizesFile, interaction);
    MarkLoadedFrom(workspace, folder);
}

FolderInputs InputFilesOfFolder(const std::string& folder) {
    FolderInputs inputs;
    for (const std::string& name : FindTextFiles(folder)) {
        std::string path = JoinPath(folder, name);
        if (IsResultFile(path)) {
            inputs.resultFiles.push_back(std::move(path));
        } else if (IsSizesFile(path)) {
            inputs.sizesFiles.push_back(std::move(path));
        }
    }
    return inputs;
}

std::string SizesTemplatePath(const std::string& folder, const Challenge& challenge) {
    return JoinPath(folder, challenge.name + "_" + challenge.version + "_FunctionSizes.txt");
}

}  // namespace tallyforge
