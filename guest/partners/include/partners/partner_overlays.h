#pragma once

// The functions over the records of game_data/partner_overlays.h.

#include "game_data/partner_overlays.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// The small partners: the common members only. The ambler can be caught in a whirl,
// the plodder walks and the floater flies without one.
void world_ambler_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_ambler_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_ambler_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_ambler_end_whirl(guest::Rdram rdram, NpcRecord npc);
int32_t world_ambler_return_done(guest::Rdram rdram);
int32_t world_ambler_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

void world_plodder_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_plodder_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_plodder_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_plodder_return_done(guest::Rdram rdram);
int32_t world_plodder_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

void world_floater_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_floater_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_floater_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_floater_return_done(guest::Rdram rdram);
int32_t world_floater_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
