#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tallyforge {

// The one door between the bytes the tables hold and the text Qt shows: bytes that are valid
// UTF-8 are read as UTF-8, any others as Latin-1.
QString ToQString(std::string_view bytes);

// Text typed or chosen in a window, as UTF-8 bytes.
std::string FromQString(const QString& text);

}  // namespace tallyforge
