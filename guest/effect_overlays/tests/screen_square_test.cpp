// The screen square (effect 0x50) spawned through the effect system from its overlay on
// a test cartridge: the square written into the list being built at the spawn, reddish
// for kind 0 and bluish for every other kind, and no instance left behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/screen_square.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace screen_square_test {
namespace {

class ScreenSquare : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kScreenSquareEffectId, kScreenSquareSection.value, 0xE00A0000, call::effect_50_main.address);
  }
  // The graphics buffer of the effect's code slot, as a physical address.
  uint32_t graphics() const {
    for (int32_t i = 0; i < kEffectCodeSlots; ++i) {
      const EffectCodeSlot slot = effect_code_slots(rdram, i);
      if ((slot.flags() & kEffectSlotInUse) != 0 && slot.effect_id() == kScreenSquareEffectId)
        return slot.graphics() - 0x80000000u;
    }
    ADD_FAILURE() << "the effect's code is not resident";
    return 0;
  }
};

TEST_F(ScreenSquare, TheSpawnWritesTheSquareAtOnceAndKeepsNoInstance) {
  const struct {
    int32_t kind;
    uint32_t list, colour;
  } cases[] = {{0, 0x09000400, 0xFF4040E6}, {1, 0x090004A8, 0x5050FFE6}, {2, 0x090004A8, 0x5050FFE6},
               {-1, 0x090004A8, 0x5050FFE6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    data::display_list_head(rdram) = testing::kEffectList + 0x40;  // after what the frame holds already
    effects::spawn_effect_50(rdram, c.kind, 0, 0, 0);
    std::vector<uint32_t> words;
    for (guest::addr_t a = testing::kEffectList + 0x40; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    EXPECT_EQ(words, (std::vector<uint32_t>{0xE7000000, 0,          0xDB060024, graphics(), 0xDE000000, c.list,
                                            0xFA000000, c.colour,   0xED000000, 0x005003C0, 0xE4300230, 0x00200130,
                                            0xE1000000, 0x00000400, 0xF1000000, 0x04000400, 0xE7000000, 0,
                                            0xDB060000, 0}));
    for (int32_t i = 0; i < kEffectInstances; ++i)
      EXPECT_EQ(data::effect_instances(rdram, i), 0u) << "the instance is freed before the entry returns";
  }
  // Resident now, the entry answers 0, not an instance, and draws again.
  data::display_list_head(rdram) = testing::kEffectList;
  EXPECT_EQ(call::effect_50_main(rdram, 0), 0);
  EXPECT_EQ(data::display_list_head(rdram), testing::kEffectList + 10 * 8);
}

// The square has no update or draw of its own: a frame after the spawn writes nothing.
TEST_F(ScreenSquare, LaterFramesDrawNothing) {
  effects::spawn_effect_50(rdram, 0, 0, 0, 0);
  step(2);
  EXPECT_TRUE(draw_frame().empty());
}

}  // namespace
}  // namespace screen_square_test
}  // namespace game
