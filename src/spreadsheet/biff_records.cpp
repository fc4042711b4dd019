// SPDX-License-Identifier: MIT
#include "spreadsheet/biff_records.h"

#include <algorithm>

#include "core/text.h"

namespace tallyforge {

// Builds the byte-level pieces of a BIFF8 stream. Integers are appended low byte first, a record
// is put together from a finished data buffer, and a text is first encoded to find its character
// width and then written behind its length and flags.
void ByteBuffer::u16(uint16_t value) {
    const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    m_bytes.append(bytes, sizeof bytes);
}

void ByteBuffer::u32(uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    m_bytes.append(bytes, sizeof bytes);
}

// Only overwrites, so the whole range must have been appended already.
void ByteBuffer::patch(size_t offset, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        m_bytes[offset + i] = static_cast<char>(value >> (8 * i));
    }
}

void AppendRecord(ByteBuffer& stream, uint16_t type, const ByteBuffer& data) {
    stream.u16(type);
    // The size field has 16 bits and nothing is split here, so the caller keeps the data within
    // kMaxRecordData.
    stream.u16(static_cast<uint16_t>(data.size()));
    stream.bytes(data.data());
}

BiffString EncodeBiffString(std::string_view utf8) {
    const std::u16string units = Utf16FromUtf8(utf8);
    BiffString encoded;
    encoded.length = units.size();
    // A single unit above 0xFF makes the whole text wide: U+00E9 alone is stored as E9, but next
    // to U+20AC it becomes E9 00.
    encoded.wide = std::any_of(units.begin(), units.end(), [](char16_t unit) { return unit > 0xFF; });
    encoded.characters.reserve(units.size() * encoded.bytesPerCharacter());
    for (char16_t unit : units) {
        encoded.characters += static_cast<char>(unit & 0xFF);
        if (encoded.wide) {
            encoded.characters += static_cast<char>(unit >> 8);
        }
    }
    return encoded;
}

void AppendUnicodeString(ByteBuffer& data, std::string_view utf8, LengthField lengthField) {
    const BiffString encoded = EncodeBiffString(utf8);
    if (lengthField == LengthField::Word) {
        data.u16(static_cast<uint16_t>(encoded.length));
    } else {
        // The cast keeps the low byte, so a text with this length field must not exceed 255 code
        // units.
        data.u8(static_cast<uint8_t>(encoded.length));
    }
    data.u8(encoded.flags());
    data.bytes(encoded.characters);
}

}  // namespace tallyforge
