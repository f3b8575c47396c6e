// Effect 0x1b, the held camera-facing sign: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/held_sign.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Shows a camera-facing sign that scales in, stays at full size while its life is held, then
// scales out and fades. The spawn routine passes the object's address back through a word in guest
// memory, and the update drives the scale from the age on the way in and from the life on the way
// out. The update has to run before the first draw, because it sets the scale that the draw tests.
constexpr int32_t kScaleSteps = 6;
constexpr int32_t kHeldAge = 7;
// Table entries count in 150ths, so an entry of 75 means a scale of 0.5.
constexpr float kTableUnit = 150.0f;
constexpr uint32_t kSetupList = 0x09008100;
// A strip is 128 x 32 one-byte texels, or 0x1000 bytes, and four strips fill the 0x4000 between
// the two pictures.
constexpr uint32_t kFirstPicture = 0x09000000, kSecondPicture = 0x09004000, kStripBytes = 0x1000;
constexpr uint32_t kFirstEnvironment = 0x000000FF, kSecondEnvironment = 0xFFFF00FF;
constexpr float kDepthOffset = -2.0f;

// One strip of 128 x 32 8-bit intensity-alpha texels through the load tile into tile 0.
constexpr gbi::SetTileFields strip_tile(uint8_t tile) {
  // The 16 is the row length in 64-bit words: 128 bytes, one row of texels.
  return {gbi::TexelFormat::Ia, gbi::TexelSize::Bits8, 16, 0, tile, 0, 0, 0, 0, 0, 0, 0};
}
// Tile bounds are in quarter texels and name the last texel, hence 127 and 31 times 4.
constexpr gbi::TileFields kStripArea = {0, 0, 0, 127 * 4, 31 * 4};

Effect1BData sign_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect1BData>(rdram, effect, 0); }

}  // namespace

void effect_1b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float, guest::addr_t instance_word) {
  const EffectObject effect =
      spawn_effect(rdram, kHeldSignEffectId,
                   {call::effect_1b_init.address, call::effect_1b_update.address, call::effect_1b_render.address});
  const Effect1BData sign = alloc_effect_parts<Effect1BData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  sign.life() = kHeldSignHeldLife;
  sign.kind() = kind;
  sign.age() = 0;
  sign.x() = x;
  sign.y() = y;
  sign.z() = z;
  sign.alpha() = 255;
  guest::store<uint32_t>(rdram, instance_word, effect.address());
}
GUEST_FUNCTION(kHeldSignSection, 0xE0036000, effect_1b_main)

void effect_1b_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kHeldSignSection, 0xE00360DC, effect_1b_init)

void effect_1b_update(guest::Rdram rdram, EffectObject effect) {
  const Effect1BData sign = sign_of(rdram, effect);
  // A life equal to the held value is not counted, so the sign stays until the life is lowered
  // from outside this routine. From then on it drops by one per update, and going below 0 ends the
  // effect.
  if (sign.life() < kHeldSignHeldLife) {
    sign.life() = sign.life() - 1;
    if (sign.life() < 0) {
      fxlib::destroy_instance(rdram, effect);
      return;
    }
  }
  const int32_t n = sign.age();
  sign.age() = n + 1;
  const int32_t life = sign.life();
  if (life >= kScaleSteps) {
    // The age before the increment is the index, so the first six updates read entries 0 to 5 and
    // the seventh sets full size.
    if (n + 1 < kHeldAge) {
      sign.scale() = static_cast<float>(data::held_sign_scale_in(rdram, n).get()) / kTableUnit;
    } else {
      sign.scale() = 1.0f;
      // Pinning the age stops it from rising through a long hold.
      sign.age() = kHeldAge;
    }
  } else {
    // Lives 5 down to 0 read entries 0 to 5.
    sign.scale() = static_cast<float>(data::held_sign_scale_out(rdram, kScaleSteps - 1 - life).get()) / kTableUnit;
    // Integer halving takes 255 through 127, 63, 31, 15, 7 and 3 over the six closing updates.
    sign.alpha() = sign.alpha() / 2;
  }
}
GUEST_FUNCTION(kHeldSignSection, 0xE00360E4, effect_1b_update)

DrawQueueEntry effect_1b_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_1b_appendGfx.address});
}
GUEST_FUNCTION(kHeldSignSection, 0xE00361D8, effect_1b_render)

// An empty routine of the overlay that nothing names.
void effect_1b_spare(guest::Rdram) {}
GUEST_FUNCTION(kHeldSignSection, 0xE003621C, effect_1b_spare)

void effect_1b_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect1BData sign = sign_of(rdram, effect);
  // A table entry of 0 gives a scale of exactly 0, and then no commands are emitted at all.
  if (sign.scale() == 0.0f)
    return;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kSetupList));
  const bool first = sign.kind() == 0;
  gfx_append(rdram, gbi::set_prim_color(0xFFFFFF00u | (static_cast<uint32_t>(sign.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(first ? kFirstEnvironment : kSecondEnvironment));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), sign.x(), sign.y(), sign.z());
  face_current_camera(rdram, step);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  fxlib::mtx_translate(rdram, step.address(), 0.0f, 0.0f, kDepthOffset);
  // Each new matrix is the left factor, so the sign is scaled first, then offset, faced and moved.
  // The offset thus lies along the facing direction and stays 2 units at every scale.
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  const auto s = static_cast<float>(static_cast<double>(sign.scale()) * data::held_sign_draw_scale(rdram));
  fxlib::mtx_scale(rdram, step.address(), s, s, 1.0f);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  // Loaded instead of multiplied, because placed already holds the whole placement. The four
  // strips share it, so the pop waits until after the loop.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));

  const uint32_t picture = first ? kFirstPicture : kSecondPicture;
  // One strip fills the 4 KB of texture memory, so each must be drawn before the next is loaded
  // over it.
  for (int32_t t = 0; t < 4; ++t) {
    gbi::TileFields load = kStripArea;
    load.tile = 7;
    const gbi::Command strip[] = {
        gbi::set_texture_image(gbi::TexelFormat::Ia, gbi::TexelSize::Bits8, 128,
                               picture + kStripBytes * static_cast<uint32_t>(t)),
        gbi::set_tile(strip_tile(7)),
        gbi::load_sync(),
        gbi::load_tile(load),
        gbi::pipe_sync(),
        gbi::set_tile(strip_tile(0)),
        gbi::set_tile_size(kStripArea),
        gbi::call_list(data::held_sign_strip_lists(rdram, t)),
    };
    gfx_append(rdram, strip);
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kHeldSignSection, 0xE0036224, effect_1b_appendGfx)

}  // namespace game
