/*
 * Gives scripts arithmetic on positions, headings and time, along with random numbers.
 * Interpolation is split in two: StartLocalInterpolation stores its parameters in the script's
 * local words, and StepLocalInterpolation must then be called once for each step. The point tests
 * share a helper that keeps the point in scratch words, so a waiting script reads its arguments on
 * the first call only. Distances and headings use x and z and ignore height.
 */
#include "script_api/script_math.h"

#include "calls/boot_core.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "script_words.h"

namespace game {

namespace {

// The interpolation's local words.
enum LerpWord : int32_t {
  // Words 0 and 1 are the results a script reads after a step. Words 11 to 15 carry the
  // interpolation from one step to the next, so the script must not reuse them until it has
  // finished.
  kLerpValue = 0,
  kLerpRunning = 1,
  kLerpEasing = 11,
  kLerpStart = 12,
  kLerpEnd = 13,
  kLerpElapsed = 14,
  kLerpDuration = 15
};

// The player's distance on the ground from the point kept in scratch 0 and 1, against
// the radius in scratch 2; the point is read on the initial call.
struct PointTest {
  float distance, radius;
};
// Shared by the two waits and by IsPlayerNearPoint. The args object is taken by reference so that
// the caller can go on reading after the point and radius.
PointTest player_point_test(guest::Rdram rdram, ScriptInstance script, ScriptArgs& args, bool isInitialCall) {
  if (isInitialCall) {
    // Later calls use these stored numbers, so a change to the script's variables during a wait
    // has no effect on the point or radius.
    script.scratch(0) = static_cast<uint32_t>(args.next_int());
    script.scratch(1) = static_cast<uint32_t>(args.next_int());
    script.scratch(2) = static_cast<uint32_t>(args.next_int());
  } else {
    args.skip(3);  // the cursor stays on the words after the point
  }
  const PlayerRecord player = player_record(rdram);
  // Scratch words are unsigned; going through int32_t first restores the sign, so a stored -50
  // becomes -50.0 and not a value above four billion.
  const auto x = static_cast<float>(static_cast<int32_t>(script.scratch(0).get()));
  const auto z = static_cast<float>(static_cast<int32_t>(script.scratch(1).get()));
  return {call::planar_distance(rdram, player.pos_x(), player.pos_z(), x, z),
          static_cast<float>(static_cast<int32_t>(script.scratch(2).get()))};
}

// The heading from (x1, z1) to (x2, z2) in whole degrees.
int32_t heading(guest::Rdram rdram, float x1, float z1, float x2, float z2) {
  // Truncated and not rounded: 89.9 gives 89.
  return guest::trunc_w(call::angle_to_point(rdram, x1, z1, x2, z2));
}

}  // namespace

int32_t StartLocalInterpolation(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t start = args.next_int();
  const int32_t end = args.next_int();
  const int32_t duration = args.next_int();
  const int32_t easing = args.next_int();
  // Only the parameters are stored. The value and running words keep their old contents until the
  // first step.
  script.localWords(kLerpStart) = start;
  script.localWords(kLerpEnd) = end;
  script.localWords(kLerpDuration) = duration;
  script.localWords(kLerpEasing) = easing;
  // Starting at 0 makes the first step produce the value for time 0. Starting again restarts the
  // count.
  script.localWords(kLerpElapsed) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D45B0, StartLocalInterpolation)

int32_t StepLocalInterpolation(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t elapsed = script.localWords(kLerpElapsed);
  const int32_t duration = script.localWords(kLerpDuration);
  const float value =
      call::update_lerp(rdram, script.localWords(kLerpEasing), static_cast<float>(script.localWords(kLerpStart).get()),
                        static_cast<float>(script.localWords(kLerpEnd).get()), elapsed, duration);
  script.localWords(kLerpValue) = guest::trunc_w(value);
  // With duration 10, the step at elapsed 0 sets running to 1, and the eleventh, at elapsed 10,
  // sets it to 0 with the value for the full duration already stored. With duration 0 the first
  // step already reports 0.
  script.localWords(kLerpRunning) = elapsed < duration ? 1 : 0;
  // The counter has no upper stop, so a script should leave its loop once the running word is 0.
  script.localWords(kLerpElapsed) = elapsed + 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D462C, StepLocalInterpolation)

int32_t PickRandomNumber(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t n = args.next_int();
  // The limit comes first in the argument list and the variable for the result second.
  args.next_var().set_int(call::random_number(rdram, n));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D46B0, PickRandomNumber)

// An NPC argument that names no NPC writes nothing.
int32_t HeadingFromNpcToNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord a = next_script_npc(args, script);
  const NpcRecord b = next_script_npc(args, script);
  // The output variable is taken even if an NPC was not found; in that case it keeps its earlier
  // value, which the script cannot tell from a fresh result.
  const ScriptVar out = args.next_var();
  if (a && b)
    out.set_int(heading(rdram, a.pos().x(), a.pos().z(), b.pos().x(), b.pos().z()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4708, HeadingFromNpcToNpc)

int32_t HeadingFromPlayerToNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const ScriptVar out = args.next_var();
  const PlayerRecord player = player_record(rdram);
  // The direction is from the player to the NPC; HeadingFromNpcToPlayer passes the same points in
  // reverse.
  if (npc)
    out.set_int(heading(rdram, player.pos_x(), player.pos_z(), npc.pos().x(), npc.pos().z()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D47B4, HeadingFromPlayerToNpc)

int32_t HeadingFromNpcToPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const ScriptVar out = args.next_var();
  const PlayerRecord player = player_record(rdram);
  if (npc)
    out.set_int(heading(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4830, HeadingFromNpcToPlayer)

// Strictly nearer than the radius.
int32_t AwaitPlayerNearPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  ScriptArgs args(script);
  const PointTest t = player_point_test(rdram, script, args, isInitialCall);
  // A distance equal to the radius keeps waiting, and so a radius of 0 would never be satisfied.
  return t.distance < t.radius ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D48AC, AwaitPlayerNearPoint)

int32_t IsPlayerNearPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  ScriptArgs args(script);
  const PointTest t = player_point_test(rdram, script, args, isInitialCall);
  // The output variable follows the point and radius in the argument list, so it can be taken only
  // after the helper has moved past those three.
  const ScriptVar out = args.next_var();
  out.set_int(0);
  if (t.distance < t.radius)
    out.set_int(1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4964, IsPlayerNearPoint)

// Strictly farther than the radius.
int32_t AwaitPlayerAwayFromPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  ScriptArgs args(script);
  const PointTest t = player_point_test(rdram, script, args, isInitialCall);
  // Equality blocks here as well, so a player exactly on the circle satisfies neither wait.
  return t.distance > t.radius ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4A5C, AwaitPlayerAwayFromPoint)

int32_t MovePointAlongHeading(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Both variables are input and output: they supply the starting point and receive the moved one.
  const ScriptVar x = args.next_var();
  const ScriptVar z = args.next_var();
  const float distance = args.next_float();
  const float degrees = args.next_float();
  // The move routine takes guest addresses, so the point is copied to a temporary guest frame of
  // two 4-byte floats, x at offset 0 and z at 4. The frame has to last until both results are
  // loaded back.
  guest::Frame frame(rdram);
  const guest::addr_t point = frame.bytes(8);
  guest::store<float>(rdram, point, x.get_float());
  guest::store<float>(rdram, point + 4, z.get_float());
  call::move_point_by_heading(rdram, point, point + 4, distance, degrees);
  x.set_float(guest::load<float>(rdram, point));
  z.set_float(guest::load<float>(rdram, point + 4));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4B14, MovePointAlongHeading)

int32_t GetPlanarDistance(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The output variable comes first here, ahead of the two points.
  const ScriptVar out = args.next_var();
  const float x1 = args.next_float();
  const float z1 = args.next_float();
  const float x2 = args.next_float();
  const float z2 = args.next_float();
  // The distance is stored as a float, so its fraction is kept, unlike the headings above.
  out.set_float(call::planar_distance(rdram, x1, z1, x2, z2));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5770, GetPlanarDistance)

}  // namespace game
