// Sprite files: loading one from the sprite bank on the cartridge, decompressing it into
// the sprite heap and making its offsets addresses; cutting NPC sprite data down to the
// rasters a set of animations names; and the player raster cache, which reads the
// images of player rasters from the cartridge on demand.

#include <algorithm>
#include <cstdio>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "data/hud_sprites.h"
#include "guest/resident_sections.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"
#include "system_library/cartridge.h"
#include "system_library/memory.h"
#include "system_library/sdk.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

// No list a compaction walks is longer than this; a longer one is taken as unterminated.
constexpr uint32_t kListLimit = 0x1000;
// NPC rasters that a compaction can keep, and the palettes it copies.
constexpr int32_t kCompactedRasters = 100;
// The header of a sprite file, up to its first animation entry.
constexpr uint32_t kSpriteHeaderSize = 0x14;

HeapBlockHeader loading_heap(guest::Rdram rdram) { return HeapBlockHeader(rdram, data::kSpriteHeap); }

// The end of the heap block that holds `data`: every list of a sprite file lies in it.
guest::addr_t block_end(guest::Rdram rdram, guest::addr_t data) {
  return data + HeapBlockHeader(rdram, data - HeapBlockHeader::kSize).size();
}

// Adds `delta` to every entry of the list at `list` up to its end marker; `each` then
// sees every relocated entry. A list that runs past `end` is cut there.
template <class Each>
void relocate_list(guest::Rdram rdram, guest::addr_t list, uint32_t delta, guest::addr_t end, Each&& each) {
  for (guest::addr_t at = list; at >= list && at + 4 <= end; at += 4) {
    const guest::Field<uint32_t> entry(rdram, at);
    if (entry == kSpriteListEnd)
      return;
    entry = entry + delta;
    each(entry.get());
  }
  std::fprintf(stderr, "[WARN] sprite list at 0x%08X has no end marker in its file\n", list);
}

void relocate_list(guest::Rdram rdram, guest::addr_t list, uint32_t delta, guest::addr_t end) {
  relocate_list(rdram, list, delta, end, [](uint32_t) {});
}

guest::addr_t checked(guest::Rdram rdram, guest::addr_t block) {
  if (block == 0)
    sdk::pause_self(rdram);
  return block;
}

// Appends player sprite `index`'s raster words to the gathered array.
void gather_player_raster_words(guest::Rdram rdram, int32_t index) {
  data::player_raster_base(rdram, index) = data::player_raster_word_count(rdram);
  const uint32_t start = data::player_raster_start_index(rdram, index);
  const int32_t count = static_cast<int32_t>(data::player_raster_start_index(rdram, index + 1) - start);
  const uint32_t from =
      data::sprite_bank_directory(rdram, kSpriteBankPlayerRasters) + data::player_raster_header(rdram, 1) + 4 * start;
  call::load_rom_range(rdram, from, from + kPlayerRasterScratchSize, data::kPlayerRasterScratch);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t at = data::player_raster_word_count(rdram);
    if (4 * static_cast<uint32_t>(i) >= kPlayerRasterScratchSize || at >= kPlayerRasterWords) {
      std::fprintf(stderr, "[WARN] player sprite %d: raster words past %u dropped\n", index, at);
      return;
    }
    data::player_raster_words(rdram, static_cast<int32_t>(at)) =
        guest::load<uint32_t>(rdram, data::kPlayerRasterScratch + 4 * static_cast<uint32_t>(i));
    data::player_raster_word_count(rdram) = at + 1;
  }
}

}  // namespace

