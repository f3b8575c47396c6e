#pragma once

// Room mgm_02's pop-up minigame display: an A-button prompt with a meter while an NPC
// rides the player, a left panel with the prizes still to find and a right panel with the
// time left, both sliding in and out with the minigame's phase. The game record lies in
// working word 0 of NPC 0's enemy, the phase in its working word 3.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMgm02Section, 685);

// The minigame's record (the fields the display reads and writes).
struct Mgm02GameRecord : guest::Record<Mgm02GameRecord, 0x400> {
  using Record::Record;
  GUEST_FIELD(int32_t, hud_hook, 0x00);
  GUEST_FIELD(int32_t, prizes_found, 0x04);
  GUEST_FIELD(int32_t, timer, 0x08);  // frames
  GUEST_FIELD(int32_t, prompt_hud, 0x0C);
  GUEST_FIELD(int32_t, meter_hud, 0x10);
  GUEST_FIELD(int32_t, left_panel_x, 0x14);   // -80 to 23
  GUEST_FIELD(int32_t, right_panel_x, 0x18);  // 225 to 320
  GUEST_FIELD(int32_t, presses, 0x24);        // A presses while an NPC rides the player
  GUEST_FIELD(int32_t, control, 0x28);        // 0x4: the prompt and the meter show
};
inline constexpr int32_t kMgm02ShowPrompt = 0x4;

// Room data: the left panel's icon and palette, and the meter's full length.
inline constexpr guest::addr_t kMgm02PrizeIcon = 0x802482A0, kMgm02PrizeIconPalette = 0x802484A0;
GUEST_DATA(kMgm02Section, 0x802484E0, mgm_02_meter_length, guest::Global<double>)

// Script functions: the display's hook and elements made on the first call (the script
// stays on the command, 0), and taken away (2).
int32_t mgm_02_CreateHud(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mgm_02_DestroyHud(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The render task's draw function, once a frame (its argument is not used).
void mgm_02_draw_hud(guest::Rdram rdram, uint32_t arg);

}  // namespace game
