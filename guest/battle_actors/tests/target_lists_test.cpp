// Target lists over a table of formations and targeting flags, and over random
// formations against a small model of the removal rules written from the cells the parts
// were placed in; the target points of the player, the partner and enemy parts; darkness;
// the sort order; and the one-actor lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "target_list_fixture.h"

namespace game::battle_testing {
namespace target_lists_test {
namespace {

using List = std::vector<std::pair<int, int>>;
constexpr int E(int slot) { return actor_id::enemy(slot); }

// One formation, the targeting flags and the acting cell, which counts row * 4 + column: cell 6 is
// row 1, column 2. With 0x400000 that cell drops column 1 and anything past column 2, leaving
// columns 0 and 2.
struct FormationCase {
  const char* name;
  std::vector<Enemy> enemies;
  int32_t flags;
  int cell;
  List expected;  // in target order
};

TEST_F(TargetListTest, FormationsAndFlags) {
  constexpr uint32_t kSingle = ActorPartRecord::kSingleTarget;
  const std::vector<FormationCase> cases = {
      {"no flags: every part, ordered by x", {{0, 0, {{1, 2, 0}, {2, 0, 0}}}, {3, 0, {{1, 1, 1}}}}, 0, 0,
       {{E(0), 2}, {E(3), 1}, {E(0), 1}}},
      {"never-targeted parts stay out", {{0, 0, {{1, 0, 0, 1, ActorPartRecord::kNeverTarget}, {2, 1, 0}}}}, 0, 0,
       {{E(0), 2}}},
      {"0x4 keeps row 0", {{0, 0, {{1, 0, 0}, {2, 1, 1}, {3, 2, 2}, {4, 3, 3}}}}, 0x4, 0, {{E(0), 1}}},
      {"0x10 keeps rows 0 and 1", {{0, 0, {{1, 0, 0}, {2, 1, 1}, {3, 2, 2}, {4, 3, 3}}}}, 0x10, 0,
       {{E(0), 1}, {E(0), 2}}},
      {"0x40 drops row 0", {{0, 0, {{1, 0, 0}, {2, 1, 1}, {3, 2, 2}}}}, 0x40, 0, {{E(0), 2}, {E(0), 3}}},
      {"0x4000: the row-0 part under a row-1 part goes", {{0, 0, {{1, 1, 0}, {2, 1, 1}}}}, 0x4000, 0, {{E(0), 2}}},
      {"0x4000: part flag 0x20 keeps it",
       {{0, 0, {{1, 1, 0, 1, ActorPartRecord::kTopOfColumnExempt}, {2, 1, 1}}}}, 0x4000, 0,
       {{E(0), 1}, {E(0), 2}}},
      {"0x4000: another depth band does not cover", {{0, 0, {{1, 1, 0, 0}, {2, 1, 1, 1}}}}, 0x4000, 0,
       {{E(0), 1}, {E(0), 2}}},
      {"0x2000: the column-2 enemy behind column 1 goes", {{0, 0, {{1, 2, 0}}}, {1, 0, {{1, 1, 0}}}}, 0x2000, 0,
       {{E(1), 1}}},
      {"0x2000: other rows do not block", {{0, 0, {{1, 2, 0}}}, {1, 0, {{1, 1, 1}}}}, 0x2000, 0,
       {{E(1), 1}, {E(0), 1}}},
      {"acting cell 6 with 0x400000 keeps columns 0 and 2",
       {{0, 0, {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}}}}, 0x400000, 6, {{E(0), 1}, {E(0), 3}}},
      {"acting cell 1 with 0x800000 keeps columns 1 and 3",
       {{0, 0, {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}}}}, 0x800000, 1, {{E(0), 2}, {E(0), 4}}},
      {"acting row 1 with 0x100000 keeps rows 1 and 3",
       {{0, 0, {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}}}}, 0x100000, 4, {{E(0), 2}, {E(0), 4}}},
      {"acting row 2 with 0x200000 keeps rows 0 and 2",
       {{0, 0, {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}}}}, 0x200000, 8, {{E(0), 1}, {E(0), 3}}},
      {"an intangible actor is left out", {{0, BattleActor::kIntangible, {{1, 0, 0}}}, {1, 0, {{1, 2, 0}}}}, 0, 0,
       {{E(1), 1}}},
      {"0x10000 keeps it, sorted last", {{0, BattleActor::kIntangible, {{1, 0, 0}}}, {1, 0, {{1, 2, 0}}}}, 0x10000,
       0, {{E(1), 1}, {E(0), 1}}},
      {"with flag 0x10 it is not raised",
       {{0, BattleActor::kIntangible | BattleActor::kNoPriorityRaise, {{1, 0, 0}}}, {1, 0, {{1, 2, 0}}}}, 0x10000, 0,
       {{E(0), 1}, {E(1), 1}}},
      {"0x20 drops actors with 0x200", {{0, 0x200, {{1, 0, 0}}}, {1, 0, {{1, 2, 0}}}}, 0x20, 0, {{E(1), 1}}},
      {"0x400 drops upside-down actors", {{0, 0x800, {{1, 0, 0}}}, {1, 0, {{1, 2, 0}}}}, 0x400, 0, {{E(1), 1}}},
      {"so does 0x40000", {{0, 0x800, {{1, 0, 0}}}, {1, 0, {{1, 2, 0}}}}, 0x40000, 0, {{E(1), 1}}},
      {"0x800 drops parts with flags 2 bit 1", {{0, 0, {{1, 0, 0, 1, 0, 1}, {2, 1, 0, 1, 0, 2}}}}, 0x800, 0,
       {{E(0), 2}}},
      {"0x1000 drops parts with flags 2 bit 2", {{0, 0, {{1, 0, 0, 1, 0, 1}, {2, 1, 0, 1, 0, 2}}}}, 0x1000, 0,
       {{E(0), 1}}},
      {"0x20000 drops flag 0x80 on the actor or the part",
       {{0, 0x80, {{1, 0, 0}}}, {1, 0, {{1, 1, 0, 1, 0x80}, {2, 2, 0}}}}, 0x20000, 0, {{E(1), 2}}},
      {"0x8000 keeps single-target parts that are not hidden",
       {{0, 0, {{1, 0, 0, 1, kSingle}, {2, 1, 0}, {3, 2, 0, 1, kSingle | 0x40}}}, {1, 0x40, {{1, 3, 0, 1, kSingle}}}},
       0x8000, 0, {{E(0), 1}}},
      {"0x8 puts in the player alone", {{0, 0, {{1, 0, 0}}}}, 0x8, 0, {{actor_id::kPlayer, 1}}},
      {"0x108 without a partner: the player alone", {{0, 0, {{1, 0, 0}}}}, 0x108, 0, {{actor_id::kPlayer, 1}}},
      {"0x100 without a partner: nobody", {{0, 0, {{1, 0, 0}}}}, 0x100, 0, {}},
  };
  for (const FormationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // This must come before the enemies and the player are made: it rewinds the region their
    // records are taken from, and it clears the enemy slots and partner of the case before.
    new_formation();
    set_formation(c.enemies);
    battle().player_actor() = bare_actor(actor_id::kPlayer).address();
    // A cursor other than zero lets the check below see that building a list resets it.
    acting_.target_cursor() = 5;
    build(c.flags, c.cell);
    EXPECT_EQ(ordered(acting_), c.expected);
    EXPECT_EQ(acting_.target_cursor(), 0);
  }
}

