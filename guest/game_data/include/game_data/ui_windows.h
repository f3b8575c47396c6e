#pragma once

// The UI windows: 64 framed boxes in a parent-child tree, each drawn through the box
// renderer in a priority order and animated by an update that runs once per drawn frame.
// An update is a preset kind 1 to 13 of the game's preset table or the address of a
// guest function called as
//   (index, &box_flags, &x, &y, &z, &scale_x, &scale_y, &rotation_x, &rotation_y,
//    &rotation_z, &darkening, &opacity)
// with each value a 32-bit word of the update state (integers, the scales and
// rotations floats).
//
// This header holds the records, constants and globals; the functions are declared in
// `hud_sprites/ui_windows.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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
GUEST_DATA(guest::kSection2, 0x8014F150, window_styles, guest::GlobalArray<uint32_t, 64>)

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
GUEST_DATA(guest::kSection2, 0x8014F2C0, window_groups, guest::GlobalArray<uint8_t, 64>)

// The show and hide animations: box flags and scale bytes per frame, and the factor that
// turns a scale byte into a scale.
inline constexpr int32_t kWindowShowFrames = 5;
GUEST_DATA(guest::kSection2, 0x8014F298, window_show_scales, guest::GlobalArray<uint8_t, 5>)
GUEST_DATA(guest::kSection2, 0x8014F2A0, window_show_box_flags, guest::GlobalArray<uint8_t, 5>)
GUEST_DATA(guest::kSection2, 0x80151240, window_show_scale_factor, guest::Global<double>)
inline constexpr int32_t kWindowHideFrames = 10;
GUEST_DATA(guest::kSection2, 0x8014F2A8, window_hide_scales, guest::GlobalArray<uint8_t, 10>)
GUEST_DATA(guest::kSection2, 0x8014F2B4, window_hide_box_flags, guest::GlobalArray<uint8_t, 10>)
GUEST_DATA(guest::kSection2, 0x80151248, window_hide_scale_factor, guest::Global<double>)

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

}  // namespace game
