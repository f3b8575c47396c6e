// Effect 0x86, the kind symbol: the entry, update, render and draw of its overlay.

#include "effect_overlays/kind_symbol.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "guest/frame.h"

namespace game {

namespace {

// Shows one symbol, picked by kind, that faces the camera at a fixed point for a set time or until
// it is asked to end. The entry stores position, scale and colours in a single part, and update
// changes only its life and age, so the symbol looks the same until it goes. Render queues the
// draw, which stacks the symbol's matrix and the camera's, sets the colours and calls the setup
// list before the symbol's own.
constexpr int32_t kKindSymbolHeldLife = 1000;  // frames left from this on do not count down
constexpr int32_t kKindSymbolEndFrames = 16;   // left after the end request
constexpr int32_t kKindSymbolPrim[3] = {70, 180, 120}, kKindSymbolEnv[3] = {20, 230, 50};

Effect86Part kind_symbol_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect86Part>(rdram, effect, 0);
}

}  // namespace

EffectObject effect_86_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kKindSymbolEffectId,
                   {call::effect_86_init.address, call::effect_86_update.address, call::effect_86_render.address});
  const Effect86Part p = alloc_effect_parts<Effect86Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // Zero or a negative duration selects the held life, which update leaves alone until an end
  // request. With a duration of 30, life falls to 0 on update 30 and the effect is destroyed on
  // update 31.
  p.life() = duration > 0 ? duration : kKindSymbolHeldLife;
  p.age() = 0;
  for (uint32_t k = 0; k < 3; ++k) {
    p.prim(k) = kKindSymbolPrim[k];
    p.env(k) = kKindSymbolEnv[k];
  }
  p.alpha() = 255;
  p.scale() = scale;
  return effect;
}
GUEST_FUNCTION(kKindSymbolSection, 0xE0128000, effect_86_main)

void effect_86_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kKindSymbolSection, 0xE0128110, effect_86_init)

void effect_86_update(guest::Rdram rdram, EffectObject effect) {
  const Effect86Part p = kind_symbol_of(rdram, effect);
  // Handled before the countdown, so a held symbol starts to run down in this same update: 16 is
  // set and 15 is left at its end.
  if (take_end_request(effect))
    p.life() = kKindSymbolEndFrames;
  if (p.life() < kKindSymbolHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  if (p.life() < 0)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kKindSymbolSection, 0xE0128118, effect_86_update)

DrawQueueEntry effect_86_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_86_appendGfx.address});
}
GUEST_FUNCTION(kKindSymbolSection, 0xE0128184, effect_86_render)

void effect_86_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect86Part p = kind_symbol_of(rdram, effect);
  // Keeps the low byte, so a value out of range wraps and is not limited: 300 would become 44. The
  // colours and alpha set by the entry all fit in a byte.
  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix placed = frame.alloc<FloatMatrix>(), sized = frame.alloc<FloatMatrix>();
    const float s = p.scale();
    fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, sized.address(), s, s, s);
    // The scale goes first in the product, so it sizes the symbol about its own centre and does
    // not stretch its position.
    fxlib::mtx_multiply(rdram, sized.address(), placed.address(), placed.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  }
  // Multiplied onto the matrix just loaded without a push, so the symbol is turned to the camera
  // before it is scaled and moved. Both share one stack level, which is why the single pop at the
  // end is enough.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram,
             gbi::set_prim_color(low(p.prim(0)) << 24 | low(p.prim(1)) << 16 | low(p.prim(2)) << 8 | low(p.alpha())));
  // Only the primitive colour carries the part's alpha; the environment colour's alpha byte stays
  // 0.
  gfx_append(rdram, gbi::set_env_color(low(p.env(0)) << 24 | low(p.env(1)) << 16 | low(p.env(2)) << 8));
  gfx_append(rdram, gbi::call_list(data::kind_symbol_setup_list(rdram)));
  // The remainder truncates; a negative kind, which no caller passes, would fall before
  // the table, so it is taken round into it.
  int32_t symbol = p.kind() % kKindSymbols;
  // A kind of -1 leaves a remainder of -1 and so ends up on the table's last symbol.
  if (symbol < 0)
    symbol += kKindSymbols;
  gfx_append(rdram, gbi::call_list(data::kind_symbol_lists(rdram, symbol)));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kKindSymbolSection, 0xE01281C8, effect_86_appendGfx)

}  // namespace game
