#pragma once

// The stand-in (guest/stand_in.h) of the spell casters' cast test, whose limits (an angle
// and an elevation band) are doubles of each room's data at addresses not known: it
// answers that the caster cannot cast, and says once, the first time it runs in a room,
// that it stands in. It is registered at the flying casters' rooms' copies of the test;
// the ground casters' watch and release ask it themselves, since their rooms' copies are
// at places not known (room_npc_6/zizozorad_casting.h).

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"
#include "guest/stand_in.h"

namespace game {

// The cast test: -1, no cast.
int32_t zizozorad_ai_can_cast_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                       float radius, float ahead, AiTerritoryView view);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {section}},
inline constexpr guest::CopyRow<guest::StandInCopy> kZizozoradAiCanCastStandIns[] = {
#include "copies/zizozorad_ai_can_cast_stand_in.inc"
};
#undef COPY_ROW

}  // namespace game
