// HUD elements: creation into the lowest free slot of the current table, ids and the battle
// bit, the flag word, the screen position and destruction.

#include <gtest/gtest.h>

#include "boot_core/game_status.h"
#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/hud_sprites.h"

namespace game {
namespace {

constexpr guest::addr_t kWorldTable = 0x80156F60;
constexpr guest::addr_t kScript = 0x80300000;

class HudElementsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    hud_element_table(rdram) = kWorldTable;
    for (guest::addr_t i = 0; i < kHudElementSlots; ++i)
      guest::store<uint32_t>(rdram, kWorldTable + 4 * i, 0);
    hud_element_count(rdram) = 0;
  }
  HudElement element(int32_t id) { return HudElement(rdram, hud_element_get_record(rdram, id)); }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(HudElementsTest, CreationFillsTheLowestFreeSlotAndDestructionEmptiesIt) {
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 0);
  EXPECT_EQ(hud_element_alloc(rdram, 0), 1);
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 2);
  EXPECT_EQ(hud_element_count(rdram), 3);

  const HudElement first = element(0);
  EXPECT_NE(first.address(), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable), first.address());
  EXPECT_EQ(first.flags(), HudElement::kLive);
  EXPECT_EQ(first.scriptCursor(), kScript);
  EXPECT_EQ(first.scriptBase(), kScript);
  EXPECT_EQ(first.scriptLoop(), kScript);
  EXPECT_EQ(first.waitFrames(), 1);
  EXPECT_EQ(first.drawPreset(), -1);
  EXPECT_EQ(first.texPreset(), -1);
  EXPECT_EQ(first.opacity(), 255);
  EXPECT_EQ(first.tintB(), 255);
  EXPECT_EQ(first.texStepX(), 1024);
  EXPECT_EQ(first.texStepY(), 1024);
  EXPECT_EQ(first.scale(), 1.0f);
  // A null script runs the default one and leaves the loop mark null.
  EXPECT_EQ(element(1).scriptCursor(), kHudDefaultScript);
  EXPECT_EQ(element(1).scriptBase(), kHudDefaultScript);
  EXPECT_EQ(element(1).scriptLoop(), 0u);

  const guest::addr_t second = element(1).address();
  hud_element_destroy(rdram, 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable + 4), 0u);
  EXPECT_EQ(hud_element_count(rdram), 2);
  // The record went back to the heap: the next element's record is the same block.
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 1);
  EXPECT_EQ(element(1).address(), second);
  EXPECT_EQ(hud_element_count(rdram), 3);
}

TEST_F(HudElementsTest, InBattleIdsCarryTheBattleBitAndAddressTheSameSlot) {
  status.in_battle() = 1;
  const int32_t id = hud_element_alloc(rdram, kScript);
  EXPECT_EQ(id, 0x800);
  EXPECT_EQ(element(id).address(), element(0).address());
  EXPECT_EQ(element(id).flags(), HudElement::kLive | HudElement::kBattle);
  hud_element_add_flags(rdram, 0, 0x2);
  EXPECT_EQ(element(id).flags() & 0x2, 0x2u);
  hud_element_destroy(rdram, id);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable), 0u);
  EXPECT_EQ(hud_element_count(rdram), 0);
}

TEST_F(HudElementsTest, FlagsAndScreenPositionChangeOnlyWhatTheyName) {
  const int32_t id = hud_element_alloc(rdram, kScript);
  hud_element_add_flags(rdram, id, 0x2 | 0x80);
  EXPECT_EQ(element(id).flags(), HudElement::kLive | 0x2u | 0x80u);
  hud_element_add_flags(rdram, id, 0x80000000);
  hud_element_remove_flags(rdram, id, 0x2 | 0x10);
  EXPECT_EQ(element(id).flags(), HudElement::kLive | 0x80u | 0x80000000u);
  hud_element_remove_flags(rdram, id, 0xFFFFFFFF);
  EXPECT_EQ(element(id).flags(), 0u);

  hud_element_set_screen_pos(rdram, id, 0x12345, -5);
  EXPECT_EQ(element(id).screenX(), 0x2345);
  EXPECT_EQ(element(id).screenY(), -5);
  EXPECT_EQ(element(id).nudgeX(), 0);
  EXPECT_EQ(element(id).opacity(), 255);
}

TEST_F(HudElementsTest, TheModeChangeEmptiesOrKeepsTheTableOfTheMode) {
  constexpr guest::addr_t kBattleTable = 0x80157460;
  hud_graphics_buffer_size(rdram) = 0x1000;
  hud_element_alloc(rdram, kScript);
  guest::store<uint32_t>(rdram, kBattleTable + 4 * 319, 0x80400000);
  guest::store<uint32_t>(rdram, kHudWorldMode.raster_cache + 8 * 191, 0x1234);

  hud_element_table(rdram) = 0;
  hud_elements_init(rdram);
  EXPECT_EQ(hud_element_table(rdram), kWorldTable);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable), 0u);
  EXPECT_EQ(hud_element_count(rdram), 0);
  EXPECT_EQ(guest::load<int32_t>(rdram, kHudWorldMode.raster_cache + 8 * 191), -1);
  EXPECT_EQ(guest::load<int32_t>(rdram, kHudWorldMode.palette_cache), -1);
  EXPECT_EQ(hud_buffer_counter(rdram), kHudWorldMode.counter);
  const guest::addr_t world_buffer = hud_image_buffer(rdram);
  EXPECT_NE(world_buffer, 0u);
  EXPECT_EQ(HeapBlockHeader(rdram, world_buffer - 16).size(), 0x1000u);
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 0);

  // In battle: a buffer of half the size, the battle table emptied, ids with 0x800.
  status.in_battle() = 1;
  hud_elements_init(rdram);
  EXPECT_EQ(hud_element_table(rdram), kBattleTable);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBattleTable + 4 * 319), 0u);
  const guest::addr_t battle_buffer = hud_image_buffer(rdram);
  EXPECT_EQ(HeapBlockHeader(rdram, battle_buffer - 16).size(), 0x800u);
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 0x800);

  // Back in the world the world's element is still there; the battle buffer is freed once.
  status.in_battle() = 0;
  hud_elements_select(rdram);
  EXPECT_EQ(hud_element_table(rdram), kWorldTable);
  EXPECT_NE(guest::load<uint32_t>(rdram, kWorldTable), 0u);
  EXPECT_EQ(hud_image_buffer(rdram), world_buffer);
  EXPECT_EQ(HeapBlockHeader(rdram, battle_buffer - 16).in_use(), 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kHudBattleMode.buffer), 0u);
  hud_elements_select(rdram);
  EXPECT_EQ(hud_image_buffer(rdram), world_buffer);
}

TEST_F(HudElementsTest, OperationsOnAnEmptySlotChangeNothing) {
  hud_element_add_flags(rdram, 7, 0x2);
  hud_element_set_screen_pos(rdram, 7, 1, 2);
  hud_element_destroy(rdram, 7);
  EXPECT_EQ(hud_element_count(rdram), 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable + 4 * 7), 0u);
}

}  // namespace
}  // namespace game
