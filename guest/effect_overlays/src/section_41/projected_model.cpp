// Effect 0x13, the screen-projected model with scrolling textures: the entry, update,
// render and draw of its overlay.

#include "effect_overlays/projected_model.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"

namespace game {

namespace {

constexpr int32_t kModelWideMode = 1;
constexpr float kModelStartSize = 10.0f;
// The fades are counted from opposite ends: the first in frames elapsed, the other two in frames
// left.
constexpr int32_t kModelFadeIn = 10, kModelFadeOut = 6, kModelShrinkFrames = 10;
constexpr int32_t kModelTileWrap = 256;  // a t offset below 0 gains this
// The model has a perspective of its own, separate from the camera's. The wide mode pairs a much
// wider angle with a slightly nearer model.
constexpr float kModelNear = 4.0f, kModelFar = 16384.0f;
constexpr float kModelFov = 30.0f, kModelWideFov = 130.0f;
constexpr float kModelDistance = -80.0f, kModelWideDistance = -70.0f;
constexpr int32_t kModelColourBytes = 24;

Effect13Data model_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect13Data>(rdram, effect, i);
}

// The two-entry list tables by mode: mode 1's row for mode 1, mode 0's for every other.
int32_t model_row(int32_t mode) { return mode == kModelWideMode ? 1 : 0; }

// A single correction is enough because the steps set by the entry are 0, -2 and -4: t = 0 with
// step -2 becomes 254. None of them is positive, so there is no upper limit to test.
int32_t scrolled_t(int32_t t, int32_t step) {
  const int32_t v = t + step;
  return v < 0 ? v + kModelTileWrap : v;
}

// The values are already in quarter texels, so the window of 256 covers 64 texels and a step of 96
// moves it by 24.
gbi::Command model_tile(uint8_t tile, int32_t s, int32_t t) {
  const auto field = [](int32_t v) { return tile_field(static_cast<uint32_t>(v)); };
  return gbi::set_tile_size({tile, field(s), field(t), field(s + 256), field(t + 256)});
}

}  // namespace

// Sets up the single part with alpha 0 and a small size, leaving the update to fade it in and grow
// it. Mode 1 scrolls its second texture along s; every other mode scrolls both textures along t at
// different speeds.
void effect_13_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float size, int32_t duration) {
  const bool wide = mode == kModelWideMode;
  const EffectObject effect =
      spawn_effect(rdram, kProjectedModelEffectId,
                   {call::effect_13_init.address, call::effect_13_update.address, call::effect_13_render.address});
  const Effect13Data p = alloc_effect_parts<Effect13Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.mode() = mode;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // These hold the world position only until the first update writes the projected point over
  // them.
  p.screen_x() = x;
  p.screen_y() = y;
  p.screen_z() = z;
  p.size() = kModelStartSize;
  // The size asked for becomes the value that the update pulses round. The wide mode takes it as
  // given; other modes scale it by a table factor first.
  p.base_size() = wide ? size : static_cast<float>(static_cast<double>(size) * data::effect_13_base_factor(rdram));
  p.alpha() = 0;
  p.frames_left() = duration;
  p.elapsed() = 0;
  p.tile0_s() = 0;
  p.tile0_s_step() = 0;
  p.tile1_s() = 0;
  p.tile1_s_step() = wide ? 96 : 0;
  p.tile0_t() = 0;
  p.tile0_t_step() = wide ? 0 : -2;
  p.tile1_t() = 0;
  p.tile1_t_step() = wide ? 0 : -4;
  p.drift() = 0.0f;
  p.drift_step() = 0.0f;
  p.angle_step() = 4.0f;
  p.angle() = static_cast<float>(call::fxlib_local_rand_int(rdram, 360));
}
GUEST_FUNCTION(kProjectedModelSection, 0xE0026000, effect_13_main)

void effect_13_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kProjectedModelSection, 0xE0026184, effect_13_init)

