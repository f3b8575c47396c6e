// The shockwave (effect 0x25): the entry, update, render and draw of its overlay.

#include "effect_overlays/shockwave.h"

#include <array>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// What the entry makes of its type argument: the style, the parts (the header and the
// rings), the life and the primitive and environment colours.
struct ShockwaveLook {
  int32_t type;
  uint16_t style;
  // The parts include the header, so 3 means two rings. The life counts updates.
  int32_t parts, life;
  std::array<uint8_t, 6> colours;
};
constexpr ShockwaveLook kShockwaveLooks[] = {
    {0, 3, 3, 60, {220, 210, 200, 255, 255, 250}},
    {1, 2, 4, 60, {125, 120, 100, 255, 255, 240}},
    {2, 4, 3, 50, {208, 136, 40, 216, 169, 65}},
};
// Serves whatever type is not in the table; shockwave_look never compares its -1.
constexpr ShockwaveLook kShockwaveOtherLook{-1, 5, 4, 60, {225, 204, 93, 232, 231, 171}};

constexpr uint16_t kShockwaveWideStyle = 3, kShockwaveNarrowStyle = 4;
constexpr int32_t kShockwaveDelayStep = 3, kShockwaveTurnStep = 30;
constexpr int32_t kShockwaveFadeFromFrame = 8;
constexpr float kShockwaveScrollStart = 32.0f, kShockwaveSlowScrollStart = 16.0f, kShockwaveScrollLimit = 128.0f,
                kShockwaveTallest = 8.0f;
// A speed cut to three quarters each update adds up to four times its start. From 32 the scroll
// would near 32 + 128 = 160 and so meets the limit of 128; from 16 it nears 80 and never does.
constexpr double kShockwaveScroll0Slowing = 0.75;
constexpr uint32_t kShockwaveRingModel = 0x09000940;
constexpr uint16_t kShockwaveRingTexels = 0x7C, kShockwaveWideRingTexels = 0xFC;  // the tiles' width, in quarter texels
constexpr uint32_t kShockwaveDitherOff = 3;

const ShockwaveLook& shockwave_look(int32_t type) {
  for (const ShockwaveLook& look : kShockwaveLooks) {
    if (look.type == type)
      return look;
  }
  return kShockwaveOtherLook;
}

ShockwaveData shockwave_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<ShockwaveData>(rdram, effect, i);
}

float shockwave_times(float value, double factor) { return static_cast<float>(static_cast<double>(value) * factor); }

// A ring's shape and scrolling on the frame it starts.
void start_shockwave_ring(guest::Rdram rdram, ShockwaveData ring, int32_t i, uint16_t style) {
  // Offsets from the centre, whose own matrix carries the place in the world.
  ring.x() = 0.0f;
  ring.y() = 0.0f;
  ring.z() = 0.0f;
  // Later rings start lower and, further down, wider: ring 1 is 7 high, ring 2 is 6. The narrow
  // style overwrites this with its own factor.
  ring.scale_y() = static_cast<float>(double{kShockwaveTallest} - i);
  ring.scroll0() = kShockwaveScrollStart;
  ring.scroll0_speed() = kShockwaveScrollStart;
  ring.scroll1() = kShockwaveScrollStart;
  ring.scroll1_speed() = kShockwaveScrollStart;
  if (style == kShockwaveWideStyle || style == kShockwaveNarrowStyle) {
    ring.scroll0() = kShockwaveSlowScrollStart;
    ring.scroll0_speed() = kShockwaveSlowScrollStart;
    ring.scroll1_speed() = kShockwaveSlowScrollStart;
  }
  if (style == kShockwaveWideStyle) {
    // Ring 1 starts at 4 by 2, ring 2 at 5 by 2.5. The narrow style halves both and the remaining
    // styles use i + 2, but x stays twice z, since the spread multiplies both alike.
    ring.scale_x() = static_cast<float>(i + 3);
    ring.scale_z() = static_cast<float>((i + 3) * 0.5);
  } else if (style == kShockwaveNarrowStyle) {
    ring.scale_x() = static_cast<float>((i + 3) * 0.5);
    ring.scale_z() = static_cast<float>((i + 3) * 0.25);
    ring.scale_y() = static_cast<float>(static_cast<double>(8 - i) * data::shockwave_narrow_height(rdram));
  } else {
    ring.scale_x() = static_cast<float>(i + 2);
    ring.scale_z() = static_cast<float>((i + 2) * 0.5);
  }
}

