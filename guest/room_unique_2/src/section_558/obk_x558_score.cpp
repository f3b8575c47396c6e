// Room obk_x558's score and end test, its listener NPC, and the small functions through
// which its scripts keep floats in the meter's record.

#include <algorithm>
#include <cstdlib>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "room_unique_2/obk_x558.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace obk_x558_score {

// Turns a meter value into a running score, decides when the game ends, and walks a listener NPC
// between two points as the score rises and falls. The script functions pass data through local
// words and through the single record that obk_x558_get_meter_state returns. ResetScore has to run
// before a round, because the score, the idle count and the moved mark carry over from call to
// call. UpdateScore then changes the score, and UpdateScoreNpc reads it to choose the listener's
// place and pose.
constexpr int32_t local(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
constexpr int32_t kSongByte = ScriptArgWord::variable(VarSpace::SaveBytes, 182).word;
constexpr int32_t kScoreMax = 10000;
constexpr int32_t kIdleFramesToEnd = 46;
constexpr uint32_t kEndButton = 0x4000;
constexpr int32_t kListener = 2;
constexpr float kHomeX = 168.0f, kHomeZ = -136.0f, kNearX = -92.0f, kNearZ = -136.0f;
// The step is no longer than the arrival radius, so a walk in a straight line comes within reach
// without jumping back and forth over the point. The two points lie 260 apart on x, about 130
// steps.
constexpr float kStep = 2.0f, kArrived = 2.0f;
constexpr uint32_t kAnimHappy = 0x00950005, kAnimPleased = 0x00950003, kAnimCalm = 0x00950002,
                   kAnimBored = 0x00950001;
// The gap between the home and near scores is deliberate slack: from 3000 to 7000 the listener is
// sent to neither point.
constexpr int32_t kNearScore = 7000, kHomeScore = 3000, kPleasedScore = 5000;

// Takes the plain number of a local; local(n) turns it into the encoded word that the
// interpreter's float access expects. Integer results bypass this and go straight through
// localWords.
float read_float(guest::Rdram rdram, ScriptInstance script, int32_t n) {
  return call::evt_resolve_float(rdram, script, local(n));
}
void write_float(guest::Rdram rdram, ScriptInstance script, int32_t n, float value) {
  call::evt_store_float(rdram, script, local(n), value);
}

// Height plays no part, and a distance of exactly 2 does not yet count as arrived.
bool arrived(guest::Rdram rdram, NpcRecord npc, float x, float z) {
  return call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), x, z) < kArrived;
}
void face(guest::Rdram rdram, NpcRecord npc, float x, float z) {
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), x, z);
}
void walk_toward(guest::Rdram rdram, NpcRecord npc, float x, float z) {
  // Yaw has to be set first, since the move below uses it as its heading.
  face(rdram, npc, x, z);
  call::npc_move_along_heading(rdram, npc, kStep, npc.yaw());
}
void place(NpcRecord npc, float x, float z) {
  npc.pos().x() = x;
  npc.pos().z() = z;
}
// Home: placed there facing the near point once arrived, else a step toward it.
bool go_home(guest::Rdram rdram, NpcRecord npc) {
  // Once placed, the NPC is at distance 0, so repeated calls keep returning true and the caller
  // need not remember that it arrived.
  if (arrived(rdram, npc, kHomeX, kHomeZ)) {
    face(rdram, npc, kNearX, kNearZ);
    place(npc, kHomeX, kHomeZ);
    return true;
  }
  walk_toward(rdram, npc, kHomeX, kHomeZ);
  return false;
}

}  // namespace obk_x558_score

// Local 0 carries the wanted word in and its index out, or -1 if it is not in the list. With a
// list of 5, 9, 0, asking for 9 gives 1 and asking for 7 gives -1.
int32_t obk_x558_FindListIndex(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t wanted = script.localWords(0);
  int32_t result = -1;
  for (int32_t i = 0;; ++i) {
    const int32_t word = guest::load<int32_t>(rdram, data::obk_x558_word_list + 4u * static_cast<uint32_t>(i));
    // The terminator is tested before the match, so a wanted word of 0 gives -1 and not the index
    // of the end.
    if (word == 0)
      break;
    if (word == wanted) {
      result = i;
      break;
    }
  }
  script.localWords(0) = result;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241130, obk_x558_FindListIndex)

