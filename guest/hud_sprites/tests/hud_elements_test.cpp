// HUD elements: creation into the lowest free slot of the current table, ids and the battle
// bit, the flag word, the screen position and destruction.

#include <gtest/gtest.h>

#include <tuple>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "data/game_data.h"
#include "data/hud_sprites.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/hud_elements.h"
#include "hud_sprites/hud_sprites.h"

namespace game {
namespace hud_elements_test {
namespace {

constexpr guest::addr_t kWorldTable = 0x80156F60;
constexpr guest::addr_t kScript = 0x80300000;

class HudElementsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    data::hud_element_table(rdram) = kWorldTable;
    for (guest::addr_t i = 0; i < kHudElementSlots; ++i)
      guest::store<uint32_t>(rdram, kWorldTable + 4 * i, 0);
    data::hud_element_count(rdram) = 0;
    // Both scripts end at once.
    guest::store<uint32_t>(rdram, kScript, kHudOpEnd);
    guest::store<uint32_t>(rdram, data::kHudDefaultScript, kHudOpEnd);
  }
  HudElement element(int32_t id) { return HudElement(rdram, hud_element_get_record(rdram, id)); }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(HudElementsTest, CreationFillsTheLowestFreeSlotAndDestructionEmptiesIt) {
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 0);
  EXPECT_EQ(hud_element_alloc(rdram, 0), 1);
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 2);
  EXPECT_EQ(data::hud_element_count(rdram), 3);

  const HudElement first = element(0);
  EXPECT_NE(first.address(), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable), first.address());
  EXPECT_EQ(first.flags(), HudElement::kLive | HudElement::kScriptDone);
  EXPECT_EQ(first.scriptCursor(), kScript);
  EXPECT_EQ(first.scriptBase(), kScript);
  EXPECT_EQ(first.scriptLoop(), kScript);
  EXPECT_EQ(first.waitFrames(), 60);  // the script ran to its end
  EXPECT_EQ(first.drawPreset(), -1);
  EXPECT_EQ(first.texPreset(), -1);
  EXPECT_EQ(first.opacity(), 255);
  EXPECT_EQ(first.tintB(), 255);
  EXPECT_EQ(first.texStepX(), 1024);
  EXPECT_EQ(first.texStepY(), 1024);
  EXPECT_EQ(first.scale(), 1.0f);
  // A null script runs the default one and leaves the loop mark null.
  EXPECT_EQ(element(1).scriptCursor(), data::kHudDefaultScript);
  EXPECT_EQ(element(1).scriptBase(), data::kHudDefaultScript);
  EXPECT_EQ(element(1).scriptLoop(), 0u);

  const guest::addr_t second = element(1).address();
  hud_element_destroy(rdram, 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable + 4), 0u);
  EXPECT_EQ(data::hud_element_count(rdram), 2);
  // The record went back to the heap: the next element's record is the same block.
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 1);
  EXPECT_EQ(element(1).address(), second);
  EXPECT_EQ(data::hud_element_count(rdram), 3);
}

TEST_F(HudElementsTest, InBattleIdsCarryTheBattleBitAndAddressTheSameSlot) {
  status.in_battle() = 1;
  const int32_t id = hud_element_alloc(rdram, kScript);
  EXPECT_EQ(id, 0x800);
  EXPECT_EQ(element(id).address(), element(0).address());
  EXPECT_EQ(element(id).flags(), HudElement::kLive | HudElement::kBattle | HudElement::kScriptDone);
  hud_element_add_flags(rdram, 0, 0x2);
  EXPECT_EQ(element(id).flags() & 0x2, 0x2u);
  hud_element_destroy(rdram, id);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable), 0u);
  EXPECT_EQ(data::hud_element_count(rdram), 0);
}

