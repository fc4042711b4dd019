// SPDX-License-Identifier: MIT
#include "json_check.h"

#include <string>
#include <string_view>

#include "core/text.h"

namespace tallyforge::fuzz {

namespace {

// A recursive-descent reader that only says whether the text is well formed.
class JsonReader {
public:
    // The text is viewed, not copied, so it must outlive the reader.
    explicit JsonReader(std::string_view text) : m_text(text) {}

    // No method skips blanks, so "[1, 2]" is refused: after the comma value() meets the blank and
    // number() finds no digit there.
    bool document() { return value() && (rest() == "" || rest() == "\n"); }

private:
    // m_at never passes the size of the text, which substr() needs in order not to throw.
    std::string_view rest() const { return m_text.substr(m_at); }
    // Moves on only when the character matches, so callers can try an optional one and carry on
    // after a miss.
    bool take(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool value() {
        if (m_at >= m_text.size()) {
            return false;
        }
        switch (m_text[m_at]) {
            case '{':
                return list('{', '}', true);
            case '[':
                return list('[', ']', false);
            case '"':
                return string();
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                // Anything else must be a number; a stray character fails there for want of a
                // digit.
                return number();
        }
    }

    // An object's "key":value pairs or an array's values, separated by commas.
    bool list(char open, char close, bool keyed) {
        take(open);
        // The empty list ends here, so the loop can demand an item after each comma: in "[1,]"
        // value() meets the bracket and fails.
        if (take(close)) {
            return true;
        }
        do {
            if (keyed && !(string() && take(':'))) {
                return false;
            }
            if (!value()) {
                return false;
            }
        } while (take(','));
        return take(close);
    }

    bool string() {
        if (!take('"')) {
            return false;
        }
        while (m_at < m_text.size()) {
            // Unsigned, because the UTF-8 bytes from 0x80 up would be negative in a signed char
            // and be refused as control characters.
            const auto c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            // escape() also consumes the character after the backslash, so an escaped quote does
            // not end the string.
            if (c == '\\' && !escape()) {
                return false;
            }
        }
        return false;
    }

    bool escape() {
        if (m_at >= m_text.size()) {
            return false;
        }
        const char c = m_text[m_at++];
        if (c != 'u') {
            return std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos;
        }
        for (int i = 0; i < 4; ++i) {
            if (m_at >= m_text.size() ||
                std::string_view("0123456789abcdefABCDEF").find(m_text[m_at++]) == std::string_view::npos) {
                return false;
            }
        }
        return true;
    }

    // An integer part, then an optional fraction and exponent.
    bool number() {
        take('-');
        if (!digits()) {
            return false;
        }
        if (take('.') && !digits()) {
            return false;
        }
        if (take('e') || take('E')) {
            // One sign at most: in "1e+-5" the plus is taken and digits() stops at the minus.
            if (!take('+')) {
                take('-');
            }
            return digits();
        }
        return true;
    }

    // Looks no further than the word itself; in "truex" the x is left for the caller to refuse.
    bool word(std::string_view text) {
        if (m_text.substr(m_at, text.size()) != text) {
            return false;
        }
        m_at += text.size();
        return true;
    }

    // One digit or more.
    bool digits() {
        const size_t first = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            ++m_at;
        }
        return m_at > first;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

}  // namespace

bool IsValidJson(std::string_view text) {
    return IsValidUtf8(text) && JsonReader(text).document();
}

}  // namespace tallyforge::fuzz
