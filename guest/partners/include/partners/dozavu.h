#pragma once

// The dozavu overlay: a walking partner whose ability is the shell toss. The player
// hops, the partner shoots out along the player's facing as a sliding shell, picks up an
// item or strikes an entity, a wall or an enemy on the way, then slides back to where the
// toss began.

#include "data/partners.h"
#include "game_data/partner_overlays.h"
#include "guest/data.h"

namespace game {

GUEST_SECTION(kDozavuSection, 17);

// Cartridge data of the overlay.
GUEST_DATA(kDozavuSection, 0x802BEB40, dozavu_shell_state, guest::Global<int32_t>)  // 0 in, 1 out, 2 struck an enemy
GUEST_DATA(kDozavuSection, 0x802BEB60, dozavu_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kDozavuSection, 0x802BEBC0, dozavu_whirl_step_increment, guest::Global<double>)
// Speed floors of the three braking steps, the speed gain on the way back, and the
// enemy's and the partner's radius scales of the enemy test.
GUEST_DATA(kDozavuSection, 0x802BEC18, dozavu_brake_floor_out, guest::Global<double>)
GUEST_DATA(kDozavuSection, 0x802BEC20, dozavu_brake_floor_far, guest::Global<double>)
GUEST_DATA(kDozavuSection, 0x802BEC28, dozavu_brake_floor_carry, guest::Global<double>)
GUEST_DATA(kDozavuSection, 0x802BEC30, dozavu_return_speed_gain, guest::Global<double>)
GUEST_DATA(kDozavuSection, 0x802BEC38, dozavu_enemy_radius_scale, guest::Global<double>)
GUEST_DATA(kDozavuSection, 0x802BEC40, dozavu_partner_radius_scale, guest::Global<double>)

// The overlay's state words, just past its section.
GUEST_DATA(guest::kNoSection, 0x802BEC50, dozavu_countdown, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEC54, dozavu_resume, guest::Global<int32_t>)  // a battle broke into a flying shell
GUEST_DATA(guest::kNoSection, 0x802BEC58, dozavu_side, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEC60, dozavu_falling_anim_set, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEC64, dozavu_input_locked, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEC68, dozavu_item_index, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEC6C, dozavu_item_carried, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEC70, dozavu_return_x, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802BEC74, dozavu_return_y, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802BEC78, dozavu_return_z, guest::Global<float>)

// The toss's states (in the calling script's first scratch word).
inline constexpr int32_t kTossFinish = 0, kTossHop = 2, kTossOut = 3, kTossCarry = 4, kTossRest = 5, kTossReturn = 7,
                         kTossStart = 20, kTossStep = 21;

int32_t world_dozavu_try_entity_trigger(guest::Rdram rdram);
void world_dozavu_touch_entity(guest::Rdram rdram);
int32_t world_dozavu_grab_item(guest::Rdram rdram, NpcRecord npc);
void world_dozavu_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_dozavu_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_dozavu_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_dozavu_end_whirl(guest::Rdram rdram, NpcRecord npc);
int32_t world_dozavu_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_dozavu_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_dozavu_test_enemy_collision(guest::Rdram rdram, NpcRecord npc, NpcRecord enemy);
void world_dozavu_pre_battle(guest::Rdram rdram, NpcRecord npc);
void world_dozavu_post_battle(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