void advance_shockwave_ring(guest::Rdram rdram, ShockwaveData ring, uint16_t style) {
  const bool slow = style == kShockwaveWideStyle || style == kShockwaveNarrowStyle;
  // The scrolls move by the old speed before it drops. A scroll0 starting at 32 goes 64, 88, 106,
  // 119.5, and its fifth step, 129.625, is capped to 128.
  ring.scroll0() = ring.scroll0() + ring.scroll0_speed();
  ring.scroll1() = ring.scroll1() + ring.scroll1_speed();
  ring.scroll0_speed() = shockwave_times(ring.scroll0_speed(), kShockwaveScroll0Slowing);
  ring.scroll1_speed() = shockwave_times(ring.scroll1_speed(), slow ? data::shockwave_narrow_scroll1_slowing(rdram)
                                                                    : data::shockwave_scroll1_slowing(rdram));
  ring.scale_x() = shockwave_times(ring.scale_x(), data::shockwave_spread(rdram));
  ring.scale_z() = shockwave_times(ring.scale_z(), data::shockwave_spread(rdram));
  if (ring.scroll0() > kShockwaveScrollLimit)
    ring.scroll0() = kShockwaveScrollLimit;
}

// A shift of 2 quarters the colour, 220 giving 55, and the low byte stays 0 so that alpha can be
// ORed in.
uint32_t shockwave_colour(uint8_t r, uint8_t g, uint8_t b, int shift) {
  return uint32_t{static_cast<uint8_t>(r >> shift)} << 24 | uint32_t{static_cast<uint8_t>(g >> shift)} << 16 |
         uint32_t{static_cast<uint8_t>(b >> shift)} << 8;
}

// The rings' sub-list, each ring turned, scaled and scrolled under the centre's matrix.
void append_shockwave_rings(guest::Rdram rdram, EffectObject effect, FloatMatrix m, FloatMatrix step) {
  const double drawn = data::shockwave_drawn_scale(rdram);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const ShockwaveData ring = shockwave_part(rdram, effect, i);
    // A negative delay means the ring has not started, and its scales are not set yet.
    if (ring.start_delay() < 0)
      continue;
    // The centre's matrix is already fixed into its slot, so m can be reused here. Each new step
    // goes in front of the product, so the model is turned about y first, then scaled, rolled and
    // moved; the turn thus leaves the direction of the oval stretch alone.
    fxlib::mtx_translate(rdram, m.address(), ring.x(), ring.y(), ring.z());
    fxlib::mtx_rotate(rdram, step.address(), ring.roll(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    fxlib::mtx_scale(rdram, step.address(), shockwave_times(ring.scale_x(), drawn),
                     shockwave_times(ring.scale_y(), drawn), shockwave_times(ring.scale_z(), drawn));
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    fxlib::mtx_rotate(rdram, step.address(), ring.turn(), 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    const guest::addr_t slot = fix_into_next_slot(rdram, m);
    // The scrolls are already in quarter texels, so they go into the tile fields without a factor
    // of 4: 128 is 32 texels.
    const auto p0 = static_cast<uint32_t>(guest::trunc_w(ring.scroll0().get()));
    const auto p1 = static_cast<uint32_t>(guest::trunc_w(ring.scroll1().get()));
    gfx_append(rdram, gbi::set_tile_size(
                          {0, 0, tile_field(p0), kShockwaveWideRingTexels, tile_field(p0 + kShockwaveRingTexels)}));
    gfx_append(rdram,
               gbi::set_tile_size({1, 0, tile_field(p1), kShockwaveRingTexels, tile_field(p1 + kShockwaveRingTexels)}));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(kShockwaveRingModel));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}

}  // namespace

// The look fixes the part count, so it is chosen before the block is allocated. The rings get just
// their turn, roll and delay here; the update fills in the rest when a ring's delay runs out.
void shockwave_main(guest::Rdram rdram, int32_t type, float x, float y, float z) {
  const ShockwaveLook& look = shockwave_look(type);
  const EffectObject effect =
      spawn_effect(rdram, kShockwaveEffectId,
                   {call::shockwave_init.address, call::shockwave_update.address, call::shockwave_render.address});
  const ShockwaveData header = alloc_effect_parts<ShockwaveData>(rdram, effect, look.parts, EffectBlock::kCleared);
  header.frames_left() = look.life;
  header.alpha() = 255;
  header.counter() = 0;
  header.style() = look.style;
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.prim_r() = look.colours[0];
  header.prim_g() = look.colours[1];
  header.prim_b() = look.colours[2];
  header.env_r() = look.colours[3];
  header.env_g() = look.colours[4];
  header.env_b() = look.colours[5];
  for (int32_t i = 1; i < look.parts; ++i) {
    const ShockwaveData ring = shockwave_part(rdram, effect, i);
    ring.turn() = static_cast<float>(kShockwaveTurnStep * i);
    ring.roll() = 0.0f;
    // Gives -1, -4 and -7. The update adds 1 before testing for 0, so the rings start on updates
    // 1, 4 and 7.
    ring.start_delay() = 2 - kShockwaveDelayStep * i;
  }
}
GUEST_FUNCTION(kShockwaveSection, 0xE004A000, shockwave_main)

void shockwave_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kShockwaveSection, 0xE004A328, shockwave_init)

