// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallyforge {

// Bytes in little-endian order, as every integer of a BIFF8 record and a compound file is.
class ByteBuffer {
public:
    void u8(uint8_t value) { m_bytes += static_cast<char>(value); }
    void u16(uint16_t value);
    void u32(uint32_t value);
    void bytes(std::string_view data) { m_bytes += data; }
    void zeros(size_t count) { m_bytes.append(count, '\0'); }
    void clear() { m_bytes.clear(); }
    // Overwrites `width` bytes at `offset` with the low bytes of `value`.
    void patch(size_t offset, uint32_t value, size_t width);

    size_t size() const { return m_bytes.size(); }
    const std::string& data() const { return m_bytes; }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// The most data one BIFF8 record carries; longer data goes on in CONTINUE records.
inline constexpr size_t kMaxRecordData = 8224;

// Appends one record: its type, the size of its data, the data.
void AppendRecord(ByteBuffer& stream, uint16_t type, const ByteBuffer& data);

// A text as BIFF8 stores it: one byte per character when every UTF-16 code unit fits in
// Latin-1, else UTF-16LE.
struct BiffString {
    size_t length = 0;  // UTF-16 code units
    bool wide = false;
    std::string characters;

    size_t bytesPerCharacter() const { return wide ? 2 : 1; }
    uint8_t flags() const { return wide ? 0x01 : 0x00; }
};

BiffString EncodeBiffString(std::string_view utf8);

// XLUnicodeString counts its characters in a uint16, ShortXLUnicodeString in one byte.
enum class LengthField { Word, Byte };

// The length, the flags byte, the characters.
void AppendUnicodeString(ByteBuffer& data, std::string_view utf8, LengthField lengthField);

}  // namespace tallyforge
