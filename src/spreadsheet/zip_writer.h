#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace tallyforge {

// One file of a zip archive, its data deflated.
struct ZipEntry {
    std::string name;
    std::string deflated;
    uint32_t crc = 0;
    uint64_t size = 0;  // before deflating
};

// Deflates data handed over in pieces into one entry.
class Deflater {
public:
    Deflater(std::string name, int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void add(std::string_view data);
    ZipEntry finish();

private:
    void deflateInput(std::string_view data, int flush);

    z_stream m_stream{};
    ZipEntry m_entry;
};

// The entries one after the other, then the central directory. Returns false when the file
// could not be written. The archive carries no times, so the same entries give the same bytes.
// Throws Error when an entry or the archive outgrows the 4 GiB of a zip file without its
// 64-bit extension.
bool WriteZip(std::FILE* file, const std::vector<ZipEntry>& entries);

}  // namespace tallyforge
