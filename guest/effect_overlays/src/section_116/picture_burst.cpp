// Effect 0x5f, the picture burst: the entry, update, render and draw of its overlay.

#include "effect_overlays/picture_burst.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "data/system_library.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// Throws out a burst of particles, each textured with a block of the frame buffer's own picture.
// Part 0 of the instance is the header, with the burst's position, scale, life and overall alpha;
// the parts after it are particles whose positions are relative to the header. The entry picks the
// number of parts and the starting velocities by kind, and the update moves, damps, shrinks and
// fades the particles. The render queues the draw, which places the burst facing the camera and
// then loads a picture block and draws a shape for each particle.
constexpr int32_t kPictureBurstEndLife = 16, kPictureBurstFadeLife = 4, kPictureBurstFadeStep = 64;
constexpr int32_t kPictureBurstFullAlpha = 255;
constexpr int32_t kPictureBurstPrim[3] = {70, 180, 255};
constexpr int32_t kPictureBurstLiftKind = 2, kPictureBurstShrinkKind = 3;
constexpr float kPictureBurstStartScale = 2.0f, kPictureBurstSmallScale = 0.4f;
constexpr float kPictureBurstFountainSpread = 0.07f, kPictureBurstFountainRise = 0.2f;
constexpr double kPictureBurstSmallStep = 0.5;
constexpr uint32_t kPictureBurstSetupList = 0x09000100;
constexpr uint32_t kPictureBurstParticleColour = 0xC8FFFF00, kPictureBurstEnvColour = 0x00202000;
// The picture block: 32 by 32 texels from about the screen's middle.
constexpr int32_t kPictureBlockLeft = 160, kPictureBlockTop = 120, kPictureBlockSize = 32;
constexpr uint8_t kPictureLoadTile = 7, kPictureDrawTile = 1;

Effect5fData picture_burst_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect5fData>(rdram, effect, i);
}

// The counts include the header, so the bursts have 20, 40 or 10 particles. Any kind other than 0,
// 1 and 2 gets the last count.
int32_t picture_burst_count(int32_t kind) {
  if (kind == 0 || kind == 1)
    return 21;
  return kind == kPictureBurstLiftKind ? 41 : 11;
}

float picture_burst_damped(float v, double factor) { return static_cast<float>(static_cast<double>(v) * factor); }

// A row of 32 texels at 16 bits is 64 bytes, or 8 words of texture memory, and a mask of 5 wraps
// at 32 texels. The block's 2048 bytes fill the upper half of texture memory, from word 0x100. The
// load tile and the draw tile share this layout, so what one loads the other reads.
gbi::SetTileFields picture_burst_tile(uint8_t tile) {
  gbi::SetTileFields f;
  f.format = gbi::TexelFormat::Rgba;
  f.size = gbi::TexelSize::Bits16;
  f.line = 8;
  f.tmem = 0x100;
  f.tile = tile;
  f.maskt = 5;
  f.masks = 5;
  return f;
}

gbi::TileFields picture_burst_block(uint8_t tile, int32_t tx, int32_t ty) {
  // Tile corners are in quarter texels and the far corner is inclusive: with tx = 0 the block runs
  // from 160 to 191, stored as 640 and 764.
  const auto q = [](int32_t v) { return tile_field(static_cast<uint32_t>(4 * v)); };
  return {tile, q(kPictureBlockLeft + tx), q(kPictureBlockTop + ty), q(kPictureBlockLeft + kPictureBlockSize - 1 + tx),
          q(kPictureBlockTop + kPictureBlockSize - 1 + ty)};
}

// The matrix of a translation after a uniform scale, in the frame's next slot.
guest::addr_t picture_burst_placement(guest::Rdram rdram, float x, float y, float z, float s) {
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, a.address(), x, y, z);
  fxlib::mtx_scale(rdram, b.address(), s, s, s);
  // The product goes back into a, which is then converted while the frame that holds it is still
  // open.
  fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
  return fix_into_next_slot(rdram, a);
}

}  // namespace

