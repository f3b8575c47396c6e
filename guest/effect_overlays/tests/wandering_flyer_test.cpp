// The wandering flyer (effect 0x55) spawned through the effect system from its overlay at
// its own cartridge range: the entry at home, the targets round home drawn in order and
// the straight flight at one unit a frame, the fallbacks when the target is where it is,
// the looping phase, the end request's 900 frames and the dimming, and the draw: the
// figure bobbing by its phase, turned to its heading, scaled down, with the phase's
// vertex block.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/wandering_flyer.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace wandering_flyer_test {
namespace {

constexpr uint32_t kKindList0 = 0x09000600;

class WanderingFlyer : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kWanderingFlyerEffectId, kWanderingFlyerSection.value, call::effect_55_main.address);
    for (uint32_t k = 0; k < 11; ++k)
      overlay_word(data::wandering_flyer_lists.address + 4 * k, kKindList0 + 0x20 * k);
    std::vector<uint8_t> bobs;
    for (int32_t f = 0; f < 28; ++f)
      bobs.push_back(static_cast<uint8_t>(f - 10));
    overlay_bytes(data::wandering_flyer_bobs.address, bobs);
  }
  EffectObject spawn(int32_t kind = 0, int32_t index = 0) {
    const guest::addr_t v0 = effects::spawn_effect_55(rdram, kind, 100.0f, 10.0f, -40.0f);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(v0, effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect55Data record(EffectObject effect) const { return effect_part<Effect55Data>(rdram, effect, 0); }

  struct Flight {
    float vx, vy, vz, heading;
  };
  // The unit vector along (dx, dy, dz) and the heading of (-vx, vz) from the origin.
  Flight flight(float dx, float dy, float dz) {
    const float inverse = 1.0f / std::sqrt(dx * dx + dy * dy + dz * dz);
    const Flight f{dx * inverse, dy * inverse, dz * inverse, 0.0f};
    return {f.vx, f.vy, f.vz, call::angle_to_point(rdram, 0.0f, 0.0f, -f.vx, f.vz)};
  }
};

TEST_F(WanderingFlyer, TheEntryPutsTheFlyerAtHomeWithItsCircleAndHeight) {
  for (const int32_t kind : {0, 4}) {
    const EffectObject effect = spawn(kind, kind == 0 ? 0 : 1);
    EXPECT_EQ(effect.effect_id(), kWanderingFlyerEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect55Data d = record(effect);
    EXPECT_EQ(d.kind(), kind);
    EXPECT_EQ(d.life(), 1000);
    EXPECT_EQ(d.age(), 0);
    EXPECT_EQ(d.x(), 100.0f);
    EXPECT_EQ(d.y(), 10.0f);
    EXPECT_EQ(d.z(), -40.0f);
    EXPECT_EQ(d.home_x(), 100.0f);
    EXPECT_EQ(d.home_y(), 10.0f);
    EXPECT_EQ(d.home_z(), -40.0f);
    EXPECT_EQ(d.fade_level(), 255);
    EXPECT_EQ(d.phase(), 0);
    EXPECT_EQ(d.countdown(), 0);
    EXPECT_EQ(d.radius(), 50.0f);
    EXPECT_EQ(d.height_range(), 30.0f);
  }
  const EffectCodeSlot slot(rdram, EffectObject(rdram, data::effect_instances(rdram, 0)).code_slot());
  EXPECT_EQ(slot.update(), call::effect_55_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_55_render.address);
}

// The scripted draws answer n / 2 + the draws before: the first target at 179 degrees,
// 16 above home, with a countdown of 52 + 10; the flyer moves one unit on that same update
// and retargets on the 63rd (182 degrees, 19 up, countdown 65).
TEST_F(WanderingFlyer, TheFlyerHeadsStraightForATargetRoundHomeAndRetargetsWhenItsCountdownRunsOut) {
  const EffectObject effect = spawn();
  const Effect55Data d = record(effect);
  step(1);
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{359, 30, 100}));
  EXPECT_EQ(d.countdown(), 62);
  Flight f = flight((100.0f + 50.0f * sin_deg(179.0f)) - 100.0f, (10.0f + 16.0f) - 10.0f,
                    (-40.0f + 50.0f * cos_deg(179.0f)) - -40.0f);
  EXPECT_EQ(d.velocity_x(), f.vx);
  EXPECT_EQ(d.velocity_y(), f.vy);
  EXPECT_EQ(d.velocity_z(), f.vz);
  EXPECT_EQ(d.heading(), f.heading);
  float x = 100.0f + f.vx, y = 10.0f + f.vy, z = -40.0f + f.vz;
  EXPECT_EQ(d.x(), x);
  EXPECT_EQ(d.y(), y);
  EXPECT_EQ(d.z(), z);
  EXPECT_EQ(d.phase(), 3);

  for (int32_t update = 2; update <= 62; ++update) {
    step(1);
    x += f.vx;
    y += f.vy;
    z += f.vz;
  }
  EXPECT_EQ(d.countdown(), 1);
  EXPECT_EQ(d.x(), x);
  EXPECT_EQ(d.y(), y);
  EXPECT_EQ(d.z(), z);
  EXPECT_EQ(testing::rand_asked().size(), 3u);
  step(1);
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{359, 30, 100, 359, 30, 100}));
  EXPECT_EQ(d.countdown(), 65);
  const float tx = 100.0f + 50.0f * sin_deg(182.0f), ty = 10.0f + 19.0f, tz = -40.0f + 50.0f * cos_deg(182.0f);
  f = flight(tx - x, ty - y, tz - z);
  EXPECT_EQ(d.velocity_x(), f.vx);
  EXPECT_EQ(d.velocity_y(), f.vy);
  EXPECT_EQ(d.velocity_z(), f.vz);
  EXPECT_EQ(d.heading(), f.heading);
  EXPECT_EQ(d.x(), x + f.vx);
  EXPECT_EQ(d.life(), 1000) << "no count-down before the end request";
  EXPECT_EQ(d.age(), 63);
}

