#include "loading/ini_file.h"

#include <cerrno>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "core/files.h"

namespace tallyforge {

struct IniFile::Library {
    CSimpleIniA ini;
};

IniFile::IniFile() : m_library(std::make_unique<Library>()) {
    CSimpleIniA& ini = m_library->ini;
    ini.SetMultiKey(true);
    // The library drops double quotes; value() drops single ones.
    ini.SetQuotes(true);
    ini.SetSpaces(false);
}

IniFile::~IniFile() = default;

IniFile::State IniFile::load(const std::string& path) {
    CSimpleIniA& ini = m_library->ini;
    ini.Reset();
    const FileBytes file = ReadRegularFile(path);
    if (file.error == ENOENT || file.error == ENOTDIR) {
        return State::Missing;
    }
    if (file.error != 0 || ini.LoadData(file.bytes.data(), file.bytes.size()) < 0) {
        ini.Reset();
        return State::Unreadable;
    }
    return State::Read;
}

std::string IniFile::value(const std::string& section, const std::string& key) const {
    std::string value = m_library->ini.GetValue(section.c_str(), key.c_str(), "");
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

void IniFile::setValue(const std::string& section, const std::string& key, const std::string& value) {
    m_library->ini.SetValue(section.c_str(), key.c_str(), value.c_str(), nullptr, true);
}

std::optional<std::string> IniFile::text() const {
    std::string text;
    if (m_library->ini.Save(text) < 0) {
        return std::nullopt;
    }
    return text;
}

}  // namespace tallyforge