// A point is the position plus size * size factor * scale, cut towards zero. The player's current
// x is 10.5 + 30 * 0.5 * 0.5 = 18, and its home x is -30 - 7.5 = -37.5, which becomes -37. Mode 0
// reads the current position and mode 1 the home one.
TEST_F(TargetListTest, PlayerAndPartnerPointsComeFromTheirSizeInDoublePrecision) {
  const BattleActor player = bare_actor(actor_id::kPlayer);
  const BattleActor partner = bare_actor(actor_id::kPartner);
  battle().player_actor() = player.address();
  battle().partner_actor() = partner.address();
  // This enemy must stay out of the list: 0x108 asks for the player and the partner, and the count
  // of 2 below would catch it.
  add_enemy({0, 0, {{1, 0, 0}}});
  player.size_x() = 30;
  player.size_y() = 40;
  player.size_factor() = 0.5f;
  player.position().set(10.5f, 20.25f, -7.75f);
  player.home().set(-30.0f, 5.0f, 12.9f);
  partner.size_x() = 20;
  partner.size_y() = 36;
  partner.size_factor() = 1.5f;
  partner.position().set(100.0f, 0.0f, 3.5f);
  partner.home().set(50.0f, 10.0f, -3.5f);
  // Player scales 0.5, 1.25 (current) and -0.5, 2.0 (home); partner 0.25, 0.75 and 1.5, -1.0.
  struct Case {
    int32_t mode;
    std::vector<std::vector<int>> expected;  // id, part, x, y, z, priority
  };
  const Case cases[] = {
      {0, {{0, 1, 18, 45, -7, -100}, {0x100, 1, 107, 40, 3, -50}}},
      {1, {{0, 1, -37, 45, 12, -100}, {0x100, 1, 95, -44, -3, -50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A marker pattern goes over the tail of both entries before the build, so a field the builder
    // skips still reads 0x77 afterwards.
    for (int i = 0; i < 2; ++i)
      for (uint32_t w = 0x0A; w < TargetEntry::kSize; ++w)
        guest::store<uint8_t>(rdram, acting_.target(i).address() + w, 0x77);
    build(0x108, 0, c.mode);
    ASSERT_EQ(acting_.target_count(), 2);
    for (int i = 0; i < 2; ++i) {
      const TargetEntry e = acting_.target(i);
      EXPECT_EQ((std::vector<int>{e.actor(), e.part_index(), e.point(0), e.point(1), e.point(2), e.priority()}),
                c.expected[static_cast<size_t>(i)]);
      EXPECT_EQ(e.column_key(), 0x7777) << "the side entries leave the grid fields as they were";
      EXPECT_EQ(e.row(), 0x77);
    }
  }
}

// For the scaled part, offsets and aim offsets are added first and then multiplied by the size
// factor: x is 10 + (5 - 2) * 2 = 16 and y is 4 + (20 + 7) * 2 = 58. A part placed on its own adds
// its aim offsets unscaled to its own position, so 60.5 + 3 becomes 63.
TEST_F(TargetListTest, EnemyPartPointsScaleOffsetsUnlessPlacedOnTheirOwn) {
  const BattleActor a = add_enemy({2, 0, {}});
  a.size_factor() = 2.0f;
  a.position().set(10.0f, 4.0f, -20.0f);
  a.home().set(-10.0f, 8.0f, 0.0f);
  ActorPartRecord scaled = add_part(a, 3);
  scaled.offset(0) = 5;
  scaled.offset(1) = 20;
  scaled.offset(2) = -3;
  scaled.aim_offset(0) = -2;
  scaled.aim_offset(1) = 7;
  scaled.target_priority() = 1;
  ActorPartRecord own = add_part(a, 4);
  own.flags() = ActorPartRecord::kPlacedOnItsOwn;
  own.own_position().set(60.5f, 33.9f, -40.0f);
  own.aim_offset(0) = 3;
  own.aim_offset(1) = 6;
  struct Case {
    uint32_t actor_flags;
    int32_t mode;
    // per part: x, y, z, column key, base y, depth key, column, row, band, priority
    std::vector<std::vector<int>> expected;
  };
  // The column key leaves out the aim offset and adds 100 per priority step: 10 + 5 * 2 + 100 =
  // 120. The depth key is z + 5. Upside down, the scaled part drops to the actor's height of 4
  // with no offset at all. An intangible actor gains 100 priority, which pushes the key past 10000
  // and the column to 3 wherever the part stands.
  const Case cases[] = {
      {0, 0, {{16, 58, -26, 120, 44, -21, 3, 1, 1, 1}, {63, 39, -40, 60, 33, -35, 1, 0, 0, 0}}},
      {0, 1, {{-4, 62, -6, 100, 48, -1, 2, 1, 1, 1}, {63, 39, -40, 60, 33, -35, 1, 0, 0, 0}}},
      {BattleActor::kUpsideDown, 0, {{16, 4, -26, 120, 4, -21, 3, 0, 1, 1}, {63, 33, -40, 60, 33, -35, 1, 0, 0, 0}}},
      {BattleActor::kIntangible, 0,
       {{16, 58, -26, 10120, 44, -21, 3, 1, 1, 101}, {63, 39, -40, 10060, 33, -35, 3, 0, 0, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actor_flags + c.mode);
    a.flags() = c.actor_flags;
    // 0x10000 lets the intangible case through; without it that actor would be removed and the
    // count would be 0.
    build(0x10000, 0, c.mode);
    ASSERT_EQ(acting_.target_count(), 2);
    for (int i = 0; i < 2; ++i) {
      const TargetEntry e = acting_.target(i);
      EXPECT_EQ(e.actor(), E(2));
      EXPECT_EQ(e.part_index(), 3 + i);
      EXPECT_EQ((std::vector<int>{e.point(0), e.point(1), e.point(2), e.column_key(), e.base_y(), e.depth_key(),
                                  e.column(), e.row(), e.depth_band(), e.priority()}),
                c.expected[static_cast<size_t>(i)]);
    }
  }
}

// The part sits at x offset 10 with scale 1, so a current x of 3 gives 13 and a home x of 7 gives
// 17. Neither form is given a mode; the name of the call decides.
TEST_F(TargetListTest, TheCurrentAndHomeFormsBuildFromTheirPositions) {
  const BattleActor a = add_enemy({0, 0, {{1, 0, 0}}});
  a.position().set(3.0f, 0.0f, 0.0f);
  a.home().set(7.0f, 0.0f, 0.0f);
  battle().targeting_flags() = 0;
  call::build_target_list_current(rdram, acting_);
  EXPECT_EQ(acting_.target(0).point(0), 13);
  call::build_target_list_home(rdram, acting_);
  EXPECT_EQ(acting_.target(0).point(0), 17);
}

// The byte is read as signed: 200 - 256 = -56. The column is derived from the key after priority
// is added, so a part placed in column 3 reports column 0, and column rules would treat it as
// such.
TEST_F(TargetListTest, APriorityByteAbove127CountsAsNegative) {
  add_enemy({0, 0, {{1, 3, 0, 1, 0, 0, 200}, {2, 0, 0}}});
  build(0);
  EXPECT_EQ(acting_.target(0).priority(), -56);
  EXPECT_EQ(acting_.target(0).column_key(), static_cast<int16_t>(120 - 5600));
  EXPECT_EQ(acting_.target(0).column(), 0);
  EXPECT_EQ(ordered(acting_), (List{{E(0), 1}, {E(0), 2}}));
}

// A refused build sets the count to -1 and stops there. The cursor, the old entries and the
// darkness mark survive, so a caller must test the count before reading entries.
TEST_F(TargetListTest, RefusedTargetingWritesOnlyTheCount) {
  add_enemy({0, 0, {{1, 0, 0}}});
  acting_.target_cursor() = 3;
  acting_.target(0).actor() = 0x1234;
  battle().flags2() = kTargetsHiddenByDarkness;
  build(targeting::kRefused | 0x8);
  EXPECT_EQ(acting_.target_count(), -1);
  EXPECT_EQ(acting_.target_cursor(), 3);
  EXPECT_EQ(acting_.target(0).actor(), 0x1234);
  EXPECT_EQ(battle().flags2(), kTargetsHiddenByDarkness);
}

TEST_F(TargetListTest, DarknessHidesEnemiesAndSaysSo) {
  add_enemy({0, 0, {{1, 0, 0}, {2, 1, 0}}});
  add_enemy({4, 0, {{1, 2, 0}}});
  battle().player_actor() = bare_actor(actor_id::kPlayer).address();
  struct Case {
    int8_t darkness;
    float amount;
    uint32_t flags2;
    int32_t flags;
    int count;
    bool hidden;
  };
  // Enemies are hidden when darkness is above zero and the overlay amount is at least 215, unless
  // the battle flag exempts them. The 0x8000 row would be empty in any case, as no part here is
  // single-target; its mark shows which rule emptied it.
  const Case cases[] = {
      {1, 215.0f, 0, 0, 0, true},
      {1, 214.9f, 0, 0, 3, false},
      {0, 255.0f, 0, 0, 3, false},
      {-1, 255.0f, 0, 0, 3, false},
      {1, 255.0f, kDarknessHidesNothing, 0, 3, false},
      {1, 255.0f, 0, 0x8, 1, false},     // the player is never hidden
      {1, 255.0f, 0, 0x8000, 0, true},   // darkness is tested before the single-target rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.darkness} << " " << c.amount << " " << c.flags2 << " " << c.flags);
    battle().darkness() = c.darkness;
    TargetWorld::overlay_amount = c.amount;
    // The mark starts out opposite to what the case expects, so the build has to set it or clear
    // it, and leaving it alone fails.
    battle().flags2() = c.flags2 | (c.hidden ? 0 : kTargetsHiddenByDarkness);
    build(c.flags);
    EXPECT_EQ(acting_.target_count(), c.count);
    EXPECT_EQ((battle().flags2() & kTargetsHiddenByDarkness) != 0, c.hidden);
  }
  // A list that other rules empty is not reported as hidden.
  battle().darkness() = 0;
  // 0x4 keeps row 0 and 0x40 drops row 0, so together they empty the list. The last case above
  // left the mark set, so it must also be cleared here.
  build(0x4 | 0x40);
  EXPECT_EQ(acting_.target_count(), 0);
  EXPECT_EQ(battle().flags2() & kTargetsHiddenByDarkness, 0u);
}

// The order follows x plus 10 per priority step, while the stored column key uses 100 per step.
// With 100, part 4 would weigh 210 and fall behind part 1 at 80 instead of coming first.
TEST_F(TargetListTest, EqualKeysKeepTheirPlaceAndPriorityWeighsTenUnits) {
  // Keys x + 10 p: (80, p 0) 80, (10, p 7) 80, (40, p 0) 40, (10, p 2) 30.
  add_enemy({0, 0, {{1, 2, 0}, {2, 0, 0, 1, 0, 0, 7}, {3, 1, 0}, {4, 0, 1, 1, 0, 0, 2}}});
  build(0);
  EXPECT_EQ(entries(acting_), (List{{E(0), 1}, {E(0), 2}, {E(0), 3}, {E(0), 4}}));
  EXPECT_EQ(ordered(acting_), (List{{E(0), 4}, {E(0), 3}, {E(0), 1}, {E(0), 2}}));
}

// Thirty parts are offered. Slots are walked upwards with three parts each, so 24 entries end
// exactly at slot 7, part 3, and slots 8 and 9 get no entry.
TEST_F(TargetListTest, TheListStopsAt24Entries) {
  for (int slot = 0; slot < 10; ++slot)
    add_enemy({slot, 0, {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}});
  build(0);
  EXPECT_EQ(acting_.target_count(), 24);
  EXPECT_EQ(acting_.target(23).actor(), E(7));
  EXPECT_EQ(acting_.target(23).part_index(), 3);
}

// ---- random formations against a model of the removal rules ----------------------

struct ModelEntry {
  // The column is kept apart from the sort key because a raised actor counts as column 3 for the
  // removal rules while its key grows by 1000.
  int id, part, column, row, band;
  uint32_t actor_flags, part_flags, part_flags2;
  int key;
};

// Predicts the ordered list from the cells alone, in the builder's sequence: collect the parts,
// apply the single-target rule, remove entry by entry, then sort. Priority bytes and the limit of
// 24 entries are not modelled, so formations must avoid both.
List model_list(const std::vector<Enemy>& enemies, int32_t f, int cell) {
  std::vector<ModelEntry> list;
  std::vector<Enemy> sorted = enemies;
  // Entries are collected by ascending slot, whatever order the enemies were described in. That
  // order decides ties in the sort and which entry is tested first.
  std::sort(sorted.begin(), sorted.end(), [](const Enemy& a, const Enemy& b) { return a.slot < b.slot; });
  for (const Enemy& e : sorted)
    for (const CellPart& p : e.parts) {
      if ((p.flags & ActorPartRecord::kNeverTarget) != 0)
        continue;
      // True when 0x4000 is set and 0x10 is not. The raise is 100 priority, hence the 1000 added
      // to the sort key at 10 per step.
      const bool raised = (e.flags & 0x4010) == 0x4000;
      const bool upside_down = (e.flags & 0x800) != 0;  // its parts stand at the actor's height
      list.push_back({E(e.slot), p.index, raised ? 3 : p.column, upside_down ? 0 : p.row, p.band, e.flags, p.flags, p.flags2,
                      static_cast<int>(kColumnX[p.column]) + (raised ? 1000 : 0)});
    }
  const auto has = [f](int32_t bit) { return (f & bit) != 0; };
  // This runs over the whole list before the loop below, so parts it removes can no longer cover
  // or block others there.
  if (has(0x8000))
    std::erase_if(list, [](const ModelEntry& m) {
      return (m.part_flags & 0x800000) == 0 || ((m.actor_flags | m.part_flags) & 0x40) != 0;
    });
  const int r = cell / 4, c = cell % 4;
  // Removal takes effect at once, and the index moves on just when an entry stays. Later entries
  // are therefore judged against the shortened list. Take 0x800 with 0x2000, and a column-1 part
  // bearing flags 2 bit 1 in the same row and band as a column-2 part: listed first, it goes and
  // the other stays; listed second, it still blocks the other and both go.
  for (size_t i = 0; i < list.size();) {
    const ModelEntry& m = list[i];
    const auto covered = [&](auto same) {
      for (size_t k = 0; k < list.size(); ++k)
        if (k != i && same(list[k]))
          return true;
      return false;
    };
    // Rules are joined by or, so one match is enough. The last four bits compare with the acting
    // cell: 0x100000 drops the next row up and the rows below, so from row 1 it keeps 1 and 3, and
    // 0x200000 mirrors it downwards. The other two do the same for columns.
    const bool drop =
        (has(0x800) && (m.part_flags2 & 1)) || (has(0x1000) && (m.part_flags2 & 2)) ||
        (has(0x20000) && ((m.actor_flags | m.part_flags) & 0x80)) || (has(0x400) && (m.actor_flags & 0x800)) ||
        (!has(0x10000) && (m.actor_flags & 0x4000)) || (has(0x40000) && (m.actor_flags & 0x800)) ||
        (has(0x4) && m.row != 0) || (has(0x10) && m.row >= 2) || (has(0x40) && m.row == 0) ||
        (has(0x4000) && !(m.part_flags & 0x20) &&
         covered([&](const ModelEntry& o) { return o.band == m.band && o.column == m.column && o.row > m.row; })) ||
        (has(0x2000) &&
         covered([&](const ModelEntry& o) { return o.row == m.row && o.band == m.band && o.column < m.column; })) ||
        (has(0x20) && (m.actor_flags & 0x200)) || (has(0x100000) && (m.row == r + 1 || m.row < r)) ||
        (has(0x200000) && (m.row == r - 1 || m.row > r)) || (has(0x400000) && (m.column == c - 1 || m.column > c)) ||
        (has(0x800000) && (m.column == c + 1 || m.column < c));
    if (drop)
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  std::vector<size_t> order(list.size());
  for (size_t k = 0; k < order.size(); ++k)
    order[k] = k;
  // An exchange sort, kept in this form because it is not stable: keys 80, 80, 40 come out as
  // third, second, first, where a stable sort would give third, first, second. Replacing it with a
  // library sort would break agreement on ties.
  for (size_t i = 0; i + 1 < order.size(); ++i)
    for (size_t j = i + 1; j < order.size(); ++j)
      if (list[order[j]].key < list[order[i]].key)
        std::swap(order[i], order[j]);
  List out;
  for (const size_t k : order)
    out.emplace_back(list[k].id, list[k].part);
  return out;
}

TEST_F(TargetListTest, RandomFormationsAgreeWithTheModel) {
  // The bits that put the player or the partner in the list are absent, because the model builds
  // enemy entries alone.
  const int32_t rule_bits[] = {0x4,     0x10,     0x20,     0x40,     0x400,    0x800,    0x1000,  0x2000,
                               0x4000,  0x8000,   0x10000,  0x20000,  0x40000,  0x100000, 0x200000, 0x400000,
                               0x800000};
  const uint32_t actor_bits[] = {0x10, 0x40, 0x80, 0x200, 0x800, 0x4000};
  const uint32_t part_bits[] = {0x20, 0x40, 0x80, 0x20000, 0x800000};
  // A fixed seed repeats the same rounds from run to run. How std::shuffle uses the generator is
  // left to the library, so a round number may mean another formation under a different one.
  std::mt19937 rng(67);
  const auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  for (int round = 0; round < 300; ++round) {
    std::vector<Enemy> enemies;
    std::vector<int> slots(24);
    for (int i = 0; i < 24; ++i)
      slots[static_cast<size_t>(i)] = i;
    // Taking slots from a shuffled list keeps them distinct. A repeated slot would overwrite the
    // first enemy in the battle record while the model counted both.
    std::shuffle(slots.begin(), slots.end(), rng);
    const int count = 1 + static_cast<int>(rng() % 5);
    for (int n = 0; n < count; ++n) {
      Enemy e{slots[static_cast<size_t>(n)], 0, {}};
      for (const uint32_t bit : actor_bits)
        e.flags |= chance(15) ? bit : 0;
      // Five enemies with three parts make 15 entries at most, which stays below the list's limit
      // of 24.
      const int parts = 1 + static_cast<int>(rng() % 3);
      for (int p = 0; p < parts; ++p) {
        // Priority is left at 0, matching a model whose only sort weight besides x is the raise.
        CellPart part{static_cast<int8_t>(p + 1), static_cast<int>(rng() % 4), static_cast<int>(rng() % 4),
                      static_cast<int>(rng() % 2)};
        // The single-target bit is set far more often than the others, since at 12 percent the
        // 0x8000 rule would leave most lists empty and test little.
        for (const uint32_t bit : part_bits)
          part.flags |= chance(bit == 0x800000 ? 60 : 12) ? bit : 0;
        part.flags2 = rng() % 4;
        e.parts.push_back(part);
      }
      enemies.push_back(e);
    }
    int32_t flags = 0;
    for (const int32_t bit : rule_bits)
      flags |= chance(12) ? bit : 0;
    const int cell = static_cast<int>(rng() % 16);
    SCOPED_TRACE(::testing::Message() << "round " << round << " flags 0x" << std::hex << flags << " cell " << std::dec
                                    << cell);
    new_formation();
    set_formation(enemies);
    build(flags, cell);
    // Stops at the first mismatch, and the trace gives the round, flags and cell needed to rebuild
    // it.
    ASSERT_EQ(ordered(acting_), model_list(enemies, flags, cell));
  }
}

// ---- one-actor lists ----------------------------------------------------------------

TEST_F(TargetListTest, OneActorListsTakeItsSingleTargetParts) {
  const BattleActor owner = acting_;
  const BattleActor target = add_enemy({5, 0, {}});
  target.position().set(100.0f, 20.0f, -10.0f);
  target.size_factor() = 3.0f;  // not applied
  const auto part = [&](int8_t index, uint32_t flags, int16_t ox, int16_t oy, int16_t oz, int16_t ax, int16_t ay) {
    const ActorPartRecord p = add_part(target, index);
    p.flags() = flags;
    p.offset(0) = ox;
    p.offset(1) = oy;
    p.offset(2) = oz;
    p.aim_offset(0) = ax;
    p.aim_offset(1) = ay;
    return p;
  };
  constexpr uint32_t kSingle = ActorPartRecord::kSingleTarget;
  // Offsets and aim offsets are added unscaled: 100 + 5 + 1 = 106 and 20 + 10 + 3 = 33. Upside
  // down, both are subtracted from the height, giving 20 - 10 - 3 = 7, unlike the full list, which
  // ignores them.
  part(1, kSingle, 5, 10, 2, 1, 3);
  part(2, 0, 0, 0, 0, 0, 0);                                 // not single-target
  part(3, kSingle | ActorPartRecord::kNeverTarget, 0, 0, 0, 0, 0);
  // Its own position replaces the actor's: 7.9 - 4 becomes 3 and -3.5 + 6 becomes 2. Upside down,
  // -3.5 - 6 is cut towards zero to -9.
  part(4, kSingle | ActorPartRecord::kPlacedOnItsOwn, 0, 0, 0, -4, 6).own_position().set(7.9f, -3.5f, 1.0f);
  struct Case {
    uint32_t flags;
    std::vector<std::vector<int>> expected;  // part, x, y, z
  };
  const Case cases[] = {
      {0, {{1, 106, 33, -8}, {4, 3, 2, 1}}},
      {BattleActor::kUpsideDown, {{1, 106, 7, -8}, {4, 3, -9, 1}}},
  };
  for (const Case& c : cases) {
    target.flags() = c.flags;
    for (int i = 0; i < 2; ++i)
      owner.target(i).priority() = 9;
    // The target's home stays at zero, so equal expectations for both calls show that the home
    // form reads the current position too.
    for (const auto build_list : {call::build_single_actor_target_list, call::build_single_actor_target_list_home}) {
      // Unlike the full build, these calls reset neither the cursor nor the order, so whoever
      // reads the list by order must fill it first.
      owner.target_cursor() = 7;
      owner.target_order(0) = 9;
      EXPECT_EQ(build_list(rdram, owner, target), 2);
      EXPECT_EQ(owner.target_count(), 2);
      for (int i = 0; i < 2; ++i) {
        const TargetEntry e = owner.target(i);
        EXPECT_EQ(e.actor(), E(5));
        EXPECT_EQ((std::vector<int>{e.part_index(), e.point(0), e.point(1), e.point(2)}),
                  c.expected[static_cast<size_t>(i)]);
        EXPECT_EQ(e.priority(), 0);
      }
      EXPECT_EQ(owner.target_actor(), E(5));
      EXPECT_EQ(owner.target_part(), 4) << "the last part put in";
      EXPECT_EQ(owner.target_cursor(), 7);
      EXPECT_EQ(owner.target_order(0), 9);
    }
  }
}

// A null actor returns 0 before anything is written, so the old count of 3 stays. A real actor
// with no fitting part also returns 0 but does store a count of 0, so the return value alone does
// not tell the two apart.
TEST_F(TargetListTest, AOneActorListOfNoActorLeavesTheOldList) {
  acting_.target_count() = 3;
  EXPECT_EQ(call::build_actor_parts_target_list(rdram, acting_, BattleActor(rdram, 0), 0), 0);
  EXPECT_EQ(acting_.target_count(), 3);
  const BattleActor none = add_enemy({1, 0, {{1, 0, 0}}});  // no single-target part
  EXPECT_EQ(call::build_single_actor_target_list(rdram, acting_, none), 0);
  EXPECT_EQ(acting_.target_count(), 0);
}

}  // namespace
}  // namespace target_lists_test
}  // namespace game::battle_testing
