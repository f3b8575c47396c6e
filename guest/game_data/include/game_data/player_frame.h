#pragma once

// The player's per-frame update and the services every other player system calls: the
// set-up at field start and map entry, the animation choice, the two nested locks, the
// shadow's visibility and the readers of the stick and buttons.
//
// This header holds the records, constants and globals; the functions are declared in
// `player_movement/player_frame.h`.

#include "data/game_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// Disguise words the reset clears.
GUEST_DATA(guest::kNoSection, 0x8010C96C, disguise_npc_index, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010C92C, disguise_countdown, guest::Global<int32_t>)
// The world entity whose whirl has caught the partner, 0 when none.
GUEST_DATA(guest::kNoSection, 0x8010C954, partner_whirl_entity, guest::Global<uint32_t>)
// The entity that holds the player (a whirlwind's catch), read by the field actions.
GUEST_DATA(guest::kNoSection, 0x8010C934, player_holding_entity, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8010C95C, sprite_flip_side, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010C938, player_floor_yaw, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8010C990, player_floor_slope, guest::Global<float>)
// The word of partner 1's field overlay its ability aims at: -1 none; bit 0x4000 an entity
// (index in the low 14 bits), bit 0x2000 an NPC (id in the low 13 bits), any other value a
// collider.
GUEST_DATA(guest::kNoSection, 0x802BDF60, partner_1_interact_target, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x800F7C1C, kDisguiseAnimTable, guest::addr_t)  // 24 bytes by disguise
// The section-1 data words the reset reads.
GUEST_DATA(guest::kSection1, 0x800F7B70, walk_speed_setting, guest::Global<float>)
GUEST_DATA(guest::kSection1, 0x800F7B74, run_speed_setting, guest::Global<float>)
GUEST_DATA(guest::kSection1, 0x800F7B78, max_vertical_speed_setting, guest::Global<float>)

}  // namespace game
