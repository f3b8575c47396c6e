#include "effects_maps/asset_archive.h"

#include <cstdio>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "guest/frame.h"
#include "guest/main_section.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

// The table of contents in a temporary block; the table has no count, so the search
// stops after its last entry.
struct Toc {
  guest::addr_t block;
  uint32_t entries;
};

Toc read_toc(guest::Rdram rdram) {
  guest::Frame frame(rdram);
  const ArchiveTocEntry first = frame.alloc<ArchiveTocEntry>();
  load_rom_range(rdram, kAssetArchiveRom, kAssetArchiveRom + ArchiveTocEntry::kSize, first.address());
  const uint32_t size = first.offset();
  const guest::addr_t block = game_alloc(rdram, size);
  load_rom_range(rdram, kAssetArchiveRom, kAssetArchiveRom + size, block);
  return {block, size / ArchiveTocEntry::kSize};
}

}  // namespace

guest::addr_t read_asset_from_archive(guest::Rdram rdram, guest::addr_t name, guest::addr_t unpacked_size) {
  const Toc toc = read_toc(rdram);
  const guest::Field<uint32_t> size_out(rdram, unpacked_size);
  for (uint32_t i = 0; i < toc.entries; ++i) {
    const ArchiveTocEntry entry(rdram, toc.block + i * ArchiveTocEntry::kSize);
    if (compare_strings(rdram, entry.address(), name) != 0)
      continue;
    size_out = entry.unpacked_size();
    const uint32_t start = kAssetArchiveRom + entry.offset();
    const guest::addr_t buffer = general_heap_alloc(rdram, entry.stored_size());
    load_rom_range(rdram, start, start + entry.stored_size(), buffer);
    game_free(rdram, toc.block);
    return buffer;
  }
  game_free(rdram, toc.block);
  std::fprintf(stderr, "[WARN] The asset archive holds no asset named \"%s\"\n", guest::read_string(rdram, name, 64).c_str());
  size_out = 0;
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005ACE8, read_asset_from_archive)

}  // namespace game
