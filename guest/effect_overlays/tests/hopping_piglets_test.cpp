// The lil piglets (effect 0x7c) spawned through the effect system from their overlay on a
// test cartridge: eleven standing, hidden piglets at the origin; requests taken at once in
// idle, standing and small hops and only where a cycle ends in turns and the larger hops;
// the hops' heights and the poses from the overlay's table; no end by life or request;
// and the draw: the look-at records, one matrix a visible piglet, the lists by type and
// pose, and the grey pulse of types 8 and 9.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/hopping_piglets.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace hopping_piglets_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint8_t kPoses[4] = {0, 1, 2, 1};
uint32_t body_list(int32_t k) { return 0x09001000u + 0x100u * static_cast<uint32_t>(k); }
uint32_t type_list(int32_t t) { return 0x09000100u + 0x10u * static_cast<uint32_t>(t); }

class HoppingPiglets : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kHoppingPigletsEffectId, kHoppingPigletsSection.value, 0xE0114000, call::lil_piglet_main.address);
    for (int32_t k = 0; k < 30; ++k)
      overlay_word(data::lil_piglet_body_lists.address + 4u * static_cast<uint32_t>(k), body_list(k));
    for (int32_t t = 0; t < 10; ++t)
      overlay_word(data::lil_piglet_type_lists.address + 4u * static_cast<uint32_t>(t), type_list(t));
    overlay_bytes(data::lil_piglet_poses.address, {kPoses[0], kPoses[1], kPoses[2], kPoses[3]});
  }
  EffectObject spawn() { return EffectObject(rdram, effects::spawn_lil_piglet(rdram, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0)); }
  LilPigletPart part(EffectObject effect) const { return effect_part<LilPigletPart>(rdram, effect, 0); }
  void ask(const LilPigletPart& p, int32_t i, uint8_t behaviour) const {
    p.requested(i) = behaviour;
    p.flags(i) |= kPigletRequest;
  }
};

TEST_F(HoppingPiglets, TheEntryMakesElevenHiddenStandingPigletsAtTheOrigin) {
  const EffectObject effect = spawn();
  ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
  EXPECT_EQ(effect.effect_id(), kHoppingPigletsEffectId);
  EXPECT_EQ(effect.part_count(), 1);
  const LilPigletPart p = part(effect);
  EXPECT_EQ(p.unused(), 1000);
  EXPECT_EQ(p.frames(), 0);
  for (int32_t i = 0; i < kPiglets; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.flags(i), 0);
    EXPECT_EQ(p.x(i), 0.0f);
    EXPECT_EQ(p.y(i), 0.0f);
    EXPECT_EQ(p.z(i), 0.0f);
    EXPECT_EQ(p.heading(i), 0.0f);
    EXPECT_EQ(p.behaviour(i), 1);
    EXPECT_EQ(p.pose(i), 1);
    EXPECT_EQ(p.hop(i), 0.0f);
    EXPECT_EQ(p.timer(i), 0);
  }
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::lil_piglet_update.address);
  EXPECT_EQ(slot.render_world(), call::lil_piglet_render.address);
}

// One piglet as the behaviour table tells it, apart from the effect's code.
struct PigletModel {
  uint8_t behaviour = 1, pose = 1;
  int8_t timer = 0;
  float hop = 0.0f, heading = 0.0f;
  bool asked = false;
  uint8_t requested = 0;
  template <class Sin>
  void step(Sin sin_deg) {
    const int32_t c = timer;
    bool free = behaviour <= 2;
    if (behaviour == 1)
      pose = 1;
    if (behaviour >= 2)
      pose = kPoses[c % 4];
    const int32_t end = behaviour == 2 || behaviour == 4 ? 9 : 36;
    if (behaviour == 2 || behaviour == 4)
      hop = (behaviour == 2 ? 2.0f : 4.0f) * sin_deg(static_cast<float>(20 * c));
    else if (behaviour == 3)
      heading += sin_deg(static_cast<float>(10 * c));
    else if (behaviour >= 5)
      hop = 12.0f * sin_deg(static_cast<float>(5 * c));
    if (behaviour >= 2 && c >= end) {
      if (behaviour != 3)
        hop = 0.0f;
      timer = 0;
      free = true;
    }
    timer = static_cast<int8_t>(timer + 1);
    if (free && asked) {
      asked = false;
      timer = 0;
      behaviour = requested;
    }
  }
};

