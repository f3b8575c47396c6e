// Effect 0x7e, the bouncing pieces: the entry, update, render and draw of its overlay.

#include "effect_overlays/bouncing_pieces.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Throws a set of pieces from one point, each with random speed, colours and starting angle, and
// lets them fall and bounce at height 0. Part 0 has two roles: it is a piece like the others and
// it also holds the life, age and alpha of the whole effect. The update counts the life, fades the
// shared alpha near the end and moves the pieces; the render queues the draw, which turns each
// piece towards the camera and gives it its own colours.
constexpr int32_t kPiecesHeldLife = 1000, kPiecesEndLife = 16, kPiecesFadeFrames = 8, kPiecesFadeStep = 32;
constexpr int32_t kPiecesSideSpeeds = 10, kPiecesRiseSpeeds = 5;  // the random speeds' bounds
constexpr double kPiecesSideUnit = 0.5, kPiecesGravity = 0.5;
constexpr int32_t kPiecesColourTotal = 255, kPiecesColourFloor = 168, kPiecesAngles = 359;
constexpr float kPiecesSpinStep = 14.0f;  // degrees a frame, odd pieces one way, even the other

Effect7ePart piece(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect7ePart>(rdram, effect, i);
}

}  // namespace

EffectObject effect_7e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kBouncingPiecesEffectId,
                   {call::effect_7e_init.address, call::effect_7e_update.address, call::effect_7e_render.address});
  const Effect7ePart h = alloc_effect_parts<Effect7ePart>(rdram, effect, kBouncingPieces, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.life() = life > 0 ? life : kPiecesHeldLife;
  h.age() = 0;
  h.alpha() = 255;
  const double env_factor = data::effect_7e_env_factor(rdram);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect7ePart p = piece(rdram, effect, i);
    p.x() = x;
    p.y() = y;
    p.z() = z;
    const auto side = [&] {
      // Subtracting 5 centres the draw on zero: 0 gives -2.5, 5 gives 0 and 9 gives 2.
      return static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, kPiecesSideSpeeds) - 5) *
                                kPiecesSideUnit);
    };
    // The random calls run in a fixed order for each piece: vx, vy, vz, two colour shares, spin.
    // Reordering them would hand the same random sequence to different fields.
    p.vx() = side();
    // The 1 added to the draw means that a draw of 0 still gives one unit of vertical speed.
    p.vy() = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, kPiecesRiseSpeeds) + 1) *
                                data::effect_7e_rise_unit(rdram));
    p.vz() = side();
    p.scale() = scale;
    // Three shares of 255, each lifted to at least 168 for the piece and scaled for its
    // environment colour.
    const int32_t r1 = fxlib::game_rand_int(rdram, kPiecesColourTotal);
    // The second draw is bounded by what the first left over, so the third share cannot be
    // negative and the three add up to 255. Draws of 100 and 50 leave 105.
    const int32_t r2 = fxlib::game_rand_int(rdram, kPiecesColourTotal - r1);
    const int32_t shares[3] = {r1, r2, kPiecesColourTotal - r1 - r2};
    for (uint32_t c = 0; c < 3; ++c) {
      // Shares of 100, 50 and 105 become 255, 218 and 255: anything from 87 up reaches the cap.
      // The environment colour uses the bare share, without the floor.
      p.prim_rgb(c) = static_cast<int16_t>(std::min(shares[c] + kPiecesColourFloor, 255));
      p.env_rgba(c) = static_cast<int16_t>(guest::trunc_w(static_cast<double>(shares[c]) * env_factor));
    }
    // The environment alpha is drawn but the effect gives it no value of its own: held
    // cleared, so that the draw never shows what the heap left there.
    p.env_rgba(3) = 0;
    p.spin() = static_cast<float>(fxlib::game_rand_int(rdram, kPiecesAngles));
  }
  return effect;
}
GUEST_FUNCTION(kBouncingPiecesSection, 0xE0118000, effect_7e_main)