TEST_F(HudElementsTest, FlagsAndScreenPositionChangeOnlyWhatTheyName) {
  const int32_t id = hud_element_alloc(rdram, kScript);
  hud_element_add_flags(rdram, id, 0x2 | 0x80);
  EXPECT_EQ(element(id).flags(), HudElement::kLive | HudElement::kScriptDone | 0x2u | 0x80u);
  hud_element_add_flags(rdram, id, 0x80000000);
  hud_element_remove_flags(rdram, id, 0x2 | 0x10);
  EXPECT_EQ(element(id).flags(), HudElement::kLive | HudElement::kScriptDone | 0x80u | 0x80000000u);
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
  data::hud_graphics_buffer_size(rdram) = 0x1000;
  hud_element_alloc(rdram, kScript);
  guest::store<uint32_t>(rdram, kBattleTable + 4 * 319, 0x80400000);
  guest::store<uint32_t>(rdram, kHudWorldMode.raster_cache + 8 * 191, 0x1234);

  data::hud_element_table(rdram) = 0;
  hud_elements_init(rdram);
  EXPECT_EQ(data::hud_element_table(rdram), kWorldTable);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable), 0u);
  EXPECT_EQ(data::hud_element_count(rdram), 0);
  EXPECT_EQ(guest::load<int32_t>(rdram, kHudWorldMode.raster_cache + 8 * 191), -1);
  EXPECT_EQ(guest::load<int32_t>(rdram, kHudWorldMode.palette_cache), -1);
  EXPECT_EQ(data::hud_buffer_counter(rdram), kHudWorldMode.counter);
  const guest::addr_t world_buffer = data::hud_image_buffer(rdram);
  EXPECT_NE(world_buffer, 0u);
  EXPECT_EQ(HeapBlockHeader(rdram, world_buffer - 16).size(), 0x1000u);
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 0);

  // In battle: a buffer of half the size, the battle table emptied, ids with 0x800.
  status.in_battle() = 1;
  hud_elements_init(rdram);
  EXPECT_EQ(data::hud_element_table(rdram), kBattleTable);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBattleTable + 4 * 319), 0u);
  const guest::addr_t battle_buffer = data::hud_image_buffer(rdram);
  EXPECT_EQ(HeapBlockHeader(rdram, battle_buffer - 16).size(), 0x800u);
  EXPECT_EQ(hud_element_alloc(rdram, kScript), 0x800);

  // Back in the world the world's element is still there; the battle buffer is freed once.
  status.in_battle() = 0;
  hud_elements_switch_table(rdram);
  EXPECT_EQ(data::hud_element_table(rdram), kWorldTable);
  EXPECT_NE(guest::load<uint32_t>(rdram, kWorldTable), 0u);
  EXPECT_EQ(data::hud_image_buffer(rdram), world_buffer);
  EXPECT_EQ(HeapBlockHeader(rdram, battle_buffer - 16).in_use(), 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kHudBattleMode.buffer), 0u);
  hud_elements_switch_table(rdram);
  EXPECT_EQ(data::hud_image_buffer(rdram), world_buffer);
}

// The menus give the battle table a fixed buffer of their own, over the room's memory:
// back in the world it is let go without a free (the general heap never gave it out, and
// a free would be refused with a warning), while a buffer the module took is freed.
TEST_F(HudElementsTest, TheSwitchBackToTheWorldFreesOnlyABufferTheHeapGaveOut) {
  data::hud_graphics_buffer_size(rdram) = 0x1000;
  hud_elements_init(rdram);
  const guest::addr_t world_buffer = data::hud_image_buffer(rdram);
  const guest::addr_t taken = general_heap_alloc(rdram, 0x40);  // a block the HUD does not own
  status.in_battle() = 2;
  hud_elements_set_battle_buffer(rdram, 0x80200000, 0x38000);
  hud_elements_init(rdram);
  EXPECT_EQ(data::hud_image_buffer(rdram), 0x80200000u);
  hud_elements_set_battle_buffer(rdram, 0, 0);
  status.in_battle() = 0;
  ::testing::internal::CaptureStderr();
  hud_elements_switch_table(rdram);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the fixed buffer was handed to the heap";
  EXPECT_EQ(data::hud_image_buffer(rdram), world_buffer);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kHudBattleMode.buffer), 0u);
  EXPECT_EQ(HeapBlockHeader(rdram, world_buffer - 16).in_use(), 1);
  EXPECT_EQ(HeapBlockHeader(rdram, taken - 16).in_use(), 1);
  // A battle buffer taken from the heap after all is still freed, once.
  status.in_battle() = 1;
  hud_elements_init(rdram);
  const guest::addr_t battle_buffer = data::hud_image_buffer(rdram);
  status.in_battle() = 0;
  hud_elements_switch_table(rdram);
  EXPECT_EQ(HeapBlockHeader(rdram, battle_buffer - 16).in_use(), 0);
  EXPECT_EQ(HeapBlockHeader(rdram, taken - 16).in_use(), 1);
}

