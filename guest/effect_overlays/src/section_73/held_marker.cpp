// Effect 0x34, the held marker: the entry, update, render and draw of its overlay.

#include "effect_overlays/held_marker.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// The timer stands still while it is above kHeldMarkerHeld, so the start value has to be greater
// than that for the marker to wait for its end request.
constexpr int32_t kHeldMarkerHeldTimer = 100, kHeldMarkerFadeStep = 25;
constexpr int32_t kHeldMarkerDepth = 10;
constexpr int32_t kHeldMarkerPlainRenderMode = 1;  // kind 0's
constexpr uint32_t kHeldMarkerKeyEnv = 0x1A791D9E;
constexpr uint8_t kHeldMarkerBlack[3] = {0, 0, 0}, kHeldMarkerWhite[3] = {255, 255, 255};
constexpr uint8_t kHeldMarkerPaleGreen[3] = {225, 255, 235};
// The dither fields while the marker draws, and as it leaves them.
constexpr uint32_t kHeldMarkerColorDither = 1, kHeldMarkerAlphaDither = 0, kHeldMarkerDitherAfter = 3;

// The marker has a single part, which holds all its state, so the index is fixed at 0.
Effect34Data held_marker_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect34Data>(rdram, effect, 0);
}

// The marker's primitive or environment colour bytes as a colour word's red, green and
// blue.
uint32_t held_marker_rgb(const Effect34Data& m, bool environment) {
  // The low byte stays 0 for the alpha, which the draw adds to the primitive colour only. Pale
  // green gives 0xE1FFEB00.
  uint32_t word = 0;
  for (uint32_t k = 0; k < 3; ++k)
    word |= uint32_t{(environment ? m.env_rgb(k) : m.prim_rgb(k)).get()} << (24 - 8 * k);
  return word;
}

}  // namespace

void effect_34_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                    guest::addr_t instance_word) {
  const EffectObject effect =
      spawn_effect(rdram, kHeldMarkerEffectId,
                   {call::effect_34_init.address, call::effect_34_update.address, call::effect_34_render.address});
  // The block is taken as allocated, so the fields the update and draw read must be set here.
  const Effect34Data m = alloc_effect_parts<Effect34Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  m.kind() = kind;
  m.x() = x;
  m.y() = y;
  m.z() = z;
  m.scale() = scale;
  m.scale_copy() = scale;
  m.alpha() = 255;
  m.end_timer() = kHeldMarkerHeldTimer;
  m.age() = 0;
  // Kinds 0 and 1 get a black primitive and white environment colour; the others get white and
  // pale green.
  const bool dark = kind == 0 || kind == 1;
  for (uint32_t k = 0; k < 3; ++k) {
    m.prim_rgb(k) = dark ? kHeldMarkerBlack[k] : kHeldMarkerWhite[k];
    m.env_rgb(k) = dark ? kHeldMarkerWhite[k] : kHeldMarkerPaleGreen[k];
  }
  // The function returns nothing; the caller learns of its instance through this word, which
  // receives the effect's address.
  guest::store<uint32_t>(rdram, instance_word, effect.address());
}
GUEST_FUNCTION(kHeldMarkerSection, 0xE0068000, effect_34_main)

void effect_34_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kHeldMarkerSection, 0xE0068140, effect_34_init)

void effect_34_update(guest::Rdram rdram, EffectObject effect) {
  const Effect34Data m = held_marker_of(rdram, effect);
  // Brings the timer down to the value at which the countdown runs. The next two tests then act on
  // it at once, so the fade begins on the same update as the request.
  if (take_end_request(effect))
    m.end_timer() = kHeldMarkerHeld;
  if (m.end_timer() <= kHeldMarkerHeld)
    m.end_timer() = m.end_timer() - 1;
  // A held marker has no fixed life, so its age may grow without limit; add32 lets it wrap instead
  // of overflowing.
  m.age() = guest::add32(m.age(), 1);
  // Timer 0 is still a live update; the marker is destroyed when the countdown goes below it.
  if (m.end_timer() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (m.end_timer() < kHeldMarkerHeld) {
    // From 255 the steps lead to 5 after ten updates, and the eleventh would give -20. The clamp
    // is needed because the draw keeps only the low byte, in which -20 would show as 236.
    const int32_t alpha = m.alpha() - kHeldMarkerFadeStep;
    m.alpha() = alpha < 0 ? 0 : alpha;
  }
}
GUEST_FUNCTION(kHeldMarkerSection, 0xE0068148, effect_34_update)

DrawQueueEntry effect_34_render(guest::Rdram rdram, EffectObject effect) {
  // Kind 0 alone is queued with the plain mode; the other kinds use the facing one.
  const int32_t mode = held_marker_of(rdram, effect).kind() == 0 ? kHeldMarkerPlainRenderMode : kFacingEffectRenderMode;
  return queue_effect_draw(rdram, effect, {mode, kHeldMarkerDepth, call::effect_34_appendGfx.address});
}
GUEST_FUNCTION(kHeldMarkerSection, 0xE00681D8, effect_34_render)

void effect_34_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect34Data m = held_marker_of(rdram, effect);
  const int32_t kind = m.kind();
  const int32_t age = m.age();
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix placed = frame.alloc<FloatMatrix>();
    // The negated camera yaw turns the marker with the camera about the vertical axis, and the
    // caller's scale sizes it.
    fxlib::mtx_position(rdram, placed.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, m.scale(), m.x(), m.y(),
                        m.z());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
  }
  // The flicker: a frame of even age shows the alpha scaled down.
  int32_t alpha = m.alpha();
  // Works on a local copy: the stored alpha stays whole, so the factor doesn't build up from one
  // even frame to the next.
  if ((age & 1) == 0)
    alpha = guest::trunc_w(static_cast<double>(alpha) * data::held_marker_flicker(rdram));
  // In force only while the set-up list runs; the marker's own environment colour replaces it
  // before the main list.
  gfx_append(rdram, gbi::set_env_color(kHeldMarkerKeyEnv));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(kHeldMarkerColorDither)));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(kHeldMarkerAlphaDither)));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::held_marker_setup_lists, kind)));
  gfx_append(rdram, gbi::set_prim_color(held_marker_rgb(m, false) | (static_cast<uint32_t>(alpha) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(held_marker_rgb(m, true)));
  uint32_t list = kind_row(rdram, data::held_marker_main_lists, kind);
  // One list value in the table stands for the animation and is swapped for a frame chosen by age.
  // The remainder is taken unsigned, so the index stays within the frames even after the age has
  // wrapped to a negative number.
  if (list == kHeldMarkerAnimatedList)
    list = data::held_marker_frame_lists(rdram, static_cast<int32_t>(static_cast<uint32_t>(age) % kHeldMarkerFrames));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
  // The sync lets the drawing above finish before the dither modes change under it.
  gfx_append(rdram, gbi::pipe_sync());
  // Both dither fields are left at 3 for whatever draws next, not put back to values read
  // beforehand.
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(kHeldMarkerDitherAfter)));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(kHeldMarkerDitherAfter)));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kHeldMarkerSection, 0xE0068234, effect_34_appendGfx)

}  // namespace game
