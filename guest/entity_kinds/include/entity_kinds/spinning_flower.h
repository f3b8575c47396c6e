#pragma once

// The spinning flower: its head turns about the vertical axis, faster while the player
// stands on it; standing on it hands its launch target to the player's spinning-flower
// action. A player with the flower's call flag near it continues its command list.

#include "data/entity_kinds.h"
#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct SpinningFlowerData : guest::Record<SpinningFlowerData, 0x70> {
  using Record::Record;
  GUEST_FIELD(int16_t, cleared_00, 0x00);
  GUEST_FIELD(uint8_t, state, 0x02);  // 0 first frame, 1 running
  GUEST_FIELD(float, tilt_x, 0x04);
  GUEST_FIELD(float, angle, 0x08);  // about y, in [0, 360)
  GUEST_FIELD(float, tilt_z, 0x0C);
  GUEST_FIELD(float, spin, 0x14);  // degrees per frame
  GUEST_FIELD(uint32_t, cleared_18, 0x18);
  GUEST_FIELD(int16_t, target_x, 0x28);
  GUEST_FIELD(int16_t, target_y, 0x2A);
  GUEST_FIELD(int16_t, target_z, 0x2C);
  GUEST_SUBRECORD(FixedMatrix, head_matrix, 0x30);
};

// The launch target the player's spinning-flower action reads; in the overlay's data,
// valid only while the overlay is resident.
struct SpinningFlowerTarget : guest::Record<SpinningFlowerTarget, 0x6> {
  using Record::Record;
  GUEST_FIELD(int16_t, y, 0x0);
  GUEST_FIELD(int16_t, z, 0x2);
  GUEST_FIELD(int16_t, x, 0x4);
};
inline constexpr guest::GlobalRecord<SpinningFlowerTarget> spinning_flower_target{0x802BCE30};

// Doubles of the overlay's data: the spin change with nobody on the flower, the extra
// slowdown above 2.0, the spin change with the player on it.
GUEST_DATA(kEntityKindOverlay710, 0x802BCDC0, flower_spin_idle, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay710, 0x802BCDC8, flower_spin_slowdown, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay710, 0x802BCDD0, flower_spin_standing, guest::Global<double>)

inline constexpr uint32_t kPlayerNearFlowerCall = 0x00010000;  // the player's flags2 bit
inline constexpr uint32_t kFlowerLoopSound = 0x8000006A;

void entity_SpinningFlower_init(guest::Rdram rdram, Entity flower);
void entity_SpinningFlower_setup_render(guest::Rdram rdram, int32_t slot);
void entity_SpinningFlower_catch_player(guest::Rdram rdram, Entity flower);
void entity_SpinningFlower_idle(guest::Rdram rdram, Entity flower);
void entity_SpinningFlower_spin_up(guest::Rdram rdram, Entity flower);
void entity_SpinningFlower_start_loop_sound(guest::Rdram rdram, Entity flower);
void entity_SpinningFlower_stop_loop_sound(guest::Rdram rdram, Entity flower);

}  // namespace game
