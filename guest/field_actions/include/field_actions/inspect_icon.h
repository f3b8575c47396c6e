#pragma once

// The inspect icon: a small sign that appears over the player's head, holds, spins while
// there is still something to inspect, and spins out once there is not.

#include "data/field_actions.h"
#include "guest/data.h"
#include "guest/global.h"
#include "player_movement/field_icons.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct InspectIconRecord : guest::Record<InspectIconRecord, 40> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);
  GUEST_FIELD(float, y, 0x04);
  GUEST_FIELD(float, z, 0x08);
  GUEST_FIELD(float, yaw, 0x0C);  // 0 while appearing
  GUEST_FIELD(float, scale, 0x10);
  GUEST_FIELD(int32_t, hold_frames, 0x14);
  GUEST_FIELD(int8_t, bob, 0x21);  // -4..4
  GUEST_FIELD(int8_t, bob_step, 0x22);
  GUEST_FIELD(uint8_t, phase, 0x23);  // 0 appear, 1 hold, 2 spin, 3 spin out
  GUEST_FIELD(uint8_t, shade, 0x24);
};

inline constexpr guest::GlobalPointer<InspectIconRecord> inspect_icon_record{0x802B7CB8};
// The appear phase's growth per frame and the scale at which it holds (overlay data).
GUEST_DATA(kInspectIconSection, 0x802B7D88, inspect_icon_growth, guest::Global<double>)
GUEST_DATA(kInspectIconSection, 0x802B7D90, inspect_icon_full_scale, guest::Global<double>)

inline constexpr uint8_t kIconAppear = 0, kIconHold = 1, kIconSpin = 2, kIconSpinOut = 3;

// The shade of a spinning icon: 255 facing the camera or turned away, 75 edge-on.
int32_t inspect_icon_shade_for_angle(guest::Rdram rdram, float angle);
void inspect_icon_init(guest::Rdram rdram);
void appendGfx_inspect_icon(guest::Rdram rdram);
int32_t should_continue_inspect(guest::Rdram rdram);
void inspect_icon_follow_player(guest::Rdram rdram);
void inspect_icon_update(guest::Rdram rdram);
void inspect_icon_finish(guest::Rdram rdram);

}  // namespace game
