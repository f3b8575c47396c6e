// The hazard floor in a small room, frame by frame through update_player: out of the
// hazard, over to the reset position the room gives, the drop, the bounce and the
// recovery, against a model of the rise and the flight written here.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../player_movement/tests/player_fixture.h"
#include "calls/script_api.h"
#include "field_actions/spin_and_hazard_actions.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"

namespace game::player_testing {
namespace hit_lava_test {
namespace {

constexpr uint32_t kHitLavaRom = 0xE27F40, kHitLavaRomEnd = 0xE287F0;
constexpr float kResetX = 90.0f, kResetZ = -40.0f;

struct Splash {
  float scale;
  int32_t duration, air_frames;
};
std::vector<Splash>& splashes() {
  static std::vector<Splash> spawned;
  return spawned;
}

class HitLava : public PlayerRoom, public ::testing::WithParamInterface<int8_t> {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    const ActionTableEntry entry = action_table(rdram, kActionHitHazardFloor);
    entry.handler() = 0x802B6000;
    entry.rom_start() = kHitLavaRom;
    entry.rom_end() = kHitLavaRomEnd;
    splashes().clear();
    using recomp::overlays::replace_function;
    replace_function(call::find_ground_return_point.address, [](uint8_t* rdram, recomp_context* ctx) {
      guest::store<float>(rdram, static_cast<addr_t>(ctx->r4), kResetX);
      guest::store<float>(rdram, static_cast<addr_t>(ctx->r5), 0.0f);
      guest::store<float>(rdram, static_cast<addr_t>(ctx->r6), kResetZ);
      ctx->r2 = 1;
    });
    replace_function(effects::spawn_effect_27.address, [](uint8_t* rdram, recomp_context* ctx) {
      // (variant, x, y, z) in a0 to a3, then scale and duration on the stack.
      const addr_t sp = static_cast<addr_t>(ctx->r29);
      splashes().push_back({guest::load<float>(rdram, sp + 0x10), guest::load<int32_t>(rdram, sp + 0x14),
                            player_record(rdram).air_frames()});
    });
    for (const uint32_t idle : {call::launch_builtin_script_3i1f.address, call::request_vibration.address})
      replace_function(idle, [](uint8_t*, recomp_context*) {});
  }
};

TEST_P(HitLava, ThePlayerIsThrownOutOfTheHazardOverToTheResetPointAndLands) {
  const int8_t kind = GetParam();
  const bool lava = kind == 1;
  world->add_floor(-200, -200, 200, 200, 0.0f, lava ? 3u : 2u);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  player_stats(rdram).hp() = 5;
  data::game_flags(rdram) = 0;
  player.hazard_kind() = kind;
  call::player_change_action(rdram, kActionHitHazardFloor);
  frame();
  ASSERT_EQ(player.action_state(), kActionHitHazardFloor);
  EXPECT_EQ(player_stats(rdram).hp(), 4);
  EXPECT_EQ(sounds().back(), 0xE8);
  EXPECT_NE(data::game_flags(rdram) & 0x40u, 0u);
  float y = 0.0f;
  if (lava) {
    // Three frames of sinking, the first one the entry's.
    for (int i = 1; i < 3; ++i)
      frame();
    y = -12.0f;
    EXPECT_EQ(player.pos_y(), y);
    frame();  // the launch
    EXPECT_EQ(player.jump_start_y(), y);
  }
  ASSERT_EQ(player.action_substate(), 2);
  // The rise: 16 sin(angle) a frame from 90 degrees on, no higher than 250 over the entry.
  float angle = 90.0f;
  int rise_frames = 0;
  const float limit = 250.0f;
  while (player.action_substate() == 2) {
    frame();
    ++rise_frames;
    if (y >= limit) {
      y = limit;
    } else {
      y += std::max(16.0f * static_cast<float>(std::sin(angle * M_PI / 180.0)), -1.0f);
      angle += 3.0f;
    }
    ASSERT_NEAR(player.pos_y(), y, 0.01f * rise_frames) << "rise frame " << rise_frames;
    ASSERT_LT(rise_frames, 40);
  }
  EXPECT_EQ(player.pos_y(), limit) << "stopped at the height allowance";
  EXPECT_LE(rise_frames, 31);
  frame();  // the reset point
  EXPECT_EQ(player.safe_pos_x(), 90);
  EXPECT_EQ(player.safe_pos_z(), -40);
  EXPECT_EQ(player.fall_start_y(), limit);
  frame();  // the aim
  EXPECT_NEAR(player.speed(), std::hypot(kResetX, kResetZ) / 18.0, 1e-3);
  int flight = 0;
  while (player.action_substate() == 5) {
    frame();
    ++flight;
    EXPECT_EQ(player.pos_y(), limit) << "the flight keeps its height";
    ASSERT_LT(flight, 30);
  }
  EXPECT_GE(flight, 18);
  EXPECT_LE(flight, 19);
  EXPECT_EQ(player.pos_x(), kResetX) << "snapped onto the target";
  EXPECT_EQ(player.pos_z(), kResetZ);
  // The drop, then the bounce from 6.0 slowing by 1.0 a frame.
  int drop = 0;
  while (player.action_substate() == 6) {
    frame();
    ASSERT_LT(++drop, 100);
  }
  EXPECT_EQ(player.pos_y(), 6.0f);
  EXPECT_EQ(player.hazard_kind(), 0);
  EXPECT_EQ(sounds().back(), 0x3FB);
  float peak = 0.0f;
  int bounce = 0;
  while (player.action_substate() == 7) {
    frame();
    peak = std::max(peak, player.pos_y().get());
    ASSERT_LT(++bounce, 30);
  }
  // The floor probe reaches the floor within the first bounce frames; the bounce ends on it.
  EXPECT_GE(peak, 0.0f);
  EXPECT_LE(peak, 21.0f) << "never above 6 + 5 + 4 + 3 + 2 + 1";
  EXPECT_EQ(player.pos_y(), 0.0f);
  EXPECT_EQ(player.action_timer(), 10);
  for (int i = 1; i < 10; ++i) {
    frame();
    ASSERT_EQ(player.action_state(), kActionHitHazardFloor) << "recovery frame " << i;
  }
  frame();
  EXPECT_EQ(player.action_state(), kActionStanding) << "through the landing";
  EXPECT_EQ(player.flags() & (PlayerRecord::kNoInputMove | PlayerRecord::kHazardRefused), 0u);
  EXPECT_EQ(data::game_flags(rdram) & 0x40u, 0u);
  EXPECT_EQ(player_stats(rdram).hp(), 4) << "one HP in all";
  // Lava splashes once at the launch and trails on even airborne frames.
  if (!lava) {
    EXPECT_TRUE(splashes().empty());
    return;
  }
  ASSERT_GE(splashes().size(), 2u);
  EXPECT_EQ(splashes().front().scale, 1.0f);
  EXPECT_EQ(splashes().front().duration, 40);
  for (size_t i = 1; i < splashes().size(); ++i) {
    EXPECT_EQ(splashes()[i].scale, 0.7f);
    EXPECT_EQ(splashes()[i].duration, 18);
    EXPECT_EQ(splashes()[i].air_frames % 2, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(HazardAndLava, HitLava, ::testing::Values(int8_t{2}, int8_t{1}));

}  // namespace
}  // namespace hit_lava_test
}  // namespace game::player_testing
