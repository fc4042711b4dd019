// SPDX-License-Identifier: MIT
#include "loading/settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/file_reading.h"
#include "core/file_saving.h"
#include "core/text.h"
#include "loading/ini_file.h"

namespace tallyforge {

namespace {

// Keeps the user's settings in an INI file, the recent folders in a text file beside it, and the
// workspace in step with the chosen result folder. ReadSettings falls back to a default for each
// missing or invalid value, and WriteSettings loads the existing file first so that its other
// content survives. EnterFolder and CloseOptions both go through RequireEnterableFolder, which
// empties the workspace's results before it throws. Files are written with SaveFileAtomically,
// after their whole text has been put together.
const std::string kSection = "Settings";
const std::string kFolderKey = "FilePathLabeledEditText";
const std::string kExcludeRtlKey = "ExcludeRTLFunctionCheckBoxChecked";
const std::string kWorkbookFormatKey = "WorkbookFormat";
const std::string kWebPageKey = "AlsoWriteWebPage";
const std::string kCsvKey = "AlsoWriteCsv";
const std::string kNoiseBandKey = "ComparisonNoiseBand";
constexpr std::string_view kRecentFoldersFileName = "TallyforgeRecentFolders.txt";

std::string CaptionWithFolder(std::string_view folderText) {
    return std::string(kMainCaption) + "  -  " + std::string(folderText);
}

// A profile integer: decimal with an optional sign, or hexadecimal after 0x or 0X. Not a
// number, or out of 32 bits: nothing.
std::optional<int64_t> ProfileInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // "0x" alone has no digits after it and stays decimal, where parsing stops at the "x" and the
    // text is refused. The sign is already gone, so "-0x10" gives -16.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t value = 0;
    // Parsing into an unsigned type accepts no sign, so a second one, as in "+-5", is refused
    // here.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Decimal follows the signed 32-bit range: -2147483648 passes, 2147483648 does not.
    // Hexadecimal may use all 32 bits and stays positive, 0xFFFFFFFF being 4294967295, which is
    // why the result is 64 bits wide.
    const uint64_t limit = base == 16 ? UINT32_MAX : uint64_t{INT32_MAX} + (negative ? 1 : 0);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > limit) {
        return std::nullopt;
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

// Any number but zero counts as checked, "-1" too; a missing key or a word such as "true" counts
// as unchecked.
bool ReadChecked(const IniFile& ini, const std::string& key) {
    const std::optional<int64_t> value = ProfileInteger(ini.value(kSection, key));
    return value.value_or(0) != 0;
}

WorkbookFormat ReadWorkbookFormat(const IniFile& ini) {
    // The comparison is exact: "XLSX", like a missing key, gives Xls.
    return ini.value(kSection, kWorkbookFormatKey) == "xlsx" ? WorkbookFormat::Xlsx : WorkbookFormat::Xls;
}

// The noise band in percent: a number of 0 or more; else `standard`.
double ReadNoiseBand(const IniFile& ini, double standard) {
    const std::string text = ini.value(kSection, kNoiseBandKey);
    double percent = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
    // The whole text must be a number with a decimal point, whatever the system's locale: "2,5"
    // stops at the comma and gives the standard.
    const bool valid = !text.empty() && error == std::errc{} && end == text.data() + text.size();
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    return valid && std::isfinite(percent) && percent >= 0 ? percent : standard;
}

// The shortest text that reads back as `percent`.
std::string NoiseBandText(double percent) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough. No end mark is
    // written, hence the string is built up to `end`.
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), percent);
    return error == std::errc{} ? std::string(text.data(), end) : std::string();
}

// Why `folder` cannot be listed; nothing when it can.
std::optional<std::string> WhyCannotEnter(const std::string& folder) {
    std::error_code failure;
    // Opening the folder for listing tests existence, kind and read permission in one go; the
    // error code form keeps a failure from throwing.
    const std::filesystem::directory_iterator probe(folder, failure);
    if (!failure) {
        return std::nullopt;
    }
    return failure.message();
}

// Empties every row of the winners and points tables (the counts stay) and disables Create
// Spreadsheets until the points are given again.
void ClearWinnersAndPoints(Workspace& workspace) {
    for (Table* table : {&workspace.rankings.winners, &workspace.rankings.points}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            table->clearRow(row);
        }
    }
    MarkEmptied(workspace, Result::Winners);
    MarkEmptied(workspace, Result::Points);
}

