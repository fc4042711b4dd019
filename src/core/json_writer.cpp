// SPDX-License-Identifier: MIT
#include "core/json_writer.h"

#include <charconv>
#include <cstdio>

#include "core/text.h"

namespace tallyforge {

// Builds JSON text in m_text as keys, values and brackets are added in document order. Keys,
// values and opening brackets first pass through separate(), which hands a full buffer to the sink
// and writes a comma where one is due. Nesting is not tracked, so the caller must pair the
// brackets and follow a key with its one value.
void JsonWriter::key(std::string_view name) {
    separate();
    appendString(name);
    m_text += ':';
    m_afterKey = true;
}

void JsonWriter::string(std::string_view bytes) {
    separate();
    if (IsValidUtf8(bytes)) {
        appendString(bytes);
    } else {
        appendString(ToUtf8(bytes));
    }
}

void JsonWriter::number(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    integerText(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void JsonWriter::integerText(std::string_view digits) {
    separate();
    m_text += digits;
}

void JsonWriter::value(std::string_view json) {
    separate();
    m_text += json;
}

void JsonWriter::boolean(bool value) {
    separate();
    m_text += value ? "true" : "false";
}

void JsonWriter::null() {
    separate();
    m_text += "null";
}

void JsonWriter::open(char bracket) {
    separate();
    m_text += bracket;
    m_first = true;
}

void JsonWriter::close(char bracket) {
    m_text += bracket;
    // The closed container is itself an element, so what follows it needs a comma even when it was
    // empty.
    m_first = false;
}

void JsonWriter::finish() {
    m_sink(m_text);
    m_text.clear();
    m_handedOn = true;
}

void JsonWriter::separate() {
    if (m_sink && m_text.size() >= m_chunkSize) {
        finish();
    }
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // An empty buffer is the start of the text only if nothing went to the sink; after a hand-over
    // the comma is still due.
    if (!m_first && !(m_text.empty() && !m_handedOn)) {
        m_text += ',';
    }
    m_first = false;
}

namespace {

bool NeedsEscape(char c, bool inHtml) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
    // pass for control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\' ||
           (inHtml && (c == '<' || c == '>' || c == '&'));
}

}  // namespace

void JsonWriter::appendString(std::string_view utf8) {
    const bool inHtml = m_placement == JsonPlacement::HtmlScript;
    m_text += '"';
    size_t plainFrom = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (!NeedsEscape(c, inHtml)) {
            continue;
        }
        // Plain bytes are copied a run at a time: in a"b the quote at index 1 copies a and moves
        // plainFrom to 2, and the copy after the loop adds b.
        m_text.append(utf8, plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
            case '"':
                m_text += "\\\"";
                break;
            case '\\':
                m_text += "\\\\";
                break;
            case '\n':
                m_text += "\\n";
                break;
            case '\r':
                m_text += "\\r";
                break;
            case '\t':
                m_text += "\\t";
                break;
            default: {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
                m_text += escape;
            }
        }
    }
    m_text.append(utf8, plainFrom);
    m_text += '"';
}

}  // namespace tallyforge