EffectObject effect_5f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kPictureBurstEffectId,
                   {call::effect_5f_init.address, call::effect_5f_update.address, call::effect_5f_render.address});
  const int32_t count = picture_burst_count(kind);
  const Effect5fData h = alloc_effect_parts<Effect5fData>(rdram, effect, count, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.life() = duration > 0 ? duration : kPictureBurstHeldLife;
  h.age() = 0;
  for (uint32_t k = 0; k < 3; ++k)
    h.prim_rgb(k) = kPictureBurstPrim[k];
  h.alpha() = kPictureBurstFullAlpha;
  h.scale() = scale;
  const auto rand = [rdram](int32_t max) { return fxlib::game_rand_int(rdram, max); };
  // Starts at 1, as part 0 is the header filled above.
  for (int32_t i = 1; i < count; ++i) {
    const Effect5fData p = picture_burst_part(rdram, effect, i);
    p.x() = 0.0f;
    p.y() = 0.0f;
    p.z() = 0.0f;
    p.scale() = kPictureBurstStartScale;
    if (kind == 0 || kind == 1) {
      const int32_t rx = rand(10);
      // Kind 1 mirrors kind 0: a draw of 7 gives 5 in one and -5 in the other, so each kind leans
      // to its own side.
      p.vx() = static_cast<float>(kind == 0 ? rx - 2 : 2 - rx);
      p.vy() = static_cast<float>(rand(10) - 5);
      p.vz() = static_cast<float>(rand(10) - 5);
    } else if (kind == kPictureBurstLiftKind) {
      p.vx() = static_cast<float>(rand(100) - 50) * kPictureBurstFountainSpread;
      // The offset of 10 gives even a draw of 0 an upward speed of 2; a draw of 50 gives 12.
      p.vy() = static_cast<float>(rand(100) + 10) * kPictureBurstFountainRise;
      p.vz() = static_cast<float>(rand(100) - 50) * kPictureBurstFountainSpread;
    } else {
      // Kind 3 and any kind without a branch of its own start slow and small: a draw of 8 gives a
      // speed of 1.5.
      p.vx() = static_cast<float>(static_cast<double>(rand(10) - 5) * kPictureBurstSmallStep);
      p.vy() = static_cast<float>(static_cast<double>(rand(10) - 5) * kPictureBurstSmallStep);
      p.vz() = static_cast<float>(static_cast<double>(rand(10) - 5) * kPictureBurstSmallStep);
      p.index() = i;
      p.scale() = kPictureBurstSmallScale;
    }
    p.alpha() = kPictureBurstFullAlpha;
  }
  return effect;
}
GUEST_FUNCTION(kPictureBurstSection, 0xE00BE000, effect_5f_main)

void effect_5f_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPictureBurstSection, 0xE00BE39C, effect_5f_init)

void effect_5f_update(guest::Rdram rdram, EffectObject effect) {
  const Effect5fData h = picture_burst_part(rdram, effect, 0);
  // A false result ends the update before any part is touched.
  if (!step_effect_life(rdram, effect, h, kPictureBurstEndLife, kPictureBurstHeldLife))
    return;
  const int32_t life = h.life();
  // Fades the whole burst over its last updates: life 3 gives 192, then 128, 64 and 0. The
  // particles' own alphas fade separately, and the draw multiplies the two.
  if (life < kPictureBurstFadeLife)
    h.alpha() = life * kPictureBurstFadeStep;
  const int32_t kind = h.kind();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect5fData p = picture_burst_part(rdram, effect, i);
    const double damping = data::picture_burst_damping(rdram);
    const int32_t alpha = guest::trunc_w(static_cast<double>(p.alpha()) * damping);
    // The position moves by the old velocity; the changes to the velocity below count from the
    // next update.
    p.x() = p.x() + p.vx();
    p.y() = p.y() + p.vy();
    p.z() = p.z() + p.vz();
    p.alpha() = alpha;
    // Kind 2 gets its lift on top of the gravity that all kinds get. Both go in before the
    // damping, so vy becomes (vy + lift + gravity) * damping, rounded to float after each step.
    if (kind == kPictureBurstLiftKind)
      p.vy() = static_cast<float>(static_cast<double>(p.vy()) + data::picture_burst_lift(rdram));
    p.vy() = static_cast<float>(static_cast<double>(p.vy()) + data::picture_burst_gravity(rdram));
    p.vx() = picture_burst_damped(p.vx(), data::picture_burst_damping(rdram));
    p.vz() = picture_burst_damped(p.vz(), data::picture_burst_damping(rdram));
    p.vy() = picture_burst_damped(p.vy(), data::picture_burst_damping(rdram));
    // The choice tests for kind 3 exactly, so a higher kind starts small like kind 3 but shrinks
    // at the common rate.
    p.scale() = picture_burst_damped(p.scale(), kind == kPictureBurstShrinkKind ? data::picture_burst_shrink_3(rdram)
                                                                                : data::picture_burst_shrink(rdram));
  }
}
GUEST_FUNCTION(kPictureBurstSection, 0xE00BE3A4, effect_5f_update)

