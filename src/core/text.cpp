// SPDX-License-Identifier: MIT
#include "core/text.h"

#include <algorithm>

namespace tallyforge {

int NthCharPos(char ch, std::string_view text, int n, int start) {
    // The range check comes first because start is cast to size_t below, where start - 1 would
    // wrap to a huge value for a start of 0.
    if (text.empty() || n < 1 || start < 1 || start > static_cast<int>(text.size())) {
        return 0;
    }
    int seen = 0;
    // The index is 0-based and the result 1-based. The second '_' of "Move_1.3_B" sits at index 8,
    // so the call returns 9.
    for (size_t i = static_cast<size_t>(start - 1); i < text.size(); ++i) {
        if (text[i] == ch && ++seen == n) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int FirstCharPos(char ch, std::string_view text) {
    return NthCharPos(ch, text, 1, 1);
}

std::string Copy(std::string_view text, int start, int count) {
    if (count <= 0 || start < 1 || start > static_cast<int>(text.size())) {
        return {};
    }
    // substr shortens a count that runs past the end, but throws for a start past it, which the
    // check above rules out.
    return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

std::string ChallengeNameFromFileName(std::string_view name) {
    // For "Move_1.3" this is 5, so Copy takes 4 characters. Without a '_' it is 0, the count
    // becomes -1 and Copy returns an empty string.
    const int first = NthCharPos('_', name, 1, 1);
    return Copy(name, 1, first - 1);
}

std::string ChallengeVersionFromFileName(std::string_view name) {
    const std::optional<NameFields> fields = ReadNameFields(name);
    return fields ? std::string(fields->second) : std::string();
}

std::optional<NameFields> ReadNameFields(std::string_view name) {
    const size_t first = name.find('_');
    // A missing first '_' is passed on as npos, since npos + 1 would wrap to 0 and search the name
    // from its beginning again.
    const size_t second = first == std::string_view::npos ? first : name.find('_', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t third = name.find('_', second + 1);
    // Both fields are views into the caller's text and must not outlive it. For "Move_KRT_SSE2_3"
    // the separators are at 4, 8 and 13, which gives lengths 3 and 4. Without a third one, npos as
    // the length takes the rest.
    return NameFields{name.substr(first + 1, second - first - 1),
                      name.substr(second + 1, third == std::string_view::npos ? third : third - second - 1)};
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

namespace {

std::string ShiftLetters(std::string_view text, char first, char last, int shift) {
    std::string shifted(text);
    for (char& c : shifted) {
        // Bytes above 0x7F lie outside both letter ranges whether char is signed or not, so UTF-8
        // sequences pass through unchanged.
        if (c >= first && c <= last) {
            c = static_cast<char>(c + shift);
        }
    }
    return shifted;
}

}  // namespace

std::string AsciiUpper(std::string_view text) {
    return ShiftLetters(text, 'a', 'z', 'A' - 'a');
}

std::string AsciiLower(std::string_view text) {
    return ShiftLetters(text, 'A', 'Z', 'a' - 'A');
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // The sizes must be compared first, because this form of std::equal reads as many bytes from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&upper](char x, char y) { return upper(x) == upper(y); });
}

int CompareBytes(std::string_view a, std::string_view b) {
    // char_traits<char> compares as unsigned char, like memcmp.
    const int order = a.compare(b);
    // compare promises only the sign of its result, so it is reduced to exactly -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string Excerpt(std::string_view text) {
    if (text.size() <= kExcerptLength) {
        return std::string(text);
    }
    size_t end = kExcerptLength;
    // Back to the start of the UTF-8 sequence that the cut would split.
    for (size_t back = 0; back < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) {
        --end;
    }
    return std::string(text.substr(0, end)) + "...";
}

std::string EscapeForTerminal(std::string_view text) {
    std::string escaped;
    AppendForTerminal(escaped, text);
    return escaped;
}

void AppendForTerminal(std::string& escaped, std::string_view text) {
    // Most texts are plain ASCII that a terminal shows as it is.
    const auto plain = [](char c) { return c >= 0x20 && c < 0x7F; };
    // Bytes from 0x80 up fail this test with either signedness of char. A tab fails it too, but
    // the loop below then keeps it.
    if (std::all_of(text.begin(), text.end(), plain)) {
        escaped += text;
        return;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    escaped.reserve(escaped.size() + text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A length of 0 marks bytes that DecodeUtf8 rejects.
        const size_t valid = c < 0x80 ? 1 : DecodeUtf8(text, i).value_or(CodePoint{0, 0}).length;
        if ((c < 0x20 && c != '\t') || c == 0x7F || valid == 0) {
            escaped += "\\x";
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0xF];
            // Only one byte is consumed, so decoding starts afresh at the next. In Latin-1 text,
            // 0xE9 before a space becomes "\xE9" and the space is kept.
            ++i;
        } else {
            escaped.append(text.substr(i, valid));
            i += valid;
        }
    }
}

std::optional<CodePoint> DecodeUtf8(std::string_view bytes, size_t i) {
    // The caller must pass an i below bytes.size(), as this read is unchecked.
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
        return CodePoint{lead, 1};
    }
    size_t length = 0;
    // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the continuation bytes are read, so that a sequence cut short at the end is
    // not read past it.
    if (i + length > bytes.size()) {
        return std::nullopt;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // starts as 0x02, grows to 0x82 and ends as 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return CodePoint{code, length};
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const std::optional<CodePoint> point = DecodeUtf8(bytes, i);
        if (!point) {
            return false;
        }
        i += point->length;
    }
    return true;
}

std::string ToUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string utf8;
    // Each Latin-1 byte becomes at most two bytes, so the string need not grow in the loop.
    utf8.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            utf8 += ch;
        } else {
            // 0xE9 becomes C3 A9: the top two bits go into the lead byte and the low six into the
            // continuation byte.
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

namespace {

// Calls `unit` with each UTF-16 code unit of a valid UTF-8 text.
template <typename Unit>
void ForEachUtf16Unit(std::string_view utf8, Unit unit) {
    for (size_t i = 0; i < utf8.size();) {
        // The result is dereferenced unchecked, which is why the text must be valid UTF-8.
        const CodePoint point = *DecodeUtf8(utf8, i);
        if (point.value >= 0x10000) {
            // Code points from 0x10000 up need a surrogate pair. U+1F600 leaves 0xF600, whose
            // upper bits give D83D and whose low ten bits give DE00.
            const char32_t above = point.value - 0x10000;
            unit(static_cast<char16_t>(0xD800 + (above >> 10)));
            unit(static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
        } else {
            unit(static_cast<char16_t>(point.value));
        }
        i += point.length;
    }
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
    std::u16string units;
    // The byte count is enough: sequences of up to three bytes give one unit, those of four give
    // two.
    units.reserve(utf8.size());
    ForEachUtf16Unit(utf8, [&units](char16_t unit) { units += unit; });
    return units;
}

size_t Utf16Length(std::string_view utf8) {
    size_t length = 0;
    ForEachUtf16Unit(utf8, [&length](char16_t) { ++length; });
    return length;
}

}  // namespace tallyforge
