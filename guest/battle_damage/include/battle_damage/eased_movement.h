#pragma once

// Eased battle movement: an actor (on either movement record) or one of its parts carried
// to a goal over a set number of frames along an eased path, with an optional arc above
// it, and the easing function that shapes the path.

#include "battle_core/battle_core.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The easing constants of the battle code section's read-only data: those of easing kinds
// 7 to 12, and the arc constant of each eased command.
inline constexpr guest::Global<double> lerp_battle_c7{0x8029D9E0};
inline constexpr guest::Global<double> lerp_battle_c8{0x8029D9E8};
inline constexpr guest::Global<double> lerp_battle_c9{0x8029D9F0};
inline constexpr guest::Global<double> lerp_battle_c10{0x8029D9F8};
inline constexpr guest::Global<double> lerp_battle_c11{0x8029DA00};
inline constexpr guest::Global<double> lerp_battle_c12{0x8029DA08};
inline constexpr guest::Global<double> ease_actor_arc_k{0x8029DA10};
inline constexpr guest::Global<double> ease_actor_alt_arc_k{0x8029DA18};
inline constexpr guest::Global<double> ease_part_arc_k{0x8029DA20};

// The value between `start` and `end` after `t` of `duration` frames, by easing kind
// (0 linear, 1..3 powers of t, 4..6 powers of the frames left, 7..9 a damped cosine,
// 10..12 cosine and sine shapes); 0 for a kind outside 0..12.
float update_lerp_battle(guest::Rdram rdram, int32_t kind, float start, float end, int32_t t, int32_t duration);

int32_t EaseActorToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EaseActorAltToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EasePartToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
