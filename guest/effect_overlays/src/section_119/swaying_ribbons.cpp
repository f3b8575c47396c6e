// Effect 0x62, the swaying ribbons: the entry, update, render and draw of its overlay.

#include "effect_overlays/swaying_ribbons.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/list_vertex.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a group of coloured ribbons that light up after their own delays, sway, then calm down and
// fade. One part holds the group's position, life, alpha and sway along with arrays for each
// ribbon's place, brightness and delay; the entry fills it and update moves it on. The draw writes
// one swaying strip of vertices and one sub-list into the display list itself, then calls that
// sub-list for each ribbon under its own matrix and colour, so the ribbons sway in step. An end
// request sets a life of 64, which update runs down in stages: less sway, then none, then the
// fade.
constexpr int32_t kRibbonsEndLife = 64, kRibbonsCalmLife = 32, kRibbonsFadeFrames = 16, kRibbonsFadeStep = 16;
constexpr int32_t kRibbonsEnvStep = 128, kRibbonsBrightStep = 8;
constexpr uint32_t kRibbonsSetupList = 0x09001000;
// The strip: 16 pairs of vertices, 6400 units across and 400 apart along it.
constexpr int32_t kRibbonPairs = 16, kRibbonHalfWidth = 3200, kRibbonPairStep = 400, kRibbonFoot = 3000;
constexpr int16_t kRibbonRightS = 2048;
constexpr int32_t kRibbonTStep = 128;
constexpr float kRibbonSideSway = 500.0f, kRibbonLiftSway = 200.0f;
// In degrees. 60 a pair makes a full sideways wave every 6 pairs, 6 a pair spreads only 90 degrees
// of lift over the strip, and 10 a frame repeats the motion every 36 frames.
constexpr int32_t kRibbonSidePhase = 60, kRibbonLiftPhase = 6, kRibbonAgePhase = 10;
constexpr float kRibbonListScale = 0.01f;
constexpr uint32_t kRibbonVertexBytes = 2 * kRibbonPairs * ListVertex::kSize;
// One matrix, one vertex load, 15 quads, one pop and one end. The branch over the sub-list is
// computed from this count, so it must change with the commands appended there.
constexpr uint32_t kRibbonSubListCommands = 19;

Effect62Data ribbons_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect62Data>(rdram, effect, 0); }

// Only the top is limited; the callers add positive steps to values that start at 0, so nothing
// negative comes in.
int32_t ribbons_capped_byte(int32_t v) { return v >= 256 ? 255 : v; }

// The quad between pairs k and k + 1; the first is wound its own way.
gbi::Command ribbons_quad(uint32_t k) {
  // The general form would give {1, 0, 2} and {3, 1, 2} here, the same two triangles in the same
  // turning order but begun at another corner.
  if (k == 0)
    return gbi::two_triangles({0, 2, 1}, {1, 2, 3});
  return gbi::two_triangles({2 * k + 1, 2 * k, 2 * k + 2}, {2 * k + 3, 2 * k + 1, 2 * k + 2});
}

}  // namespace

EffectObject effect_62_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kSwayingRibbonsEffectId,
                   {call::effect_62_init.address, call::effect_62_update.address, call::effect_62_render.address});
  const Effect62Data p = alloc_effect_parts<Effect62Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.age() = 0;
  // Held when the duration is 0 or less. A duration under 64 puts the ribbons in the calming stage
  // from the first update.
  p.life() = duration > 0 ? duration : kSwayingRibbonsHeldLife;
  p.alpha() = 0;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.scale() = scale;
  p.env_alpha() = 0;
  p.sway() = 1.0f;
  for (int32_t k = 0; k < kSwayingRibbons; ++k) {
    const Effect62Place place = swaying_ribbons_places(rdram, k);
    const auto u = static_cast<uint32_t>(k);
    p.ribbon_x(u) = static_cast<float>(place.x());
    p.ribbon_y(u) = static_cast<float>(place.y());
    p.ribbon_z(u) = 0.0f;
    p.ribbon_turn_x(u) = 0.0f;
    p.ribbon_turn_y(u) = 0.0f;
    p.ribbon_turn_z(u) = 0.0f;
    p.brightness(u) = 0;
    p.delay(u) = place.delay();
  }
  return effect;
}
GUEST_FUNCTION(kSwayingRibbonsSection, 0xE00C4000, effect_62_main)

