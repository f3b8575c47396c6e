// The floor test callbacks through their entries, with their arguments placed as data
// that holds their addresses would have the caller place them (f12, f14, a2, a3, the
// stack): the probe's copies of the point and the depth limit, the depth and the
// colliders' common flags that make a marked floor, and the height code.

#include <map>
#include <optional>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_actors/floor_test_callbacks.h"
#include "calls/effects_maps.h"
#include "calls/player_movement.h"
#include "game_data/collision_probes.h"

namespace game::battle_testing {
namespace floor_test_callbacks_test {
namespace {

struct FloorWorld {
  static inline std::optional<float> hit_depth;  // empty: the probe misses
  static inline int32_t collider_a = 0, collider_b = 0;
  static inline std::map<int32_t, uint32_t> flags;
  struct Probe {
    uint32_t mask;
    float x, y, z, depth, yaw, width;
  };
  static inline std::vector<Probe> probes;
  static inline std::vector<int32_t> flag_reads;
};

int32_t stand_in_three_rays(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, addr_t length, float yaw,
                            float width) {
  FloorWorld::probes.push_back({mask, guest::load<float>(rdram, x), guest::load<float>(rdram, y),
                                guest::load<float>(rdram, z), guest::load<float>(rdram, length), yaw, width});
  // The collider words are written on a miss too. In the miss case they name a collider that would
  // qualify, so a result of 0 shows that the return value is looked at first.
  data::floor_probe_hit_a(rdram) = FloorWorld::collider_a;
  data::floor_probe_hit_b(rdram) = FloorWorld::collider_b;
  if (!FloorWorld::hit_depth)
    return 0;
  // The length word works both ways: it brings the limit in and takes the hit depth out, so it has
  // to be logged before this store.
  guest::store<float>(rdram, length, *FloorWorld::hit_depth);
  return 1;
}
uint32_t stand_in_collider_flags(guest::Rdram, int32_t id) {
  FloorWorld::flag_reads.push_back(id);
  const auto found = FloorWorld::flags.find(id);
  return found == FloorWorld::flags.end() ? 0 : found->second;
}

class FloorTestCallbacksTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    FloorWorld::probes.clear();
    FloorWorld::flag_reads.clear();
    stand_in(call::test_floor_three_rays.address, guest::entry<&stand_in_three_rays>);
    stand_in(call::collider_flags_of.address, guest::entry<&stand_in_collider_flags>);
  }
  // The registers are 64 bits wide and hold a 32-bit word sign-extended: -4.0f, bits 0xC0800000,
  // goes in as 0xFFFFFFFFC0800000.
  static uint64_t word_of(float value) { return recomp::sign_extend32(std::bit_cast<uint32_t>(value)); }
  int32_t probe(float x, float y, float z, float limit, float radius) {
    ctx.f12.fl = x;
    ctx.f14.fl = y;
    ctx.r6 = word_of(z);
    ctx.r7 = word_of(limit);
    // In this calling convention the first 16 bytes at the stack pointer belong to the first four
    // argument words, so the fifth argument lies at offset 16.
    guest::store<float>(rdram, static_cast<addr_t>(ctx.r29) + 16, radius);
    return static_cast<int32_t>(run(call::probe_floor_marked.address));
  }
};

TEST_F(FloorTestCallbacksTest, AMarkedFloorIsAHitWithinTheLimitOnCollidersWhoseCommonFlagsAreOne) {
  const struct {
    const char* name;
    std::optional<float> depth;
    int32_t a, b;
    std::map<int32_t, uint32_t> flags;
    int32_t expected;
    bool reads_colliders;
  } cases[] = {
      {"miss", std::nullopt, 1, 1, {{1, 1}}, 0, false},
      {"deeper than the limit", 10.5f, 1, 1, {{1, 1}}, 0, false},
      {"at the limit", 10.0f, 1, 1, {{1, 1}}, 1, true},
      {"within, flags 1 in common", 2.0f, 1, 2, {{1, 3}, {2, 1}}, 1, true},
      {"common flags 1 but the first id is 2", 2.0f, 2, 1, {{1, 1}, {2, 1}}, 0, true},
      {"common flags 3 on id 3", 2.0f, 3, 3, {{3, 3}}, 0, true},
      {"nothing in common", 2.0f, 1, 2, {{1, 1}, {2, 2}}, 0, true},
      {"the low bytes of the collider words", 2.0f, 0x4701, 0x1201, {{1, 1}}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FloorWorld::probes.clear();
    FloorWorld::flag_reads.clear();
    FloorWorld::hit_depth = c.depth;
    FloorWorld::collider_a = c.a;
    FloorWorld::collider_b = c.b;
    FloorWorld::flags = c.flags;
    const uint64_t sp = ctx.r29;
    EXPECT_EQ(probe(12.5f, 30.0f, -4.0f, 10.0f, 7.5f), c.expected);
    // The callback must give back the stack it used; a shifted pointer would also move where the
    // next probe puts its radius.
    EXPECT_EQ(ctx.r29, sp);
    ASSERT_EQ(FloorWorld::probes.size(), 1u);
    const auto& p = FloorWorld::probes[0];
    EXPECT_EQ(p.mask, 0u);
    EXPECT_EQ(p.x, 12.5f);
    EXPECT_EQ(p.y, 30.0f);
    EXPECT_EQ(p.z, -4.0f);
    EXPECT_EQ(p.depth, 10.0f);  // the limit goes in as the depth
    EXPECT_EQ(p.yaw, 90.0f);
    EXPECT_EQ(p.width, 7.5f);
    // Colliders are looked up only for a hit within the limit, first a, then b, each by its low
    // byte: 0x4701 asks for id 1.
    const std::vector<int32_t> reads =
        c.reads_colliders ? std::vector<int32_t>{c.a & 0xFF, c.b & 0xFF} : std::vector<int32_t>{};
    EXPECT_EQ(FloorWorld::flag_reads, reads);
  }
}

TEST_F(FloorTestCallbacksTest, TheHeightCodeIsTwentyEightAboveOneHundred) {
  const struct {
    float height;
    int32_t code;
  } cases[] = {{100.0f, 0}, {100.5f, 28}, {-200.0f, 0}, {99.99f, 0}, {1.0e9f, 28}};
  // The comparison is strict: 100.0 gives 0 and 100.5 gives 28. Had f12 been read, its 5000 would
  // turn the cases that expect 0 into 28.
  for (const auto& c : cases) {
    ctx.f12.fl = 5000.0f;  // not read
    ctx.f14.fl = c.height;
    EXPECT_EQ(static_cast<int32_t>(run(call::height_code_above_100.address)), c.code) << c.height;
  }
}

}  // namespace
}  // namespace floor_test_callbacks_test
}  // namespace game::battle_testing
