// The status bar's set-up for a room, its hide and its pin: the bytes each one writes,
// and the HUD elements the set-up makes.

#include "player_data/status_bar.h"

#include <gtest/gtest.h>

#include <set>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/player_data.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/hud_elements.h"
#include "player_data/status_bar_sparkles.h"

namespace game {
namespace status_bar_test {
namespace {

// Checks the status bar's unpin, hide and set-up calls by the bytes they leave in the bar's record
// at its fixed address. The tests first put a known pattern in the bytes, so a field that was
// skipped, or a neighbour that was overwritten, shows up. The set-up is tested twice: once for the
// values it copies or resets, and once for the HUD elements whose ids it stores at the start of
// the record.
constexpr guest::addr_t kBar = 0x8010EF58;
constexpr guest::addr_t kWorldTable = 0x80156F60;

// Gives every test an empty HUD element table and a fresh heap, so the elements counted after a
// set-up are the ones it made.
class StatusBarTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    test_data::install_game_status(rdram);
    general_heap_init(rdram);
    data::hud_element_table(rdram) = kWorldTable;
    // The zeroed slots and the zero count go together: both describe a table with no elements.
    for (guest::addr_t i = 0; i < kHudElementSlots; ++i)
      guest::store<uint32_t>(rdram, kWorldTable + 4 * i, 0);
    data::hud_element_count(rdram) = 0;
  }
  void fill_bar(uint8_t value) {
    for (guest::addr_t a = 0; a < StatusBarRecord::kSize; ++a)
      guest::store<uint8_t>(rdram, kBar + a, value);
  }
  // Reads are sign-extended, so a stored byte 0xFF compares equal to -1 and the fill byte 0xA5
  // reads as -91. A width other than 1 or 2 reads four bytes.
  int64_t bar_value(uint32_t offset, int width) {
    switch (width) {
      case 1:
        return guest::load<int8_t>(rdram, kBar + offset);
      case 2:
        return guest::load<int16_t>(rdram, kBar + offset);
      default:
        return guest::load<int32_t>(rdram, kBar + offset);
    }
  }
};

TEST_F(StatusBarTest, UnpinningClearsOnlyThePinnedByte) {
  // The pinned byte at 0x44 is the top byte of this big-endian word. The non-zero bytes after it
  // would reveal a store wider than one byte.
  guest::store<uint32_t>(rdram, kBar + 0x44, 0x01FF0102);
  status_bar_unpin(rdram);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBar + 0x44), 0x00FF0102u);
}

TEST_F(StatusBarTest, HidingStartsOnceAndWaitsForAMove) {
  struct Case {
    int8_t state;
    int16_t timer;
    uint8_t wait;
    int8_t state_after;
    int16_t timer_after;
    uint8_t wait_after;
  } cases[] = {
      {0, 70, 0, 1, 0, 1},   // shown: starts hiding
      {2, 70, 0, 1, 0, 1},   // held where it is: starts hiding too
      {1, 33, 0, 1, 33, 0},  // already hiding: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Refilling for each case keeps one case's result out of the next and gives the untouched
    // fields a known value.
    fill_bar(0x11);
    guest::store<int8_t>(rdram, kBar + 0x3A, c.state);
    guest::store<int16_t>(rdram, kBar + 0x38, c.timer);
    // The wait byte starts at 0, so the 1 expected after a hide can only come from the call.
    guest::store<uint8_t>(rdram, kBar + 0x3B, c.wait);
    call::status_bar_hide(rdram);
    EXPECT_EQ(bar_value(0x3A, 1), c.state_after);
    EXPECT_EQ(bar_value(0x38, 2), c.timer_after);
    EXPECT_EQ(bar_value(0x3B, 1), c.wait_after);
    EXPECT_EQ(bar_value(0x36, 2), 0x1111);  // the bar moves later, frame by frame
    EXPECT_EQ(bar_value(0x3C, 1), 0x11);
  }
}

