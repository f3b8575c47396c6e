// The item entities' drawing: which entities the world hook queues, the display list of
// one icon, and the UI pass's blink and fade of expiring items.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "calls/entities_models.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/render_queue.h"
#include "hud_sprites/sprite_shading.h"
#include "item_fixture.h"

namespace game::item_testing {
namespace item_drawing_test {
namespace {

using Words = std::vector<std::pair<uint32_t, uint32_t>>;

// Commands are written from kList upwards and read back from there, so setting the list head to
// kList again discards what was drawn. kFirstSlot is a physical address: it lies 0x11630 bytes
// past kPool once the 0x80000000 segment base is removed.
constexpr addr_t kList = 0x801B8000, kPool = 0x80170000, kProfile = 0x801B7F00, kQueueEntry = 0x801B7F80;
constexpr uint32_t kFirstSlot = 0x00181630;  // physical

std::vector<std::pair<int32_t, addr_t>> queued;  // render mode, entity
// Takes the place of the real queue push and records each request in call order. It sets only the
// pushed flag in the entry it returns, so any further flag found there afterwards was added by the
// hook. Every push shares the one entry at kQueueEntry.
DrawQueueEntry queue_stand_in(guest::Rdram rdram, DrawQueueRequest task) {
  queued.push_back({task.render_mode(), task.argument()});
  EXPECT_EQ(task.draw_function(), call::draw_item_entity_world.address);
  EXPECT_EQ(task.distance(), 0);
  const DrawQueueEntry entry(rdram, kQueueEntry);
  entry.flags() = kDrawQueuePushed;
  return entry;
}

class ItemDrawing : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    floor_at_zero();
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    // With no slots in use, the first icon drawn takes the slot at kFirstSlot. Later draws in the
    // same test move on from there.
    data::matrix_slot_count(rdram) = 0;
    guest::store<uint16_t>(rdram, kProfile, 0);
    shading_profile_current.pointer(rdram) = kProfile;
    data::active_camera_index(rdram) = 0;
    // The vector is global and outlives each fixture, so requests left by an earlier test must be
    // dropped here.
    queued.clear();
    replace_function(call::render_queue_push.address, &guest::entry<&queue_stand_in>);
  }
  // Reads the commands between kList and the current head as pairs of 32-bit words, 8 bytes per
  // command. A head equal to kList gives an empty list.
  Words words() const {
    Words out;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
};

// The upper half of the item argument carries the render group. Group 5 is stored as -1 and
// matches whichever group is current, while the other entities must match it exactly. Spawn kind 2
// is left to the orthographic pass, and hidden entities are skipped.
TEST_F(ItemDrawing, TheWorldHookQueuesVisibleEntitiesOfTheCameraAndGroup) {
  const ItemEntity plain = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  const ItemEntity group2 = entity(make_item_entity(rdram, 100 | (2 << 16), 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  const ItemEntity every = entity(make_item_entity(rdram, 100 | (5 << 16), 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  const ItemEntity kind2 = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 2, 0, -1, 0));
  const ItemEntity hidden = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 4, -1, 0));
  const ItemEntity faded = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  hidden.flags() |= kItemEntityHidden;
  faded.flags() |= kItemEntityTranslucent;
  queue_item_entities_world(rdram);
  using Queued = std::vector<std::pair<int32_t, addr_t>>;
  // Requests come in slot order. The translucent entity goes out in render mode 17 instead of 13,
  // so that it is queued apart from the opaque icons.
  EXPECT_EQ(queued, (Queued{{13, plain.address()}, {13, every.address()}, {17, faded.address()}}));
  EXPECT_EQ(guest::load<uint32_t>(rdram, kQueueEntry), kDrawQueuePushed | kDrawQueueMirrored);
  queued.clear();
  data::item_render_group(rdram) = 2;
  data::active_camera_index(rdram) = 3;  // no entity has camera bit 3
  queue_item_entities_world(rdram);
  EXPECT_TRUE(queued.empty());
  // Group 2 is still selected, so the group 0 entities stay out even though the camera now
  // matches.
  data::active_camera_index(rdram) = 1;
  queue_item_entities_world(rdram);
  EXPECT_EQ(queued, (Queued{{13, group2.address()}, {13, every.address()}}));
  (void)kind2;
}

TEST_F(ItemDrawing, OneIconIsTwentyCommandsAndTwentyThreeWhenFading) {
  const ItemEntity e = entity(make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0));
  draw_item_entity_world(rdram, e);
  // The raster is loaded first and takes 0x120 bytes at the start of the buffer, so the palette
  // follows directly at offset 0x120.
  const uint32_t palette = kHudBuffer + 0x120, raster = kHudBuffer;
  const Words plain = {
      {0xDA380002, kFirstSlot}, {0xDE000000, 0x8014B870}, {0xD9FDF9FF, 0},          {0xDE000000, 0x8014C620},
      {0xFD100000, palette},    {0xE8000000, 0},          {0xF5000100, 0x07000000}, {0xE6000000, 0},
      {0xF0000000, 0x0703C000}, {0xE7000000, 0},          {0xFD48000B, raster},     {0xF5480400, 0x070A0280},
      {0xE6000000, 0},          {0xF4000000, 0x0702E05C}, {0xE7000000, 0},          {0xF5400400, 0x000A0280},
      {0xF2400400, 0x0045C45C}, {0xDE000000, 0x8014C678}, {0xD8380002, 0x40},       {0xE7000000, 0}};
  EXPECT_EQ(words(), plain);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  // alpha 128, translucent: the blended commands after the common list.
  data::display_list_head(rdram) = kList;
  // Only the list head was rewound, not the matrix slot count. The second draw therefore uses the
  // next slot, 64 bytes further on, which is the size of one matrix.
  e.flags() |= kItemEntityTranslucent;
  e.alpha() = 128;
  draw_item_entity_world(rdram, e);
  Words fading = plain;
  fading[0].second = kFirstSlot + 64;
  // Three commands go in after the first four, making 23. The last of them carries the entity's
  // alpha in its low byte: 128 is 0x80.
  fading.insert(fading.begin() + 4, {{0xE200001C, 0x00504348}, {0xFC30B261, 0xFF2FFFFF}, {0xFA000000, 0xFFFFFF80}});
  EXPECT_EQ(words(), fading);
}

TEST_F(ItemDrawing, ALargeIconLoadsTheWiderRasterAndTheOrthographicPassDrawsKindTwo) {
  // The type flag must be in the item table before the entity is made, because creation copies it
  // into the entity's large-icon flag.
  guest::store<uint16_t>(rdram, data::kItemTable + kItemRecordSize * 200 + kItemTypeFlags, kItemTypeLargeIcon);
  const ItemEntity large = entity(make_item_entity(rdram, 200, 0.0f, 0.0f, 0.0f, 2, 0, -1, 0));
  make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0);  // not drawn by the orthographic pass
  draw_item_entities_ortho(rdram);
  const Words w = words();
  ASSERT_EQ(w.size(), 20u);
  EXPECT_EQ(w[2], (std::pair<uint32_t, uint32_t>{0xD9FDFFFF, 0})) << "lighting off, culling kept";
  EXPECT_EQ(w[10].first, 0xFD48000Fu);
  EXPECT_EQ(w[13].second, 0x0703E07Cu);
  EXPECT_EQ(w[16].second, 0x0047C47Cu);
  EXPECT_EQ(w[17].second, 0x8014C6A0u);
  large.flags() |= kItemEntityHidden;
  // Rewinding the head drops the first drawing. An empty result then shows that the pass writes no
  // commands, not even setup, when nothing is visible.
  data::display_list_head(rdram) = kList;
  draw_item_entities_ortho(rdram);
  EXPECT_TRUE(words().empty());
}