// A target where the flyer already is sends it home; at home with a target of home (no
// radius, no height) it heads along +x, whose heading is 270.
TEST_F(WanderingFlyer, ATargetWhereTheFlyerIsSendsItHomeAndFromHomeAlongX) {
  const EffectObject effect = spawn();
  const Effect55Data d = record(effect);
  const float a = static_cast<float>(testing::scripted_answer(359, 0));
  const float tx = 100.0f + 50.0f * sin_deg(a), ty = 10.0f + static_cast<float>(testing::scripted_answer(30, 1)),
              tz = -40.0f + 50.0f * cos_deg(a);
  d.x() = tx;
  d.y() = ty;
  d.z() = tz;
  step(1);
  const Flight f = flight(100.0f - tx, 10.0f - ty, -40.0f - tz);
  EXPECT_EQ(d.velocity_x(), f.vx);
  EXPECT_EQ(d.velocity_y(), f.vy);
  EXPECT_EQ(d.velocity_z(), f.vz);
  EXPECT_EQ(d.heading(), f.heading);

  const EffectObject other = spawn(0, 1);
  const Effect55Data o = record(other);
  o.radius() = 0.0f;
  o.height_range() = 0.0f;
  step(1);
  EXPECT_EQ(testing::rand_asked().back(), 100);
  EXPECT_EQ(testing::rand_asked()[testing::rand_asked().size() - 2], 0) << "a height of 0 draws in 0..0";
  EXPECT_EQ(o.velocity_x(), 1.0f);
  EXPECT_EQ(o.velocity_y(), 0.0f);
  EXPECT_EQ(o.velocity_z(), 0.0f);
  EXPECT_EQ(o.heading(), 270.0f);
  EXPECT_EQ(o.x(), 101.0f);
}

TEST_F(WanderingFlyer, ThePhaseStepsByThreeAndWrapsAfterTwentySeven) {
  const EffectObject effect = spawn();
  for (int32_t update = 1; update <= 12; ++update) {
    step(1);
    EXPECT_EQ(record(effect).phase(), (3 * update) % 30) << update;
  }
}

// The request on an endless flyer: 900, lowered to 899 on the same update; life 15 dims
// to 240, life 0 to black, and the next update ends it.
TEST_F(WanderingFlyer, TheEndRequestLeavesNineHundredFramesAndDimsTheLastSixteen) {
  const EffectObject effect = spawn();
  const Effect55Data d = record(effect);
  step(2);
  request_end(effect);
  step(1);
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(d.life(), 899);
  step(883);
  EXPECT_EQ(d.life(), 16);
  EXPECT_EQ(d.fade_level(), 255);
  step(1);
  EXPECT_EQ(d.fade_level(), 240);
  step(15);
  ASSERT_TRUE(live(effect));
  EXPECT_EQ(d.life(), 0);
  EXPECT_EQ(d.fade_level(), 0);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(WanderingFlyer, TheRenderQueuesOneTaskMarkedForTheMirror) {
  const EffectObject effect = spawn();
  const DrawQueueEntry entry = call::effect_55_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_55_appendGfx.address);
}

// Phase 9 (bob byte -1, so 0.3 down), kind 2, heading 90: the figure loaded at its
// position, its grey from the level's low byte, the kind's list and frame 9's six
// vertices; the camera's turn plays no part.
TEST_F(WanderingFlyer, TheDrawPlacesTheFigureByItsBobAndHeadingWithItsFramesVertices) {
  const EffectObject effect = spawn(2);
  step(1);
  const Effect55Data d = record(effect);
  d.phase() = 9;
  d.heading() = 90.0f;
  d.x() = 12.0f;
  d.y() = 5.0f;
  d.z() = -7.0f;
  d.fade_level() = 0x3A0;
  cameras(rdram, 0).yaw() = 45.0f;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xFA000000, 0xA0A0A0FF});
  expected.push_back({0xDE000000, 0x09003880});
  expected.push_back({0xDE000000, kKindList0 + 0x40});
  expected.push_back({0x0100600C, 0x09002D40 + 96 * 9});
  expected.push_back({0xDE000000, 0x09003DC8});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(draw_frame(), expected);

  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-4f);
  EXPECT_NEAR(m.element(0, 2), -0.02f, 1e-4f) << "turned a quarter round by its heading";
  EXPECT_NEAR(m.element(2, 0), 0.02f, 1e-4f);
  EXPECT_NEAR(m.element(1, 1), 0.02f, 1e-4f);
  EXPECT_NEAR(m.element(3, 0), 12.0f, 1e-4f);
  EXPECT_NEAR(m.element(3, 1), 5.0f - 0.3f, 1e-4f);
  EXPECT_NEAR(m.element(3, 2), -7.0f, 1e-4f);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
}

}  // namespace
}  // namespace wandering_flyer_test
}  // namespace game
