// SPDX-License-Identifier: MIT
#include "loading/ini_file.h"

#include <algorithm>
#include <string_view>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "core/file_reading.h"

namespace tallyforge {

struct IniFile::Library {
    CSimpleIniA ini;
};

IniFile::IniFile() : m_library(std::make_unique<Library>()) {
    CSimpleIniA& ini = m_library->ini;
    ini.SetMultiKey(true);
    // The values stay as the file has them, so that they are written back the same; value()
    // drops the quotes.
    ini.SetQuotes(false);
    ini.SetSpaces(false);
}

IniFile::~IniFile() = default;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A section line without its closing bracket ends at the line end, as profile files read it.
// The library would run the name on into the next lines and write them back doubled.
std::string WithSectionLinesClosed(std::string_view text) {
    std::string closed;
    closed.reserve(text.size());
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = text.substr(start, end - start);
        closed += line;
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] == '[' &&
            line.find(']', first) == std::string_view::npos) {
            closed += ']';
        }
        if (end == text.size()) {
            return closed;
        }
        closed += text[end];
        start = end + 1;
    }
}

bool IsText(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F;
    });
}

// A value as reading gives it: without one pair of quotes of the same kind around it.
std::string Unquoted(std::string_view stored) {
    if (stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
        stored.back() == stored.front()) {
        stored = stored.substr(1, stored.size() - 2);
    }
    return std::string(stored);
}

// A value as the file must hold it to read back the same: quoted when it has blanks at its
// ends, which reading trims, or quotes around it, which reading drops.
std::string Quoted(const std::string& value) {
    constexpr std::string_view kBlanks = " \t";
    const bool blankEnds = !value.empty() && (kBlanks.find(value.front()) != std::string_view::npos ||
                                              kBlanks.find(value.back()) != std::string_view::npos);
    return blankEnds || Unquoted(value) != value ? '\'' + value + '\'' : value;
}

}  // namespace

IniFile::Loaded IniFile::load(const std::string& path) {
    CSimpleIniA& ini = m_library->ini;
    ini.Reset();
    const FileBytes file = ReadRegularFile(path);
    if (file.failure == ReadFailure::Missing) {
        return {State::Missing, file.failureText()};
    }
    if (file.failure != ReadFailure::None) {
        return {State::Unreadable, file.failureText(), file.failure != ReadFailure::NotRegular};
    }
    const bool text = IsText(file.bytes);
    // The mark goes before the lines are looked at, so that a first line behind it is seen as
    // the section line it is.
    std::string_view bytes = file.bytes;
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    if (ini.LoadData(WithSectionLinesClosed(bytes)) < 0) {
        ini.Reset();
        return {State::Unreadable, text ? "cannot be read" : "is not text", true, text};
    }
    return {State::Read, {}, true, text};
}

bool IniFile::hasSection(const std::string& section) const {
    return m_library->ini.GetSectionSize(section.c_str()) >= 0;
}

std::string IniFile::value(const std::string& section, const std::string& key) const {
    return Unquoted(m_library->ini.GetValue(section.c_str(), key.c_str(), ""));
}

void IniFile::setValue(const std::string& section, const std::string& key, const std::string& value) {
    m_library->ini.SetValue(section.c_str(), key.c_str(), Quoted(value).c_str(), nullptr, true);
}

std::optional<std::string> IniFile::text() {
    CSimpleIniA& ini = m_library->ini;
    // An empty "[]" section without keys would come out as blank lines, which the next reading
    // drops: the same file then would not write back the same.
    if (ini.GetSectionSize("") == 0) {
        ini.Delete("", nullptr);
    }
    std::string text;
    if (ini.Save(text) < 0) {
        return std::nullopt;
    }
    // A key whose bytes begin with a byte order mark would lose it at the next reading, which
    // takes those bytes at the file's start for the mark: a line break before keeps it.
    if (text.starts_with(kByteOrderMark)) {
        return '\n' + text;
    }
    return text;
}

}  // namespace tallyforge