void effect_62_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSwayingRibbonsSection, 0xE00C4170, effect_62_init)

void effect_62_update(guest::Rdram rdram, EffectObject effect) {
  const Effect62Data p = ribbons_of(rdram, effect);
  if (take_end_request(effect))
    p.life() = kRibbonsEndLife;
  if (p.life() < kSwayingRibbonsHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  const int32_t life = p.life(), age = p.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The sway loses a fixed step each update and stops at 0, since a negative value would flip the
  // wave and let it grow again. Whatever is left at life 31 is cut to 0 below.
  if (life < kRibbonsEndLife) {
    const auto sway = static_cast<float>(static_cast<double>(p.sway()) - data::swaying_ribbons_sway_decay(rdram));
    p.sway() = sway < 0.0f ? 0.0f : sway;
  }
  if (life < kRibbonsCalmLife) {
    // Two updates fill it from 0: 128 at life 31, then 256 capped to 255 at life 30.
    p.env_alpha() = ribbons_capped_byte(p.env_alpha() + kRibbonsEnvStep);
    p.sway() = 0.0f;
  }
  if (life < kRibbonsFadeFrames)
    p.alpha() = life * kRibbonsFadeStep;
  // Tested after the fade-out, so a fade-in still running wins. Between the two fades alpha is not
  // written and keeps the 255 that age 15 gave it.
  if (age < kRibbonsFadeFrames)
    p.alpha() = age * kRibbonsFadeStep + 15;
  for (uint32_t k = 0; k < kSwayingRibbons; ++k) {
    // A ribbon starts to brighten in the update that brings its delay to 0: a delay of 3 skips two
    // updates and brightens in the third, while delays of 0 and 1 both start in the first.
    if (p.delay(k) != 0) {
      p.delay(k) = p.delay(k) - 1;
      if (p.delay(k) != 0)
        continue;
    }
    // Full after 32 steps: 31 * 8 = 248, then 256 capped to 255, where it stays.
    p.brightness(k) = ribbons_capped_byte(p.brightness(k) + kRibbonsBrightStep);
  }
}
GUEST_FUNCTION(kSwayingRibbonsSection, 0xE00C4178, effect_62_update)

DrawQueueEntry effect_62_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_62_appendGfx.address, false});
}
GUEST_FUNCTION(kSwayingRibbonsSection, 0xE00C42C4, effect_62_render)

void effect_62_empty(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSwayingRibbonsSection, 0xE00C4300, effect_62_empty)

