#pragma once

// The functions over the records of game_data/ui_windows.h.

#include "game_data/ui_windows.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

void windows_reset(guest::Rdram rdram);
// The frame step's install of the queued updates of the windows not disabled.
void windows_start_queued_updates(guest::Rdram rdram);
// The frame draw's render state and every window in draw order, children after parents.
void windows_draw_all(guest::Rdram rdram);
// Draws the windows of one parent listed in `order` (64 window indices by draw position,
// -1 empty), each with its update run, combined with the parent's values.
void windows_render_children(guest::Rdram rdram, guest::addr_t order, int32_t parent, int32_t box_flags, int32_t x,
                             int32_t y, int32_t opacity, int32_t darkening, guest::addr_t matrix);
// Sets a window up in use and hidden, with no update, at its place in the draw order.
void window_setup(guest::Rdram rdram, int32_t window, int16_t x, int16_t y, int16_t width, int16_t height,
                  uint8_t priority, guest::addr_t draw, guest::addr_t draw_argument, int8_t parent);
// Moves a window to draw position `priority` (at most 64) and renumbers the others densely.
void window_set_priority(guest::Rdram rdram, int32_t window, int32_t priority);
// Queues an update; queueing the current one cancels a queued one.
void window_queue_update_fn(guest::Rdram rdram, int32_t window, int32_t function);
void window_queue_update_fn_with_priority(guest::Rdram rdram, int32_t window, int32_t priority, uint32_t function);
// Shows the UI windows of group n's index range and hides the others.
void windows_select_group(guest::Rdram rdram, int32_t group);
void windows_setup_from_table(guest::Rdram rdram, guest::addr_t desc, int32_t count);

// The built-in updates.
void window_update_show(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x, guest::addr_t y,
                        guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y, guest::addr_t rotation_x,
                        guest::addr_t rotation_y, guest::addr_t rotation_z, guest::addr_t darkening,
                        guest::addr_t opacity);
void window_update_hide(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x, guest::addr_t y,
                        guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y, guest::addr_t rotation_x,
                        guest::addr_t rotation_y, guest::addr_t rotation_z, guest::addr_t darkening,
                        guest::addr_t opacity);
void window_update_darken(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x, guest::addr_t y,
                          guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y, guest::addr_t rotation_x,
                          guest::addr_t rotation_y, guest::addr_t rotation_z, guest::addr_t darkening,
                          guest::addr_t opacity);

}  // namespace game
