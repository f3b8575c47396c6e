#pragma once

// The handlers that the spell casters share, states of their casters' roots: the watch
// start loads the watch timer and moves the caster on to its watch; the wind-up wait
// counts the frames before the cast pose, then shows it and loads its time. Every room
// that has a caster carries its own copies, with the times and states of its own; the
// roots pass the tuning record and the territory view too, which neither reads.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The watch timer a copy of the watch start loads and the state it moves to.
struct SpellCasterWatchStartCopy {
  int32_t timer;
  int32_t next_state;
};
// The frames of the cast pose that a copy of the wind-up wait loads.
struct SpellCasterWindupWaitCopy {
  int32_t cast_pose_timer;
};

inline constexpr int32_t kSpellCasterCastPose = 23;  // the state that follows the wind-up wait
inline constexpr int kSpellCasterCastPoseAnimation = 9;

// The watch start: the copy's timer and state, whatever both held.
void spell_caster_watch_start(guest::Rdram rdram, const SpellCasterWatchStartCopy& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// The wind-up wait: a frame off the timer; once it is 0 or below the cast pose, its time
// and state 23.
void spell_caster_windup_wait(guest::Rdram rdram, const SpellCasterWindupWaitCopy& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<SpellCasterWatchStartCopy> kSpellCasterWatchStartCopies[] = {
#include "copies/spell_caster_watch_start.inc"
};
inline constexpr guest::CopyRow<SpellCasterWindupWaitCopy> kSpellCasterWindupWaitCopies[] = {
#include "copies/spell_caster_windup_wait.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpellCasterWatchStartCounts[] = {
#include "copies/spell_caster_watch_start.inc"
};
#undef COPY_COUNT

}  // namespace game
