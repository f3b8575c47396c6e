// The sprite system: the sprite heap and its start-up, the loaded player and NPC
// sprites, the player slots, the NPC instances and their release, the component lists,
// the per-frame ageing of the caches and the small accessors other subsystems call.

#include "hud_sprites/sprites.h"

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/boot_core.h"
#include "data/hud_sprites.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "hud_sprites/imgfx.h"

namespace game {

namespace {

HeapBlockHeader sprite_heap(guest::Rdram rdram) { return HeapBlockHeader(rdram, data::kSpriteHeap); }

// The heap component lists come from while the switch is as it is now.
HeapBlockHeader component_heap(guest::Rdram rdram) {
  return data::sprite_component_heap_switch(rdram) != 0 ? HeapBlockHeader(rdram, data::kGeneralHeap)
                                                        : sprite_heap(rdram);
}

bool is_player_sprite_id(int32_t id) { return id >= 1 && id <= kPlayerSpriteIds; }

// Fills `info` from raster `n` of `data`, all but the image.
SpriteRaster describe_raster(guest::Rdram rdram, SpriteData data, SpriteRasterInfo info, int32_t n) {
  const SpriteRaster raster(rdram, guest::load<uint32_t>(rdram, data.rasters() + 4 * static_cast<uint32_t>(n)));
  info.width() = raster.width();
  info.height() = raster.height();
  info.palette() = guest::load<uint32_t>(rdram, data.palettes() + 4 * static_cast<uint32_t>(raster.default_palette()));
  return raster;
}

}  // namespace

// Re-creates the sprite heap and everything in it, in this order: the image-effect
// records, the player raster cache, the preloaded player sprites, the quad cache.
void sprites_init(guest::Rdram rdram, int32_t player_sprite_set) {
  data::sprite_component_heap_switch(rdram) = 0;
  call::heap_create(rdram, data::kSpriteHeap, kSpriteHeapSize);
  call::imgfx_init(rdram);
  for (int32_t i = 0; i < kPlayerSpriteIds; ++i)
    data::player_sprite_table(rdram, i) = 0;
  data::player_component_count(rdram) = 0;
  if ((game_status(rdram).character_flags() & 1) != 0)
    player_sprite_set = kSecondCharacterSpriteSet;
  const PlayerSpriteSetEntry set = player_sprite_sets(rdram, player_sprite_set);
  call::sprite_rom_init(rdram, set.cache_entries(), set.cache_buffer_size());
  const uint32_t mask = set.preload_mask();
  for (int32_t id = 1; id <= kPlayerSpriteIds; ++id) {
    if ((mask >> id & 1) != 0)
      player_sprite_load(rdram, id);
  }
  for (int32_t i = 0; i < kPlayerSpriteSlots; ++i) {
    player_sprite_slots(rdram, i).components() = 0;
    player_sprite_slots(rdram, i).animation() = -1;
  }
  for (int32_t i = 0; i < kNpcSpriteIds; ++i) {
    data::npc_sprite_table(rdram, i) = 0;
    data::npc_sprite_counts(rdram, i) = 0;
  }
  for (int32_t i = 0; i < kNpcSpriteInstances; ++i) {
    const NpcSpriteInstance instance = npc_sprite_instances(rdram, i);
    instance.sprite_id() = 0;
    instance.components() = 0;
    instance.data() = 0;
    instance.animation() = -1;
    instance.signal() = 0;
  }
  call::sprite_quad_cache_init(rdram);
}
GUEST_FUNCTION(guest::kSection4, 0x802DD8F8, sprites_init)

void sprites_frame_update(guest::Rdram rdram) {
  player_raster_cache_age(rdram);
  sprite_quad_cache_age(rdram);
}
GUEST_FUNCTION(guest::kSection4, 0x802DDA60, sprites_frame_update)

void player_sprite_load(guest::Rdram rdram, int32_t id) {
  const SpriteData data = call::sprite_load_data(rdram, id - 1, 1, 0);
  if (data.is_null())
    return;  // an empty file: the sprite stays unloaded
  data::player_sprite_table(rdram, id - 1) = data.address();
  if (data.component_count() > data::player_component_count(rdram))
    data::player_component_count(rdram) = data.component_count();
}

// One block: the n component addresses and -1, then the n 80-byte components.
guest::addr_t sprite_alloc_components(guest::Rdram rdram, int32_t count) {
  const uint32_t n = static_cast<uint32_t>(count);
  const guest::addr_t block =
      call::heap_alloc_best_fit(rdram, component_heap(rdram), (n + 1) * 4 + n * SpriteAnimComponent::kSize);
  for (uint32_t i = 0; i < n; ++i)
    guest::store<uint32_t>(rdram, block + 4 * i, block + (n + 1) * 4 + i * SpriteAnimComponent::kSize);
  guest::store<uint32_t>(rdram, block + 4 * n, kSpriteListEnd);
  return block;
}
GUEST_FUNCTION(guest::kSection4, 0x802DF2D8, sprite_alloc_components)

int32_t npc_sprite_get_signal(guest::Rdram rdram, int32_t instance) {
  return npc_sprite_instances(rdram, instance).signal();
}
GUEST_FUNCTION(guest::kSection4, 0x802DE5C8, npc_sprite_get_signal)

int32_t player_sprite_get_signal(guest::Rdram rdram, int32_t slot) { return player_sprite_slots(rdram, slot).signal(); }
GUEST_FUNCTION(guest::kSection4, 0x802DDEC4, player_sprite_get_signal)

// 0 once released; a free instance, or one of an id past the table, is left alone and
// its index returned. So is an index outside the 51 instances (a negative one is an NPC's
// countdown to its next try): its record would be the sprite counts before the table.
int32_t npc_sprite_release(guest::Rdram rdram, int32_t index) {
  if (index < 0 || index >= kNpcSpriteInstances)
    return index;
  const NpcSpriteInstance instance = npc_sprite_instances(rdram, index);
  const int32_t id = instance.sprite_id();
  if (id == 0 || id >= kNpcSpriteIds)
    return index;
  data::npc_sprite_counts(rdram, id) -= 1;
  if (const guest::addr_t list = instance.components(); list != 0) {
    for (guest::addr_t entry = list; guest::load<uint32_t>(rdram, entry) != kSpriteListEnd; entry += 4) {
      const SpriteAnimComponent component(rdram, guest::load<uint32_t>(rdram, entry));
      call::imgfx_free(rdram, component.effect() & 0xFF);
    }
  }
  if (data::npc_sprite_counts(rdram, id) == 0) {
    call::heap_free(rdram, sprite_heap(rdram), data::npc_sprite_table(rdram, id));
    data::npc_sprite_table(rdram, id) = 0;
  }
  if (instance.components() != 0)
    call::heap_free(rdram, component_heap(rdram), instance.components());
  instance.sprite_id() = 0;
  instance.components() = 0;
  instance.data() = 0;
  instance.animation() = -1;
  return 0;
}
GUEST_FUNCTION(guest::kSection4, 0x802DE5E8, npc_sprite_release)

guest::addr_t player_sprite_palette_list(guest::Rdram rdram, int32_t sprite_id) {
  if (!is_player_sprite_id(sprite_id))
    return 0;
  const SpriteData data(rdram, data::player_sprite_table(rdram, sprite_id - 1));
  return data.is_null() ? 0 : data.palettes().get();
}
GUEST_FUNCTION(guest::kSection4, 0x802DE0C0, player_sprite_palette_list)

// An id outside the table is not loaded.
int32_t npc_sprite_get_raster_info(guest::Rdram rdram, SpriteRasterInfo info, int32_t sprite_id, int32_t raster) {
  if (sprite_id < 0 || sprite_id >= kNpcSpriteIds)
    return 0;
  const SpriteData data(rdram, data::npc_sprite_table(rdram, sprite_id));
  if (data.is_null())
    return 0;
  info.image() = describe_raster(rdram, data, info, raster).image();
  return 1;
}
GUEST_FUNCTION(guest::kSection4, 0x802DE9D8, npc_sprite_get_raster_info)

// The image is the cache buffer that holds it for now (0 when the cache is full).
void player_sprite_get_raster_info(guest::Rdram rdram, SpriteRasterInfo info, int32_t sprite_id, int32_t raster) {
  if (!is_player_sprite_id(sprite_id))
    return;
  const SpriteData data(rdram, data::player_sprite_table(rdram, sprite_id - 1));
  if (data.is_null())
    return;
  describe_raster(rdram, data, info, raster);
  info.image() = player_raster_cache_get(rdram, raster, sprite_id - 1);
}
GUEST_FUNCTION(guest::kSection4, 0x802DE044, player_sprite_get_raster_info)

}  // namespace game
