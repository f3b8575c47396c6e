#pragma once

// Small services of the battle code: an actor's default sounds, whether a badge ability
// counts for an actor's side, the stage models the current stage lists, the rumble
// patterns and a flat rectangle on the screen.

#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The battle code's data these read (the game's values).
inline constexpr guest::Global<uint32_t> actor_default_sounds{data::kActorSoundTable};  // ActorSoundSet by actor type
GUEST_DATA(kBattleSection, 0x802939C0, btl_rumble_script_id, guest::Global<int32_t>)    // 0: none ran yet
GUEST_DATA(kBattleSection, 0x80293970, kBtlScreenRectSetup, guest::addr_t)              // display list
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

}  // namespace game
