// The sprite system's tables and its services for the player and the NPCs. First
// forms: the sprite heap, the sprite files and their drawing come with the sprite
// system; until then no sprite data is ever loaded, so the tables, the instances and
// their reference counts are kept, animations are recorded, and nothing is drawn.

#include "hud_sprites/sprites.h"

#include "guest/resident_sections.h"
#include "hud_sprites/hud_sprites.h"

namespace game {

namespace {

int32_t sprite_id_of(uint32_t animation) { return static_cast<int32_t>((animation >> 16) & 0x7FFF); }

}  // namespace

// Empties the player slots, the NPC sprite table and its counts, and every instance.
void sprites_init(guest::Rdram rdram, int32_t) {
  for (int32_t i = 0; i < kPlayerSpriteIds; ++i)
    player_sprite_table(rdram, i) = 0;
  for (int32_t i = 0; i < kPlayerSpriteSlots; ++i) {
    player_sprite_slots(rdram, i).components() = 0;
    player_sprite_slots(rdram, i).animation() = -1;
  }
  for (int32_t i = 0; i < kNpcSpriteIds; ++i) {
    npc_sprite_table(rdram, i) = 0;
    npc_sprite_counts(rdram, i) = 0;
  }
  for (int32_t i = 0; i < kNpcSpriteInstances; ++i) {
    const NpcSpriteInstance instance = npc_sprite_instances(rdram, i);
    instance.sprite_id() = 0;
    instance.components() = 0;
    instance.data() = 0;
    instance.animation() = -1;
    instance.signal() = 0;
  }
}
GUEST_FUNCTION(guest::kSection4, 0x802DD8F8, sprites_init)

// Takes the lowest free instance (-1 when all are in use) and counts it for its
// sprite id; the sprite's data is shared with the instances already showing it.
int32_t npc_sprite_instantiate(guest::Rdram rdram, uint32_t animation, guest::addr_t) {
  const int32_t id = sprite_id_of(animation);
  for (int32_t i = 0; i < kNpcSpriteInstances; ++i) {
    const NpcSpriteInstance instance = npc_sprite_instances(rdram, i);
    if (instance.sprite_id() != 0)
      continue;
    if (id < kNpcSpriteIds)
      npc_sprite_counts(rdram, id) += 1;
    instance.data() = id < kNpcSpriteIds ? npc_sprite_table(rdram, id).get() : 0;
    instance.components() = 0;
    instance.sprite_id() = id;
    instance.animation() = -1;
    if (i > npc_sprite_highest_instance(rdram))
      npc_sprite_highest_instance(rdram) = i;
    return i;
  }
  return -1;
}
GUEST_FUNCTION(guest::kSection4, 0x802DE0EC, npc_sprite_instantiate)

// Records the animation word (palette override and animation index); the animation's
// commands run once the sprite's data is loaded.
uint32_t npc_sprite_animate(guest::Rdram rdram, int32_t instance, uint32_t animation, float) {
  const NpcSpriteInstance record = npc_sprite_instances(rdram, instance & 0xFF);
  record.animation() = static_cast<int32_t>(animation & 0xFFFF);
  return 0;
}
GUEST_FUNCTION(guest::kSection4, 0x802DE2AC, npc_sprite_animate)

// Draws nothing without loaded sprite data: 0.
int32_t npc_sprite_render(guest::Rdram, uint32_t, int32_t, int32_t, guest::addr_t, guest::addr_t) { return 0; }
GUEST_FUNCTION(guest::kSection4, 0x802DE3D8, npc_sprite_render)

int32_t npc_sprite_get_signal(guest::Rdram rdram, int32_t instance) {
  return npc_sprite_instances(rdram, instance).signal();
}
GUEST_FUNCTION(guest::kSection4, 0x802DE5C8, npc_sprite_get_signal)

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
  npc_sprite_counts(rdram, id) -= 1;
  if (npc_sprite_counts(rdram, id) == 0)
    npc_sprite_table(rdram, id) = 0;
  instance.sprite_id() = 0;
  instance.components() = 0;
  instance.data() = 0;
  instance.animation() = -1;
  return 0;
}
GUEST_FUNCTION(guest::kSection4, 0x802DE5E8, npc_sprite_release)

// The image effects come with the image-effect system.
void npc_sprite_apply_imgfx_simple(guest::Rdram, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection4, 0x802DE894, npc_sprite_apply_imgfx_simple)

guest::addr_t sprite_palette_list(guest::Rdram rdram, int32_t sprite_id) {
  const SpriteData data(rdram, npc_sprite_table(rdram, sprite_id));
  return data.is_null() ? 0 : data.palettes().get();
}
GUEST_FUNCTION(guest::kSection4, 0x802DEA40, sprite_palette_list)

int32_t sprite_palette_count(guest::Rdram rdram, int32_t sprite_id) {
  const SpriteData data(rdram, npc_sprite_table(rdram, sprite_id));
  return data.is_null() ? -1 : data.palettes_per_set().get();
}
GUEST_FUNCTION(guest::kSection4, 0x802DEA6C, sprite_palette_count)

// Remembers the sprite the raster cache serves and the time step; with the sprite not
// loaded (player sprites come with the sprite files) nothing more happens and 0 is
// returned.
int32_t player_sprite_animate(guest::Rdram rdram, int32_t, uint32_t animation, float speed) {
  current_player_sprite(rdram) = static_cast<int32_t>((animation >> 16) & 0xFF) - 1;
  sprite_time_step(rdram) = speed * 2.0f;
  return 0;
}
GUEST_FUNCTION(guest::kSection4, 0x802DDA8C, player_sprite_animate)

int32_t player_sprite_render(guest::Rdram, uint32_t, int32_t, int32_t, guest::addr_t, guest::addr_t) { return 0; }
GUEST_FUNCTION(guest::kSection4, 0x802DDC40, player_sprite_render)

int32_t player_sprite_get_signal(guest::Rdram rdram, int32_t slot) { return player_sprite_slots(rdram, slot).signal(); }
GUEST_FUNCTION(guest::kSection4, 0x802DDEC4, player_sprite_get_signal)

}  // namespace game
