// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace tallyforge {

// A run of raw deflate data and what it was made from. The runs of one entry are made apart,
// each ending on a byte boundary, and joined in order.
struct DeflatedRun {
    std::string data;
    uint32_t crc = 0;   // of the data before deflating
    uint64_t size = 0;  // before deflating
};

// Deflates data handed over in pieces into one run.
class Deflater {
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void add(std::string_view data);
    // The run, ended as the last of its entry or so that another run can follow.
    DeflatedRun finish(bool lastOfEntry);

private:
    void deflateInput(std::string_view data, int flush);

    z_stream m_stream{};
    DeflatedRun m_run;
};

// Writes a zip archive of deflated entries, each of one or more runs, and then its central
// directory. The archive carries no times, so the same runs give the same bytes. Throws Error
// when an entry or the archive outgrows the 4 GiB of a zip file without its 64-bit extension.
class ZipWriter {
public:
    explicit ZipWriter(std::FILE* file) : m_file(file) {}

    void beginEntry(std::string name);
    void add(const DeflatedRun& run);
    void endEntry();
    // False when the file could not be written in full.
    bool finish();

private:
    struct Entry {
        std::string name;
        uint64_t offset = 0;  // of its local header
        uint32_t crc = 0;
        uint64_t deflatedSize = 0;
        uint64_t size = 0;
    };

    void write(std::string_view bytes);
    std::string header(uint32_t signature, const Entry& entry) const;

    std::FILE* m_file;
    bool m_failed = false;
    uint64_t m_written = 0;
    std::vector<Entry> m_entries;
};

// A whole text as one entry's one run.
DeflatedRun Deflated(std::string_view text, int level);

}  // namespace tallyforge
