// The prism block: its content appears only while the block's flag is assigned and
// clear, follows and turns, shimmers every 50 frames, cycles its colours through the
// table and draws three passes; retiring it leaves only its model.

#include <gtest/gtest.h>

#include <vector>

#include "calls/entity_kinds.h"
#include "data/entity_kinds.h"
#include "entity_kinds/blocks.h"
#include "entity_kinds/prism_block.h"
#include "game_data/display_list.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace prism_block_test {
namespace {

class PrismBlock : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    const EntityKindDescriptor d(rdram, data::kPrismContentBlueprint);
    for (uint32_t i = 0; i < EntityKindDescriptor::kSize; i += 4)
      guest::store<uint32_t>(rdram, data::kPrismContentBlueprint + i, 0);
    d.type() = 34;
    d.data_size() = PrismContentData::kSize;
    d.init() = call::entity_PrismBlockContent_setup_a.address;
  }
  Entity block() {
    const Entity b = create(blueprint(0, {.type = 18, .init = call::entity_PrismBlock_setup_a.address}), 4, 30, 8);
    return b;
  }
};

TEST_F(PrismBlock, TheContentAppearsOnlyForAnAssignedClearFlag) {
  Entity b = block();
  EXPECT_EQ(b.rotation().y(), 180.0f);
  EXPECT_EQ(block_data(rdram, b).linked_slot(), -1);
  call::entity_PrismBlock_spawn_content(rdram, b);
  EXPECT_EQ(block_data(rdram, b).linked_slot(), -1) << "no flag assigned";
  call::entity_PrismBlock_retire_content(rdram, b.slot());

  block_data(rdram, b).save_flag() = 3;
  guest::store<uint32_t>(rdram, 0x800DBC70, 1u << 3);
  call::entity_PrismBlock_spawn_content(rdram, b);
  EXPECT_EQ(block_data(rdram, b).linked_slot(), -1) << "the flag is already set";

  guest::store<uint32_t>(rdram, 0x800DBC70, 0);
  call::entity_PrismBlock_spawn_content(rdram, b);
  const int16_t slot = block_data(rdram, b).linked_slot();
  ASSERT_GE(slot, 0);
  const Entity c = call::entity_lookup(rdram, slot);
  EXPECT_EQ(c.type(), 34);
  EXPECT_EQ(prism_content_data(rdram, c).parent_slot(), b.slot());
  EXPECT_EQ(c.render_setup(), call::entity_PrismBlockContent_setup_render.address);
  EXPECT_EQ(prism_content_data(rdram, c).display_list(), 0x0A000380u);

  // Idle: it follows 14 above, turns 3 degrees a frame and shimmers on the first frame
  // and every 50 after, not while the game flags are set.
  std::vector<int> shimmers;
  for (int frame = 0; frame < 130; ++frame) {
    data::game_flags(rdram) = frame >= 60 && frame < 75 ? 0x40 : 0;
    const size_t before = count(kStarsShimmer);
    call::entity_PrismBlockContent_idle_step(rdram, c);
    if (count(kStarsShimmer) != before)
      shimmers.push_back(frame);
  }
  EXPECT_EQ(shimmers, (std::vector<int>{0, 50, 115}));
  EXPECT_EQ(c.pos().y(), 44.0f);
  EXPECT_EQ(c.rotation().y(), static_cast<float>((130 * 3) % 360));
  const PrismContentData d = prism_content_data(rdram, c);
  EXPECT_EQ(d.history_index(), 130 % 21);
  d.history_index() = 0;
  d.yaw_history(20) = 1.0f;
  d.yaw_history(15) = 2.0f;
  d.yaw_history(11) = 3.0f;
  EXPECT_EQ(call::entity_PrismBlockContent_yaw_history_get(rdram, d, 1), 1.0f);
  EXPECT_EQ(call::entity_PrismBlockContent_yaw_history_get(rdram, d, 6), 2.0f);
  EXPECT_EQ(call::entity_PrismBlockContent_yaw_history_get(rdram, d, 10), 3.0f);

  call::entity_PrismBlock_retire_content(rdram, b.slot());
  EXPECT_EQ(d.retired(), 1);
  const size_t before = count(kStarsShimmer);
  for (int frame = 0; frame < 60; ++frame)
    call::entity_PrismBlockContent_idle_step(rdram, c);
  EXPECT_EQ(count(kStarsShimmer), before);
  EXPECT_EQ(c.render_setup(), 0u);
}

