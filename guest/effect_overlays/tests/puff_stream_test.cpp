// The puff stream (effect 0x63) spawned through the effect system from its overlay on a
// test cartridge: the entry by kind, the emitter starting a puff every fourth frame, the
// puff's motion and the burst it starts one frame before its end, the burst's pieces
// falling to the floor and shrinking, and the draw: nothing for the emitter, and for
// each piece its two matrices, its scrolled texture window and its shape.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/boot_core.h"
#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/puff_stream.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace puff_stream_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kShapes[3] = {0x09000100, 0x09000200, 0x09000300};
// The shape and set-up tables are indexed by kind. Their addresses all differ, so a draw that
// picks the wrong entry is caught by its command word.
constexpr uint32_t kSetups[3] = {0x09001100, 0x09001200, 0x09001300};
constexpr double kDrag = 0.9, kRise = 0.25, kWiden = 0.5, kLengthen = 0.125;
// The bounce factor is negative because it multiplies a falling speed: -2 becomes 1.
constexpr double kBurstDrag = 0.95, kGravity = 0.5, kBounce = -0.5, kNarrow = 0.1, kShorten = 0.2;
// From start to end the offsets are 60, 30 and -60, which divide exactly by the travel times used
// here: over 4 frames they give speeds of 15, 7.5 and -15.
constexpr float kS[3] = {10.0f, 20.0f, 30.0f}, kE[3] = {70.0f, 50.0f, -30.0f};