DrawQueueEntry effect_5f_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_5f_appendGfx.address, false});
}
GUEST_FUNCTION(kPictureBurstSection, 0xE00BE578, effect_5f_render)

void effect_5f_empty(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPictureBurstSection, 0xE00BE5B4, effect_5f_empty)

void effect_5f_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect5fData h = picture_burst_part(rdram, effect, 0);
  const int32_t burst_alpha = h.alpha();
  // The whole-number centre serves both the matrix and the choice of picture block, so the two
  // stay in step.
  const int32_t x0 = guest::trunc_w(h.x()), y0 = guest::trunc_w(h.y());
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, picture_burst_placement(rdram, static_cast<float>(x0),
                                                                          static_cast<float>(y0), h.z(), h.scale())));
  // Multiplied onto the matrix just loaded without a push, so the particles' offsets lie in the
  // plane facing the camera and the single pop at the end removes both.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::call_list(kPictureBurstSetupList));

  const uint32_t frame_count = game_status(rdram).step_counter();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect5fData p = picture_burst_part(rdram, effect, i);
    // The picture block follows the particle about the screen's middle.
    const int32_t sx = guest::trunc_w(p.x()) + x0, sy = guest::trunc_w(p.y()) + y0;
    // The masks keep tx within 127 and ty within 63 either way, so the block stays in columns 33
    // to 318 and rows 57 to 214. An sx of 130 gives 2. The sign of y is flipped because rows count
    // downwards: an sy of 70 gives -6, above the middle.
    const int32_t tx = sx >= 0 ? sx & 0x7F : -(sx & 0x7F);
    const int32_t ty = sy > 0 ? -(sy & 0x3F) : sy & 0x3F;
    gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 320,
                                             gfx_physical(data::drawn_frame_buffer(rdram))));
    gfx_append(rdram, gbi::set_tile(picture_burst_tile(kPictureLoadTile)));
    // The load has to wait for earlier loads, and the pipe sync after it lets pending drawing
    // finish before the draw tile changes.
    gfx_append(rdram, gbi::load_sync());
    gfx_append(rdram, gbi::load_tile(picture_burst_block(kPictureLoadTile, tx, ty)));
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, gbi::set_tile(picture_burst_tile(kPictureDrawTile)));
    gfx_append(rdram, gbi::set_tile_size(picture_burst_block(kPictureDrawTile, tx, ty)));

    gfx_append(rdram, gbi::matrix(0, picture_burst_placement(rdram, p.x(), p.y(), p.z(), p.scale())));
    // Scales one alpha by the other: 128 and 200 give 25600 / 255 = 100. The particle colour's low
    // byte is zero, so the result can be ORed in.
    const int32_t alpha = guest::divide<int32_t>(burst_alpha * p.alpha(), 255).quotient;
    gfx_append(rdram, gbi::set_prim_color(kPictureBurstParticleColour | (static_cast<uint32_t>(alpha) & 0xFF)));
    gfx_append(rdram, gbi::set_env_color(kPictureBurstEnvColour));
    // The shape changes every two counts of the step counter, and neighbouring particles are one
    // shape apart: at count 10, particle 1 shows shape (5 + 1) & 3 = 2.
    const auto shape = static_cast<int32_t>(((frame_count >> 1) + static_cast<uint32_t>(i)) & 3);
    gfx_append(rdram, gbi::call_list(data::picture_burst_shapes(rdram, shape)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kPictureBurstSection, 0xE00BE5BC, effect_5f_appendGfx)

}  // namespace game
