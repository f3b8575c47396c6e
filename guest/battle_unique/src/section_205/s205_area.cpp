// Battle area s205's script functions.

#include "battle_unique/s205_area.h"

#include <bit>

#include "../motion_record_set_up.h"
#include "battle_unique/area_records.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/actor_blueprint.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace s205_area {

// Subtracted from the heading argument in AddOffsetFromAngles before its sine and cosine are
// taken, so a script heading of 15 points along +x.
constexpr float kHeadingShift = 15.0f;
constexpr int32_t kIndicatorEnemy = actor_id::enemy(0);
// The candidates in the order they are listed; the second list only when the first is
// empty.
constexpr int32_t kFirstBits[] = {0x2, 0x8, 0x20, 0x80, 0x200, 0x1, 0x4, 0x10};
constexpr int32_t kSecondBits[] = {0x100, 0x40};
// Differs from each listed bit, since those are all positive. The two lists together cover the ten
// bits 0x1 to 0x200, so this is the result when mask & 0x3FF equals 0x3FF.
constexpr int32_t kNoClearBit = -1;
constexpr int32_t kRiseBase = 60;
constexpr int32_t kEffect57Kind = 0, kEffect57Duration = 0;
// Multiplies the scale the script passes: a script scale of 2 reaches the effect as 5.
constexpr float kEffect57Scale = 2.5f;

// One of the values whose bit `mask` leaves clear, drawn at random; 0 candidates: none.
template <size_t N>
bool pick_clear_bit(guest::Rdram rdram, int32_t mask, const int32_t (&bits)[N], int32_t& out) {
  // Sized for the whole list, because a mask with none of these bits set makes every entry a
  // candidate.
  int32_t candidates[N];
  int32_t count = 0;
  for (const int32_t bit : bits)
    if ((mask & bit) == 0)
      candidates[count++] = bit;
  // Has to come before the draw, which would otherwise be asked for a number up to -1. `out` is
  // left as it was, so the caller's starting value survives a failed try.
  if (count == 0)
    return false;
  // The argument is the index of the last candidate, not the count. With the first list and mask
  // 0x2AA, the values 0x1, 0x4 and 0x10 remain, count is 3 and the draw is made with 2.
  out = candidates[call::random_number(rdram, count - 1)];
  return true;
}

}  // namespace s205_area

