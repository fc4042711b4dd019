#include "app/qt_text.h"

#include "core/text.h"

namespace tallyforge {

QString ToQString(std::string_view bytes) {
    return QString::fromStdString(ToUtf8(bytes));
}

std::string FromQString(const QString& text) {
    return text.toStdString();
}

}  // namespace tallyforge
