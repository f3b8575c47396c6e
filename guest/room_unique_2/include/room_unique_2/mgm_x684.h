#pragma once

// Room mgm_x684's score display: a panel that slides in from the right while the game
// runs, with an icon and a number that rolls up toward the score; and the score's end:
// recorded, doubled, paid out. The game record lies in
// working word 5 of NPC 0's enemy; its working word 2 counts the entities opened (-1
// sends the panel away).

#include "data/room_unique_2.h"
#include "game_data/encounter_records.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMgmX684Section, 684);

// A prize entry of the game's record: what the openings assign, and its motion.
struct MgmX684Prize : guest::Record<MgmX684Prize, 0x5C> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x00);  // 0 after a reset, 1 may be assigned, 2 assigned
  GUEST_FIELD(int32_t, id, 0x04);
  GUEST_FIELD(int32_t, kind, 0x08);          // the content it stands for
  GUEST_FIELD(int32_t, origin, 0x0C);        // the entity spot it came out of
  GUEST_FIELD(int32_t, tray, 0x10);          // the opening's number; -1 after a reset
  GUEST_FIELD(int32_t, entity_index, 0x14);  // of entity spot k (not the prize's); -1 once opened
  GUEST_FIELD(int32_t, counter, 0x18);       // frames of the current motion
  GUEST_FIELD(int32_t, duration, 0x1C);
  GUEST_SUBRECORD(Vec3f, pos, 0x20);
  GUEST_SUBRECORD(Vec3f, start, 0x2C);
  GUEST_SUBRECORD(Vec3f, end, 0x38);
  GUEST_FIELD(float, spin, 0x44);  // degrees
  GUEST_FIELD(float, start_spin, 0x48);
  GUEST_FIELD(float, end_spin, 0x4C);
  GUEST_FIELD(float, scale, 0x50);
  GUEST_FIELD(float, start_scale, 0x54);
  GUEST_FIELD(float, end_scale, 0x58);
};
inline constexpr int32_t kMgmX684Spots = 11;

// The game's record (the fields of the display and of the openings).
struct MgmX684GameRecord : guest::Record<MgmX684GameRecord, 0x468> {
  using Record::Record;
  GUEST_FIELD(int32_t, hud_hook, 0x00);
  GUEST_FIELD(int32_t, icon_hud, 0x04);
  GUEST_FIELD(int32_t, score, 0x0C);                    // what the panel shows, recorded and paid out
  GUEST_FIELD(int32_t, target_score, 0x10);             // the score rolls toward it
  GUEST_FIELD(int32_t, panel_x, 0x14);                  // 321 away, 220 in
  GUEST_ARRAY(int32_t, contents, 0x1C, kMgmX684Spots);  // of each entity spot: 0 +1, 1 +5, 2 x5, 3 back to 0
  GUEST_ARRAY(int32_t, history, 0x48, kMgmX684Spots);   // the contents in the order opened
  MgmX684Prize prize(int32_t k) const {
    return MgmX684Prize(rdram(), address() + 0x74 + 0x5Cu * static_cast<uint32_t>(k));
  }
};

// The record in NPC 0's enemy (its working word 5); its working word 2 counts the
// openings, 4 the tries.
inline constexpr int kMgmX684RecordVar = 5, kMgmX684OpenedVar = 2, kMgmX684TriesVar = 4;
inline MgmX684GameRecord mgm_x684_record_of(EnemyRecord keeper) {
  return MgmX684GameRecord(keeper.rdram(), static_cast<guest::addr_t>(keeper.vars(kMgmX684RecordVar).get()));
}

