// Effect 0x19, the layered burst with its confetti and sprite ring: the entry, update,
// render and draw of its overlay.

#include "effect_overlays/layered_burst.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/burst_ring.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Plays a two-layer burst at a fixed point and starts two further effects on the way. Part 0 holds
// the kind, position, life and step count, while parts 1 and 2 hold the layers. The spawn routine
// fills all three parts, each update advances the step and picks the phase of either layer from
// it, and the draw puts both layers under one camera-facing matrix. The draw reads the step as
// well, to choose the second layer's list, its blue and its opening alpha.
constexpr int32_t kLayeredBurstLife = 60, kLayeredBurstRingStep = 7, kLayeredBurstConfettiStep = 1;
// The limits are inclusive: the first layer changes phase at step 8, and the second restarts at 3
// and begins to fade at 6.
constexpr int32_t kLayeredBurstLateFrom = 8, kLayeredBurstRestartStep = 3, kLayeredBurstSpinLateFrom = 6;
constexpr int32_t kLayeredBurstConfettiId = 0x44, kLayeredBurstConfettiKinds = 4, kLayeredBurstConfettiLife = 50;
constexpr float kLayeredBurstConfettiScale = 1.0f, kLayeredBurstSpinSpeed = 30.0f;
constexpr int32_t kLayeredBurstFastKind = 2;  // its first layer's growth rises by exactly 1.0
constexpr int32_t kLayeredBurstDepth = 10;
constexpr uint32_t kLayeredBurstFirstSetup = 0x09000840, kLayeredBurstFirstList = 0x090008F0;
constexpr uint32_t kLayeredBurstSecondSetup = 0x09000910;
constexpr uint32_t kLayeredBurstFirstColour = 0xFFFFF000, kLayeredBurstSecondColour = 0xFFFF0000;
// Replaces the current matrix and pushes, where the layers' own matrices use 0 and multiply onto
// it.
constexpr uint8_t kLayeredBurstLoadPush = 2;

// The second layer's start scale and growth by kind (0, 1, others).
struct LayeredBurstSecond {
  float scale, growth;
};
// The start scale lasts for steps 1 and 2 only; step 3 resets the scale but keeps the growth.
constexpr LayeredBurstSecond kLayeredBurstSeconds[] = {{9.9f, 1.6f}, {13.9f, 2.4f}, {17.8f, 3.2f}};

Effect19Data layered_burst_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect19Data>(rdram, effect, i);
}

}  // namespace

void effect_19_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kLayeredBurstEffectId,
                   {call::effect_19_init.address, call::effect_19_update.address, call::effect_19_render.address});
  const Effect19Data h = alloc_effect_parts<Effect19Data>(rdram, effect, 3, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.life() = kLayeredBurstLife;
  h.step() = 0;
  const Effect19Data first = layered_burst_part(rdram, effect, 1);
  // Kind 0 shows no first layer. Its part is still filled and updated, and only the draw tests for
  // this mark.
  first.kind() = kind == 0 ? kLayeredBurstUndrawn : kind;
  first.scale() = kind == 1 ? 1.0f : 3.0f;
  first.growth() = kind == 1 ? 1.0f : 3.0f;
  first.alpha() = 0;
  const Effect19Data second = layered_burst_part(rdram, effect, 2);
  // Any kind other than 0 and 1 takes the last row, so the index stays inside the table.
  const LayeredBurstSecond& start = kLayeredBurstSeconds[kind == 0 ? 0 : kind == 1 ? 1 : 2];
  second.kind() = kind;
  second.scale() = start.scale;
  second.growth() = start.growth;
  second.spin() = 0.0f;
  second.spin_speed() = kLayeredBurstSpinSpeed;
  second.alpha() = 255;
}
GUEST_FUNCTION(kLayeredBurstSection, 0xE0032000, effect_19_main)

void effect_19_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kLayeredBurstSection, 0xE00321D0, effect_19_init)

