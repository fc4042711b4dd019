// SPDX-License-Identifier: MIT
#include "app/qt_text.h"

#include "core/text.h"

namespace tallyforge {

namespace {

// A byte that is not part of valid UTF-8 stands for itself as a lone low surrogate, which no
// typed text holds.
constexpr char16_t kEscapedByteBase = 0xDC00;

// Bytes below 0x80 are valid UTF-8 by themselves and need no escape, so the range starts at
// 0xDC80.
bool IsEscapedByte(char16_t unit) {
    return unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF;
}

// The lead byte marks the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
// FromQString replaces lone surrogates before calling this, as they have no valid UTF-8 form.
void AppendUtf8(std::string& bytes, char32_t code) {
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

QString ToQString(std::string_view bytes) {
    return QString::fromStdString(ToUtf8(bytes));
}

std::string FromQString(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // This test comes first because an escaped byte is itself a low surrogate and would
        // otherwise end as U+FFFD; 0xDCE9 gives back the byte 0xE9.
        if (IsEscapedByte(unit)) {
            bytes += static_cast<char>(unit - kEscapedByteBase);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The increment steps over the low half, so the pair is written once, as four bytes.
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[++i].unicode()));
        } else {
            AppendUtf8(bytes, QChar::isSurrogate(unit) ? char32_t{0xFFFD} : char32_t{unit});
        }
    }
    return bytes;
}

QString FromSystemBytes(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        // A failed decode consumes one byte only, so the next byte gets its own try: E9 61 becomes
        // U+DCE9 and then "a".
        if (const std::optional<CodePoint> code = DecodeUtf8(bytes, i)) {
            text += QString::fromUcs4(&code->value, 1);
            i += code->length;
        } else {
            // Without the unsigned cast, a byte from 0x80 up could be negative and land below
            // 0xDC00.
            text += QChar(static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return text;
}

}  // namespace tallyforge
