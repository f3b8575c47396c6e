#pragma once

// The sprite system's records and the services other subsystems use: the sprite heap,
// the loaded player and NPC sprites, the player sprite slots, the NPC sprite instances,
// the component lists and their animation, the player raster cache and the quad cache,
// and the drawing of sprites.
//
// Other subsystems reach these services through the lookup at their guest addresses
// (their typed calls, `call::npc_sprite_render` and the others, in calls/hud_sprites.h),
// so that the sprite system is found wherever its functions are declared and a
// replacement there is seen.

#include "data/hud_sprites.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kNpcSpriteInstances = 51;
inline constexpr int32_t kNpcSpriteIds = 234;
inline constexpr int32_t kPlayerSpriteSlots = 3;
inline constexpr int32_t kPlayerSpriteIds = 13;
// Ends the raster, palette and animation lists and each animation's track list.
inline constexpr uint32_t kSpriteListEnd = 0xFFFFFFFF;

// The sprite heap: a heap of the game's kind, re-created by every sprites_init, which
// holds the sprite data, component lists, the image-effect records and vertex buffers,
// the player raster cache and the quad cache.
GUEST_DATA(guest::kNoSection, 0x8034F800, kSpriteHeap, guest::addr_t)
inline constexpr uint32_t kSpriteHeapSize = 0x40000;
// Non-zero: component lists come from the general heap instead of the sprite heap.
GUEST_DATA(guest::kNoSection, 0x802DF524, sprite_component_heap_switch, guest::Global<int32_t>)

// A decompressed sprite file; the loader makes every offset an address.
struct SpriteData : guest::Record<SpriteData, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rasters, 0x00);   // SpriteRaster addresses, ended by kSpriteListEnd
  GUEST_FIELD(uint32_t, palettes, 0x04);  // palette addresses (16 RGBA 5-5-5-1 colours each)
  GUEST_FIELD(int32_t, component_count, 0x08);
  GUEST_FIELD(int32_t, palettes_per_set, 0x0C);
  // Animation i's track list; the list ends with kSpriteListEnd.
  guest::Field<uint32_t> animation(int32_t i) const { return field<uint32_t>(0x10 + 4 * static_cast<uint32_t>(i)); }
};

struct SpriteRaster : guest::Record<SpriteRaster, 8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, image, 0x0);  // 4-bit colour indices, width / 2 bytes a row
  GUEST_FIELD(uint8_t, width, 0x4);
  GUEST_FIELD(uint8_t, height, 0x5);
  GUEST_FIELD(int8_t, default_palette, 0x6);
  GUEST_FIELD(int8_t, quad_hint, 0x7);  // the quad last drawn with, -1 none
};

// What callers that draw a sprite raster themselves are told of it.
struct SpriteRasterInfo : guest::Record<SpriteRasterInfo, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, image, 0x0);
  GUEST_FIELD(uint32_t, palette, 0x4);
  GUEST_FIELD(int32_t, width, 0x8);
  GUEST_FIELD(int32_t, height, 0xC);
};

// One component's track of an animation.
struct SpriteAnimTrack : guest::Record<SpriteAnimTrack, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint32_t, commands, 0x0);  // 16-bit command words
  GUEST_FIELD(int16_t, length, 0x4);     // in bytes
  GUEST_FIELD(int16_t, base_x, 0x6);
  GUEST_FIELD(int16_t, base_y, 0x8);
  GUEST_FIELD(int16_t, base_z, 0xA);
};
// The same record under the name the animation interpreter gives it.
using SpriteAnimComponentData = SpriteAnimTrack;

