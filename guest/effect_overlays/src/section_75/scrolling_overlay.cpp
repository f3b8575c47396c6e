// Effect 0x36, the scrolling overlay: the entry, update, render and draw of its overlay.

#include "effect_overlays/scrolling_overlay.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/electric_crackle.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Draws a textured shape whose two tile windows slide at different speeds, and starts and ends the
// companion effects that some kinds bring along. effect_36_main fills one guest record and
// registers the init, update and render addresses; that record then carries the state between the
// callbacks. The update counts life and age, moves the tile offsets and lowers the alpha; the
// render queues the draw, which turns the offsets into tile sizes. Kinds below
// kScrollingOverlayOwnView stay until an end request, while the others run out after 30 frames and
// are placed in the world.
constexpr int32_t kScrollingHeldLife = 100, kScrollingShortLife = 30;
constexpr int32_t kScrollingDepth = 10, kScrollingRenderMode = 34;
// Texels a step, not a frame: tile 0's t moves only on every fourth update and tile 1's s on every
// second, so the two s offsets average 48 and 4 texels a frame.
constexpr float kScrollingSteps[4] = {48.0f, 32.0f, 8.0f, 32.0f};  // tile 0 s, t, tile 1 s, t
constexpr int32_t kScrollingTile0TInterval = 4, kScrollingTile1SInterval = 2;
constexpr float kScrollingWideWrap = 256.0f, kScrollingHighWrap = 64.0f;  // the s and t periods
// Kinds 3 and above scroll while younger than this and fade from it on, by 13 a frame.
constexpr int32_t kScrollingShortFrom = 7, kScrollingShortFade = 13;
constexpr int32_t kScrollingHeldFadeBelow = 10, kScrollingHeldFade = 25;
// Kind 1 draws nothing of its own, and keeps its first companion, until this age.
constexpr int32_t kScrollingCompanionAge = 18;
// The breaks of the update's remainders are reported at the update's address.
constexpr guest::addr_t kScrollingUpdateBreak = 0xE006C2A0;
// Distances from the first texel to the last: 0x3FC is 1020, or 255 texels, and 0x7C is 124, or 31
// texels, so a window covers 256 by 32.
constexpr uint32_t kScrollingTileWidth = 0x3FC, kScrollingTileHeight = 0x7C;  // quarter texels
// Its own view: a 30-degree perspective, the shape 500 units before the eye, in magenta.
constexpr float kScrollingFov = 30.0f, kScrollingNear = 4.0f, kScrollingFar = 16384.0f, kScrollingDistance = -500.0f;
// Red, green, blue and alpha from the top byte down. The first colour brings its own full alpha,
// so the record's alpha does not reach that drawing; the second keeps its low byte zero because
// the draw ORs the alpha into it.
constexpr uint32_t kScrollingOwnViewColour = 0xFF2FC6FF, kScrollingWorldColour = 0xFFFF0000;
constexpr float kScrollingLift = 1.0f;  // the world shape's offset towards the eye

// The companions: their effects and where the entry starts them.
constexpr int32_t kScrollingSparksId = 0x47, kScrollingCopyId = 0x3C, kScrollingFlickerId = 0x4A;
struct ScrollingCompanionPoint {
  float x, y, z;
};
constexpr ScrollingCompanionPoint kScrollingSparksAt{-118.0f, 184.0f, 79.0f}, kScrollingCopyAt{-120.0f, 189.0f, 77.0f},
    kScrollingCrackleAt{-120.0f, 189.0f, 72.0f};
constexpr float kScrollingCompanionScale = 1.0f;
constexpr int32_t kScrollingSparksDuration = -1, kScrollingCrackleDuration = 0;
constexpr int32_t kScrollingFlickerInBattle = 3, kScrollingFlickerOutside = 1;
constexpr int32_t kScrollingCrackleRed = 255, kScrollingCrackleGreen = 0, kScrollingCrackleBlue = 255,
                  kScrollingCrackleEnv = 255;

Effect36Data scrolling_overlay_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect36Data>(rdram, effect, 0);
}

// An offset moved by its step and brought back by one period when it leaves 0..period.
void scrolling_wrapped(guest::Field<float> offset, float step, float period) {
  // Only one period is added or taken, so a step must not be longer than the period. With step 48
  // and period 256 the offset runs 48, 96, 144, 192, 240, then 288 becomes 32. A value equal to
  // the period is kept, as the test is strict.
  const float v = offset + step;
  offset = v < 0.0f ? v + period : v > period ? v - period : v;
}

// True on updates whose age is a multiple of the interval. The interval comes from the record, so
// the checked division is used and a zero interval ends in its break.
bool scrolling_on_interval(int32_t age, int32_t interval) {
  return guest::divide_or_break<int32_t>(age, interval, kScrollingUpdateBreak, kScrollingUpdateBreak).remainder == 0;
}

