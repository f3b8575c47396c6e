// Effect 0x84, the pattern particles: the entry, update, render and draw of its overlay.

#include "effect_overlays/pattern_particles.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "guest/frame.h"

namespace game {

namespace {

// Scatters small pictures in the shape of a text pattern chosen by kind, then moves, resizes and
// colours them until the last one has run out. The entry fills one block of parts: part 0 holds
// the effect's own position and age, and the parts after it hold one particle each. Update ages
// the particles, picks their pictures and destroys the effect, while render only queues the draw.
// The draw relies on the picture, size and age that update leaves, so an update has to come first.
constexpr int32_t kPatternStartCounter = 80;
constexpr int8_t kPatternEmpty = '.';
constexpr int32_t kPatternJitterSpan = 20, kPatternJitterHalf = 10;
constexpr int32_t kPatternLeft = -16, kPatternCellWidth = 2, kPatternCellHeight = 2;
constexpr int32_t kPatternLiftDraw = 10, kPatternDelayDraw = 7, kPatternShownLife = 30;
constexpr float kPatternRedGain = 1.4f, kPatternGreenBlueGain = 0.7f;

Effect84Part pattern_particle(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect84Part>(rdram, effect, i);
}

// Taking 10 off centres the random number near zero: a draw of 0 gives -10 and one of 15 gives 5,
// before the factor from the data scales it.
double pattern_particles_jitter_draw(guest::Rdram rdram) {
  return static_cast<double>(fxlib::game_rand_int(rdram, kPatternJitterSpan) - kPatternJitterHalf) *
         data::pattern_particles_jitter(rdram);
}

// The product is capped because it goes into one byte of a packed colour. A byte of 200 at gain
// 1.4 makes 280 and is held at 255; uncapped, the shift into the top byte would leave 24.
int32_t pattern_particles_gain(uint8_t byte, float gain) {
  return std::min(static_cast<int32_t>(static_cast<float>(byte) * gain), 255);
}

}  // namespace

EffectObject effect_84_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float, float angle) {
  const EffectObject effect =
      spawn_effect(rdram, kPatternParticlesEffectId,
                   {call::effect_84_init.address, call::effect_84_update.address, call::effect_84_render.address});
  const Effect84Part h =
      alloc_effect_parts<Effect84Part>(rdram, effect, kPatternParticles + 1, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.life() = kPatternStartCounter;
  h.age() = 0;

  const double spread = data::pattern_particles_spread(rdram);
  // A kind without a pattern lays out the last kind's.
  const int32_t pattern = kind_index(kind, kPatternKinds);
  // Counting starts at 1 to pass over part 0. Both loops test n, so a pattern with more marks than
  // there are particles loses its upper cells instead of writing past the block.
  int32_t n = 1;
  for (int32_t r = 0; r < kPatternSide && n <= kPatternParticles; ++r) {
    for (int32_t c = 0; c < kPatternSide && n <= kPatternParticles; ++c) {
      // The rows are read from the last to the first because r also sets the height: the bottom
      // row of the pattern gets the lowest y.
      const int32_t at = pattern * kPatternSide * kPatternSide + (kPatternSide - 1 - r) * kPatternSide + c;
      if (data::pattern_particles_patterns(rdram, at) == kPatternEmpty)
        continue;
      const Effect84Part p = pattern_particle(rdram, effect, n);
      // Columns start at -16 and lie 2 apart, so column 8 falls on 0 before the jitter. The result
      // is a distance along a flat line, which the angle then splits into x and z.
      const auto u = static_cast<float>(kPatternLeft + kPatternCellWidth * c + pattern_particles_jitter_draw(rdram));
      p.x() = u * fxlib::cos_deg(rdram, angle);
      p.y() = static_cast<float>(kPatternCellHeight * r + pattern_particles_jitter_draw(rdram));
      p.z() = u * fxlib::sin_deg(rdram, angle);
      p.vx() = static_cast<float>(static_cast<double>(p.x()) * spread);
      p.vy() = static_cast<float>(static_cast<double>(p.y()) * spread);
      p.vy_change() = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, kPatternLiftDraw)) *
                                         data::pattern_particles_lift(rdram));
      // Life above 30 is waiting time. A particle starting at 33 stays hidden for two updates (32
      // and 31), appears at 30 and is shown for 31 updates, down to 0.
      p.life() = fxlib::game_rand_int(rdram, kPatternDelayDraw) + kPatternShownLife;
      p.age() = 0;
      ++n;
    }
  }
  // Slots the pattern did not fill get life -1, so update counts them as ended from its first
  // pass. It destroys the effect only when every slot has ended, so none may be left unset.
  for (; n <= kPatternParticles; ++n) {
    const Effect84Part p = pattern_particle(rdram, effect, n);
    p.x() = 0.0f;
    p.y() = 0.0f;
    p.z() = 0.0f;
    p.vx() = 0.0f;
    p.vy() = 0.0f;
    p.vy_change() = 0.0f;
    p.life() = -1;
    p.age() = 0;
    p.size() = 0.0f;
  }
  return effect;
}
GUEST_FUNCTION(kPatternParticlesSection, 0xE0124000, effect_84_main)