void effect_13_update(guest::Rdram rdram, EffectObject effect) {
  const Effect13Data p = model_part(rdram, effect, 0);
  const int32_t left = p.frames_left() - 1, elapsed = p.elapsed() + 1;
  p.frames_left() = left;
  p.elapsed() = elapsed;
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Elapsed 1 gives 25 and elapsed 10 gives 255. Later frames leave the alpha alone until the
  // fade-out.
  if (elapsed <= kModelFadeIn)
    p.alpha() = elapsed * 255 / kModelFadeIn;
  // Comes after the fade-in so that it wins when a short life makes the two overlap. Five frames
  // left give 212, and the last frame gives 0.
  if (left < kModelFadeOut)
    p.alpha() = left * 255 / kModelFadeOut;
  // Shrinks the size before the easing below, which pulls it back towards the base, so the two
  // work against each other during the last ten frames.
  if (left < kModelShrinkFrames && p.mode() == 0)
    p.size() = static_cast<float>(static_cast<double>(p.size()) * data::effect_13_shrink(rdram));
  const bool wide = p.mode() == kModelWideMode;
  const double depth = wide ? data::effect_13_wide_pulse_depth(rdram) : data::effect_13_pulse_depth(rdram);
  const double rate = wide ? data::effect_13_wide_pulse_rate(rdram) : data::effect_13_pulse_rate(rdram);
  // Ten degrees a frame makes one pulse last 36 frames. It follows the frames left, so effects
  // that end together pulse together.
  const double s = fxlib::sin_deg(rdram, static_cast<float>(left * 10));
  const double base = p.base_size(), size = p.size();
  // Moves the size by `rate` of the gap to a goal of base * (1 + s * depth). With sine 0, base 50,
  // size 10 and a rate of 0.1, the size would become 14. This easing is also what grows the model
  // from its starting size.
  p.size() = static_cast<float>(size + ((s * depth) * base + base - size) * rate);

  {
    guest::Frame frame(rdram);
    // Room for four floats: the transformed x, y, z and w, at steps of 4 bytes.
    const guest::addr_t out = frame.bytes(16);
    const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
    fxlib::camera_transform_point(rdram, camera.projection().address(), p.x(), p.y(), p.z(), 1.0f, out, out + 4,
                                  out + 8, out + 12);
    // Dividing by w completes the projection and turns x and y into screen coordinates. Depth is
    // then dropped, so the model is placed on the screen only by x and y.
    const float inverse_w = 1.0f / guest::load<float>(rdram, out + 12);
    p.screen_x() = guest::load<float>(rdram, out) * inverse_w;
    p.screen_y() = guest::load<float>(rdram, out + 4) * inverse_w;
    p.screen_z() = 0.0f;
  }

  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect13Data q = model_part(rdram, effect, i);
    q.tile0_s() = q.tile0_s() + q.tile0_s_step();
    // Unlike t, the s offsets are left to grow without a wrap.
    q.tile1_s() = q.tile1_s() + q.tile1_s_step();
    q.tile0_t() = scrolled_t(q.tile0_t(), q.tile0_t_step());
    q.tile1_t() = scrolled_t(q.tile1_t(), q.tile1_t_step());
    q.drift() = q.drift() + q.drift_step();
    q.angle() = q.angle() + q.angle_step();
  }
}
GUEST_FUNCTION(kProjectedModelSection, 0xE002618C, effect_13_update)

DrawQueueEntry effect_13_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_13_appendGfx.address});
}
GUEST_FUNCTION(kProjectedModelSection, 0xE00264B0, effect_13_render)

void effect_13_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect13Data p = model_part(rdram, effect, 0);
  const int32_t mode = p.mode(), row = model_row(mode);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::effect_13_setup_lists(rdram, row)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  const guest::addr_t norm = frame.bytes(4);  // the perspective's normalisation, not used
  fxlib::mtx_translate(rdram, placed.address(), p.screen_x(), p.screen_y(), p.screen_z());
  fxlib::mtx_scale(rdram, step.address(), p.size(), p.size(), 1.0f);
  // Each multiply puts the new matrix ahead of the ones in `placed`, so the perspective added
  // below acts first, then the scale, then the shift to the screen point.
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  // Both sides are made floats before the division; in integers the aspect would lose its
  // fraction.
  const float aspect = static_cast<float>(camera.screen_width()) / static_cast<float>(camera.screen_height());
  fxlib::mtx_perspective(rdram, step.address(), norm, mode == kModelWideMode ? kModelWideFov : kModelFov, aspect,
                         kModelNear, kModelFar, 1.0f);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  // This replaces the projection without saving it, so the camera's own has to be loaded again at
  // the end.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixProjection | gbi::kMatrixLoad | gbi::kMatrixNoPush,
                                fix_into_next_slot(rdram, placed)));
  // Modes 0 and 1 stand the model back from the eye; another mode loads the projection's
  // matrix again.
  if (mode == 0 || mode == kModelWideMode)
    fxlib::mtx_translate(rdram, placed.address(), 0.0f, 0.0f,
                         mode == kModelWideMode ? kModelWideDistance : kModelDistance);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));

  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect13Data q = model_part(rdram, effect, i);
    // Both terms are multiples of 3, so `c` is one of 0, 3 and so on up to 21, and c + 2 stays
    // within the 24 bytes. Elapsed 1 on part 0 gives 33, remainder 9. The index moves on by 3 a
    // frame and comes round every 8 frames.
    const int32_t c = guest::divide<int32_t>(3 * p.elapsed() + 30 * (i + 1), kModelColourBytes).remainder;
    const uint32_t alpha = static_cast<uint32_t>(q.alpha());
    // Only the alpha byte is filled, with half the part's alpha; the colour itself is black.
    gfx_append(rdram, gbi::set_env_color(static_cast<uint32_t>(q.alpha() / 2) & 0xFF));
    gfx_append(rdram, gbi::set_prim_color(uint32_t{data::effect_13_colours(rdram, c).get()} << 24 |
                                          uint32_t{data::effect_13_colours(rdram, c + 2).get()} << 8 | (alpha & 0xFF)));
    gfx_append(rdram, model_tile(0, q.tile0_s(), q.tile0_t()));
    gfx_append(rdram, model_tile(1, q.tile1_s(), q.tile1_t()));
    gfx_append(rdram, gbi::call_list(data::effect_13_model_lists(rdram, row)));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  // Puts the current camera's projection back from its place in the pool, where each matrix takes
  // 64 bytes. Without this, whatever is drawn next would still go through the model's perspective.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixProjection | gbi::kMatrixLoad | gbi::kMatrixNoPush,
                                data::display_list_pool(rdram) + kPoolCameraProjection +
                                    64 * static_cast<uint32_t>(data::current_camera_id(rdram))));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kProjectedModelSection, 0xE00264F4, effect_13_appendGfx)

}  // namespace game
