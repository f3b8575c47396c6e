#pragma once

// The hovering spell caster: its root `FlyingZizozoradAI_Main`, a script native the NPC's
// AI script calls once a frame, keeps the caster bobbing in the air, relocates it now and
// then (flying_zizozorad_relocation.h) and, when the player is in front of it, plays the
// casting sequence that launches its spell, the NPC with the next id. The shared caster
// functions (the cast begin in two shapes, the countdown and the cast test) are copies of
// the rooms too, reached at the addresses the rows name. Every room that has such casters
// carries its own copy of the root and of each handler.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"
#include "room_npc_6/flying_zizozorad_relocation.h"

namespace game {

// What a room's root has of its own: the addresses of its room's copies of the shared
// caster functions and of every handler.
struct FlyingZizozoradRootCopy {
  guest::addr_t hover_begin;     // state 10: the cast begin's shape with 30 frames and state 11
  guest::addr_t cast_begin;      // state 20
  guest::addr_t cast_countdown;  // state 22
  guest::addr_t hover_step;      // state 11
  guest::addr_t relocate_plan;   // state 15
  guest::addr_t relocate_start;  // state 16
  guest::addr_t relocate_step;   // state 17
  guest::addr_t cast_watch;      // state 21
  guest::addr_t cast_release;    // state 23
  guest::addr_t cast_recover;    // state 24
  guest::addr_t cooldown_step;   // state 50
};

// The room's copy of the cast test (script, radius, distance ahead, view) -> 1 to cast.
struct CasterCastTestCopy {
  guest::addr_t can_cast;
};

// One frame of the hover: the height from the current phase, then the phase a step on.
void caster_hover_bob(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc);

int32_t FlyingZizozoradAI_Main(guest::Rdram rdram, const FlyingZizozoradRootCopy& copy, ScriptInstance script,
                               bool isInitialCall);
// State 11: the hover, watching for a chance to cast (state 20), or after its time the
// relocation (state 15).
void flying_zizozorad_ai_hover_step(guest::Rdram rdram, const CasterCastTestCopy& copy, ScriptInstance script,
                                    NpcAiSettings settings, AiTerritoryView view);
// State 21: the aim, until the cast test lets the caster begin (state 22) or its time is up (state 50).
void flying_zizozorad_ai_cast_watch(guest::Rdram rdram, const CasterCastTestCopy& copy, ScriptInstance script,
                                    NpcAiSettings settings, AiTerritoryView view);
// State 23: at the end of its time the release of the spell (state 24) or, refused, the
// cast given up (state 50).
void flying_zizozorad_ai_cast_release(guest::Rdram rdram, const CasterCastTestCopy& copy, ScriptInstance script,
                                      NpcAiSettings settings, AiTerritoryView view);
// State 24: the hover after the release, then the cool-down (state 50).
void flying_zizozorad_ai_cast_recover(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      NpcAiSettings settings, AiTerritoryView view);
// State 50: the hover of the cool-down, then a new hover (state 10).
void flying_zizozorad_ai_cooldown_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                       NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<FlyingZizozoradRootCopy> kFlyingZizozoradAIMainCopies[] = {
#include "copies/FlyingZizozoradAI_Main.inc"
};
inline constexpr guest::CopyRow<CasterCastTestCopy> kFlyingZizozoradAiHoverStepCopies[] = {
#include "copies/flying_zizozorad_ai_hover_step.inc"
};
inline constexpr guest::CopyRow<CasterCastTestCopy> kFlyingZizozoradAiCastWatchCopies[] = {
#include "copies/flying_zizozorad_ai_cast_watch.inc"
};
inline constexpr guest::CopyRow<CasterCastTestCopy> kFlyingZizozoradAiCastReleaseCopies[] = {
#include "copies/flying_zizozorad_ai_cast_release.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingZizozoradAiCastRecoverCopies[] = {
#include "copies/flying_zizozorad_ai_cast_recover.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingZizozoradAiCooldownStepCopies[] = {
#include "copies/flying_zizozorad_ai_cooldown_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFlyingZizozoradAIMainCounts[] = {
#include "copies/FlyingZizozoradAI_Main.inc"
};
inline constexpr guest::CopyCount kFlyingZizozoradAiHoverStepCounts[] = {
#include "copies/flying_zizozorad_ai_hover_step.inc"
};
inline constexpr guest::CopyCount kFlyingZizozoradAiCastWatchCounts[] = {
#include "copies/flying_zizozorad_ai_cast_watch.inc"
};
inline constexpr guest::CopyCount kFlyingZizozoradAiCastReleaseCounts[] = {
#include "copies/flying_zizozorad_ai_cast_release.inc"
};
inline constexpr guest::CopyCount kFlyingZizozoradAiCastRecoverCounts[] = {
#include "copies/flying_zizozorad_ai_cast_recover.inc"
};
inline constexpr guest::CopyCount kFlyingZizozoradAiCooldownStepCounts[] = {
#include "copies/flying_zizozorad_ai_cooldown_step.inc"
};
#undef COPY_COUNT

}  // namespace game
