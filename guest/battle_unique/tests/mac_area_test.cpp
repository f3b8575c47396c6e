// Battle area mac's partner choices and formation priority, with its section resident:
// the choices against a scripted random draw whose shuffle is worked out by hand, and
// the formation's priority word against sums worked out by hand.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "battle_area_test.h"
#include "battle_unique/mac_area.h"
#include "calls/battle_unique.h"
#include "calls/boot_core.h"
#include "data/battle_unique.h"
#include "game_data/actor_blueprint.h"
#include "game_data/player_stats.h"

namespace game {
namespace mac_area_test {
namespace {

using guest::addr_t;

// The random draw: the scripted values first, then 0 (exchanging entry 0 with itself).
std::vector<int32_t> draws;
size_t next_draw = 0;
std::vector<int32_t> draw_limits;
void random_stand_in(uint8_t*, recomp_context* ctx) {
  draw_limits.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = next_draw < draws.size() ? draws[next_draw++] : 0;
}

class MacArea : public testing::BattleAreaTest {
 protected:
  void SetUp() override {
    BattleAreaTest::SetUp();
    bring_in(kMacAreaSection.value);
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
    draws.clear();
    draw_limits.clear();
    next_draw = 0;
  }
  // Partners in the party, each entry's second byte 0x80 + id (read zero-extended).
  void party(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
      player_stats(rdram).partner_in_party(id) = 1;
      player_stats(rdram).partner_level(id) = static_cast<int8_t>(0x80 + id);
    }
  }
  int32_t pick(int32_t request) {
    script().localWords(5) = request;
    script().localWords(6) = -7;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::b_area_mac_PickPartnerChoice.address,
                                                              script(), true);
  }
  void reset() { EXPECT_EQ(call_script(call::b_area_mac_ResetPartnerChoices.address, {}), kScriptDoneGoOn); }
  std::vector<int32_t> used() {
    std::vector<int32_t> u;
    for (int32_t i = 0; i < kMacPartnerChoices; ++i)
      if (data::partner_choice_used(rdram, i) != 0)
        u.push_back(i);
    return u;
  }
};

TEST_F(MacArea, TheResetClearsEveryChoiceAndTheFirstRequestStandsUnpicked) {
  for (int32_t i = 0; i < kMacPartnerChoices; ++i)
    data::partner_choice_used(rdram, i) = 1;
  data::partner_choice_last(rdram) = 4;
  reset();
  EXPECT_TRUE(used().empty());
  EXPECT_EQ(data::partner_choice_last(rdram), -1);
  // Partner 9 is not in the party, yet the first request is taken as it is.
  EXPECT_EQ(pick(9), kScriptDoneGoOn);
  EXPECT_EQ(data::partner_choice_last(rdram), 9);
  EXPECT_EQ(used(), std::vector<int32_t>{9});
  EXPECT_EQ(script().localWords(5), 9);
  EXPECT_EQ(script().localWords(6), -7);
  EXPECT_TRUE(draw_limits.empty());
  // A fresh request is accepted the same way, without a draw.
  EXPECT_EQ(pick(2), kScriptDoneGoOn);
  EXPECT_EQ(data::partner_choice_last(rdram), 2);
  EXPECT_EQ(used(), (std::vector<int32_t>{2, 9}));
  EXPECT_TRUE(draw_limits.empty());
}

TEST_F(MacArea, ARepeatedOrUsedRequestIsReplacedFromTheShuffledList) {
  party({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  struct Case {
    const char* name;
    std::vector<int32_t> first_draws;  // then entry 0 exchanged with itself
    std::vector<int32_t> before;       // the requests accepted first
    int32_t request;
    int32_t want;  // the id picked
  };
  const Case cases[] = {
      // The list stays 0..11: 0 is not in the party, 1 is the request, 2 is used.
      {"repeat", {}, {2, 1}, 1, 3},
      // 0 and 4 exchanged: 4 comes first.
      {"exchanged", {0, 4}, {1}, 1, 4},
      // 0 and 10, then 1 and 5: the list starts 10, 5, 2; 10 and 5 are never picked.
      {"never picked", {0, 10, 1, 5}, {1}, 1, 2},
      // A used request (not the last one) is replaced too.
      {"used before", {}, {3, 6}, 3, 1},
  };
  for (const Case& c : cases) {
    reset();
    for (int32_t id : c.before)
      pick(id);
    draws = c.first_draws;
    next_draw = 0;
    draw_limits.clear();
    EXPECT_EQ(pick(c.request), kScriptDoneGoOn) << c.name;
    EXPECT_EQ(script().localWords(5), c.want) << c.name;
    EXPECT_EQ(script().localWords(6), 0x80 + c.want) << c.name;
    EXPECT_EQ(data::partner_choice_last(rdram), c.want) << c.name;
    EXPECT_NE(data::partner_choice_used(rdram, c.want), 0) << c.name;
    // A hundred exchanges of two draws each, every draw from 0 to 11.
    EXPECT_EQ(draw_limits, std::vector<int32_t>(200, 11)) << c.name;
  }
}

TEST_F(MacArea, WithNoCandidateLeftTheRequestStartsANewRound) {
  party({1, 2, 3});
  reset();
  for (int32_t id : {1, 2, 3})
    pick(id);
  EXPECT_EQ(pick(3), kScriptDoneGoOn);
  EXPECT_EQ(used(), std::vector<int32_t>{3});
  EXPECT_EQ(data::partner_choice_last(rdram), 3);
  EXPECT_EQ(script().localWords(5), 3);
  EXPECT_EQ(script().localWords(6), -7);
}

TEST_F(MacArea, TheFormationsFirstEntryTakesTheActorsPriorityPlusTen) {
  const BattleActor actor = place_enemy(1);
  script().ownerActorId() = actor_id::enemy(1);
  const addr_t entries[] = {data::kMacFormation1, data::kMacFormation2, data::kMacFormation3, data::kMacFormation4,
                            data::kMacFormation6, data::kMacFormation7, data::kMacFormation8, data::kMacFormation9};
  struct Case {
    int8_t priority;
    int32_t selector;
    int32_t want;  // the selected entry's word; -1: no entry changes
  };
  const Case cases[] = {{5, 2, 15}, {-3, 1, 7}, {120, 9, 130}, {0, 6, 10}, {5, 5, -1}, {5, 0, -1}, {5, 10, -1}};
  for (const Case& c : cases) {
    for (const addr_t entry : entries)
      FormationEntry(rdram, entry).priority_word() = kUntouched;
    actor.turn_priority() = c.priority;
    EXPECT_EQ(call_script(call::b_area_mac_mimic_AdjustFormationPriority.address, {c.selector}), kScriptDoneGoOn);
    for (size_t i = 0; i < std::size(entries); ++i) {
      const int32_t selector = static_cast<int32_t>(i < 4 ? i + 1 : i + 2);
      const int32_t want = selector == c.selector ? c.want : kUntouched;
      EXPECT_EQ(FormationEntry(rdram, entries[i]).priority_word(), want) << "selector " << c.selector;
    }
  }
  // The entry's low byte is what a spawned enemy reads: 130 reads as -126.
  actor.turn_priority() = 120;
  call_script(call::b_area_mac_mimic_AdjustFormationPriority.address, {2});
  EXPECT_EQ(FormationEntry(rdram, data::kMacFormation2).priority(), -126);
}

}  // namespace
}  // namespace mac_area_test
}  // namespace game