int32_t obk_x558_PlaySelectedSong(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_score;
  // The save byte is itself the index into the table of 4-byte song words, so it must hold a valid
  // index before this is called.
  const int32_t n = call::evt_resolve_int(rdram, script, kSongByte);
  const int32_t song = guest::load<int32_t>(rdram, data::obk_x558_songs + 4u * static_cast<uint32_t>(n));
  call::music_set_song(rdram, 0, song, 0, 500, 8);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x8024130C, obk_x558_PlaySelectedSong)

int32_t obk_x558_SetLocal3(guest::Rdram, ScriptInstance script, bool) {
  script.localWords(3) = 150;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x8024143C, obk_x558_SetLocal3)

int32_t obk_x558_SetStoredFloat(guest::Rdram rdram, ScriptInstance script, bool) {
  // The input comes from local 2, while GetStoredFloat hands the same value back in local 0.
  call::obk_x558_get_meter_state(rdram).stored() = obk_x558_score::read_float(rdram, script, 2);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x8024146C, obk_x558_SetStoredFloat)

int32_t obk_x558_WrapAngleA(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_score;
  const float w = call::wrap_angle_360(rdram, read_float(rdram, script, 0));
  // The wrapped angle goes both to the record, for GetAngleA to fetch later, and back to local 0,
  // so script and record agree.
  call::obk_x558_get_meter_state(rdram).angle_a() = w;
  write_float(rdram, script, 0, w);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x802414B4, obk_x558_WrapAngleA)

int32_t obk_x558_WrapAngleB(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_score;
  const float w = call::wrap_angle_360(rdram, read_float(rdram, script, 0));
  call::obk_x558_get_meter_state(rdram).angle_b() = w;
  write_float(rdram, script, 0, w);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241518, obk_x558_WrapAngleB)

int32_t obk_x558_GetStoredFloat(guest::Rdram rdram, ScriptInstance script, bool) {
  obk_x558_score::write_float(rdram, script, 0, call::obk_x558_get_meter_state(rdram).stored());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x8024157C, obk_x558_GetStoredFloat)

int32_t obk_x558_GetAngleA(guest::Rdram rdram, ScriptInstance script, bool) {
  obk_x558_score::write_float(rdram, script, 0, call::obk_x558_get_meter_state(rdram).angle_a());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x802415B8, obk_x558_GetAngleA)

int32_t obk_x558_GetAngleB(guest::Rdram rdram, ScriptInstance script, bool) {
  obk_x558_score::write_float(rdram, script, 0, call::obk_x558_get_meter_state(rdram).angle_b());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x802415F4, obk_x558_GetAngleB)

int32_t obk_x558_CopyFloatLocal0To1(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_score;
  // Keeps the present value in local 1, so that after local 0 changes the script holds an old and
  // a new value for TestCrossedOne to compare.
  write_float(rdram, script, 1, read_float(rdram, script, 0));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241630, obk_x558_CopyFloatLocal0To1)

int32_t obk_x558_TestCrossedOne(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_score;
  const float a = read_float(rdram, script, 0), b = read_float(rdram, script, 1);
  // True when local 1 is at or below 1 and local 0 at or above it: 0.5 then 1.5 gives 1, the
  // reverse gives 0. Both ends are inclusive, so two values of exactly 1 also pass.
  script.localWords(2) = (b <= 1.0f && a >= 1.0f) ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241674, obk_x558_TestCrossedOne)

int32_t obk_x558_TestAngleWindow(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_score;
  const float a = read_float(rdram, script, 0), b = read_float(rdram, script, 1);
  script.localWords(2) = (b <= 360.0f && a <= 100.0f) ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x802416F8, obk_x558_TestAngleWindow)

