// The item overlays' recovery and status setters: every copy registered at its address
// in its item overlay's section with its code's size and called through the lookup with
// the section brought in; the item table and the player's stats in guest memory, the
// status infliction a recording stand-in, and what each writes compared with the capped
// sums worked out by hand.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "battle_shared_2/item_recovery.h"
#include "calls/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace item_recovery_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kPlayer = 0x80381000;
constexpr int32_t kUntouched = 0x5A5A5A5A;

std::vector<std::string> inflictions;
int32_t inflict_stand_in(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t turns) {
  inflictions.push_back(std::to_string(actor.address()) + " " + std::to_string(key) + " " + std::to_string(turns));
  actor.last_status_key() = static_cast<uint8_t>(key);  // as the battle code leaves it
  static_cast<void>(rdram);
  return 1;
}

class ItemRecovery : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::inflict_status.address, &guest::entry<&inflict_stand_in>);
    battle_record(rdram).player_actor() = kPlayer;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t call(addr_t address) {
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = kUntouched;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), true);
  }
  void set_stats(int hp, int max_hp, int fp, int max_fp) {
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.hp() = static_cast<int8_t>(hp);
    stats.max_hp() = static_cast<int8_t>(max_hp);
    stats.fp() = static_cast<int8_t>(fp);
    stats.max_fp() = static_cast<int8_t>(max_fp);
  }
};

// (stat, maximum, amount) -> the stat afterwards: the low byte of stat (unsigned) +
// amount, or the maximum when the byte (signed) exceeds it.
struct Sum {
  int cur, most, amount, want;
};
constexpr Sum kSums[] = {
    {7, 10, 5, 10},       // capped
    {10, 10, 5, 10},      // at the maximum already
    {3, 10, 4, 7},        // below it
    {12, 10, 0, 10},      // above the maximum: drops to it
    {5, 10, 0, 5},        // nothing added
    {100, 120, 200, 44},  // 300 & 0xFF = 44
    {50, 99, 100, 150},   // 150 reads as -106 signed: not above the maximum, kept
};

TEST_F(ItemRecovery, EveryCopyAddsItsItemsAmountToItsStatCapped) {
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections<RestorePlayerStatFromItemCopy>(kRestorePlayerStatFromItemCopies);
    for (const auto& row : kRestorePlayerStatFromItemCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&RestorePlayerStatFromItem>(row, sections, kRestorePlayerStatFromItemSize));
      const bool fp = row.values.stat == 1;
      for (const Sum& s : kSums) {
        const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address) +
                                  " stat " + std::to_string(s.cur) + " + " + std::to_string(s.amount);
        const ItemRecord item = item_record(rdram, row.values.item);
        // The copy's amount byte holds the amount, the other one something else.
        guest::store<uint8_t>(rdram, item.address() + 0x1B, static_cast<uint8_t>(fp ? 33 : s.amount));
        guest::store<uint8_t>(rdram, item.address() + 0x1C, static_cast<uint8_t>(fp ? s.amount : 33));
        set_stats(fp ? 1 : s.cur, fp ? 2 : s.most, fp ? s.cur : 1, fp ? s.most : 2);
        EXPECT_EQ(call(row.address), kScriptDoneGoOn) << where;
        const PlayerStatsRecord stats = player_stats(rdram);
        const int8_t want = static_cast<int8_t>(s.want);
        EXPECT_EQ(fp ? stats.fp() : stats.hp(), want) << where;
        EXPECT_EQ(fp ? stats.hp() : stats.fp(), 1) << where;  // the other stat is left
        EXPECT_EQ(script().localWords(3), static_cast<int8_t>(s.amount)) << where;
        EXPECT_EQ(script().localWords(0), kUntouched) << where;
      }
    }
  });
}

TEST_F(ItemRecovery, EveryCopyAddsItsFixedHp) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<AddPlayerHpFixedCopy>(kAddPlayerHpFixedCopies);
    // Sections 243 and 244 add 10 and 20.
    ASSERT_EQ(kAddPlayerHpFixedCopies[0].values.amount, 10);
    ASSERT_EQ(kAddPlayerHpFixedCopies[1].values.amount, 20);
    for (const auto& row : kAddPlayerHpFixedCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&AddPlayerHpFixed>(row, sections, kAddPlayerHpFixedSize));
      for (const auto& [cur, most, want10, want20] :
           {std::tuple{5, 50, 15, 25}, {45, 50, 50, 50}, {50, 50, 50, 50}, {60, 50, 50, 50}}) {
        set_stats(cur, most, 7, 9);
        EXPECT_EQ(call(row.address), kScriptDoneGoOn);
        EXPECT_EQ(player_stats(rdram).hp(), row.values.amount == 10 ? want10 : want20) << row.section << " " << cur;
        EXPECT_EQ(player_stats(rdram).fp(), 7);
        for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
          EXPECT_EQ(script().localWords(i), kUntouched);
      }
    }
  });
}

TEST_F(ItemRecovery, EveryCopyGivesThePlayerStatusElevenAndClearsItsLastStatus) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kApplyPlayerStatusKind11Copies);
    for (const auto& row : kApplyPlayerStatusKind11Copies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&ApplyPlayerStatusKind11>(row, sections, kApplyPlayerStatusKind11Size));
      for (const int32_t turns : {3, 12}) {
        inflictions.clear();
        for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
          script().localWords(i) = kUntouched;
        script().localWords(0) = turns;
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script(), true),
                  kScriptDoneGoOn);
        EXPECT_EQ(inflictions, std::vector<std::string>{std::to_string(kPlayer) + " 11 " + std::to_string(turns)});
        EXPECT_EQ(BattleActor(rdram, kPlayer).last_status_key(), 0);
      }
    }
    // Without the player's actor nothing is inflicted.
    battle_record(rdram).player_actor() = 0;
    inflictions.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call(std::end(kApplyPlayerStatusKind11Copies)[-1].address), kScriptDoneGoOn);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[WARN] No player actor: status 11 is not applied\n");
    EXPECT_TRUE(inflictions.empty());
  });
}

}  // namespace
}  // namespace item_recovery_test
}  // namespace game
