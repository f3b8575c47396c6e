#pragma once

// The dozavu overlay: a walking partner whose ability is the shell toss. The player
// hops, the partner shoots out along the player's facing as a sliding shell, picks up an
// item or strikes an entity, a wall or an enemy on the way, then slides back to where the
// toss began.

#include "partners/partner_overlays.h"

namespace game {

GUEST_SECTION(kDozavuSection, 17);

// Cartridge data of the overlay.
inline constexpr guest::Global<int32_t> dozavu_shell_state{0x802BEB40};  // 0 in, 1 out, 2 struck an enemy
inline constexpr guest::Global<uint32_t> dozavu_whirl_record{0x802BEB60};
inline constexpr guest::Global<double> dozavu_whirl_step_increment{0x802BEBC0};
// Speed floors of the three braking steps, the speed gain on the way back, and the
// enemy's and the partner's radius scales of the enemy test.
inline constexpr guest::Global<double> dozavu_brake_floor_out{0x802BEC18};
inline constexpr guest::Global<double> dozavu_brake_floor_far{0x802BEC20};
inline constexpr guest::Global<double> dozavu_brake_floor_carry{0x802BEC28};
inline constexpr guest::Global<double> dozavu_return_speed_gain{0x802BEC30};
inline constexpr guest::Global<double> dozavu_enemy_radius_scale{0x802BEC38};
inline constexpr guest::Global<double> dozavu_partner_radius_scale{0x802BEC40};

// The overlay's state words, just past its section.
inline constexpr guest::Global<int32_t> dozavu_countdown{0x802BEC50};
inline constexpr guest::Global<int32_t> dozavu_resume{0x802BEC54};  // a battle broke into a flying shell
inline constexpr guest::Global<int32_t> dozavu_side{0x802BEC58};
inline constexpr guest::Global<int32_t> dozavu_falling_anim_set{0x802BEC60};
inline constexpr guest::Global<int32_t> dozavu_input_locked{0x802BEC64};
inline constexpr guest::Global<int32_t> dozavu_item_index{0x802BEC68};
inline constexpr guest::Global<int32_t> dozavu_item_carried{0x802BEC6C};
inline constexpr guest::Global<float> dozavu_return_x{0x802BEC70};
inline constexpr guest::Global<float> dozavu_return_y{0x802BEC74};
inline constexpr guest::Global<float> dozavu_return_z{0x802BEC78};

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
