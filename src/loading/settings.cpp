#include "loading/settings.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "core/error.h"
#include "core/files.h"
#include "core/text.h"

namespace tallyforge {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kFolderKey = "FilePathLabeledEditText";
constexpr const char* kExcludeRtlKey = "ExcludeRTLFunctionCheckBoxChecked";
constexpr const char* kWorkbookFormatKey = "WorkbookFormat";

std::string CaptionWithFolder(const Workspace& workspace, std::string_view folderText) {
    return workspace.mainCaption + "  -  " + std::string(folderText);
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
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    const uint64_t limit = base == 16 ? UINT32_MAX : uint64_t{INT32_MAX} + (negative ? 1 : 0);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > limit) {
        return std::nullopt;
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

bool ReadChecked(const CSimpleIniA& ini, const char* key) {
    const std::optional<int64_t> value = ProfileInteger(ini.GetValue(kSection, key, ""));
    return value.value_or(0) != 0;
}

WorkbookFormat ReadWorkbookFormat(const CSimpleIniA& ini) {
    return std::string_view(ini.GetValue(kSection, kWorkbookFormatKey, "")) == "xlsx" ? WorkbookFormat::Xlsx
                                                                                      : WorkbookFormat::Xls;
}

}  // namespace

void ReadSettings(Workspace& workspace, const std::string& path) {
    CSimpleIniA ini;
    // Repeated keys are kept, and the first is read, as profile files are.
    ini.SetMultiKey(true);
    // A missing file gives every default.
    ini.LoadFile(path.c_str());
    Settings& settings = workspace.settings;
    settings.resultFolder = ini.GetValue(kSection, kFolderKey, "");
    workspace.caption = CaptionWithFolder(
        workspace, settings.resultFolder.empty() ? "no directory selected" : settings.resultFolder);
    settings.excludeRtlFunction = ReadChecked(ini, kExcludeRtlKey);
    settings.workbookFormat = ReadWorkbookFormat(ini);
}

void WriteSettings(const Workspace& workspace, const std::string& path) {
    const std::string failure = "Unable to write to " + path;
    CSimpleIniA ini;
    ini.SetMultiKey(true);
    // Other sections and keys of an existing file are written back as they were, so a file
    // that exists but cannot be read is not replaced.
    std::error_code ignored;
    if (ini.LoadFile(path.c_str()) < 0 && std::filesystem::exists(path, ignored)) {
        throw Error(failure);
    }
    ini.SetSpaces(false);
    const Settings& settings = workspace.settings;
    const auto set = [&ini](const char* key, const std::string& value) {
        ini.SetValue(kSection, key, value.c_str(), nullptr, true);
    };
    set(kFolderKey, settings.resultFolder);
    set(kExcludeRtlKey, settings.excludeRtlFunction ? "1" : "0");
    set(kWorkbookFormatKey, settings.workbookFormat == WorkbookFormat::Xlsx ? "xlsx" : "xls");
    std::string text;
    if (ini.Save(text) < 0) {
        throw Error(failure);
    }
    SaveFileAtomically(path, text, failure);
}

void FolderChanged(Workspace& workspace, const std::string& folder) {
    workspace.settings.resultFolder = folder;
    workspace.challengeName.clear();
    workspace.caption = CaptionWithFolder(workspace, folder);
    workspace.challengeNameEdit.clear();
    workspace.challengeVersionEdit.clear();
}

void ClearWinnersAndPoints(Workspace& workspace) {
    for (Table* table : {&workspace.winners, &workspace.points}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            table->clearRow(row);
        }
    }
}

void CloseOptions(Workspace& workspace, const std::string& settingsPath) {
    WriteSettings(workspace, settingsPath);
    workspace.caption = CaptionWithFolder(workspace, workspace.settings.resultFolder);
    ClearWinnersAndPoints(workspace);
}

void FillChallengeFieldsFromFolder(Workspace& workspace) {
    const std::vector<std::string> files = FindTextFiles(workspace.settings.resultFolder);
    if (files.empty()) {
        return;
    }
    workspace.challengeNameEdit = ChallengeNameFromFileName(files.front());
    workspace.challengeVersionEdit = ChallengeVersionFromFileName(files.front());
}

}  // namespace tallyforge
