#pragma once

// The ground spell caster's root `ZizozoradAI_Main`, a script native the NPC's AI script
// calls once a frame: the caster waits, fades out on the spot, slides a short way while
// hidden, comes back into view facing the player (room_npc_6/zizozorad_cycle.h) and
// watches for a chance to cast its spell, the NPC with the next id
// (room_npc_6/zizozorad_casting.h). Every room that has such casters carries its own copy
// of the root and of each handler; the root reaches its own room's handlers at the
// addresses its row names.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: the addresses of its room's copies of the handlers.
// The room's cast begin (state 20) and cast countdown (state 22) are at places not known:
// the root runs their bodies with the values the ground casters' rooms give them.
struct ZizozoradRootCopy {
  guest::addr_t vanish_wait;     // state 0
  guest::addr_t vanish_step;     // state 1
  guest::addr_t relocate_start;  // state 5
  guest::addr_t relocate_step;   // state 6
  guest::addr_t appear_start;    // state 10
  guest::addr_t appear_step;     // state 11
  guest::addr_t cast_watch;      // state 21
  guest::addr_t cast_release;    // state 23
  guest::addr_t cast_recover;    // state 24
};

// The set-up on the first call and on a set-up request (the caster's flags, the idle
// animation, state 0, and on a request full opacity, normal scale and a 20-frame wait),
// then the state's handler, and in the same frame the vanish after the wait when the
// wait has just ended, the slide after its start and the appear after its start.
// Returns 0.
int32_t ZizozoradAI_Main(guest::Rdram rdram, const ZizozoradRootCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<ZizozoradRootCopy> kZizozoradAIMainCopies[] = {
#include "copies/ZizozoradAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZizozoradAIMainCounts[] = {
#include "copies/ZizozoradAI_Main.inc"
};
#undef COPY_COUNT

}  // namespace game
