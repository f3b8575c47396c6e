// Room utility functions and effect and room-record setters, shared by the rooms and
// battle areas that glide values, fill lists and retune their effects and records.

#include "room_shared_9/room_utilities.h"

#include "game_data/effects.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Moves a value toward a target, fills a room's list, and writes script arguments or fixed numbers
// into effect data and room records. Script functions with arguments take them in order through
// ScriptArgs, and each of them finishes in one call by returning kScriptDoneGoOn. Addresses that
// differ by room arrive in the copy record. The effect setters get their effect from the script
// instead and go through effect_data at each store.
constexpr int32_t kListFirst = 128, kListLast = 218;
// The two colours of the kept effect: red, green, blue each.
constexpr int32_t kFirstColour[] = {85, 42, 255};
constexpr int32_t kSecondColour[] = {255, 175, 239};
constexpr uint32_t kFirstColourAt = 0x30, kSecondColourAt = 0x40;

// The data block of the effect object a script passes or keeps; read again at each use.
guest::addr_t effect_data(guest::Rdram rdram, int32_t effect) {
  // Scripts carry the effect as a signed word, so it is cast back to an unsigned guest address
  // first.
  return EffectObject(rdram, static_cast<guest::addr_t>(effect)).data();
}

// Stores three integer arguments as floats at consecutive words of the effect's data.
int32_t set_effect_position(guest::Rdram rdram, ScriptInstance script, uint32_t at) {
  ScriptArgs args(script);
  // Each next_ call moves on one argument, so effect, x, y and z are read in separate statements.
  // As operands of one call their order would not be fixed.
  const int32_t effect = args.next_int();
  const auto x = static_cast<float>(args.next_int());
  const auto y = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  guest::store<float>(rdram, effect_data(rdram, effect) + at, x);
  guest::store<float>(rdram, effect_data(rdram, effect) + at + 4, y);
  guest::store<float>(rdram, effect_data(rdram, effect) + at + 8, z);
  return kScriptDoneGoOn;
}

int32_t set_effect_word(guest::Rdram rdram, ScriptInstance script, uint32_t at) {
  ScriptArgs args(script);
  const int32_t effect = args.next_int();
  // The effect was taken above, so the only argument read left in this call is the value.
  guest::store<int32_t>(rdram, effect_data(rdram, effect) + at, args.next_int());
  return kScriptDoneGoOn;
}

}  // namespace

// The distance left is worked from current, but the move is applied to the float at out, so the
// two must be equal for the last step to land on target. With start 0, target 10, step 4 and a
// value of 0, successive calls give 4, 8 and 10. The step is a positive size in both directions.
void step_toward_target_capped(guest::Rdram rdram, const NoCopy&, float start, float target, float current, float step,
                               guest::addr_t out) {
  const float direction = target - start;
  const float remaining = target - current;
  const guest::Field<float> value(rdram, out);
  // The direction comes from start, not current, so a value already past the target is recognised
  // and set back to it. Equal start and target take the else branch.
  if (direction > 0.0f) {
    if (remaining < 0.0f)
      value = target;
    else if (remaining > step)
      value = value + step;
    else
      value = value + remaining;
  } else {
    if (remaining > 0.0f)
      value = target;
    else if (remaining < -step)
      value = value - step;
    else
      value = value + remaining;
  }
}

int32_t FillRoomListWith128To218(guest::Rdram rdram, const RoomListCopy& copy, ScriptInstance, bool) {
  // Entry n goes to word n - 128, so 128 lands at offset 0 and 218 at offset 360.
  for (int32_t n = kListLast; n >= kListFirst; --n)
    guest::store<int32_t>(rdram, copy.list + 4 * static_cast<guest::addr_t>(n - kListFirst), n);
  // A zero follows the last entry at offset 4 * 91 = 364, so the list needs room for 92 words.
  guest::store<int32_t>(rdram, copy.list + 4 * static_cast<guest::addr_t>(kListLast - kListFirst + 1), 0);
  return kScriptDoneGoOn;
}

int32_t SetLocalEffectColors(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // Local word 15 must already hold the effect. The colours go in as integers at 0x30 to 0x38 and
  // 0x40 to 0x48, and the word at 0x3C is left alone.
  const int32_t effect = script.localWords(15);
  for (uint32_t i = 0; i < 3; ++i) {
    guest::store<int32_t>(rdram, effect_data(rdram, effect) + kFirstColourAt + 4 * i, kFirstColour[i]);
  }
  for (uint32_t i = 0; i < 3; ++i) {
    guest::store<int32_t>(rdram, effect_data(rdram, effect) + kSecondColourAt + 4 * i, kSecondColour[i]);
  }
  return kScriptDoneGoOn;
}

int32_t SetEffectDataPosition04(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return set_effect_position(rdram, script, 0x04);
}

int32_t SetEffectDataPosition38(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // Writes floats at 0x38, 0x3C and 0x40, whereas SetEffectDataWord38 stores an integer at 0x38,
  // so the two are not interchangeable.
  return set_effect_position(rdram, script, 0x38);
}

int32_t SetEffectDataWord18(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return set_effect_word(rdram, script, 0x18);
}

int32_t SetEffectDataWord38(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return set_effect_word(rdram, script, 0x38);
}

int32_t SetEffectDataFloat10(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t effect = args.next_int();
  guest::store<float>(rdram, effect_data(rdram, effect) + 0x10, args.next_float());
  return kScriptDoneGoOn;
}

int32_t SetRoomRecordVector(guest::Rdram rdram, const RoomRecordVectorCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float a = args.next_float();
  const float b = args.next_float();
  const float c = args.next_float();
  // Only the first two values are cut to whole numbers: 2.7 is stored as 2.0, while the third
  // keeps its fraction.
  guest::store<float>(rdram, copy.x, static_cast<float>(guest::trunc_w(a)));
  guest::store<float>(rdram, copy.y, static_cast<float>(guest::trunc_w(b)));
  guest::store<float>(rdram, copy.z, c);
  return kScriptDoneGoOn;
}

// The lift is worked in double precision: the record's single S, the room's double K.
int32_t SetRoomRecordPositionLifted(guest::Rdram rdram, const RoomRecordLiftCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  const int32_t whole_x = guest::trunc_w(x), whole_y = guest::trunc_w(y), whole_z = guest::trunc_w(z);
  const double scale = guest::load<float>(rdram, copy.record + copy.scale);
  // Half of scale times the room's constant: a scale of 2 and a constant of 10 give a lift of 10,
  // so a y of 5.8 is cut to 5 and stored as 15. The lift itself is not truncated.
  const double lift = scale * guest::load<double>(rdram, copy.lift_constant) * 0.5;
  const guest::addr_t at = copy.record + copy.position;
  guest::store<float>(rdram, at, static_cast<float>(whole_x));
  guest::store<float>(rdram, at + 4, static_cast<float>(static_cast<double>(whole_y) + lift));
  guest::store<float>(rdram, at + 8, static_cast<float>(whole_z));
  return kScriptDoneGoOn;
}

}  // namespace game
