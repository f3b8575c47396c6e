// Effect 0x7c, the lil piglets: the entry, update, render and draw of its overlay.

#include "effect_overlays/hopping_piglets.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr int32_t kPigletUnusedWord = 1000;
constexpr int8_t kPigletShortCycle = 9, kPigletLongCycle = 36;     // the timer that ends a hop or turn
constexpr float kPigletPulseBase = 63.0f;                          // grey of types 8 and 9: base + base x sine
constexpr int32_t kPigletPulseStep = 30, kPigletPulseSpread = 20;  // degrees a frame, and from piglet to piglet

LilPigletPart piglet_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<LilPigletPart>(rdram, effect, 0);
}

// One piglet's hop height: `scale` x the sine of `per_frame` x timer degrees.
float piglet_hop(guest::Rdram rdram, float scale, int32_t per_frame, int32_t c) {
  return scale * fxlib::sin_deg(rdram, static_cast<float>(per_frame * c));
}

// One piglet's frame of its behaviour; whether a request may be taken in it.
bool piglet_step(guest::Rdram rdram, const LilPigletPart& p, int32_t i) {
  const int32_t c = p.timer(i);
  const uint8_t behaviour = p.behaviour(i);
  if (behaviour == kPigletIdle)
    return true;
  if (behaviour == kPigletStand) {
    p.pose(i) = 1;
    return true;
  }
  p.pose(i) = data::lil_piglet_poses(rdram, c % 4);
  bool cycle_ends = false;
  switch (behaviour) {
    case kPigletSmallHop:
    case kPigletMediumHop:
      p.hop(i) = piglet_hop(rdram, behaviour == kPigletSmallHop ? 2.0f : 4.0f, 20, c);
      cycle_ends = c >= kPigletShortCycle;
      break;
    case kPigletTurn:
      p.heading(i) = p.heading(i) + fxlib::sin_deg(rdram, static_cast<float>(10 * c));
      cycle_ends = c >= kPigletLongCycle;
      break;
    default:
      p.hop(i) = piglet_hop(rdram, 12.0f, 5, c);
      cycle_ends = c >= kPigletLongCycle;
      break;
  }
  if (cycle_ends) {
    if (behaviour != kPigletTurn)
      p.hop(i) = 0.0f;
    p.timer(i) = 0;
  }
  // The small hop may be broken off at any frame, the others only where a cycle ends.
  return behaviour == kPigletSmallHop || cycle_ends;
}

}  // namespace

EffectObject lil_piglet_main(guest::Rdram rdram) {
  const EffectObject effect =
      spawn_effect(rdram, kHoppingPigletsEffectId,
                   {call::lil_piglet_init.address, call::lil_piglet_update.address, call::lil_piglet_render.address});
  const LilPigletPart p = alloc_effect_parts<LilPigletPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.unused() = kPigletUnusedWord;
  p.frames() = 0;
  for (int32_t i = 0; i < kPiglets; ++i) {
    p.flags(i) = 0;
    p.x(i) = 0.0f;
    p.y(i) = 0.0f;
    p.z(i) = 0.0f;
    p.heading(i) = 0.0f;
    p.behaviour(i) = kPigletStand;
    p.pose(i) = 1;
    p.hop(i) = 0.0f;
    p.timer(i) = 0;
  }
  return effect;
}
GUEST_FUNCTION(kHoppingPigletsSection, 0xE0114000, lil_piglet_main)

void lil_piglet_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kHoppingPigletsSection, 0xE01140F8, lil_piglet_init)

void lil_piglet_update(guest::Rdram rdram, EffectObject effect) {
  const LilPigletPart p = piglet_record(rdram, effect);
  p.frames() += 1;
  for (int32_t i = 0; i < kPiglets; ++i) {
    const bool interruptible = piglet_step(rdram, p, i);
    p.timer(i) = static_cast<int8_t>(p.timer(i) + 1);
    if (interruptible && (p.flags(i) & kPigletRequest) != 0) {
      p.flags(i) &= ~kPigletRequest;
      p.timer(i) = 0;
      p.behaviour(i) = p.requested(i);
    }
  }
}
GUEST_FUNCTION(kHoppingPigletsSection, 0xE0114100, lil_piglet_update)

DrawQueueEntry lil_piglet_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::lil_piglet_appendGfx.address});
}
GUEST_FUNCTION(kHoppingPigletsSection, 0xE0114400, lil_piglet_render)

void lil_piglet_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const LilPigletPart p = piglet_record(rdram, effect);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kLilPigletSetupList));
  // The look-at X and Y records at the start of the frame's display context.
  const guest::addr_t context = data::display_list_pool(rdram);
  gfx_append(rdram, gbi::move_mem(gbi::kMoveMemLight, 0, 16, context));
  gfx_append(rdram, gbi::move_mem(gbi::kMoveMemLight, 24, 16, context + 0x10));
  const int32_t phase = kPigletPulseStep * p.frames();
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < kPiglets; ++i) {
    if ((p.flags(i) & kPigletVisible) == 0)
      continue;
    fxlib::mtx_position(rdram, m.address(), 0.0f, 180.0f - p.heading(i), 0.0f, 1.0f, p.x(i), p.y(i) + p.hop(i), p.z(i));
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
    // The holder's type: one without a row of the tables by type takes the last type's.
    const int32_t type = kind_index(p.type(i), decltype(data::lil_piglet_type_lists)::kCount);
    gfx_append(rdram, gbi::call_list(data::lil_piglet_type_lists(rdram, type)));
    if (type == 8 || type == 9) {
      const float angle = static_cast<float>(phase + kPigletPulseSpread * i);
      const uint32_t grey =
          static_cast<uint32_t>(guest::trunc_w(kPigletPulseBase + kPigletPulseBase * fxlib::sin_deg(rdram, angle))) &
          0xFF;
      gfx_append(rdram, gbi::set_prim_color(grey << 24 | grey << 16 | grey << 8));
    }
    gfx_append(rdram, gbi::call_list(data::lil_piglet_body_lists(rdram, type * 3 + p.pose(i))));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kHoppingPigletsSection, 0xE0114444, lil_piglet_appendGfx)

}  // namespace game
