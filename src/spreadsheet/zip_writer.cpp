#include "spreadsheet/zip_writer.h"

#include <limits>

#include "core/error.h"
#include "spreadsheet/biff_records.h"

namespace tallyforge {

namespace {

constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kCentralHeader = 0x02014B50;
constexpr uint32_t kEndOfCentralDirectory = 0x06054B50;
constexpr uint16_t kVersion = 20;  // deflate
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kFirstDosDate = 0x0021;  // 1980-01-01
constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max() - 1;
constexpr size_t kOutputStep = size_t{1} << 16;

void CheckSize(uint64_t size, const std::string& what) {
    if (size > kLargest) {
        throw Error(what + " is larger than a zip file without its 64-bit extension holds (4 GiB)");
    }
}

// What the local and the central header share.
void AppendCommonFields(ByteBuffer& header, const ZipEntry& entry) {
    header.u16(kVersion);
    header.u16(0);  // flags
    header.u16(kDeflated);
    header.u16(0);  // time
    header.u16(kFirstDosDate);
    header.u32(entry.crc);
    header.u32(static_cast<uint32_t>(entry.deflated.size()));
    header.u32(static_cast<uint32_t>(entry.size));
    header.u16(static_cast<uint16_t>(entry.name.size()));
    header.u16(0);  // extra field
}

}  // namespace

Deflater::Deflater(std::string name, int level) {
    m_entry.name = std::move(name);
    m_entry.crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    // Raw deflate data, as a zip entry holds it; zlib's default window and memory.
    if (deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw Error("Cannot start compressing: out of memory");
    }
}

Deflater::~Deflater() {
    deflateEnd(&m_stream);
}

void Deflater::add(std::string_view data) {
    m_entry.crc =
        static_cast<uint32_t>(crc32_z(m_entry.crc, reinterpret_cast<const Bytef*>(data.data()), data.size()));
    m_entry.size += data.size();
    deflateInput(data, Z_NO_FLUSH);
}

void Deflater::deflateInput(std::string_view data, int flush) {
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    m_stream.avail_in = static_cast<uInt>(data.size());
    std::string& out = m_entry.deflated;
    for (;;) {
        const size_t used = out.size();
        out.resize(used + kOutputStep);
        m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        m_stream.avail_out = static_cast<uInt>(kOutputStep);
        const int result = deflate(&m_stream, flush);
        out.resize(used + kOutputStep - m_stream.avail_out);
        if (result == Z_STREAM_END ||
            (flush == Z_NO_FLUSH && m_stream.avail_in == 0 && m_stream.avail_out > 0)) {
            return;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            throw Error("Cannot compress the workbook");
        }
    }
}

ZipEntry Deflater::finish() {
    deflateInput({}, Z_FINISH);
    m_entry.deflated.shrink_to_fit();
    return std::move(m_entry);
}

bool WriteZip(std::FILE* file, const std::vector<ZipEntry>& entries) {
    ByteBuffer directory;
    uint64_t offset = 0;
    for (const ZipEntry& entry : entries) {
        CheckSize(entry.size, "The part " + entry.name);
        CheckSize(offset, "The workbook");
        ByteBuffer local;
        local.u32(kLocalHeader);
        AppendCommonFields(local, entry);
        local.bytes(entry.name);
        if (std::fwrite(local.data().data(), 1, local.size(), file) != local.size() ||
            std::fwrite(entry.deflated.data(), 1, entry.deflated.size(), file) != entry.deflated.size()) {
            return false;
        }
        directory.u32(kCentralHeader);
        directory.u16(kVersion);  // made by
        AppendCommonFields(directory, entry);
        directory.u16(0);  // comment
        directory.u16(0);  // disk
        directory.u16(0);  // internal attributes
        directory.u32(0);  // external attributes
        directory.u32(static_cast<uint32_t>(offset));
        directory.bytes(entry.name);
        offset += local.size() + entry.deflated.size();
    }
    CheckSize(offset + directory.size(), "The workbook");
    const auto directorySize = static_cast<uint32_t>(directory.size());
    directory.u32(kEndOfCentralDirectory);
    directory.u16(0);  // this disk
    directory.u16(0);  // the directory's disk
    directory.u16(static_cast<uint16_t>(entries.size()));
    directory.u16(static_cast<uint16_t>(entries.size()));
    directory.u32(directorySize);
    directory.u32(static_cast<uint32_t>(offset));
    directory.u16(0);  // comment
    return std::fwrite(directory.data().data(), 1, directory.size(), file) == directory.size() &&
           std::fflush(file) == 0;
}

}  // namespace tallyforge