TEST_F(StatusBarTest, TheSetUpHidesTheBarWithThePlayersValues) {
  // A field the set-up fails to write would read -91 as a byte or -23131 as a halfword, neither of
  // which is expected below.
  fill_bar(0xA5);
  const PlayerStatsRecord stats = player_stats(rdram);
  // The five values all differ, so swapped fields are caught; -5 checks the sign and 300 needs
  // more than one byte.
  stats.hp() = 7;
  stats.fp() = 3;
  stats.coins() = 123;
  stats.star_points() = -5;
  stats.star_power() = 300;
  data::coin_counter_shown(rdram) = 1;
  data::coin_counter_just_closed(rdram) = 1;
  guest::store<uint8_t>(rdram, 0x8010D000, 1);   // a burst running
  guest::store<uint8_t>(rdram, 0x8010D001, 17);  // with its life left
  call::status_bar_init(rdram);

  // Each row is an offset, a width in bytes and the signed value expected there, since the record
  // mixes field sizes.
  struct Written {
    uint32_t offset;
    int width;
    int64_t value;
  } written[] = {
      {0x34, 2, 12}, {0x36, 2, -100}, {0x38, 2, 0},   {0x3A, 1, 1},   {0x3B, 1, 1},  // waits for a move
      {0x3C, 1, 0},  {0x3D, 1, 7},    {0x3E, 1, 3},   {0x40, 2, 123}, {0x42, 2, -5}, {0x44, 1, 0}, {0x45, 1, 0},
      {0x46, 1, 0},  {0x47, 1, 0},    {0x48, 2, 300}, {0x64, 4, -1},  {0x6C, 1, 0},  {0x6D, 1, 0}, {0x6E, 1, -1},
  };
  for (const Written& w : written)
    EXPECT_EQ(bar_value(w.offset, w.width), w.value) << std::hex << w.offset;
  for (uint32_t offset = 0x4A; offset <= 0x5A; ++offset)  // blinks and the star-power flash
    EXPECT_EQ(bar_value(offset, 1), 0) << std::hex << offset;
  // The open coin counter's elements and the second dead one are not the set-up's.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBar + 0x5C), 0xA5A5A5A5u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBar + 0x60), 0xA5A5A5A5u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBar + 0x68), 0xA5A5A5A5u);
  EXPECT_EQ(data::coin_counter_shown(rdram), 0);
  EXPECT_EQ(data::coin_counter_just_closed(rdram), 0);
  EXPECT_EQ(guest::load<uint8_t>(rdram, 0x8010D000), 0);
  // Only the burst's active byte is cleared; its remaining life stays at 17.
  EXPECT_EQ(guest::load<uint8_t>(rdram, 0x8010D001), 17);
}

TEST_F(StatusBarTest, TheSetUpMakesThirteenElementsFromTheBarsScripts) {
  // Thirteen ids of four bytes fill offsets 0x00 to 0x30. The four at 0x20 to 0x2C share one
  // script and differ from the rest by flag 0x02.
  struct Element {
    uint32_t offset;
    guest::addr_t script;
    uint32_t flags;
  } elements[] = {
      {0x00, 0x80108248, 0x80}, {0x04, 0x80108518, 0x80}, {0x08, 0x80108270, 0x80}, {0x0C, 0x80108538, 0x80},
      {0x10, 0x80108558, 0x80}, {0x14, 0x80080FC4, 0x80}, {0x18, 0x801086AC, 0x80}, {0x1C, 0x80104BEC, 0x80},
      {0x20, 0x80108068, 0x82}, {0x24, 0x80108068, 0x82}, {0x28, 0x80108068, 0x82}, {0x2C, 0x80108068, 0x82},
      {0x30, 0x801083D8, 0x80},
  };
  // Every script sets the flag the set-up takes away again, and ends.
  for (const Element& e : elements) {
    // Three words replace the start of each script: an opcode, its operand and the end. The
    // closest scripts are 0x20 bytes apart, so these 12 bytes never reach the next one, and the
    // shared script just gets the same words again.
    guest::store<uint32_t>(rdram, e.script, kHudOpSetFlags);
    guest::store<uint32_t>(rdram, e.script + 4, 0x8000);
    guest::store<uint32_t>(rdram, e.script + 8, kHudOpEnd);
  }
  fill_bar(0xA5);
  call::status_bar_init(rdram);
  EXPECT_EQ(data::hud_element_count(rdram), 13);
  std::set<int32_t> ids;
  for (const Element& e : elements) {
    SCOPED_TRACE(e.offset);
    const int32_t id = static_cast<int32_t>(bar_value(e.offset, 4));
    ids.insert(id);
    const HudElement element(rdram, hud_element_get_record(rdram, id));
    // A null record ends the test here, before its fields are read.
    ASSERT_NE(element.address(), 0u);
    EXPECT_EQ(element.scriptBase(), e.script);
    // The exact match shows both that the script ran to its end and that the 0x8000 it set is
    // gone.
    EXPECT_EQ(element.flags(), HudElement::kLive | HudElement::kScriptDone | e.flags);
  }
  // The set drops duplicates, so 13 ids mean that no two bar fields name the same element, even
  // where they share a script.
  EXPECT_EQ(ids.size(), 13u);
}

}  // namespace
}  // namespace status_bar_test
}  // namespace game