struct SpriteAnimComponent : guest::Record<SpriteAnimComponent, 0x50> {
  using Record::Record;
  GUEST_FIELD(int32_t, active, 0x00);
  // Low halfword: the last parent command (0x81nn: attached to component nn when bits
  // 8..11 are 1); bits 16..23: the last signal value this component set.
  GUEST_FIELD(uint32_t, properties, 0x04);
  GUEST_FIELD(uint32_t, read_position, 0x08);
  GUEST_FIELD(float, time_left, 0x0C);
  GUEST_FIELD(int32_t, loop_counter, 0x10);
  GUEST_FIELD(int32_t, raster, 0x14);   // -1 nothing shown
  GUEST_FIELD(int32_t, palette, 0x18);  // -1 the raster's default
  GUEST_ARRAY(float, offset, 0x1C, 3);
  GUEST_ARRAY(float, position, 0x28, 3);  // offset plus the parent's position when attached
  GUEST_ARRAY(int32_t, rotation, 0x34, 3);
  GUEST_ARRAY(float, scale, 0x40, 3);
  // Bits 0..7 the component's image-effect instance, bits 28..31 set while an effect runs.
  GUEST_FIELD(uint32_t, effect, 0x4C);
};
inline constexpr uint32_t kSpriteEffectRunning = 0xF0000000;
inline constexpr uint32_t kSpriteEffectApplied = 0x10000000;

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
  // Sprite id in bits 16..23, animation in bits 0..7, back view bit 24; -1 = none.
  GUEST_FIELD(int32_t, animation, 0x4);
  GUEST_FIELD(int32_t, signal, 0x8);
};

// A player sprite set: the raster cache's size and the player sprites loaded with it.
struct PlayerSpriteSetEntry : guest::Record<PlayerSpriteSetEntry, 0xC> {
  using Record::Record;
  GUEST_FIELD(int32_t, cache_entries, 0x0);
  GUEST_FIELD(int32_t, cache_buffer_size, 0x4);
  GUEST_FIELD(uint32_t, preload_mask, 0x8);  // bit n loads player sprite id n
};
inline constexpr guest::GlobalRecordArray<PlayerSpriteSetEntry, 8> player_sprite_sets{0x802DF4C4};
// The set every sprites_init takes while game-status +0x7E bit 0 is set.
inline constexpr int32_t kSecondCharacterSpriteSet = 4;

GUEST_DATA(guest::kNoSection, 0x802DF548, player_sprite_table, guest::GlobalArray<uint32_t, 13>)
GUEST_DATA(guest::kNoSection, 0x802DF57C, current_player_sprite, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802DF580, player_component_count, guest::Global<int32_t>)
GUEST_DATA(guest::kSection4, 0x802DF4C0, sprite_time_step, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802DFEAC, sprite_signal, guest::Global<int32_t>)
inline constexpr guest::GlobalRecordArray<PlayerSpriteSlot, kPlayerSpriteSlots> player_sprite_slots{0x802DF588};
GUEST_DATA(guest::kNoSection, 0x802DF5B0, npc_sprite_table, guest::GlobalArray<uint32_t, 234>)
GUEST_DATA(guest::kNoSection, 0x802DF958, npc_sprite_counts, guest::GlobalArray<uint8_t, 234>)
inline constexpr guest::GlobalRecordArray<NpcSpriteInstance, kNpcSpriteInstances> npc_sprite_instances{0x802DFA48};
GUEST_DATA(guest::kNoSection, 0x802DF530, npc_sprite_highest_instance, guest::Global<int32_t>)