void effect_19_update(guest::Rdram rdram, EffectObject effect) {
  const Effect19Data h = layered_burst_part(rdram, effect, 0);
  // A life of 60 gives 60 full updates, steps 1 to 60; the next one finds -1 and ends the effect.
  h.life() = h.life() - 1;
  if (h.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t step = h.step() + 1;
  h.step() = step;
  // The step rises by one per update, so this equality holds once and the ring is spawned once.
  // The confetti test below works the same way on the first update.
  if (step == kLayeredBurstRingStep) {
    fxlib::load_effect(rdram, kBurstRingEffectId);
    effects::spawn_effect_17(rdram, h.kind(), h.x(), h.y(), h.z());
  }
  if (step == kLayeredBurstConfettiStep) {
    fxlib::load_effect(rdram, kLayeredBurstConfettiId);
    // The confetti kind is this effect's kind moved up by 4, so kind 2 asks for 6.
    effects::spawn_confetti(rdram, h.kind() + kLayeredBurstConfettiKinds, h.x(), h.y(), h.z(),
                            kLayeredBurstConfettiScale, kLayeredBurstConfettiLife);
  }
  const Effect19Data first = layered_burst_part(rdram, effect, 1);
  // Both the scale and the new growth are worked out from the growth before this step. For kind 2
  // the scale runs 3, 6, 10, 15 while the growth runs 3, 4, 5, 6.
  const float g = first.growth();
  first.scale() = first.scale() + g;
  if (step >= kLayeredBurstLateFrom) {
    first.alpha() = static_cast<int32_t>(static_cast<double>(first.alpha()) * data::layered_burst_late_fade(rdram));
    first.growth() = static_cast<float>(static_cast<double>(g) * data::layered_burst_late_growth(rdram));
  } else {
    first.growth() =
        static_cast<float>(static_cast<double>(g) +
                           (h.kind() == kLayeredBurstFastKind ? 1.0 : data::layered_burst_early_growth(rdram).get()));
    first.alpha() =
        static_cast<int32_t>(static_cast<double>(255 - first.alpha()) * data::layered_burst_early_alpha(rdram));
  }
  const Effect19Data second = layered_burst_part(rdram, effect, 2);
  if (step >= kLayeredBurstRestartStep) {
    // The restart is followed at once by the growth below, so kind 0 reaches 1 + 1.6 = 2.6 at this
    // step.
    if (step == kLayeredBurstRestartStep)
      second.scale() = 1.0f;
    second.scale() = second.scale() + second.growth();
    if (step >= kLayeredBurstSpinLateFrom) {
      second.alpha() = static_cast<int32_t>(static_cast<double>(second.alpha()) * data::layered_burst_spin_fade(rdram));
      // Halving bounds the size: if step 6 adds g to the scale, all later steps together add less
      // than g.
      second.growth() = static_cast<float>(static_cast<double>(second.growth()) * 0.5);
    } else {
      second.growth() =
          static_cast<float>(static_cast<double>(second.growth()) + data::layered_burst_spin_growth(rdram));
    }
  }
  // The spin runs in every phase, at 30 degrees an update, so a full turn takes 12.
  second.spin() = second.spin() + second.spin_speed();
}
GUEST_FUNCTION(kLayeredBurstSection, 0xE00321D8, effect_19_update)

DrawQueueEntry effect_19_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect,
                           {kFacingEffectRenderMode, kLayeredBurstDepth, call::effect_19_appendGfx.address, false});
}
GUEST_FUNCTION(kLayeredBurstSection, 0xE0032420, effect_19_render)

void effect_19_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect19Data h = layered_burst_part(rdram, effect, 0);
  const int32_t step = h.step();
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix p = frame.alloc<FloatMatrix>(), q = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, p.address(), h.x(), h.y(), h.z());
  face_current_camera(rdram, q);
  fxlib::mtx_multiply(rdram, q.address(), p.address(), p.address());
  // Pushed once and left beneath both layers, so each of them adds only its own scale or spin. The
  // slot holds the converted matrix, which frees p for reuse.
  gfx_append(rdram, gbi::matrix(kLayeredBurstLoadPush, fix_into_next_slot(rdram, p)));

  const Effect19Data first = layered_burst_part(rdram, effect, 1);
  if (first.kind() != kLayeredBurstUndrawn) {
    gfx_append(rdram, gbi::call_list(kLayeredBurstFirstSetup));
    fxlib::mtx_scale(rdram, p.address(), first.scale(), first.scale(), 1.0f);
    const guest::addr_t slot = fix_into_next_slot(rdram, p);
    // The mask keeps alpha inside the low byte, clear of the colour above it.
    gfx_append(rdram, gbi::set_prim_color(kLayeredBurstFirstColour | (static_cast<uint32_t>(first.alpha()) & 0xFF)));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(kLayeredBurstFirstList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }

  const Effect19Data second = layered_burst_part(rdram, effect, 2);
  gfx_append(rdram, gbi::call_list(kLayeredBurstSecondSetup));
  fxlib::mtx_scale(rdram, p.address(), second.scale(), second.scale(), second.scale());
  fxlib::mtx_rotate(rdram, q.address(), second.spin(), 0.0f, 0.0f, 1.0f);
  fxlib::mtx_multiply(rdram, q.address(), p.address(), p.address());
  const guest::addr_t slot = fix_into_next_slot(rdram, p);
  // Steps 1 and 2 show fixed alphas in place of the stored one, which stays at 255 until step 6.
  const uint32_t alpha = step == 1 ? 192 : step == 2 ? 255 : static_cast<uint32_t>(second.alpha()) & 0xFF;
  // Blue climbs through 176, 192, 208, 224 and 240 over steps 3 to 7. The upper bound matters,
  // because step 8 would give 256, which no longer fits the byte. Step 3 with alpha 255 makes the
  // colour 0xFFFFB0FF.
  const uint32_t blue = step >= 3 && step <= 7 ? static_cast<uint32_t>(16 * step + 128) : 255;
  gfx_append(rdram, gbi::set_prim_color(kLayeredBurstSecondColour | blue << 8 | alpha));
  gfx_append(rdram, gbi::matrix(0, slot));
  // The remainder moves on by one list per update and starts over after the last.
  gfx_append(rdram, gbi::call_list(data::layered_burst_lists(rdram, step % kLayeredBurstLists)));
  gfx_append(rdram, gbi::pop_matrix(1));
  // Removes the shared facing matrix, which is pushed for every kind, so this pop stands outside
  // the first layer's test.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kLayeredBurstSection, 0xE003245C, effect_19_appendGfx)

}  // namespace game
