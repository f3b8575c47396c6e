// Battle area s185's group functions, with its section resident and the actors in the
// battle record's slots: every copy of the ranking against hand-ordered positions, the
// finders, the event byte, the anchored effect and the landing dust seen by stand-ins,
// and the song switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_area_test.h"
#include "battle_unique/s185_group.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace s185_group_test {
namespace {

using guest::addr_t;

std::vector<std::string> calls;
// Logs the anchor record's address too, which is how the spawner test tells one copy's anchor from
// another's. The returned 0 gives the spawner no effect to work on.
addr_t spawn_46(guest::Rdram, int32_t kind, addr_t record, float scale, int32_t duration) {
  calls.push_back("46 " + std::to_string(kind) + " " + std::to_string(record) + " " + std::to_string(scale) + " " +
                  std::to_string(duration));
  return 0;
}
void step_dust(guest::Rdram, int32_t mode, float x, float y, float z, float heading) {
  calls.push_back("dust " + std::to_string(mode) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(z) + " " + std::to_string(heading));
}
void alternate_song(guest::Rdram, int32_t song, int32_t variation) {
  calls.push_back("alternate " + std::to_string(song) + " " + std::to_string(variation));
}
void switch_song(guest::Rdram) { calls.push_back("switch"); }

// Each test starts with the area's section loaded and an empty log. The section has to be brought
// in first, because the tests call its functions by guest address.
class S185Group : public testing::BattleAreaTest {
 protected:
  void SetUp() override {
    BattleAreaTest::SetUp();
    bring_in(kS185AreaSection.value);
    calls.clear();
  }
  // Members in slots 0 to 3 with (key, home x), the keeper in slot 4 with the size.
  void group(int32_t size, const std::vector<std::pair<int32_t, float>>& members) {
    for (size_t i = 0; i < members.size(); ++i) {
      const BattleActor member = place_enemy(static_cast<int32_t>(i));
      member.variables(1) = members[i].first;
      // y and z encode the slot, so a stored position shows whose home it is even when two x are
      // equal: slot 2 has y 21.5 and z -5, stored as 21 and -5.
      member.home().set(members[i].second, 10.0f * static_cast<float>(i) + 1.5f, -3.0f - static_cast<float>(i));
    }
    // The size is set apart from the number of members, so a case can make the two disagree, as "a
    // member missing" does with size 3 and two members.
    place_enemy(4).variables(3) = size;
  }
};

// A ranking function and the finder of the same copy, as guest addresses. Both the ranking test
// and the finder test walk this table, so a copy added here is covered by both.
struct RankedCopy {
  addr_t ranking, finder;
};
const RankedCopy kRankedCopies[] = {
    {call::b_area_s185_GetRankedHomePos_802185B0.address, call::b_area_s185_find_enemy_by_var1_80218510.address},
    {call::b_area_s185_GetRankedHomePos_80218D70.address, call::b_area_s185_find_enemy_by_var1_80218CD0.address},
    {call::b_area_s185_GetRankedHomePos_80219530.address, call::b_area_s185_find_enemy_by_var1_80219490.address},
    {call::b_area_s185_GetRankedHomePos_80219CF0.address, call::b_area_s185_find_enemy_by_var1_80219C50.address},
};

TEST_F(S185Group, EveryRankingCopyHandsTheOwnKeyTheHomeOfItsRank) {
  struct Case {
    const char* name;
    int32_t size;
    std::vector<std::pair<int32_t, float>> members;  // (key, home x) in slots 0..
    // The slot of the actor that owns the script. Its key sets the rank asked for; the slot number
    // itself plays no part.
    int32_t own_slot;
    // The slot whose home is stored (y and z are the slot's), -1: nothing.
    int32_t want_slot;
    // Whole, because the home's x is truncated before it is stored.
    int32_t want_x;
  };
  // The rank of a key depends on the size: key 5 is second of three (3, 5, 6) but third of four
  // (3, 4, 5, 6). In "four" the x in falling order are 4, 3, 2, 1, so key 5 gets 2, the home of
  // slot 1. A group of two is keys 3 and 6, which is why key 4 gets nothing there.
  const Case cases[] = {
      // Keys 3, 5, 6 at x 50, 120, 80: ordered 120, 80, 50.
      {"3 gets the largest", 3, {{3, 50.0f}, {5, 120.0f}, {6, 80.0f}}, 0, 1, 120},
      {"5 the middle", 3, {{3, 50.0f}, {5, 120.0f}, {6, 80.0f}}, 1, 2, 80},
      {"6 the smallest", 3, {{3, 50.0f}, {5, 120.0f}, {6, 80.0f}}, 2, 0, 50},
      // Found by key, not by slot.
      {"slots out of order", 3, {{6, 40.0f}, {3, 90.0f}, {5, 65.0f}}, 2, 2, 65},
      {"truncated toward zero", 2, {{3, -12.7f}, {6, -30.2f}}, 0, 0, -12},
      // Equal x: the entries keep their gathering order.
      {"equal x, first", 2, {{6, 7.0f}, {3, 7.0f}}, 1, 1, 7},
      {"equal x, second", 2, {{6, 7.0f}, {3, 7.0f}}, 0, 0, 7},
      {"four", 4, {{5, 1.0f}, {3, 2.0f}, {6, 3.0f}, {4, 4.0f}}, 0, 1, 2},
      {"key not in the group", 2, {{3, 1.0f}, {4, 2.0f}, {6, 3.0f}}, 1, -1, 0},
      {"size 5", 5, {{3, 1.0f}, {4, 2.0f}, {5, 3.0f}, {6, 4.0f}}, 0, -1, 0},
      {"a member missing", 3, {{3, 1.0f}, {6, 2.0f}}, 0, -1, 0},
  };
  for (const RankedCopy& copy : kRankedCopies) {
    for (const Case& c : cases) {
      // Empties all five slots, or members of the case before would stay. "size 5" leaves key 5 in
      // slot 2, which would complete the group of "a member missing" and make it store a position.
      for (int32_t slot = 0; slot < 5; ++slot)
        battle_record(rdram).enemy_actors(slot) = 0;
      group(c.size, c.members);
      script().ownerActorId() = actor_id::enemy(c.own_slot);
      // The three arguments name the script locals that receive x, y and z. The result is the same
      // whether or not a position is stored, so only the locals tell the two apart.
      EXPECT_EQ(call_script(copy.ranking, {local(2), local(7), local(12)}), kScriptDoneGoOn) << c.name;
      const bool stored = c.want_slot >= 0;
      EXPECT_EQ(script().localWords(2), stored ? c.want_x : kUntouched) << c.name;
      // The slot's y of 10 * slot + 1.5, truncated: slot 1 gives 11.
      EXPECT_EQ(script().localWords(7), stored ? 10 * c.want_slot + 1 : kUntouched) << c.name;
      EXPECT_EQ(script().localWords(12), stored ? -3 - c.want_slot : kUntouched) << c.name;
    }
  }
}

TEST_F(S185Group, EveryFinderTakesTheFirstOfSlotsZeroToThreeWithTheKey) {
  // Two actors share key 4, so the lower slot has to win.
  place_enemy(1).variables(1) = 4;
  place_enemy(3).variables(1) = 4;
  place_enemy(4).variables(1) = 5;  // slot 4 is not looked at
  for (const RankedCopy& copy : kRankedCopies) {
    // The finder is called directly with the key as its argument, without a script around it.
    const auto find = [&](int32_t key) { return guest::call_pointer<BattleActor(int32_t)>(rdram, copy.finder, key); };
    EXPECT_EQ(find(4).address(), battle_record(rdram).enemy_actors(1).get());
    // Address 0 is the answer when no slot searched has the key.
    EXPECT_EQ(find(5).address(), 0u);
    EXPECT_EQ(find(0).address(), 0u);  // the empty slots 0 and 2 are skipped, not read
  }
}

TEST_F(S185Group, EveryEventByteCopyKeepsTheLowByte) {
  const BattleActor own = place_enemy(2);
  script().ownerActorId() = actor_id::enemy(2);
  for (const addr_t copy :
       {call::b_area_s185_SetOwnEventByte_80218B48.address, call::b_area_s185_SetOwnEventByte_80219308.address,
        call::b_area_s185_SetOwnEventByte_80219AC8.address, call::b_area_s185_SetOwnEventByte_8021A288.address}) {
    // 0x123 loses its upper bits and -1 becomes 0xFF. Neighbouring values have different results,
    // also from the last to the first of the next copy, but within a copy's run only; a call that
    // stored nothing would leave the byte before it and fail.
    for (const auto& [value, want] : {std::pair{0x123, 0x23}, std::pair{-1, 0xFF}, std::pair{7, 7}}) {
      EXPECT_EQ(call_script(copy, {value}), kScriptDoneGoOn);
      EXPECT_EQ(own.last_event(), want) << value;
    }
  }
}

TEST_F(S185Group, EverySpawnerPlacesItsOwnAnchorTenBelowThePointAndStartsTheEffect) {
  // The effect is replaced so that its call is logged instead of run.
  recomp::overlays::replace_function(effects::spawn_effect_46.address, &guest::entry<&spawn_46>);
  const std::pair<addr_t, addr_t> copies[] = {
      {call::b_area_s185_SpawnEffect46_80218438.address, data::kS185EffectAnchor80218438},
      {call::b_area_s185_SpawnEffect46_80218BF8.address, data::kS185EffectAnchor80218BF8},
      {call::b_area_s185_SpawnEffect46_802193B8.address, data::kS185EffectAnchor802193B8},
      {call::b_area_s185_SpawnEffect46_80219B78.address, data::kS185EffectAnchor80219B78},
  };
  for (const auto& [spawner, anchor] : copies) {
    // The check below wants the whole log to be one line, so the line of the copy before must go.
    calls.clear();
    // x, y, z and the duration: y 30 less 10 puts the anchor at 20. The 20 that ends the logged
    // line is the duration, not this height.
    EXPECT_EQ(call_script(spawner, {10, 30, -5, 20}), kScriptDoneGoOn);
    const Vec3f at = S185EffectAnchor(rdram, anchor).position();
    EXPECT_EQ(at.x(), 10.0f);
    EXPECT_EQ(at.y(), 20.0f);
    EXPECT_EQ(at.z(), -5.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"46 6 " + std::to_string(anchor) + " 1.000000 20"});
  }
}

