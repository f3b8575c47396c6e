#pragma once

// The two icons over the player that pop in instead of spinning: the pulse stone, which
// stays while the player carries it near the area's hidden map and beeps faster the
// nearer it is, and the spy icon, which shows once when a hidden object is near.

#include "guest/global.h"
#include "player_movement/field_icons.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct PulseStoneIconRecord : guest::Record<PulseStoneIconRecord, 40> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);
  GUEST_FIELD(float, y, 0x04);
  GUEST_FIELD(float, z, 0x08);
  GUEST_FIELD(float, scale, 0x0C);  // 0 until the pop-in
  GUEST_FIELD(int32_t, delay, 0x18);
  GUEST_FIELD(int32_t, pulse, 0x20);  // frames since the last beep
  GUEST_FIELD(int32_t, phase, 0x24);  // 0 delay, 1 and 2 pop-in, 3 shown
};

struct SpyIconRecord : guest::Record<SpyIconRecord, 44> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);
  GUEST_FIELD(float, y, 0x04);
  GUEST_FIELD(float, z, 0x08);
  GUEST_FIELD(float, scale, 0x0C);
  GUEST_FIELD(int32_t, age, 0x18);    // frames counted from the delay on
  GUEST_FIELD(int32_t, frame, 0x20);  // the draw's animation frame
  GUEST_FIELD(int32_t, phase, 0x24);  // 0 wait, 1 delay, 2 pop-in, 3 shown and fading
  GUEST_FIELD(int32_t, alpha, 0x28);
};

inline constexpr guest::GlobalPointer<PulseStoneIconRecord> pulse_stone_icon_record{0x802B7D18};
inline constexpr guest::GlobalPointer<SpyIconRecord> spy_icon_record{0x802B7C78};

int32_t pulse_stone_icon_blocked(guest::Rdram rdram);
int32_t pulse_stone_icon_allowed(guest::Rdram rdram);
void pulse_stone_icon_init(guest::Rdram rdram);
void appendGfx_pulse_stone_icon(guest::Rdram rdram);
void pulse_stone_icon_update(guest::Rdram rdram);

void appendGfx_ispy_icon(guest::Rdram rdram);
void ispy_icon_init(guest::Rdram rdram);
void ispy_icon_update(guest::Rdram rdram);

}  // namespace game
