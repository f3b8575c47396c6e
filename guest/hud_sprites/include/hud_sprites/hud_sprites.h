#pragma once

// The HUD elements, the UI windows, the background image and the sprite system: the
// entries the frame loop, the frame set-up, the game initialisation and the game
// states call. They grow here with their systems.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"
#include "hud_sprites/box_render.h"
#include "hud_sprites/map_background.h"
#include "hud_sprites/sprite_shading.h"
#include "hud_sprites/sprites.h"

namespace game {

// The buffer the HUD elements take their graphics from (0: a heap block of the size
// word in the field, half of it in battle).
inline constexpr guest::Global<uint32_t> hud_graphics_buffer{0x8014EFC0};
inline constexpr guest::Global<uint32_t> hud_graphics_buffer_size{0x8014EFC4};
inline constexpr uint32_t kHudGraphicsDefaultSize = 0x11000;

// The UI windows: 64 records, shown and hidden by group.
struct UiWindow : guest::Record<UiWindow, 0x20> {
  using Record::Record;
  static constexpr uint8_t kInUse = 0x01;         // `flags`
  static constexpr uint8_t kUpdateQueued = 0x08;  // `flags`
  static constexpr uint8_t kHiddenByGroup = 0x20;
  GUEST_FIELD(uint8_t, flags, 0x00);
  GUEST_FIELD(int8_t, parent, 0x03);  // -1: none
};
inline constexpr int32_t kUiWindows = 64;
inline constexpr guest::GlobalRecordArray<UiWindow, kUiWindows> ui_windows{0x80159D50};
// The game's window groups: {first, last} window index, one pair per group number.
inline constexpr guest::GlobalArray<uint8_t, 64> window_groups{0x8014F2C0};

// The current HUD element table: 320 record words (0 = a free slot); ids made in battle
// carry 0x800.
inline constexpr guest::Global<uint32_t> hud_element_table{0x80157960};
inline constexpr int32_t kHudElementSlots = 320;
// The world and the battle element table, each with its image buffer (remembered for the
// next switch), the buffer's used-bytes counter and its image and palette caches of 192
// entries of 8 bytes (-1 in the first word: empty).
struct HudElementMode {
  guest::addr_t table, buffer, counter, raster_cache, palette_cache;
};
inline constexpr HudElementMode kHudWorldMode{0x80156F60, 0x80157964, 0x80157968, 0x80157970, 0x80157F70};
inline constexpr HudElementMode kHudBattleMode{0x80157460, 0x80158570, 0x80158574, 0x80158580, 0x80158B80};
inline constexpr int32_t kHudImageCacheEntries = 192;
inline constexpr guest::Global<uint32_t> hud_image_buffer{0x80151314};
inline constexpr guest::Global<uint32_t> hud_buffer_counter{0x8015133C};  // the address of the counter
inline constexpr guest::Global<uint32_t> hud_raster_cache{0x801512C8};
inline constexpr guest::Global<uint32_t> hud_palette_cache{0x801512D0};
inline constexpr guest::Global<uint32_t> hud_frame_counter{0x80159180};
inline constexpr int32_t kHudElementBattleId = 0x800;
// Elements created in the current table and not yet destroyed.
inline constexpr guest::Global<int32_t> hud_element_count{0x801512B4};
// The script an element made with a null script runs.
inline constexpr guest::addr_t kHudDefaultScript = 0x8014EFC8;

// One HUD element: a small scripted image, from `game_alloc`.
struct HudElement : guest::Record<HudElement, 0x54> {
  using Record::Record;
  static constexpr uint32_t kLive = 0x1;
  static constexpr uint32_t kFrozen = 0x2;
  static constexpr uint32_t kScriptDone = 0x4;
  static constexpr uint32_t kManual = 0x80;
  static constexpr uint32_t kBattle = 0x400;
  static constexpr uint32_t kHasTransform = 0x10000;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint32_t, scriptCursor, 0x04);
  GUEST_FIELD(uint32_t, scriptBase, 0x08);
  GUEST_FIELD(uint32_t, scriptLoop, 0x0C);
  GUEST_FIELD(uint32_t, transform, 0x1C);
  GUEST_FIELD(float, scale, 0x30);
  GUEST_FIELD(int32_t, texStepX, 0x34);
  GUEST_FIELD(int32_t, texStepY, 0x38);
  GUEST_FIELD(int16_t, screenX, 0x3C);
  GUEST_FIELD(int16_t, screenY, 0x3E);
  GUEST_FIELD(int8_t, nudgeX, 0x40);
  GUEST_FIELD(int8_t, nudgeY, 0x41);
  GUEST_FIELD(int8_t, extraOffsetX, 0x42);
  GUEST_FIELD(int8_t, extraOffsetY, 0x43);
  GUEST_FIELD(int8_t, drawOrder, 0x44);
  GUEST_FIELD(int8_t, drawPreset, 0x45);
  GUEST_FIELD(int8_t, texPreset, 0x46);
  GUEST_FIELD(uint8_t, waitFrames, 0x47);
  GUEST_FIELD(uint8_t, opacity, 0x4A);
  GUEST_FIELD(uint8_t, tintR, 0x4B);
  GUEST_FIELD(uint8_t, tintG, 0x4C);
  GUEST_FIELD(uint8_t, tintB, 0x4D);
};

