// SPDX-License-Identifier: MIT
#include "workbook_header.h"

#include <string_view>

#include "scratch.h"

namespace tallyforge::fuzz {

// Reads a saved workbook whole and compares its first bytes with the signature of its format; a
// file that cannot be opened reads as empty and so fails.
void CheckWorkbookHeader(const std::string& path, WorkbookFormat format) {
    const std::string bytes = ReadWholeFile(path);
    if (format == WorkbookFormat::Xls) {
        Require(bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") && bytes.size() % 512 == 0,
                path + " is no compound file");
    } else {
        Require(bytes.starts_with(std::string_view("PK\x03\x04", 4)), path + " is no zip archive");
    }
}

}  // namespace tallyforge::fuzz
