// The random slot countdown: every copy registered at its address in its battle area,
// its section brought in before it is called through the lookup, the draws scripted by
// a stand-in of the random numbers that sees their bounds, and the armed slot and the
// two variables checked against the values the rules give for the copy's value block.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle_shared_2/slot_countdown.h"
#include "calls/boot_core.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace slot_countdown_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
constexpr int32_t kUntouched = 0x5A5A5A5A;
// The copy's value block holds 1000 + i in its word i.
constexpr int32_t value_word(int i) { return 1000 + i; }

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

std::vector<int32_t> draws, bounds;
size_t drawn = 0;
// As the service: a bound of 0 gives 0 without a draw.
void random_stand_in(uint8_t*, recomp_context* ctx) {
  const auto n = static_cast<int32_t>(ctx->r4);
  bounds.push_back(n);
  ctx->r2 = n == 0 ? 0 : draws.at(drawn++);
}

class SlotCountdown : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
  }
};

TEST_F(SlotCountdown, EachCopyArmsAFreeSlotAndWritesItsValues) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      std::array<int8_t, 3> slots;
      int8_t hammer, boots;
      std::vector<int32_t> draws;
      std::vector<int32_t> bounds;
      std::array<int8_t, 3> armed;  // the slots afterwards
      int32_t first, second;        // the two variables afterwards
    };
    const Case cases[] = {
        // All free: the countdown first (2 + 1), then the position among three.
        {"all free, third", {-1, -1, -1}, 0, 0, {1, 2}, {2, 2}, {-1, -1, 3}, 364, 79},
        {"all free, second", {-1, -1, -1}, 2, 1, {2, 1}, {2, 2}, {-1, 4, -1}, value_word(7), value_word(10)},
        // Slots 0 and 2 free (slot 1's -2 is armed): the coin flip, hammer level 2 reads
        // the words at B + 8 and B + 20.
        {"0 and 2, hammer 2", {-1, -2, -1}, 2, 0, {0, 0}, {2, 1}, {2, -2, -1}, value_word(2), value_word(5)},
        {"0 and 2, heads", {-1, -2, -1}, 2, 0, {0, 1}, {2, 1}, {-1, -2, 2}, 364, 79},
        // One free slot: only the countdown is drawn. Boots level 0 reads B + 24 and B + 36.
        {"only slot 1", {3, -1, 0}, 1, 0, {2}, {2, 0}, {3, 4, 0}, value_word(6), value_word(9)},
        {"only slot 1, boots 2", {3, -1, 0}, 1, 2, {0}, {2, 0}, {3, 2, 0}, value_word(8), value_word(11)},
        {"only slot 0, hammer 1", {-1, 5, 1}, 1, 2, {1}, {2, 0}, {3, 5, 1}, value_word(1), value_word(4)},
        // No hammer yet reads level 0's words.
        {"no hammer", {-1, 5, 1}, -1, 2, {0}, {2, 0}, {2, 5, 1}, value_word(0), value_word(3)},
        // Nothing free: nothing is armed, drawn or written.
        {"none free", {0, 1, 2}, 0, 0, {}, {}, {0, 1, 2}, kUntouched, kUntouched},
    };
    const ScriptInstance script(rdram, kScript);
    const BattleRecord battle = battle_record(rdram);
    const PlayerStatsRecord stats = player_stats(rdram);
    const auto sections = guest::testing::bind_copy_sections<SlotCountdownCopy>(kStartRandomSlotCountdownCopies);
    for (const auto& row : kStartRandomSlotCountdownCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&StartRandomSlotCountdown>(row, sections));
      for (const Case& c : cases) {
        const std::string where =
            std::string(c.name) + " section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        for (int i = 0; i < 12; ++i)
          guest::store<int32_t>(rdram, row.values.slot_values + 4 * static_cast<addr_t>(i), value_word(i));
        for (int i = 0; i < 3; ++i)
          battle.script_countdowns(i) = c.slots[i];
        stats.hammer_level() = c.hammer;
        stats.boots_level() = c.boots;
        script.localWords(0) = kUntouched;
        script.localWords(1) = kUntouched;
        guest::store<int32_t>(rdram, kArgs, local(0));
        guest::store<int32_t>(rdram, kArgs + 4, local(1));
        script.argPointer() = kArgs;
        draws = c.draws;
        drawn = 0;
        bounds.clear();
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, false),
                  kScriptDoneGoOn)
            << where;
        EXPECT_EQ(bounds, c.bounds) << where;
        EXPECT_EQ(drawn, c.draws.size()) << where;
        for (int i = 0; i < 3; ++i)
          EXPECT_EQ(battle.script_countdowns(i), c.armed[i]) << where << " slot " << i;
        EXPECT_EQ(script.localWords(0), c.first) << where;
        EXPECT_EQ(script.localWords(1), c.second) << where;
      }
    }
  });
}

}  // namespace
}  // namespace slot_countdown_test
}  // namespace game
