// Whether the player or the partner may act, and whether the special battle's menus may
// offer the switch, over a table of battle flags and status keys, against a model of the
// game's rules written apart from the code.

#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menus/menu_availability.h"
#include "battle_state_fixture.h"
#include "calls/battle_menus.h"

namespace game::battle_testing {
namespace menu_availability_test {
namespace {

// Checks the four availability calls by writing status keys and flags into battle actors and the
// battle record and reading back 0 or 1. The first test runs 10 * 3 * 3 * 2 = 180 combinations of
// keys and dimming against model_blocked(), which holds the status rules. The second uses a table
// of fixed answers for the fade flags, the partner's presence and the partner's own flags, with
// fresh state for each row.
class MenuAvailabilityTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    load_section(kBattleMenuSection);
  }
};

// The statuses keep an actor from acting as the rules say, in their order.
bool model_blocked(int8_t primary, int8_t key12, int8_t key13, bool partner) {
  // The order matters. Key 13 sets a first answer, the primary key may overrule it either way, and
  // key 12 has the last word. With primary 9 and key 13 at 13 the actor is free again, but key 12
  // at 12 still blocks it. Primaries outside 3 to 10 leave key 13's answer standing, and 4 does so
  // for the partner.
  bool blocked = key13 == 13;
  if (primary == 9 || primary == 10)
    blocked = false;
  else if (primary == 3 || (primary == 4 && !partner) || (primary >= 5 && primary <= 8))
    blocked = true;
  return blocked || key12 == 12;
}

TEST_F(MenuAvailabilityTest, StatusKeysDecideWhetherAnAllyMayAct) {
  const BattleActor player = place_actor(actor_id::kPlayer);
  const BattleActor partner = place_actor(actor_id::kPartner);
  // The values lie on both sides of the rule's edges: 2 and 3, 8 and 9, 10 and 11.
  const int8_t primaries[] = {0, 2, 3, 4, 5, 8, 9, 10, 11, 13};
  const int8_t key12s[] = {0, 11, 12};
  const int8_t key13s[] = {0, 12, 13};
  int blocked_cases = 0;
  for (int8_t primary : primaries)
    for (int8_t key12 : key12s)
      for (int8_t key13 : key13s)
        for (int8_t dimmed : {int8_t{0}, int8_t{1}}) {
          SCOPED_TRACE(::testing::Message() << "keys " << int{primary} << " " << int{key12} << " " << int{key13}
                                          << " dimmed " << int{dimmed});
          // Both actors get the same keys, so a difference between their answers comes from
          // primary 4 or from dimming, which holds back the player alone.
          for (const BattleActor& actor : {player, partner}) {
            actor.status_key() = primary;
            actor.status_key_12() = key12;
            actor.status_key_13() = key13;
          }
          battle().player_dimmed() = dimmed;
          const bool player_ok = !model_blocked(primary, key12, key13, false) && dimmed == 0;
          const bool partner_ok = !model_blocked(primary, key12, key13, true);
          blocked_cases += player_ok ? 0 : 1;
          EXPECT_EQ(call::btl_menu_player_may_act(rdram), player_ok ? 1 : 0);
          EXPECT_EQ(call::btl_menu_partner_may_act(rdram), partner_ok ? 1 : 0);
        }
  // Guards against a table in which nothing is ever blocked.
  EXPECT_GT(blocked_cases, 0);
}

TEST_F(MenuAvailabilityTest, FlagsAndAMissingPartnerAnswerBeforeTheStatuses) {
  struct Case {
    const char* what;
    uint32_t flags2;
    bool partner;
    uint32_t partner_flags;
    int32_t player, partner_may, quenby_switch, sparkit_switch;
  };
  // The two switch answers follow the fade flags alone: 0x4 turns off the first and 0x2 the
  // second. A missing or held back partner may not act, yet both switches stay at 1.
  const Case cases[] = {
      {"nothing set", 0, true, 0, 1, 1, 1, 1},
      {"the player faded", 0x2, true, 0, 0, 1, 1, 0},
      {"the partner faded", 0x4, true, 0, 1, 0, 0, 1},
      {"both faded", 0x6, true, 0, 0, 0, 0, 0},
      {"no partner", 0, false, 0, 1, 0, 1, 1},
      {"the partner held back", 0, true, 0x200000, 1, 0, 1, 1},
      {"other flags", 0x40 | 0x1, true, 0x100000, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    place_actor(actor_id::kPlayer);
    if (c.partner)
      place_actor(actor_id::kPartner).flags() = c.partner_flags;
    battle().flags2() = c.flags2;
    EXPECT_EQ(call::btl_menu_player_may_act(rdram), c.player);
    EXPECT_EQ(call::btl_menu_partner_may_act(rdram), c.partner_may);
    EXPECT_EQ(call::btl_quenby_menu_can_switch(rdram), c.quenby_switch);
    EXPECT_EQ(call::btl_sparkit_menu_can_switch(rdram), c.sparkit_switch);
  }
}

}  // namespace
}  // namespace menu_availability_test
}  // namespace game::battle_testing
