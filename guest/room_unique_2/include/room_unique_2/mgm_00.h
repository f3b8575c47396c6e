#pragma once

// Room mgm_00's record panel: three recorded numbers of one of the two minigames in a
// green panel framed by a message box, with its title and labels. A script function opens
// it and waits; a render task fades it in over five frames, holds it until A or B is held,
// fades it out over five frames, and the script function then frees it and finishes.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMgm00Section, 683);

// The panel, from the game heap while it is open.
struct RecordPanel : guest::Record<RecordPanel, 0x18> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x00);  // RecordPanelStep
  GUEST_FIELD(int32_t, fade_frame, 0x04);
  GUEST_FIELD(int32_t, mode, 0x08);  // 1 the first game's numbers, any other the second's
  GUEST_FIELD(int32_t, opacity, 0x0C);
  GUEST_FIELD(int32_t, held_opacity, 0x10);  // reached by the fade-in, where the fade-out starts
  GUEST_FIELD(int32_t, hook_id, 0x14);
};
enum RecordPanelStep : int32_t {
  kRecordPanelStart = 0,
  kRecordPanelFadingIn = 1,
  kRecordPanelShown = 2,
  kRecordPanelClosing = 3,
  kRecordPanelFadingOut = 4,
  kRecordPanelFinished = 5,
};

// Room data: the display list drawn before the panel, and the factors of the panel's and
// the box's opacity.
inline constexpr guest::addr_t kMgm00PanelList = 0x80243C50;
GUEST_DATA(kMgm00Section, 0x80243F90, mgm_00_panel_alpha_factor, guest::Global<double>)
GUEST_DATA(kMgm00Section, 0x80243F98, mgm_00_box_opacity_factor, guest::Global<double>)

// The script function (its argument the mode): 0 until the panel is finished, then 1.
int32_t mgm_00_ShowRecordPanel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The render task's draw function: the panel's step, then its drawing.
void mgm_00_animate_and_draw_record(guest::Rdram rdram, uint32_t arg);
void mgm_00_draw_record_panel(guest::Rdram rdram, RecordPanel panel, int32_t opacity);
// Local variable 5 := 2 with item 124 held, else 1 with item 123, else 0; 2.
int32_t mgm_00_GetHeldItemRank(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
