// Move lists, command availability and move costs over tables of gear levels, badges,
// FP, abilities, statuses and target counts. The target-list build and the ability
// count are stood in for (the build answers the count the test gives each targeting
// flags word, and says darkness hid the targets where the test says so); one test runs
// the real build under darkness.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "battle_actors/move_lists.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "target_list_fixture.h"

namespace game::battle_testing {
namespace move_lists_test {
namespace {

// What one build call saw in the battle record at that moment. The defaulted equality lets a test
// compare the whole sequence of builds, so a missing, extra or misordered build fails as well as a
// wrong value.
struct Build {
  addr_t acting;
  // The action kind and the selected item as the list code left them: 0 or 1 with the gear level,
  // 5 with the partner's level, 2 with an item id.
  int kind, value;
  int32_t flags;
  bool operator==(const Build&) const = default;
};
struct MoveWorld {
  static inline std::map<int32_t, int8_t> counts;  // by targeting flags; 1 when not listed
  static inline std::set<int32_t> hidden;          // flags whose targets darkness hides (count 0)
  static inline std::vector<Build> builds;
  static inline std::map<int32_t, int32_t> abilities;  // badges equipped per ability
  // Whose badges were asked about. The partner test uses it to show that the partner's costs
  // depend on the player's badges.
  static inline std::set<addr_t> ability_actors;
};

// Answers from the targeting flags in the battle record, so the code under test has to write
// flags, action kind and selected item before it calls the build. The darkness bit is set or
// cleared on every call, so a hidden move does not mark the next one.
void stand_in_build(guest::Rdram rdram, BattleActor acting) {
  const BattleRecord battle = battle_record(rdram);
  const int32_t flags = battle.targeting_flags();
  MoveWorld::builds.push_back({acting.address(), battle.action_kind(), battle.selected_item(), flags});
  const bool hidden = MoveWorld::hidden.contains(flags);
  const auto it = MoveWorld::counts.find(flags);
  // Hidden wins over a listed count. With neither, the move has one target, so a case names just
  // its exceptions.
  acting.target_count() = hidden ? 0 : it == MoveWorld::counts.end() ? 1 : it->second;
  if (hidden)
    battle.flags2() |= kTargetsHiddenByDarkness;
  else
    battle.flags2() &= ~kTargetsHiddenByDarkness;
}
// Gives the number of badges rather than yes or no, since the cost reduction grows with each one
// equipped. An unlisted ability counts as 0.
int32_t stand_in_side_ability(guest::Rdram, BattleActor actor, int32_t ability) {
  MoveWorld::ability_actors.insert(actor.address());
  const auto it = MoveWorld::abilities.find(ability);
  return it == MoveWorld::abilities.end() ? 0 : it->second;
}

constexpr int32_t flags_of(int move) { return move << 8; }

// Moves: the gear base moves, badge moves of categories 2, 1 and 7, and partner moves.
struct MoveRow {
  int id;
  int8_t category, cost;
};
// The first three rows are the first gear's base moves at levels 0 to 2, the next three the second
// gear's. Rows 0x83 and 0x84 are partner 1's first move at levels 0 and 1, and 0x86 and 0x87 its
// further moves. The costs differ so that a few FP separate payable moves from the rest.
constexpr MoveRow kMoves[] = {{0x1A, 2, 0}, {0x1B, 2, 0}, {0x1C, 2, 2}, {0x03, 1, 0}, {0x04, 1, 0}, {0x05, 1, 1},
                              {0x30, 2, 3}, {0x31, 2, 1}, {0x32, 1, 2}, {0x33, 1, 0}, {0x34, 7, 1}, {0x3B, 7, 0},
                              {0x83, 0, 0}, {0x84, 0, 0}, {0x86, 0, 2}, {0x87, 0, 4}, {0x35, 2, 5}};
// Badges (item id, its move).
constexpr std::pair<int16_t, int> kBadges[] = {{0x80, 0x30}, {0x81, 0x31}, {0x82, 0x32}, {0x83, 0x33},
                                               {0x84, 0x34}, {0x85, 0x3B}, {0x86, 0x35}};

class MoveListTest : public TargetListTest {
 protected:
  // The base fixture comes first because the clears and actors below work on its guest memory.
  // Tables are zeroed before the rows are filled, so a move or item not listed here has category,
  // cost and flags 0.
  void SetUp() override {
    TargetListTest::SetUp();
    MoveWorld::counts.clear();
    MoveWorld::hidden.clear();
    MoveWorld::builds.clear();
    MoveWorld::abilities.clear();
    MoveWorld::ability_actors.clear();
    stand_in(call::build_target_list_current.address, guest::entry<&stand_in_build>);
    stand_in(call::actor_side_has_ability.address, guest::entry<&stand_in_side_ability>);
    clear(player_stats.address, PlayerStatsRecord::kSize);
    clear(move_table.address, MoveRecord::kSize * kMoveCount);
    clear(data::kItemTable, kItemRecordSize * 0x100);
    for (const MoveRow& m : kMoves) {
      move_table(rdram, m.id).category() = m.category;
      move_table(rdram, m.id).fp_cost() = m.cost;
      move_table(rdram, m.id).targeting_flags() = flags_of(m.id);
    }
    for (const auto& [item, move] : kBadges)
      item_record(rdram, item).move_id() = static_cast<uint8_t>(move);
    player_ = bare_actor(actor_id::kPlayer);
    battle().player_actor() = player_.address();
  }

