// SPDX-License-Identifier: MIT
#include "spreadsheet/zip_writer.h"

#include <limits>

#include "core/error.h"
#include "spreadsheet/biff_records.h"

namespace tallyforge {

namespace {

// Turns text into raw deflate runs and strings them together as entries of a zip archive. A
// Deflater gathers a run with the checksum and size of its input. ZipWriter appends runs between
// beginEntry and endEntry, folding their figures into the last element of m_entries, and finish
// lists those entries in the central directory. Local headers go out with zero sizes and are
// patched later, so the file must be seekable. Failed writes are remembered in m_failed until
// finish reports them, while excessive sizes throw at once.
constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kCentralHeader = 0x02014B50;
constexpr uint32_t kEndOfCentralDirectory = 0x06054B50;
constexpr uint16_t kVersion = 20;  // deflate
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kFirstDosDate = 0x0021;  // 1980-01-01
// One below the 32-bit maximum, because a size field of 0xFFFFFFFF tells readers to look for the
// 64-bit extension.
constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max() - 1;
constexpr size_t kOutputStep = size_t{1} << 16;
// Signature 4 bytes, then version, flags, method, time and date at 2 each: 4 + 5 * 2 = 14. It must
// follow any change to the field order in header().
constexpr size_t kCrcOffset = 14;  // in a local header

void CheckSize(uint64_t size, const std::string& what) {
    if (size > kLargest) {
        throw Error(what + " is larger than a zip file without its 64-bit extension holds (4 GiB)");
    }
}

}  // namespace

Deflater::Deflater(int level) {
    m_run.crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    // Raw deflate data, as a zip entry holds it; zlib's default window and memory.
    if (deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw Error("Cannot start compressing: out of memory");
    }
}

Deflater::~Deflater() {
    deflateEnd(&m_stream);
}

void Deflater::add(std::string_view data) {
    m_run.crc =
        static_cast<uint32_t>(crc32_z(m_run.crc, reinterpret_cast<const Bytef*>(data.data()), data.size()));
    m_run.size += data.size();
    deflateInput(data, Z_NO_FLUSH);
}

void Deflater::deflateInput(std::string_view data, int flush) {
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    m_stream.avail_in = static_cast<uInt>(data.size());
    std::string& out = m_run.data;
    for (;;) {
        const size_t used = out.size();
        out.resize(used + kOutputStep);
        m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        m_stream.avail_out = static_cast<uInt>(kOutputStep);
        const int result = deflate(&m_stream, flush);
        // Trims the step to what deflate produced: with 100 bytes used and 65000 of 65536 left
        // free, the size becomes 636.
        out.resize(used + kOutputStep - m_stream.avail_out);
        // Output room left over shows that nothing is pending; a full buffer may hide more, so the
        // loop goes round again. With Z_FINISH only the end of the stream counts.
        if (result == Z_STREAM_END ||
            (flush != Z_FINISH && m_stream.avail_in == 0 && m_stream.avail_out > 0)) {
            return;
        }
        // When finishing runs out of output room, either code may come back, and both just call
        // for another pass.
        if (result != Z_OK && result != Z_BUF_ERROR) {
            throw Error("Cannot compress the workbook");
        }
    }
}

DeflatedRun Deflater::finish(bool lastOfEntry) {
    // A sync flush ends the data on a byte boundary without a final block, so that the next
    // run, made on its own, can follow.
    deflateInput({}, lastOfEntry ? Z_FINISH : Z_SYNC_FLUSH);
    // Moves the data out but leaves the checksum and size behind, so a Deflater serves for one run
    // only.
    return std::move(m_run);
}

DeflatedRun Deflated(std::string_view text, int level) {
    Deflater deflater(level);
    deflater.add(text);
    return deflater.finish(true);
}

void ZipWriter::write(std::string_view bytes) {
    if (!m_failed && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        m_failed = true;
    }
    // Counts even bytes that a failure kept from the file, so the size checks work the same either
    // way.
    m_written += bytes.size();
}

std::string ZipWriter::header(uint32_t signature, const Entry& entry) const {
    ByteBuffer header;
    header.u32(signature);
    if (signature == kCentralHeader) {
        header.u16(kVersion);  // made by
    }
    header.u16(kVersion);
    header.u16(0);  // flags
    header.u16(kDeflated);
    header.u16(0);  // time
    header.u16(kFirstDosDate);
    header.u32(entry.crc);
    header.u32(static_cast<uint32_t>(entry.deflatedSize));
    header.u32(static_cast<uint32_t>(entry.size));
    header.u16(static_cast<uint16_t>(entry.name.size()));
    header.u16(0);  // extra field
    if (signature == kCentralHeader) {
        header.u16(0);  // comment
        header.u16(0);  // disk
        header.u16(0);  // internal attributes
        header.u32(0);  // external attributes
        header.u32(static_cast<uint32_t>(entry.offset));
    }
    header.bytes(entry.name);
    return header.take();
}

void ZipWriter::beginEntry(std::string name) {
    CheckSize(m_written, "The workbook");
    Entry entry;
    entry.name = std::move(name);
    // Taken before the header is written, so that it points at the header's signature, where the
    // central directory has to lead.
    entry.offset = m_written;
    entry.crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    m_entries.push_back(entry);
    // The sizes and the checksum are known at the end; the header is written again then.
    write(header(kLocalHeader, entry));
}

void ZipWriter::add(const DeflatedRun& run) {
    Entry& entry = m_entries.back();
    // Derives the checksum of the joined text from the two checksums and the second length,
    // without the text itself. The result depends on order, so runs must arrive in the order of
    // their text, after a beginEntry.
    entry.crc = static_cast<uint32_t>(crc32_combine(entry.crc, run.crc, static_cast<z_off_t>(run.size)));
    entry.deflatedSize += run.data.size();
    entry.size += run.size;
    write(run.data);
}

void ZipWriter::endEntry() {
    const Entry& entry = m_entries.back();
    CheckSize(entry.size, "The part " + entry.name);
    CheckSize(m_written, "The workbook");
    if (m_failed) {
        return;
    }
    const std::string local = header(kLocalHeader, entry);
    const auto crcAt = static_cast<long>(entry.offset + kCrcOffset);
    // Overwrites the checksum and the two sizes, 4 bytes each: for an entry at 1000, bytes 1014 to
    // 1025. The last seek returns to the end, or the next entry would land on this one's data.
    m_failed = std::fseek(m_file, crcAt, SEEK_SET) != 0 ||
               std::fwrite(local.data() + kCrcOffset, 1, 12, m_file) != 12 ||
               std::fseek(m_file, 0, SEEK_END) != 0;
}

bool ZipWriter::finish() {
    ByteBuffer directory;
    for (const Entry& entry : m_entries) {
        directory.bytes(header(kCentralHeader, entry));
    }
    CheckSize(m_written + directory.size(), "The workbook");
    // Taken before the end record joins the same buffer, since the recorded size covers the
    // directory entries alone.
    const auto directorySize = static_cast<uint32_t>(directory.size());
    directory.u32(kEndOfCentralDirectory);
    directory.u16(0);  // this disk
    directory.u16(0);  // the directory's disk
    directory.u16(static_cast<uint16_t>(m_entries.size()));
    directory.u16(static_cast<uint16_t>(m_entries.size()));
    directory.u32(directorySize);
    // Nothing of the directory is written yet, so m_written is still the offset where it starts.
    directory.u32(static_cast<uint32_t>(m_written));
    directory.u16(0);  // comment
    write(directory.data());
    // Flushing brings out errors that buffered writes had not shown yet. The file stays open for
    // its owner to close.
    return !m_failed && std::fflush(m_file) == 0;
}

}  // namespace tallyforge
