// The converging sparks (effect 0x47) spawned through the effect system from their
// overlay at its own cartridge range: the colours by kind, the life that lasts at 100,
// the sparks' start angles and distances, fifty updates against a model of their closing
// in, brightening, shrinking and turning, and the draw: the camera-facing group and each
// spark still on its way scaled at its offset.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/converging_sparks.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace converging_sparks_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kLists[2] = {0x09000300, 0x09000380};
constexpr double kBaseSize = 0.375;

class ConvergingSparks : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kConvergingSparksEffectId, kConvergingSparksSection.value, call::effect_47_main.address);
    overlay_word(data::converging_sparks_lists.address, kLists[0]);
    overlay_word(data::converging_sparks_lists.address + 4, kLists[1]);
    overlay_double(data::converging_sparks_base_size.address, kBaseSize);
  }
  EffectObject spawn(int32_t kind, int32_t life, int32_t index = 0) {
    const guest::addr_t v0 = effects::spawn_effect_47(rdram, kind, 10.0f, 20.0f, 30.0f, 1.0f, life);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(v0, effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect47Data record(EffectObject effect, int32_t i) const { return effect_part<Effect47Data>(rdram, effect, i); }
};

TEST_F(ConvergingSparks, TheEntryColoursThePointByKindAndSpreadsTheSparks) {
  const struct {
    int32_t kind, life, kept_life;
    int32_t prim[3], env[3];
  } cases[] = {
      {0, 5, 5, {255, 0, 255}, {255, 255, 255}},
      {1, 0, 100, {255, 20, 33}, {50, 20, 10}},
      {2, -1, 100, {255, 20, 33}, {50, 20, 10}},
      {-3, 150, 150, {255, 20, 33}, {50, 20, 10}},
  };
  const float distances[30] = {0,  3,  6,  10, 13, 16, 20, 23, 26, 30, 33, 36, 40, 43, 46,
                               50, 53, 56, 60, 63, 66, 70, 73, 76, 80, 83, 86, 90, 93, 96};
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.life, index++);
    EXPECT_EQ(effect.effect_id(), kConvergingSparksEffectId);
    EXPECT_EQ(effect.part_count(), 31);
    const Effect47Data point = record(effect, 0);
    EXPECT_EQ(point.kind(), c.kind);
    EXPECT_EQ(point.life(), c.kept_life);
    EXPECT_EQ(point.frame_counter(), 0);
    EXPECT_EQ(point.x(), 10.0f);
    EXPECT_EQ(point.y(), 20.0f);
    EXPECT_EQ(point.z(), 30.0f);
    EXPECT_EQ(point.prim_red(), c.prim[0]);
    EXPECT_EQ(point.prim_green(), c.prim[1]);
    EXPECT_EQ(point.prim_blue(), c.prim[2]);
    EXPECT_EQ(point.env_red(), c.env[0]);
    EXPECT_EQ(point.env_green(), c.env[1]);
    EXPECT_EQ(point.env_blue(), c.env[2]);
    for (int32_t i = 1; i <= 30; ++i) {
      SCOPED_TRACE(i);
      const Effect47Data spark = record(effect, i);
      EXPECT_EQ(spark.unused(), 0);
      EXPECT_EQ(spark.first_angle(), static_cast<float>(108 * (i - 1)));
      EXPECT_EQ(spark.second_angle(), 0.0f);
      EXPECT_EQ(spark.distance(), distances[i - 1]);
    }
  }
  const EffectCodeSlot slot(rdram, EffectObject(rdram, data::effect_instances(rdram, 0)).code_slot());
  EXPECT_EQ(slot.update(), call::effect_47_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_47_render.address);
}

