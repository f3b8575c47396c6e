// Sprite animation: an NPC instance of a two-component sprite, its animation laid out
// here and stepped frame by frame; the positions, rasters, palettes, rotations, scales
// and signals each update leaves are worked out from the command semantics by hand.

#include <gtest/gtest.h>

#include <array>

#include "sprite_fixture.h"

namespace game {
namespace sprite_animation_test {
namespace {

using testing::SpriteTest;

struct Expected {
  int32_t raster0, palette0;
  std::array<float, 3> position0;
  int32_t raster1, palette1;
  std::array<float, 3> position1;  // attached to component 0
  std::array<int32_t, 3> rotation1;
  std::array<float, 3> scale1;
  int32_t signal;
};

class SpriteAnimationTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // Component 0: raster 2 at (10, 20, 0) for two updates, then raster 3 at (30, -5, 7)
    // with signal 3 for two, then back to the start.
    const guest::addr_t first = place_track({0x1002, 0x3000, 10, 20, 0, 0x0004,                 // 0..5
                                             0x1003, 0x3001, 30, static_cast<uint16_t>(-5), 7,  // 6..10
                                             0x8203, 0x0004, 0x2000},                           // 11..13
                                            4, 5, 6);
    // Component 1, attached to 0: raster 1 at (1, 0, 0) rotated (-10, 45, 90) at scale
    // 1.5 for one update; then scale y 0.5 twice through a loop of count 1 and a wait of
    // three updates, which leaves no offset and no rotation; then the end of the list.
    const guest::addr_t second = place_track({0x8100, 0x1001, 0x4FF6, 45, 90, 0x5000, 150,  // 0..6
                                              0x3000, 1, 0, 0, 0x0002,                      // 7..11
                                              0x5002, 50, 0x700C, 1, 0x0006});              // 12..16
    animation = place_words({first, second, kSpriteListEnd});
    const guest::addr_t other = place_words({first, kSpriteListEnd});
    data =
        place_sprite({place_raster(16, 16, 0), place_raster(8, 8, 2), place_raster(32, 16, 1), place_raster(16, 32, 0)},
                     {0x80610000, 0x80610020, 0x80610040}, {other, animation}, 2);
    data::npc_sprite_table(rdram, kId) = data.address();
    data::npc_sprite_counts(rdram, kId) = 1;
    instance = npc_sprite_instantiate(rdram, static_cast<uint32_t>(kId) << 16, 0);
  }

  SpriteAnimComponent component(int32_t n) const {
    const NpcSpriteInstance record = npc_sprite_instances(rdram, instance);
    return SpriteAnimComponent(rdram, guest::load<uint32_t>(rdram, record.components() + 4 * static_cast<uint32_t>(n)));
  }

  static constexpr int32_t kId = 17;
  guest::addr_t animation = 0;
  SpriteData data{nullptr, 0};
  int32_t instance = -1;
};

TEST_F(SpriteAnimationTest, TwoComponentsFollowTheirTracksUpdateByUpdate) {
  ASSERT_EQ(instance, 0);
  EXPECT_EQ(data::npc_sprite_counts(rdram, kId), 2);  // shared with the data already loaded
  EXPECT_EQ(npc_sprite_instances(rdram, 0).data(), data.address());
  EXPECT_EQ(component(0).effect(), 1u);  // one image-effect instance per component
  EXPECT_EQ(component(1).effect(), 2u);

  // Animation 1 with palette override 5, timescale 1.0: a time step of 2 an update.
  const Expected updates[] = {
      {2, 1, {10, 20, 0}, 1, 2, {11, 20, 0}, {-10, 45, 90}, {1.5f, 1.5f, 1.5f}, 0},
      {2, 1, {10, 20, 0}, 1, 2, {10, 20, 0}, {0, 0, 0}, {1, 0.5f, 1}, 0},
      {3, 5, {30, -5, 7}, 1, 2, {30, -5, 7}, {0, 0, 0}, {1, 0.5f, 1}, 3},
      {3, 5, {30, -5, 7}, 1, 2, {30, -5, 7}, {0, 0, 0}, {1, 0.5f, 1}, 3},
      // Component 1 reached its list's end: it restarts without running a command.
      {2, 1, {10, 20, 0}, 1, 2, {10, 20, 0}, {0, 0, 0}, {1, 0.5f, 1}, 3},
      {2, 1, {10, 20, 0}, 1, 2, {11, 20, 0}, {-10, 45, 90}, {1.5f, 1.5f, 1.5f}, 3},
  };
  int n = 0;
  for (const Expected& e : updates) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(npc_sprite_animate(rdram, static_cast<uint32_t>(instance), 0x0501, 1.0f), e.signal);
    const SpriteAnimComponent c0 = component(0), c1 = component(1);
    EXPECT_EQ(c0.raster(), e.raster0);
    EXPECT_EQ(c0.palette(), e.palette0);
    EXPECT_EQ(c1.raster(), e.raster1);
    EXPECT_EQ(c1.palette(), e.palette1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(c0.position(i), e.position0[i]) << i;
      EXPECT_EQ(c1.position(i), e.position1[i]) << i;
      EXPECT_EQ(c1.rotation(i), e.rotation1[i]) << i;
      EXPECT_EQ(c1.scale(i), e.scale1[i]) << i;
    }
  }
  EXPECT_EQ(npc_sprite_instances(rdram, instance).animation(), 0x0501);
  EXPECT_EQ(npc_sprite_get_signal(rdram, instance), 3);
  EXPECT_EQ(component(1).loop_counter(), 0);