SpriteData sprite_load_data(guest::Rdram rdram, int32_t file, int32_t player, int32_t from_top) {
  const uint32_t table =
      data::sprite_bank_directory(rdram, player != 0 ? kSpriteBankPlayerSprites : kSpriteBankNpcSprites);
  const uint32_t entry = table + 4 * static_cast<uint32_t>(file);
  call::load_rom_range(rdram, entry, entry + 8, data::kSpriteFileOffsets);
  const uint32_t start = guest::load<uint32_t>(rdram, data::kSpriteFileOffsets);
  const uint32_t end = guest::load<uint32_t>(rdram, data::kSpriteFileOffsets + 4);
  if (end < start + LzAssetHeader::kSize) {
    std::fprintf(stderr, "[WARN] sprite file %d of %s sprites is empty\n", file, player != 0 ? "player" : "NPC");
    return SpriteData(rdram, 0);
  }
  const uint32_t size = (end - start + 7) & ~7u;
  const guest::addr_t packed = checked(rdram, call::general_heap_alloc(rdram, size));
  call::load_rom_range(rdram, table + start, table + start + size, packed);
  const LzAssetHeader asset(rdram, packed);
  const uint32_t decoded = asset.decoded_size();
  if (decoded < kSpriteHeaderSize) {
    std::fprintf(stderr, "[WARN] sprite file %d decodes to %u bytes, no sprite\n", file, decoded);
    call::general_heap_free(rdram, packed);
    return SpriteData(rdram, 0);
  }
  const guest::addr_t base =
      checked(rdram, from_top != 0 ? call::heap_alloc_from_top(rdram, loading_heap(rdram), decoded)
                                   : call::heap_alloc_best_fit(rdram, loading_heap(rdram), decoded));
  call::decode_lz_asset(rdram, asset, base);
  call::general_heap_free(rdram, packed);

  const SpriteData data(rdram, base);
  const guest::addr_t end_of_data = block_end(rdram, base);
  data.rasters() += base;
  relocate_list(rdram, data.rasters(), base, end_of_data, [&](uint32_t raster) {
    if (player == 0 && raster >= base && raster + SpriteRaster::kSize <= end_of_data)
      SpriteRaster(rdram, raster).image() += base;
  });
  if (player != 0)
    gather_player_raster_words(rdram, file);
  data.palettes() += base;
  relocate_list(rdram, data.palettes(), base, end_of_data);
  call::sprite_relocate_animations(rdram, 0, 0, data);
  return data;
}
GUEST_FUNCTION(guest::kSection4, 0x802DEB0C, sprite_load_data)

// Each animation, each of its tracks and each track's command list move from file
// offset `base` to the data's address.
void sprite_relocate_animations(guest::Rdram rdram, uint32_t, uint32_t base, SpriteData data) {
  const uint32_t delta = (data.address() & ~3u) - (base & ~3u);
  const guest::addr_t end = block_end(rdram, data.address());
  relocate_list(rdram, data.animation(0).address(), delta, end, [&](guest::addr_t animation) {
    relocate_list(rdram, animation, delta, end, [&](guest::addr_t track) {
      if (track >= data.address() && track + SpriteAnimTrack::kSize <= end)
        SpriteAnimTrack(rdram, track).commands() += delta;
    });
  });
}
GUEST_FUNCTION(guest::kSection4, 0x802DEAA0, sprite_relocate_animations)

void sprite_rom_init(guest::Rdram rdram, int32_t entries, int32_t buffer_size) {
  call::load_rom_range(rdram, kSpriteBankRom, kSpriteBankRom + 12, data::sprite_bank_directory.address);
  for (int32_t i = 0; i < 3; ++i)
    data::sprite_bank_directory(rdram, i) += kSpriteBankRom;
  data::player_raster_cache_count(rdram) = entries;
  data::player_raster_cache_buffer_size(rdram) = buffer_size;
  const uint32_t size = static_cast<uint32_t>(buffer_size);
  const guest::addr_t block =
      call::heap_alloc_best_fit(rdram, loading_heap(rdram), static_cast<uint32_t>(entries) * size);
  for (int32_t i = 0; i < kPlayerRasterCacheEntries; ++i) {
    const PlayerRasterCacheEntry entry = player_raster_cache(rdram, i);
    entry.state() = 0;
    entry.raster() = 0;
    entry.sprite() = 0xFF;
    entry.buffer() = block + static_cast<uint32_t>(i) * size;
  }
  for (int32_t i = 0; i < kPlayerSpriteIds; ++i)
    data::player_raster_base(rdram, i) = 0;
  data::player_raster_word_count(rdram) = 0;
  const uint32_t area = data::sprite_bank_directory(rdram, kSpriteBankPlayerRasters);
  call::load_rom_range(rdram, area, area + 12, data::player_raster_header.address);
  const uint32_t index = area + data::player_raster_header(rdram, 0);
  call::load_rom_range(rdram, index, index + 4 * (kPlayerSpriteIds + 1), data::player_raster_start_index.address);
}
GUEST_FUNCTION(guest::kSection4, 0x802DED60, sprite_rom_init)

