// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tallyforge {

// The one door between the bytes the tables hold and the text Qt shows: bytes that are valid
// UTF-8 are read as UTF-8, any others as Latin-1.
QString ToQString(std::string_view bytes);

// Text typed or chosen in a window, as UTF-8 bytes; a text made by FromSystemBytes gives its
// bytes back.
std::string FromQString(const QString& text);

// Bytes from the operating system (an argument, a path) as text without losing any: UTF-8 is
// decoded, and every byte that is not part of valid UTF-8 stands for itself (as U+DC80 to
// U+DCFF), so that FromQString gives the same bytes back and a folder whose name is not UTF-8
// can be opened.
QString FromSystemBytes(std::string_view bytes);

}  // namespace tallyforge