// The slot copy takes the field table's record pointer into the battle table, ids with
// or without the battle bit alike; an id past the tables changes nothing.
TEST_F(HudElementsTest, TheSlotCopyPutsAFieldElementIntoTheBattleTable) {
  constexpr guest::addr_t kBattleTable = 0x80157460;
  guest::store<uint32_t>(rdram, kWorldTable + 4 * 7, 0x80412340);
  guest::store<uint32_t>(rdram, kBattleTable + 4 * 9, 0);
  hud_element_copy_slot(rdram, 7, 0x800 | 9);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBattleTable + 4 * 9), 0x80412340u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable + 4 * 7), 0x80412340u);
  const uint32_t after_table = guest::load<uint32_t>(rdram, kBattleTable + 4 * 320);
  hud_element_copy_slot(rdram, 7, 320);
  hud_element_copy_slot(rdram, -1, 9);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBattleTable + 4 * 320), after_table);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBattleTable + 4 * 9), 0x80412340u);
}

TEST_F(HudElementsTest, SettersChangeTheirFieldsByIdInEitherTable) {
  for (const auto& [n, w, h] : {std::tuple{1, 16, 16}, {3, 32, 32}}) {
    hud_size_presets(rdram, n).width() = static_cast<int16_t>(w);
    hud_size_presets(rdram, n).height() = static_cast<int16_t>(h);
  }
  const int32_t id = hud_element_alloc(rdram, kScript);
  const HudElement e = element(id);
  hud_element_set_size_preset(rdram, id, 1);
  hud_element_set_zoom(rdram, id | kHudElementBattleId, 2.0f);
  EXPECT_EQ(e.zoomW(), 32);
  EXPECT_EQ(e.zoomH(), 32);
  EXPECT_EQ(e.texStepX(), 512);
  EXPECT_EQ(e.texStepY(), 512);
  EXPECT_EQ(e.scale(), 2.0f);
  EXPECT_EQ(e.flags() & 0x910, 0x810u);
  // Custom sizes: a 20-wide image drawn 10 wide, zoomed 3 times.
  e.flags() |= HudElement::kCustomSize;
  e.customTexW() = 20;
  e.customDrawW() = 10;
  e.customTexH() = 8;
  e.customDrawH() = 8;
  hud_element_set_zoom(rdram, id, 3.0f);
  EXPECT_EQ(e.zoomW(), 30);
  EXPECT_EQ(e.texStepX(), 682);  // 1 / (0.5 x 3) x 1024, truncated
  hud_element_set_size_preset(rdram, id, 3);
  EXPECT_EQ(e.flags() & 0x910, 0u);
  EXPECT_EQ(e.texStepX(), 1024);
  EXPECT_EQ(e.scale(), 1.0f);
  EXPECT_EQ(e.zoomW(), 30) << "the drawn size bytes stay";

  hud_element_set_opacity(rdram, id, 0x1FE);
  EXPECT_EQ(e.opacity(), 0xFE);
  EXPECT_NE(e.flags() & HudElement::kTranslucent, 0u);
  hud_element_set_opacity(rdram, id, 255);
  EXPECT_EQ(e.flags() & HudElement::kTranslucent, 0u);
  const uint32_t before = e.flags();
  hud_element_set_flag_nibble(rdram, id, 0xB);
  EXPECT_EQ(hud_element_get_flag_nibble(rdram, id), 0xBu);
  EXPECT_EQ(e.flags(), (before & ~0x0F000000u) | 0x0B000000u);
  hud_element_tint(rdram, id, 0x1FF, 2, 3);
  EXPECT_EQ(e.tintR(), 0xFF);
  EXPECT_EQ(e.tintB(), 3);
  hud_element_set_screen_pos(rdram, id, 7, -5);
  constexpr guest::addr_t kOut = 0x80310000;
  hud_element_get_screen_pos(rdram, id, kOut, kOut + 4);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kOut), 7u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kOut + 4), 0xFFFFFFFBu);
  hud_element_set_byte_44(rdram, id, 0x185);
  EXPECT_EQ(e.drawOrder(), -123);
  EXPECT_EQ(hud_element_current_script(rdram, id), kScript);

  // Without a transform the transform setters change nothing; with one they do.
  hud_element_pivot_at(rdram, id, 4, 5);
  hud_element_stretch(rdram, id, 2.0f, 2.0f, 2.0f);
  EXPECT_EQ(e.transform(), 0u);
  hud_element_add_transform(rdram, id);
  const HudElementTransform t(rdram, e.transform());
  EXPECT_EQ(HeapBlockHeader(rdram, t.address() - 16).size(), HudElementTransform::kSize);
  hud_element_pivot_at(rdram, id, 0x10004, -5);
  hud_element_turn(rdram, id, 1.0f, 2.0f, 3.0f);
  hud_element_stretch(rdram, id, 4.0f, 5.0f, 6.0f);
  hud_element_place(rdram, id, 7.0f, 8.0f, 9.0f);
  EXPECT_EQ(t.pivot_x(), 4);
  EXPECT_EQ(t.pivot_y(), -5);
  EXPECT_EQ(t.rotation_z(), 3.0f);
  EXPECT_EQ(t.scale_x(), 4.0f);
  EXPECT_EQ(t.position_y(), 8.0f);
  EXPECT_EQ(t.imgfx_index(), 0);
  // Destruction releases the transform before the record.
  const int32_t count = data::hud_element_count(rdram);
  hud_element_destroy(rdram, id);
  EXPECT_EQ(HeapBlockHeader(rdram, t.address() - 16).in_use(), 0);
  EXPECT_EQ(data::hud_element_count(rdram), count - 1);
}

