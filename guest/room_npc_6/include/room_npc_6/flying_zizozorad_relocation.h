#pragma once

// The hovering spell caster's relocation (states 15 to 17 of its root): when it has
// watched long enough without a chance to cast, it plans a short flight (back toward the
// territory's centre from outside it, else along a heading chosen by the player's side
// and tested against walls), records its start height once its sprite has turned, and
// flies to the target along an eased path with a shallow dip, facing the player shortly
// before it arrives. Every room that has such casters carries its own copy of each handler,
// reading the room's own constants.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The caster's enemy words.
inline constexpr int kCasterHoverPhase = 0;    // +0x6C, whole degrees
inline constexpr int kCasterBaseHeight = 1;    // +0x70, hundredths
inline constexpr int kCasterFlightFrames = 3;  // +0x78
inline constexpr int kCasterStartX = 4;        // +0x7C, hundredths
inline constexpr int kCasterStartHeight = 5;   // +0x80, hundredths
inline constexpr int kCasterStartZ = 6;        // +0x84, hundredths

// The room's constants of the planning, doubles in the overlay's data: the flight's least
// distance (also the bearing below which the first heading is taken) and the two headings.
struct CasterRelocatePlanCopy {
  guest::addr_t least_distance;
  guest::addr_t low_heading;
  guest::addr_t high_heading;
};
// The room's dip swept over a flight, and the phases mirrored at landing (from the first,
// up to but not including the second).
struct CasterRelocateStepCopy {
  guest::addr_t dip_sweep;
  guest::addr_t mirror_below;
};

void flying_zizozorad_ai_relocate_plan(guest::Rdram rdram, const CasterRelocatePlanCopy& copy, ScriptInstance script,
                                       NpcAiSettings settings, AiTerritoryView view);
void flying_zizozorad_ai_relocate_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                        NpcAiSettings settings, AiTerritoryView view);
void flying_zizozorad_ai_relocate_step(guest::Rdram rdram, const CasterRelocateStepCopy& copy, ScriptInstance script,
                                       NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<CasterRelocatePlanCopy> kFlyingZizozoradAiRelocatePlanCopies[] = {
#include "copies/flying_zizozorad_ai_relocate_plan.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingZizozoradAiRelocateStartCopies[] = {
#include "copies/flying_zizozorad_ai_relocate_start.inc"
};
inline constexpr guest::CopyRow<CasterRelocateStepCopy> kFlyingZizozoradAiRelocateStepCopies[] = {
#include "copies/flying_zizozorad_ai_relocate_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFlyingZizozoradAiRelocatePlanCounts[] = {
#include "copies/flying_zizozorad_ai_relocate_plan.inc"
};
inline constexpr guest::CopyCount kFlyingZizozoradAiRelocateStartCounts[] = {
#include "copies/flying_zizozorad_ai_relocate_start.inc"
};
inline constexpr guest::CopyCount kFlyingZizozoradAiRelocateStepCounts[] = {
#include "copies/flying_zizozorad_ai_relocate_step.inc"
};
#undef COPY_COUNT

}  // namespace game
