// The orbiting effect trio, one shared source of the rooms that carry it.

#include "room_shared_4/orbit_effect_trio.h"

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/effects.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace orbit_effect_trio {

constexpr int32_t kSteps = 180;
constexpr int kCountdown = 0, kFirstEffect = 1, kEffects = 3;  // the scratch words
constexpr int32_t kFirstElement = 3;                           // array elements 3 to 5 hold the instances
constexpr float kWidthSwing = 10.0f, kHeightSwing = 25.0f, kBase = 10.0f;
constexpr int32_t kPhasePerCount = 10;
constexpr float kApart = 120.0f;
constexpr int32_t kLastCounts = 16;  // below this the instances get the countdown

// Scratch word 1 + i holds the guest address of instance i, so this works only once the initial
// call has filled words 1 to 3.
EffectObject effect(ScriptInstance script, int i) {
  return EffectObject(script.rdram(), script.scratch(kFirstEffect + i).get());
}

}  // namespace orbit_effect_trio

// Each call places all three instances for one count, from 180 down to 0, so a run lasts 181
// calls. The script must have put the instances in the array before the first call; the last call
// frees them, and the array words are stale from then on.
int32_t OrbitEffectTrio(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace orbit_effect_trio;
  if (isInitialCall) {
    script.scratch(kCountdown) = static_cast<uint32_t>(kSteps);
    for (int i = 0; i < kEffects; ++i)
      script.scratch(kFirstEffect + i) = static_cast<uint32_t>(
          call::evt_resolve_int(rdram, script, ScriptArgWord::variable(VarSpace::ArrayWords, kFirstElement + i).word));
  }
  const auto count = static_cast<int32_t>(script.scratch(kCountdown).get());
  // Half a sine wave over the run swells the orbit and shrinks it again: both radii are 10 at
  // counts 180 and 0, while at count 90 rx is 20 and ry is 35.
  const float rx = kWidthSwing * call::sine_degrees(rdram, static_cast<float>(count)) + kBase;
  const float ry = call::sine_degrees(rdram, static_cast<float>(count)) * kHeightSwing + kBase;
  // Ten degrees a count gives one turn every 36 counts, five in the whole run.
  const auto phase = static_cast<float>(kPhasePerCount * count);
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>();
  const FloatMatrix b = frame.alloc<FloatMatrix>();
  for (int i = 0; i < kEffects; ++i) {
    call::mtx_f_rotate_axis(rdram, a, -current_camera_yaw(rdram), 0.0f, 1.0f, 0.0f);
    call::mtx_f_rotate_axis(rdram, b, kApart * static_cast<float>(i), 0.0f, 0.0f, 1.0f);
    // The turn of 0, 120 or 240 degrees about z applies before the camera's, so the three ellipses
    // fan out in a plane that faces the camera.
    call::mtx_f_multiply(rdram, b, a, a);
    const float x = rx * call::sine_degrees(rdram, phase);
    const float y = call::cosine_degrees(rdram, phase) * ry;
    call::mtx_f_translate(rdram, b, x, y, 0.0f);
    // With the translation applied first, entries 12 to 14 end up as (x, y, 0) turned by both
    // rotations.
    call::mtx_f_multiply(rdram, b, a, a);
    OrbitedEffectData(rdram, effect(script, i).data()).place().set(a.entry(12), a.entry(13), a.entry(14));
  }
  const int32_t left = count - 1;
  script.scratch(kCountdown) = static_cast<uint32_t>(left);
  // The instances get 15 down to 0, then -1 in the call that frees them.
  if (left < kLastCounts) {
    for (int i = 0; i < kEffects; ++i)
      OrbitedEffectData(rdram, effect(script, i).data()).countdown() = left;
  }
  if (left >= 0)
    return kScriptBlocked;
  for (int i = 0; i < kEffects; ++i)
    call::free_effect_instance(rdram, effect(script, i));
  return kScriptDoneGoOn;
}

}  // namespace game
