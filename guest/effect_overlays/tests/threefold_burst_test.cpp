// The threefold burst (effect 0x43) spawned through the effect system from its overlay on
// a test cartridge: its records by kind and size level, the updates along the progress
// curve and the distance table to the end, and its interface drawing: the pieces' list in
// place, the colours of each kind and frame, and the three turned copies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/threefold_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace threefold_burst_test {
namespace {

using guest::addr_t;

// The overlay's data, values of the test's own choosing.
uint32_t stage_list(uint32_t k) { return 0x09000100 + 0x10 * k; }
uint32_t kind_list(uint32_t k) { return 0x09000200 + 0x10 * k; }
const std::vector<uint8_t> kLives = {8, 12, 10};
const std::vector<uint8_t> kCurve = {0, 26, 52, 103, 154, 205, 230, 255, 255, 255, 255, 255, 255, 255, 255};
const std::vector<uint8_t> kDistance = {0, 5, 10, 20, 30, 36, 40, 42, 43, 44, 45, 46, 47, 48, 49};
const std::vector<uint8_t> kBrightness = {255, 240, 220, 200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 10};
constexpr float kX = 11.0f, kY = 22.0f, kZ = 33.0f;

uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r << 24 | g << 16 | b << 8 | a; }

class ThreefoldBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kThreefoldBurstEffectId, kThreefoldBurstSection.value, call::effect_43_main.address);
    for (uint32_t k = 0; k < kThreefoldBurstStages; ++k)
      overlay_word(data::threefold_burst_stage_lists.address + 4 * k, stage_list(k));
    for (uint32_t k = 0; k < kThreefoldBurstKinds; ++k)
      overlay_word(data::threefold_burst_kind_lists.address + 4 * k, kind_list(k));
    overlay_bytes(data::threefold_burst_lives.address, kLives);
    overlay_bytes(data::threefold_burst_progress.address, kCurve);
    overlay_bytes(data::threefold_burst_distance.address, kDistance);
    overlay_bytes(data::threefold_burst_brightness.address, kBrightness);  // its first byte ends the distances
  }
  EffectObject spawn(int32_t kind, int32_t level, float scale = 2.0f) {
    effects::spawn_effect_43(rdram, kind, kX, kY, kZ, scale, level);
    return EffectObject(rdram, static_cast<addr_t>(ctx.r2));
  }
  Effect43Data part(EffectObject effect, int32_t i) const { return effect_part<Effect43Data>(rdram, effect, i); }
  std::vector<uint32_t> draw_ui(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_43_render_ui(rdram, effect);
    return list_words();
  }
};

TEST_F(ThreefoldBurst, TheEntrySetsTheBurstAndItsPiecesOnTheRing) {
  const struct {
    int32_t kind, level, records;
    uint8_t a[3], b[3];
  } cases[] = {
      {0, 0, 7, {255, 255, 255}, {255, 255, 255}},
      {1, 1, 9, {255, 255, 0}, {255, 0, 0}},
      {2, 2, 11, {255, 255, 0}, {200, 255, 230}},
      {0, 3, 12, {255, 255, 255}, {255, 255, 255}},
      {1, -4, 1, {255, 255, 0}, {255, 0, 0}},
      {2, -9, 1, {255, 255, 0}, {200, 255, 230}},  // below the smallest level: the burst alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(c.kind, c.level, 1.5f);
    EXPECT_EQ(effect.address(), data::effect_instances(rdram, 0)) << "the instance comes back in v0";
    EXPECT_EQ(effect.effect_id(), kThreefoldBurstEffectId);
    ASSERT_EQ(effect.part_count(), c.records);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_43_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_43_render.address);
    EXPECT_EQ(slot.render_ui(), call::effect_43_render_ui.address);
    const Effect43Data burst = part(effect, 0);
    EXPECT_EQ(burst.kind(), c.kind);
    EXPECT_EQ(burst.x(), kX);
    EXPECT_EQ(burst.y(), kY);
    EXPECT_EQ(burst.z(), kZ);
    EXPECT_EQ(burst.scale(), 1.5f);
    EXPECT_EQ(burst.frames_left(), kLives[static_cast<size_t>(c.kind)]);
    EXPECT_EQ(burst.frame_counter(), 0);
    EXPECT_EQ(burst.progress(), 0.0f);
    EXPECT_EQ(burst.alpha(), 255);
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(burst.colour_a(k), c.a[k]);
      EXPECT_EQ(burst.colour_b(k), c.b[k]);
    }
    const int32_t pieces = c.records - 1;
    EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(static_cast<size_t>(pieces), 359));
    for (int32_t i = 1; i <= pieces; ++i) {
      SCOPED_TRACE(i);
      const Effect43Data p = part(effect, i);
      EXPECT_EQ(p.ring_angle(), static_cast<float>(360 * i / pieces));
      EXPECT_EQ(p.tilt(), static_cast<float>(testing::scripted_answer(359, static_cast<size_t>(i - 1))));
      EXPECT_EQ(p.kind(), 0);
      EXPECT_EQ(p.x(), 0.0f);
      EXPECT_EQ(p.y(), 0.0f);
      EXPECT_EQ(p.z(), 0.0f);
      EXPECT_EQ(p.word_10(), 0);
      EXPECT_EQ(p.word_14(), 0);
      EXPECT_EQ(p.word_20(), 0);
      EXPECT_EQ(p.alpha(), 255);
    }
    if (c.level == 1) {
      EXPECT_EQ(part(effect, 1).ring_angle(), 45.0f);
      EXPECT_EQ(part(effect, 8).ring_angle(), 360.0f);
    }
    call::free_effect_instance(rdram, effect);
  }
}

