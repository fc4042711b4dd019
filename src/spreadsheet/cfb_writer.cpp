// SPDX-License-Identifier: MIT
#include "spreadsheet/cfb_writer.h"

#include <cstdint>
#include <string_view>

#include "spreadsheet/biff_records.h"

namespace tallyforge {

namespace {

// Wraps a workbook stream in a compound file made of a header and 512-byte sectors. The layout is
// computed first, because the header and the tables name sectors by number; the parts are then
// appended in just the order the layout assumes. The FAT chains the stream's sectors, the DIFAT
// lists the FAT sectors that do not fit in the header, and the directory gives the stream's name,
// start and size.
constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kIdsPerSector = kSectorSize / 4;
constexpr uint32_t kHeaderDifatSlots = 109;
constexpr uint32_t kDifatSlotsPerSector = kIdsPerSector - 1;  // the last one links the next
constexpr uint32_t kMiniStreamCutoff = 4096;

// These marks sit at the top of the 32-bit range, above the sector numbers in use.
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

// Rounds up: 4097 bytes in sectors of 512 give 9. The sum before the division must fit in 32 bits.
uint32_t CeilDiv(uint32_t value, uint32_t divisor) {
    return (value + divisor - 1) / divisor;
}

// The stream's sectors come first, then the DIFAT, the FAT and the one directory sector.
struct SectorLayout {
    uint32_t stream = 0;
    uint32_t difat = 0;
    uint32_t fat = 0;

