// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyforge {

// Text positions are 1-based; 0 means "not found".

// Position of the N-th occurrence of `ch` in `text`, scanning from `start`. 0 when the
// text is empty, N < 1, start is outside the text, or there are fewer than N occurrences.
int NthCharPos(char ch, std::string_view text, int n, int start);

// Position of the first `ch` in `text`, 0 when there is none.
int FirstCharPos(char ch, std::string_view text);

// The characters of `text` from the 1-based position `start`, at most `count` of them;
// empty for a count of 0 or less or a start past the end.
std::string Copy(std::string_view text, int start, int count);

// "Move_1.3_Benchmark_Penryn.txt" gives "Move" and "1.3".
std::string ChallengeNameFromFileName(std::string_view name);
std::string ChallengeVersionFromFileName(std::string_view name);

// Fields 2 and 3 of a name whose fields "_" separates ("Move_KRT_SSE2_3" gives "KRT" and
// "SSE2", "Move_1.3_Benchmark_Penryn.txt" gives "1.3"): field 2 lies strictly between the first
// and the second "_", field 3 runs from the second "_" to a third one or to the end of the name.
// A name with fewer than two "_" has neither.
struct NameFields {
    std::string_view second;
    std::string_view third;
};
std::optional<NameFields> ReadNameFields(std::string_view name);

bool Contains(std::string_view text, std::string_view part);

// The text with the letters A to Z (or a to z) changed and every other byte kept.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// Equal when the letters A to Z and a to z are taken as one; every other byte must match.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// Byte-wise comparison of unsigned characters; a prefix sorts first.
int CompareBytes(std::string_view a, std::string_view b);

// A message quotes at most this many bytes of a text it was given.
inline constexpr size_t kExcerptLength = 200;

// The text as a message quotes it: whole up to kExcerptLength bytes, else its first bytes (not
// cutting a UTF-8 sequence) and "...".
std::string Excerpt(std::string_view text);

// The text with every control byte but the tab (0x00 to 0x1F and 0x7F), and every byte that
// is not part of valid UTF-8 (a Latin-1 name, a path that is not UTF-8), written as "\xHH", so
// that text from input files cannot steer a terminal and shows as it is.
std::string EscapeForTerminal(std::string_view text);
// Appends EscapeForTerminal(text) to `escaped`.
void AppendForTerminal(std::string& escaped, std::string_view text);

// The code point of the UTF-8 sequence that starts at bytes[i], and the sequence's length;
// nothing when the bytes there are not a valid sequence (overlong, a surrogate, beyond
// U+10FFFF or cut short).
struct CodePoint {
    char32_t value;
    size_t length;
};
std::optional<CodePoint> DecodeUtf8(std::string_view bytes, size_t i);

bool IsValidUtf8(std::string_view bytes);

// The bytes as UTF-8: unchanged when they are valid UTF-8, else read as Latin-1. Texts are
// kept as read; this is for display and the workbook.
std::string ToUtf8(std::string_view bytes);

// A text in UTF-16 code units, and their number; `utf8` must be valid UTF-8.
std::u16string Utf16FromUtf8(std::string_view utf8);
size_t Utf16Length(std::string_view utf8);

}  // namespace tallyforge
