// Effect 0x83, the keyed layer sprite: the entry, update, render and draw of its overlay.

#include "effect_overlays/keyed_layer_sprite.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a sprite built from stacked layers whose scales and alphas follow a small state machine.
// Idle pulses layer 0 and, when flags are set, leads to the rise, or to the hold for kind 3; the
// rise leads to the fall and the fall to the hidden state. The update runs one state step and then
// clamps the layers, while tick counts the updates within a state. The draw relies on those
// clamped values and uses state and tick again to time a flash for two of the kinds.
constexpr int32_t kKeyedHeldLife = 1000;  // frames left from this on do not count down
constexpr int32_t kKeyedEndFrames = 16;   // left after the end request, and of the fade
constexpr int32_t kKeyedIdleFrames = 51;  // of the idle state, when it ends
constexpr int32_t kKeyedPulseBase = 200, kKeyedPulseStep = 30;
constexpr double kKeyedPulseScale = 0.5;
constexpr double kKeyedRiseOuterBase = 4.0;
constexpr float kKeyedBurstScales[2] = {4.0f, 8.0f};  // layer 3 in the burst's two frames
constexpr int32_t kKeyedFlashStep = 30;
constexpr uint32_t kKeyedFlashGrey = 0xD0D0D000;
constexpr int32_t kKeyedWithoutOuterKind = 1;  // draws no layer 2
constexpr int32_t kKeyedHoldKind = 3;          // starts keyed and holds after the idle state

Effect83Part keyed_layer_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect83Part>(rdram, effect, 0);
}

void keyed_set_layer(const Effect83Part& p, uint32_t layer, float scale, int32_t alpha) {
  p.layer_scale(layer) = scale;
  p.layer_alpha(layer) = alpha;
}

// Layer 3's burst: its two frames at the ticks given, hidden on every other frame.
void keyed_burst(const Effect83Part& p, int32_t tick, int32_t first, int32_t second) {
  // The first tick shows scale 4 and the second scale 8. Other ticks must clear the layer, or the
  // burst would stay on screen.
  if (tick == first || tick == second)
    keyed_set_layer(p, 3, kKeyedBurstScales[tick == first ? 0 : 1], 255);
  else
    keyed_set_layer(p, 3, 0.0f, 0);
}

// A key of a table: its size halfword and its alpha byte.
struct KeyedKey {
  double size;
  int32_t alpha;
};
KeyedKey keyed_key(guest::Rdram rdram, const guest::GlobalArray<uint32_t, 30>& table, int32_t tick) {
  // The size sits in the upper 16 bits and the alpha in the lowest 8, so 0x012C00FF would give 300
  // and 255. The tick must stay below 30, the length of the table.
  const uint32_t word = table(rdram, tick);
  return {static_cast<double>(word >> 16), static_cast<int32_t>(word & 0xFF)};
}

void keyed_step_idle(guest::Rdram rdram, const Effect83Part& p) {
  const int32_t age = p.age();
  // Cycles through 200, 230, 260 and 290; the clamp at the end of the update turns the last two
  // into 255.
  p.layer_alpha(0) = kKeyedPulseBase + kKeyedPulseStep * (age % 4);
  p.tick() = p.tick() + 1;
  // The sine advances 20 degrees per update, so the pulse repeats every 18. A negative result is
  // raised to 0 later in the update.
  p.layer_scale(0) =
      static_cast<float>(kKeyedPulseScale + static_cast<double>(fxlib::sin_deg(rdram, static_cast<float>(20 * age))) *
                                                data::keyed_layer_pulse_depth(rdram));
  // Without flags the sprite stays in this state and keeps its place, though tick goes on
  // counting.
  if (p.flags() == 0)
    return;
  // The sines are added to the stored point, so the sprite wanders and the next state plays
  // wherever it has drifted to.
  p.x() = p.x() + fxlib::sin_deg(rdram, static_cast<float>(age));
  p.y() = p.y() + fxlib::cos_deg(rdram, static_cast<float>(age * data::keyed_layer_wobble_rate(rdram)));
  // Tick is raised before this test, so with flags set from the start the change comes on the 51st
  // idle update. Tick returns to 0 because the next state uses it as a table index.
  if (p.tick() >= kKeyedIdleFrames) {
    p.tick() = 0;
    p.state() = p.kind() == kKeyedHoldKind ? kKeyedHold : kKeyedRise;
  }
}