// Kind 0 (life 8): the counters 1 to 9, the progress and the distance of the frame before,
// the end on the ninth update.
TEST_F(ThreefoldBurst, TheUpdatesFollowTheCurveAndTheDistancesToTheEnd) {
  const EffectObject effect = spawn(0, 0);
  const Effect43Data burst = part(effect, 0);
  for (int32_t update = 1; update <= 8; ++update) {
    SCOPED_TRACE(update);
    step();
    ASSERT_TRUE(live(effect));
    const auto c = static_cast<size_t>(update - 1);
    EXPECT_EQ(burst.frames_left(), 8 - update);
    EXPECT_EQ(burst.frame_counter(), update);
    EXPECT_EQ(burst.progress(), static_cast<float>(kCurve[c]) / 256.0f);
    for (int32_t i = 1; i < 7; ++i) {
      EXPECT_EQ(part(effect, i).x(), static_cast<float>(kDistance[c]));
      EXPECT_EQ(part(effect, i).y(), 0.0f);
      EXPECT_EQ(part(effect, i).z(), 0.0f);
    }
  }
  step();
  EXPECT_FALSE(live(effect));
  EXPECT_EQ(burst.frame_counter(), 9) << "stored before the end";
}

// The whole list of a first draw (counter 0, stage 0, fraction 0) of a level-0 white burst.
TEST_F(ThreefoldBurst, TheDrawBuildsThePieceListInPlaceAndCallsItThreeTimes) {
  const EffectObject effect = spawn(0, 0);
  draw_effects_world(rdram);
  EXPECT_EQ(data::render_queue_count(rdram), 0) << "the world pass queues nothing";
  const std::vector<uint32_t> words = draw_ui(effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const addr_t h = testing::kEffectList + 3 * 8;  // after the opening and the billboard
  const addr_t e = h + 8 + 8 + 6 * 4 * 8;         // the end of the list: its kind's list, four per piece
  std::vector<uint32_t> expected = {
      0xE7000000, 0,          0xDB060024,  slot.graphics() - 0x80000000u, 0xDA380000, matrix_slot(0), 0xDE010000,
      e + 8,      0xDE000000, kind_list(0)};
  for (uint32_t i = 1; i <= 6; ++i) {
    for (const uint32_t w :
         {0xDE000000u, kind_list(0), 0xDA380000u, matrix_slot(i), 0xDE000000u, stage_list(0), 0xD8380002u, 0x40u})
      expected.push_back(w);
  }
  for (const uint32_t w :
       {0xDF000000u, 0u,          0xFA000000u,    0xFFFFFFFFu, 0xFB000000u, 0xFFFFFF00u, 0xDE000000u,
        h + 8,       0xDA380001u, matrix_slot(7), 0xDE000000u, h + 8,       0xDA380001u, matrix_slot(7),
        0xDE000000u, h + 8,       0xD8380002u,    0x40u,       0xE7000000u, 0u})
    expected.push_back(w);
  EXPECT_EQ(words, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 8) << "the billboard, one per piece, the turn";

  // The billboard: scaled by 2 at the centre; the turn: x onto y, y onto z, z onto x.
  const FixedMatrix board(rdram, matrix_slot(0)), turn(rdram, matrix_slot(7));
  EXPECT_NEAR(board.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(board.element(3, 0), kX, 1e-3f);
  EXPECT_NEAR(board.element(3, 2), kZ, 1e-3f);
  EXPECT_NEAR(turn.element(0, 1), 1.0f, 1e-3f);
  EXPECT_NEAR(turn.element(1, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(turn.element(2, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(turn.element(0, 0), 0.0f, 1e-3f);
}

// A piece moved out along x by its distance, tilted about y, then turned to its place on the ring.
TEST_F(ThreefoldBurst, APieceIsMovedOutTiltedAndTurnedToItsPlaceOnTheRing) {
  const EffectObject effect = spawn(0, 0);
  step(4);
  const Effect43Data p = part(effect, 2);
  ASSERT_EQ(p.x(), 20.0f);
  p.tilt() = 30.0f;
  draw_ui(effect);
  const FixedMatrix m(rdram, matrix_slot(2));
  const double r = 120.0 * std::numbers::pi / 180.0, t = 30.0 * std::numbers::pi / 180.0;
  // (the engine's rotations come from its sine table: a few hundredths off here)
  EXPECT_NEAR(m.element(3, 0), 20.0 * std::cos(t) * std::cos(r), 0.05);
  EXPECT_NEAR(m.element(3, 1), 20.0 * std::cos(t) * std::sin(r), 0.05);
  EXPECT_NEAR(m.element(3, 2), -20.0 * std::sin(t), 0.05);
}

// The colours of each kind and frame, the fraction of the stage as the environment alpha,
// and the last stage's tile command.
TEST_F(ThreefoldBurst, TheColoursFollowTheKindTheFrameAndTheStage) {
  struct Case {
    int32_t kind, counter;
    float progress;
    uint32_t prim, env;
    bool last_tile;
  };
  const Case cases[] = {
      {0, 3, 0.5f, rgba(255, 255, 255, 255), rgba(255, 255, 255, 128), false},
      {1, 0, 0.0f, rgba(255, 255 * 255 >> 8, 0, 255), rgba(255 * 255 >> 8, 0, 0, 0), false},
      {1, 5, 0.1f, rgba(255, 255 * 160 >> 8, 0, 255), rgba(255 * 160 >> 8, 0, 0, 128), false},
      {1, 14, 0.9f, rgba(255, 0, 0, 255), rgba(0, 0, 0, 128), true},
      {2, 4, 0.8f, rgba(0, 0, 0, 255), rgba(255, 255, 0, 0), true},
      {2, 7, 0.25f, rgba(255, 255, 0, 255), rgba(200, 255, 230, 64), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.counter);
    const EffectObject effect = spawn(c.kind, -4);  // no pieces: the list holds the kind's list alone
    part(effect, 0).frame_counter() = c.counter;
    part(effect, 0).progress() = c.progress;
    const std::vector<uint32_t> words = draw_ui(effect);
    const size_t tile = c.last_tile ? 2 : 0;  // the words of the last stage's tile command
    ASSERT_EQ(words.size(), 30 + tile) << "the opening, the billboard, the list of its kind's list alone, the calls";
    EXPECT_EQ(words[9], kind_list(static_cast<uint32_t>(c.kind)));
    if (c.last_tile) {
      EXPECT_EQ((std::vector<uint32_t>{words[10], words[11]}), (std::vector<uint32_t>{0xF2000000, 0x01000000}));
    }
    EXPECT_EQ(words[10 + tile], 0xDF000000u);
    EXPECT_EQ((std::vector<uint32_t>{words[12 + tile], words[13 + tile], words[14 + tile], words[15 + tile]}),
              (std::vector<uint32_t>{0xFA000000, c.prim, 0xFB000000, c.env}));
    call::free_effect_instance(rdram, effect);
  }
  // The stage's own list in the pieces' commands.
  const EffectObject effect = spawn(0, 0);
  part(effect, 0).progress() = 0.7f;
  const std::vector<uint32_t> words = draw_ui(effect);
  EXPECT_EQ(words[10 + 5], stage_list(3));
}

}  // namespace
}  // namespace threefold_burst_test
}  // namespace game