class PuffStream : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kPuffStreamEffectId, kPuffStreamSection.value, call::effect_63_main.address);
    for (uint32_t k = 0; k < 3; ++k) {
      overlay_word(data::puff_stream_shapes.address + 4 * k, kShapes[k]);
      overlay_word(data::puff_stream_setups.address + 4 * k, kSetups[k]);
    }
    const std::pair<guest::addr_t, double> doubles[] = {{data::puff_stream_drag.address, kDrag},
                                                        {data::puff_stream_rise_ease.address, kRise},
                                                        {data::puff_stream_widen_ease.address, kWiden},
                                                        {data::puff_stream_lengthen_ease.address, kLengthen},
                                                        {data::puff_stream_burst_drag.address, kBurstDrag},
                                                        {data::puff_stream_burst_gravity.address, kGravity},
                                                        {data::puff_stream_burst_bounce.address, kBounce},
                                                        {data::puff_stream_burst_narrow_ease.address, kNarrow},
                                                        {data::puff_stream_burst_shorten_ease.address, kShorten}};
    for (const auto& [address, value] : doubles)
      overlay_double(address, value);
  }
  // The record of random requests is cleared first, so a test sees only this spawn's draws. The
  // instance comes from the entry's own return value, and the default scale of 1.5 differs from
  // the 1.0 that puffs and bursts started by the effect itself receive.
  EffectObject spawn(int32_t kind, int32_t travel, int32_t duration, float scale = 1.5f) {
    testing::rand_asked().clear();
    return EffectObject(rdram, effects::spawn_effect_63(rdram, kind, kS[0], kS[1], kS[2], kE[0], kE[1], kE[2], scale,
                                                        travel, duration));
  }
  Effect63Part part(EffectObject effect, int32_t i) const { return effect_part<Effect63Part>(rdram, effect, i); }
  // The live instances of the effect of `kind`, in table order.
  std::vector<EffectObject> of_kind(int32_t kind) const {
    std::vector<EffectObject> out;
    // Empty table entries are 0 and are skipped. The effect id is checked before the kind, because
    // the part layout read for the kind belongs to this effect only.
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const guest::addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == kPuffStreamEffectId &&
          part(EffectObject(rdram, a), 0).kind() == kind)
        out.emplace_back(rdram, a);
    }
    return out;
  }
  // Calling the draw function directly, after rewinding the list and the slot count, yields the
  // commands of this one effect with its matrices numbered from slot 0.
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_63_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(PuffStream, TheEntryMakesAnEmitterAPuffOrABurstByKind) {
  // An emitter draws no random numbers and a puff two, for its texture offsets. A burst draws one
  // angle shared by its pieces and then two offsets per piece, 1 + 2 x 8 = 17; kind 3 follows the
  // same pattern with a single piece.
  const struct {
    int32_t kind, count;
    std::vector<int32_t> draws;
  } cases[] = {
      {0, 1, {}},
      {1, 1, {64, 64}},
      {2, 8, {360, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64}},
      {3, 1, {360, 64, 64}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Kind 1 is given a duration of 0 to show that it is replaced by a life of 1000; the other
    // kinds keep their 9.
    const EffectObject effect = spawn(c.kind, 4, c.kind == 1 ? 0 : 9);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kPuffStreamEffectId);
    ASSERT_EQ(effect.part_count(), c.count);
    EXPECT_EQ(testing::rand_asked(), c.draws);
    const Effect63Part h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.life(), c.kind == 1 ? 1000 : 9);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.travel_time(), 4);
    EXPECT_EQ(h.end_x(), kE[0]);
    EXPECT_EQ(h.end_y(), kE[1]);
    EXPECT_EQ(h.end_z(), kE[2]);
    EXPECT_EQ(h.scale(), 1.5f);
    EXPECT_EQ(h.vz(), -15.0f) << "(-30 - 30) / 4";
    if (c.kind == 0) {
      EXPECT_EQ(h.prim(3), 0);
      EXPECT_EQ(static_cast<uint32_t>(h.prim(0)), 0xABABABABu) << "the emitter leaves its colours as allocated";
      EXPECT_EQ(h.vx(), 15.0f);
      EXPECT_EQ(h.vy(), 7.5f);
    } else {
      // In hexadecimal these are FF 58 46 37 and 0B 33 7B FF, the colour words the draw test
      // expects.
      const int32_t prim[4] = {255, 88, 70, 55}, env[4] = {11, 51, 123, 255};
      for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(h.prim(k), prim[k]) << k;
        EXPECT_EQ(h.env(k), env[k]) << k;
      }
    }
    if (c.kind == 1) {
      EXPECT_EQ(h.vx(), 15.0f);
      EXPECT_EQ(h.vy(), 7.5f);
      EXPECT_EQ(h.u(), static_cast<float>(testing::scripted_answer(64, 0)));
      EXPECT_EQ(h.v(), static_cast<float>(testing::scripted_answer(64, 1)));
      EXPECT_EQ(h.du(), 0.0f);
      EXPECT_EQ(h.dv(), 0.0f);
      EXPECT_EQ(h.turn(), 0.0f);
      EXPECT_EQ(h.turn_step(), -10.0f);
      EXPECT_EQ(h.stretch_y(), 0.3f);
      EXPECT_EQ(h.stretch_x(), 0.2f);
    }
    if (c.kind >= 2) {
      // The second argument is the position among all the draws of this spawn, whatever their
      // range: the angle is draw 0, and piece k takes draws 1 + 2k and 2 + 2k.
      const auto r = static_cast<float>(testing::scripted_answer(360, 0));
      for (int32_t k = 0; k < c.count; ++k) {
        SCOPED_TRACE(k);
        const Effect63Part p = part(effect, k);
        // The pieces stay 45 degrees apart and the random angle turns the whole burst. With 2 cos
        // + 3 the vertical speed lies between 1 and 5, so each piece starts upwards.
        const float angle = static_cast<float>(45 * k) + r;
        EXPECT_EQ(p.x(), kS[0]);
        EXPECT_EQ(p.y(), kS[1]);
        EXPECT_EQ(p.z(), kS[2]);
        EXPECT_EQ(p.vx(), sin_deg(angle) * 5.0f);
        EXPECT_EQ(p.vy(), cos_deg(angle) * 2.0f + 3.0f);
        EXPECT_EQ(p.u(), static_cast<float>(testing::scripted_answer(64, static_cast<size_t>(1 + 2 * k))));
        EXPECT_EQ(p.v(), static_cast<float>(testing::scripted_answer(64, static_cast<size_t>(2 + 2 * k))));
        EXPECT_EQ(p.stretch_x(), 1.0f);
        EXPECT_EQ(p.stretch_y(), 1.0f);
        EXPECT_EQ(p.du(), 0.0f);
        EXPECT_EQ(p.dv(), 0.0f);
        EXPECT_EQ(p.turn(), -45.0f);
        EXPECT_EQ(p.turn_step(), -10.0f);
      }
      // By hand, piece 0 at 180 degrees: (0, 1) less than a unit off.
      EXPECT_NEAR(part(effect, 0).vx(), 0.0f, 0.05f);
      EXPECT_NEAR(part(effect, 0).vy(), 1.0f, 0.01f);
    }
    // The world pass reaches the effect through these two addresses, so they have to be the
    // overlay's own update and render functions.
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_63_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_63_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The emitter starts a puff on ages 4, 8, 12, each from its start point to its end point,
// scale 1, living its travel time; it draws nothing.
TEST_F(PuffStream, TheEmitterStartsAPuffEveryFourthFrame) {
  // A travel time of 20 keeps the first puffs alive through the whole test, so the count below
  // only grows. The duration of 0 does not end the emitter in that time.
  const EffectObject emitter = spawn(0, 20, 0);
  EXPECT_TRUE(draw(emitter).empty()) << "an emitter writes nothing, not even the opening";
  for (int32_t age = 1; age <= 12; ++age) {
    step();
    // Integer division gives the count: 0 for ages 1 to 3, 1 from age 4, 2 from age 8 and 3 at age
    // 12.
    ASSERT_EQ(of_kind(1).size(), static_cast<size_t>(age / 4)) << age;
  }
  EXPECT_TRUE(live(emitter));
  EXPECT_TRUE(draw(emitter).empty());
  // The emitter's own update at age 16 starts one more, seen before any update of its own.
  call::effect_63_update(rdram, emitter);
  call::effect_63_update(rdram, emitter);
  call::effect_63_update(rdram, emitter);
  // Ages 13 to 15 start nothing. Only the emitter is updated by these calls, so the older puffs
  // stay as they are.
  EXPECT_EQ(of_kind(1).size(), 3u);
  call::effect_63_update(rdram, emitter);
  const std::vector<EffectObject> puffs = of_kind(1);
  ASSERT_EQ(puffs.size(), 4u);
  // The newest puff is the last in table order. Its position still equals the start point, which
  // confirms that it has not moved yet.
  const Effect63Part p = part(puffs.back(), 0);
  EXPECT_EQ(p.x(), kS[0]);
  EXPECT_EQ(p.y(), kS[1]);
  EXPECT_EQ(p.z(), kS[2]);
  EXPECT_EQ(p.end_x(), kE[0]);
  EXPECT_EQ(p.end_y(), kE[1]);
  EXPECT_EQ(p.end_z(), kE[2]);
  EXPECT_EQ(p.scale(), 1.0f);
  EXPECT_EQ(p.travel_time(), 20);
  EXPECT_EQ(p.life(), 20);
  // The offset of 60 over 20 frames gives 3.
  EXPECT_EQ(p.vx(), 3.0f);
  EXPECT_EQ(p.stretch_x(), 0.2f);
}

