// The keyframed sprite cluster (effect 0x5c) spawned through the effect system from its
// overlay on a test cartridge: the entry's record, the fade-in over eight frames, the
// life and the end request, and the draw: the camera-facing placement, the central
// sprite, and the row sprites by phase, shown from the start five phases a frame and
// hidden phase by phase as the life runs out, each placed from its own keyframe and
// sized and faded from row 0's.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/keyframed_cluster.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace keyframed_cluster_test {
namespace {

constexpr double kScaleUnit = 0.01;

// The keyframe of (row, phase) on this cartridge: x 3 row + phase - 10, y phase - row,
// scales 100 + phase and 200 + 10 row + phase, angle 5 phase + 45 row, opacity
// 255 - 10 phase.
struct Key {
  int8_t x, y;
  int16_t xs, ys, angle;
  uint8_t opacity;
};
Key key(int32_t row, int32_t phase) {
  return {static_cast<int8_t>(3 * row + phase - 10),  static_cast<int8_t>(phase - row),
          static_cast<int16_t>(100 + phase),          static_cast<int16_t>(200 + 10 * row + phase),
          static_cast<int16_t>(5 * phase + 45 * row), static_cast<uint8_t>(255 - 10 * phase)};
}

class KeyframedCluster : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kKeyframedClusterEffectId, kKeyframedClusterSection.value, call::effect_5c_main.address);
    put_table(keyframed_cluster_long_keys.address, 20);
    put_table(keyframed_cluster_short_keys.address, 11);
    for (int32_t k = 0; k < 8; ++k)
      overlay_word(data::keyframed_cluster_base_angles.address + 4 * static_cast<uint32_t>(k),
                   static_cast<uint32_t>(45 * k));
    overlay_double(data::keyframed_cluster_scale_unit.address, kScaleUnit);
  }
  void put_table(guest::addr_t at, int32_t phases) {
    for (int32_t row = 0; row < 3; ++row)
      for (int32_t phase = 0; phase < phases; ++phase) {
        const Key k = key(row, phase);
        const auto hi = [](int16_t v) { return static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8); };
        const auto lo = [](int16_t v) { return static_cast<uint8_t>(v); };
        overlay_bytes(at + 10 * static_cast<uint32_t>(row * phases + phase),
                      {static_cast<uint8_t>(k.x), static_cast<uint8_t>(k.y), hi(k.xs), lo(k.xs), hi(k.ys), lo(k.ys),
                       hi(k.angle), lo(k.angle), k.opacity, 0});
      }
  }
  EffectObject spawn(int32_t kind, int32_t duration) {
    return EffectObject(rdram, effects::spawn_effect_5c(rdram, kind, 10.0f, 20.0f, 30.0f, 2.0f, duration));
  }
  Effect5CData part(EffectObject effect) const { return effect_part<Effect5CData>(rdram, effect, 0); }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_5c_appendGfx(rdram, effect);
    return commands();
  }
  static size_t row_sprites(const std::vector<gbi::Command>& list) {
    size_t n = 0;
    for (const gbi::Command& c : list)
      n += c == gbi::Command{0xDE000000, 0x09000328} ? 1 : 0;
    return n;
  }
};