gbi::Command scrolling_tile(uint8_t tile, float s, float t) {
  // Tile sizes count in quarter texels, hence the factor 4. An s of 48 gives a left edge of 192
  // and a right edge of 192 + 1020 = 1212.
  const auto s4 = static_cast<uint32_t>(guest::trunc_w(s * 4.0f)), t4 = static_cast<uint32_t>(guest::trunc_w(t * 4.0f));
  return gbi::set_tile_size({tile, tile_field(s4), tile_field(t4), tile_field(s4 + kScrollingTileWidth),
                             tile_field(t4 + kScrollingTileHeight)});
}

// Zero means that no companion is kept, so callers can pass a field without testing it first.
void scrolling_end(guest::Rdram rdram, uint32_t companion) {
  if (companion != 0)
    fxlib::destroy_instance(rdram, EffectObject(rdram, companion));
}

}  // namespace

// x, y and z place the overlay, but the own-view drawing takes only x and y. extra_a and extra_b
// are just handed on to effect 0x4A and have no use for the lower kinds.
EffectObject effect_36_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float extra_a, float extra_b) {
  const EffectObject effect =
      spawn_effect(rdram, kScrollingOverlayEffectId,
                   {call::effect_36_init.address, call::effect_36_update.address, call::effect_36_render.address});
  const Effect36Data p = alloc_effect_parts<Effect36Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.alpha() = 255;
  // A life of exactly 100 is also the mark for "held": the update counts down only lives below it.
  // Raising the short life to 100 or more would keep those kinds from ending.
  p.life() = kind < kScrollingOverlayOwnView ? kScrollingHeldLife : kScrollingShortLife;
  p.age() = 0;
  p.tile0_s() = 0.0f;
  p.tile0_t() = 0.0f;
  p.tile1_s() = 0.0f;
  p.tile1_t() = 0.0f;
  p.tile0_s_step() = kScrollingSteps[0];
  p.tile0_t_step() = kScrollingSteps[1];
  p.tile1_s_step() = kScrollingSteps[2];
  p.tile1_t_step() = kScrollingSteps[3];
  p.tile0_t_interval() = kScrollingTile0TInterval;
  p.tile1_s_interval() = kScrollingTile1SInterval;
  // Both fields must be zero before any companion starts, because the update takes a nonzero value
  // for an effect it has to destroy.
  p.first_companion() = 0;
  p.second_companion() = 0;
  if (kind == 1) {
    fxlib::load_effect(rdram, kScrollingSparksId);
    p.first_companion() =
        effects::spawn_effect_47(rdram, 0, kScrollingSparksAt.x, kScrollingSparksAt.y, kScrollingSparksAt.z,
                                 kScrollingCompanionScale, kScrollingSparksDuration);
    fxlib::load_effect(rdram, kScrollingCopyId);
    // This spawn gets the address of the second_companion field instead of having its result
    // stored, so the field must not be cleared after the call.
    effects::spawn_effect_3c(rdram, 0, kScrollingCopyAt.x, kScrollingCopyAt.y, kScrollingCopyAt.z,
                             kScrollingCompanionScale, p.second_companion().address());
  } else if (kind == 2) {
    fxlib::load_effect(rdram, kElectricCrackleEffectId);
    const guest::addr_t crackle =
        effects::spawn_effect_57(rdram, 0, kScrollingCrackleAt.x, kScrollingCrackleAt.y, kScrollingCrackleAt.z,
                                 kScrollingCompanionScale, kScrollingCrackleDuration);
    p.second_companion() = crackle;
    // Magenta over white.
    const Effect57Header h(rdram, EffectObject(rdram, crackle).data());
    // Written after the spawn, so these colours replace whatever the crackle's own entry put in
    // its header.
    h.env_rgb(0) = kScrollingCrackleEnv;
    h.env_rgb(1) = kScrollingCrackleEnv;
    h.env_rgb(2) = kScrollingCrackleEnv;
    h.prim_rgb(0) = kScrollingCrackleRed;
    h.prim_rgb(1) = kScrollingCrackleGreen;
    h.prim_rgb(2) = kScrollingCrackleBlue;
  } else if (kind >= kScrollingOverlayOwnView) {
    fxlib::load_effect(rdram, kScrollingFlickerId);
    const int32_t variant =
        game_status(rdram).in_battle() == kContextBattle ? kScrollingFlickerInBattle : kScrollingFlickerOutside;
    // Its result is not stored in the record, so this companion is not ended together with the
    // overlay.
    effects::spawn_effect_4a(rdram, variant, x, y, z, extra_a, extra_b);
  }
  return effect;
}
GUEST_FUNCTION(kScrollingOverlaySection, 0xE006C000, effect_36_main)

void effect_36_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kScrollingOverlaySection, 0xE006C298, effect_36_init)