// A puff's frame, apart from the code, and its burst one frame before the end.
TEST_F(PuffStream, APuffEasesAndBurstsWhereItStandsOneFrameBeforeItsEnd) {
  // Travel time and duration differ on purpose: the 4 sets the speeds, the 6 sets the life.
  const EffectObject puff = spawn(1, 4, 6);
  const Effect63Part p = part(puff, 0);
  float x = kS[0], y = kS[1], z = kS[2], vx = 15.0f, vy = 7.5f, vz = -15.0f, sx = 0.2f, sy = 0.3f, turn = 0.0f;
  float before[3] = {};
  for (int32_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    if (n < 5)
      step();
    else
      call::effect_63_update(rdram, puff);  // the burst it starts then is seen unstepped
    vx = static_cast<float>(vx * kDrag);
    vz = static_cast<float>(vz * kDrag);
    // The difference is taken in float and only then widened to double. The model has to round at
    // the same places, since the comparisons below are exact.
    vy = static_cast<float>(vy + static_cast<double>(1.0f - vy) * kRise);
    // The position is saved after the speeds change but before the move, because the burst takes
    // its place from this moment.
    before[0] = x;
    before[1] = y;
    before[2] = z;
    x += vx;
    y += vy;
    z += vz;
    turn -= 10.0f;
    sx = static_cast<float>(sx + static_cast<double>(1.0f - sx) * kWiden);
    sy = static_cast<float>(sy + static_cast<double>(1.0f - sy) * kLengthen);
    ASSERT_EQ(p.life(), 6 - n);
    ASSERT_EQ(p.vx(), vx);
    ASSERT_EQ(p.vy(), vy);
    ASSERT_EQ(p.vz(), vz);
    ASSERT_EQ(p.x(), x);
    ASSERT_EQ(p.y(), y);
    ASSERT_EQ(p.z(), z);
    ASSERT_EQ(p.turn(), turn);
    ASSERT_EQ(p.stretch_x(), sx);
    ASSERT_EQ(p.stretch_y(), sy);
    if (n < 5) {
      ASSERT_TRUE(of_kind(2).empty());
    }
  }
  // The fifth update took life to 1: the burst starts from where the puff stood then
  // (before that update's move), aimed at the puff's end point.
  const std::vector<EffectObject> bursts = of_kind(2);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].part_count(), 8);
  const Effect63Part b = part(bursts[0], 0);
  // The burst has its own life, travel time and scale: the puff was spawned with 6, 4 and 1.5, and
  // none of these is passed on.
  EXPECT_EQ(b.life(), 32);
  EXPECT_EQ(b.travel_time(), 32);
  EXPECT_EQ(b.scale(), 1.0f);
  EXPECT_EQ(b.end_x(), kE[0]);
  EXPECT_EQ(b.z(), before[2]) << "its position before the fifth move";
  for (int32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(part(bursts[0], k).x(), before[0]) << k;
    EXPECT_EQ(part(bursts[0], k).y(), before[1]) << k;
  }
  EXPECT_TRUE(live(puff));
  // Update 6 brings the life to 0 and the puff still stands; the next update removes it. The life
  // passes 1 just once, so there is no second burst.
  step();
  EXPECT_TRUE(live(puff));
  step();
  EXPECT_FALSE(live(puff)) << "destroyed on update 7, the travel time plus one";
  EXPECT_EQ(of_kind(2).size(), 1u) << "one burst only";
}