  // The level is read through the actor's blueprint, so the partner gets a blueprint of its own,
  // zeroed before the level goes in.
  BattleActor add_partner(uint8_t level) {
    const BattleActor partner = bare_actor(actor_id::kPartner);
    const ActorBlueprint bp(rdram, take(ActorBlueprint::kSize));
    clear(bp.address(), ActorBlueprint::kSize);
    bp.level() = level;
    partner.blueprint_ptr() = bp.address();
    battle().partner_actor() = partner.address();
    return partner;
  }

  PlayerStatsRecord stats() { return player_stats(rdram); }
  // Writes every slot, with 0 past the given badges, so nothing stays equipped from the case
  // before.
  void equip(const std::vector<int16_t>& badges) {
    for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
      stats().equipped_badges(i) = i < static_cast<int32_t>(badges.size()) ? badges[static_cast<size_t>(i)] : 0;
  }

  struct Listed {
    std::vector<int> moves, badges, states;
  };
  // Reads as many entries as the battle record's own count says. Partner lists pass false, because
  // they leave the badge ids unwritten and those would be stale.
  Listed listed(bool with_badges = true) {
    Listed out;
    for (int k = 0; k < battle().move_count(); ++k) {
      out.moves.push_back(battle().move_ids(k));
      if (with_badges)
        out.badges.push_back(battle().move_badges(k));
      out.states.push_back(battle().move_states(k));
    }
    return out;
  }

