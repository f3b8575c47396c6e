#pragma once

// The ground spell caster's casting states: the watch (state 21), which tests for the
// player every frame and starts the cast when the test allows it or gives the cast up when
// its time is up; the release (state 23), which at the end of its time tests once more and
// launches the spell, the NPC with the next id, or gives the cast up; and the recovery
// after a launch (state 24), which holds the caster for its timer and then sends it back
// to its wait before the next vanish. Every room that has such casters carries its own
// copy.

#include <cstddef>

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What the watch and the release have of their own: their room, and the room's copy of
// the cast test (script, radius, distance ahead, view) -> 1 to cast. The ground casters'
// rooms' copies of the test, whose limits are room data too, are at places not known:
// their rows give 0, and the test's stand-in (guest/stand_in.h) answers that the caster
// cannot cast.
struct ZizozoradCastTestCopy {
  size_t section;
  guest::addr_t can_cast;
};

// State 21: a frame off the timer; when it reaches 0 the cast is given up (the emote of
// kind 2, the idle animation, a 15-frame wait and state 0); otherwise, when the cast test
// allows it, the aim: its sound, animation entry 8, the glow 17 units in front of the
// caster, 15 frames and state 22.
void zizozorad_ai_cast_watch(guest::Rdram rdram, const ZizozoradCastTestCopy& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);
// State 23: a frame off the timer; at its end the cast test once more: the release (its
// sound, the spell's command word 1, 20 frames and state 24) or the cast given up.
void zizozorad_ai_cast_release(guest::Rdram rdram, const ZizozoradCastTestCopy& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view);
// State 24: the frames after the launch; then the idle animation, a 3-frame wait and
// state 0.
void zizozorad_ai_cast_recover(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {section, 0}},
inline constexpr guest::CopyRow<ZizozoradCastTestCopy> kZizozoradAiCastWatchCopies[] = {
#include "copies/zizozorad_ai_cast_watch.inc"
};
inline constexpr guest::CopyRow<ZizozoradCastTestCopy> kZizozoradAiCastReleaseCopies[] = {
#include "copies/zizozorad_ai_cast_release.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kZizozoradAiCastRecoverCopies[] = {
#include "copies/zizozorad_ai_cast_recover.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZizozoradAiCastWatchCounts[] = {
#include "copies/zizozorad_ai_cast_watch.inc"
};
inline constexpr guest::CopyCount kZizozoradAiCastReleaseCounts[] = {
#include "copies/zizozorad_ai_cast_release.inc"
};
inline constexpr guest::CopyCount kZizozoradAiCastRecoverCounts[] = {
#include "copies/zizozorad_ai_cast_recover.inc"
};
#undef COPY_COUNT

}  // namespace game
