#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tallyforge {

// An INI file read and written as Windows profile files are: section and key names without
// regard to case, the first of a repeated key read and every one kept, and a pair of quotes
// around a value dropped.
class IniFile {
public:
    enum class State { Read, Missing, Unreadable };

    IniFile();
    ~IniFile();

    // Replaces what the object holds with the file's sections; a missing or unreadable file
    // leaves it empty. Only a regular file is read (ReadRegularFile, which throws for others).
    State load(const std::string& path);

    // The value, empty when the section or key is missing.
    std::string value(const std::string& section, const std::string& key) const;
    // Sets the first of the key's values, or adds the key.
    void setValue(const std::string& section, const std::string& key, const std::string& value);

    // The file's text, "key=value" without blanks around the equals sign; nothing when the
    // library cannot encode it.
    std::optional<std::string> text();

private:
    struct Library;
    std::unique_ptr<Library> m_library;
};

}  // namespace tallyforge
