#pragma once

// The functions over the records of game_data/hud_elements.h.

#include "game_data/hud_elements.h"

namespace game {

// The element of an id in the current table (bit 0x800 ignored): the record, unchecked.
HudElement hud_element_of(guest::Rdram rdram, int32_t id);
// The slot word of an id in the current table.
guest::addr_t hud_element_slot(guest::Rdram rdram, int32_t id);

// Table, creation and the frame step.
void hud_elements_init(guest::Rdram rdram);
void hud_elements_switch_table(guest::Rdram rdram);
// A null buffer keeps the default size, whatever `size` says.
void hud_elements_set_battle_buffer(guest::Rdram rdram, guest::addr_t buffer, uint32_t size);
int32_t hud_element_alloc(guest::Rdram rdram, guest::addr_t script);
void hud_elements_step(guest::Rdram rdram);
void hud_element_share_with_battle(guest::Rdram rdram, int32_t world_id, int32_t battle_id);
void hud_element_destroy(guest::Rdram rdram, int32_t id);
// Empties the current image buffer and caches (a new buffer for the world).
void hud_graphics_reset(guest::Rdram rdram);

// Scripts: the image preload, one command (1: the next runs in this frame), a restart.
void hud_element_load_script(guest::Rdram rdram, HudElement element, guest::addr_t script);
int32_t hud_element_update(guest::Rdram rdram, HudElement element);
void hud_element_change_script(guest::Rdram rdram, int32_t id, guest::addr_t script);
void hud_element_run_turn(guest::Rdram rdram, HudElement element);

// Accessors and setters.
guest::addr_t hud_element_current_script(guest::Rdram rdram, int32_t id);
// The record of an id; 0 for an empty slot.
guest::addr_t hud_element_get_record(guest::Rdram rdram, int32_t id);
void hud_element_set_screen_pos(guest::Rdram rdram, int32_t id, int32_t x, int32_t y);
void hud_element_get_screen_pos(guest::Rdram rdram, int32_t id, guest::addr_t out_x, guest::addr_t out_y);
void hud_element_set_byte_44(guest::Rdram rdram, int32_t id, int32_t key);
void hud_element_add_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
void hud_element_remove_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
void hud_element_set_zoom(guest::Rdram rdram, int32_t id, float scale);
void hud_element_set_size_preset(guest::Rdram rdram, int32_t id, int32_t preset);
uint32_t hud_element_get_flag_nibble(guest::Rdram rdram, int32_t id);
void hud_element_set_flag_nibble(guest::Rdram rdram, int32_t id, uint32_t value);
void hud_element_set_opacity(guest::Rdram rdram, int32_t id, int32_t opacity);
void hud_element_tint(guest::Rdram rdram, int32_t id, int32_t r, int32_t g, int32_t b);
// Copies element a's record pointer from the field table into slot b of the battle table
// (bit 0x800 of both ids ignored); an id past the tables changes nothing.
void hud_element_copy_slot(guest::Rdram rdram, int32_t a, int32_t b);
void hud_element_place(guest::Rdram rdram, int32_t id, float x, float y, float z);
void hud_element_turn(guest::Rdram rdram, int32_t id, float x, float y, float z);
void hud_element_stretch(guest::Rdram rdram, int32_t id, float x, float y, float z);
void hud_element_pivot_at(guest::Rdram rdram, int32_t id, int32_t x, int32_t y);

// Transforms.
void hud_element_add_transform(guest::Rdram rdram, int32_t id);
void hud_element_add_transform_ex(guest::Rdram rdram, int32_t id);  // drawn through camera 1
void hud_element_add_fx_transform(guest::Rdram rdram, int32_t id);
void hud_element_free_transform(guest::Rdram rdram, int32_t id);

// 2D drawing: the tiled raster of one element, a single element in a mode (0 with the
// scissor and the HUD render state, 1 the element alone, 2 the render state kept scissor)
// and the two passes.
void hud_element_draw_tiled(guest::Rdram rdram, HudElement element, int16_t tex_width, int16_t tex_height,
                            int16_t draw_width, int16_t draw_height, int16_t offset_x, int16_t offset_y, int32_t clamp,
                            int32_t drop_shadow);
void hud_element_draw_2d(guest::Rdram rdram, int32_t id, int32_t mode);
void hud_element_draw(guest::Rdram rdram, int32_t id);
void hud_element_draw_keep_scissor(guest::Rdram rdram, int32_t id);
void hud_element_draw_batched(guest::Rdram rdram, int32_t id);
void hud_elements_draw_back(guest::Rdram rdram);
void hud_elements_draw_front(guest::Rdram rdram);

// 3D drawing: camera 3's set-up, the per-camera pass, one element explicitly (setup >= 1
// appends the scene set-up for the camera first) and its wrappers.
void hud_camera_setup(guest::Rdram rdram);
void hud_elements_draw_3d_pass(guest::Rdram rdram);
void hud_element_draw_3d_on(guest::Rdram rdram, int32_t id, int32_t setup, int32_t camera);
void hud_element_draw_3d(guest::Rdram rdram, int32_t id);
void hud_element_draw_3d_batched(guest::Rdram rdram, int32_t id);
void hud_element_draw_3d_cam1(guest::Rdram rdram, int32_t id);
void hud_element_draw_3d_cam1_batched(guest::Rdram rdram, int32_t id);
void hud_element_emit_3d(guest::Rdram rdram, HudElement element);

}  // namespace game
