// Effect 0x7a, the thrown flipbook sprite: the entry, update, render and draw of its overlay.

#include "effect_overlays/thrown_flipbook_sprite.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Throws a camera-facing sprite from a point, with speed, spin and animation rate picked at random
// once by the entry and kept in one part record. The update moves and spins it, steps the
// animation phase, bounces kinds from 2 up at height 0 and fades the last frames. The draw turns
// the phase into a cell of a texture strip and blends it with the next cell. In the last cell, odd
// kinds also get a flash that does not spin.
constexpr int32_t kThrownUnlimited = 1000, kThrownEndFrames = 16, kThrownFadeStep = 16;
constexpr int32_t kThrownRenderMode = 45, kThrownDepth = 10;
constexpr double kThrownRateShare = 0.25;
constexpr int32_t kThrownRateSteps = 4, kThrownSpinRange = 359, kThrownVelocityRange = 10, kThrownVelocityShift = 5;
constexpr int32_t kThrownSpinRateRange = 40, kThrownSpinRateShift = 20;
constexpr float kThrownGravity = -0.1f;  // 0xBDCCCCCD
constexpr int32_t kThrownBouncingKinds = 2;
// The strip: 4 cells a turn of the phase, the blend in 256ths; cells 32 texels (128 quarters).
constexpr float kThrownCells = 4.0f, kThrownBlendSteps = 256.0f;
constexpr int32_t kThrownCell = 32, kThrownCellQuarters = 128, kThrownCellSpan = 0x7C;
constexpr int32_t kThrownFlashColumn = 1, kThrownFlashRow = 3;
constexpr uint64_t kThrownFlashCombine = 0x00FFC7FFFF8DFEFF;
constexpr uint32_t kThrownFlashList = 0x09001168;

Effect7aPart thrown_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect7aPart>(rdram, effect, 0); }

// Leaves the low byte 0 for the caller, which puts the alpha there for the primitive colour and
// the cell blend for the environment colour.
uint32_t thrown_rgb(const Effect7aPart& p, bool environment) {
  uint32_t word = 0;
  for (uint32_t k = 0; k < 3; ++k)
    word = word << 8 | (static_cast<uint32_t>(environment ? p.env_rgb(k) : p.prim_rgba(k)) & 0xFF);
  return word << 8;
}

// Narrows the coordinates, which are in quarter texels, to the 16-bit fields of the tile command.
gbi::TileFields thrown_tile(uint8_t tile, int32_t uls, int32_t ult, int32_t lrs, int32_t lrt) {
  const auto u16 = [](int32_t v) { return static_cast<uint16_t>(v); };
  return {tile, u16(uls), u16(ult), u16(lrs), u16(lrt)};
}

}  // namespace

EffectObject effect_7a_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kThrownFlipbookEffectId,
                   {call::effect_7a_init.address, call::effect_7a_update.address, call::effect_7a_render.address});
  const Effect7aPart p = alloc_effect_parts<Effect7aPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.life() = duration <= 0 ? kThrownUnlimited : duration;
  p.age() = 0;
  for (uint32_t k = 0; k < 4; ++k)
    p.prim_rgba(k) = 255;
  for (uint32_t k = 0; k < 3; ++k)
    p.env_rgb(k) = 255;
  p.spare() = 255;
  p.scale() = scale;
  p.phase() = 0.0f;
  // Forward or backward, at one to five units a frame.
  const int32_t forward = fxlib::game_rand_int(rdram, 1);
  // Each random draw is a statement of its own, which fixes their order. Swapping two would give a
  // different throw from the same generator state.
  const int32_t steps = fxlib::game_rand_int(rdram, kThrownRateSteps);
  const double unit = data::thrown_flipbook_rate_unit(rdram);
  const auto sign = static_cast<double>(2 * forward - 1);
  // A draw of 2 gives three units, times 0.25. As one phase turn covers 4 cells, the quarter
  // cancels and the strip moves by three units of a cell a frame. The sign decides whether it
  // plays forwards or backwards.
  p.phase_rate() = static_cast<float>(sign * kThrownRateShare * (unit + static_cast<double>(steps) * unit));
  p.spin() = static_cast<float>(fxlib::game_rand_int(rdram, kThrownSpinRange));
  // Centred on 0: a draw of 0 gives -5 and 10 gives 5. The spin rate below runs from -20 to 20 in
  // the same way.
  p.velocity_x() = static_cast<float>(fxlib::game_rand_int(rdram, kThrownVelocityRange) - kThrownVelocityShift);
  p.velocity_y() = static_cast<float>(fxlib::game_rand_int(rdram, kThrownVelocityRange) - kThrownVelocityShift);
  p.velocity_z() = static_cast<float>(fxlib::game_rand_int(rdram, kThrownVelocityRange) - kThrownVelocityShift);
  p.spin_rate() = static_cast<float>(fxlib::game_rand_int(rdram, kThrownSpinRateRange) - kThrownSpinRateShift);
  p.gravity() = kThrownGravity;
  return effect;
}
GUEST_FUNCTION(kThrownFlipbookSection, 0xE0110000, effect_7a_main)

void effect_7a_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kThrownFlipbookSection, 0xE0110200, effect_7a_init)

