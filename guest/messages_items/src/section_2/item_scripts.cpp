// The item scripts, which pick each entity's icon frames, with the loader that makes
// their rasters and palettes resident in the HUD caches, and the sparkle scripts of the
// one item that twinkles.

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "game_data/game_status.h"
#include "game_data/hud_elements.h"
#include "guest/resident_sections.h"
#include "item_entity_shared.h"
#include "messages_items/item_entities.h"

namespace game {

namespace {

// The bytes of the HUD graphics buffer the caches may fill.
constexpr uint32_t kHudGraphicsLimit = 0x10FFF;
constexpr uint8_t kEndedScriptRetry = 60;
// Commands one step runs at most: a script that loops without a frame holds instead of hanging.
constexpr int32_t kScriptStepBound = 1024;

bool in_battle(guest::Rdram rdram) { return game_status(rdram).in_battle() != 0; }

// The cache index of the bytes at `offset` in the list, loading them on a miss.
int32_t cache_icon_bytes(guest::Rdram rdram, guest::addr_t list, int32_t offset, uint32_t size) {
  for (int32_t index = 0; index < kHudImageCacheEntries; ++index) {
    const HudCacheEntry entry(rdram, list + HudCacheEntry::kSize * static_cast<uint32_t>(index));
    if (entry.key() == offset)
      return index;
    if (entry.key() != -1)
      continue;
    const guest::Field<uint32_t> used(rdram, data::hud_buffer_counter(rdram));
    entry.key() = offset;
    entry.address() = data::hud_image_buffer(rdram) + used;
    if (used + size > kHudGraphicsLimit)
      item_entity_fatal(rdram, "The HUD graphics buffer cannot hold another item icon");
    call::rom_read(rdram, kHudImageArea + static_cast<uint32_t>(offset), entry.address(), size);
    used = used + size;
    return index;
  }
  item_entity_fatal(rdram, "The HUD graphics caches hold no free entry for an item icon");
}

// The world index in the low half of an index word; in battle the battle index in the high half.
void store_cache_index(guest::Rdram rdram, guest::addr_t word, int32_t index) {
  const uint32_t old = guest::load<uint32_t>(rdram, word);
  guest::store<uint32_t>(
      rdram, word,
      in_battle(rdram) ? (static_cast<uint32_t>(index) << 16) + (old & 0xFFFF) : static_cast<uint32_t>(index));
}

uint8_t cache_index_of(guest::Rdram rdram, guest::addr_t word) {
  const uint32_t value = guest::load<uint32_t>(rdram, word);
  return static_cast<uint8_t>(in_battle(rdram) ? value >> 16 : value);
}

}  // namespace

void item_entity_load(guest::Rdram rdram, ItemEntity e) {
  const guest::addr_t script =
      guest::load<uint32_t>(rdram, data::kItemScriptTable + 4u * static_cast<uint32_t>(e.item_id()));
  e.script_pos() = script;
  e.script_loop_start() = script;
  const uint32_t raster_size =
      (e.flags() & kItemEntityLargeIcon) != 0 ? kItemIconLargeRasterBytes : kItemIconRasterBytes;
  for (guest::addr_t pos = script;;) {
    const uint32_t op = guest::load<uint32_t>(rdram, pos);
    if (op == kItemScriptEnd)
      break;
    if (op == kItemScriptFrame) {
      const int32_t raster = guest::load<int32_t>(rdram, pos + 8);
      const int32_t palette = guest::load<int32_t>(rdram, pos + 12);
      store_cache_index(rdram, pos + 16, cache_icon_bytes(rdram, data::hud_raster_cache(rdram), raster, raster_size));
      store_cache_index(rdram, pos + 20,
                        cache_icon_bytes(rdram, data::hud_palette_cache(rdram), palette, kItemIconPaletteBytes));
      pos += 24;
    } else if (op == kItemScriptRandomRestart) {
      pos += 12;
    } else {
      pos += 4;  // restart, loop start, and a word that is no opcode
    }
  }
  call::item_entity_update(rdram, e);
}
GUEST_FUNCTION(guest::kSection2, 0x80131128, item_entity_load)

void item_entity_update(guest::Rdram rdram, ItemEntity e) {
  e.script_timer() = static_cast<uint8_t>(e.script_timer() - 1);
  if (e.script_timer() != 0)
    return;
  for (int32_t step = 0; step < kScriptStepBound; ++step) {
    const guest::addr_t pos = e.script_pos();
    switch (guest::load<uint32_t>(rdram, pos)) {
      case kItemScriptEnd:
        e.script_timer() = kEndedScriptRetry;
        return;
      case kItemScriptFrame:
        e.script_timer() = static_cast<uint8_t>(guest::load<uint32_t>(rdram, pos + 4));
        e.raster_index() = cache_index_of(rdram, pos + 16);
        e.palette_index() = cache_index_of(rdram, pos + 20);
        e.script_pos() = pos + 24;
        return;
      case kItemScriptRestart:
        e.script_pos() = e.script_loop_start();
        break;
      case kItemScriptLoopStart:
        e.script_pos() = e.script_loop_start() = pos + 4;
        break;
      case kItemScriptRandomRestart: {
        const int32_t range = guest::load<int32_t>(rdram, pos + 4);
        const int32_t threshold = guest::load<int32_t>(rdram, pos + 8);
        e.script_pos() = call::random_number(rdram, range) < threshold ? e.script_loop_start() : pos + 12;
        break;
      }
      default:
        // No command: the script holds here, as after its end.
        e.script_timer() = kEndedScriptRetry;
        return;
    }
  }
  e.script_timer() = kEndedScriptRetry;
}
GUEST_FUNCTION(guest::kSection2, 0x80131DD4, item_entity_update)

void item_entity_set_sparkle_script(guest::Rdram, ItemEntity e, guest::addr_t script) {
  e.sparkle_script_pos() = script;
  e.sparkle_loop_start() = script;
  e.sparkle_timer() = 1;
}
GUEST_FUNCTION(guest::kSection2, 0x801309F0, item_entity_set_sparkle_script)

int32_t sparkle_script_step(guest::Rdram rdram, ItemEntity e) {
  const guest::addr_t pos = e.sparkle_script_pos();
  const auto arg = [&](uint32_t n) { return guest::load<int32_t>(rdram, pos + 4 * n); };
  switch (guest::load<uint32_t>(rdram, pos)) {
    case kSparkleScriptFrame:
      e.sparkle_timer() = arg(1);
      e.sparkle_frame() = arg(2);
      e.sparkle_script_pos() = pos + 12;
      return 0;
    case kSparkleScriptRestart:
      e.sparkle_script_pos() = e.sparkle_loop_start();
      return 1;
    case kSparkleScriptLoopStart:
      e.sparkle_script_pos() = e.sparkle_loop_start() = pos + 4;
      return 1;
    case kSparkleScriptSkip:
      e.sparkle_script_pos() = pos + 8;
      return 1;
    case kSparkleScriptImage:
      e.sparkle_timer() = arg(1);
      e.sparkle_raster() = static_cast<uint32_t>(arg(2));
      e.sparkle_palette() = static_cast<uint32_t>(arg(3));
      e.sparkle_width() = arg(4);
      e.sparkle_height() = arg(5);
      e.sparkle_script_pos() = pos + 24;
      return 0;
    default:
      return 0;  // the end, the halts and any other opcode stay where they are
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80130A04, sparkle_script_step)

void item_entity_update_sparkles(guest::Rdram rdram, ItemEntity e) {
  e.sparkle_timer() -= 1;
  if (e.sparkle_timer() <= 0)
    for (int32_t step = 0; step < kScriptStepBound && call::sparkle_script_step(rdram, e) != 0; ++step) {
    }
}
GUEST_FUNCTION(guest::kSection2, 0x80130ACC, item_entity_update_sparkles)

}  // namespace game
