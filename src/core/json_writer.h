// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tallyforge {

// Where the JSON text goes.
enum class JsonPlacement {
    File,
    // Inside an HTML <script> element: "<", ">" and "&" are written as \u escapes, so that no
    // text can close the element or open a comment there.
    HtmlScript,
};

// Takes a document's text piece by piece, in order.
using TextSink = std::function<void(std::string_view)>;

// Builds one JSON document; keys come in the order they are added. Strings are bytes as the
// tables hold them and are written as UTF-8 (see ToUtf8).
class JsonWriter {
public:
    explicit JsonWriter(JsonPlacement placement = JsonPlacement::File) : m_placement(placement) {}
    // A writer that hands its text to `sink` whenever it holds `chunkSize` bytes or more, and
    // the rest at finish(), so that a large document is never held whole.
    JsonWriter(JsonPlacement placement, TextSink sink, std::size_t chunkSize = std::size_t{1} << 20)
        : m_placement(placement), m_sink(std::move(sink)), m_chunkSize(chunkSize) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void key(std::string_view name);
    void string(std::string_view bytes);
    void number(long long value);
    // `digits` is a JSON integer already, written as it stands.
    void integerText(std::string_view digits);
    // `json` is one JSON value, or several separated by commas (the elements of an array),
    // written by another writer of the same placement.
    void value(std::string_view json);
    void boolean(bool value);
    void null();

    JsonPlacement placement() const { return m_placement; }
    const std::string& text() const { return m_text; }
    // The text, leaving the writer empty.
    std::string take() { return std::move(m_text); }
    // Hands what the writer still holds to its sink.
    void finish();

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    void appendString(std::string_view utf8);

    JsonPlacement m_placement;
    TextSink m_sink;
    std::size_t m_chunkSize = 0;
    bool m_handedOn = false;  // some text went to the sink
    std::string m_text;
    bool m_first = true;
    bool m_afterKey = false;
};

}  // namespace tallyforge
