// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tallyforge {

// A compound file (version 3, 512-byte sectors) that holds one stream, "Workbook". The
// stream is padded with zeros to 4096 bytes when shorter, so that readers look for it in
// the regular sectors rather than in a mini stream.
std::string CompoundFileWithWorkbook(std::string workbookStream);

}  // namespace tallyforge
