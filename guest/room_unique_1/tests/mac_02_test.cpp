// Room mac_02's functions with its section resident: single items and item pairs looked
// up in the combination tables, item 150's random outcome, the recorded items, the slot
// counts and the scene tint. Stand-ins answer the random draws, the item counts, the
// tints, the NPC list and the script variables.
//
// The tables: the item at position p is 100 + 3p; result record k = {B 2000 + k, A
// 1000 + k}; the single result of position p is p + 1, with the variant 20 + p.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "room_test.h"
#include "room_unique_1/mac_02.h"

namespace game {
namespace mac_02_test {
namespace {

using guest::addr_t;
using testing::save_flag;
using testing::script_words;

constexpr addr_t kNpcs = 0x80356000;
constexpr int32_t kOutA = ScriptArgWord::variable(VarSpace::LocalWords, 3).word;
constexpr int32_t kOutB = ScriptArgWord::variable(VarSpace::LocalWords, 4).word;

struct Calls {
  std::vector<std::string> lines;
  std::deque<int32_t> draws;
};
Calls calls;
int32_t draw(guest::Rdram, int32_t n) {
  calls.lines.push_back("random " + std::to_string(n));
  const int32_t v = calls.draws.front();
  calls.draws.pop_front();
  return v;
}
int32_t used(guest::Rdram) { return 4; }
int32_t free_slots(guest::Rdram) { return 6; }
void group_tint(guest::Rdram, uint16_t id, int32_t unit, int32_t mode, int32_t others) {
  calls.lines.push_back("group " + std::to_string(id) + " " + std::to_string(unit) + " " + std::to_string(mode) + " " +
                        std::to_string(others));
}
void blend(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  calls.lines.push_back("blend " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " " +
                        std::to_string(a));
}
// Slots 0 to 3 hold NPC records (slot 1 none); the others are empty.
NpcRecord npc_at(guest::Rdram rdram, int32_t slot) {
  return NpcRecord(rdram, slot < 4 && slot != 1 ? kNpcs + NpcRecord::kSize * static_cast<uint32_t>(slot) : 0);
}

class Mac02 : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enter_room(kMac02Section.value);
    calls = Calls{};
    for (int32_t p = 0; p < kMac02Items; ++p) {
      data::mac_02_item_ids(rdram, p) = 100 + 3 * p;
      data::mac_02_single_results(rdram, p) = static_cast<int8_t>(p + 1);
      data::mac_02_single_variant_results(rdram, p) = static_cast<int8_t>(20 + p);
    }
    for (int32_t k = 0; k < 52; ++k) {  // the 52 records up to the single results
      mac_02_result(rdram, k).first() = 1000 + k;
      mac_02_result(rdram, k).second() = 2000 + k;
    }
    for (int32_t i = 0; i < kMac02RandomOutcomes; ++i)
      data::mac_02_random_outcomes(rdram, i) = 500 + i;
    using recomp::overlays::replace_function;
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::player_count_item_slots_used.address, &guest::entry<&used>);
    replace_function(call::player_count_item_slots_free.address, &guest::entry<&free_slots>);
    replace_function(call::model_group_set_tint_modes.address, &guest::entry<&group_tint>);
    replace_function(call::set_model_blend_color.address, &guest::entry<&blend>);
    replace_function(call::npc_by_list_index.address, &guest::entry<&npc_at>);
  }
  // The words stored into the two out variables, in order.
  std::vector<std::pair<int32_t, int32_t>> result(guest::addr_t native, int32_t a, int32_t b) {
    script_words = testing::ScriptWords{};
    args({kOutA, kOutB, a, b});
    EXPECT_EQ(run_native(native), 2);
    return script_words.stores;
  }
  static std::vector<std::pair<int32_t, int32_t>> ab(int32_t a, int32_t b) { return {{kOutA, a}, {kOutB, b}}; }
};

TEST_F(Mac02, ASingleItemGivesTheResultOfItsPositionAndVariant) {
  const auto single = call::mac_02_GetSingleItemResult.address;
  EXPECT_EQ(result(single, 106, 0), ab(1003, 2003));  // position 2: result 3
  EXPECT_EQ(result(single, 106, 5), ab(1022, 2022));  // the variant: 22
  EXPECT_EQ(result(single, 184, 0), ab(1029, 2029));  // the last position, 28
  EXPECT_EQ(result(single, 101, 0), ab(1000, 2000));  // not in the table: record 0
  EXPECT_TRUE(calls.lines.empty());
}