// Successive entities get opposite parity bits, which puts a and b in opposite blink phases. An
// entity is hidden when step counter plus parity is even: at counter 10 the even one is hidden and
// the odd one shown, and at 11 they swap.
TEST_F(ItemDrawing, ExpiringItemsBlinkInOppositePhasesAndTheFadeKindFades) {
  const ItemEntity a = entity(make_item_entity(rdram, 100, 0.0f, 40.0f, 0.0f, 9, 0, 0, 0));
  const ItemEntity b = entity(make_item_entity(rdram, 100, 0.0f, 40.0f, 0.0f, 3, 0, 0, 0));
  const ItemEntity fade = entity(make_item_entity(rdram, 343, 0.0f, 40.0f, 0.0f, 23, 0, 0, 0));
  update_item_entities(rdram);  // the motions start
  // Set after the update because the physics record exists only once the motion has started. The
  // drawing pass reads the remaining frames but does not count them down.
  ItemPhysics(rdram, a.physics()).frames_left() = 59;
  ItemPhysics(rdram, b.physics()).frames_left() = 59;
  ItemPhysics(rdram, fade.physics()).frames_left() = 9;
  for (const uint16_t counter : {10, 11}) {
    status.step_counter() = counter;
    draw_ui_item_entities(rdram);
    const bool odd_a = (a.flags() & kItemEntityOdd) != 0;
    EXPECT_EQ((a.flags() & kItemEntityHidden) != 0, ((counter + (odd_a ? 1 : 0)) & 1) == 0) << counter;
    EXPECT_NE((a.flags() & kItemEntityHidden) != 0, (b.flags() & kItemEntityHidden) != 0) << "opposite phases";
  }
  // Nine frames left give alpha 9 * 28 = 252. Two passes have run by now, so the alpha is computed
  // afresh from the frames left and does not build up.
  EXPECT_EQ(fade.alpha(), 9 * 28);
  EXPECT_NE(fade.flags() & kItemEntityTranslucent, 0u);
  data::game_flags(rdram) = 0x4000;
  a.flags() &= ~kItemEntityHidden;
  // Picks the counter value at which a would be hidden, 10 for even parity or 11 for odd. If a is
  // still visible afterwards, the pass did not run.
  status.step_counter() = 10 + ((a.flags() & kItemEntityOdd) != 0 ? 1 : 0);
  draw_ui_item_entities(rdram);
  EXPECT_EQ(a.flags() & kItemEntityHidden, 0u) << "the UI pass is stopped";
}

}  // namespace
}  // namespace item_drawing_test
}  // namespace game::item_testing