  // The base offsets of the first track add to the final position.
  const guest::addr_t out = place(12);
  EXPECT_EQ(npc_sprite_component_position(rdram, instance, 0, out, out + 4, out + 8), 0);
  EXPECT_EQ(guest::load<int32_t>(rdram, out), 14);
  EXPECT_EQ(guest::load<int32_t>(rdram, out + 4), 25);
  EXPECT_EQ(guest::load<int32_t>(rdram, out + 8), 6);
  EXPECT_EQ(npc_sprite_component_position(rdram, instance, 2, out, out + 4, out + 8), -1);
}

TEST_F(SpriteAnimationTest, RestartsAndRecordOnlyWords) {
  npc_sprite_animate(rdram, static_cast<uint32_t>(instance), 1, 1.0f);
  npc_sprite_animate(rdram, static_cast<uint32_t>(instance), 1, 1.0f);
  npc_sprite_animate(rdram, static_cast<uint32_t>(instance), 1, 1.0f);
  ASSERT_EQ(component(0).raster(), 3);
  ASSERT_EQ(npc_sprite_get_signal(rdram, instance), 3);
  // A change of palette alone does not restart.
  EXPECT_EQ(npc_sprite_animate(rdram, static_cast<uint32_t>(instance), 0x0201, 1.0f), 3);
  EXPECT_EQ(component(0).raster(), 3);
  // Bit 31 restarts even the same animation and zeroes the signal.
  EXPECT_EQ(npc_sprite_animate(rdram, static_cast<uint32_t>(instance) | kSpriteRestart, 1, 1.0f), 0);
  EXPECT_EQ(component(0).raster(), 2);
  // Bit 30 binds a new animation without running commands: animation 0 has one track,
  // so the second component is inactive.
  EXPECT_EQ(npc_sprite_animate(rdram, static_cast<uint32_t>(instance) | kSpriteRecordOnly, 0, 1.0f), 0);
  EXPECT_EQ(component(0).active(), 1);
  EXPECT_EQ(component(0).raster(), -1);
  EXPECT_EQ(component(1).active(), 0);
  EXPECT_EQ(npc_sprite_instances(rdram, instance).animation(), 0);
  // An inactive component is neither stepped nor finished.
  npc_sprite_animate(rdram, static_cast<uint32_t>(instance), 0, 1.0f);
  EXPECT_EQ(component(0).raster(), 2);
  EXPECT_EQ(component(1).raster(), 1);
}

