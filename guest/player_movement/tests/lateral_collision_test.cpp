// The frame's lateral move through collision_main_lateral: how many forward wall probes
// a move takes and how long each is, by the move's length, in the air (the step no longer
// than the run speed) and under the encounter slowdown (half the speed). The lengths are
// worked out here from the move's rules; the wall probe is a recorder.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "player_fixture.h"
#include "player_movement/collision_probes.h"

namespace game::player_testing {
namespace lateral_collision_test {
namespace {

constexpr int16_t kWidth = 20;  // the facing test probes half of it

struct WallProbes {
  std::vector<float> lengths;
  int32_t first_forward_hit = -1;  // what the first forward probe answers
};
WallProbes& probes() {
  static WallProbes p;
  return p;
}
// (player, x*, y*, z*, length, yaw): the length is the fifth word.
void record_move_wall(uint8_t* rdram, recomp_context* ctx) {
  const float length = std::bit_cast<float>(guest::abi::read_word(rdram, ctx, 4));
  probes().lengths.push_back(length);
  ctx->r2 = static_cast<uint64_t>(static_cast<int64_t>(probes().lengths.size() == 2 ? probes().first_forward_hit : -1));
}

class LateralCollision : public PlayerRoom {};

TEST_F(LateralCollision, TheForwardProbesSplitAMoveLongerThanFourByTheAirAndTheSlowdown) {
  stand_in<player_test_move_wall>(call::player_test_move_wall.address, record_move_wall);
  world->install();
  constexpr uint32_t kAir = PlayerRecord::kJumping, kSlow = PlayerRecord::kEncounterSlowdown;
  const struct Case {
    const char* name;
    float speed;
    uint32_t flags;
    float run_speed;
    int32_t first_hit;
    std::vector<float> forward;
  } cases[] = {
      {"a short move: one probe", 2.0f, 0, 4.0f, -1, {2.0f}},
      {"exactly 4.0: one probe", 4.0f, 0, 4.0f, -1, {4.0f}},
      {"just over 4.0: 4.0 and the rest", 4.0001f, 0, 4.0f, -1, {4.0f, 4.0001f - 4.0f}},
      {"a long move", 9.0f, 0, 4.0f, -1, {4.0f, 5.0f}},
      {"a wall met by the first probe ends the probes", 9.0f, 0, 4.0f, 7, {4.0f}},
      {"in the air the run speed caps the step", 9.0f, kAir, 6.0f, -1, {4.0f, 2.0f}},
      {"falling below the cap", 3.0f, PlayerRecord::kFalling, 6.0f, -1, {3.0f}},
      {"on the ground the run speed does not cap", 9.0f, 0, 2.0f, -1, {4.0f, 5.0f}},
      {"slowed: half the speed", 6.0f, kSlow, 4.0f, -1, {3.0f}},
      {"slowed, still long", 9.0f, kSlow, 4.0f, -1, {4.0f, 0.5f}},
      {"slowed in the air, then capped", 10.0f, kAir | kSlow, 4.0f, -1, {4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
    player.flags() = c.flags;
    player.collision_width() = kWidth;
    player.facing_heading() = 0.0f;
    player.speed() = c.speed;
    player.run_speed() = c.run_speed;
    probes() = {{}, c.first_hit};
    collision_main_lateral(rdram);
    ASSERT_FALSE(probes().lengths.empty());
    EXPECT_EQ(probes().lengths.front(), kWidth * 0.5f) << "the facing test comes first";
    EXPECT_EQ(std::vector<float>(probes().lengths.begin() + 1, probes().lengths.end()), c.forward);
    EXPECT_EQ(player_contact(rdram).pushing_wall(), c.first_hit);
  }
}

}  // namespace
}  // namespace lateral_collision_test
}  // namespace game::player_testing