// Moves the point held in three script variables by distance d, along the direction given by
// elevation a and heading b, both in degrees. The variables are read and written back in place, so
// repeated calls add up. The argument order is x, y, z, a, b, d.
int32_t AddOffsetFromAngles(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Declarators in one declaration are initialised from left to right, so the three reads keep the
  // script's order. The same reads written as arguments of one call would have no fixed order.
  const ScriptVar vx = args.next_var(), vy = args.next_var(), vz = args.next_var();
  float x = vx.get_float();
  float y = vy.get_float();
  float z = vz.get_float();
  const float a = args.next_float();
  const float b = args.next_float() - s205_area::kHeadingShift;
  const float d = args.next_float();
  // The part of d that lies in the x/z plane. With a = 0 it is the whole of d and y stays put;
  // with a = 90 it is about 0 and y takes all of d.
  const float level = d * call::cosine_degrees(rdram, a);
  x = x + level * call::cosine_degrees(rdram, b);
  y = y + call::sine_degrees(rdram, a) * d;
  // z is subtracted, so headings between 0 and 180 lead towards -z. For d = 100, a = 0 and a
  // script heading of 105, b is 90 and the point moves about 100 towards -z.
  z = z - level * call::sine_degrees(rdram, b);
  vx.set_float(x);
  vy.set_float(y);
  vz.set_float(z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x802182A4, AddOffsetFromAngles)

int32_t b_area_s205_SetEnemyIndicatorPos(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Both offsets are read before the actor is looked up; they apply to x and y only, and z takes
  // the home value as it is.
  const int32_t dx = args.next_int();
  const int32_t dy = args.next_int();
  const BattleActor enemy = call::actor_from_id(rdram, s205_area::kIndicatorEnemy);
  if (!enemy)  // an empty first slot: nothing to place
    return kScriptDoneGoOn;
  // The offset is added to the home position, not to where the enemy stands now. The sum is made
  // in float, cut towards zero and then narrowed to 16 bits: home x 10.5 with dx 20 gives 30.
  enemy.status_point(0) = static_cast<int16_t>(static_cast<int32_t>(enemy.home().x() + static_cast<float>(dx)));
  enemy.status_point(1) = static_cast<int16_t>(static_cast<int32_t>(enemy.home().y() + static_cast<float>(dy)));
  enemy.status_point(2) = static_cast<int16_t>(static_cast<int32_t>(enemy.home().z()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x80218058, b_area_s205_SetEnemyIndicatorPos)

int32_t b_area_s205_PickRandomClearBit(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s205_area;
  ScriptArgs args(script);
  const int32_t mask = args.next_int();
  const ScriptVar out = args.next_var();
  // Stays -1 when both lists fail. Mask 0x2BF sets every bit of the first list, so the draw falls
  // to 0x100 or 0x40; mask 0x3FF sets those two as well and the script receives -1.
  int32_t value = kNoClearBit;
  if (!pick_clear_bit(rdram, mask, kFirstBits, value))
    pick_clear_bit(rdram, mask, kSecondBits, value);
  out.set_int(value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x80218440, b_area_s205_PickRandomClearBit)

int32_t b_area_s205_SyncFormationPriority(guest::Rdram rdram, ScriptInstance script, bool) {
  // Read once and written to both formation entries, so the two end up with the same priority as
  // the script's owner.
  const int32_t priority = call::actor_from_id(rdram, script.ownerActorId()).turn_priority();
  FormationEntry(rdram, data::kS205FormationEntryA).priority_word() = priority;
  FormationEntry(rdram, data::kS205FormationEntryB).priority_word() = priority;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x802185D4, b_area_s205_SyncFormationPriority)

int32_t b_area_s205_InitMotionRecord(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s205_area;
  ScriptArgs args(script);
  // The first argument is an index into this area's record table. It has to be taken before the
  // set-up call, which is handed the same argument reader and goes on from there.
  const MotionRecord record = MotionRecord(rdram, data::kS205MotionRecords).at(args.next_int());
  motion_record_set_up::set_up_motion_record(rdram, args, record, kRiseBase);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x80218620, b_area_s205_InitMotionRecord)

int32_t b_area_s205_SpawnEffect6E(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t kind = args.next_int();
  // Read in a loop to keep the script's order: kind, six floats, one integer, then the variable
  // that receives the instance.
  float p[6];
  for (float& value : p)
    value = args.next_float();
  const int32_t n = args.next_int();
  const ScriptVar out = args.next_var();
  // The fourth float travels in the word the effect reads as its own.
  const guest::addr_t instance =
      effects::spawn_effect_6e(rdram, kind, p[0], p[1], p[2], std::bit_cast<int32_t>(p[3]), p[4], p[5], n);
  // Script variables are set here as signed integers, so the instance address is stored as a
  // signed word.
  out.set_int(static_cast<int32_t>(instance));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x80218774, b_area_s205_SpawnEffect6E)

int32_t b_area_s205_SpawnEffect57(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s205_area;
  ScriptArgs args(script);
  // The position comes as whole numbers and the scale as a float; each must be read with the
  // matching call and in this order.
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  const int32_t z = args.next_int();
  const float scale = args.next_float();
  // The instance goes to the script's local word 0 instead of an output variable, so whatever the
  // script kept in that word is replaced.
  script.localWords(0) =
      static_cast<int32_t>(effects::spawn_effect_57(rdram, kEffect57Kind, static_cast<float>(x), static_cast<float>(y),
                                                    static_cast<float>(z), scale * kEffect57Scale, kEffect57Duration));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x80218924, b_area_s205_SpawnEffect57)

int32_t b_area_s205_GetAngleBetween(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The output variable is the first argument here, whereas UpdateLerp below takes it last.
  const ScriptVar out = args.next_var();
  const float x1 = args.next_float();
  const float z1 = args.next_float();
  const float x2 = args.next_float();
  const float z2 = args.next_float();
  // The float result is stored unrounded.
  out.set_float(call::angle_to_point(rdram, x1, z1, x2, z2));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x80218AA0, b_area_s205_GetAngleBetween)

int32_t b_area_s205_UpdateLerp(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The five inputs are read into locals first. C++ does not fix the order in which a call's
  // arguments are evaluated, so reading them inside the call could mix them up.
  const int32_t easing = args.next_int();
  const float start = args.next_float();
  const float end = args.next_float();
  const int32_t time = args.next_int();
  const int32_t duration = args.next_int();
  // The output variable is the sixth and last argument. This call only computes one value for the
  // given time; advancing the time is left to the script.
  args.next_var().set_float(call::update_lerp(rdram, easing, start, end, time, duration));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS205AreaSection, 0x80218B60, b_area_s205_UpdateLerp)

}  // namespace game
