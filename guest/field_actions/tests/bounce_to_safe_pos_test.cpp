// The bounce back to the safe position, frame by frame against a model of its arc.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hazard_ride_fixture.h"

namespace game::player_testing {
namespace bounce_to_safe_pos_test {
namespace {

class BounceToSafePos : public RideRoom {
 protected:
  void SetUp() override {
    RideRoom::SetUp();
    world->add_floor(-400, -400, 400, 400, 0.0f);
    world->install();
  }
};

// The bounce's arc from its first-frame rules: a fixed heading and step, the rising
// integrator until its speed turns negative, then the ordinary fall onto the floor at 0.
struct BounceModel {
  double x, z, heading, step;
  float y = 0.0f;
  Integrator v{18.3473f, -3.738f, 0.8059f, -0.0987f};
  bool descending = false, landed = false;
  BounceModel(double x0, double z0, double safe_x, double safe_z, bool slowed)
      : x(x0), z(z0), heading(heading_between(x0, z0, safe_x, safe_z)) {
    step = std::hypot(safe_x - x0, safe_z - z0) / 18.0 * (slowed ? 0.5 : 1.0);
  }
  void next_frame() {
    x += std::sin(radians(heading)) * step;
    z -= std::cos(radians(heading)) * step;
    if (descending) {
      const float dy = v.step();
      if (y + dy <= 0.0f) {
        y = 0.0f;
        landed = true;
      } else {
        y += dy;
      }
      return;
    }
    y += v.step();
    if (v.v0 < 0.0f)
      descending = true;
  }
};

TEST_F(BounceToSafePos, ThrowsThePlayerAlongAFixedArcAndLandsOnTheFloor) {
  struct Case {
    const char* what;
    float x, z;
    int16_t safe_x, safe_z;
    bool slowed;
  };
  const Case cases[] = {
      {"back along +x", 0.0f, 0.0f, 90, 0, false},
      {"a diagonal heading", 30.0f, -20.0f, -60, 45, false},
      {"on the safe position the bounce is vertical", 12.0f, 7.0f, 12, 7, false},
      {"the encounter slow-down halves the step", 0.0f, 0.0f, 0, -72, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerRecord player = place_player(c.x, 0.0f, c.z);
    frame();
    player.pos_x() = c.x;
    player.pos_z() = c.z;
    player.safe_pos_x() = c.safe_x;
    player.safe_pos_z() = c.safe_z;
    if (c.slowed)
      player.flags() |= PlayerRecord::kEncounterSlowdown;
    rom_loads().clear();
    player_change_action(rdram, kActionBounceToSafePos);
    BounceModel model(c.x, c.z, c.safe_x, c.safe_z, c.slowed);
    int frames = 0;
    // The slow-down also slows the integrator: only the horizontal path is modelled then.
    const int limit = c.slowed ? 20 : 80;
    while (!model.landed && frames < limit) {
      frame();
      model.next_frame();
      ++frames;
      // The guest's headings and sines come from tables: a little drift a frame.
      EXPECT_NEAR(player.pos_x(), model.x, 0.02 + 0.01 * frames) << "frame " << frames;
      EXPECT_NEAR(player.pos_z(), model.z, 0.02 + 0.01 * frames) << "frame " << frames;
      if (!c.slowed) {
        EXPECT_NEAR(player.pos_y(), model.y, 1e-3f) << "frame " << frames;
      }
      if (!model.landed) {
        EXPECT_EQ(player.action_state(), kActionBounceToSafePos) << "frame " << frames;
        if (c.slowed)
          continue;
        EXPECT_EQ(player.action_substate(), model.descending ? 1 : 0) << "frame " << frames;
        EXPECT_NE(player.flags() & PlayerRecord::kAirborneSuppressed, 0u);
        EXPECT_EQ(player.sprite_anim() & 0xFFFFFF, 0x10017u) << "the hurt pose";
      }
    }
    if (c.slowed)
      continue;
    ASSERT_TRUE(model.landed);
    EXPECT_EQ(player.pos_y(), 0.0f);
    EXPECT_EQ(player.action_state(), kActionStanding) << "landed: the landing, then standing in the same frame";
    EXPECT_EQ(rom_loads(), (std::vector<RomLoad>{{kBounceRom, kBounceRomEnd, 0x802B6000},
                                                 {kLandingRom, kLandingRomEnd, 0x802B6000},
                                                 {kStandingRom, kWalkingRom, 0x802B6000}}));
  }
}

TEST_F(BounceToSafePos, AfterAHazardCarriesThePlayerBackTowardTheLastOrdinaryFloor) {
  // The player walks on the floor (each frame's floor check keeps its safe position),
  // is then knocked 60 units on, into the air, and bounces back.
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < 10; ++i)
    frame(40);
  const float walked_x = player.pos_x();
  ASSERT_GT(walked_x, 5.0f);
  EXPECT_EQ(player.safe_pos_x(), static_cast<int16_t>(walked_x)) << "kept by the floor check";
  frame();
  frame();
  player.pos_x() = walked_x + 60.0f;
  player.pos_y() = 30.0f;
  player_change_action(rdram, kActionBounceToSafePos);
  const int16_t safe_x = player.safe_pos_x();
  BounceModel model(player.pos_x(), player.pos_z(), safe_x, player.safe_pos_z(), false);
  model.y = 30.0f;
  int frames = 0;
  while (!model.landed && frames < 80) {
    frame();
    model.next_frame();
    ++frames;
    if (!model.landed) {
      EXPECT_EQ(player.safe_pos_x(), safe_x) << "the bounce does not refresh the safe position in the air";
    }
    EXPECT_NEAR(player.pos_x(), model.x, 0.02 + 0.01 * frames) << "frame " << frames;
    EXPECT_NEAR(player.pos_y(), model.y, 1e-3f) << "frame " << frames;
  }
  ASSERT_TRUE(model.landed);
  EXPECT_LT(player.pos_x(), walked_x + 60.0f) << "carried back";
  EXPECT_EQ(player.safe_pos_x(), static_cast<int16_t>(player.pos_x())) << "the floor met is the new safe position";
  EXPECT_NE(player.action_state(), kActionBounceToSafePos);
}

TEST_F(BounceToSafePos, WithoutAFloorTheStateNeverEndsByItself) {
  world = std::make_unique<CollisionFixture>(rdram, kWorld);
  world->add_floor(-400, -400, 400, 400, -5000.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  player.safe_pos_x() = 36;
  player.safe_pos_z() = 0;
  player_change_action(rdram, kActionBounceToSafePos);
  // 30 frames: far below the start, still above the height that puts a fallen player back.
  for (int i = 0; i < 30; ++i)
    frame();
  EXPECT_EQ(player.action_state(), kActionBounceToSafePos);
  EXPECT_EQ(player.action_substate(), 1);
  EXPECT_NEAR(player.pos_x(), 36.0f / 18.0f * 30.0f, 0.1f) << "past the safe position, in the same direction";
}

}  // namespace
}  // namespace bounce_to_safe_pos_test
}  // namespace game::player_testing