void effect_84_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPatternParticlesSection, 0xE0124380, effect_84_init)

void effect_84_update(guest::Rdram rdram, EffectObject effect) {
  const Effect84Part h = pattern_particle(rdram, effect, 0);
  const int32_t age = h.age() + 1;
  h.age() = age;
  h.life() = h.life() - 1;
  int32_t ended = 0;
  for (int32_t i = 0; i < kPatternParticles; ++i) {
    const Effect84Part p = pattern_particle(rdram, effect, i + 1);
    // Neighbouring particles run two pictures apart in the same cycle. The mask acts as a
    // remainder only while kPatternPictures is a power of two.
    p.picture() = (age + 2 * i) & (kPatternPictures - 1);
    // Tested before the countdown below, so a particle whose life drops to -1 in this update is
    // counted from the next one on.
    if (p.life() < 0)
      ++ended;
    p.life() = p.life() - 1;
    if (p.life() < 0 || p.life() > kPatternShownLife) {
      p.picture() = -1;
      continue;
    }
    // The particle's own age moves only while it is shown, so a delayed particle still begins at
    // the first key of the size curve.
    const int32_t t = p.age();
    p.age() = t + 1;
    if (t < kPatternSizeKeys) {
      p.size() =
          static_cast<float>(static_cast<double>(data::pattern_particles_size_curve(rdram, t)) *
                             data::pattern_particles_size_factor(rdram) * data::pattern_particles_size_scale(rdram));
    } else {
      // Past the last key, the same value is both the target and the share of the gap closed per
      // update. If it were 0.5, a size of 1.0 would become 0.75, then 0.625.
      const double final_size = data::pattern_particles_final_size(rdram), size = p.size();
      p.size() = static_cast<float>(size + (final_size - size) * final_size);
    }
    p.x() = p.x() + p.vx();
    p.y() = p.y() + p.vy();
    p.vy() = p.vy() + p.vy_change();
    p.z() = p.z() + p.vx();
  }
  if (ended >= kPatternParticles)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kPatternParticlesSection, 0xE0124388, effect_84_update)

DrawQueueEntry effect_84_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect,
                           {kFacingEffectRenderMode, 0, call::effect_84_appendGfx.address, /*mirrored=*/false});
}
GUEST_FUNCTION(kPatternParticlesSection, 0xE0124560, effect_84_render)

void effect_84_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect84Part h = pattern_particle(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kPatternParticlesSetupList));
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), part = frame.alloc<FloatMatrix>(),
                    both = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), h.x(), h.y(), h.z());
  face_current_camera(rdram, part);
  fxlib::mtx_multiply(rdram, part.address(), placed.address(), placed.address());

  // The first update makes the age 1, so the walk starts at entry 0 and then one entry later each
  // frame. Only drawn particles advance it. Once the age has outrun the table, the check in the
  // loop starts every walk at entry 0.
  int32_t colour = h.age() - 1;  // the entry of the table the walk starts at
  for (int32_t i = 0; i < kPatternParticles; ++i) {
    const Effect84Part p = pattern_particle(rdram, effect, i + 1);
    if (p.picture() < 0)
      continue;
    fxlib::mtx_translate(rdram, part.address(), p.x(), p.y(), p.z());
    // Entries 0, 5 and 10 are the diagonal of the 4 x 4 matrix. Writing the size there after the
    // translation scales the picture but leaves the particle's offset as it was.
    for (uint32_t k = 0; k < 3; ++k)
      part.entry(5 * k) = p.size();
    fxlib::mtx_multiply(rdram, part.address(), placed.address(), both.address());
    // Each particle needs a slot of its own, because the display list refers to the matrix by
    // address and is run only after it has been built.
    const guest::addr_t slot = take_matrix_slot(rdram);
    fxlib::mtx_to_fixed(rdram, both.address(), slot);
    if (colour >= kPatternColours)
      colour = 0;
    const auto byte = [&](int32_t k) { return data::pattern_particles_colours(rdram, 3 * colour + k).get(); };
    const auto red = static_cast<uint32_t>(pattern_particles_gain(byte(0), kPatternRedGain));
    const auto green = static_cast<uint32_t>(pattern_particles_gain(byte(1), kPatternGreenBlueGain));
    const auto blue = static_cast<uint32_t>(pattern_particles_gain(byte(2), kPatternGreenBlueGain));
    ++colour;
    gfx_append(rdram, gbi::set_prim_color(red << 24 | green << 16 | blue << 8 | 0xFF));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(data::pattern_particles_picture_lists(rdram, p.picture() & 7)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kPatternParticlesSection, 0xE01245A0, effect_84_appendGfx)

}  // namespace game
