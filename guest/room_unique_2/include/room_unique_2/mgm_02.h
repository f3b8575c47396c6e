#pragma once

// Room mgm_02's timed pop-up minigame on 35 spots, out of which NPCs jump now and then:
// ten strikes on prize spots before the timer runs out win; a strike on another NPC's
// spot holds the player for a while. The driver runs one frame a call; the set-up lays
// the spots out at random, the strikes come from the room's script, and the result is
// scored and paid out. Its display: an A-button prompt with a meter while an NPC rides
// the player, a left panel with the prizes still to find and a right panel with the time
// left, both sliding in and out with the minigame's phase. The game record lies in
// working word 0 of NPC 0's enemy, the phase in its working word 3.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMgm02Section, 685);

inline constexpr int32_t kMgm02Spots = 35, kMgm02Prizes = 10, kMgm02CarriedModels = 10;

// One spot of the minigame.
struct Mgm02Spot : guest::Record<Mgm02Spot, 0x1C> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x00);  // -1 unset; kind 0 from 10, kind 1 from 30, kind 3 50, kind 2 from 70
  GUEST_FIELD(int32_t, timer, 0x04);  // frames
  GUEST_FIELD(int32_t, kind, 0x08);   // 0, 1, 2 (a prize) or 3 (empty)
  GUEST_FIELD(int32_t, spot_id, 0x0C);
  GUEST_FIELD(uint16_t, model_id, 0x0E);        // the spot's map model: the id's low halfword
  GUEST_FIELD(int32_t, npc_id, 0x14);           // -1 none
  GUEST_FIELD(int32_t, carried_model_id, 0x18);  // kind 2 only, -1 none
};

// The minigame's record.
struct Mgm02GameRecord : guest::Record<Mgm02GameRecord, 0x400> {
  using Record::Record;
  GUEST_FIELD(int32_t, hud_hook, 0x00);
  GUEST_FIELD(int32_t, prizes_found, 0x04);
  GUEST_FIELD(int32_t, timer, 0x08);  // frames
  GUEST_FIELD(int32_t, prompt_hud, 0x0C);
  GUEST_FIELD(int32_t, meter_hud, 0x10);
  GUEST_FIELD(int32_t, left_panel_x, 0x14);   // -80 to 23
  GUEST_FIELD(int32_t, right_panel_x, 0x18);  // 225 to 320
  GUEST_FIELD(int32_t, entity_index, 0x1C);   // the room entity's
  GUEST_FIELD(int32_t, score, 0x20);          // tenths of a second left, then paid out
  GUEST_FIELD(int32_t, presses, 0x24);        // A presses while an NPC rides the player
  GUEST_FIELD(int32_t, control, 0x28);        // kMgm02InputLocked and the others
  Mgm02Spot spot(int32_t k) const {
    return Mgm02Spot(rdram(), address() + 0x2C + Mgm02Spot::kSize * static_cast<uint32_t>(k));
  }
};
inline constexpr int32_t kMgm02InputLocked = 0x1, kMgm02LockChanged = 0x2, kMgm02ShowPrompt = 0x4;

// Room data: the left panel's icon and palette, and the meter's full length.
inline constexpr guest::addr_t kMgm02PrizeIcon = 0x802482A0, kMgm02PrizeIconPalette = 0x802484A0;
GUEST_DATA(kMgm02Section, 0x802484E0, mgm_02_meter_length, guest::Global<double>)

// Room data: three layouts of the spots' kinds, the spots' ids, the carried models of the
// prize spots, the room entity's script; the room's table of carried models taken.
GUEST_DATA(kMgm02Section, 0x8024273C, mgm_02_spot_layouts, guest::GlobalArray<int32_t, 105>)
GUEST_DATA(kMgm02Section, 0x802428E0, mgm_02_spot_ids, guest::GlobalArray<int32_t, 35>)
GUEST_DATA(kMgm02Section, 0x802429F8, mgm_02_carried_models, guest::GlobalArray<int32_t, 10>)
GUEST_DATA(kMgm02Section, 0x80242A3C, mgm_02_entity_script, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80248600, mgm_02_carried_model_taken, guest::GlobalArray<int32_t, 10>)
// The room entity's blueprint, in the entities' resident data.
GUEST_DATA(guest::kSection5, 0x802EAFDC, mgm_02_entity_blueprint, guest::addr_t)

// The driver, a frame a call: 0 while the minigame runs, 2 on the frame it ends.
int32_t mgm_02_RunMinigame(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The record (the panels away, the timer 900) with the status bar pinned away (2).
int32_t mgm_02_CreateGameRecord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A round's set-up: the counts cleared, a layout shuffled over the spots, their NPCs and
// carried models taken (2).
int32_t mgm_02_SetUpRound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The spot named by local variable 10 struck: its kind into local variable 12, its NPC
// into 13 (kinds 0, 1 and 3), its reaction started (2).
int32_t mgm_02_StrikeSpot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The NPCs in play take their end pose until the phase is 4 (0), then vanish (2).
int32_t mgm_02_EndRoundPopUps(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The time left as the score, added to the totals, into the texts and local variable 0
// (-1 for a win with no time left) (2); paid out in coins a chunk a call (0, then 2).
int32_t mgm_02_StoreResult(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_02_PayOutScore(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The minigame's room entity made and bound to its script, and deleted (2).
int32_t mgm_02_CreateGameEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_02_DeleteGameEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script functions: the display's hook and elements made on the first call (the script
// stays on the command, 0), and taken away (2).
int32_t mgm_02_CreateHud(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_02_DestroyHud(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The render task's draw function, once a frame (its argument is not used).
void mgm_02_draw_hud(guest::Rdram rdram, uint32_t arg);

}  // namespace game
