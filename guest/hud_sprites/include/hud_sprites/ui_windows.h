#pragma once

// The UI windows: 64 framed boxes in a parent-child tree, each drawn through the box
// renderer in a priority order and animated by an update that runs once per drawn frame.
// An update is a preset kind 1 to 13 of the game's preset table or the address of a
// guest function called as
//   (index, &box_flags, &x, &y, &z, &scale_x, &scale_y, &rotation_x, &rotation_y,
//    &rotation_z, &darkening, &opacity)
// with each value a 32-bit word of the update state (integers, the scales and
// rotations floats).

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

// Window flag bits.
inline constexpr uint8_t WINDOW_FLAG_IN_USE = 0x01;
inline constexpr uint8_t WINDOW_FLAG_UPDATE_PENDING = 0x02;  // the queued update starts at the next frame step
inline constexpr uint8_t WINDOW_FLAG_HIDDEN = 0x04;          // the update runs, nothing is drawn
inline constexpr uint8_t WINDOW_FLAG_TRANSITION = 0x08;      // cleared by the update when its animation ends
inline constexpr uint8_t WINDOW_FLAG_HAS_CHILDREN = 0x10;
inline constexpr uint8_t WINDOW_FLAG_DISABLED = 0x20;  // outside the selected group
inline constexpr uint8_t WINDOW_FLAG_SCROLL_BACKGROUND = 0x40;

struct UiWindow : guest::Record<UiWindow, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint8_t, flags, 0x00);  // 0: the slot is free
  GUEST_FIELD(uint8_t, draw_position, 0x01);
  GUEST_FIELD(uint8_t, priority, 0x02);
  GUEST_FIELD(int8_t, parent, 0x03);           // -1: a root window
  GUEST_FIELD(uint32_t, update, 0x04);         // 0 none, 1 to 13 a preset kind, else a function
  GUEST_FIELD(uint32_t, queued_update, 0x08);  // installed at the next frame step
  GUEST_FIELD(int16_t, x, 0x0C);
  GUEST_FIELD(int16_t, y, 0x0E);
  GUEST_FIELD(int16_t, width, 0x10);
  GUEST_FIELD(int16_t, height, 0x12);
  GUEST_FIELD(uint32_t, draw_fn, 0x14);
  GUEST_FIELD(uint32_t, draw_arg, 0x18);
  GUEST_FIELD(uint8_t, update_frames, 0x1C);  // runs of the current update, up to 255
};
inline constexpr int32_t kUiWindows = 64;
inline constexpr guest::GlobalRecordArray<UiWindow, kUiWindows> ui_windows{0x80159D50};

// The box style each window is drawn with: a built-in style number or a style's address.
inline constexpr guest::GlobalArray<uint32_t, kUiWindows> window_styles{0x8014F150};

// A preset update kind: flag bits set and cleared every frame, and on request the
// darkening, the opacity and a place in the draw order on the kind's first frame.
struct WindowUpdatePreset : guest::Record<WindowUpdatePreset, 5> {
  using Record::Record;
  static constexpr uint8_t kReinsert = 0x01;
  static constexpr uint8_t kSetsOpacity = 0x02;
  static constexpr uint8_t kSetsDarkening = 0x04;
  GUEST_FIELD(uint8_t, control, 0);
  GUEST_FIELD(uint8_t, set_flags, 1);
  GUEST_FIELD(uint8_t, clear_flags, 2);
  GUEST_FIELD(uint8_t, darkening, 3);
  GUEST_FIELD(uint8_t, opacity, 4);
};
inline constexpr uint32_t kWindowPresetKinds = 13;  // kinds 1 to 13; entry 0 is not one
inline constexpr guest::GlobalRecordArray<WindowUpdatePreset, kWindowPresetKinds + 1> window_update_presets{0x8014F250};

// The game's window groups: {first, last} window index, one pair per group number.
inline constexpr guest::GlobalArray<uint8_t, 64> window_groups{0x8014F2C0};

// The show and hide animations: box flags and scale bytes per frame, and the factor that
// turns a scale byte into a scale.
inline constexpr int32_t kWindowShowFrames = 5;
inline constexpr guest::GlobalArray<uint8_t, kWindowShowFrames> window_show_scales{0x8014F298};
inline constexpr guest::GlobalArray<uint8_t, kWindowShowFrames> window_show_box_flags{0x8014F2A0};
inline constexpr guest::Global<double> window_show_scale_factor{0x80151240};
inline constexpr int32_t kWindowHideFrames = 10;
inline constexpr guest::GlobalArray<uint8_t, kWindowHideFrames> window_hide_scales{0x8014F2A8};
inline constexpr guest::GlobalArray<uint8_t, kWindowHideFrames> window_hide_box_flags{0x8014F2B4};
inline constexpr guest::Global<double> window_hide_scale_factor{0x80151248};

// One window of a set-up table.
struct WindowSetupDesc : guest::Record<WindowSetupDesc, 0x24> {
  using Record::Record;
  static constexpr uint32_t kKeepStyle = 0xFFFFFFFF;
  GUEST_FIELD(int8_t, index, 0x00);
  GUEST_FIELD(int16_t, x, 0x02);
  GUEST_FIELD(int16_t, y, 0x04);
  GUEST_FIELD(int16_t, width, 0x06);
  GUEST_FIELD(int16_t, height, 0x08);
  GUEST_FIELD(uint8_t, priority, 0x0A);
  GUEST_FIELD(uint32_t, draw_fn, 0x0C);
  GUEST_FIELD(uint32_t, draw_arg, 0x10);
  GUEST_FIELD(int8_t, parent, 0x14);
  GUEST_FIELD(uint32_t, update, 0x18);
  GUEST_FIELD(uint8_t, extra_flags, 0x1C);
  GUEST_FIELD(uint32_t, style, 0x20);  // kKeepStyle: the window's style stays
};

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