    uint32_t firstDifat() const { return stream; }
    uint32_t firstFat() const { return stream + difat; }
    uint32_t directory() const { return stream + difat + fat; }
    uint32_t total() const { return directory() + 1; }
};

// Repeats until a pass changes nothing. A stream of 4096 bytes takes 8 sectors; the first pass
// counts 9 with the directory and finds 1 FAT sector, the second counts 10 and finds 1 again, so
// the layout stands. DIFAT sectors appear once more than 109 FAT sectors are needed, that is above
// 109 * 128 = 13952 sectors.
SectorLayout LayoutFor(uint32_t streamSize) {
    SectorLayout layout;
    layout.stream = CeilDiv(streamSize, kSectorSize);
    // The FAT also maps its own sectors and the DIFAT's, so both grow until they cover all.
    for (;;) {
        const uint32_t fat = CeilDiv(layout.total(), kIdsPerSector);
        const uint32_t difat =
            fat <= kHeaderDifatSlots ? 0 : CeilDiv(fat - kHeaderDifatSlots, kDifatSlotsPerSector);
        if (fat == layout.fat && difat == layout.difat) {
            return layout;
        }
        layout.fat = fat;
        layout.difat = difat;
    }
}

// The number of the `index`-th FAT sector, or FREESECT past the last one.
uint32_t FatSector(const SectorLayout& layout, uint32_t index) {
    return index < layout.fat ? layout.firstFat() + index : kFreeSect;
}

// Writes 76 bytes of fields and 109 slots of 4 bytes, 512 in all, so sector 0 starts at offset
// 512.
void AppendHeader(ByteBuffer& file, const SectorLayout& layout) {
    file.bytes(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    file.zeros(16);     // CLSID
    file.u16(0x003E);   // minor version
    file.u16(0x0003);   // major version 3
    file.u16(0xFFFE);   // byte order
    file.u16(9);        // 512-byte sectors
    file.u16(6);        // 64-byte mini sectors
    file.zeros(6 + 4);  // reserved, directory sector count (0 in version 3)
    file.u32(layout.fat);
    file.u32(layout.directory());
    file.u32(0);  // transaction signature
    file.u32(kMiniStreamCutoff);
    file.u32(kEndOfChain);  // no mini FAT
    file.u32(0);
    file.u32(layout.difat > 0 ? layout.firstDifat() : kEndOfChain);
    file.u32(layout.difat);
    for (uint32_t i = 0; i < kHeaderDifatSlots; ++i) {
        file.u32(FatSector(layout, i));
    }
}

void AppendDifat(ByteBuffer& file, const SectorLayout& layout) {
    for (uint32_t sector = 0; sector < layout.difat; ++sector) {
        // The header covers FAT sectors 0 to 108, so the first DIFAT sector goes on at 109 and the
        // second at 236.
        const uint32_t first = kHeaderDifatSlots + sector * kDifatSlotsPerSector;
        for (uint32_t i = 0; i < kDifatSlotsPerSector; ++i) {
            file.u32(FatSector(layout, first + i));
        }
        file.u32(sector + 1 < layout.difat ? layout.firstDifat() + sector + 1 : kEndOfChain);
    }
}

void AppendFat(ByteBuffer& file, const SectorLayout& layout) {
    // Runs over every entry of the FAT sectors, not just those in use, so that the table fills
    // them. With 8 stream sectors, entries 0 to 6 point to the next one, 7 ends the chain, 8 is
    // the FAT itself, 9 the directory, and 10 to 127 are free.
    for (uint32_t sector = 0; sector < layout.fat * kIdsPerSector; ++sector) {
        if (sector + 1 < layout.stream) {
            file.u32(sector + 1);
        } else if (sector + 1 == layout.stream || sector == layout.directory()) {
            file.u32(kEndOfChain);
        } else if (sector >= layout.firstDifat() && sector < layout.firstFat()) {
            file.u32(kDifSect);
        } else if (sector >= layout.firstFat() && sector < layout.directory()) {
            file.u32(kFatSect);
        } else {
            file.u32(kFreeSect);
        }
    }
}

struct DirectoryEntry {
    std::u16string_view name;
    uint8_t type = 0;    // 0 unused, 2 stream, 5 root
    uint8_t colour = 0;  // 1 black
    uint32_t child = kNoStream;
    uint32_t start = 0;
    uint32_t size = 0;
};

// Each entry is 128 bytes long, which the directory sector's fill depends on.
void AppendDirectoryEntry(ByteBuffer& file, const DirectoryEntry& entry) {
    for (char16_t unit : entry.name) {
        file.u16(unit);
    }
    // The padding also supplies the terminating zero, so a name may have at most 31 code units.
    file.zeros(64 - 2 * entry.name.size());
    // Counted in bytes with the terminator: "Workbook" gives 2 * (8 + 1) = 18.
    file.u16(static_cast<uint16_t>(entry.name.empty() ? 0 : 2 * (entry.name.size() + 1)));
    file.u8(entry.type);
    file.u8(entry.colour);
    file.u32(kNoStream);  // left sibling
    file.u32(kNoStream);  // right sibling
    file.u32(entry.child);
    file.zeros(16 + 4 + 8 + 8);  // CLSID, state bits, creation and modification times
    file.u32(entry.start);
    file.u32(entry.size);
    // The upper half of the 64-bit size.
    file.u32(0);
}

}  // namespace

std::string CompoundFileWithWorkbook(std::string workbookStream) {
    if (workbookStream.size() < kMiniStreamCutoff) {
        workbookStream.resize(kMiniStreamCutoff, '\0');
    }
    const auto streamSize = static_cast<uint32_t>(workbookStream.size());
    const SectorLayout layout = LayoutFor(streamSize);

    ByteBuffer file;
    AppendHeader(file, layout);
    file.bytes(workbookStream);
    // Fills the last sector, so that the next part starts on a sector boundary: 5000 bytes take 10
    // sectors and get 120 zeros.
    file.zeros(layout.stream * kSectorSize - streamSize);
    AppendDifat(file, layout);
    AppendFat(file, layout);
    // The child is the directory index 1, so the Workbook entry has to come second. There is no
    // mini stream, hence no start sector and size 0.
    AppendDirectoryEntry(file, {u"Root Entry", 5, 1, 1, kEndOfChain, 0});
    AppendDirectoryEntry(file, {u"Workbook", 2, 1, kNoStream, 0, streamSize});
    // Two unused entries complete the sector: 4 * 128 = 512 bytes.
    AppendDirectoryEntry(file, {});
    AppendDirectoryEntry(file, {});
    return file.take();
}

}  // namespace tallyforge