TEST_F(PuffStream, ByHandTheFirstPuffFrame) {
  const EffectObject puff = spawn(1, 4, 6);
  step();
  const Effect63Part p = part(puff, 0);
  // Worked out: 15 x 0.9 = 13.5; 7.5 - 6.5 x 0.25 = 5.875; 10 + 13.5 = 23.5; 0.2 + 0.8 x 0.5 =
  // 0.6; 0.3 + 0.7 x 0.125 = 0.3875. These do not reuse the running model above, so they guard
  // against an error shared by model and code.
  EXPECT_FLOAT_EQ(p.vx(), 13.5f);
  EXPECT_FLOAT_EQ(p.vy(), 5.875f);
  EXPECT_FLOAT_EQ(p.x(), 23.5f);
  EXPECT_FLOAT_EQ(p.stretch_x(), 0.6f);
  EXPECT_FLOAT_EQ(p.stretch_y(), 0.3875f);
  EXPECT_EQ(p.turn(), -10.0f);
}

TEST_F(PuffStream, ADismissedPuffStillBursts) {
  // A duration of 0 gives a life of 1000, so without the end request the burst would be far off.
  const EffectObject puff = spawn(1, 4, 0);
  step(3);
  request_end(puff);
  step();
  // The request shortens the life instead of destroying the puff. The cut is made once: 13 more
  // updates bring 15 down to 2, and the one after that reaches 1, where the burst starts.
  EXPECT_EQ(part(puff, 0).life(), 15);
  step(13);
  EXPECT_TRUE(of_kind(2).empty());
  step();
  EXPECT_EQ(part(puff, 0).life(), 1);
  EXPECT_EQ(of_kind(2).size(), 1u);
}

// The pieces: drag in x, gravity in y, held at 0 below the floor (the fall turned by the
// bounce factor only while it falls), shrinking towards 0; z never moves.
TEST_F(PuffStream, TheBurstsPiecesFallToTheFloorAndShrink) {
  const EffectObject burst = spawn(2, 32, 32);
  struct Piece {
    float x, y, z, vx, vy, sx, sy, turn;
  };
  std::vector<Piece> model;
  for (int32_t k = 0; k < 8; ++k) {
    const Effect63Part p = part(burst, k);
    model.push_back({p.x(), p.y(), p.z(), p.vx(), p.vy(), 1.0f, 1.0f, -45.0f});
  }
  // Without this flag the test could pass with no piece ever touching the floor, leaving the
  // bounce unchecked.
  bool clamped = false;
  for (int32_t n = 1; n <= 32; ++n) {
    step();
    for (int32_t k = 0; k < 8; ++k) {
      Piece& m = model[static_cast<size_t>(k)];
      // The speeds change before the move, so gravity already counts in the update that reaches
      // the floor. From y = 0.5 with a new speed of -2 the sum is -1.5: y is held at 0 and the
      // speed becomes 1, which the next update lowers to 0.5 before moving.
      m.vx = static_cast<float>(m.vx * kBurstDrag);
      m.vy = static_cast<float>(m.vy - kGravity);
      m.x += m.vx;
      const float y = m.y + m.vy;
      m.y = y;
      if (y < 0.0f) {
        m.y = 0.0f;
        clamped = true;
        if (m.vy < 0.0f)
          m.vy = static_cast<float>(m.vy * kBounce);
      }
      // Both stretches approach 0 without reaching it at once: the width goes 1, 0.9, 0.81 and the
      // height 1, 0.8, 0.64.
      m.sx = static_cast<float>(m.sx + static_cast<double>(0.0f - m.sx) * kNarrow);
      m.sy = static_cast<float>(m.sy + static_cast<double>(0.0f - m.sy) * kShorten);
      m.turn -= 10.0f;
      const Effect63Part p = part(burst, k);
      ASSERT_EQ(p.x(), m.x) << n << " " << k;
      ASSERT_EQ(p.y(), m.y) << n << " " << k;
      // The entry does store a z speed in the first piece, but the burst's update leaves z alone.
      ASSERT_EQ(p.z(), kS[2]) << n << " " << k;
      ASSERT_EQ(p.vx(), m.vx) << n << " " << k;
      ASSERT_EQ(p.vy(), m.vy) << n << " " << k;
      ASSERT_EQ(p.stretch_x(), m.sx) << n << " " << k;
      ASSERT_EQ(p.stretch_y(), m.sy) << n << " " << k;
      ASSERT_EQ(p.turn(), m.turn) << n << " " << k;
    }
  }
  EXPECT_TRUE(clamped) << "the pieces reach the floor within the burst's life";
  EXPECT_TRUE(live(burst));
  step();
  EXPECT_FALSE(live(burst)) << "the 33rd update ends it";
}

