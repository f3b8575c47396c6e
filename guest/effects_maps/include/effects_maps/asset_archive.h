#pragma once

// The cartridge's archive of named assets (room shapes, collision, textures,
// backgrounds): a table of contents of fixed-size named entries, then the assets, most
// of them packed in the game's LZ format. The table is read from the cartridge anew on
// every call.

#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr uint32_t kAssetArchiveRom = 0x1E40020;

struct ArchiveTocEntry : guest::Record<ArchiveTocEntry, 28> {
  using Record::Record;
  static constexpr uint32_t kNameSize = 16;  // NUL-terminated, at most 15 characters
  GUEST_ARRAY(uint8_t, name, 0x00, kNameSize);
  GUEST_FIELD(uint32_t, offset, 0x10);  // from the archive's start; the first entry's is the table's size
  GUEST_FIELD(uint32_t, stored_size, 0x14);
  GUEST_FIELD(uint32_t, unpacked_size, 0x18);
};

// A new general-heap block holding the named asset's stored bytes (the caller frees
// it); its unpacked size goes to the word at `unpacked_size`. A name that is not in the
// table is reported on standard error and stops the calling guest thread for good.
guest::addr_t read_asset_from_archive(guest::Rdram rdram, guest::addr_t name, guest::addr_t unpacked_size);
// The named asset's cartridge address; its stored size goes to the word at
// `stored_size`. An unknown name is reported and stops the thread as above.
uint32_t locate_asset_in_archive(guest::Rdram rdram, guest::addr_t name, guest::addr_t stored_size);

}  // namespace game
