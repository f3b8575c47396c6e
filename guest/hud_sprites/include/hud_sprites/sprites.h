#pragma once

// The sprite system's records and the services other subsystems use: the NPC sprite
// instances, the loaded NPC sprites, the player sprite slots, and the instance,
// animation, drawing and palette routines.
//
// Other subsystems reach these services through the lookup at their guest addresses
// (their typed calls, `call::npc_sprite_render` and the others, in calls/hud_sprites.h),
// so that the sprite system is found wherever its functions are declared and a
// replacement there is seen.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

namespace game {

// Describes raster `raster` of player sprite `sprite` in the record at `info` (raster,
// palette, width, height words); 1 when the sprite is loaded, else 0 (record untouched).
int32_t player_sprite_describe_raster(guest::Rdram rdram, guest::addr_t info, int32_t sprite, int32_t raster);
GUEST_PENDING(guest::kSection4, 0x802DE9D8, player_sprite_describe_raster)

inline constexpr int32_t kNpcSpriteInstances = 51;
inline constexpr int32_t kNpcSpriteIds = 234;
inline constexpr int32_t kPlayerSpriteSlots = 3;
inline constexpr int32_t kPlayerSpriteIds = 13;

struct NpcSpriteInstance : guest::Record<NpcSpriteInstance, 0x14> {
  using Record::Record;
  GUEST_FIELD(int32_t, sprite_id, 0x00);  // 0 = free
  GUEST_FIELD(uint32_t, components, 0x04);
  GUEST_FIELD(uint32_t, data, 0x08);      // the SpriteData it shows, shared by instances of one id
  GUEST_FIELD(int32_t, animation, 0x0C);  // palette override in bits 8..15, animation 0..7; -1 none
  GUEST_FIELD(int32_t, signal, 0x10);     // of the last update
};

struct PlayerSpriteSlot : guest::Record<PlayerSpriteSlot, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint32_t, components, 0x0);
  GUEST_FIELD(int32_t, animation, 0x4);  // -1 = none
  GUEST_FIELD(int32_t, signal, 0x8);
};

// The loaded sprite's header fields the services read.
struct SpriteData : guest::Record<SpriteData, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rasters, 0x00);
  GUEST_FIELD(uint32_t, palettes, 0x04);  // palette addresses, ended by 0xFFFFFFFF
  GUEST_FIELD(int32_t, component_count, 0x08);
  GUEST_FIELD(int32_t, palettes_per_set, 0x0C);
};

inline constexpr guest::GlobalArray<uint32_t, kPlayerSpriteIds> player_sprite_table{0x802DF548};
inline constexpr guest::Global<int32_t> current_player_sprite{0x802DF57C};
inline constexpr guest::Global<float> sprite_time_step{0x802DF4C0};
inline constexpr guest::GlobalRecordArray<PlayerSpriteSlot, kPlayerSpriteSlots> player_sprite_slots{0x802DF588};
inline constexpr guest::GlobalArray<uint32_t, kNpcSpriteIds> npc_sprite_table{0x802DF5B0};
inline constexpr guest::GlobalArray<uint8_t, kNpcSpriteIds> npc_sprite_counts{0x802DF958};
inline constexpr guest::GlobalRecordArray<NpcSpriteInstance, kNpcSpriteInstances> npc_sprite_instances{0x802DFA48};
inline constexpr guest::Global<int32_t> npc_sprite_highest_instance{0x802DF530};

// Sprite-word bits of the render calls.
inline constexpr uint32_t kSpriteTranslucent = 0x80000000;
inline constexpr uint32_t kSpriteYawIsRelative = 0x40000000;
inline constexpr uint32_t kSpriteOwnPalettes = 0x20000000;  // the palette list argument is used

int32_t npc_sprite_instantiate(guest::Rdram rdram, uint32_t animation, guest::addr_t animation_list);
uint32_t npc_sprite_animate(guest::Rdram rdram, int32_t instance, uint32_t animation, float speed);
int32_t npc_sprite_render(guest::Rdram rdram, uint32_t sprite, int32_t yaw, int32_t alpha, guest::addr_t palettes,
                          guest::addr_t matrix);
int32_t npc_sprite_get_signal(guest::Rdram rdram, int32_t instance);
int32_t npc_sprite_release(guest::Rdram rdram, int32_t instance);
void npc_sprite_apply_imgfx_simple(guest::Rdram rdram, int32_t instance, int32_t kind, int32_t a, int32_t b, int32_t c,
                                   int32_t d, int32_t flags);
guest::addr_t sprite_palette_list(guest::Rdram rdram, int32_t sprite_id);
int32_t sprite_palette_count(guest::Rdram rdram, int32_t sprite_id);
int32_t player_sprite_animate(guest::Rdram rdram, int32_t slot, uint32_t animation, float speed);
int32_t player_sprite_render(guest::Rdram rdram, uint32_t sprite, int32_t yaw, int32_t alpha, guest::addr_t palettes,
                             guest::addr_t matrix);
int32_t player_sprite_get_signal(guest::Rdram rdram, int32_t slot);

}  // namespace game