TEST_F(PuffStream, TheRenderQueuesTheDrawMirrored) {
  const EffectObject effect = spawn(1, 4, 4);
  const DrawQueueEntry entry = call::effect_63_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_63_appendGfx.address);
  // The expected key comes from queueing the same effect again with fixed arguments, so no key
  // value is written into the test.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// Two pieces of a burst: the colours and set-up list once, then per piece the scroll
// (the last steps added, the new ones from the turn against the motion's direction), the
// wraps, the placement, the camera, the stretch and turn, the window and the shape.
TEST_F(PuffStream, TheDrawScrollsEachPiecesTextureAndPlacesIt) {
  const EffectObject burst = spawn(2, 32, 32, 2.0f);
  // Cutting the part count limits the draw to the two pieces set up below, which keeps the
  // expected list short.
  burst.part_count() = 2;
  // The values cover both wraps and their absence: piece 0 takes u below 0 and piece 1 takes v
  // past 128, while u at 131 is left as it is.
  const struct {
    float u, v, du, dv, vx, vy, turn, sx, sy;
  } pieces[2] = {{-0.5f, 10.25f, 0.25f, 0.5f, 3.0f, 4.0f, 30.0f, 0.5f, 0.75f},
                 {130.0f, 128.5f, 1.0f, 0.0f, -2.0f, 0.0f, -90.0f, 1.0f, 1.0f}};
  for (int32_t k = 0; k < 2; ++k) {
    const Effect63Part p = part(burst, k);
    const auto& c = pieces[k];
    p.u() = c.u;
    p.v() = c.v;
    p.du() = c.du;
    p.dv() = c.dv;
    p.vx() = c.vx;
    p.vy() = c.vy;
    p.turn() = c.turn;
    p.stretch_x() = c.sx;
    p.stretch_y() = c.sy;
    p.x() = 5.0f * static_cast<float>(k + 1);
  }
  part(burst, 0).prim(0) = 0x1FF;  // the low byte 0xFF is drawn
  // The camera's matrix is loaded from this address, so it takes no matrix slot and its pointer
  // appears unchanged in the command.
  cameras(rdram, 0).billboard_matrix() = 0x80123400;
  const std::vector<gbi::Command> list = draw(burst);

  std::vector<gbi::Command> expected = opening(burst);
  expected.push_back({0xFA000000, 0xFF584637});
  expected.push_back({0xFB000000, 0x0B337BFF});
  expected.push_back({0xDE000000, kSetups[2]});
  // Piece 0: u -0.25 wraps to 127.75 (s 511), v 10.75 stays (t 43). Piece 1: u 131 stays
  // (s 524), v 128.5 wraps to 0.5 (t 2).
  const uint32_t st[2][2] = {{511, 43}, {524, 2}};
  // Each piece uses two slots, 2k for its placement and 2k + 1 for its own turn and stretch, with
  // the camera's matrix between them. The first load pushes and replaces, the other two multiply
  // in place, so the single pop at the end restores the stack.
  for (uint32_t k = 0; k < 2; ++k) {
    const uint32_t s = st[k][0], t = st[k][1];
    expected.push_back({0xDA380002, matrix_slot(2 * k)});
    expected.push_back({0xDA380001, 0x80123400});
    expected.push_back({0xDA380001, matrix_slot(2 * k + 1)});
    // The corners are (s, t) in quarter texels and (4s + 252, 4t + 60), each kept to 12 bits. For
    // piece 0, 511 and 43 give a second corner of 2296 and 232.
    expected.push_back({0xF2000000 | (s & 0xFFF) << 12 | (t & 0xFFF),
                        0x01000000 | ((4 * s + 252) & 0xFFF) << 12 | ((4 * t + 60) & 0xFFF)});
    expected.push_back({0xDE000000, kShapes[2]});
    expected.push_back({0xD8380002, 0x40});
  }
  EXPECT_EQ(list, expected);
  const float wrapped[2][2] = {{127.75f, 10.75f}, {131.0f, 0.5f}};
  for (int32_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const Effect63Part p = part(burst, k);
    const auto& c = pieces[k];
    // The draw writes the moved offsets back into the part, so every further draw scrolls the
    // texture again, even without an update in between.
    EXPECT_EQ(p.u(), wrapped[k][0]);
    EXPECT_EQ(p.v(), wrapped[k][1]);
    // The new steps are the sine and cosine of the turn minus the direction of motion. They are
    // stored after the old steps were used, so they take effect in the next draw.
    const float theta = c.turn - call::angle_to_point(rdram, 0.0f, 0.0f, c.vx, c.vy);
    EXPECT_EQ(p.du(), sin_deg(theta));
    EXPECT_EQ(p.dv(), cos_deg(theta));
  }
  // The placement: scale 2 at the piece; its own: turned 30 degrees, then stretched 0.5 by
  // 0.75.
  const FixedMatrix place(rdram, matrix_slot(2)), own(rdram, matrix_slot(1));
  // Slot 2 is the placement of piece 1, whose x was set to 5 x 2 = 10. The scale of 2 does not
  // multiply that position.
  EXPECT_NEAR(place.element(0, 0), 2.0f, 1e-3f);
  EXPECT_EQ(place.element(3, 0), 10.0f);
  EXPECT_EQ(place.element(3, 2), kS[2]);
  // The stretch factors follow the columns, 0.5 in column 0 and 0.75 in column 1, which shows that
  // the turn is applied before the stretch.
  EXPECT_NEAR(own.element(0, 0), 0.866f * 0.5f, 2e-3f);
  EXPECT_NEAR(own.element(0, 1), 0.5f * 0.75f, 2e-3f);
  EXPECT_NEAR(own.element(1, 0), -0.5f * 0.5f, 2e-3f);
  EXPECT_NEAR(own.element(1, 1), 0.866f * 0.75f, 2e-3f);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
}

