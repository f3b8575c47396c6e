#pragma once

// After-image trails: each drawable part keeps a ring of 16 history entries (position,
// yaw, pivot and rotation) in its render record; while an actor's trail is active the
// update records one entry a frame, and the trail drawing shows up to `trail_copies`
// fainter copies from every third entry back in time. Starts and stops are counted in
// the first part's record; the last stop lets the trail close over 20 drawing visits.

#include "data/battle_actors.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

inline constexpr uint8_t kTrailClosingVisits = 20;

// The scale constants of the copies (the game's values): the player's, and the
// enemies' and partner's for parts that follow the actor and parts placed on their own.
GUEST_DATA(kBattleSection, 0x8029D350, trail_player_scale, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D358, trail_actor_scale, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D360, trail_own_part_scale, guest::Global<double>)

void actor_trail_start(guest::Rdram rdram, BattleActor actor);
void actor_trail_stop(guest::Rdram rdram, BattleActor actor);
void actor_trail_stop_now(guest::Rdram rdram, BattleActor actor);
void actor_trail_cancel(guest::Rdram rdram, BattleActor actor);
void partner_trail_start(guest::Rdram rdram);
void partner_trail_stop(guest::Rdram rdram);
void partner_trail_stop_now(guest::Rdram rdram);
void partner_trail_cancel(guest::Rdram rdram);
void player_trail_start(guest::Rdram rdram);
void player_trail_stop(guest::Rdram rdram);
void player_trail_stop_now(guest::Rdram rdram);
void player_trail_cancel(guest::Rdram rdram);
void player_trail_cancel_now(guest::Rdram rdram);
void player_trail_record(guest::Rdram rdram, BattleActor actor);
void actor_trail_record(guest::Rdram rdram, int32_t ignored, BattleActor actor);
void enemy_trail_record(guest::Rdram rdram, BattleActor actor);
void partner_trail_record(guest::Rdram rdram, BattleActor actor);

// The trail's render tasks: the closing countdown and the copies.
void player_trail_draw(guest::Rdram rdram, BattleActor actor);
void actor_trail_draw(guest::Rdram rdram, int32_t partner, BattleActor actor);
void enemy_trail_draw(guest::Rdram rdram, BattleActor actor);
void partner_trail_draw(guest::Rdram rdram, BattleActor actor);
// The identity with the y axis negated (the mirrored drawing's matrix).
void mtx_f_flip_y(guest::Rdram rdram, FloatMatrix matrix);

}  // namespace game
