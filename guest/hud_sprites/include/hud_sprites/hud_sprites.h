#pragma once

// The HUD elements, the UI windows, the background image and the sprite system: the
// entries the frame loop, the frame set-up, the game initialisation and the game
// states call. They grow here with their systems.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

// The buffer the HUD elements take their graphics from (0: a heap block of the size
// word in the field, half of it in battle).
inline constexpr guest::Global<uint32_t> hud_graphics_buffer{0x8014EFC0};
inline constexpr guest::Global<uint32_t> hud_graphics_buffer_size{0x8014EFC4};
inline constexpr uint32_t kHudGraphicsDefaultSize = 0x11000;

// The UI windows: 64 records, shown and hidden by group.
struct UiWindow : guest::Record<UiWindow, 0x20> {
  using Record::Record;
  static constexpr uint8_t kUpdateQueued = 0x08;  // `flags`
  GUEST_FIELD(uint8_t, flags, 0x00);
  GUEST_FIELD(int8_t, parent, 0x03);  // -1: none
};
inline constexpr guest::GlobalRecordArray<UiWindow, 64> ui_windows{0x80159D50};

// The current HUD element table: 320 record words (0 = a free slot); ids made in battle
// carry 0x800.
inline constexpr guest::Global<uint32_t> hud_element_table{0x80157960};
inline constexpr int32_t kHudElementSlots = 320;

// The HUD element entries the status icons use and the window set-up of the message
// boxes (hud_elements.cpp), and the framed-box renderer.
int32_t hud_element_alloc(guest::Rdram rdram, guest::addr_t script);
void hud_element_draw_batched(guest::Rdram rdram, int32_t id);
void hud_element_change_script(guest::Rdram rdram, int32_t id, guest::addr_t script);
guest::addr_t hud_element_get_record(guest::Rdram rdram, int32_t id);
void hud_element_destroy(guest::Rdram rdram, int32_t id);
void hud_element_set_screen_pos(guest::Rdram rdram, int32_t id, int32_t x, int32_t y);
void hud_element_add_flags(guest::Rdram rdram, int32_t id, uint32_t flags);
void hud_element_remove_flags(guest::Rdram rdram, int32_t id, uint32_t flags);
void window_setup(guest::Rdram rdram, int32_t window, int16_t x, int16_t y, int16_t width, int16_t height,
                  uint8_t priority, guest::addr_t draw, guest::addr_t draw_argument, int8_t parent);
void window_queue_update_fn(guest::Rdram rdram, int32_t window, int32_t function);
void ui_box_render(guest::Rdram rdram, int32_t mode, int32_t style, int32_t x, int32_t y, int32_t fifth, int32_t width,
                   int32_t height, int32_t opacity, int32_t ninth, int32_t tenth, int32_t eleventh, int32_t twelfth,
                   int32_t thirteenth, int32_t fourteenth, int32_t fifteenth, int32_t sixteenth, int32_t seventeenth,
                   int32_t clip_width, int32_t clip_height, int32_t twentieth);

void hud_elements_update_all(guest::Rdram rdram);
void hud_elements_draw_back(guest::Rdram rdram);
void hud_elements_draw_front(guest::Rdram rdram);
void hud_elements_draw_world(guest::Rdram rdram);
void windows_update(guest::Rdram rdram);
void windows_draw(guest::Rdram rdram);
void sprites_frame_begin(guest::Rdram rdram);
void appendGfx_background_texture(guest::Rdram rdram);
void sprites_init(guest::Rdram rdram, int32_t player_sprite_set);
void sprite_shading_init(guest::Rdram rdram);
void hud_elements_init(guest::Rdram rdram);
void hud_elements_select(guest::Rdram rdram);
// A null buffer keeps the default size, whatever `size` says.
void set_hud_graphics_buffer(guest::Rdram rdram, guest::addr_t buffer, uint32_t size);
void sprite_shading_select_profiles(guest::Rdram rdram);
void windows_reset(guest::Rdram rdram);
// Shows the UI windows of group n's index range and hides the others.
void windows_select_group(guest::Rdram rdram, int32_t group);
// Counts down the delayed heap frees and performs those that are due.
void step_deferred_frees(guest::Rdram rdram);

}  // namespace game
