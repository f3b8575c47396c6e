// The defeat state stepped frame by frame: the end of the player's status, the defeat cue
// with the partner's turn script beside it, the revival cue when the item is carried, the
// hold count and the lost outcome.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "closing_state_fixture.h"

namespace game {
namespace battle_state_defeat_test {
namespace {

using guest::addr_t;
using namespace closing_testing;

class DefeatTest : public ClosingStateTest {
 protected:
  void SetUp() override {
    ClosingStateTest::SetUp();
    player = add_player();
  }
  BattleActor player{nullptr, 0};
};

// Three kinds separate the paths: 7 ends the status and its effect, 3 ends only the status, and 0
// means there is no status to end.
TEST_F(DefeatTest, ThePlayersStatusEndsAndItsEffectWithKindSeven) {
  struct Case {
    int8_t kind;
    bool sound;
  };
  for (const Case c : {Case{7, true}, Case{3, false}, Case{0, false}}) {
    SCOPED_TRACE(int{c.kind});
    restart();
    const addr_t effect = battle_testing::make_effect(rdram);
    // Starts with one bit set, so the result 0x11 shows that ending the effect adds 0x10 and keeps
    // the rest.
    EffectObject(rdram, effect).flags() = 0x1;
    player.status_key() = c.kind;
    player.status_turns() = 2;
    player.status_key_13() = 13;
    player.status_turns_13() = 2;
    player.status_7_effect() = effect;
    player.status_icons() = 44;
    StatusDisplayData(rdram, EffectObject(rdram, player.status_display()).data()).turn_count() = 2;
    // Only the revived bit may go from flags1, while flags2 and the hold count are cleared
    // completely whatever the status kind.
    battle().flags1() = BattleRecord::kRevived | 0x1;
    battle().flags2() = 0x1E;
    battle().hold_counter() = 3;
    enter(27);
    frame();
    EXPECT_EQ(where(), std::make_pair(27, 1));
    EXPECT_EQ(battle().flags1(), 0x1u);
    EXPECT_EQ(battle().flags2(), 0u);
    EXPECT_EQ(battle().hold_counter(), 0);
    // The main status kind decides, not the turn counts. With kind 0 the turns, the shown copy and
    // the display all keep their 2 and no icon is ended.
    const bool had_status = c.kind != 0;
    EXPECT_EQ(player.status_key(), 0);
    EXPECT_EQ(player.status_turns(), had_status ? 0 : 2);
    EXPECT_EQ(player.status_key_13(), had_status ? 0 : 13);
    EXPECT_EQ(player.status_turns_13(), had_status ? 0 : 2);
    EXPECT_EQ(shown_turns(player), had_status ? 0 : 2);
    // With kind 3 the effect address stays in the actor and the effect's flags are untouched,
    // although the status itself has ended.
    EXPECT_EQ(player.status_7_effect(), c.sound ? 0u : effect);
    EXPECT_EQ(EffectObject(rdram, effect).flags(), c.sound ? 0x11u : 0x1u);
    const auto sounds = calls_to(call::sound_start.address);
    ASSERT_EQ(sounds.size(), c.sound ? 1u : 0u);
    if (c.sound) {
      EXPECT_EQ(sounds[0].arg(0), 0xE7);
    }
    const auto icons = calls_to(call::status_icon_end_group_a.address);
    ASSERT_EQ(icons.size(), had_status ? 1u : 0u);
    if (had_status) {
      EXPECT_EQ(icons[0].arg(0), 44);
    }
    const auto presets = calls_to(call::btl_cam_use_preset_unless_locked.address);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].arg(0), 25);
    EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPlayerScript, 0, 4}}));
  }
}

// Without the item the battle is lost in the frame the defeat script is seen to end; the
// partner's turn script runs beside it and is not waited for; the music fades unless kept.
TEST_F(DefeatTest, WithoutTheRevivalItemTheBattleIsLost) {
  for (const bool keep_music : {false, true}) {
    SCOPED_TRACE(keep_music);
    restart();
    add_partner();
    battle().flags2() = keep_music ? BattleRecord::kKeepMusic : 0;
    enter(27);
    frame();
    EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPlayerScript, 0, 4}, {kPartnerTurn, 0x100, 4}}));
    frames(3);
    EXPECT_EQ(where(), std::make_pair(27, 1));
    // Raised before the script is released, so the script's end is met while the count still holds
    // the state back.
    battle().hold_counter() = 1;
    // Only the player's script is released. The partner's turn script is still running when the
    // state moves on to 32.
    release(kPlayerScript);
    frames(3);
    EXPECT_EQ(where(), std::make_pair(27, 1)) << "the hold count keeps the state";
    EXPECT_EQ(encounter_status(rdram).battle_outcome(), 0);
    battle().hold_counter() = 0;
    frame();
    EXPECT_EQ(where(), std::make_pair(32, 0));
    EXPECT_EQ(encounter_status(rdram).battle_outcome(), 1);
    const auto looks = calls_to(call::player_locate_item.address);
    // One lookup for the whole case: the frames spent on the hold count do not search for the item
    // again.
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].arg(0), 149);
    EXPECT_EQ(calls_to(call::music_set_song.address).size(), keep_music ? 0u : 1u);
  }
}

TEST_F(DefeatTest, TheRevivalItemRunsTheRevivalCueFirst) {
  // Must be set before the defeat script ends, because the item is looked for at that point.
  world().carries_revival_item = true;
  enter(27);
  frame();
  release(kPlayerScript);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(27, 2));
  // The same player script is launched twice, with 4 for the defeat cue and 8 for the revival cue.
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPlayerScript, 0, 4}, {kPlayerScript, 0, 8}}));
  frames(3);
  EXPECT_EQ(where(), std::make_pair(27, 2));
  // The revival cue is a new run of the script, so it needs its own release.
  release(kPlayerScript);
  // Three frames pass with a count of 2 and the state still waits, so it does not count down by
  // itself. It leaves only once the count is set to zero.
  battle().hold_counter() = 2;
  frames(3);
  EXPECT_EQ(where(), std::make_pair(27, 2));
  battle().hold_counter() = 0;
  frame();
  EXPECT_EQ(where(), std::make_pair(32, 0));
  // Carrying the item adds a cue but changes neither the next state nor the outcome recorded here.
  EXPECT_EQ(encounter_status(rdram).battle_outcome(), 1);
}

}  // namespace
}  // namespace battle_state_defeat_test
}  // namespace game