int32_t obk_x558_Nop(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241788, obk_x558_Nop)

int32_t obk_x558_UpdateScore(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_score;
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  const int32_t v = rec.value();
  // The score depends on the distance from 50: a value of 50 adds 500, 41 or 59 adds 50, but 40 or
  // 60 already takes away 100, and 0 takes away 500.
  const int32_t d = std::abs(v - 50);
  if (d < 10)
    rec.score() = rec.score() + 50 * (10 - d);
  else
    rec.score() = rec.score() - 10 * d;
  // This mark stays set until ResetScore, so a meter that has not yet left 0 cannot run out the
  // idle count before play begins.
  if (v != 0)
    rec.moved() = 1;
  // Counts calls in a row with the value below 1; a single call at 1 or more starts the count
  // again from 0.
  if (rec.moved() == 1)
    rec.idle_frames() = v < 1 ? rec.idle_frames() + 1 : 0;
  // Clamping comes after the change, so 9800 plus 500 is kept as 10000 and a loss at 0 stays at 0.
  // The get() yields a plain integer, so both arguments of std::min have the same type.
  rec.score() = std::max(std::min(rec.score().get(), kScoreMax), 0);
  // Either the 46th idle call in a row or the button ends the round; the button works even if the
  // meter never moved.
  const bool end = rec.idle_frames() >= kIdleFramesToEnd || (game_status(rdram).buttons_pressed(0) & kEndButton) != 0;
  script.localWords(0) = end ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241790, obk_x558_UpdateScore)

int32_t obk_x558_ResetScore(guest::Rdram rdram, ScriptInstance script, bool) {
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  rec.score() = 0;
  rec.idle_frames() = 0;
  rec.moved() = 0;
  rec.value() = 0;
  // Any state but kMeterHudRemoved lets UpdateScoreNpc follow the score again, and clearing locals
  // 10 and 11 below drops what it reported for the last round.
  rec.state() = kMeterHudCreated;
  script.localWords(10) = 0;
  script.localWords(11) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241898, obk_x558_ResetScore)

int32_t obk_x558_UpdateScoreNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace obk_x558_score;
  const NpcRecord npc = call::find_npc_by_id(rdram, kListener);
  const MeterState rec = call::obk_x558_get_meter_state(rdram);
  // Once the meter is removed the score no longer matters: the listener walks home a step per
  // call, and local 11 becomes 1 only when it is there, so a script can wait on it.
  if (rec.state() == kMeterHudRemoved) {
    npc.animation() = kAnimPleased;
    if (go_home(rdram, npc)) {
      script.localWords(10) = 0;
      script.localWords(11) = 1;
    }
    return kScriptDoneGoOn;
  }
  const int32_t s = rec.score();
  // Between 3000 and 7000 neither branch runs, so the listener stops where it is and local 10
  // keeps its value. After 7200, a drop to 5000 leaves it there; only a score below 3000 sends it
  // home.
  if (s > kNearScore) {
    script.localWords(10) = 1;
    if (arrived(rdram, npc, kNearX, kNearZ))
      place(npc, kNearX, kNearZ);
    else
      walk_toward(rdram, npc, kNearX, kNearZ);
  } else if (s < kHomeScore) {
    script.localWords(10) = 0;
    go_home(rdram, npc);
  }
  // The limits are strict: exactly 7000 gives the pleased pose, 5000 the calm one and 3000 the
  // bored one. The pose is set on each scoring call, whether or not the NPC moved.
  npc.animation() = s > kNearScore ? kAnimHappy : s > kPleasedScore ? kAnimPleased : s > kHomeScore ? kAnimCalm
                                                                                                     : kAnimBored;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x802418E0, obk_x558_UpdateScoreNpc)

int32_t obk_x558_MakeOwnerTranslucent(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id(rdram, script.ownerNpcId());
  npc.base_alpha() = 180;
  npc.render_mode() = 22;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX558Section, 0x80241B50, obk_x558_MakeOwnerTranslucent)

}  // namespace game