TEST_F(KeyframedCluster, TheEntryFillsTheRecord) {
  for (const auto& [duration, life] : {std::pair{30, 30}, std::pair{1, 1}, std::pair{0, 1000}, std::pair{-5, 1000}}) {
    SCOPED_TRACE(duration);
    const EffectObject effect = spawn(1, duration);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kKeyframedClusterEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect5CData p = part(effect);
    EXPECT_EQ(p.kind(), 1);
    EXPECT_EQ(p.life(), life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.prim_red(), 70);
    EXPECT_EQ(p.prim_green(), 180);
    EXPECT_EQ(p.prim_blue(), 255);
    EXPECT_EQ(p.env_red(), 255);
    EXPECT_EQ(p.env_green(), 255);
    EXPECT_EQ(p.env_blue(), 255);
    EXPECT_EQ(p.scale(), 2.0f);
    EXPECT_EQ(p.angle(), 0.0f);
    EXPECT_EQ(p.x_scale(), 1.0f);
    EXPECT_EQ(p.y_scale(), 1.0f);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_5c_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_5c_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// 63, 95, ..., 255 on ages 1 to 7; from age 8 the alpha is left as it is.
TEST_F(KeyframedCluster, TheUpdateFadesInOverEightFramesAndEndsWithTheLife) {
  const EffectObject effect = spawn(0, 10);
  const Effect5CData p = part(effect);
  for (int32_t age = 1; age <= 7; ++age) {
    step();
    EXPECT_EQ(p.alpha(), 32 * age + 31) << age;
    EXPECT_EQ(p.life(), 10 - age);
  }
  p.alpha() = 77;
  step();
  EXPECT_EQ(p.alpha(), 77) << "a holder's alpha stays from age 8";
  step(2);
  EXPECT_EQ(p.life(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(KeyframedCluster, AnUnlimitedClusterEnds16FramesAfterTheRequest) {
  const EffectObject effect = spawn(0, 0);
  step(20);
  EXPECT_EQ(part(effect).life(), 1000);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(part(effect).life(), 15);
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(KeyframedCluster, TheRenderQueuesAFacingTaskTenDeepMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 5);
  const DrawQueueEntry entry = call::effect_5c_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_5c_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// Age 0: only phase 0 passes 5 age >= phase, one sprite a row; the holder's colours,
// angle and scales reach the commands.
TEST_F(KeyframedCluster, AtAgeZeroEachRowShowsItsPhaseZeroSprite) {
  const EffectObject effect = spawn(0, 0);
  const Effect5CData p = part(effect);
  cameras(rdram, 0).billboard_matrix() = 0x80123400;
  p.prim_red() = 2;
  p.prim_green() = 3;
  p.prim_blue() = 0x104;
  p.env_red() = 80;
  p.env_green() = 81;
  p.env_blue() = 82;
  p.alpha() = 0x1FF;
  p.angle() = 90.0f;
  p.x_scale() = 3.0f;
  p.y_scale() = 0.5f;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, 0x80123400});
  expected.push_back({0xDE000000, 0x09000280});
  expected.push_back({0xDA380000, matrix_slot(1)});
  expected.push_back({0xFB000000, 0x505152FF});
  expected.push_back({0xFA000000, 0x020304FF});
  expected.push_back({0xDE000000, 0x09000348});
  for (uint32_t row = 0; row < 3; ++row) {
    expected.push_back({0xDA380000, matrix_slot(2 + row)});
    expected.push_back({0xFA000000, 0x020304FD});  // 0x1FF x 255 >> 8 = 0x1FD
    expected.push_back({0xDE000000, 0x09000328});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(draw(effect), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 5);

  const FixedMatrix placed(rdram, matrix_slot(0));
  EXPECT_EQ(placed.element(0, 0), 2.0f);
  EXPECT_EQ(placed.element(3, 0), 10.0f);
  EXPECT_EQ(placed.element(3, 1), 20.0f);
  EXPECT_EQ(placed.element(3, 2), 30.0f);
  // The central sprite: stretched (3, 0.5), then a quarter turn about the view axis.
  const FixedMatrix centre(rdram, matrix_slot(1));
  EXPECT_NEAR(centre.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(centre.element(0, 1), 3.0f, 1e-3f);
  EXPECT_NEAR(centre.element(1, 0), -0.5f, 1e-3f);
  EXPECT_NEAR(centre.element(1, 1), 0.0f, 1e-3f);
  // Row 1 at phase 0: turned by base 45 + its own 45, sized from row 0's scales
  // (100, 200) x 0.01, at its own offset (3 - 10, -1 + 10).
  const FixedMatrix row1(rdram, matrix_slot(3));
  EXPECT_NEAR(row1.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(row1.element(0, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(row1.element(1, 0), -1.0f, 1e-3f);
  EXPECT_NEAR(row1.element(1, 1), 0.0f, 1e-3f);
  EXPECT_EQ(row1.element(3, 0), -7.0f);
  EXPECT_EQ(row1.element(3, 1), 9.0f);
  EXPECT_EQ(row1.element(3, 2), 0.0f);
}

// How many row sprites show: five more phases a frame at the start, every phase from
// age 4 (20 phases) or 2 (11 phases), and as the life falls only phases at or above
// n - 1 - life.
TEST_F(KeyframedCluster, TheRowSpritesShowByPhaseAgeAndLife) {
  const struct {
    int32_t kind, age, life;
    size_t sprites;
  } cases[] = {
      {0, 0, 1000, 3},
      {0, 1, 1000, 9},
      {0, 2, 1000, 18},
      {0, 3, 1000, 24},
      {0, 4, 1000, 30},
      {1, 1, 1000, 9},
      {1, 2, 1000, 15},
      {7, 9, 1000, 15},
      // Age 10, 20 phases: phases 10, 12, ..., 18, 0, 2, ..., 8; life 5 keeps 14, 16, 18.
      {0, 10, 5, 9},
      {0, 10, 0, 0},
      {0, 11, 0, 3},
      {0, 19, 0, 3},  // odd ages reach phase 19
      {0, 10, 19, 30},
      {0, 10, 18, 27},
  };
  const EffectObject effect = spawn(0, 0);
  const Effect5CData p = part(effect);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.age << " " << c.life);
    p.kind() = c.kind;
    p.age() = c.age;
    p.life() = c.life;
    const std::vector<gbi::Command> list = draw(effect);
    EXPECT_EQ(row_sprites(list), c.sprites);
    EXPECT_EQ(data::matrix_slot_count(rdram), 2 + c.sprites) << "one matrix per sprite";
  }
}

// Kind 1 reads the 11-phase table: at age 13 sprite j of row 2 stands at phase
// (13 + 2 j) mod 11, faded by row 0's opacity there.
TEST_F(KeyframedCluster, TheOtherKindsReadTheShortTable) {
  const EffectObject effect = spawn(1, 0);
  const Effect5CData p = part(effect);
  p.age() = 13;
  const std::vector<gbi::Command> list = draw(effect);
  ASSERT_EQ(row_sprites(list), 15u);
  // The fourth sprite drawn is j = 1, row 0: phase 4, opacity 215: 255 x 215 >> 8 = 214.
  std::vector<uint32_t> alphas;
  for (size_t k = 0; k + 1 < list.size(); ++k)
    if (list[k + 1] == gbi::Command{0xDE000000, 0x09000328})
      alphas.push_back(list[k].w1 & 0xFF);
  ASSERT_EQ(alphas.size(), 15u);
  for (int32_t j = 0; j < 5; ++j)
    for (int32_t row = 0; row < 3; ++row) {
      const int32_t phase = (13 + 2 * j) % 11;
      EXPECT_EQ(alphas[static_cast<size_t>(3 * j + row)], (255u * (255u - 10u * static_cast<uint32_t>(phase))) >> 8)
          << j << " " << row;
    }
  EXPECT_EQ(alphas[3], 214u);
  // Row 2 of j = 0 (phase 2): its own offset (6 + 2 - 10, 2 - 2 + 10).
  const FixedMatrix m(rdram, matrix_slot(2 + 2));
  EXPECT_EQ(m.element(3, 0), -2.0f);
  EXPECT_EQ(m.element(3, 1), 10.0f);
}

}  // namespace
}  // namespace keyframed_cluster_test
}  // namespace game
