// SPDX-License-Identifier: MIT
#include "spreadsheet/shared_strings.h"

#include <algorithm>
#include <string_view>

namespace tallyforge {

namespace {

constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kExtSst = 0x00FF;

// A record whose data may go on in CONTINUE records; each record's size is filled in when
// the next one begins.
class ContinuedRecord {
public:
    ContinuedRecord(ByteBuffer& stream, uint16_t type) : m_stream(stream) { begin(type); }

    size_t room() const { return kMaxRecordData - dataSize(); }
    // From the start of the current record, its header included.
    size_t offsetInRecord() const { return m_stream.size() - m_start; }

    void continueInNextRecord() {
        finish();
        begin(kContinue);
    }
    void finish() { m_stream.patch(m_start + 2, static_cast<uint32_t>(dataSize()), 2); }

private:
    size_t dataSize() const { return m_stream.size() - m_start - 4; }
    void begin(uint16_t type) {
        m_start = m_stream.size();
        m_stream.u16(type);
        m_stream.u16(0);
    }

    ByteBuffer& m_stream;
    size_t m_start = 0;
};

// Where the first string of each EXTSST bucket begins.
struct Bucket {
    uint32_t streamOffset = 0;
    uint16_t recordOffset = 0;
};

}  // namespace

uint32_t SharedStrings::add(std::string_view utf8, uint32_t uses) {
    m_uses += uses;
    if (const auto known = m_indexes.find(utf8); known != m_indexes.end()) {
        return known->second;
    }
    const auto added = m_indexes.emplace(std::string(utf8), static_cast<uint32_t>(m_strings.size())).first;
    m_strings.push_back(&added->first);
    return added->second;
}

void SharedStrings::write(ByteBuffer& stream) const {
    const auto unique = static_cast<uint32_t>(m_strings.size());
    const uint32_t stringsPerBucket = std::max<uint32_t>(unique / 128 + 1, 8);
    std::vector<Bucket> buckets;

    ContinuedRecord sst(stream, kSst);
    stream.u32(m_uses);
    stream.u32(unique);
    for (uint32_t i = 0; i < unique; ++i) {
        const BiffString text = EncodeBiffString(*m_strings[i]);
        const size_t width = text.bytesPerCharacter();
        // The length, the flags and the first character stay together in one record.
        if (sst.room() < 3 + (text.length > 0 ? width : 0)) {
            sst.continueInNextRecord();
        }
        if (i % stringsPerBucket == 0) {
            buckets.push_back(
                {static_cast<uint32_t>(stream.size()), static_cast<uint16_t>(sst.offsetInRecord())});
        }
        stream.u16(static_cast<uint16_t>(text.length));
        stream.u8(text.flags());
        const std::string_view characters = text.characters;
        for (size_t done = 0;;) {
            const size_t part = std::min(characters.size() - done, sst.room() / width * width);
            stream.bytes(characters.substr(done, part));
            done += part;
            if (done == characters.size()) {
                break;
            }
            // Characters carried on into a CONTINUE record follow a flags byte of their own.
            sst.continueInNextRecord();
            stream.u8(text.flags());
        }
    }
    sst.finish();

    ByteBuffer extSst;
    extSst.u16(static_cast<uint16_t>(stringsPerBucket));
    for (const Bucket& bucket : buckets) {
        extSst.u32(bucket.streamOffset);
        extSst.u16(bucket.recordOffset);
        extSst.u16(0);
    }
    AppendRecord(stream, kExtSst, extSst);
}

}  // namespace tallyforge