// `folder` cannot be entered. It stays the result folder, so that every command fails on it,
// and nothing of the folder before stays usable: the target tables, their fields, the
// challenge fields, winners and points are emptied and the scoring buttons disabled, and the
// caption asks for another folder.
void FolderCannotBeEntered(Workspace& workspace, const std::string& folder) {
    FolderChanged(workspace, folder);
    for (Target& target : workspace.targets) {
        target.table.clearAll();
        target.table.setColCount(1);
        target.table.setRowCount(1);
        target.cpuType.clear();
        target.speedUpOverRtl.clear();
    }
    // Has to come after FolderChanged, which writes a caption of its own.
    workspace.view.caption =
        CaptionWithFolder('"' + folder + "\" - Invalid directory, please select a new one!");
    ClearWinnersAndPoints(workspace);
    MarkEmptied(workspace, Result::Tables);
}

// On failure the workspace is already changed when the Error goes out, so a caller that catches it
// sees the new folder and emptied tables.
void RequireEnterableFolder(Workspace& workspace, const std::string& folder) {
    if (const std::optional<std::string> reason = WhyCannotEnter(folder)) {
        FolderCannotBeEntered(workspace, folder);
        throw Error("Cannot enter folder \"" + folder + "\". " + *reason);
    }
}

// A folder or a FIFO at the settings path is a mistake to point out, not a missing file.
IniFile::Loaded LoadUnlessNoRegularFile(IniFile& ini, const std::string& path) {
    // A missing or unreadable file is left to the caller: ReadSettings goes on with defaults,
    // WriteSettings refuses the unreadable one.
    IniFile::Loaded loaded = ini.load(path);
    if (!loaded.regularFile) {
        throw Error(path + " " + loaded.failure);
    }
    return loaded;
}

bool IsFolder(const std::string& path) {
    std::error_code failure;
    // A path that cannot be examined counts as no folder.
    return std::filesystem::is_directory(path, failure);
}

}  // namespace

void TakeOverFormerSettings(const std::string& path, const std::string& formerPath) {
    std::error_code failure;
    // The link itself is examined, so even a link that leads nowhere counts as existing settings
    // and is kept. A status that cannot be found out also ends here; only a path known to be
    // absent is filled.
    if (std::filesystem::symlink_status(path, failure).type() != std::filesystem::file_type::not_found) {
        return;
    }
    const FileBytes former = ReadRegularFile(formerPath);
    // A former file that is missing or cannot be read is passed over without an error, and nothing
    // is written.
    if (former.failure == ReadFailure::None) {
        SaveFileAtomically(path, former.bytes, SaveFailureOf("Unable to write to", path));
    }
}

void ReadSettings(Workspace& workspace, const std::string& path) {
    IniFile ini;
    // A missing file gives every default.
    LoadUnlessNoRegularFile(ini, path);
    // Nothing in the workspace is touched before the load has passed. From here every setting is
    // overwritten, also where the file lacks its key.
    Settings& settings = workspace.settings;
    settings.resultFolder = ini.value(kSection, kFolderKey);
    workspace.view.caption =
        CaptionWithFolder(settings.resultFolder.empty() ? "no directory selected" : settings.resultFolder);
    settings.excludeRtlFunction = ReadChecked(ini, kExcludeRtlKey);
    settings.workbookFormat = ReadWorkbookFormat(ini);
    settings.alsoWriteWebPage = ReadChecked(ini, kWebPageKey);
    settings.alsoWriteCsv = ReadChecked(ini, kCsvKey);
    // The standard comes from fresh Settings, not from the value the workspace holds now.
    settings.noisePercent = ReadNoiseBand(ini, Settings().noisePercent);
}

void WriteSettings(const Workspace& workspace, const std::string& path) {
    const SaveFailure failure = SaveFailureOf("Unable to write to", path);
    IniFile ini;
    // Other sections and keys of an existing file are written back as they were, so a file
    // that exists but cannot be read is not replaced.
    if (const IniFile::Loaded loaded = LoadUnlessNoRegularFile(ini, path);
        loaded.state == IniFile::State::Unreadable) {
        throw Error(failure("the file " + loaded.failure));
    }
    const Settings& settings = workspace.settings;
    ini.setValue(kSection, kFolderKey, settings.resultFolder);
    ini.setValue(kSection, kExcludeRtlKey, settings.excludeRtlFunction ? "1" : "0");
    ini.setValue(kSection, kWorkbookFormatKey,
                 settings.workbookFormat == WorkbookFormat::Xlsx ? "xlsx" : "xls");
    ini.setValue(kSection, kWebPageKey, settings.alsoWriteWebPage ? "1" : "0");
    ini.setValue(kSection, kCsvKey, settings.alsoWriteCsv ? "1" : "0");
    ini.setValue(kSection, kNoiseBandKey, NoiseBandText(settings.noisePercent));
    const std::optional<std::string> text = ini.text();
    // Thrown before saving starts, so the file on disk stays as it was.
    if (!text) {
        throw Error(failure("the settings cannot be put into the file's text"));
    }
    SaveFileAtomically(path, *text, failure);
}

