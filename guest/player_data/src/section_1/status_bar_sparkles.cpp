// The status bar's sparkle burst: 56 particles fly out from one point, slow down, grow
// and shrink along the scale curve, and are drawn as rotating sprites of one list.

#include "player_data/status_bar_sparkles.h"

#include "boot_core/random.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "system_library/projection.h"
#include "system_library/rotation.h"

namespace game {

namespace {

// Keeps one burst record in guest memory that spawn fills, update advances once per call and draw
// turns into display list commands. Spawn only marks the slots as waiting; the next update gives
// each particle its start point, velocity and color, so draw shows nothing new until update has
// run. Age carries the whole particle state: negative means not drawn, 0 to 29 is in flight. When
// the burst's life runs out, update clears the active flag and draw stops after its setup
// commands.
constexpr int8_t kBurstLife = 40, kParticleLife = 30, kRetired = -31;

void start_particle(guest::Rdram rdram, SparkleBurstRecord burst, SparkleParticle p, int32_t k) {
  p.x() = burst.x().get();
  p.y() = burst.y().get();
  // The table holds two signed bytes per particle and k counts from 1, so k = 1 reads offsets 0
  // and 1, and k = 56 reads 110 and 111.
  const guest::addr_t pair = data::kSparkleVelocities + 2 * static_cast<guest::addr_t>(k - 1);
  const double speed = data::sparkle_speed_factor(rdram);
  p.vel_x() = static_cast<float>(static_cast<double>(guest::load<int8_t>(rdram, pair)) * speed);
  p.vel_y() = static_cast<float>(static_cast<double>(-guest::load<int8_t>(rdram, pair + 1)) * speed);
  p.scale() = 1.0f;
  const int32_t r = call::random_number(rdram, 127);
  // Each draw's argument is what the earlier ones left of 127, so one strong channel limits the
  // others: r = 100 leaves 27 for g.
  const int32_t g = call::random_number(rdram, 127 - r);
  const int32_t b = call::random_number(rdram, 127 - r - g);
  p.color(0) = static_cast<uint8_t>(r + 128);
  p.color(1) = static_cast<uint8_t>(g + 128);
  p.color(2) = static_cast<uint8_t>(b + 128);
  p.color(3) = 0xFF;
}

// The matrix of a float form converted into the frame's next matrix slot.
guest::addr_t fixed_into_slot(guest::Rdram rdram, FloatMatrix m) {
  // Each conversion goes to its own slot because the display list refers to the matrix by address;
  // this lets the caller reuse its single float matrix for the next particle.
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
  return slot;
}

}  // namespace

void status_bar_sparkle_spawn(guest::Rdram rdram, int32_t index, float x, float y, float scale) {
  if (index != 0)
    return;
  const SparkleBurstRecord burst = status_bar_sparkles(rdram);
  burst.active() = 1;
  burst.x() = x;
  burst.y() = y;
  burst.scale() = scale;
  burst.life() = kBurstLife;
  // Age -1 becomes 0 in the next update, which starts the particle. Spawning during a running
  // burst therefore restarts all the slots.
  for (int32_t k = 1; k <= SparkleBurstRecord::kParticles; ++k)
    burst.slot(k).age() = -1;
}
GUEST_FUNCTION(guest::kSection1, 0x800F0CB0, status_bar_sparkle_spawn)

void status_bar_sparkle_clear(guest::Rdram rdram) { status_bar_sparkles(rdram).active() = 0; }
GUEST_FUNCTION(guest::kSection1, 0x800F0D5C, status_bar_sparkle_clear)

void status_bar_sparkle_update(guest::Rdram rdram) {
  const SparkleBurstRecord burst = status_bar_sparkles(rdram);
  if (burst.active() == 0)
    return;
  burst.life() -= 1;
  if (burst.life() < 0) {
    burst.active() = 0;
    return;
  }
  for (int32_t k = 1; k <= SparkleBurstRecord::kParticles; ++k) {
    const SparkleParticle p = burst.slot(k);
    p.age() += 1;
    // All particles start at life 39, so they reach age 30 on update 31, when life is 9, and
    // retire. Ages still count up after that, but fewer than 30 updates can remain, so -31 climbs
    // to -2 at most and a retired particle cannot restart.
    if (p.age() == kParticleLife)
      p.age() = burst.life() < kParticleLife ? kRetired : int8_t{0};
    if (p.age() < 0)
      continue;
    if (p.age() == 0)
      start_particle(rdram, burst, p, k);
    // Position moves before drag is applied, so the first step uses the full starting velocity.
    p.x() += p.vel_x();
    p.y() += p.vel_y();
    const double drag = data::sparkle_drag(rdram);
    p.vel_x() = static_cast<float>(static_cast<double>(p.vel_x()) * drag);
    p.vel_y() = static_cast<float>(static_cast<double>(p.vel_y()) * drag);
    // Age is 0 to 29 here, so the curve needs 30 entries.
    const uint8_t curve = guest::load<uint8_t>(rdram, data::kSparkleScaleCurve + static_cast<guest::addr_t>(p.age()));
    p.scale() = static_cast<float>(static_cast<double>(curve) * data::sparkle_scale_factor(rdram));
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800F0D80, status_bar_sparkle_update)

void status_bar_sparkle_draw(guest::Rdram rdram) {
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::segment(0, 0));
  gfx_append(rdram, gbi::set_scissor({0, 0, 0, 320 * 4, 240 * 4}));
  gfx_append(rdram, gbi::viewport(data::kSparkleViewport));
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  // Bottom is 240 and top is 0, so y grows downward as on the screen; the negated y velocity makes
  // positive table values fly up.
  call::mtx_f_ortho(rdram, m, 0.0f, 320.0f, 240.0f, 0.0f, -100.0f, 100.0f, 1.0f);
  gfx_append(rdram,
             gbi::matrix(gbi::kMatrixNoPush | gbi::kMatrixLoad | gbi::kMatrixProjection, fixed_into_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(data::kSparkleSetupList));
  gfx_append(rdram, gbi::set_env_color(0x7F7F7F7F));
  const SparkleBurstRecord burst = status_bar_sparkles(rdram);
  if (burst.active() == 0)
    return;
  const float spin = static_cast<float>(9 * game_status(rdram).step_counter());
  for (int32_t k = 1; k <= SparkleBurstRecord::kParticles; ++k) {
    const SparkleParticle p = burst.slot(k);
    if (p.age() < 0)
      continue;
    call::mtx_f_rotate_euler(rdram, m, 0.0f, 0.0f, spin, burst.scale() * p.scale(), p.x(), p.y(), 0.0f);
    // Flags of 0 push the matrix, and the pop after the sprite undoes it, keeping the stack level
    // across particles.
    gfx_append(rdram, gbi::matrix(0, fixed_into_slot(rdram, m)));
    const uint32_t color =
        uint32_t{p.color(0)} << 24 | uint32_t{p.color(1)} << 16 | uint32_t{p.color(2)} << 8 | uint32_t{p.color(3)};
    // The second value falls from 80 at age 0 to 51 at age 29.
    gfx_append(rdram, gbi::set_prim_color({0, static_cast<uint8_t>(80 - p.age()), color}));
    gfx_append(rdram, gbi::call_list(data::kSparkleList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800F102C, status_bar_sparkle_draw)

}  // namespace game
