#pragma once

// The ground spell caster's vanish, relocation and reappearance (states 0, 1, 5, 6, 10
// and 11 of its root): it waits, fades out on the spot by a table of the room, slides 12
// units along x while hidden, then turns toward the player, stands on the floor below and
// grows and fades back into view. Every room that has such casters carries its own copy of
// each handler.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// One frame of the vanish, a row of the room's table.
struct ZizozoradVanishRow : guest::Record<ZizozoradVanishRow, 0x0C> {
  using Record::Record;
  GUEST_FIELD(float, scale_x, 0x00);
  GUEST_FIELD(float, scale_y, 0x04);
  GUEST_FIELD(uint8_t, opacity, 0x08);  // 0 in a row after the first ends the table
};

// The room's vanish table.
struct ZizozoradVanishCopy {
  guest::addr_t vanish_table;
};
// The room's scale gained per appear frame and the scale of the first, doubles in the
// overlay's data.
struct ZizozoradAppearCopy {
  guest::addr_t scale_step;
  guest::addr_t first_scale;
};

// State 0: the wait; at its end the NPC is drawn again and the vanish begins (state 1).
void zizozorad_ai_vanish_wait(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 1: a row of the vanish table a frame; before the end row the NPC is hidden (state 5).
void zizozorad_ai_vanish_step(guest::Rdram rdram, const ZizozoradVanishCopy& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 5: a slide toward +x or -x at random, then state 6.
void zizozorad_ai_relocate_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view);
// State 6: 15 frames of the slide, then the reappearance (state 10).
void zizozorad_ai_relocate_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                NpcAiSettings settings, AiTerritoryView view);
// State 10: facing the player, small, on the floor below; then state 11.
void zizozorad_ai_appear_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view);
// State 11: a frame of the growth and fade-in; after 10 (20 in the long appear) state 20.
void zizozorad_ai_appear_step(guest::Rdram rdram, const ZizozoradAppearCopy& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kZizozoradAiVanishWaitCopies[] = {
#include "copies/zizozorad_ai_vanish_wait.inc"
};
inline constexpr guest::CopyRow<ZizozoradVanishCopy> kZizozoradAiVanishStepCopies[] = {
#include "copies/zizozorad_ai_vanish_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZizozoradAiRelocateStartCopies[] = {
#include "copies/zizozorad_ai_relocate_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZizozoradAiRelocateStepCopies[] = {
#include "copies/zizozorad_ai_relocate_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZizozoradAiAppearStartCopies[] = {
#include "copies/zizozorad_ai_appear_start.inc"
};
inline constexpr guest::CopyRow<ZizozoradAppearCopy> kZizozoradAiAppearStepCopies[] = {
#include "copies/zizozorad_ai_appear_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZizozoradAiVanishWaitCounts[] = {
#include "copies/zizozorad_ai_vanish_wait.inc"
};
inline constexpr guest::CopyCount kZizozoradAiVanishStepCounts[] = {
#include "copies/zizozorad_ai_vanish_step.inc"
};
inline constexpr guest::CopyCount kZizozoradAiRelocateStartCounts[] = {
#include "copies/zizozorad_ai_relocate_start.inc"
};
inline constexpr guest::CopyCount kZizozoradAiRelocateStepCounts[] = {
#include "copies/zizozorad_ai_relocate_step.inc"
};
inline constexpr guest::CopyCount kZizozoradAiAppearStartCounts[] = {
#include "copies/zizozorad_ai_appear_start.inc"
};
inline constexpr guest::CopyCount kZizozoradAiAppearStepCounts[] = {
#include "copies/zizozorad_ai_appear_step.inc"
};
#undef COPY_COUNT

}  // namespace game
