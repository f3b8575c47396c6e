// Effect 0x20, the keyed billboard with a scrolling texture: the entry, update, render and
// draw of its overlay.

#include "effect_overlays/keyed_billboard.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/game_status.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// Shows a camera-facing billboard with a scrolling, colour-keyed texture. The entry fills one
// record and can hand its address back; the update only advances the scroll and has no countdown,
// so the billboard does not end by itself. The render projects the position through the current
// camera to get a sorting depth and queues the draw. Draws in the same frame share one set-up,
// which the first of them emits and marks with the game's step counter.
constexpr float kBillboardScrollS = 64.0f, kBillboardScrollT = 128.0f;
constexpr float kBillboardDepthBase = 5000.0f;
constexpr int32_t kBillboardDepthMax = 10000;
constexpr int32_t kBillboardRenderMode = 17;
constexpr uint32_t kBillboardFrameSetup = 0x09000918, kBillboardImageSetup = 0x090009E0;
constexpr uint32_t kBillboardList = 0x090008F8;
constexpr uint32_t kScreenWidth = 320;

Effect20Data billboard_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect20Data>(rdram, effect, 0);
}

// The value moved by its step, brought back into 0 to `span` once either way.
float wrapped(float value, float step, float span) {
  // One correction is enough as long as the step is no larger than the span. A value of exactly
  // the span is kept: with a span of 128 and a step of 1, 128 is reached and the next value is 1.
  float v = value + step;
  if (v > span)
    v -= span;
  if (v < 0.0f)
    v += span;
  return v;
}

uint16_t quarters(int32_t pixels) {
  // Scissor edges are given in quarter pixels, so 320 becomes 1280.
  return tile_field(static_cast<uint32_t>(static_cast<int32_t>(4.0f * static_cast<float>(pixels))));
}

}  // namespace

void effect_20_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, guest::addr_t out) {
  const int32_t k = kind_index(kind, kKeyedBillboardKinds);
  const EffectObject effect =
      spawn_effect(rdram, kKeyedBillboardEffectId,
                   {call::effect_20_init.address, call::effect_20_update.address, call::effect_20_render.address});
  const Effect20Data p = alloc_effect_parts<Effect20Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = k;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // The kind's own base size times the caller's size, then a common scale applied in double.
  const float base = static_cast<float>(effect_20_kinds(rdram, k).base_size().get()) * size;
  p.size() = static_cast<float>(static_cast<double>(base) * data::effect_20_size_scale(rdram));
  p.unused() = 0;
  p.scroll_s() = 0.0f;
  p.scroll_s_step() = 0.0f;
  p.scroll_t() = 0.0f;
  // Only the t direction scrolls at first, by one texel an update; the s step starts at 0.
  p.scroll_t_step() = 1.0f;
  p.scale_y() = 1.0f;
  p.scale_x() = 1.0f;
  // An address of 0 means the caller does not want the instance.
  if (out != 0)
    guest::store<uint32_t>(rdram, out, effect.address());
}
GUEST_FUNCTION(kKeyedBillboardSection, 0xE0040000, effect_20_main)

void effect_20_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kKeyedBillboardSection, 0xE0040148, effect_20_init)

void effect_20_update(guest::Rdram rdram, EffectObject effect) {
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect20Data p = effect_part<Effect20Data>(rdram, effect, i);
    p.scroll_s() = wrapped(p.scroll_s(), p.scroll_s_step(), kBillboardScrollS);
    p.scroll_t() = wrapped(p.scroll_t(), p.scroll_t_step(), kBillboardScrollT);
  }
}
GUEST_FUNCTION(kKeyedBillboardSection, 0xE0040150, effect_20_update)

