#pragma once

// Room kmr_20's records panel: a green panel framed by a message box over the scene with
// nine rows of the player's counters. A script function opens it and waits; a render task
// draws it each frame, fading it in over 3 frames, holding it until A or B is held, and
// fading it out over 3 frames; then the script function frees it and finishes.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKmr20Section, 349);

// The panel's state, from the game heap while the panel is open.
struct RecordsPanelState : guest::Record<RecordsPanelState, 0x2C> {
  using Record::Record;
  GUEST_FIELD(uint16_t, state, 0x00);  // RecordsPanelStep
  GUEST_FIELD(int32_t, fade_frame, 0x04);
  GUEST_FIELD(int16_t, opacity, 0x1A);
  GUEST_FIELD(int16_t, fade_start_opacity, 0x1C);
  GUEST_FIELD(int32_t, hook_id, 0x20);
  GUEST_FIELD(uint16_t, collected_count, 0x24);  // owned badges
  GUEST_FIELD(int16_t, list_set_count, 0x26);    // -1: none set but the room's flag
  GUEST_FIELD(int16_t, list_size, 0x28);
};
enum RecordsPanelStep : uint16_t {
  kRecordsStart = 0,
  kRecordsFadingIn = 1,
  kRecordsShown = 2,
  kRecordsClosing = 3,
  kRecordsFadingOut = 4,
  kRecordsFinished = 5,
};

// Room data: the zero-terminated list of script argument words the panel counts, the
// display list drawn before the panel, and the factors of the panel's and the box's
// opacity.
GUEST_DATA(guest::kNoSection, 0x80252DC0, kmr_20_records_list, guest::GlobalArray<int32_t, 64>)
inline constexpr guest::addr_t kKmr20RecordsPanelList = 0x80252D50;
GUEST_DATA(guest::kNoSection, 0x80253030, kmr_20_panel_alpha_factor, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x80253038, kmr_20_box_opacity_factor, guest::Global<double>)

// The script function: opens the panel on the first call; 1 on the call that finds it
// finished (the panel freed), 0 before.
int32_t kmr_20_ShowRecords(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void kmr_20_count_records(guest::Rdram rdram, RecordsPanelState panel);
// The render task's draw function: the panel's step, then its drawing.
void kmr_20_appendGfx_records(guest::Rdram rdram, uint32_t arg);
void kmr_20_draw_records_panel(guest::Rdram rdram, RecordsPanelState panel, int32_t opacity);

}  // namespace game