guest::addr_t player_raster_cache_get(guest::Rdram rdram, int32_t raster, int32_t sprite) {
  int32_t free = -1;
  const int32_t count = std::min(data::player_raster_cache_count(rdram).get(), kPlayerRasterCacheEntries);
  for (int32_t i = 0; i < count; ++i) {
    const PlayerRasterCacheEntry entry = player_raster_cache(rdram, i);
    if (entry.state() == 0) {
      if (free == -1)
        free = i;
    } else if (entry.raster() == raster && entry.sprite() == sprite) {
      entry.state() = 2;
      return entry.buffer();
    }
  }
  if (free == -1 || sprite < 0 || sprite >= kPlayerSpriteIds)
    return 0;
  const PlayerRasterCacheEntry entry = player_raster_cache(rdram, free);
  const uint32_t at = data::player_raster_base(rdram, sprite) + static_cast<uint32_t>(raster);
  if (at >= static_cast<uint32_t>(kPlayerRasterWords))
    return 0;
  entry.state() = 2;
  entry.raster() = raster;
  entry.sprite() = sprite;
  const uint32_t word = data::player_raster_words(rdram, static_cast<int32_t>(at));
  // An image larger than a buffer is cut to it: the buffers lie side by side.
  const uint32_t size =
      std::min((word >> 16) & 0xFFF0, static_cast<uint32_t>(data::player_raster_cache_buffer_size(rdram)));
  call::rom_read(rdram, data::sprite_bank_directory(rdram, kSpriteBankPlayerRasters) + (word & 0xFFFFF), entry.buffer(),
                 size);
  return entry.buffer();
}

void player_raster_cache_age(guest::Rdram rdram) {
  imgfx_frame_update(rdram);
  const int32_t count = std::min(data::player_raster_cache_count(rdram).get(), kPlayerRasterCacheEntries);
  for (int32_t i = 0; i < count; ++i) {
    const PlayerRasterCacheEntry entry = player_raster_cache(rdram, i);
    if (entry.state() != 0)
      entry.state() -= 1;
  }
}

namespace {

// Marks the rasters the raster commands of the chosen animations' tracks name.
void mark_used_rasters(guest::Rdram rdram, SpriteData data, guest::addr_t animations,
                       bool (&used)[kCompactedRasters + 1]) {
  int32_t animation_count = 0;
  while (animation_count < static_cast<int32_t>(kListLimit) && data.animation(animation_count) != kSpriteListEnd)
    ++animation_count;
  for (uint32_t a = 0; a < kListLimit; ++a) {
    const uint32_t word = guest::load<uint32_t>(rdram, animations + 4 * a);
    if (word == kSpriteListEnd)
      break;
    if (static_cast<int32_t>(word & 0xFF) >= animation_count)
      continue;
    const guest::addr_t tracks = data.animation(static_cast<int32_t>(word & 0xFF));
    for (uint32_t t = 0; t < kListLimit; ++t) {
      const uint32_t track_address = guest::load<uint32_t>(rdram, tracks + 4 * t);
      if (track_address == kSpriteListEnd)
        break;
      const SpriteAnimTrack track(rdram, track_address);
      const int32_t commands = track.length() / 2;
      for (int32_t i = 0; i < commands;) {
        const uint16_t c = guest::load<uint16_t>(rdram, track.commands() + 2 * static_cast<uint32_t>(i));
        switch (c & 0xF000) {
          case 0x1000:
            if ((c & 0xFF) < kCompactedRasters)
              used[c & 0xFF] = true;
            i += 1;
            break;
          case 0x3000:
            i += 4;
            break;
          case 0x4000:
            i += 3;
            break;
          case 0x5000:
          case 0x7000:
            i += 2;
            break;
          default:
            i += 1;
            break;
        }
      }
    }
  }
}

}  // namespace

