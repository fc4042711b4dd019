// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tallyforge {

// An INI file read and written as Windows profile files are: section and key names without
// regard to case, the first of a repeated key read and every one kept, and a pair of quotes
// (single or double) around a value dropped. A value set is written so that it reads back the
// same, and what was read is written back as it stood.
class IniFile {
public:
    enum class State { Read, Missing, Unreadable };
    struct Loaded {
        State state;
        std::string failure;      // why it was not read, as said after its path ("does not exist")
        bool regularFile = true;  // false for a folder, a FIFO, a device or a socket
        bool text = true;         // false when it holds NUL or control bytes but tab, CR and LF
    };

    IniFile();
    ~IniFile();

    // Replaces what the object holds with the file's sections; a missing or unreadable file
    // leaves it empty. Only a regular file is read (ReadRegularFile).
    Loaded load(const std::string& path);

    // Whether the file has the section (in any letter case), even without keys.
    bool hasSection(const std::string& section) const;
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
