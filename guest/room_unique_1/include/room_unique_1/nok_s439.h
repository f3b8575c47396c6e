#pragma once

// Room nok_s439's hanging strip: sixteen links from an anchor, each turned by one bend
// angle and as long as a length driven by a constant pull that stops softly against its
// target, the bend following a damped spring of its own (or a timed move); two NPCs ride
// at its lower end. A draw callback moves and draws it every frame; script functions
// place the anchor, set the targets and clear it. The room's other script functions read
// a table, fold an index, restart per-slot scripts and wait for a flag.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kNokS439Section, 439);

struct HangingStripState : guest::Record<HangingStripState, 0x48> {
  using Record::Record;
  GUEST_ARRAY(float, anchor, 0x00, 3);
  GUEST_FIELD(float, length_target, 0x0C);
  GUEST_FIELD(float, length, 0x10);  // of one link
  GUEST_FIELD(float, length_velocity, 0x14);
  GUEST_FIELD(float, bend_target, 0x18);
  GUEST_FIELD(float, bend_velocity, 0x1C);
  GUEST_FIELD(float, bend, 0x20);  // degrees per link
  GUEST_ARRAY(float, lower_end, 0x24, 3);
  GUEST_FIELD(float, move_frames, 0x30);  // 0: the springs move it
  GUEST_FIELD(float, move_elapsed, 0x34);
  GUEST_FIELD(float, length_step, 0x38);
  GUEST_FIELD(float, bend_step, 0x3C);
  GUEST_ARRAY(uint32_t, riders, 0x40, 2);  // NpcRecords at the lower end, 0 for none
};
GUEST_DATA(kNokS439Section, 0x802413F8, kNokS439Strip, guest::addr_t)
inline constexpr guest::GlobalRecord<HangingStripState> nok_s439_strip{data::kNokS439Strip};
// The length's pull, and the bend's damping in spring mode and in a timed move.
GUEST_DATA(kNokS439Section, 0x80246E20, nok_s439_length_pull, guest::Global<double>)
GUEST_DATA(kNokS439Section, 0x80246E30, nok_s439_spring_damping, guest::Global<double>)
GUEST_DATA(kNokS439Section, 0x80246E28, nok_s439_move_damping, guest::Global<double>)
// The strip's set-up list and its two vertices, the table of triples, the slot scripts
// and the flag word.
GUEST_DATA(kNokS439Section, 0x80241768, kNokS439StripList, guest::addr_t)
GUEST_DATA(kNokS439Section, 0x80241748, kNokS439StripVertices, guest::addr_t)
GUEST_DATA(kNokS439Section, 0x80241440, kNokS439Triples, guest::addr_t)
GUEST_DATA(kNokS439Section, 0x80241470, kNokS439SlotScript, guest::addr_t)
GUEST_DATA(kNokS439Section, 0x8024161C, kNokS439SlotScriptB, guest::addr_t)
GUEST_DATA(kNokS439Section, 0x80243254, nok_s439_flag, guest::Global<int32_t>)

// The draw callback: one step of the motion, the strip, and the riders at its end.
void nok_s439_draw_hanging_strip(guest::Rdram rdram);
// Script functions. (x, y, z): 2.
int32_t nok_s439_SetStripAnchor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (length x 16, bend x 16, frames; frames below 0 jump at once): 2.
int32_t nok_s439_SetStripTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_s439_ResetStrip(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (row, out1, out2, out3): 2.
int32_t nok_s439_GetTableTriple(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (n, out): 0, 1, 2, 3, 2, 1 for n = 0 .. 5, repeating; 2.
int32_t nok_s439_FoldIndexMod6(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (n, kind): the slot's script restarted; 2.
int32_t nok_s439_RestartSlotScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 until the room's flag is set, then 2.
int32_t nok_s439_WaitForRoomFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