TEST_F(HoppingPiglets, EachBehaviourRunsItsCycleAndTakesRequestsWhereTheTableAllowsThem) {
  const EffectObject effect = spawn();
  const LilPigletPart p = part(effect);
  // Piglet i asks for behaviour want[i] at once; 7 is a big hop, 0 idle; piglet 5 stays standing.
  const uint8_t want[] = {2, 3, 4, 7, 0};
  std::vector<PigletModel> model(kPiglets);
  for (int32_t i = 0; i < 5; ++i) {
    ask(p, i, want[i]);
    model[static_cast<size_t>(i)].asked = true;
    model[static_cast<size_t>(i)].requested = want[i];
  }
  const auto sin = [&](float a) { return sin_deg(a); };
  step();
  for (auto& m : model)
    m.step(sin);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(p.behaviour(i), want[i]) << "standing piglets take the request in the same update";
    EXPECT_EQ(p.timer(i), 0) << i;
    EXPECT_EQ(p.flags(i) & kPigletRequest, 0) << i;
  }
  // By hand: the small hop's first steps, from timer 0, and its cycle's end at timer 9.
  step();
  EXPECT_EQ(p.hop(0), 0.0f);
  EXPECT_EQ(p.pose(0), kPoses[0]);
  EXPECT_EQ(p.timer(0), 1);
  step();
  EXPECT_EQ(p.hop(0), 2.0f * sin_deg(20.0f));
  EXPECT_EQ(p.pose(0), kPoses[1]);
  EXPECT_EQ(p.hop(2), 4.0f * sin_deg(20.0f)) << "the medium hop, twice as high";
  EXPECT_EQ(p.hop(3), 12.0f * sin_deg(5.0f)) << "the big hop, slower";
  EXPECT_EQ(p.heading(1), sin_deg(0.0f) + sin_deg(10.0f));
  for (auto& m : model) {
    m.step(sin);
    m.step(sin);
  }

  // The requests of the middle: piglet 0 (small hop) at its 5th timer frame, piglet 1
  // (turn) and piglet 2 (medium hop) at once, each for a stand.
  for (int32_t frame = 4; frame <= 120; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 8) {
      for (int32_t i : {0, 1, 2}) {
        ask(p, i, 1);
        model[static_cast<size_t>(i)].asked = true;
        model[static_cast<size_t>(i)].requested = 1;
      }
    }
    step();
    for (auto& m : model)
      m.step(sin);
    for (int32_t i = 0; i < kPiglets; ++i) {
      const PigletModel& m = model[static_cast<size_t>(i)];
      ASSERT_EQ(p.behaviour(i), m.behaviour) << i;
      ASSERT_EQ(p.pose(i), m.pose) << i;
      ASSERT_EQ(p.timer(i), m.timer) << i;
      ASSERT_EQ(p.hop(i), m.hop) << i;
      ASSERT_EQ(p.heading(i), m.heading) << i;
      ASSERT_EQ((p.flags(i) & kPigletRequest) != 0, m.asked) << i;
    }
    if (frame == 8) {
      EXPECT_EQ(p.behaviour(0), 1) << "the small hop is broken off at once";
    }
    if (frame == 9) {
      EXPECT_EQ(p.behaviour(2), 4) << "the medium hop waits for its cycle's end";
    }
    if (frame == 10) {
      EXPECT_EQ(p.behaviour(2), 4);
      EXPECT_EQ(p.hop(2), 4.0f * sin_deg(160.0f)) << "timer 8, one before the end";
    }
    if (frame == 11) {
      EXPECT_EQ(p.behaviour(2), 1) << "taken in the update that ends the cycle";
      EXPECT_EQ(p.hop(2), 0.0f) << "the hop is back on the ground";
    }
  }
  EXPECT_EQ(p.behaviour(1), 1) << "the turn took the stand at the end of its 36 frames";
  EXPECT_EQ(p.frames(), 120);
  EXPECT_EQ(p.behaviour(3), 7);
  // The standing piglet's timer wraps past 127 unused.
  EXPECT_EQ(p.timer(5), 120);
  step(10);
  EXPECT_EQ(p.timer(5), -126);
  EXPECT_EQ(p.pose(5), 1);
}

