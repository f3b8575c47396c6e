#pragma once

// Room kkj_19: the mixing minigame (A presses counted while a countdown runs, two HUD
// elements slid in from the left, a pressing status published every frame in second
// save byte 3, the count handed back in local variable 0) and the room's info display
// (ten triggers that show a record's name and text in two windows, which close six
// updates after the last show), with three small script functions.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKkj19Section, 510);

// The minigame's words, past the end of the room's image.
struct Kkj19MixingState : guest::Record<Kkj19MixingState, 0x7C> {
  using Record::Record;
  static constexpr int32_t kThresholds = 6, kRingFrames = 10;
  static constexpr int32_t kNotPressing = 2, kPressing = 3;
  GUEST_FIELD(int32_t, presses, 0x00);
  GUEST_FIELD(int32_t, status, 0x04);     // 0 before the run, then kNotPressing or kPressing
  GUEST_FIELD(int32_t, countdown, 0x0C);  // frames of the run, then of the closing delay
  GUEST_ARRAY(int32_t, thresholds, 0x10, kThresholds);
  GUEST_FIELD(int32_t, threshold_index, 0x28);
  GUEST_FIELD(int32_t, hook, 0x2C);
  GUEST_FIELD(int32_t, state, 0x30);
  GUEST_FIELD(int32_t, x, 0x34);
  GUEST_FIELD(int32_t, y, 0x38);
  GUEST_FIELD(int32_t, meter_hud, 0x40);  // drawn by the room's hook
  GUEST_FIELD(int32_t, frame_hud, 0x44);
  GUEST_ARRAY(uint32_t, ring, 0x50, kRingFrames);  // the A bit of each of the last ten frames
  GUEST_FIELD(int32_t, ring_pos, 0x78);
};
GUEST_DATA(guest::kNoSection, 0x80246528, kkj_19_mixing_state, guest::addr_t)

// A record of the info display: a base record (item) index, its trigger's target, and
// the text's message id (0: the base record's).
struct Kkj19InfoRecord : guest::Record<Kkj19InfoRecord, 12> {
  using Record::Record;
  GUEST_FIELD(int32_t, item, 0x00);
  GUEST_FIELD(int32_t, trigger_target, 0x04);
  GUEST_FIELD(int32_t, text_msg, 0x08);
};
inline constexpr int32_t kKkj19InfoRecords = 10;
GUEST_DATA(kKkj19Section, 0x80240E10, kkj_19_info_records, guest::addr_t)
GUEST_DATA(kKkj19Section, 0x80240E88, kkj_19_info_shown, guest::Global<int32_t>)
GUEST_DATA(kKkj19Section, 0x80240E8C, kkj_19_info_close_frames, guest::Global<int32_t>)
GUEST_DATA(kKkj19Section, 0x80240E90, kkj_19_info_index, guest::Global<int32_t>)
GUEST_DATA(kKkj19Section, 0x80240E94, kkj_19_info_trigger_script, guest::addr_t)
GUEST_DATA(kKkj19Section, 0x80240EF0, kkj_19_info_windows, guest::addr_t)

// (countdown frames): 0 while the game runs, 2 with local variable 0 = the presses.
int32_t kkj_19_RunMixingMinigame(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// (record index): the record on show; the windows open while second save flag 18 is 1.
// Returns 2.
int32_t kkj_19_ShowInfoWindows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The hook's update: windows 10 and 11 opened or closed.
void kkj_19_update_info_windows(guest::Rdram rdram);
// The windows' content: the record's name centred on x + 60, and its text.
void kkj_19_draw_info_name(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t opacity, int32_t darkening);
void kkj_19_draw_info_text(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t opacity, int32_t darkening);
// The hook, the two windows and the ten triggers. Returns 2.
int32_t kkj_19_SetupInfoWindows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := the frames waited for a fresh A press; 0 until then, then 2.
int32_t kkj_19_CountFramesUntilA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (variable): the base record's name message of the index it holds. Returns 2.
int32_t kkj_19_GetBaseRecordWord0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (value): its low byte into the player's byte +0xC4 and the game status's +0x80.
int32_t kkj_19_SetPlayerByteC4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
