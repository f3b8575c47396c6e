#pragma once

// The star-box launcher: landed on in a jump, hammered, or stood on with a launch target
// ahead, it squashes, shakes, rises 50 units, bobs and wobbles, pauses, drops back and
// (after a landing) starts its bound script; its base part stays put and its face
// scrolls.

#include "data/entity_kinds.h"
#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct StarBoxLauncherData : guest::Record<StarBoxLauncherData, 0x24> {
  using Record::Record;
  GUEST_FIELD(int8_t, state, 0x00);     // 0 to 6
  GUEST_FIELD(uint8_t, counter, 0x01);  // shake parity, then the pause
  GUEST_FIELD(uint8_t, flags, 0x02);
  GUEST_FIELD(int8_t, table_position, 0x03);
  GUEST_FIELD(int8_t, table_frames, 0x04);
  GUEST_FIELD(int8_t, texture_offset, 0x05);
  GUEST_FIELD(float, base_x, 0x08);
  GUEST_FIELD(float, base_z, 0x0C);
  GUEST_FIELD(float, base_y, 0x10);
  GUEST_FIELD(float, phase, 0x14);
  GUEST_FIELD(float, bob, 0x18);
  GUEST_FIELD(float, wobble_phase, 0x1C);
  GUEST_FIELD(float, wobble, 0x20);
};

inline constexpr uint8_t kLauncherLanded = 0x01;  // data flag: the bound script starts after the launch
inline constexpr uint8_t kLauncherTargetType = 0x31;

// The texture-offset table {offset, frames}, 0xFF ending it, and the decays and the
// threshold of the bobbing (overlay data).
GUEST_DATA(kEntityKindOverlay711, 0x802BCAA0, kLauncherTextureTable, guest::addr_t)
GUEST_DATA(kEntityKindOverlay711, 0x802BCBC0, launcher_bob_decay, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay711, 0x802BCBC8, launcher_bob_end, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay711, 0x802BCBD0, launcher_settle_wobble_decay, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay711, 0x802BCBD8, launcher_settle_bob_decay, guest::Global<double>)

void entity_StarBoxLauncher_init(guest::Rdram rdram, Entity box);
void entity_StarBoxLauncher_check_trigger(guest::Rdram rdram, Entity box);
void entity_StarBoxLauncher_shake(guest::Rdram rdram, Entity box);
void entity_StarBoxLauncher_restore_position(guest::Rdram rdram, Entity box);
void entity_StarBoxLauncher_launch(guest::Rdram rdram, Entity box);
void entity_StarBoxLauncher_step_texture_frames(guest::Rdram rdram, Entity box);
void entity_StarBoxLauncher_start_script(guest::Rdram rdram, Entity box);
void entity_StarBoxLauncher_wait_script(guest::Rdram rdram, Entity box);
void entity_StarBoxLauncher_setup_gfx(guest::Rdram rdram, int32_t slot);

}  // namespace game