void keyed_step_rise(guest::Rdram rdram, const Effect83Part& p) {
  const int32_t tick = p.tick();
  keyed_burst(p, tick, 0, 1);
  const KeyedKey key = keyed_key(rdram, data::keyed_layer_rise_keys, tick);
  const auto s = static_cast<float>(key.size * data::keyed_layer_rise_key_size(rdram));
  keyed_set_layer(p, 0, 0.0f, 0);
  keyed_set_layer(p, 1, s, key.alpha);
  // The outer layer is derived from the inner one, so it keeps a scale of 4 even where the key's
  // size is 0, and shares its alpha.
  keyed_set_layer(
      p, 2, static_cast<float>(static_cast<double>(s) * data::keyed_layer_rise_outer(rdram) + kKeyedRiseOuterBase),
      key.alpha);
  p.tick() = tick + 1;
  // Leaving at the table's end keeps the index in range, and the fall starts again from its first
  // key.
  if (p.tick() == kKeyedLayerKeys) {
    p.tick() = 0;
    p.state() = kKeyedFall;
  }
}

void keyed_step_fall(guest::Rdram rdram, const Effect83Part& p) {
  const int32_t tick = p.tick();
  // The ticks are given in reverse, so scale 8 comes on the last tick but one and scale 4 on the
  // last, mirroring the start of the rise.
  keyed_burst(p, tick, kKeyedLayerKeys - 1, kKeyedLayerKeys - 2);
  const KeyedKey key = keyed_key(rdram, data::keyed_layer_fall_keys, tick);
  keyed_set_layer(p, 0, 0.0f, 0);
  keyed_set_layer(p, 1, static_cast<float>(key.size * data::keyed_layer_fall_key_size(rdram)), key.alpha);
  keyed_set_layer(p, 2, 0.0f, 0);
  p.tick() = tick + 1;
  if (p.tick() == kKeyedLayerKeys) {
    p.tick() = 0;
    p.state() = kKeyedHidden;
  }
}

void keyed_step_hold(guest::Rdram rdram, const Effect83Part& p) {
  const int32_t tick = p.tick();
  keyed_burst(p, tick, 0, 1);
  double s = 0.0;
  KeyedKey key{};
  // Plays the rise keys with an added growth per tick, then stays on the last key while the growth
  // goes on. Nothing here leaves the state, so it lasts until life runs out.
  if (tick < kKeyedLayerKeys) {
    key = keyed_key(rdram, data::keyed_layer_rise_keys, tick);
    s = key.size * data::keyed_layer_hold_key_size(rdram) + tick * data::keyed_layer_hold_growth(rdram);
  } else {
    key = keyed_key(rdram, data::keyed_layer_rise_keys, kKeyedLayerKeys - 1);
    s = key.size * data::keyed_layer_held_key_size(rdram) + tick * data::keyed_layer_held_growth(rdram);
  }
  const auto inner = static_cast<float>(s);
  keyed_set_layer(p, 0, 0.0f, 0);
  keyed_set_layer(p, 1, inner, key.alpha);
  keyed_set_layer(p, 2, static_cast<float>(data::keyed_layer_hold_outer(rdram) + static_cast<double>(inner)),
                  key.alpha);
  p.tick() = tick + 1;
}

// The flash's alpha with the state and tick the update left: 0 for none.
int32_t keyed_flash_alpha(const Effect83Part& p) {
  // The update has already raised tick, so these ranges are one ahead of the tick just played.
  // Both cases fade over eight frames from 225 to 15: in the rise tick 3 gives 255 - 30 and tick
  // 10 gives 255 - 240.
  const int32_t state = p.state(), tick = p.tick();
  if ((state == kKeyedRise || state == kKeyedHold) && tick >= 3 && tick <= 10)
    return 255 - kKeyedFlashStep * (tick - 2);
  if (state == kKeyedHidden && tick >= 1 && tick <= 8)
    return 255 - kKeyedFlashStep * tick;
  return 0;
}

}  // namespace

EffectObject effect_83_main(guest::Rdram rdram, int32_t flags_and_kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kKeyedLayerSpriteEffectId,
                   {call::effect_83_init.address, call::effect_83_update.address, call::effect_83_render.address});
  const Effect83Part p = alloc_effect_parts<Effect83Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  // One argument carries both values: 0x0103 gives flags 0x0100 and kind 3. The flags keep their
  // position, as they are just tested against zero.
  p.flags() = flags_and_kind & 0xFF00;
  p.kind() = flags_and_kind & 0xFF;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.life() = duration > 0 ? duration : kKeyedHeldLife;
  p.age() = 0;
  for (uint32_t k = 0; k < 3; ++k)
    p.prim(k) = 255;
  p.alpha() = 255;
  for (uint32_t k = 0; k < 4; ++k)
    p.env(k) = 255;
  p.scale() = scale;
  // Layer 0 starts visible at scale 1 and the others hidden, which is what a draw before the first
  // update would show.
  for (uint32_t i = 0; i < kKeyedLayers; ++i)
    keyed_set_layer(p, i, i == 0 ? 1.0f : 0.0f, i == 0 ? 255 : 0);
  for (uint32_t k = 0; k < 4; ++k)
    p.spare(k) = 0;
  p.state() = p.kind() == kKeyedHoldKind ? kKeyedRise : kKeyedIdle;
  p.tick() = 0;
  return effect;
}
GUEST_FUNCTION(kKeyedLayerSpriteSection, 0xE0122000, effect_83_main)