  BattleActor player_{nullptr, 0};
};

// One row of the gear table. `second` picks both the gear whose level is set and the command that
// is called; `counts` and `hidden` are keyed by move and turned into flags words in the loop.
struct GearCase {
  const char* name;
  bool second;
  int8_t level, fp;
  std::vector<int16_t> badges;
  std::map<int32_t, int32_t> abilities;
  std::map<int32_t, int8_t> counts;  // by move
  std::set<int> hidden;              // moves
  // The expected list, index by index. The base move comes first and carries 0x155 in place of a
  // badge id.
  std::vector<int> moves, badge_ids, states;
  // The state of the whole command. It follows targets and not FP: with states 0 and -2 it is
  // still 1, because the move that is too dear has a target.
  int8_t command;
};

// The states are 1 usable, 0 too few FP, -1 hidden by darkness, -2 no target. With 2 FP, move 0x30
// costing 3 gets 0; one badge of ability 0x18 brings the cost to 2 and the state to 1. The
// reduction stops at 1, so move 0x31 stays out of reach with 0 FP.
TEST_F(MoveListTest, GearCommandsListTheirBaseMoveAndTheBadgesOfTheirCategory) {
  const std::vector<GearCase> cases = {
      {"first gear level 1, no badges", false, 1, 0, {}, {}, {}, {}, {0x1B}, {0x155}, {1}, 1},
      {"badges of the gear's category only, in slot order",
       false,
       0,
       2,
       {0x80, 0, 0x82, 0x81, 0x84},
       {},
       {},
       {},
       {0x1A, 0x30, 0x31},
       {0x155, 0x80, 0x81},
       {1, 0, 1},
       1},
      {"cost badges lower the cost to what the FP pay",
       false,
       0,
       2,
       {0x80, 0x81},
       {{0x18, 1}},
       {},
       {},
       {0x1A, 0x30, 0x31},
       {0x155, 0x80, 0x81},
       {1, 1, 1},
       1},
      {"but never below 1",
       false,
       0,
       0,
       {0x81},
       {{0x18, 1}, {0x26, 1}},
       {},
       {},
       {0x1A, 0x31},
       {0x155, 0x81},
       {1, 0},
       1},
      {"no target shows -2 even when FP are short",
       false,
       2,
       1,
       {0x80},
       {},
       {{0x30, 0}},
       {},
       {0x1C, 0x30},
       {0x155, 0x80},
       {0, -2},
       1},
      {"darkness shows -1",
       false,
       0,
       9,
       {0x80, 0x81},
       {},
       {},
       {0x31},
       {0x1A, 0x30, 0x31},
       {0x155, 0x80, 0x81},
       {1, 1, -1},
       1},
      {"a refused list (-1) counts as targets", false, 0, 9, {}, {}, {{0x1A, -1}}, {}, {0x1A}, {0x155}, {1}, 1},
      {"no move with a target",
       false,
       1,
       9,
       {0x81},
       {},
       {{0x1B, 0}, {0x31, 0}},
       {},
       {0x1B, 0x31},
       {0x155, 0x81},
       {-2, -2},
       -1},
      {"second gear: base move level + 3, category 1",
       true,
       2,
       1,
       {0x80, 0x83, 0x82},
       {},
       {},
       {},
       {0x05, 0x33, 0x32},
       {0x155, 0x83, 0x82},
       {1, 1, 0},
       1},
  };
  for (const GearCase& c : cases) {
    SCOPED_TRACE(c.name);
    MoveWorld::builds.clear();
    MoveWorld::abilities = c.abilities;
    MoveWorld::counts.clear();
    MoveWorld::hidden.clear();
    for (const auto& [move, count] : c.counts)
      MoveWorld::counts[flags_of(move)] = count;
    for (const int move : c.hidden)
      MoveWorld::hidden.insert(flags_of(move));
    (c.second ? stats().hammer_level() : stats().boots_level()) = c.level;
    stats().fp() = c.fp;
    equip(c.badges);
    // Filled with a value that is no expected move, so the check for zeros past the list proves
    // that the command cleared them.
    for (int k = 0; k < BattleRecord::kMoveListEntries; ++k)
      battle().move_ids(k) = 0xEE;
    c.second ? call::btl_list_gear2_moves(rdram) : call::btl_list_gear1_moves(rdram);
    const Listed l = listed();
    EXPECT_EQ(l.moves, c.moves);
    EXPECT_EQ(l.badges, c.badge_ids);
    EXPECT_EQ(l.states, c.states);
    EXPECT_EQ(c.second ? battle().second_gear_state() : battle().first_gear_state(), c.command);
    for (size_t k = c.moves.size(); k < BattleRecord::kMoveListEntries; ++k)
      EXPECT_EQ(battle().move_ids(static_cast<int32_t>(k)), 0) << "the rest of the list is cleared";
    // Each listed move is built once, in list order, including those the FP cannot pay for.
    std::vector<Build> expected;
    for (const int move : c.moves)
      expected.push_back({player_.address(), c.second ? 1 : 0, c.level, flags_of(move)});
    EXPECT_EQ(MoveWorld::builds, expected);
  }
}

// Level -1 stands for no gear. The command then gives state 0 and returns without a build; the odd
// values put in beforehand show that the count and the first entry are not touched.
TEST_F(MoveListTest, AGearCommandWithoutTheGearIsNotOfferedAndTheListStaysAsItWas) {
  for (const bool second : {false, true}) {
    stats().boots_level() = -1;
    stats().hammer_level() = -1;
    battle().move_count() = 7;
    battle().move_ids(0) = 0xEE;
    battle().first_gear_state() = 5;
    battle().second_gear_state() = 5;
    second ? call::btl_list_gear2_moves(rdram) : call::btl_list_gear1_moves(rdram);
    EXPECT_EQ(second ? battle().second_gear_state() : battle().first_gear_state(), 0);
    EXPECT_EQ(battle().move_count(), 7);
    EXPECT_EQ(battle().move_ids(0), 0xEE);
    EXPECT_TRUE(MoveWorld::builds.empty());
  }
}

// The base move and 30 matching badges would make 31 entries. The list keeps the base move and the
// first 23 badges, so index 23 is the last one and is still filled in properly.
TEST_F(MoveListTest, AGearListStopsAt24Entries) {
  stats().boots_level() = 0;
  stats().fp() = 99;
  equip(std::vector<int16_t>(30, 0x81));
  call::btl_list_gear1_moves(rdram);
  EXPECT_EQ(battle().move_count(), 24);
  EXPECT_EQ(battle().move_ids(23), 0x31);
  EXPECT_EQ(battle().move_states(23), 1);
}

// Like the gear table, but without badge ids, since a partner's moves come from its number and
// level alone.
struct PartnerCase {
  const char* name;
  uint8_t level;
  int8_t partner, fp;
  std::map<int32_t, int32_t> abilities;
  std::map<int32_t, int8_t> counts;
  std::set<int> hidden;
  std::vector<int> moves, states;
  int8_t command;
};

// A list holds level + 2 moves. Where a move has neither a target nor enough FP it shows 0 here,
// while a gear list shows -2. Darkness still comes before FP: with 0 FP, move 0x87 costing 4 shows
// -1.
TEST_F(MoveListTest, PartnerMovesComeFromThePartnerAndItsLevel) {
  // Partner 1 at level 1: 6 + 0x7D + 1 = 0x84, then 6 + 0x7F + 1 and + 2 = 0x86, 0x87.
  const std::vector<PartnerCase> cases = {
      {"all usable", 1, 1, 9, {}, {}, {}, {0x84, 0x86, 0x87}, {1, 1, 1}, 1},
      {"FP short", 1, 1, 3, {}, {}, {}, {0x84, 0x86, 0x87}, {1, 1, 0}, 1},
      {"the player's cost badges count", 1, 1, 3, {{0x26, 1}}, {}, {}, {0x84, 0x86, 0x87}, {1, 1, 1}, 1},
      {"no target and too little FP shows 0", 1, 1, 3, {}, {{0x87, 0}}, {}, {0x84, 0x86, 0x87}, {1, 1, 0}, 1},
      {"no target", 1, 1, 9, {}, {{0x84, 0}, {0x86, 0}, {0x87, 0}}, {}, {0x84, 0x86, 0x87}, {-2, -2, -2}, -1},
      {"darkness", 1, 1, 0, {}, {}, {0x84, 0x87}, {0x84, 0x86, 0x87}, {-1, 0, -1}, 1},
      {"level 0 has two moves", 0, 1, 9, {}, {}, {}, {0x83, 0x86}, {1, 1}, 1},
  };
  for (const PartnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new formation, so the player is made again and its address stored
    // again before the partner is added.
    new_formation();
    player_ = bare_actor(actor_id::kPlayer);
    battle().player_actor() = player_.address();
    const BattleActor partner = add_partner(c.level);
    stats().current_partner() = c.partner;
    stats().fp() = c.fp;
    MoveWorld::builds.clear();
    MoveWorld::ability_actors.clear();
    MoveWorld::abilities = c.abilities;
    MoveWorld::counts.clear();
    MoveWorld::hidden.clear();
    for (const auto& [move, count] : c.counts)
      MoveWorld::counts[flags_of(move)] = count;
    for (const int move : c.hidden)
      MoveWorld::hidden.insert(flags_of(move));
    // A marker that must survive the call, since the partner list writes no badge ids.
    for (int k = 0; k < BattleRecord::kMoveListEntries; ++k)
      battle().move_badges(k) = 0x4444;
    call::btl_list_partner_moves(rdram);
    const Listed l = listed(false);
    EXPECT_EQ(l.moves, c.moves);
    EXPECT_EQ(l.states, c.states);
    EXPECT_EQ(battle().partner_move_state(), c.command);
    EXPECT_EQ(battle().move_badges(0), 0x4444) << "no badge ids";
    std::vector<Build> expected;
    for (const int move : c.moves)
      expected.push_back({partner.address(), 5, c.level, flags_of(move)});
    EXPECT_EQ(MoveWorld::builds, expected);
    for (const addr_t asked : MoveWorld::ability_actors)
      EXPECT_EQ(asked, player_.address()) << "the cost badges are always the player's";
  }
}

// Unlike a gear command without its gear, this one does empty the list, and its state is -1 rather
// than 0.
TEST_F(MoveListTest, WithoutAPartnerThePartnerListIsEmpty) {
  battle().move_count() = 5;
  call::btl_list_partner_moves(rdram);
  EXPECT_EQ(battle().move_count(), 0);
  EXPECT_EQ(battle().partner_move_state(), -1);
  EXPECT_TRUE(MoveWorld::builds.empty());
}

// `available` is how many partners are in the party, and `current` the number of the one in
// battle.
struct SwapCase {
  const char* name;
  bool partner;
  int available;
  int8_t key_13, primary, current;
  int8_t expected;
};

// The result is 1 for allowed, 0 for refused by a status and -1 for nothing to change to. The -1
// is decided first: key 13 with a single partner gives -1, not 0.
TEST_F(MoveListTest, PartnerSwapState) {
  const SwapCase cases[] = {
      {"no partner", false, 4, 0, 0, 1, -1},
      {"one partner in the party", true, 1, 0, 0, 1, -1},
      {"two partners", true, 2, 0, 0, 1, 1},
      {"key 13 refuses", true, 2, 13, 0, 1, 0},
      {"key 13 with one partner", true, 1, 13, 0, 1, -1},
      {"primary key 7 refuses", true, 3, 0, 7, 1, 0},
      {"other keys do not", true, 3, 12, 6, 1, 1},
      {"partner 5 is never changed", true, 3, 0, 0, 5, -1},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    new_formation();
    if (c.partner) {
      const BattleActor partner = add_partner(0);
      partner.status_key_13() = c.key_13;
      partner.status_key() = c.primary;
    }
    for (int i = 0; i < kPartnerTableEntries; ++i)
      stats().partner_in_party(i) = 0;
    // Fills entries 11, 8, 5 and 2 with the values 1 to 4, so the count has to cover the scattered
    // table and take any nonzero entry as one partner.
    for (int i = 0; i < c.available; ++i)
      stats().partner_in_party(11 - 3 * i) = static_cast<uint8_t>(i + 1);
    stats().current_partner() = c.current;
    // None of the three results, so a call that wrote nothing would fail.
    battle().change_partner_state() = 9;
    call::btl_compute_partner_swap_state(rdram);
    EXPECT_EQ(battle().change_partner_state(), c.expected);
  }
}

// Type bit 0x2 decides whether an item is tried at all: 0x91 and 0x94 lack it and are not built.
// Of the three built, 0x92 has no target, while the refused list (-1) of 0x93 counts, which makes
// 2.
TEST_F(MoveListTest, UsableItemsAreThoseUsableInBattleWithATarget) {
  struct Item {
    int16_t id;
    uint16_t type_flags;
    int32_t flags;
    int8_t count;
  };
  const Item items[] = {{0x90, 0x2, 0x100, 1},
                        {0x91, 0x40, 0x200, 1},
                        {0x92, 0x3, 0x300, 0},
                        {0x93, 0x2, 0x400, -1},
                        {0x94, 0x0, 0x500, 1}};
  for (const Item& it : items) {
    item_record(rdram, it.id).type_flags() = it.type_flags;
    item_record(rdram, it.id).targeting_flags() = it.flags;
    MoveWorld::counts[it.flags] = it.count;
  }
  // Empty slots lie between and after the items, so the count must skip them rather than stop at
  // the first.
  const int16_t slots[kItemSlots] = {0x90, 0, 0x91, 0x92, 0x93, 0x94, 0, 0, 0, 0};
  for (int i = 0; i < kItemSlots; ++i)
    stats().items(i) = slots[i];
  call::btl_count_usable_items(rdram);
  EXPECT_EQ(battle().usable_items(), 2);
  EXPECT_EQ(MoveWorld::builds, (std::vector<Build>{{player_.address(), 2, 0x90, 0x100},
                                                   {player_.address(), 2, 0x92, 0x300},
                                                   {player_.address(), 2, 0x93, 0x400}}));
  // The count leaves the battle record set to the last item it built, 0x93, and does not restore
  // what was there. A caller that needs the earlier selection has to set it again.
  EXPECT_EQ(battle().action_kind(), 2);
  EXPECT_EQ(battle().selected_item(), 0x93);
  EXPECT_EQ(battle().targeting_flags(), 0x400);
}

// Each badge of ability 0x18 takes 1 off and each of 0x26 takes 2, down to 1: 5 - 2 * 2 = 1 leaves
// 4 of 5 FP. A move that costs 0 stays free. Nothing stops at 0 FP, so 2 - 4 gives -2, and -127 -
// 2 = -129 wraps to 127.
TEST_F(MoveListTest, TheChosenMoveCostsItsFp) {
  struct Case {
    int8_t cost;
    int32_t down, double_down;
    int8_t fp, left;
  };
  const Case cases[] = {
      {3, 0, 0, 5, 2}, {3, 1, 1, 5, 4},  {3, 1, 0, 5, 3},      {5, 0, 2, 5, 4},
      {0, 3, 3, 5, 5}, {4, 0, 0, 2, -2}, {2, 0, 0, -127, 127},  // the byte wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.cost} << " " << c.down << " " << c.double_down);
    move_table(rdram, 0x40).fp_cost() = c.cost;
    battle().selected_move() = 0x40;
    MoveWorld::abilities = {{0x18, c.down}, {0x26, c.double_down}};
    stats().fp() = c.fp;
    call::deduct_move_fp_cost(rdram);
    EXPECT_EQ(stats().fp(), c.left);
  }
}

// Either flag is enough by itself, and the second character gets 0 even with both. In the last
// case the 60 empty slots name item row 0, whose move is then 0x3B, so they add to the two real
// badges and make 62.
TEST_F(MoveListTest, BonusBadgesCountMove3BWhenTheBattleOrTheAttackAllows) {
  struct Case {
    const char* name;
    uint8_t character_flags;
    uint32_t battle_flags;
    int32_t attack_flags;
    int row_0_move;  // the move that item row 0 (an empty slot) names
    int expected;
  };
  const Case cases[] = {
      {"battle flag 0x10", 0, 0x10, 0, 0, 2},
      {"attack flag 0x80", 0, 0, 0x80, 0, 2},
      {"neither", 0, 0x1, 0x7F, 0, 0},
      {"second character", 1, 0x10, 0x80, 0, 0},
      {"empty slots read item row 0", 0, 0x10, 0, 0x3B, 62},
  };
  equip({0x85, 0x84, 0x86, 0x85});  // move 0x3B twice, move 0x34 (category 7), move 0x35
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    status.character_flags() = c.character_flags;
    // The "neither" case sets other bits, 0x1 here and all those below 0x80 in the attack flags,
    // to show that the exact bits are tested.
    battle().flags1() = c.battle_flags;
    item_record(rdram, 0).move_id() = static_cast<uint8_t>(c.row_0_move);
    EXPECT_EQ(call::btl_count_bonus_badges(rdram, c.attack_flags), c.expected);
  }
}

// The real build: darkness hiding every enemy marks the moves that aim at enemies -1 in
// all three lists, while a move that aims at the player keeps its state.
class MoveListDarknessTest : public TargetListTest {};

// The cleared tables leave both gears at level 0 and all costs at 0, so each gear list is its base
// move alone and the states depend on targets, not on FP.
TEST_F(MoveListDarknessTest, DarknessHidingTheEnemiesMarksTheirMovesInEveryList) {
  clear(player_stats.address, PlayerStatsRecord::kSize);
  clear(move_table.address, MoveRecord::kSize * kMoveCount);
  const BattleActor player = bare_actor(actor_id::kPlayer);
  battle().player_actor() = player.address();
  const BattleActor partner = bare_actor(actor_id::kPartner);
  const ActorBlueprint bp(rdram, take(ActorBlueprint::kSize));
  clear(bp.address(), ActorBlueprint::kSize);
  partner.blueprint_ptr() = bp.address();  // level 0: moves 0x7D and 0x80 of partner 0
  battle().partner_actor() = partner.address();
  add_enemy({0, 0, {{1, 0, 0}}});
  move_table(rdram, 0x1A).targeting_flags() = 0;    // the enemies
  move_table(rdram, 0x03).targeting_flags() = 0x8;  // the player
  move_table(rdram, 0x7D).targeting_flags() = 0;
  move_table(rdram, 0x80).targeting_flags() = 0x8;
  player_stats(rdram).fp() = 5;
  battle().darkness() = 1;
  TargetWorld::overlay_amount = 255.0f;
  // The single move is hidden, so the command has no move with a target and is -1 as well.
  call::btl_list_gear1_moves(rdram);
  EXPECT_EQ(battle().move_states(0), -1);
  EXPECT_EQ(battle().first_gear_state(), -1);
  // Runs straight after a list that darkness hid, so it also shows that the darkness mark does not
  // carry over to a move aimed at the player.
  call::btl_list_gear2_moves(rdram);
  EXPECT_EQ(battle().move_states(0), 1);
  EXPECT_EQ(battle().second_gear_state(), 1);
  // One hidden move and one usable move: the command stays 1 as long as one of them has a target.
  call::btl_list_partner_moves(rdram);
  EXPECT_EQ(battle().move_count(), 2);
  EXPECT_EQ(battle().move_states(0), -1);
  EXPECT_EQ(battle().move_states(1), 1);
  EXPECT_EQ(battle().partner_move_state(), 1);
}

}  // namespace
}  // namespace move_lists_test
}  // namespace game::battle_testing