void shockwave_update(guest::Rdram rdram, EffectObject effect) {
  const ShockwaveData header = shockwave_part(rdram, effect, 0);
  header.counter() = guest::add32(header.counter(), 1);
  header.frames_left() = guest::sub32(header.frames_left(), 1);
  // A life of 60 gives 60 full updates, and the 61st ends the effect; the return keeps the loop
  // off a destroyed object.
  if (header.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The counter is already raised, so alpha holds 255 through update 7 and is multiplied by the
  // factor from update 8 on, losing its fraction each time.
  if (header.counter() >= kShockwaveFadeFromFrame)
    header.alpha() = guest::trunc_w(static_cast<double>(header.alpha()) * data::shockwave_fade(rdram));
  const uint16_t style = header.style();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const ShockwaveData ring = shockwave_part(rdram, effect, i);
    ring.start_delay() = guest::add32(ring.start_delay(), 1);
    if (ring.start_delay() < 0)
      continue;
    // The delay goes on climbing, so it is 0 just once per ring. The new ring is also advanced in
    // this update, so the first scroll0 drawn is 64, or 32 for the slow styles, not the start
    // value.
    if (ring.start_delay() == 0)
      start_shockwave_ring(rdram, ring, i, style);
    advance_shockwave_ring(rdram, ring, style);
  }
}
GUEST_FUNCTION(kShockwaveSection, 0xE004A330, shockwave_update)

DrawQueueEntry shockwave_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::shockwave_appendGfx.address});
}
GUEST_FUNCTION(kShockwaveSection, 0xE004A748, shockwave_render)

void shockwave_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const ShockwaveData h = shockwave_part(rdram, effect, 0);
  const auto alpha = static_cast<uint32_t>(h.alpha().get());  // ORed in whole
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::shockwave_setup_lists(rdram, h.style())));

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, 1.0f, h.x(), h.y(), h.z());
  // Stays on the stack under both ring passes until the last pop below.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));

  // The rings go into a sub-list inside this list, which the list branches over and
  // then calls once per pass.
  const guest::addr_t branch = data::display_list_head(rdram);
  data::display_list_head(rdram) = branch + 8;
  const guest::addr_t rings = data::display_list_head(rdram);
  append_shockwave_rings(rdram, effect, m, step);
  // Returns from each call of the sub-list. Without the branch stored ahead of the rings, the main
  // list would run into this end and stop.
  gfx_append(rdram, gbi::end_list());
  gfx_store(rdram, branch, gbi::branch_list(data::display_list_head(rdram)));

  // The first pass draws the back faces at a quarter of the colour, the second the front faces at
  // full colour over them. Alpha is the same in both.
  for (const int shift : {2, 0}) {
    gfx_append(rdram, gbi::set_prim_color(shockwave_colour(h.prim_r(), h.prim_g(), h.prim_b(), shift) | alpha));
    gfx_append(rdram, gbi::set_env_color(shockwave_colour(h.env_r(), h.env_g(), h.env_b(), shift)));
    // Both bits are cleared first, or the first pass's front culling would stay on in the second
    // and leave no face to draw.
    gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryCullFront | gbi::kGeometryCullBack));
    gfx_append(rdram, gbi::set_geometry_mode(shift != 0 ? gbi::kGeometryCullFront : gbi::kGeometryCullBack));
    gfx_append(rdram, gbi::call_list(rings));
  }
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(kShockwaveDitherOff)));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(kShockwaveDitherOff)));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kShockwaveSection, 0xE004A78C, shockwave_appendGfx)

}  // namespace game
