#pragma once

// Small services of the battle code: an actor's default sounds, whether a badge ability
// counts for an actor's side, the stage models the current stage lists, the rumble
// patterns and a flat rectangle on the screen.

#include "battle_core/battle_actor.h"
#include "battle_core/battle_core.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The battle code's data these read (the game's values).
inline constexpr guest::Global<uint32_t> actor_default_sounds{0x80281468};  // ActorSoundSet by actor type
inline constexpr guest::Global<int32_t> btl_rumble_script_id{0x802939C0};   // 0: none ran yet
inline constexpr guest::addr_t kBtlScreenRectSetup = 0x80293970;          // display list
inline constexpr int32_t kRumbleTypes = 12;

// The stage record +0x18: its list of stage model ids, words ended by 0.
inline constexpr uint32_t kStageModelListOffset = 0x18;

void restore_default_actor_sounds(guest::Rdram rdram, BattleActor actor);
int32_t actor_side_has_ability(guest::Rdram rdram, BattleActor actor, int32_t ability);
// Hide or show every listed model; the plain forms skip negative ids, the to-end forms
// stop at the first.
void btl_stage_hide_listed_models(guest::Rdram rdram);
void btl_stage_show_listed_models(guest::Rdram rdram);
void btl_stage_hide_listed_models_to_end(guest::Rdram rdram);
void btl_stage_show_listed_models_to_end(guest::Rdram rdram);
// Stops the running rumble pattern and starts pattern `type` (0 and 12 or more: none).
void start_rumble_type(guest::Rdram rdram, uint32_t type);
// (strength, duration): the controller's vibration.
int32_t Vibrate(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void btl_fill_screen_rect(guest::Rdram rdram, int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t x0,
                          int32_t y0, int32_t x1, int32_t y1);
void btl_draw_screen_rect(guest::Rdram rdram, int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t x,
                          int32_t y, int32_t width, int32_t height);

// The battle's outcome checks and its per-action reset: 1 (after entering state 27 or 26)
// when the player is down or no enemy is left, else 0; the hit counters of every actor.
int32_t btl_check_player_defeated(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80263464, btl_check_player_defeated)
int32_t btl_check_enemies_defeated(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80263434, btl_check_enemies_defeated)
void btl_reset_actor_hit_counters(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80263C60, btl_reset_actor_hit_counters)
// An actor's target list: from the current positions, or the one target alone.
void build_target_list_current(guest::Rdram rdram, BattleActor actor);
GUEST_PENDING(kBattleSection, 0x8026302C, build_target_list_current)
void build_single_actor_target_list(guest::Rdram rdram, BattleActor actor, BattleActor target);
GUEST_PENDING(kBattleSection, 0x80263230, build_single_actor_target_list)

}  // namespace game