// Keeps only the rasters the chosen animations name, moved together to the front of the
// raster area; a raster no animation names is replaced by the last one kept, so that a
// later command naming it still draws a valid image. When no animation names any raster
// the first is kept.
void npc_sprite_keep_used_rasters(guest::Rdram rdram, SpriteData data, guest::addr_t animations) {
  bool used[kCompactedRasters + 1] = {};
  mark_used_rasters(rdram, data, animations, used);
  const guest::addr_t list = data.rasters();
  int32_t length = 0;
  while (length < kCompactedRasters &&
         guest::load<uint32_t>(rdram, list + 4 * static_cast<uint32_t>(length)) != kSpriteListEnd)
    ++length;
  if (length == 0)
    return;
  if (std::find(used, used + length, true) == used + length)
    used[0] = true;

  guest::addr_t dest = SpriteRaster(rdram, guest::load<uint32_t>(rdram, list)).image();
  guest::addr_t last = 0;
  int32_t stop = 0;
  for (; stop < kCompactedRasters; ++stop) {
    const guest::Field<uint32_t> entry(rdram, list + 4 * static_cast<uint32_t>(stop));
    if (entry == kSpriteListEnd)
      break;
    if (!used[stop])
      continue;
    const SpriteRaster raster(rdram, entry);
    const uint32_t size = static_cast<uint32_t>(raster.width() * raster.height() / 2);
    if (raster.image() != dest) {
      const guest::addr_t from = raster.image();
      raster.image() = dest;
      call::move_bytes(rdram, from, dest, size + SpriteRaster::kSize);
    }
    entry = dest + size;
    last = dest + size;
    dest += size + SpriteRaster::kSize;
  }
  used[stop] = true;

  const guest::addr_t new_list = dest;
  for (int32_t i = 0; i < kCompactedRasters; ++i) {
    const uint32_t old = guest::load<uint32_t>(rdram, list + 4 * static_cast<uint32_t>(i));
    guest::store<uint32_t>(rdram, dest, used[i] ? old : last);
    dest += 4;
    if (used[i] && old == kSpriteListEnd)
      break;
    if (i == kCompactedRasters - 1) {  // a full list gets its end marker all the same
      guest::store<uint32_t>(rdram, dest, kSpriteListEnd);
      dest += 4;
    }
  }
  data.rasters() = new_list;

  const guest::addr_t palettes = data.palettes();
  data.palettes() = dest;
  for (int32_t i = 0; i <= kCompactedRasters; ++i) {
    const uint32_t palette = guest::load<uint32_t>(rdram, palettes + 4 * static_cast<uint32_t>(i));
    guest::store<uint32_t>(rdram, dest, i == kCompactedRasters ? kSpriteListEnd : palette);
    dest += 4;
    if (palette == kSpriteListEnd)
      break;
  }
  call::heap_realloc(rdram, loading_heap(rdram), data.address(), dest - data.address());
}
GUEST_FUNCTION(guest::kSection4, 0x802DF00C, npc_sprite_keep_used_rasters)

guest::addr_t sprite_palette_list(guest::Rdram rdram, int32_t sprite_id) {
  if (sprite_id < 0 || sprite_id >= kNpcSpriteIds)
    return 0;
  const SpriteData data(rdram, data::npc_sprite_table(rdram, sprite_id));
  return data.is_null() ? 0 : data.palettes().get();
}
GUEST_FUNCTION(guest::kSection4, 0x802DEA40, sprite_palette_list)

int32_t sprite_palette_count(guest::Rdram rdram, int32_t sprite_id) {
  if (sprite_id < 0 || sprite_id >= kNpcSpriteIds)
    return -1;
  const SpriteData data(rdram, data::npc_sprite_table(rdram, sprite_id));
  return data.is_null() ? -1 : data.palettes_per_set().get();
}
GUEST_FUNCTION(guest::kSection4, 0x802DEA6C, sprite_palette_count)

}  // namespace game
