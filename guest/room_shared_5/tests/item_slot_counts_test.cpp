// The item-slot counts: every copy of the three variants registered at its address in
// its section, its section brought in just before it is called through the lookup, and
// the count it writes compared with the occupied slots counted here from the item list.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <span>
#include <string>

#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_5/item_slot_counts.h"
#include "script_interpreter/native.h"

namespace game {
namespace item_slot_counts_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Items = std::array<uint16_t, 10>;

constexpr addr_t kScript = 0x80380000;
// A recognisable filler for the destination, far from any count between 0 and 10.
constexpr int32_t kUntouched = 0x5A5A5A5A;
// The script record's size in words, so that the check can cover the whole record.
constexpr size_t kRecordWords = ScriptInstance::kSize / 4;

// Any nonzero id counts as occupied. The ids are unsigned here, so 0x8000 and above count like the
// rest.
int32_t occupied(const Items& items) {
  int32_t n = 0;
  for (const uint16_t item : items)
    n += item != 0 ? 1 : 0;
  return n;
}

// One counting function with the table of its copies. The test derives both the expected number
// and the word to look at from free and destination.
struct Variant {
  const char* name;
  std::span<const Row> rows;
  recomp_func_t* entry;
  bool free;        // counts the free slots, not the occupied ones
  int destination;  // the local variable written
};

class ItemSlotCounts : public guest::testing::GuestTest {};

// Fills the whole script record with a pattern, calls a copy, then compares each word: the
// destination must hold the count and the others their pattern.
TEST_F(ItemSlotCounts, EachCopyStoresItsCountIntoItsLocalAndChangesNothingElse) {
  EXPECT_CHILD_OK([&] {
    load_section(guest::kSection1);  // the counters
    const Variant variants[] = {
        {"GetUsedItemSlots", kGetUsedItemSlotsCopies, &guest::copy_entry<&GetUsedItemSlots>, false, 0},
        {"GetFreeItemSlots", kGetFreeItemSlotsCopies, &guest::copy_entry<&GetFreeItemSlots>, true, 0},
        {"GetFreeItemSlotsToLocal1", kGetFreeItemSlotsToLocal1Copies, &guest::copy_entry<&GetFreeItemSlotsToLocal1>,
         true, 1},
    };
    struct Case {
      const char* name;
      Items items;
      int32_t old_value;  // what the destination held before
    };
    // "first and last" fills only the two ends, which a loop one slot short would miss: 2 used, 8
    // free. "high ids" are negative once stored as int16_t and must still count: 3 used, 7 free.
    // The old values differ in kind (filler, zero, float bits, fixed-point word, -1) to show that
    // the count replaces them and neither adds to them nor keeps their type.
    const Case cases[] = {
        {"empty", {}, kUntouched},
        {"full", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
        {"first and last", {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x81}, std::bit_cast<int32_t>(2.5f)},
        {"high ids", {0x8000, 0, 0xFFFF, 0, 0, 0x9001, 0, 0, 0, 0}, -230000000 + 1024},
        {"one", {0, 0, 0, 0, 7, 0, 0, 0, 0, 0}, -1},
    };
    const ScriptInstance script(rdram, kScript);
    const PlayerStatsRecord stats = player_stats(rdram);
    for (const Variant& variant : variants) {
      const auto sections = guest::testing::bind_copy_sections(variant.rows);
      for (const Row& row : variant.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(variant.entry, row, sections, kItemSlotCountSize));
        for (const Case& c : cases) {
          // The count must come out the same on a first call and on a repeated one.
          for (const bool initial : {true, false}) {
            const std::string where = std::string(variant.name) + " section " + std::to_string(row.section) + " " +
                                      c.name + (initial ? " first" : " repeat");
            // The call goes through the row's address, so the row's own section is brought in
            // before it.
            guest::testing::make_section_resident(row.section, sections.at(row.section));
            for (int i = 0; i < 10; ++i)
              stats.items(i) = static_cast<int16_t>(c.items[static_cast<size_t>(i)]);
            // The key items and badges are other lists and never count.
            for (int i = 0; i < 32; ++i)
              stats.key_items(i) = static_cast<int16_t>(i % 2 == 0 ? 0x10 + i : 0);
            // Every third badge is set, 22 of 64, so a count that strayed into this list would
            // come out wrong.
            for (int i = 0; i < 64; ++i)
              stats.equipped_badges(i) = static_cast<int16_t>(i % 3 == 0 ? 0xE0 + i : 0);
            // Each word gets a value of its own, so a stray write shows, as does a word copied
            // from elsewhere in the record.
            for (size_t i = 0; i < kRecordWords; ++i)
              guest::store<uint32_t>(rdram, kScript + 4 * static_cast<addr_t>(i),
                                     0xC0DE0000u + static_cast<uint32_t>(i));
            // This has to follow the fill, which would otherwise overwrite the old value.
            script.localWords(variant.destination) = c.old_value;
            EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial),
                      kScriptDoneGoOn)
                << where;
            // The list has ten slots, so three occupied ones leave 7 free.
            const int32_t want = variant.free ? 10 - occupied(c.items) : occupied(c.items);
            // The local words start at +0x84 in the record: local 0 is at +0x84 and local 1 at
            // +0x88. The address is worked out here without the accessor, so the check also pins
            // that layout.
            const addr_t destination = kScript + 0x84 + 4 * static_cast<addr_t>(variant.destination);
            for (size_t i = 0; i < kRecordWords; ++i) {
              const addr_t at = kScript + 4 * static_cast<addr_t>(i);
              if (at == destination)
                EXPECT_EQ(guest::load<int32_t>(rdram, at), want) << where;
              else
                EXPECT_EQ(guest::load<uint32_t>(rdram, at), 0xC0DE0000u + static_cast<uint32_t>(i))
                    << where << " word at +0x" << std::hex << 4 * i;
            }
          }
        }
      }
    }
  });
}

}  // namespace
}  // namespace item_slot_counts_test
}  // namespace game