TEST_F(PuffStream, APuffDrawsWithItsOwnListsAndAnyOtherKindAsABurstPiece) {
  const EffectObject puff = spawn(1, 4, 4);
  std::vector<gbi::Command> list = draw(puff);
  // Five commands come once: two of opening, two colours and the set-up list at index 4. Each
  // piece then adds six: three matrices, the window, the shape at index 9 and the pop.
  ASSERT_EQ(list.size(), 5u + 6u);
  EXPECT_EQ(list[4], (gbi::Command{0xDE000000, kSetups[1]}));
  EXPECT_EQ(list[9], (gbi::Command{0xDE000000, kShapes[1]}));
  fxlib::destroy_instance(rdram, puff);
  // The tables hold three entries, so kind 3 cannot index them directly and takes the burst's.
  const EffectObject odd = spawn(3, 4, 4);
  list = draw(odd);
  ASSERT_EQ(list.size(), 5u + 6u);
  EXPECT_EQ(list[4], (gbi::Command{0xDE000000, kSetups[2]}));
  EXPECT_EQ(list[9], (gbi::Command{0xDE000000, kShapes[2]}));
}

TEST_F(PuffStream, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(2, 32, 32);
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  size_t shapes = 0;
  // This draw goes through the frame's queue instead of a direct call; counting the calls to the
  // burst's shape gives one for each of its eight pieces.
  for (const gbi::Command& c : draw_frame())
    shapes += c == gbi::Command{0xDE000000, kShapes[2]} ? 1 : 0;
  EXPECT_EQ(shapes, 8u);
}

}  // namespace
}  // namespace puff_stream_test
}  // namespace game