TEST_F(S185Group, TheLandingDustGoesFifteenLeftOfTheNamedActorsMovementPosition) {
  recomp::overlays::replace_function(call::emit_step_dust.address, &guest::entry<&step_dust>);
  const BattleActor actor = place_enemy(3);
  // Only x is shifted: 40 - 15 = 25. y, z and the heading reach the dust call unchanged.
  actor.motion().goal().set(40.0f, 2.5f, -8.0f);
  actor.motion().heading() = 270.0f;
  script().ownerActorId() = actor_id::enemy(0);  // not the named actor
  EXPECT_EQ(call_script(call::b_area_s185_SpawnLandingDust.address, {actor_id::enemy(3)}), kScriptDoneGoOn);
  EXPECT_EQ(calls, std::vector<std::string>{"dust 2 25.000000 2.500000 -8.000000 270.000000"});
}

TEST_F(S185Group, TheSongSwitchSetsAlternateSongEightThenSwitches) {
  recomp::overlays::replace_function(call::music_set_alternate_song.address, &guest::entry<&alternate_song>);
  recomp::overlays::replace_function(call::music_switch_to_alternate_song.address, &guest::entry<&switch_song>);
  EXPECT_EQ(call_script(call::SwitchToAlternateSong8.address, {}), kScriptDoneGoOn);
  // The log keeps the order, so this also checks that song 8, variation 0, is set before the
  // switch is made.
  EXPECT_EQ(calls, (std::vector<std::string>{"alternate 8 0", "switch"}));
}

}  // namespace
}  // namespace s185_group_test
}  // namespace game