TEST_F(Mac02, Item150IsACoinFlipBetween194AndATableWord) {
  const auto single = call::mac_02_GetSingleItemResult.address;
  calls.draws = {499};
  EXPECT_EQ(result(single, 150, 0), ab(194, 0));
  calls.draws = {500, 9999};  // 9999 mod 23 = 17
  EXPECT_EQ(result(single, 150, 1), ab(517, 4));
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"random 1000", "random 1000", "random 10000"}));
}

TEST_F(Mac02, APairReadsTheGridEitherWayRoundElseTheExceptionsLastMatch) {
  const auto pair = call::mac_02_GetItemPairResult.address;
  data::mac_02_pair_grid(rdram, 29 * 2 + 5) = 7;   // positions 2 and 5: items 106 and 115
  data::mac_02_pair_grid(rdram, 29 * 4 + 6) = -2;  // items 112 and 118: falls through
  const int32_t exceptions[][3] = {{103, 109, 12}, {109, 103, 13}, {106, 101, 20}, {115, 106, 40}};
  for (int32_t row = 0; row < 4; ++row) {
    mac_02_pair_exception(rdram, row).item_a() = exceptions[row][0];
    mac_02_pair_exception(rdram, row).item_b() = exceptions[row][1];
    mac_02_pair_exception(rdram, row).result() = exceptions[row][2];
  }
  EXPECT_EQ(result(pair, 106, 115), ab(1007, 2007));
  EXPECT_EQ(result(pair, 115, 106), ab(1007, 2007));  // the grid wins over row 3
  EXPECT_EQ(result(pair, 103, 109), ab(1013, 2013));  // grid 0: both rows match, the last wins
  EXPECT_EQ(result(pair, 112, 118), ab(1000, 2000));  // a negative byte and no exception
  EXPECT_EQ(result(pair, 101, 106), ab(1020, 2020));  // 101 is in no position
}

TEST_F(Mac02, ARecordedItemSetsItsPairedVariable) {
  for (int32_t i = 0; i < kMac02RecordedItems; ++i) {
    data::mac_02_recorded_items(rdram, i) = 300 + i % 40;  // 310 at 10 and at 50
    data::mac_02_recorded_item_vars(rdram, i) = save_flag(900 + i);
  }
  args({310});
  EXPECT_EQ(run_native(call::mac_02_RecordItem.address), 2);
  EXPECT_EQ(script_words.stores, (std::vector<std::pair<int32_t, int32_t>>{{save_flag(910), 1}}));
  EXPECT_EQ(script_words.store_scripts, (std::vector<addr_t>{0}));
  script_words = testing::ScriptWords{};
  args({299});
  EXPECT_EQ(run_native(call::mac_02_RecordItem.address), 2);
  EXPECT_TRUE(script_words.stores.empty());
}

TEST_F(Mac02, TheSlotCountsGoToTheOutVariable) {
  args({kOutA});
  EXPECT_EQ(run_native(call::mac_02_CountUsedItemSlots.address), 2);
  EXPECT_EQ(run_native(call::mac_02_CountFreeItemSlots.address), 2);
  EXPECT_EQ(script_words.stores, (std::vector<std::pair<int32_t, int32_t>>{{kOutA, 4}, {kOutA, 6}}));
}

TEST_F(Mac02, TheSceneTintFlagsEveryLiveNpcButIdMinus4) {
  const uint32_t flags[] = {0x1, 0, 0x0, 0x5};
  const int8_t ids[] = {3, 0, 7, -4};
  for (uint32_t slot = 0; slot < 4; ++slot) {
    const NpcRecord npc(rdram, kNpcs + NpcRecord::kSize * slot);
    npc.flags() = flags[slot];
    npc.npc_id() = ids[slot];
  }
  for (int32_t c = 0; c < 3; ++c)
    cameras(rdram, 0).background_color(c) = 90;
  EXPECT_EQ(run_native(call::mac_02_SetUpSceneTint.address), 2);
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"group 71 -1 1 1", "blend 0 0 0 255"}));
  for (int32_t c = 0; c < 3; ++c)
    EXPECT_EQ(cameras(rdram, 0).background_color(c), 0);
  const uint32_t after[] = {0x00800001, 0, 0, 0x5};
  for (uint32_t slot = 0; slot < 4; ++slot)
    EXPECT_EQ(NpcRecord(rdram, kNpcs + NpcRecord::kSize * slot).flags(), after[slot]) << slot;
}

}  // namespace
}  // namespace mac_02_test
}  // namespace game
