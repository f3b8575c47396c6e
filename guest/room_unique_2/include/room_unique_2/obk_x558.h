#pragma once

// Room obk_x558's rhythm game: the player keeps a meter near its middle by pressing A
// often enough, but not too often. A render hook samples the button into a 90-frame
// history, measures the meter from it, drives the playing song's tempo and the time
// scale of three animation scripts by the shown bar length, and draws the five-segment
// bar between three HUD elements that slide in from the left.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kObkX558Section, 558);

// The bar's colours, three bytes (red, green, blue) a segment: backgrounds, fills and
// separators.
GUEST_DATA(kObkX558Section, 0x802430A0, obk_x558_segment_backgrounds, guest::GlobalArray<uint8_t, 15>)
GUEST_DATA(kObkX558Section, 0x802430B0, obk_x558_segment_fills, guest::GlobalArray<uint8_t, 15>)
GUEST_DATA(kObkX558Section, 0x802430C0, obk_x558_segment_separators, guest::GlobalArray<uint8_t, 15>)
// The HUD script the meter's first element takes when the meter starts.
GUEST_DATA(guest::kSection1, 0x80108C34, kMeterStartedPromptScript, guest::addr_t)

inline constexpr int32_t kMeterHistoryFrames = 90;

// From the game heap, its address in room variable 6; never freed.
struct MeterState : guest::Record<MeterState, 0x1E0> {
  using Record::Record;
  GUEST_FIELD(int32_t, easing_divisor, 0x00);
  GUEST_FIELD(int32_t, value, 0x04);  // percent
  GUEST_FIELD(int32_t, shown, 0x08);  // bar length in hundredths of a pixel, 0 to 6000
  GUEST_FIELD(uint32_t, song, 0x0C);
  GUEST_ARRAY(int32_t, thresholds, 0x10, 6);  // threshold 0 (always 0) and segments 1 to 5
  GUEST_FIELD(int32_t, segments, 0x28);
  GUEST_FIELD(int32_t, hook, 0x2C);
  GUEST_FIELD(int32_t, state, 0x30);  // MeterHudState
  GUEST_FIELD(int32_t, x, 0x34);
  GUEST_FIELD(int32_t, y, 0x38);
  GUEST_ARRAY(int32_t, elements, 0x3C, 3);
  GUEST_ARRAY(int32_t, scripts, 0x4C, 3);
  GUEST_ARRAY(uint32_t, history, 0x58, kMeterHistoryFrames);
  GUEST_FIELD(int32_t, history_index, 0x1C0);
  GUEST_FIELD(float, tempo, 0x1C4);
  GUEST_FIELD(float, angle_a, 0x1C8);
  GUEST_FIELD(float, angle_b, 0x1CC);
  GUEST_FIELD(float, stored, 0x1D0);
  GUEST_FIELD(int32_t, score, 0x1D4);
  GUEST_FIELD(int32_t, idle_frames, 0x1D8);
  GUEST_FIELD(uint8_t, moved, 0x1DC);
};

enum MeterHudState : int32_t {
  kMeterHudRemoved = -1,
  kMeterHudCreated = 0,
  kMeterHudSliding = 1,
  kMeterHudStarted = 10,
  kMeterHudMeasuring = 11,
};

// The score's side: a zero-ended list of words and the songs the room can play.
GUEST_DATA(kObkX558Section, 0x80243090, obk_x558_word_list, guest::addr_t)
GUEST_DATA(kObkX558Section, 0x80243098, obk_x558_songs, guest::addr_t)

// Allocates the record into room variable 6. Returns 2.
int32_t obk_x558_AllocMeterState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
MeterState obk_x558_get_meter_state(guest::Rdram rdram);
// (x, y, value): the bar under the frame element at (x, y), its shown length eased.
void obk_x558_draw_meter_bar(guest::Rdram rdram, int32_t x, int32_t y, int32_t value);
void obk_x558_draw_meter_eased(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t divisor);
void obk_x558_update_meter_hud(guest::Rdram rdram);
// Local variable 0 (percent x 1000) sets the tempo by the first half's curve. Returns 2.
int32_t obk_x558_SetTempoFromValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void obk_x558_draw_meter_hud(guest::Rdram rdram);
// The HUD's record fields, elements and hook. Returns 2.
int32_t obk_x558_CreateMeterHud(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The meter measures from the next frame; the animation scripts from room variables 8
// to 10, the song of music player 0. Returns 2.
int32_t obk_x558_StartMeter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_DestroyMeterHud(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The score's script functions; each returns 2.
// Local variable 0 := the index of its value in the room's list, or -1.
int32_t obk_x558_FindListIndex(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Music player 0 plays the room's song chosen by save byte 182.
int32_t obk_x558_PlaySelectedSong(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_SetLocal3(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Floats kept in the record or moved between the locals.
int32_t obk_x558_SetStoredFloat(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_WrapAngleA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_WrapAngleB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_GetStoredFloat(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_GetAngleA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_GetAngleB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_CopyFloatLocal0To1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 2 := 1 when the two float locals pass the test, else 0.
int32_t obk_x558_TestCrossedOne(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_TestAngleWindow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_Nop(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// One frame of the score by the meter's distance from 50; local variable 0 := 1 when
// the game ends.
int32_t obk_x558_UpdateScore(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_ResetScore(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// One step of the listener, NPC 2, toward the near point or home by the score.
int32_t obk_x558_UpdateScoreNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x558_MakeOwnerTranslucent(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
