// The status items and cures: the statuses put on the player with their turns, the
// cures' cleared slots and icon fades (a partner told, an enemy not), and the sparkles
// of section 240 placed from the player's position and size as the rule gives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_actors/actor_drawing.h"
#include "battle_unique/item_statuses.h"
#include "battle_unique/star_powers.h"
#include "calls/battle_unique.h"
#include "move_overlay_fixture.h"

namespace game {
namespace item_statuses_test {
namespace {

using namespace testing;

// Runs the status items, the cures and a star power's clearing function, and checks the actors'
// status fields along with the logged inflict, icon and event calls. Inflicting is only logged
// here, so those tests compare the call's text and the fields that the item function changes
// itself. The cure tests work the other way: their fixture fills the status slots first, so that
// cleared slots can be told from untouched ones afterwards. Each test loads the section of a
// function before calling it.
class ItemStatuses : public MoveOverlayTest {};

TEST_F(ItemStatuses, StatusItemsPutTheirStatusOnThePlayer) {
  struct Case {
    guest::SectionNumber section;
    const ScriptCall& function;
    std::string inflict;
    bool translucent;
  };
  const Case cases[] = {
      {kItemOverlay254, call::InflictPlayerStatus14, "inflict 80381000 14 5", true},  // turns from local 0
      {kStrangeCakeItemOverlay, call::InflictPlayerStatus14ForThreeTurns, "inflict 80381000 14 3", true},
      {kStrangeCakeItemOverlay, call::InflictPlayerStatus6ForThreeTurns, "inflict 80381000 6 3", false},
      {kStrangeCakeItemOverlay, call::battle_item_strange_cake_InflictPlayerStatus, "inflict 80381000 11 3", false},
  };
  for (const Case& c : cases) {
    load(c.section);
    script().localWords(0) = 5;
    // The key starts at 7 so that the 0 found afterwards is a real clearing. The part's flags are
    // rewritten for each case because a status 14 case leaves 0x104 behind.
    player().last_status_key() = 7;
    player().first_part().flags() = 0x4;
    calls.clear();
    EXPECT_EQ(call_script(c.function, true), kScriptDoneGoOn) << c.inflict;
    EXPECT_EQ(calls, std::vector<std::string>{c.inflict});
    EXPECT_EQ(player().last_status_key(), 0) << c.inflict;
    EXPECT_EQ(player().first_part().flags(), c.translucent ? 0x104u : 0x4u) << c.inflict;
  }
}

TEST_F(ItemStatuses, TheSparklingStatusShowsFourFramesOfTenSparkles) {
  load(kItemOverlay240);
  script().localWords(0) = 4;
  player().position().set(10.0f, 20.0f, 30.0f);
  player().size_factor() = 2.0f;
  const BattleRecord battle = battle_record(rdram);
  // The last call must undo these three values. The refusal is checked to hold through frame 3,
  // and of flags1 only bit 0x4000000 may go, leaving 0x1.
  battle.room_set_byte() = 2;
  battle.refuse_statuses() = 1;
  battle.flags1() = 0x4000001;
  EXPECT_EQ(call_script(call::battle_move_s240_InflictStatusWithSparkles, true), kScriptBlocked);
  EXPECT_EQ(calls, std::vector<std::string>{"inflict 80381000 12 4"});
  // The first call logged only the status, so the sparkles belong to the four calls after it. Each
  // uses 20 draws and logs 10 * (2 draws + 1 effect) = 30 lines.
  for (int32_t frame = 1; frame <= 4; ++frame) {
    // Draws 3 and 5 for every sparkle: x 10 + (3 - 10) * 2, y 20 + (5 + 10) * 2, z 30 + 5.
    for (int32_t i = 0; i < 10; ++i)
      randoms.insert(randoms.end(), {3, 5});
    calls.clear();
    EXPECT_EQ(call_script(call::battle_move_s240_InflictStatusWithSparkles, false),
              frame < 4 ? kScriptBlocked : kScriptDoneGoOn);
    ASSERT_EQ(calls.size(), 30u);
    EXPECT_EQ(calls[0], "random 20");
    EXPECT_EQ(calls[1], "random 20");
    EXPECT_EQ(calls[2], "fx_69 0 -4 50 35 1 25");
    EXPECT_EQ(battle.refuse_statuses(), frame < 4 ? 1 : 0) << frame;
  }
  EXPECT_EQ(battle.room_set_byte(), 0);
  EXPECT_EQ(battle.flags1(), 0x1u);
}

class ActorCures : public MoveOverlayTest {
 protected:
  void SetUp() override {
    MoveOverlayTest::SetUp();
    lay_out_statuses();
  }
  // Every status of the player, the enemy and a partner set, one display for them all.
  void lay_out_statuses() {
    calls.clear();
    battle_record(rdram).partner_actor() = kPartner;
    BattleActor(rdram, kPartner).id() = static_cast<int16_t>(kPartnerId);
    for (const addr_t a : {kPlayer, kEnemy, kPartner}) {
      const BattleActor actor(rdram, a);
      actor.status_key() = 5;
      actor.status_turns() = 2;
      actor.status_key_11() = 11;
      actor.status_turns_11() = 1;
      actor.status_key_12() = 12;
      actor.status_turns_12() = 1;
      actor.status_key_13() = 13;
      actor.status_turns_13() = 3;
      actor.transparency_key() = 14;
      actor.transparency_turns() = 1;
      actor.status_icons() = 9;
      // The three actors share one display, so turn_count() reads the same counter whichever of
      // them is cured.
      actor.status_display() = kEffect;
    }
    // The count starts at 3 to tell a cure that zeroes it from one that leaves it alone.
    StatusDisplayData(rdram, kEffectData).turn_count() = 3;
  }
  int32_t turn_count() { return StatusDisplayData(rdram, kEffectData).turn_count(); }
};

TEST_F(ActorCures, CureActorStatusesClearsThePrimaryAndSecondSlotsTellingOnlyAPartner) {
  struct Case {
    guest::SectionNumber section;
    const ScriptCall& function;
    int32_t actor;
    addr_t address;
    std::vector<std::string> want;
  };
  // An actor argument of 0 means the player. Section 241 adds the event line for the partner but
  // not for the enemy, while section 245 logs a refresh of the turns for both of its actors.
  const Case cases[] = {
      {kItemOverlay241, call::battle_move_s241_CureActorStatuses, kEnemyId, kEnemy, {"icons_a 9"}},
      {kItemOverlay241,
       call::battle_move_s241_CureActorStatuses,
       kPartnerId,
       kPartner,
       {"icons_a 9", "partner_event 49"}},
      {kItemOverlay245, call::battle_move_s245_CureActorStatuses, kEnemyId, kEnemy, {"icons_a 9", "refresh_turns"}},
      {kItemOverlay245, call::battle_move_s245_CureActorStatuses, 0, kPlayer, {"icons_a 9", "refresh_turns"}},
  };
  for (const Case& c : cases) {
    // The statuses are laid out again for each case, because the enemy is cured twice and every
    // cure zeroes the shared turn count.
    lay_out_statuses();
    load(c.section);
    args({c.actor});
    EXPECT_EQ(call_script(c.function, true), kScriptDoneGoOn);
    EXPECT_EQ(calls, c.want) << c.actor;
    const BattleActor actor(rdram, c.address);
    EXPECT_EQ(actor.status_key(), 0);
    EXPECT_EQ(actor.status_turns(), 0);
    EXPECT_EQ(actor.status_key_13(), 0);
    EXPECT_EQ(actor.status_turns_13(), 0);
    EXPECT_EQ(turn_count(), 0);
    // Statuses 11, 12 and 14 stay.
    EXPECT_EQ(actor.status_key_11(), 11);
    EXPECT_EQ(actor.status_key_12(), 12);
    EXPECT_EQ(actor.transparency_key(), 14);
  }
}

TEST_F(ActorCures, CurePlayerStatusesLeavesTheSecondSlot) {
  load(kItemOverlay246);
  EXPECT_EQ(call_script(call::battle_move_s246_CurePlayerStatuses, true), kScriptDoneGoOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"icons_a 9", "icons_b 9"}));
  const BattleActor p = player();
  // The OR is 0 only if all eight fields are 0, so one check covers the primary slot, statuses 11
  // and 12, and transparency.
  EXPECT_EQ(p.status_key() | p.status_turns() | p.status_key_11() | p.status_turns_11() | p.status_key_12() |
                p.status_turns_12() | p.transparency_key() | p.transparency_turns(),
            0);
  // Status 13 keeps both its key and its 3 turns, and the display's count stays at 3 along with
  // it.
  EXPECT_EQ(p.status_key_13(), 13);
  EXPECT_EQ(p.status_turns_13(), 3);
  EXPECT_EQ(turn_count(), 3);
}

TEST_F(ActorCures, ClearPlayerStatusCuresThePlayerAndRefreshesTheTurns) {
  load(kStarPowerOverlay294);
  EXPECT_EQ(call_script(call::ClearPlayerStatus, true), kScriptDoneGoOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"icons_a 9", "refresh_turns"}));
  EXPECT_EQ(player().status_key(), 0);
  EXPECT_EQ(player().status_key_13(), 0);
  EXPECT_EQ(turn_count(), 0);
  // With neither status set only the refresh is left.
  calls.clear();
  // The first call already zeroed both keys, so this one runs on an actor with nothing to cure and
  // logs no icon fade.
  EXPECT_EQ(call_script(call::ClearPlayerStatus, true), kScriptDoneGoOn);
  EXPECT_EQ(calls, std::vector<std::string>{"refresh_turns"});
}

}  // namespace
}  // namespace item_statuses_test
}  // namespace game
