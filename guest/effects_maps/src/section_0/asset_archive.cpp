#include "effects_maps/asset_archive.h"

#include <cstdio>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"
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
  call::load_rom_range(rdram, kAssetArchiveRom, kAssetArchiveRom + ArchiveTocEntry::kSize, first.address());
  const uint32_t size = first.offset();
  const guest::addr_t block = call::game_alloc(rdram, size);
  call::load_rom_range(rdram, kAssetArchiveRom, kAssetArchiveRom + size, block);
  return {block, size / ArchiveTocEntry::kSize};
}

// Runs `found` on the named entry of the table and returns its result. The table has no
// count, so the search ends after its last entry: a name that is not in it is reported
// in one line and stops the calling thread for good, as any other missing record does.
template <class Found>
uint32_t with_asset(guest::Rdram rdram, guest::addr_t name, Found found) {
  const Toc toc = read_toc(rdram);
  for (uint32_t i = 0; i < toc.entries; ++i) {
    const ArchiveTocEntry entry(rdram, toc.block + i * ArchiveTocEntry::kSize);
    if (call::compare_strings(rdram, entry.address(), name) == 0) {
      const uint32_t result = found(entry);
      call::game_free(rdram, toc.block);
      return result;
    }
  }
  call::game_free(rdram, toc.block);
  std::fprintf(stderr, "[WARN] The asset archive holds no asset named \"%s\"\n",
               guest::read_string(rdram, name, 64).c_str());
  sdk::pause_self(rdram);
}

}  // namespace

guest::addr_t read_asset_from_archive(guest::Rdram rdram, guest::addr_t name, guest::addr_t unpacked_size) {
  return with_asset(rdram, name, [&](ArchiveTocEntry entry) {
    guest::store<uint32_t>(rdram, unpacked_size, entry.unpacked_size());
    const uint32_t start = kAssetArchiveRom + entry.offset();
    const guest::addr_t buffer = call::general_heap_alloc(rdram, entry.stored_size());
    call::load_rom_range(rdram, start, start + entry.stored_size(), buffer);
    return buffer;
  });
}
GUEST_FUNCTION(guest::kMainSection, 0x8005ACE8, read_asset_from_archive)

uint32_t locate_asset_in_archive(guest::Rdram rdram, guest::addr_t name, guest::addr_t stored_size) {
  return with_asset(rdram, name, [&](ArchiveTocEntry entry) {
    guest::store<uint32_t>(rdram, stored_size, entry.stored_size());
    return kAssetArchiveRom + entry.offset();
  });
}
GUEST_FUNCTION(guest::kMainSection, 0x8005ADD0, locate_asset_in_archive)

}  // namespace game
