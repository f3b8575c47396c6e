// Room hos_05's script values: a float into a local word, a random launch vector, the fade
// of the model tint colour B, effects placed and their parts marked, and the orbit slots
// round an effect.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/effects.h"
#include "guest/arith.h"
#include "room_unique_1/hos_05_scene.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace hos_05_values {

// A float as the script's fixed-point number, in single precision.
int32_t fixed(float x) { return guest::trunc_w(x * 1024.0f - 230000000.0f); }

// These are what fixed() gives for 0 and 100: -230000000, and 102400 more than that.
constexpr uint32_t kFixedZero = 0xF24A7A80, kFixedHundred = 0xF24C0A80;
// The mark lies at 0x59 from the start of the data, plus 0x30 for each part: counter 2 writes at
// 0x60 + 0x59 = 0xB9.
constexpr uint32_t kPartBytes = 0x30, kPartMark = 0x59;

// The array word holds the effect's guest address as an integer; it must have been stored there
// before these natives run.
EffectObject array_effect(guest::Rdram rdram, ScriptInstance script, int32_t i) {
  return EffectObject(rdram, static_cast<guest::addr_t>(call::evt_resolve_int(
                                 rdram, script, ScriptArgWord::variable(VarSpace::ArrayWords, i).word)));
}

void mark_part(guest::Rdram rdram, ScriptInstance script, guest::Global<int32_t> counter, uint8_t mark) {
  // The counter picks the part and moves on by one, so each call marks the next part along. It is
  // kept in guest memory between calls.
  const int32_t i = counter(rdram);
  const guest::addr_t data = array_effect(rdram, script, 0).data();
  guest::store<uint8_t>(rdram, data + kPartBytes * static_cast<uint32_t>(i) + kPartMark, mark);
  counter(rdram) = i + 1;
}

// Each channel is cut to its low byte on the way: 300 would arrive as 44.
void set_tint(guest::Rdram rdram, const int32_t (&c)[6]) {
  call::set_model_tint_color_b(rdram, static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                               static_cast<uint8_t>(c[2]), static_cast<uint8_t>(c[3]), static_cast<uint8_t>(c[4]),
                               static_cast<uint8_t>(c[5]));
}

}  // namespace hos_05_values