DrawQueueEntry effect_20_render(guest::Rdram rdram, EffectObject effect) {
  const Effect20Data p = billboard_record(rdram, effect);
  float depth_z = 0.0f, w = 0.0f;
  {
    // The inner scope gives the scratch bytes back before the draw is queued. The transform writes
    // four floats there: x, y, z and w at offsets 0, 4, 8 and 12, of which the last two are used.
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(16);
    const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
    fxlib::camera_transform_point(rdram, camera.projection().address(), p.x(), p.y(), p.z(), 1.0f, out, out + 4,
                                  out + 8, out + 12);
    depth_z = guest::load<float>(rdram, out + 8);
    w = guest::load<float>(rdram, out + 12);
  }
  // Truncated and kept to 0..10000 (a depth that is no number sorts at 0).
  const float v = depth_z + kBillboardDepthBase;
  // The limits are tested before the conversion, so the cast only sees values between 0 and 10000.
  // A z of -1200.5 gives 3799, and a z of 6000 is held at 10000.
  int32_t d = v >= static_cast<float>(kBillboardDepthMax) ? kBillboardDepthMax : v > 0.0f ? static_cast<int32_t>(v) : 0;
  const double wd = w;
  // Strictly between the two window values, w overrides the depth and the billboard sorts at 0.
  if (data::effect_20_far_window(rdram) < wd && wd < data::effect_20_near_window(rdram))
    d = 0;
  // The depth goes into the queue negated, so 3799 is entered as -3799.
  return queue_effect_draw(rdram, effect, {kBillboardRenderMode, -d, call::effect_20_appendGfx.address, false});
}
GUEST_FUNCTION(kKeyedBillboardSection, 0xE0040210, effect_20_render)

void effect_20_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect20Data p = billboard_record(rdram, effect);
  const Effect20Kind row = kind_row(rdram, effect_20_kinds, p.kind());
  // The scroll in quarter texels. It is used only inside the set-up below, so instances drawn
  // later in the same frame appear with the first one's scroll.
  const auto s = static_cast<uint32_t>(static_cast<int32_t>(4.0f * p.scroll_s()));
  const auto t = static_cast<uint32_t>(static_cast<int32_t>(4.0f * p.scroll_t()));
  open_effect_gfx(rdram, effect);

  // The frame's set-up, by the first instance drawn in it.
  const uint16_t counter = game_status(rdram).step_counter();
  // The stamp is shared by the instances, not kept in the record. It is written at once, so a
  // second draw at the same counter value skips the block.
  if (data::effect_20_frame_stamp(rdram) != counter) {
    data::effect_20_frame_stamp(rdram) = counter;
    gfx_append(rdram, gbi::call_list(kBillboardFrameSetup));
    // A window of 32 by 64 texels that slides with the scroll, half of the scroll's span each way.
    gfx_append(rdram, gbi::set_tile_size({1, tile_field(s), tile_field(t), tile_field(s + 128), tile_field(t + 256)}));
    gfx_append(rdram, gbi::call_list(kBillboardImageSetup));
    // Points the colour image at the frame buffer being drawn, so the commands that follow write
    // to the picture itself.
    gfx_append(rdram, gbi::set_color_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, kScreenWidth,
                                           gfx_physical(data::drawn_frame_buffer(rdram))));
    const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
    const int32_t left = camera.screen_x(), top = camera.screen_y();
    // Limits drawing to the current camera's part of the screen: a left edge of 10 and a width of
    // 300 give 40 to 1240 in quarter pixels.
    gfx_append(rdram, gbi::set_scissor({0, quarters(left), quarters(top), quarters(camera.screen_width() + left),
                                        quarters(camera.screen_height() + top)}));
  }

  gfx_append(rdram, gbi::call_list(row.list()));
  const uint8_t centre = row.key_centre();
  // The three channels share one key centre but have their own scales.
  gfx_append(rdram, gbi::set_key_r({centre, row.key_scale(0), 0}));
  gfx_append(rdram, gbi::set_key_gb({centre, row.key_scale(1), 0, centre, row.key_scale(2), 0}));
  const uint32_t grey = row.grey();
  // One byte repeated for red, green and blue with alpha 0: a grey of 0x40 gives 0x40404000.
  gfx_append(rdram, gbi::set_prim_color(grey << 24 | grey << 16 | grey << 8));
  gfx_append(rdram,
             gbi::set_env_color(uint32_t{row.environment(0).get()} << 24 | uint32_t{row.environment(1).get()} << 16 |
                                uint32_t{row.environment(2).get()} << 8));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
  face_current_camera(rdram, step);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  // The facing matrix has already been multiplied in, so its storage is reused for the scale.
  // Putting the scale in front applies it first, before the turn and the move.
  fxlib::mtx_scale(rdram, step.address(), p.scale_x() * p.size(), p.scale_y() * p.size(), p.size());
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::call_list(kBillboardList));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kKeyedBillboardSection, 0xE0040348, effect_20_appendGfx)

}  // namespace game