void effect_36_update(guest::Rdram rdram, EffectObject effect) {
  const Effect36Data p = scrolling_overlay_of(rdram, effect);
  // A request sets life to 0, the countdown below makes it -1, and the overlay is destroyed in
  // this same update. The test therefore has to come before the countdown.
  if (take_end_request(effect))
    p.life() = 0;
  if (p.life() < kScrollingHeldLife)
    p.life() = p.life() - 1;
  if (p.life() < 0) {
    // The kept companions end with it, read before its record goes.
    const uint32_t second = p.second_companion(), first = p.first_companion();
    fxlib::destroy_instance(rdram, effect);
    scrolling_end(rdram, second);
    scrolling_end(rdram, first);
    return;
  }
  const int32_t age = guest::add32(p.age(), 1);
  p.age() = age;
  // Clearing the field after the destroy keeps the end of the overlay from destroying the same
  // companion twice. The draw tests the same age, so the shape appears as this companion goes.
  if (p.first_companion() != 0 && age >= kScrollingCompanionAge) {
    scrolling_end(rdram, p.first_companion());
    p.first_companion() = 0;
  }
  const bool held = p.kind() < kScrollingOverlayOwnView;
  // The short kinds scroll at ages 1 to 6: tile 0's s takes six steps and stops at 32, while its t
  // moves once, at age 4.
  if (held || age < kScrollingShortFrom) {
    scrolling_wrapped(p.tile0_s(), p.tile0_s_step(), kScrollingWideWrap);
    if (scrolling_on_interval(age, p.tile0_t_interval()))
      scrolling_wrapped(p.tile0_t(), p.tile0_t_step(), kScrollingHighWrap);
    if (scrolling_on_interval(age, p.tile1_s_interval()))
      scrolling_wrapped(p.tile1_s(), p.tile1_s_step(), kScrollingWideWrap);
    scrolling_wrapped(p.tile1_t(), p.tile1_t_step(), kScrollingHighWrap);
  }
  int32_t alpha = p.alpha();
  if (held) {
    if (p.life() < kScrollingHeldFadeBelow)
      alpha -= kScrollingHeldFade;
  } else if (age >= kScrollingShortFrom) {
    // From age 7 the alpha falls 242, 229 and so on; the nineteenth step leaves 8 and the
    // twentieth, at age 26, would give -5 and is stored as 0. The effect is destroyed on its 31st
    // update.
    alpha -= kScrollingShortFade;
  }
  p.alpha() = alpha < 0 ? 0 : alpha;
}
GUEST_FUNCTION(kScrollingOverlaySection, 0xE006C2A0, effect_36_update)

DrawQueueEntry effect_36_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kScrollingRenderMode, kScrollingDepth, call::effect_36_appendGfx.address});
}
GUEST_FUNCTION(kScrollingOverlaySection, 0xE006C5A0, effect_36_render)

void effect_36_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect36Data p = scrolling_overlay_of(rdram, effect);
  const int32_t kind = p.kind();
  open_effect_gfx(rdram, effect);
  // Leaves before any matrix is loaded, so there is nothing to pop and no projection to put back.
  if (kind == 1 && p.age() < kScrollingCompanionAge)
    return;
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::scrolling_overlay_setup_lists, kind)));

  const int32_t camera_index = data::current_camera_id(rdram);
  const CameraRecord camera = cameras(rdram, camera_index);
  guest::Frame frame(rdram);
  // The matrices sit in guest memory because the fxlib calls take guest addresses.
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  if (kind >= 0 && kind < kScrollingOverlayOwnView) {
    const guest::addr_t norm = frame.bytes(4);  // the perspective's normalisation, not used
    const float aspect = static_cast<float>(camera.screen_width()) / static_cast<float>(camera.screen_height());
    fxlib::mtx_perspective(rdram, step.address(), norm, kScrollingFov, aspect, kScrollingNear, kScrollingFar, 1.0f);
    // Replaces the camera's projection for everything drawn after it, so the end of this function
    // must load the camera's again.
    gfx_append(rdram, load_projection(fix_into_next_slot(rdram, step)));
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), kScrollingDistance);
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::set_prim_color(kScrollingOwnViewColour));
  } else {
    // Each product puts the newer step in front of what m holds, so the shape is first moved 1
    // along its own z, then turned by the negative camera yaw, then moved to x, y, z. Changing the
    // order would move the lift off the view direction.
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    fxlib::mtx_rotate(rdram, step.address(), -camera.yaw(), 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    fxlib::mtx_translate(rdram, step.address(), 0.0f, 0.0f, kScrollingLift);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::set_prim_color(kScrollingWorldColour | (static_cast<uint32_t>(p.alpha()) & 0xFF)));
  }
  gfx_append(rdram, scrolling_tile(0, p.tile0_s(), p.tile0_t()));
  gfx_append(rdram, scrolling_tile(1, p.tile1_s(), p.tile1_t()));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::scrolling_overlay_shape_lists, kind)));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::pop_matrix(1));
  // Puts back the projection of the current camera, taken from the pool where each camera's matrix
  // fills 64 bytes. Without it, later drawings would inherit the 30-degree view.
  if (kind < kScrollingOverlayOwnView)
    gfx_append(rdram, load_projection(data::display_list_pool(rdram) + kPoolCameraProjection +
                                      64 * static_cast<uint32_t>(camera_index)));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kScrollingOverlaySection, 0xE006C5E8, effect_36_appendGfx)

}  // namespace game