void effect_7e_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBouncingPiecesSection, 0xE01182D0, effect_7e_init)

void effect_7e_update(guest::Rdram rdram, EffectObject effect) {
  const Effect7ePart h = piece(rdram, effect, 0);
  // The life becomes 16 and is lowered to 15 in this same update, whatever was left before.
  if (take_end_request(effect))
    h.life() = kPiecesEndLife;
  if (h.life() < kPiecesHeldLife)
    h.life() -= 1;
  h.age() += 1;
  const int32_t life = h.life();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The alpha stays at 255 down to life 8, then drops to 224 at life 7 and by 32 a frame to 0 at
  // life 0. The next update destroys the instance.
  if (life < kPiecesFadeFrames)
    h.alpha() = static_cast<int16_t>(life * kPiecesFadeStep);
  const double bounce = data::effect_7e_bounce(rdram);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect7ePart p = piece(rdram, effect, i);
    // Gravity acts before the move, so a piece with vy 3 rises by 2.5 in this frame.
    p.vy() = static_cast<float>(static_cast<double>(p.vy()) - kPiecesGravity);
    p.x() += p.vx();
    p.y() += p.vy();
    p.z() += p.vz();
    // The ground is world height 0, not the height of the start. Testing the speed as well leaves
    // a piece that is below the ground but already rising to climb out by itself.
    if (p.y() < 0.0f && p.vy() < 0.0f) {
      p.y() = 0.0f;
      p.vy() = static_cast<float>(static_cast<double>(p.vy()) * bounce);
    }
    // The angle is never wrapped: after 10 updates from 100, an odd piece stands at 240 and an
    // even one at -40.
    p.spin() += i % 2 == 1 ? kPiecesSpinStep : -kPiecesSpinStep;
  }
}
GUEST_FUNCTION(kBouncingPiecesSection, 0xE01182D8, effect_7e_update)

DrawQueueEntry effect_7e_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_7e_appendGfx.address});
}
GUEST_FUNCTION(kBouncingPiecesSection, 0xE0118470, effect_7e_render)

void effect_7e_appendGfx(guest::Rdram rdram, EffectObject effect) {
  // The fade is kept in part 0 alone, and this one value is used for every piece.
  const uint32_t alpha = static_cast<uint32_t>(piece(rdram, effect, 0).alpha()) & 0xFF;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::effect_7e_setup_list(rdram)));
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // Channels are stored as signed halfwords; the mask keeps sign bits from spilling into the
  // neighbouring channels of the packed colour.
  const auto byte = [](int16_t v, uint32_t shift) { return (static_cast<uint32_t>(v) & 0xFF) << shift; };
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect7ePart p = piece(rdram, effect, i);
    const float size = static_cast<float>(static_cast<double>(p.scale()) * 0.5);
    fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, size, p.x(), p.y(), p.z());
    fxlib::mtx_rotate(rdram, step.address(), p.spin(), 0.0f, 0.0f, 1.0f);
    // The spin is the left operand, so it turns the piece in its own plane before the camera's yaw
    // is applied. In the other order the pieces would not keep facing the viewer.
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
    gfx_append(rdram,
               gbi::set_prim_color(byte(p.prim_rgb(0), 24) | byte(p.prim_rgb(1), 16) | byte(p.prim_rgb(2), 8) | alpha));
    gfx_append(rdram, gbi::set_env_color(byte(p.env_rgba(0), 24) | byte(p.env_rgba(1), 16) | byte(p.env_rgba(2), 8) |
                                         byte(p.env_rgba(3), 0)));
    // Four lists are shared in turn, so piece 5 draws with list 1.
    gfx_append(rdram, gbi::call_list(data::effect_7e_piece_lists(rdram, i & 3)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kBouncingPiecesSection, 0xE01184B4, effect_7e_appendGfx)

}  // namespace game