void effect_62_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect62Data p = ribbons_of(rdram, effect);
  const int32_t group_alpha = p.alpha();
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
  fxlib::mtx_scale(rdram, scale.address(), p.scale(), p.scale(), p.scale());
  fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
  // This load pushes and the billboard multiplies in place, so the last pop of the function
  // removes the group's matrix.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::call_list(kRibbonsSetupList));
  gfx_append(rdram, gbi::set_env_color(static_cast<uint32_t>(p.env_alpha()) & 0xFF));

  // The strip's vertices inside the list, branched over.
  const guest::addr_t vertex_branch = data::display_list_head(rdram);
  const guest::addr_t vertices = vertex_branch + 8;
  gfx_store(rdram, vertex_branch, gbi::branch_list(vertices + kRibbonVertexBytes));
  // The head has to move past the vertex block before the next append, or that command would land
  // in the block the loop below fills.
  data::display_list_head(rdram) = vertices + kRibbonVertexBytes;
  const float sway = p.sway();
  const int32_t e = p.age() * kRibbonAgePhase;
  for (int32_t i = 0; i < kRibbonPairs; ++i) {
    // Both sides of a pair take the same dx and dy, so the strip bends but keeps its width. As
    // sway falls to 0 it settles into a flat rectangle.
    const int32_t dx =
        guest::trunc_w(fxlib::sin_deg(rdram, static_cast<float>(e + kRibbonSidePhase * i)) * kRibbonSideSway * sway);
    const int32_t dy =
        guest::trunc_w(fxlib::sin_deg(rdram, static_cast<float>(e + kRibbonLiftPhase * i)) * kRibbonLiftSway * sway);
    for (int32_t side = 0; side < 2; ++side) {
      const ListVertex v(rdram, vertices + static_cast<uint32_t>(2 * i + side) * ListVertex::kSize);
      v.x() = static_cast<int16_t>(side == 0 ? dx - kRibbonHalfWidth : dx + kRibbonHalfWidth);
      v.y() = static_cast<int16_t>(dy + kRibbonPairStep * i - kRibbonFoot);
      v.z() = 0;
      v.flag() = 0;
      v.s() = side == 0 ? int16_t{0} : kRibbonRightS;
      v.t() = static_cast<int16_t>(kRibbonTStep * i);
      for (uint32_t c = 0; c < 4; ++c)
        v.colour(c) = 0xFF;
    }
  }

  // The sub-list each ribbon calls: the strip at a hundredth.
  const guest::addr_t list_branch = data::display_list_head(rdram);
  const guest::addr_t sub_list = list_branch + 8;
  gfx_store(rdram, list_branch, gbi::branch_list(sub_list + 8 * kRibbonSubListCommands));
  // The head goes back to the start of the sub-list so that the appends below fill it. After 19
  // commands of 8 bytes it stands at the branch's target, and the main list carries on there.
  data::display_list_head(rdram) = sub_list;
  fxlib::mtx_scale(rdram, m.address(), kRibbonListScale, kRibbonListScale, kRibbonListScale);
  // With no flag set the matrix is pushed and multiplied, and the sub-list pops it again before it
  // ends; otherwise the hundredth would build up from one ribbon to the next.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::vertex(vertices, 2 * kRibbonPairs, 0));
  for (uint32_t k = 0; k + 1 < kRibbonPairs; ++k)
    gfx_append(rdram, ribbons_quad(k));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::end_list());

  for (int32_t k = 0; k < kSwayingRibbons; ++k) {
    const auto u = static_cast<uint32_t>(k);
    // The sizes repeat every four ribbons, so ribbon 5 has the size of ribbon 1.
    const auto size = static_cast<float>(static_cast<double>(data::swaying_ribbons_sizes(rdram, k % 4).get()) *
                                         data::swaying_ribbons_size_factor(rdram));
    fxlib::mtx_position(rdram, m.address(), p.ribbon_turn_x(u), p.ribbon_turn_y(u), p.ribbon_turn_z(u), size,
                        p.ribbon_x(u), p.ribbon_y(u), p.ribbon_z(u));
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    // Group fade times the ribbon's own brightness, rescaled to a byte: 240 * 128 / 255 gives 120.
    // A ribbon still waiting out its delay has brightness 0 and so alpha 0.
    const int32_t alpha = guest::divide<int32_t>(group_alpha * p.brightness(u), 255).quotient;
    gfx_append(rdram, gbi::set_prim_color(uint32_t{data::swaying_ribbons_red(rdram, k).get()} << 24 |
                                          uint32_t{data::swaying_ribbons_green(rdram, k).get()} << 16 |
                                          uint32_t{data::swaying_ribbons_blue(rdram, k).get()} << 8 |
                                          (static_cast<uint32_t>(alpha) & 0xFF)));
    gfx_append(rdram, gbi::call_list(sub_list));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kSwayingRibbonsSection, 0xE00C4308, effect_62_appendGfx)

}  // namespace game