TEST_F(PrismBlock, TheColoursCycleThroughTheTableAndThreePassesAreDrawn) {
  // Pairs {2 frames, palette 1}, {3 frames, palette 0}, then the end (a count of 0).
  const int8_t pairs[] = {2, 1, 3, 0, 0, 2, -1, 0};
  for (size_t i = 0; i < sizeof pairs; ++i)
    guest::store<int8_t>(rdram, data::kPrismColourTable + static_cast<addr_t>(i), pairs[i]);
  for (uint16_t p = 0; p < 3; ++p)
    guest::store<uint16_t>(rdram, data::kPrismPaletteTable + 4 * p + 2, static_cast<uint16_t>(0x400 + 0x200 * p));
  const Entity b = block();
  block_data(rdram, b).save_flag() = 3;
  call::entity_PrismBlock_spawn_content(rdram, b);
  const Entity c = call::entity_lookup(rdram, block_data(rdram, b).linked_slot());
  c.kind_data() = 0x80464000;
  c.alpha() = 100;
  const PrismContentData d = prism_content_data(rdram, c);
  const addr_t head = 0x80466000, pool = 0x80470000;
  data::display_list_pool(rdram) = pool;
  std::vector<int> indices;
  std::vector<uint32_t> palettes;
  for (int frame = 0; frame < 8; ++frame) {
    data::display_list_head(rdram) = head;
    data::matrix_slot_count(rdram) = 0;
    call::entity_PrismBlockContent_setup_render(rdram, c.slot());
    indices.push_back(d.colour_index());
    ASSERT_EQ(data::display_list_head(rdram), head + 8 * (12 + 7 + 7));
    palettes.push_back(guest::load<uint32_t>(rdram, head + 8 * 4 + 4));
    EXPECT_EQ(guest::load<uint32_t>(rdram, head + 8 * 4), 0xFD100000u);
  }
  // The countdown starts at 0, so the first frame moves on to the second pair; a pair of
  // count n shows for n + 1 frames, and the end of the table restarts it in that frame.
  EXPECT_EQ(indices, (std::vector<int>{2, 2, 2, 2, 0, 0, 0, 2}));
  EXPECT_EQ(palettes[0], 0x80464000u + 0x400) << "the second pair's palette 0";
  EXPECT_EQ(palettes[4], 0x80464000u + 0x600) << "the first pair's palette 1";
  // The three passes: the colour pass's commands, then two afterimages capped at 120 and 80.
  std::vector<uint32_t> words;
  for (addr_t a = head; a < head + 8 * 26; a += 4)
    words.push_back(guest::load<uint32_t>(rdram, a));
  const std::vector<uint32_t> colour{0xE7000000, 0,
                                     0xDA380000, pool + 0x11630,
                                     0xE200001C, 0x00553078,
                                     0xFC121824, 0xFF33FFFF,
                                     0xFD100000, 0x80464000 + 0x400,
                                     0xE8000000, 0,
                                     0xF5000100, 0x07000000,
                                     0xE6000000, 0,
                                     0xF0000000, 0x0703C000,
                                     0xE7000000, 0,
                                     0xDE000000, 0x0A000380,
                                     0xD8380002, 0x40};
  EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 24), colour);
  EXPECT_EQ(words[24 + 2], 0xDA380000u);
  EXPECT_EQ(words[24 + 3], pool + 0x11630 + 64);
  EXPECT_EQ(words[24 + 5], 0x00504358u);
  EXPECT_EQ(words[24 + 9], 100u) << "below the cap of 120";
  EXPECT_EQ(words[38 + 9], 80u) << "the cap of 80";
}

}  // namespace
}  // namespace prism_block_test
}  // namespace game::kind_testing