void FolderChanged(Workspace& workspace, const std::string& folder) {
    workspace.settings.resultFolder = folder;
    // LoadSizesFile refuses a path that lacks the challenge's name, so a name left from the former
    // folder could turn away the new folder's sizes file. The tables are not emptied here.
    workspace.challenge.name.clear();
    workspace.view.caption = CaptionWithFolder(folder);
    workspace.challenge.nameEdit.clear();
    workspace.challenge.versionEdit.clear();
}

void EnterFolder(Workspace& workspace, const std::string& folder) {
    // If this throws, the folder has still become the result folder, through
    // FolderCannotBeEntered. On success winners and points stay, unlike in CloseOptions.
    RequireEnterableFolder(workspace, folder);
    FolderChanged(workspace, folder);
}

void CloseOptions(Workspace& workspace, const std::string& settingsPath) {
    // Saving comes first: if it fails, caption, winners and points stay. The settings are also
    // kept on disk when the folder then proves impossible to enter.
    WriteSettings(workspace, settingsPath);
    workspace.view.caption = CaptionWithFolder(workspace.settings.resultFolder);
    ClearWinnersAndPoints(workspace);
    // No folder chosen is allowed, while the check would fail on an empty path.
    if (!workspace.settings.resultFolder.empty()) {
        RequireEnterableFolder(workspace, workspace.settings.resultFolder);
    }
}

std::string RecentFoldersPath(const std::string& settingsPath) {
    // Only the last part of the path changes: "conf/my.ini" gives the recent folders file in
    // "conf".
    return std::filesystem::path(settingsPath).replace_filename(kRecentFoldersFileName).string();
}

std::vector<std::string> ReadRecentFolders(const std::string& path) {
    const FileBytes file = ReadRegularFile(path);
    std::vector<std::string> folders;
    if (file.failure != ReadFailure::None) {
        return folders;
    }
    std::string_view rest = file.bytes;
    while (!rest.empty() && folders.size() < kMaxRecentFolders) {
        // The last line may lack its line break: with "b" left, `end` is 1 and the next step
        // removes 1 character, not 2, which ends the loop.
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string line(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Folders that are gone and repeats take no place in the limit, so later lines move up. Of
        // repeats the first stays, which is the most recent.
        if (!line.empty() && IsFolder(line) &&
            std::find(folders.begin(), folders.end(), line) == folders.end()) {
            folders.push_back(std::move(line));
        }
    }
    return folders;
}

void RememberRecentFolder(const std::string& path, const std::string& folder) {
    // The file holds one folder per line, so a name with a line break would read back as something
    // else; it is silently not remembered.
    if (folder.find_first_of("\r\n") != std::string::npos) {
        return;
    }
    std::vector<std::string> folders = ReadRecentFolders(path);
    // Removing the folder before putting it in front moves it instead of repeating it: A, B, C
    // with B remembered becomes B, A, C.
    std::erase(folders, folder);
    folders.insert(folders.begin(), folder);
    // A full list with a new folder is one too long, and the oldest drops off.
    folders.resize(std::min(folders.size(), kMaxRecentFolders));
    std::string text;
    for (const std::string& kept : folders) {
        text += kept + '\n';
    }
    SaveFileAtomically(path, text, SaveFailureOf("Unable to write to", path));
}

// Only the edit fields are filled, from the first file name found; the challenge's own name and
// version are left to loading. Without text files the fields keep what they show.
void FillChallengeFieldsFromFolder(Workspace& workspace) {
    const std::vector<std::string> files = FindTextFiles(workspace.settings.resultFolder);
    if (files.empty()) {
        return;
    }
    workspace.challenge.nameEdit = ChallengeNameFromFileName(files.front());
    workspace.challenge.versionEdit = ChallengeVersionFromFileName(files.front());
}

}  // namespace tallyforge