int32_t hos_05_FloatToLocalInt(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The arguments are taken in script order, the index first, and both are read before the index
  // is tested. The value is then cut toward zero, so 2.9 is stored as 2.
  const int32_t n = args.next_int();
  const float value = args.next_float();
  if (n >= 0 && n < ScriptInstance::kLocalWords)  // a word outside the locals is refused
    script.localWords(n) = guest::trunc_w(value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80240634, hos_05_FloatToLocalInt)

int32_t hos_05_RandomLaunchVector(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace hos_05_values;
  const float a = static_cast<float>(script.localWords(1)) * 180.0f / 3.141592f;  // taken as radians
  // Must be read before local word 2 is overwritten just below. It divides further down, so the
  // script has to pass a value other than 0.
  const float q = static_cast<float>(script.localWords(2));
  // Local words 2 to 4 become the fixed-point vector (0, 100, 0).
  script.localWords(2) = static_cast<int32_t>(kFixedZero);
  script.localWords(3) = static_cast<int32_t>(kFixedHundred);
  script.localWords(4) = static_cast<int32_t>(kFixedZero);
  // The distance is at least 3 for a positive divisor: a draw of 5 with a divisor of 2 gives 5.5.
  // The draws are made in the order 10, 15, 10, and another order would hand the numbers to other
  // values.
  const float r = static_cast<float>(call::random_number(rdram, 10)) / q + 3.0f;
  // Words 10 and 12 share the distance as x and z, while word 11, the height, has a draw of its
  // own.
  script.localWords(10) = fixed(r * call::cosine_radians(rdram, a));
  script.localWords(11) = fixed(static_cast<float>(call::random_number(rdram, 15) + 5));
  script.localWords(12) = fixed(r * call::sine_radians(rdram, a));
  // Worked out in double with a scale and an offset from guest data, unlike fixed(), which works
  // in single precision.
  const double k = static_cast<double>(call::random_number(rdram, 10) + 10) * data::hos_05_launch_scale(rdram);
  script.localWords(13) = guest::trunc_w(k * 1024.0 + data::hos_05_launch_offset(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80240690, hos_05_RandomLaunchVector)

int32_t hos_05_FadeTintColorB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_values;
  const auto start = data::hos_05_tint_fade_start;
  const auto targets = data::hos_05_tint_fade_targets;
  if (isInitialCall) {
    // The present colour goes into six consecutive bytes, the starting point for every later
    // frame. The targets and the duration are read from the arguments just once, on this first
    // call.
    call::get_model_tint_color_b(rdram, start.address, start.address + 1, start.address + 2, start.address + 3,
                                 start.address + 4, start.address + 5);
    ScriptArgs args(script);
    for (int32_t i = 0; i < 6; ++i)
      targets(rdram, i) = args.next_int();
    data::hos_05_tint_fade_duration(rdram) = args.next_int();
    data::hos_05_tint_fade_count(rdram) = 0;
  }
  const int32_t duration = data::hos_05_tint_fade_duration(rdram);
  int32_t channels[6];
  // A duration below 1 sets the targets at once, which also keeps zero away from the division
  // below.
  if (duration < 1) {
    for (int32_t i = 0; i < 6; ++i)
      channels[i] = targets(rdram, i);
    set_tint(rdram, channels);
    return kScriptDoneGoOn;
  }
  const int32_t count = data::hos_05_tint_fade_count(rdram);
  // A fade that has already run its length leaves the tint as it is.
  if (count >= duration)
    return kScriptDoneGoOn;
  // The step is counted before it is used, so the first frame already moves and the last one, c =
  // duration, lands on the target.
  const int32_t c = count + 1;
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t from = start(rdram, i);
    // The product is formed on unsigned values so that an overflow wraps as 32-bit arithmetic.
    // From 100 to 40 over 30 frames, step 10 gives -60 * 10 = -600.
    const int32_t moved = static_cast<int32_t>(static_cast<uint32_t>(guest::sub32(targets(rdram, i), from)) *
                                               static_cast<uint32_t>(c));
    // Then -600 / 30 = -20, and the channel is 80. The division comes after the product, so small
    // differences are not lost early.
    channels[i] = guest::add32(from, guest::divide(moved, duration).quotient) & 0xFF;
  }
  set_tint(rdram, channels);
  data::hos_05_tint_fade_count(rdram) = c;
  return c < duration ? kScriptBlocked : kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802409C4, hos_05_FadeTintColorB)

int32_t hos_05_SetEffectPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EffectObject effect(rdram, static_cast<guest::addr_t>(args.next_int()));
  // It must still be taken, or x, y and z would each be read one argument too early.
  args.next_int();  // resolved, not used
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  const guest::addr_t data = effect.data();
  // The position is stored in whole units: 12.7 becomes 12.0.
  guest::store<float>(rdram, data + 0x04, static_cast<float>(guest::trunc_w(x)));
  guest::store<float>(rdram, data + 0x08, static_cast<float>(guest::trunc_w(y)));
  guest::store<float>(rdram, data + 0x0C, static_cast<float>(guest::trunc_w(z)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80240E50, hos_05_SetEffectPosition)

int32_t hos_05_SetEffectPartByte1(guest::Rdram rdram, ScriptInstance script, bool) {
  // The two marking natives have separate counters, so each goes through the parts of the effect
  // in array word 0 at its own pace.
  hos_05_values::mark_part(rdram, script, data::hos_05_part_counter_a, 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80240F30, hos_05_SetEffectPartByte1)

int32_t hos_05_SetEffectPartByte3(guest::Rdram rdram, ScriptInstance script, bool) {
  hos_05_values::mark_part(rdram, script, data::hos_05_part_counter_b, 3);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80240F88, hos_05_SetEffectPartByte3)

int32_t hos_05_SetEffectPosFromLocals(guest::Rdram rdram, ScriptInstance script, bool) {
  // This effect comes from array word 16, not 0, and the place goes to 0x10 to 0x18 of its data.
  const guest::addr_t data = hos_05_values::array_effect(rdram, script, 16).data();
  for (int32_t k = 0; k < 3; ++k)
    guest::store<float>(rdram, data + 0x10 + 4 * static_cast<uint32_t>(k), static_cast<float>(script.localWords(k)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80240FE0, hos_05_SetEffectPosFromLocals)

int32_t func_802428C8_A2CB08(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace hos_05_values;
  ScriptArgs args(script);
  const int32_t k = args.next_int();
  const float lift = args.next_float(), b = args.next_float();
  const guest::addr_t data = array_effect(rdram, script, 0).data();
  // Numbers 1 to 6 use slots 0 to 5 and all others slot 6. The unsigned compare also catches 0 and
  // below, as 0 - 1 turns into a huge number.
  const int32_t j = static_cast<uint32_t>(k - 1) < 6u ? k - 1 : 6;
  const Hos05OrbitSlot slot = hos_05_orbit_slots(rdram, j);
  // Looks 30 counts ahead of the effect's own count. At 4 degrees a count that is 120 degrees, and
  // a full turn takes 90 counts; the slot's phase is added on top.
  const uint32_t c = guest::load<uint32_t>(rdram, data + 0x14) + 30u;
  const float theta =
      static_cast<float>(static_cast<double>(static_cast<float>(c) * 4.0f) + data::hos_05_orbit_slot_phases(rdram, j));
  const float s = call::sine_degrees(rdram, 90.0f) * 50.0f;
  const float sin_t = call::sine_degrees(rdram, theta), cos_t = call::cosine_degrees(rdram, theta);
  // The sine goes into both x and z and the cosine into y, so the path is upright and lies along
  // the diagonal between x and z.
  const float circle[3] = {s * sin_t + guest::load<float>(rdram, data + 0x04),
                           50.0f * cos_t + guest::load<float>(rdram, data + 0x08),
                           s * sin_t + guest::load<float>(rdram, data + 0x0C)};
  float local[3];
  for (int32_t i = 0; i < 3; ++i) {
    slot.circle(i) = circle[i];
    // The target is read from local words 0 to 2, which are overwritten at the end, so this has to
    // come first.
    local[i] = call::evt_resolve_float(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, i).word);
    slot.target(i) = local[i];
  }
  // `b` is the share of the target: 0 stays on the orbit, 1 reaches the target. With 0.25, 100 and
  // 200 blend to 125.
  const float keep = 1.0f - b;
  float x = circle[0] * keep + local[0] * b;
  // The lift is added after the blend, so it counts in full whatever the share.
  const float y = lift + (circle[1] * keep + local[1] * b);
  float z = circle[2] * keep + local[2] * b;
  // Number 2 alone is moved by -50 in x and z; its stored orbit and target points stay unshifted.
  if (k == 2) {
    x -= 50.0f;
    z -= 50.0f;
  }
  slot.blended(0) = x;
  slot.blended(1) = y;
  slot.blended(2) = z;
  // The answers replace the target in the local words; word 1 gives the script the guest address
  // of the slot just filled.
  script.localWords(0) = 30;
  script.localWords(1) = static_cast<int32_t>(slot.address());
  script.localWords(2) = 3;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802428C8, func_802428C8_A2CB08)

}  // namespace game