TEST_F(HudElementsTest, TheGraphicsResetEmptiesTheCurrentCachesWithANewBuffer) {
  data::hud_graphics_buffer_size(rdram) = 0x800;
  hud_elements_init(rdram);
  const guest::addr_t old = data::hud_image_buffer(rdram);
  general_heap_alloc(rdram, 0x10);  // keeps the old buffer from merging with what follows
  guest::store<int32_t>(rdram, kHudWorldMode.raster_cache + 8 * 5, 0x44);
  guest::store<uint32_t>(rdram, kHudWorldMode.counter, 0x123);
  data::hud_graphics_buffer_size(rdram) = 0x900;
  hud_graphics_reset(rdram);
  EXPECT_EQ(guest::load<int32_t>(rdram, kHudWorldMode.raster_cache + 8 * 5), -1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kHudWorldMode.counter), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kHudWorldMode.buffer), data::hud_image_buffer(rdram));
  EXPECT_EQ(HeapBlockHeader(rdram, old - 16).in_use(), 0);
  EXPECT_EQ(HeapBlockHeader(rdram, data::hud_image_buffer(rdram) - 16).size(), 0x900u);
  // In battle a supplied buffer is used as it is.
  status.in_battle() = 1;
  hud_elements_set_battle_buffer(rdram, 0x80200000, 0x20000);
  hud_graphics_reset(rdram);
  EXPECT_EQ(data::hud_image_buffer(rdram), 0x80200000u);
  EXPECT_EQ(data::hud_raster_cache(rdram), kHudBattleMode.raster_cache);
  EXPECT_EQ(data::hud_buffer_counter(rdram), kHudBattleMode.counter);
  hud_elements_set_battle_buffer(rdram, 0, 0x20000);
  EXPECT_EQ(data::hud_graphics_buffer_size(rdram), kHudGraphicsDefaultSize);
}

TEST_F(HudElementsTest, OperationsOnAnEmptySlotChangeNothing) {
  hud_element_add_flags(rdram, 7, 0x2);
  hud_element_set_screen_pos(rdram, 7, 1, 2);
  hud_element_destroy(rdram, 7);
  EXPECT_EQ(data::hud_element_count(rdram), 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kWorldTable + 4 * 7), 0u);
}

}  // namespace
}  // namespace hud_elements_test
}  // namespace game
