// SPDX-License-Identifier: MIT
#include "spreadsheet/cfb_writer.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "spreadsheet/workbook_readback.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

// Puts the number together from its highest byte down, as the file stores it lowest byte first.
// The cast keeps bytes of 0x80 and above from being sign-extended into the result.
uint32_t HeaderField(const std::string& file, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(file.at(offset + i));
    }
    return value;
}

TEST(CfbWriterTest, StreamReadsBackWhateverFatAndDifatItNeeds) {
    struct Case {
        const char* name;
        size_t streamSize;
        // Expected header field at 0x48. For 16,500,000 bytes, 32,227 stream sectors need 254 FAT
        // sectors; the header lists 109, and the other 145 exceed the 127 that fit in one DIFAT
        // sector.
        uint32_t difatSectors;
    };
    // 109 FAT sectors listed in the header map 13,952 sectors: 13,842 of the stream, the
    // FAT itself and the directory.
    const Case cases[] = {
        {"short stream padded to 4096 bytes", 10, 0},
        {"one FAT sector", 4096 * 3 + 1, 0},
        {"largest stream without DIFAT", 13842 * 512, 0},
        {"one byte more needs a DIFAT sector", 13842 * 512 + 1, 1},
        {"two DIFAT sectors", 16'500'000, 2},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stream(c.streamSize, '\0');
        for (size_t i = 0; i < stream.size(); ++i) {
            stream[i] = static_cast<char>((i * 7 + i / 512) & 0xFF);  // every sector differs
        }
        const std::string file = CompoundFileWithWorkbook(stream);
        EXPECT_EQ(HeaderField(file, 0x48), c.difatSectors);
        const std::string path = folder.write("file.cfb", file);

        std::vector<std::string> log;
        const std::string readBack = testing::ReadWorkbookStream(path, log);
        EXPECT_EQ(log, std::vector<std::string>{});
        // A short stream is padded with zeros in the file, so the 10-byte case must read back as
        // 4096 bytes; longer streams keep their size.
        stream.resize(std::max<size_t>(stream.size(), 4096), '\0');
        EXPECT_EQ(readBack.size(), stream.size());
        // Compared as a bool so that a mismatch does not print megabytes of bytes.
        EXPECT_TRUE(readBack == stream);
    }
}

}  // namespace
}  // namespace tallyforge