// Creates an element on `script` (null: the default script) in the lowest free slot of the
// current table; the id carries 0x800 in battle.
int32_t hud_element_alloc(guest::Rdram rdram, guest::addr_t script);
// The element of an id (bit 0x800 ignored) in the current table; 0 for an empty slot.
guest::addr_t hud_element_get_record(guest::Rdram rdram, int32_t id);
void hud_element_destroy(guest::Rdram rdram, int32_t id);
void hud_element_set_screen_pos(guest::Rdram rdram, int32_t id, int32_t x, int32_t y);
void hud_element_add_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
void hud_element_remove_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
// Frees the transform of an element made with one (the flag word has 0x10000).
void hud_element_free_transform(guest::Rdram rdram, int32_t id);
GUEST_PENDING(guest::kSection2, 0x80145108, hud_element_free_transform)

// The HUD element entries the status icons use and the window set-up of the message
// boxes (hud_elements.cpp), and the framed-box renderer.
void hud_element_draw_batched(guest::Rdram rdram, int32_t id);
void hud_element_change_script(guest::Rdram rdram, int32_t id, guest::addr_t script);
void window_setup(guest::Rdram rdram, int32_t window, int16_t x, int16_t y, int16_t width, int16_t height,
                  uint8_t priority, guest::addr_t draw, guest::addr_t draw_argument, int8_t parent);
void window_queue_update_fn(guest::Rdram rdram, int32_t window, int32_t function);

void hud_elements_update_all(guest::Rdram rdram);
void hud_elements_draw_back(guest::Rdram rdram);
void hud_elements_draw_front(guest::Rdram rdram);
void hud_elements_draw_world(guest::Rdram rdram);
void windows_update(guest::Rdram rdram);
void windows_draw(guest::Rdram rdram);
void hud_elements_init(guest::Rdram rdram);
void hud_elements_select(guest::Rdram rdram);
// A null buffer keeps the default size, whatever `size` says.
void set_hud_graphics_buffer(guest::Rdram rdram, guest::addr_t buffer, uint32_t size);
void windows_reset(guest::Rdram rdram);
// Shows the UI windows of group n's index range and hides the others.
void windows_select_group(guest::Rdram rdram, int32_t group);
// Heap blocks the image effects retire are freed a few frames late, so that a display list
// the renderer still reads never points at freed memory.
struct ImgFxDeferredFree : guest::Record<ImgFxDeferredFree, 8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, block, 0x0);     // 0: the entry is free
  GUEST_FIELD(uint8_t, countdown, 0x4);  // frames left
  GUEST_FIELD(uint8_t, heap, 0x5);       // 0: the general heap; otherwise game_alloc's heap
};
inline constexpr int32_t kImgFxDeferredFrees = 8;
inline constexpr guest::GlobalRecordArray<ImgFxDeferredFree, kImgFxDeferredFrees> imgfx_deferred_frees{0x80156F20};
inline constexpr uint8_t kImgFxDeferFrames = 4;

// Queues `block` for release four ticks later; with all eight entries busy it is dropped
// (and never freed).
void imgfx_defer_free(guest::Rdram rdram, guest::addr_t block, uint8_t heap);
// Counts down the queued blocks and frees those that are due.
void imgfx_deferred_free_tick(guest::Rdram rdram);
// The frame's call of the tick.
void step_deferred_frees(guest::Rdram rdram);

}  // namespace game