// The sprite bank on the cartridge: a directory of three offsets from its start (the
// player raster area, the player sprite table, the NPC sprite table), kept as absolute
// cartridge addresses once read.
inline constexpr uint32_t kSpriteBankRom = 0x1943010;
GUEST_DATA(guest::kNoSection, 0x802E0C60, sprite_bank_directory, guest::GlobalArray<uint32_t, 3>)
inline constexpr int32_t kSpriteBankPlayerRasters = 0, kSpriteBankPlayerSprites = 1, kSpriteBankNpcSprites = 2;
// The player raster area's sub-header (start-index table and raster word table offsets)
// and its start-index table: entry n is player sprite n's first raster word.
GUEST_DATA(guest::kNoSection, 0x802E0C10, player_raster_header, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(guest::kNoSection, 0x802E0C20, player_raster_start_index, guest::GlobalArray<uint32_t, 14>)
// Raster words of the player sprites loaded so far (bits 0..19 the image's offset in the
// raster area, bits 20..31 its size in 16-byte units), where each sprite's begin, and
// how many there are.
inline constexpr int32_t kPlayerRasterWords = 736;
GUEST_DATA(guest::kNoSection, 0x802E0090, player_raster_words, guest::GlobalArray<uint32_t, 736>)
GUEST_DATA(guest::kNoSection, 0x802E0050, player_raster_base, guest::GlobalArray<uint32_t, 13>)
GUEST_DATA(guest::kNoSection, 0x802E004C, player_raster_word_count, guest::Global<uint32_t>)
// The two offset-table entries of the sprite being loaded, and the raster words of the
// player sprite being loaded (at most 101).
GUEST_DATA(guest::kNoSection, 0x802DFEB0, kSpriteFileOffsets, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802DFEB8, kPlayerRasterScratch, guest::addr_t)
inline constexpr uint32_t kPlayerRasterScratchSize = 0x194;

// The player raster cache: images of player rasters read from the cartridge on demand.
struct PlayerRasterCacheEntry : guest::Record<PlayerRasterCacheEntry, 0x10> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x0);  // 0 free, 2 used this frame, 1 the previous one
  GUEST_FIELD(int32_t, raster, 0x4);
  GUEST_FIELD(int32_t, sprite, 0x8);  // player sprite index, 0xFF after set-up
  GUEST_FIELD(uint32_t, buffer, 0xC);
};
inline constexpr int32_t kPlayerRasterCacheEntries = 18;
GUEST_DATA(guest::kNoSection, 0x802E0C58, player_raster_cache_count, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802E0C5C, player_raster_cache_buffer_size, guest::Global<int32_t>)
inline constexpr guest::GlobalRecordArray<PlayerRasterCacheEntry, kPlayerRasterCacheEntries> player_raster_cache{
    0x802E0C70};

// The quad cache: 22 quads of four 16-byte vertices, each keyed by the raster size it
// was built for (width << 24 | height << 16 | frames left; -1 free).
inline constexpr int32_t kSpriteQuads = 22;
inline constexpr uint32_t kSpriteQuadSize = 0x40;
GUEST_DATA(guest::kNoSection, 0x802DFE44, sprite_quad_block, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x802DFE48, sprite_quad_keys, guest::GlobalArray<int32_t, 22>)
GUEST_DATA(guest::kSection4, 0x802DF390, kSpriteQuadTemplate, guest::addr_t)
inline constexpr int32_t kSpriteQuadMaxBytes = 2048;

// The display-list vertex a quad is made of.
struct SpriteVertex : guest::Record<SpriteVertex, 0x10> {
  using Record::Record;
  GUEST_FIELD(int16_t, x, 0x0);
  GUEST_FIELD(int16_t, y, 0x2);
  GUEST_FIELD(int16_t, z, 0x4);
  GUEST_FIELD(uint16_t, flag, 0x6);
  GUEST_FIELD(int16_t, s, 0x8);  // 10.5 fixed point
  GUEST_FIELD(int16_t, t, 0xA);
  GUEST_ARRAY(uint8_t, color, 0xC, 4);
};

// Drawing: the sprite rotation of the render call (whole degrees about x, y, z), the
// effect word of the component being drawn, and the set-up display lists and viewport
// records of the game.
GUEST_DATA(guest::kNoSection, 0x802DFEA0, sprite_rotation, guest::GlobalArray<int32_t, 3>)
GUEST_DATA(guest::kNoSection, 0x802DF540, sprite_draw_effect, guest::Global<uint32_t>)
GUEST_DATA(guest::kSection4, 0x802DF3F0, kSpriteSetupOpaque, guest::addr_t)
GUEST_DATA(guest::kSection4, 0x802DF428, kSpriteSetupTranslucent, guest::addr_t)
GUEST_DATA(guest::kSection4, 0x802DF460, kSpriteSetupShadedOpaque, guest::addr_t)
GUEST_DATA(guest::kSection4, 0x802DF490, kSpriteSetupShadedTranslucent, guest::addr_t)
GUEST_DATA(guest::kSection4, 0x802DF3D0, kSpriteBattleViewport, guest::addr_t)
GUEST_DATA(guest::kSection4, 0x802DF3E0, kSpriteSilhouetteViewport, guest::addr_t)