void effect_83_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kKeyedLayerSpriteSection, 0xE0122180, effect_83_init)

void effect_83_update(guest::Rdram rdram, EffectObject effect) {
  const Effect83Part p = keyed_layer_of(rdram, effect);
  if (take_end_request(effect))
    p.life() = kKeyedEndFrames;
  if (p.life() < kKeyedHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  // Checked before the state step, so a destroyed effect's part is not touched again.
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (p.life() < kKeyedEndFrames)
    p.alpha() = p.life() * 16;
  switch (p.state()) {
    case kKeyedIdle:
      keyed_step_idle(rdram, p);
      break;
    case kKeyedRise:
      keyed_step_rise(rdram, p);
      break;
    case kKeyedFall:
      keyed_step_fall(rdram, p);
      break;
    case kKeyedHold:
      keyed_step_hold(rdram, p);
      break;
    default:
      // The hidden state draws no layers, but tick must keep counting because the flash is timed
      // by it.
      for (uint32_t i = 0; i < kKeyedLayers; ++i)
        keyed_set_layer(p, i, 0.0f, 0);
      p.tick() = p.tick() + 1;
      break;
  }
  for (uint32_t i = 0; i < kKeyedLayers; ++i) {
    // Needed because the draw keeps just the low byte: an idle alpha of 290 would otherwise come
    // out as 34.
    p.layer_alpha(i) = std::clamp(p.layer_alpha(i).get(), 0, 255);
    if (p.layer_scale(i) < 0.0f)
      p.layer_scale(i) = 0.0f;
  }
}
GUEST_FUNCTION(kKeyedLayerSpriteSection, 0xE0122188, effect_83_update)

DrawQueueEntry effect_83_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_83_appendGfx.address});
}
GUEST_FUNCTION(kKeyedLayerSpriteSection, 0xE0122700, effect_83_render)

void effect_83_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect83Part p = keyed_layer_of(rdram, effect);
  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  // The sprite turns by the negated camera yaw alone, so it does not tilt with the camera's pitch.
  fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, p.scale(), p.x(), p.y(), p.z());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(data::keyed_layer_setup_list(rdram)));
  gfx_append(rdram, gbi::set_env_color(low(p.env(0)) << 24 | low(p.env(1)) << 16 | low(p.env(2)) << 8 | low(p.env(3))));
  for (uint32_t i = 0; i < kKeyedLayers; ++i) {
    if (p.kind() == kKeyedWithoutOuterKind && i == 2)
      continue;
    const float scale = p.layer_scale(i);
    const int32_t alpha = p.layer_alpha(i);
    // Skipped before its matrix is pushed, so the matrix stack stays balanced.
    if (scale == 0.0f || alpha == 0)
      continue;
    fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, 0.0f, scale, 0.0f, 0.0f, 0.0f);
    // Pushed and multiplied onto the sprite's matrix, so a layer's scale is relative to the
    // sprite's; the pop after the list restores it for the next layer. Reusing m is possible
    // because each result is converted into a slot of its own.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram,
               gbi::set_prim_color(low(p.prim(0)) << 24 | low(p.prim(1)) << 16 | low(p.prim(2)) << 8 | low(alpha)));
    gfx_append(rdram, gbi::call_list(data::keyed_layer_lists(rdram, i)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  // Follows the pop of the sprite's matrix, so the flash is not placed or scaled by the sprite.
  if (p.kind() == 2 || p.kind() == kKeyedHoldKind) {
    const int32_t flash = keyed_flash_alpha(p);
    if (flash > 0) {
      // The grey's low byte is zero and the flash is at most 225, so the sum sets just the alpha:
      // 225 gives 0xD0D0D0E1.
      gfx_append(rdram, gbi::set_prim_color(kKeyedFlashGrey + static_cast<uint32_t>(flash)));
      gfx_append(rdram, gbi::call_list(data::keyed_layer_flash_list(rdram)));
    }
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kKeyedLayerSpriteSection, 0xE0122744, effect_83_appendGfx)

}  // namespace game
