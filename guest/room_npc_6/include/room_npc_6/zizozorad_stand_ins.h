#pragma once

// Stand-ins (guest/stand_in.h) at the spell casters' placements whose room code or data is
// not known: the ground caster's root and its watch and release in the rooms whose copies
// of the cast begin, the countdown and the cast test are placed nowhere, and the flying
// caster's cast test in the rooms whose limits are not known. None of them casts: the cast
// test answers that the caster cannot cast, the watch and the release give the cast up, and
// the root sets its caster up and keeps it idle where it stands. Each says once, the first
// time it runs in a room, that it stands in.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"
#include "guest/stand_in.h"

namespace game {

// The root: the set-up of the caster's root on the first call and on a set-up request
// (idle animation, opaque, normal scale, state 0), and no state handler. Returns 0.
int32_t ZizozoradAI_Main_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                  bool isInitialCall);
// States 21 and 23: the cast given up at once: the idle animation, a 15-frame wait and
// state 0; the spell is not touched.
void zizozorad_ai_cast_watch_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                      NpcAiSettings settings, AiTerritoryView view);
void zizozorad_ai_cast_release_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                        NpcAiSettings settings, AiTerritoryView view);
// The cast test: -1, no cast.
int32_t zizozorad_ai_can_cast_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                       float radius, float ahead, AiTerritoryView view);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {section}},
inline constexpr guest::CopyRow<guest::StandInCopy> kZizozoradAIMainStandIns[] = {
#include "copies/ZizozoradAI_Main_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kZizozoradAiCastWatchStandIns[] = {
#include "copies/zizozorad_ai_cast_watch_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kZizozoradAiCastReleaseStandIns[] = {
#include "copies/zizozorad_ai_cast_release_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kZizozoradAiCanCastStandIns[] = {
#include "copies/zizozorad_ai_can_cast_stand_in.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZizozoradAIMainStandInCounts[] = {
#include "copies/ZizozoradAI_Main_stand_in.inc"
};
inline constexpr guest::CopyCount kZizozoradAiCastWatchStandInCounts[] = {
#include "copies/zizozorad_ai_cast_watch_stand_in.inc"
};
inline constexpr guest::CopyCount kZizozoradAiCastReleaseStandInCounts[] = {
#include "copies/zizozorad_ai_cast_release_stand_in.inc"
};
#undef COPY_COUNT

}  // namespace game
