#pragma once

// Room mgm_x684's score display: a panel that slides in from the right while the game
// runs, with an icon and a number that rolls up toward the score; and the score's end:
// recorded, doubled, paid out. The game record lies in
// working word 5 of NPC 0's enemy; its working word 2 counts the entities opened (-1
// sends the panel away).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMgmX684Section, 684);

// A prize entry of the game's record (the fields of the openings).
struct MgmX684Prize : guest::Record<MgmX684Prize, 0x5C> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x00);  // 0 after a reset, 1 may be assigned, 2 assigned
  GUEST_FIELD(int32_t, id, 0x04);
  GUEST_FIELD(int32_t, kind, 0x08);          // the content it stands for
  GUEST_FIELD(int32_t, origin, 0x0C);        // the entity spot it came out of
  GUEST_FIELD(int32_t, tray, 0x10);          // the opening's number; -1 after a reset
  GUEST_FIELD(int32_t, entity_index, 0x14);  // of entity spot k (not the prize's); -1 once opened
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
// The render task's draw function, once a frame (its argument is not used).
void mgm_x684_draw_hud(guest::Rdram rdram, uint32_t arg);

}  // namespace game
