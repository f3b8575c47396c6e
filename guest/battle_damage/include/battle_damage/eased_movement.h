#pragma once

// Eased battle movement: an actor (on either movement record) or one of its parts carried
// to a goal over a set number of frames along an eased path, with an optional arc above
// it, and the easing function that shapes the path.

#include "data/battle_damage.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The easing constants of the battle code section's read-only data: those of easing kinds
// 7 to 12, and the arc constant of each eased command.
GUEST_DATA(kBattleSection, 0x8029D9E0, lerp_battle_c7, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D9E8, lerp_battle_c8, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D9F0, lerp_battle_c9, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D9F8, lerp_battle_c10, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029DA00, lerp_battle_c11, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029DA08, lerp_battle_c12, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029DA10, ease_actor_arc_k, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029DA18, ease_actor_alt_arc_k, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029DA20, ease_part_arc_k, guest::Global<double>)

// The value between `start` and `end` after `t` of `duration` frames, by easing kind
// (0 linear, 1..3 powers of t, 4..6 powers of the frames left, 7..9 a damped cosine,
// 10..12 cosine and sine shapes); 0 for a kind outside 0..12.
float update_lerp_battle(guest::Rdram rdram, int32_t kind, float start, float end, int32_t t, int32_t duration);

int32_t EaseActorToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EaseActorAltToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EasePartToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