// Single commands on one component, with their edge cases.
TEST_F(SpriteAnimationTest, CommandEdgeCases) {
  const SpriteAnimComponent k = component(0);
  struct Case {
    const char* name;
    std::vector<uint16_t> commands;
    float step;
    int updates;
    int32_t raster, palette;
    float time_left;
    uint32_t read_halfword;  // from the list's start
  } cases[] = {
      {"wait 0 is 4095", {0x0000}, 2.0f, 1, -1, -1, 4095.0f, 1},
      {"raster 0xfff hides", {0x1005, 0x6003, 0x1FFF, 0x0001}, 2.0f, 1, -1, -1, 1.0f, 4},
      {"palette 0xfff", {0x1002, 0x6FFF, 0x0001}, 2.0f, 1, 2, 1, 1.0f, 3},  // finished: raster 2's default
      {"two gotos to one target restart", {0x2001, 0x2001}, 2.0f, 1, -1, -1, 1.0f, 0},
      {"opcode 9 restarts", {0x1001, 0x9000, 0x0001}, 2.0f, 1, 1, 2, 1.0f, 0},
      {"loop count 0 without a wait is a cycle", {0x7000, 0x0000}, 2.0f, 1, -1, -1, 1.0f, 0},
      {"time left is not carried over", {0x0002, 0x1001, 0x0002}, 2.5f, 2, 1, 2, 2.0f, 3},
      {"running off the end stops at the start", {0x1001}, 2.0f, 1, 1, 2, -2.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const guest::addr_t track = place_track(std::initializer_list<uint16_t>{});
    const guest::addr_t list = place(2 * static_cast<uint32_t>(c.commands.size()));
    for (size_t i = 0; i < c.commands.size(); ++i)
      guest::store<uint16_t>(rdram, list + 2 * static_cast<uint32_t>(i), c.commands[i]);
    SpriteAnimTrack(rdram, track).commands() = list;
    SpriteAnimTrack(rdram, track).length() = static_cast<int16_t>(2 * c.commands.size());
    sprite_component_init(rdram, k, track);
    data::sprite_time_step(rdram) = c.step;
    for (int u = 0; u < c.updates; ++u) {
      sprite_component_step(rdram, k, track);
      sprite_component_finish_update(rdram, k, npc_sprite_instances(rdram, instance).components(), data.rasters(), 0);
    }
    EXPECT_EQ(k.raster(), c.raster);
    EXPECT_EQ(k.palette(), c.palette);
    EXPECT_EQ(k.time_left(), c.time_left);
    EXPECT_EQ(k.read_position(), list + 2 * c.read_halfword);
  }
}

TEST_F(SpriteAnimationTest, InstancesShareDataUntilTheLastIsReleased) {
  const int32_t second = npc_sprite_instantiate(rdram, static_cast<uint32_t>(kId) << 16, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(data::npc_sprite_counts(rdram, kId), 3);
  EXPECT_EQ(npc_sprite_release(rdram, instance), 0);
  EXPECT_EQ(data::npc_sprite_table(rdram, kId), data.address());
  EXPECT_EQ(data::npc_sprite_counts(rdram, kId), 2);
  // Each component's image-effect instance was freed.
  ASSERT_GE(testing::recorded_calls().size(), 2u);
  const auto& calls = testing::recorded_calls();
  EXPECT_EQ(calls[calls.size() - 2].address, call::imgfx_free.address);
  EXPECT_EQ(calls[calls.size() - 2].words[0], 1u);
  EXPECT_EQ(calls.back().words[0], 2u);
  // A released instance keeps its signal, and its slot is taken first again.
  EXPECT_EQ(npc_sprite_instances(rdram, instance).sprite_id(), 0);
  EXPECT_EQ(npc_sprite_release(rdram, instance), instance);
  // All 51 taken: -1.
  for (int32_t i = 0; i < kNpcSpriteInstances; ++i)
    npc_sprite_instances(rdram, i).sprite_id() = i == 0 ? 0 : kId;
  EXPECT_EQ(npc_sprite_instantiate(rdram, static_cast<uint32_t>(kId) << 16, 0), 0);
  EXPECT_EQ(npc_sprite_instantiate(rdram, static_cast<uint32_t>(kId) << 16, 0), -1);
  EXPECT_EQ(data::npc_sprite_highest_instance(rdram), kNpcSpriteInstances);
}

}  // namespace
}  // namespace sprite_animation_test
}  // namespace game