// Sprite-word bits of the render calls.
inline constexpr uint32_t kSpriteTranslucent = 0x80000000;
inline constexpr uint32_t kSpriteYawIsRelative = 0x40000000;
inline constexpr uint32_t kSpriteOwnPalettes = 0x20000000;   // the palette list argument is used
inline constexpr uint32_t kSpriteReverseDepth = 0x10000000;  // player sprites only
// Draw-flag bit of a component draw: the rasters are player rasters, from the cache.
inline constexpr uint32_t kSpritePlayerRasters = 0x08000000;
// Animation words: restart even when unchanged, record without advancing; the player's
// back view.
inline constexpr uint32_t kSpriteRestart = 0x80000000;
inline constexpr uint32_t kSpriteRecordOnly = 0x40000000;
inline constexpr uint32_t kSpriteBackView = 0x01000000;

// The system.
void sprites_init(guest::Rdram rdram, int32_t player_sprite_set);
void sprites_frame_update(guest::Rdram rdram);
guest::addr_t sprite_alloc_components(guest::Rdram rdram, int32_t count);
int32_t npc_sprite_get_signal(guest::Rdram rdram, int32_t instance);
int32_t player_sprite_get_signal(guest::Rdram rdram, int32_t slot);
guest::addr_t player_sprite_palette_list(guest::Rdram rdram, int32_t sprite_id);
int32_t npc_sprite_get_raster_info(guest::Rdram rdram, SpriteRasterInfo info, int32_t sprite_id, int32_t raster);
void player_sprite_get_raster_info(guest::Rdram rdram, SpriteRasterInfo info, int32_t sprite_id, int32_t raster);
int32_t npc_sprite_release(guest::Rdram rdram, int32_t instance);
// Loads player sprite `id` (1..13) into the sprite heap and counts its components.
void player_sprite_load(guest::Rdram rdram, int32_t id);

// Sprite data and the player raster cache.
SpriteData sprite_load_data(guest::Rdram rdram, int32_t file, int32_t player, int32_t from_top);
void sprite_relocate_animations(guest::Rdram rdram, uint32_t ignored, uint32_t base, SpriteData data);
void sprite_rom_init(guest::Rdram rdram, int32_t entries, int32_t buffer_size);
void npc_sprite_keep_used_rasters(guest::Rdram rdram, SpriteData data, guest::addr_t animations);
guest::addr_t sprite_palette_list(guest::Rdram rdram, int32_t sprite_id);
int32_t sprite_palette_count(guest::Rdram rdram, int32_t sprite_id);
// The buffer that holds raster `raster` of player sprite index `sprite` for this frame and
// the next, read from the cartridge unless a busy entry already holds it; 0 when every
// entry is busy.
guest::addr_t player_raster_cache_get(guest::Rdram rdram, int32_t raster, int32_t sprite);
// Ages the busy cache entries by one frame (after the image effects' frame update).
void player_raster_cache_age(guest::Rdram rdram);

// Quads.
void sprite_quad_cache_init(guest::Rdram rdram);
void sprite_build_quad(guest::Rdram rdram, guest::addr_t quad, int32_t width, int32_t height);
guest::addr_t sprite_quad_for_size(guest::Rdram rdram, guest::addr_t hint, int32_t width, int32_t height);
// Quad `n`, marked used for 31 more frames.
guest::addr_t sprite_quad_cache_take(guest::Rdram rdram, int32_t n);
// Frees the quads not taken for 31 frames.
void sprite_quad_cache_age(guest::Rdram rdram);
void sprite_draw_raster_flat(guest::Rdram rdram, guest::addr_t quad, guest::addr_t image, guest::addr_t palette,
                             int32_t width, int32_t height, float rotation_y, guest::addr_t matrix, int32_t alpha);