void effect_7a_update(guest::Rdram rdram, EffectObject effect) {
  const Effect7aPart p = thrown_of(rdram, effect);
  // Sets the life to the fade length, so the fade starts in this same update at 15 * 16 = 240 and
  // goes down to 0 without a jump.
  if (take_end_request(effect))
    p.life() = kThrownEndFrames;
  if (p.life() < kThrownUnlimited)
    p.life() = p.life() - 1;
  p.age() = guest::add32(p.age(), 1);
  // The part must not be touched once the effect is destroyed, hence the return.
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Only the primitive alpha fades; a life of 16 or more leaves it at the entry's 255.
  if (p.life() < kThrownEndFrames)
    p.prim_rgba(3) = p.life() * kThrownFadeStep;
  const float sum = p.phase() + p.phase_rate();
  // The phase can run either way, so it is corrected at both ends. One turn is added or taken off
  // at most, which is enough only while the rate stays below one turn a frame.
  p.phase() = sum < 0.0f ? sum + 1.0f : sum;
  if (p.phase() > 1.0f)
    p.phase() = p.phase() - 1.0f;
  // Gravity is added before y moves, so the new velocity counts in this frame. From a velocity_y
  // of 2, the first step is 1.9.
  p.velocity_y() = p.velocity_y() + p.gravity();
  p.x() = p.x() + p.velocity_x();
  p.z() = p.z() + p.velocity_z();
  p.spin() = p.spin() + p.spin_rate();
  p.y() = p.y() + p.velocity_y();
  // Checked after the move, so the sprite is put back to 0 in the frame it passes below. Requiring
  // a downward velocity leaves alone a sprite that is below 0 but already rising. Kinds 0 and 1
  // fall on through.
  if (p.kind() >= kThrownBouncingKinds && p.y() < 0.0f && p.velocity_y() < 0.0f) {
    p.y() = 0.0f;
    p.velocity_y() = static_cast<float>(static_cast<double>(p.velocity_y()) * data::thrown_flipbook_bounce(rdram));
  }
}
GUEST_FUNCTION(kThrownFlipbookSection, 0xE0110208, effect_7a_update)

DrawQueueEntry effect_7a_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kThrownRenderMode, kThrownDepth, call::effect_7a_appendGfx.address});
}
GUEST_FUNCTION(kThrownFlipbookSection, 0xE0110370, effect_7a_render)

void effect_7a_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect7aPart p = thrown_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    // The negative camera yaw makes the sprite face the camera while it stays upright.
    fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, p.scale(), p.x(), p.y(), p.z());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
    // The first matrix has already been copied to its own slot, so m can be used again. The spin
    // is pushed as a second level, so that the first pop removes it alone and leaves the sprite's
    // place and facing for the flash.
    fxlib::mtx_rotate(rdram, m.address(), p.spin(), 0.0f, 0.0f, 1.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::call_list(data::thrown_flipbook_setup_list(rdram)));
  // With phase 0.4, t is 1.6, so the cell is 1 and the blend is 0.6 * 256, cut to 153. The
  // fraction is below 1, so the blend does not exceed 255.
  const float t = kThrownCells * p.phase();
  const int32_t cell = guest::trunc_w(t);
  // Even kinds use the left column of the strip and odd kinds the right one.
  const int32_t column = p.kind() % 2;
  const int32_t blend = guest::trunc_w((t - static_cast<float>(cell)) * kThrownBlendSteps);
  const int32_t s = column * kThrownCellQuarters;
  // Tile 0 covers the current cell and tile 1 the one below it, in quarter texels with inclusive
  // ends. For cell 1, tile 0 runs from 128 to 252 and tile 1 from 256 to 380.
  gfx_append(rdram, gbi::set_tile_size(thrown_tile(0, s, cell * kThrownCellQuarters, s + kThrownCellSpan,
                                                   (cell * kThrownCell + kThrownCell - 1) * 4)));
  gfx_append(rdram, gbi::set_tile_size(thrown_tile(1, s, (cell * kThrownCell + kThrownCell) * 4, s + kThrownCellSpan,
                                                   (cell * kThrownCell + 2 * kThrownCell - 1) * 4)));
  const auto alpha = static_cast<uint32_t>(p.prim_rgba(3).get());
  gfx_append(rdram, gbi::set_prim_color(thrown_rgb(p, false) | (alpha & 0xFF)));
  // The environment alpha carries the blend between the two tiles, not an opacity.
  gfx_append(rdram, gbi::set_env_color(thrown_rgb(p, true) | (static_cast<uint32_t>(blend) & 0xFF)));
  gfx_append(rdram, gbi::call_list(data::thrown_flipbook_sprite_list(rdram)));
  gfx_append(rdram, gbi::pop_matrix(1));
  // Drawn after the spin has been popped and before the last pop, so it shares the sprite's place
  // and scale but not its rotation.
  if (column == kThrownFlashColumn && cell == kThrownFlashRow) {
    // Scales the flash by both the fade and the progress through the cell: alpha 240 with blend
    // 128 gives 30720 / 255, cut to 120. At blend 0 it is invisible, so it grows out of nothing
    // when the phase runs forwards.
    const int32_t flash = guest::divide<int32_t>(p.prim_rgba(3) * blend, 255).quotient;
    gfx_append(rdram, gbi::set_prim_color(thrown_rgb(p, false) | (static_cast<uint32_t>(flash) & 0xFF)));
    gfx_append(rdram, gbi::set_combine(kThrownFlashCombine));
    gfx_append(rdram, gbi::call_list(kThrownFlashList));
  }
  // Removes the placing matrix on both paths, with or without the flash, so the two pushes are
  // matched by two pops.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kThrownFlipbookSection, 0xE01103B4, effect_7a_appendGfx)

}  // namespace game
