// Room kkj_x504's particle burst and its screen fades.

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "game_data/effect_spawn.h"
#include "effect_overlays/thrown_flipbook_sprite.h"
#include "game_data/effects.h"
#include "room_unique_2/kkj_x504.h"
#include "script_interpreter/native.h"

namespace game {

namespace kkj_x504 {

// Spawns a burst of particles around one fixed point, and fades a grey screen overlay in or out.
// The burst is done in one call, with each particle's distance and angle read from room data. The
// fades share scratch word 1 for the overlay amount, each sets its own starting value on the
// initial call, and they block until the amount reaches 255 or 0.
constexpr float kCentreX = 600.0f, kCentreY = 100.0f, kCentreZ = -150.0f;
constexpr int32_t kFirstVariant = 2, kFirstDuration = 30, kDurationStep = 4;

constexpr int32_t kOverlayFull = 255, kOverlayStep = 64, kGrey = 160;
constexpr int32_t kFrontType = 1;
guest::Field<uint32_t> amount(ScriptInstance script) { return script.scratch(1); }
// Stores the amount, draws it and returns it, so a fade can test for its end in the same
// expression. Callers clamp the value to 0 to 255 first.
int32_t show(guest::Rdram rdram, ScriptInstance script, int32_t value) {
  amount(script) = static_cast<uint32_t>(value);
  call::screen_overlay_set_rgb(rdram, 0, kGrey, kGrey, kGrey);
  call::screen_overlay_set_front(rdram, kFrontType, static_cast<float>(value));
  return value;
}

}  // namespace kkj_x504

int32_t kkj_x504_SpawnParticleBurst(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace kkj_x504;
  // k1 has two uses: the base of the phase rate, and the factor that turns a particle's offset
  // into velocity.
  const double k1 = data::kkj_x504_velocity_scale(rdram), k2 = data::kkj_x504_spread_scale(rdram);
  const double k3 = data::kkj_x504_size_step(rdram), k4 = data::kkj_x504_random_factor(rdram);
  for (int32_t i = 0; i < kKkjX504Particles; ++i) {
    // The layout holds pairs of distance and angle in degrees, so particle 3 reads entries 6 and
    // 7.
    const float a = static_cast<float>(data::kkj_x504_burst_layout(rdram, 2 * i).get());
    const float b = static_cast<float>(data::kkj_x504_burst_layout(rdram, 2 * i + 1).get());
    const float p = a * call::cosine_degrees(rdram, b);
    const float q = a * call::sine_degrees(rdram, b);
    // Different factors for x and y turn the circle into an ellipse. The same offsets place the
    // particle here and drive it outward in the velocities below.
    const auto hx = static_cast<float>(static_cast<double>(p) * k2);
    const auto hy = static_cast<float>(static_cast<double>(q) * 1.5);
    const int32_t step = i & 3;
    const auto size = static_cast<float>(1.0 + static_cast<double>(step) * k3);
    // Even particles use variant 2 and odd ones 3. Particle 6 has step 2, so its duration is 30 +
    // 4 * 2 = 38.
    const EffectObject instance(rdram, effects::spawn_effect_7a(rdram, kFirstVariant + (i & 1), hx + kCentreX,
                                                                hy + kCentreY, kCentreZ, size,
                                                                kFirstDuration + kDurationStep * step));
    // The part is reached through the spawned effect, so these fields can only be set after the
    // spawn.
    const Effect7aPart particle(rdram, instance.data());
    particle.phase() = 0.0f;
    particle.phase_rate() = static_cast<float>(static_cast<double>(call::random_number(rdram, 10)) * k4 + k1);
    particle.spin() = static_cast<float>(35 * i);
    // Subtracting 5 lets the rate fall on either side of 0, so particles can spin both ways.
    particle.spin_rate() = static_cast<float>(call::random_number(rdram, 10) - 5);
    // The distance doubles as an angle for an extra sideways push: a distance of 12 gives 180
    // degrees and a push of -5.
    particle.velocity_x() =
        5.0f * call::cosine_degrees(rdram, 15.0f * a) + static_cast<float>(static_cast<double>(hx) * k1);
    particle.velocity_y() = static_cast<float>(static_cast<double>(hy) * k1);
    particle.velocity_z() = 2.0f;
    particle.gravity() = -0.1f;
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkjX504Section, 0x802404E0, kkj_x504_SpawnParticleBurst)

int32_t kkj_x504_FadeInOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kkj_x504;
  if (isInitialCall)
    amount(script) = 0;
  // The initial call already takes a step, so the fade shows 64, 128, 192 and 255 and ends on the
  // fourth call.
  int32_t next = static_cast<int32_t>(amount(script)) + kOverlayStep;
  if (next >= kOverlayFull + 1)
    next = kOverlayFull;
  return show(rdram, script, next) == kOverlayFull ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_FUNCTION(kKkjX504Section, 0x802403F0, kkj_x504_FadeInOverlay)

int32_t kkj_x504_FadeOutOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kkj_x504;
  if (isInitialCall)
    amount(script) = kOverlayFull;
  // Shows 191, 127 and 63; the next step gives -1, which is held at 0 and ends the fade on the
  // fourth call.
  int32_t next = static_cast<int32_t>(amount(script)) - kOverlayStep;
  if (next <= 0)
    next = 0;
  return show(rdram, script, next) == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_FUNCTION(kKkjX504Section, 0x8024046C, kkj_x504_FadeOutOverlay)

}  // namespace game