TEST_F(HoppingPiglets, NeitherLifeNorTheEndRequestEndsThePiglets) {
  const EffectObject effect = spawn();
  request_end(effect);
  step(1200);
  EXPECT_TRUE(live(effect));
  EXPECT_TRUE(end_requested(effect)) << "the update leaves the request alone";
  EXPECT_EQ(part(effect).frames(), 1200);
}

TEST_F(HoppingPiglets, TheDrawPlacesEachVisiblePigletWithItsListsAndPulsesTypesEightAndNine) {
  const EffectObject effect = spawn();
  const LilPigletPart p = part(effect);
  step();  // frame counter 1: the pulse starts at 30 degrees
  const struct {
    int32_t i;
    uint8_t type, pose;
    float x, y, z, hop, heading;
    bool visible;
  } piglets[] = {
      {0, 8, 0, 10.0f, 2.0f, -30.0f, 3.0f, 180.0f, true},
      {1, 9, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false},  // hidden, but the phase still passes it
      {2, 9, 2, -5.0f, 0.0f, 7.0f, 0.0f, 90.0f, true},
      {5, 3, 2, 1.0f, 1.0f, 1.0f, 0.5f, 180.0f, true},
  };
  for (const auto& g : piglets) {
    p.flags(g.i) = g.visible ? kPigletVisible : 0;
    p.type(g.i) = g.type;
    p.pose(g.i) = g.pose;
    p.x(g.i) = g.x;
    p.y(g.i) = g.y;
    p.z(g.i) = g.z;
    p.hop(g.i) = g.hop;
    p.heading(g.i) = g.heading;
  }
  const std::vector<gbi::Command> got = draw_frame();
  std::vector<gbi::Command> want = opening(effect);
  want.push_back(gbi::call_list(0x09002D70));
  want.push_back({0xDC08000A, testing::kEffectPool});
  want.push_back({0xDC08030A, testing::kEffectPool + 0x10});
  // 63 + 63 sin(30 + 20 i): piglet 0 at 30 degrees (94.5), piglet 2 at 70 (122.2).
  const uint32_t grey0 = 94, grey2 = 122;
  want.push_back(gbi::matrix(gbi::kMatrixLoad, matrix_slot(0)));
  want.push_back(gbi::call_list(type_list(8)));
  want.push_back({0xFA000000, grey0 << 24 | grey0 << 16 | grey0 << 8});
  want.push_back(gbi::call_list(body_list(24)));
  want.push_back(gbi::pop_matrix(1));
  want.push_back(gbi::matrix(gbi::kMatrixLoad, matrix_slot(1)));
  want.push_back(gbi::call_list(type_list(9)));
  want.push_back({0xFA000000, grey2 << 24 | grey2 << 16 | grey2 << 8});
  want.push_back(gbi::call_list(body_list(29)));
  want.push_back(gbi::pop_matrix(1));
  want.push_back(gbi::matrix(gbi::kMatrixLoad, matrix_slot(2)));
  want.push_back(gbi::call_list(type_list(3)));
  want.push_back(gbi::call_list(body_list(11)));
  want.push_back(gbi::pop_matrix(1));
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].w0, want[k].w0) << k;
    EXPECT_EQ(got[k].w1, want[k].w1) << k;
  }
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  // Heading 180 turns by 0: the piglet stands at its place, lifted by its hop.
  const FixedMatrix first(rdram, matrix_slot(0));
  EXPECT_NEAR(first.element(0, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(first.element(3, 0), 10.0f, 1e-3f);
  EXPECT_NEAR(first.element(3, 1), 5.0f, 1e-3f);
  EXPECT_NEAR(first.element(3, 2), -30.0f, 1e-3f);
  // Heading 90 turns it a quarter about the vertical.
  const FixedMatrix second(rdram, matrix_slot(1));
  EXPECT_NEAR(second.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(second.element(0, 2)), 1.0f, 1e-3f);
  EXPECT_NEAR(second.element(3, 0), -5.0f, 1e-3f);
  EXPECT_NEAR(second.element(3, 2), 7.0f, 1e-3f);
}

}  // namespace
}  // namespace hopping_piglets_test
}  // namespace game