// Animation.
int32_t sign_extend_12(guest::Rdram rdram, uint32_t word);
int32_t sign_extend_16(guest::Rdram rdram, uint32_t word);
void sprite_component_step(guest::Rdram rdram, SpriteAnimComponent component, guest::addr_t track);
void sprite_component_finish_update(guest::Rdram rdram, SpriteAnimComponent component, guest::addr_t components,
                                    guest::addr_t rasters, int32_t palette_override);
int32_t sprite_update_components(guest::Rdram rdram, int32_t signal, guest::addr_t components, guest::addr_t animation,
                                 guest::addr_t rasters, int32_t palette_override);
void sprite_component_init(guest::Rdram rdram, SpriteAnimComponent component, guest::addr_t track);
void sprite_start_animation(guest::Rdram rdram, guest::addr_t components, guest::addr_t animation);
void sprite_set_time_step(guest::Rdram rdram, float timescale);
int32_t npc_sprite_instantiate(guest::Rdram rdram, uint32_t id_word, guest::addr_t animations);
int32_t npc_sprite_animate(guest::Rdram rdram, uint32_t instance, uint32_t animation, float timescale);
int32_t player_sprite_animate(guest::Rdram rdram, uint32_t slot, uint32_t animation, float timescale);
// The whole-unit position of component `n` of an NPC instance (its track's base offset
// plus its final position) into three words: 0; -1 when the list has no component n, 255
// when the instance has no animation (nothing written then).
int32_t npc_sprite_component_position(guest::Rdram rdram, int32_t instance, int32_t n, guest::addr_t x, guest::addr_t y,
                                      guest::addr_t z);

// Drawing.
int32_t npc_sprite_render(guest::Rdram rdram, uint32_t sprite, int32_t yaw, int32_t alpha, guest::addr_t palettes,
                          guest::addr_t matrix);
int32_t player_sprite_render(guest::Rdram rdram, uint32_t sprite, int32_t yaw, int32_t alpha, guest::addr_t palettes,
                             guest::addr_t matrix);
void sprite_draw_component(guest::Rdram rdram, uint32_t flags, SpriteAnimComponent component, guest::addr_t track,
                           guest::addr_t rasters, guest::addr_t palettes, float depth, guest::addr_t matrix);
void sprite_draw_raster(guest::Rdram rdram, SpriteRaster raster, float x, float y, float z, float rotation_x,
                        float rotation_y, float rotation_z, float scale_x, float scale_y, float scale_z, uint32_t flags,
                        guest::addr_t palette, guest::addr_t matrix);
void sprite_rotate_point(guest::Rdram rdram, int32_t rotation_x, int32_t rotation_y, int32_t rotation_z, float x,
                         float y, float z, guest::addr_t out_x, guest::addr_t out_y, guest::addr_t out_z);
// Applies image effect `type` with its five values to one component (-1: every
// component) of a player slot or an NPC instance; type 0 clears it.
void player_sprite_apply_imgfx(guest::Rdram rdram, int32_t slot, int32_t component, int32_t type, int32_t p1,
                               int32_t p2, int32_t p3, int32_t p4, int32_t flags);
void player_sprite_apply_imgfx_simple(guest::Rdram rdram, int32_t ignored, int32_t type, int32_t p1, int32_t p2,
                                      int32_t p3, int32_t p4, int32_t flags);
void npc_sprite_apply_imgfx(guest::Rdram rdram, int32_t instance, int32_t component, int32_t type, int32_t p1,
                            int32_t p2, int32_t p3, int32_t p4, int32_t flags);
// The image-effect instance of component `n` of an NPC instance; -1 without a component list.
int32_t npc_sprite_component_imgfx_index(guest::Rdram rdram, int32_t instance, int32_t n);
void npc_sprite_apply_imgfx_simple(guest::Rdram rdram, int32_t instance, int32_t type, int32_t p1, int32_t p2,
                                   int32_t p3, int32_t p4, int32_t flags);

}  // namespace game