// A model of each spark: its offset from the two angles at the distance before the move,
// its alpha from that distance (255 from 50 in), its size the distance / 80 plus the base,
// the close-in by 2 (i & 3) + 2 and the arrival that hides it, and the angles' turns.
TEST_F(ConvergingSparks, EachSparkClosesInBrightensShrinksAndVanishesOnArrival) {
  const EffectObject effect = spawn(0, 0);
  struct Model {
    float a, b, d, size;
  } model[31];
  for (int32_t i = 1; i <= 30; ++i)
    model[i] = {record(effect, i).first_angle(), 0.0f, record(effect, i).distance(), 0.0f};
  for (int32_t update = 1; update <= 50; ++update) {
    SCOPED_TRACE(update);
    step(1);
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(record(effect, 0).life(), 100);
    EXPECT_EQ(record(effect, 0).frame_counter(), update);
    const bool odd = update % 2 == 1;
    for (int32_t i = 1; i <= 30; ++i) {
      SCOPED_TRACE(i);
      Model& m = model[i];
      const Effect47Data spark = record(effect, i);
      const float p = sin_deg(m.a), q = cos_deg(m.a), u = sin_deg(m.b), v = cos_deg(m.b);
      EXPECT_EQ(spark.x(), m.d * p * v);
      EXPECT_EQ(spark.y(), m.d * q * v);
      EXPECT_EQ(spark.z(), m.d * u);
      const auto alpha = static_cast<int32_t>((100.0f - m.d) * 255.0f * 2.0f / 100.0f);
      EXPECT_EQ(spark.alpha(), alpha > 255 ? 255 : alpha);
      const float step = static_cast<float>(2 * (i % 4) + 2);
      if (m.d < step) {
        m.d = 0.0f;
        m.size = 0.0f;
      } else {
        m.size = static_cast<float>(m.d / 80.0f + kBaseSize);
        m.d -= step;
      }
      EXPECT_EQ(spark.distance(), m.d);
      EXPECT_EQ(spark.size(), m.size);
      m.a += odd ? 5.0f : 2.0f;
      m.b += odd ? 2.0f : 5.0f;
      EXPECT_EQ(spark.first_angle(), m.a);
      EXPECT_EQ(spark.second_angle(), m.b);
    }
    if (update == 1) {
      EXPECT_EQ(record(effect, 1).size(), 0.0f) << "the spark at the point vanishes at once";
    }
    if (update == 16) {
      EXPECT_EQ(record(effect, 30).distance(), 0.0f) << "96 less 16 steps of 6";
      EXPECT_NE(record(effect, 30).size(), 0.0f);
    }
    if (update == 17) {
      EXPECT_EQ(record(effect, 30).size(), 0.0f);
    }
  }
  EXPECT_EQ(record(effect, 17).alpha(), 255) << "a spark from 50 in is at full alpha";
}

TEST_F(ConvergingSparks, TheAlphaOfTheFarthestSparkOnItsFirstUpdate) {
  const EffectObject effect = spawn(1, 0);
  step(1);
  EXPECT_EQ(record(effect, 30).alpha(), 20) << "(100 - 96) x 255 x 2 / 100";
  EXPECT_EQ(record(effect, 16).alpha(), 255) << "50 in";
}

TEST_F(ConvergingSparks, ALifeOfFiveEndsInTheSixthUpdateAndAnEndlessOneNeverCountsDown) {
  const EffectObject brief = spawn(0, 5, 0);
  const EffectObject endless = spawn(0, -1, 1);
  for (int32_t left = 4; left >= 0; --left) {
    step(1);
    EXPECT_EQ(record(brief, 0).life(), left);
  }
  step(1);
  EXPECT_FALSE(live(brief));
  EXPECT_TRUE(live(endless));
  EXPECT_EQ(record(endless, 0).life(), 100);
  request_end(endless);
  step(3);
  EXPECT_TRUE(live(endless)) << "the update takes no end request";
}

TEST_F(ConvergingSparks, TheRenderQueuesItsTaskMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 0);
  const DrawQueueEntry entry = call::effect_47_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_47_appendGfx.address);
}

// After the first update sparks 1 to 3 (0, 3 and 6 out, closing in by 4, 6 and 8) have
// arrived; sparks 4 to 30 are drawn in order, each with
// its alpha, scaled at its offset under the group's loaded matrix.
TEST_F(ConvergingSparks, TheDrawLoadsTheGroupAndScalesEachSparkStillOnItsWay) {
  const EffectObject effect = spawn(1, 0);
  step(1);
  cameras(rdram, 0).yaw() = 180.0f;
  record(effect, 0).env_red() = 0x132;  // the low byte
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDE000000, 0x09000080});
  expected.push_back({0xFB000000, 0x32140A00});
  uint32_t slot = 1;
  for (uint32_t i = 4; i <= 30; ++i, ++slot) {
    const auto alpha = static_cast<uint32_t>(record(effect, static_cast<int32_t>(i)).alpha());
    expected.push_back({0xFA000000, 0xFF142100 | alpha});
    expected.push_back({0xDA380000, matrix_slot(slot)});
    expected.push_back({0xDE000000, kLists[i & 1]});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(list, expected);

  const FixedMatrix group(rdram, matrix_slot(0));
  EXPECT_NEAR(group.element(0, 0), -1.0f, 1e-3f) << "turned half round to the camera";
  EXPECT_EQ(group.element(3, 0), 10.0f);
  EXPECT_EQ(group.element(3, 2), 30.0f);
  const Effect47Data spark = record(effect, 10);
  const FixedMatrix m(rdram, matrix_slot(7));
  EXPECT_NEAR(m.element(0, 0), spark.size(), 1e-4f);
  EXPECT_NEAR(m.element(2, 2), spark.size(), 1e-4f);
  EXPECT_NEAR(m.element(3, 0), spark.x(), 1e-3f);
  EXPECT_NEAR(m.element(3, 1), spark.y(), 1e-3f);
  EXPECT_NEAR(m.element(3, 2), spark.z(), 1e-3f);
}

}  // namespace
}  // namespace converging_sparks_test
}  // namespace game
