/*
 * Moves points along a heading and makes the dust of walking and landing actors. The three offset
 * functions share one helper. Landing dust appears at once, while walking dust is paced by a
 * single counter in guest memory, shared by all callers, which a start-walk call primes.
 */
#include "battle_actors/step_dust.h"

#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "game_data/matrix.h"

namespace game {

namespace {

// The guest's two pi as its f32 constant (slightly below the true value).
constexpr float kTwoPi = 6.28318f;
constexpr int16_t kStepsBetweenPuffs = 4;
constexpr float kPuffDistance = 24.0f, kPuffDistanceScale = 0.2f, kPuffHeight = 1.5f;

// Heading 0 points to negative z and 90 to positive x: a distance of 10 at 90 adds about 10 to x
// and almost nothing to z.
void offset_by_heading(guest::Rdram rdram, guest::addr_t position, float distance, float heading) {
  const float radians = (kTwoPi * heading) / 360.0f;
  const float s = call::sine_radians(rdram, radians), c = call::cosine_radians(rdram, radians);
  const Vec3f at(rdram, position);
  at.x() = at.x() + distance * s;
  at.z() = at.z() + (-distance) * c;
}

}  // namespace

void offset_xz_by_heading(guest::Rdram rdram, guest::addr_t position, float distance, float heading) {
  offset_by_heading(rdram, position, distance, heading);
}
GUEST_FUNCTION(kBattleSection, 0x80264128, offset_xz_by_heading)

void offset_xz_by_heading_2(guest::Rdram rdram, guest::addr_t position, float distance, float heading) {
  offset_by_heading(rdram, position, distance, heading);
}
GUEST_FUNCTION(kBattleSection, 0x802641C0, offset_xz_by_heading_2)

void offset_xz_by_heading_3(guest::Rdram rdram, guest::addr_t position, float distance, float heading) {
  offset_by_heading(rdram, position, distance, heading);
}
GUEST_FUNCTION(kBattleSection, 0x80264258, offset_xz_by_heading_3)

void emit_step_dust(guest::Rdram rdram, int32_t mode, float x, float y, float z, float heading) {
  if (mode == kStepDustLanding) {
    effects::spawn_landing_dust(rdram, 0, x, y, z, data::landing_dust_angle(rdram).get());
    return;
  }
  if (mode == kStepDustStartWalk) {
    // Starting at 4 lets the very next step puff.
    data::step_dust_counter(rdram) = kStepsBetweenPuffs;
    return;
  }
  const int16_t steps = data::step_dust_counter(rdram);
  data::step_dust_counter(rdram) = static_cast<int16_t>(steps + 1);
  // After a puff the counter runs 0, 1, 2, 3 in silence, so every fifth step puffs.
  if (steps < kStepsBetweenPuffs)
    return;
  data::step_dust_counter(rdram) = 0;
  // Negating the heading puts the puff behind the walker, 24 times 0.2 or 4.8 units back.
  const float angle = call::wrap_angle_360(rdram, -heading);
  const float radians = (angle * kTwoPi) / 360.0f;
  const float s = call::sine_radians(rdram, radians), c = call::cosine_radians(rdram, radians);
  const float dx = (s * kPuffDistance) * kPuffDistanceScale, dz = (c * kPuffDistance) * kPuffDistanceScale;
  effects::spawn_effect_07(rdram, 0, x + dx, y + kPuffHeight, z + dz, s, c);
}
GUEST_FUNCTION(kBattleSection, 0x802642F0, emit_step_dust)

}  // namespace game