// Overlay data: the entity spots (signed bytes x, y, z), the trays' places, the prizes'
// ids and kinds, four content layouts, the entities' scripts, the light tracker's bounds
// and factors, and the prizes' rise.
GUEST_DATA(kMgmX684Section, 0x80241AC8, mgm_x684_spot_x, guest::GlobalArray<int8_t, 11>)
GUEST_DATA(kMgmX684Section, 0x80241AD4, mgm_x684_spot_y, guest::GlobalArray<int8_t, 11>)
GUEST_DATA(kMgmX684Section, 0x80241AE0, mgm_x684_spot_z, guest::GlobalArray<int8_t, 11>)
GUEST_DATA(kMgmX684Section, 0x80241AEC, mgm_x684_tray_x, guest::GlobalArray<float, 11>)
GUEST_DATA(kMgmX684Section, 0x80241B18, mgm_x684_tray_y, guest::GlobalArray<float, 11>)
GUEST_DATA(kMgmX684Section, 0x80241B9C, mgm_x684_content_layouts, guest::GlobalArray<int32_t, 44>)
GUEST_DATA(kMgmX684Section, 0x802435E8, mgm_x684_entity_scripts, guest::GlobalArray<uint32_t, 11>)
GUEST_DATA(kMgmX684Section, 0x802435B0, mgm_x684_light_x_lower, guest::Global<double>)
GUEST_DATA(kMgmX684Section, 0x802435B8, mgm_x684_light_x_upper, guest::Global<double>)
GUEST_DATA(kMgmX684Section, 0x802435C0, mgm_x684_light_z_factor_a, guest::Global<double>)
GUEST_DATA(kMgmX684Section, 0x802435C8, mgm_x684_light_z_factor_b, guest::Global<double>)
GUEST_DATA(kMgmX684Section, 0x802435D0, mgm_x684_light_x_factor, guest::Global<double>)
GUEST_DATA(kMgmX684Section, 0x802435D8, mgm_x684_light_factor, guest::Global<double>)
GUEST_DATA(kMgmX684Section, 0x802435E0, mgm_x684_prize_rise, guest::Global<double>)
// The game entities' blueprint, in the entities' resident data.
GUEST_DATA(guest::kSection5, 0x802EA0C4, mgm_x684_entity_blueprint, guest::addr_t)
// Overlay data: the prizes' ids and kinds.
GUEST_DATA(kMgmX684Section, 0x80241B44, mgm_x684_prize_ids, guest::GlobalArray<int32_t, 11>)
GUEST_DATA(kMgmX684Section, 0x80241B70, mgm_x684_prize_kinds, guest::GlobalArray<int32_t, 11>)

// Script functions: the record with the display's hook and icon (2), and the display
// taken away (2).
int32_t mgm_x684_CreateGameRecord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_DestroyHud(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A game's start: the score 0 and the prizes reset from the overlay's tables (2). An
// opening (its argument the entity spot): the score recomputed from every opening so far,
// and the first free prize of the content's kind assigned to it (2).
int32_t mgm_x684_ResetPrizes(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_OpenEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The game's end: the score added to the running total (at most 99999) and kept as the
// best when above it, and into text variable 0 (2); paid out in coins a chunk a call,
// the bigger the more is left (0 while some is left, then 2); doubled (2).
int32_t mgm_x684_StoreResult(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_PayOutScore(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_DoubleScore(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The eleven entities, one every third call with its sparkles (0 until the last, then
// 2), over a layout of contents shuffled on the initial call; the unopened ones taken
// away with a puff (2).
int32_t mgm_x684_SpawnEntities(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_ClearEntities(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The tries left and their unit word into text variables 0 and 1 (2).
int32_t mgm_x684_SetTriesText(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The player's place, bounded, into local variables 0 to 3 and the shading's first
// light over the player (2).
int32_t mgm_x684_TrackPlayerLight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The prizes' motions, each step a call from the room's scripts (all 2): (n) an entry's
// state, id, kind and tray into local variables 0 to 3; (n, state) its state; its rise out
// of the entity, its wait and its flight to its tray (or, kind 3, to the middle), each a
// start and a step that sets local variable 3 once done; its spin cleared; the parked
// kind-3 prize at its tray (its id and place into local variables 1 and 5 to 7); (n) its
// place, spin and scale into local variables 5 to 9.
int32_t mgm_x684_GetPrizeInfo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_SetPrizeState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_StartPrizeRise(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_StepPrizeRise(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_StartPrizeWait(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_StepPrizeWait(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_StartPrizeFlight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_StepPrizeFlight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_ClearPrizeSpin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_ParkResetPrize(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_x684_GetPrizeTransform(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The render task's draw function, once a frame (its argument is not used).
void mgm_x684_draw_hud(guest::Rdram rdram, uint32_t arg);

}  // namespace game
