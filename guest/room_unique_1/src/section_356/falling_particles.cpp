// Room iwa_01's falling particles: the seed, and the builder that moves and draws them.

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "room_unique_1/iwa_01.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace iwa_01_particles {

// The context word that holds the block's address. The seed writes it and the builder reads it,
// both with a null script instance, so the builder needs no running script to find the particles.
constexpr int32_t kBlockWord = ScriptArgWord::variable(VarSpace::ContextWords, 15).word;
constexpr float kRespawnBelow = -30.0f, kSpinPerFrame = 2.0f;
// Whiteish, with the particle's alpha in the blend colour.
constexpr gbi::Command kParticleColor{0xFA000000, 0xE6FFFFFF};
constexpr gbi::Command kAlphaCompareOff{0xE2001E01, 0};

FallingParticle particle(guest::Rdram rdram, guest::addr_t block, int32_t i) {
  return FallingParticle(rdram, block + static_cast<uint32_t>(i) * FallingParticle::kSize);
}

// Fully transparent at y 0 and above, opaque from -30 down.
uint32_t particle_alpha(float y) {
  // At y -15 this gives 127. Above 0 the quotient is negative and clamps to 0, and below -30 it
  // passes 255 and clamps there.
  const int32_t alpha = static_cast<int32_t>(y * 255.0f / -30.0f);
  return static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}

}  // namespace iwa_01_particles

int32_t iwa_01_InitFallingParticles(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace iwa_01_particles;
  const guest::addr_t block = call::game_alloc(rdram, kIwa01FallingParticles * FallingParticle::kSize);
  // The address is published before the particles are filled in; the loop below then sets every
  // field the builder reads.
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), kBlockWord, static_cast<int32_t>(block));
  for (int32_t i = 0; i < kIwa01FallingParticles; ++i) {
    const FallingParticle p = particle(rdram, block, i);
    p.x() = 0.0f;
    p.z() = 0.0f;
    p.velocity_x() = 0.0f;
    p.velocity_z() = 0.0f;
    p.scale() = 1.0f;
    // Staggers the particles down the stream in integer arithmetic, truncated towards zero:
    // particle 3 starts at -4, not -4.5.
    p.y() = static_cast<float>(-30 * i / 20);
    // The term in i gives particles further along the stream a different starting speed, matching
    // their staggered heights.
    p.velocity_y() =
        static_cast<float>(call::random_number(rdram, 10) / 10.0 - i * data::iwa_01_particle_seed_fall(rdram));
    p.rotation_x() = static_cast<float>(call::random_number(rdram, 359));
    p.rotation_y() = static_cast<float>(call::random_number(rdram, 359));
    p.rotation_z() = static_cast<float>(call::random_number(rdram, 359));
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIwa01Section, 0x80240398, iwa_01_InitFallingParticles)

void iwa_01_build_falling_particles(guest::Rdram rdram, int32_t) {
  using namespace iwa_01_particles;
  const auto block = static_cast<guest::addr_t>(call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kBlockWord));
  // Until the room's script has seeded the stream there is nothing to draw.
  if (block == 0)
    return;
  for (int32_t i = 0; i < kIwa01FallingParticles; ++i) {
    const FallingParticle p = particle(rdram, block, i);
    // A particle that has passed the bottom is reused instead of freed. It restarts at y 5, where
    // its alpha is 0, so it fades in again as it falls below 0.
    if (p.y() < kRespawnBelow) {
      p.x() = 0.0f;
      p.y() = 5.0f;
      p.z() = -20.0f;
      // The draw is shifted to give sideways drift in either direction: 6 becomes 0.2 and 1
      // becomes -0.3.
      p.velocity_x() = static_cast<float>((call::random_number(rdram, 8) - 4) / 10.0);
      p.velocity_y() = static_cast<float>(call::random_number(rdram, 10) / 10.0);
      // Depth speed starts at 3.0 or more, so a respawned particle moves from z -20 towards
      // positive z.
      p.velocity_z() = static_cast<float>((call::random_number(rdram, 10) + 30) / 10.0);
      p.scale() = 1.0f;
      p.rotation_x() = static_cast<float>(call::random_number(rdram, 20) + 80);
      p.rotation_y() = static_cast<float>(call::random_number(rdram, 359));
      p.rotation_z() = 0.0f;
    }
    // Drag scales the sideways and depth speeds, while the vertical speed changes by a fixed
    // amount. A particle respawned above is moved in this same call, so it is first drawn already
    // past its start point.
    p.velocity_x() = static_cast<float>(p.velocity_x() * data::iwa_01_particle_drag(rdram));
    p.velocity_z() = static_cast<float>(p.velocity_z() * data::iwa_01_particle_drag(rdram));
    p.velocity_y() = static_cast<float>(p.velocity_y() + data::iwa_01_particle_fall(rdram));
    p.x() = p.x() + p.velocity_x();
    p.y() = p.y() + p.velocity_y();
    p.z() = p.z() + p.velocity_z();
    p.rotation_x() = p.rotation_x() + kSpinPerFrame;

    gfx_append(rdram, kParticleColor);
    gfx_append(rdram, gbi::set_blend_color(particle_alpha(p.y())));
    // Each particle takes its own slot because the display list is run later; a shared matrix
    // would draw them all at the last one's place.
    const guest::addr_t slot = take_matrix_slot(rdram);
    call::mtx_rotate_euler(rdram, FixedMatrix(rdram, slot), p.rotation_x(), p.rotation_y(), p.rotation_z(), p.scale(),
                           p.x(), p.y(), p.z());
    gfx_append(rdram, gbi::matrix(0, gfx_physical(slot)));
    gfx_append(rdram, gbi::call_list(data::iwa_01_particle_list));
    // Undoes this particle's matrix before the next, so the stack does not grow with the particle
    // count.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Later drawing should not inherit the alpha test used for the particles.
  gfx_append(rdram, kAlphaCompareOff);
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kIwa01Section, 0x80240000, iwa_01_build_falling_particles)

}  // namespace game
