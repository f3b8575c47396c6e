// Actors found by id and parts by index in a battle record laid out by the test, and the
// key/value tables with their default keys, through the entries at their guest addresses.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "battle_actors/actor_lookup.h"
#include "calls/battle_actors.h"
#include "game_data/battle_record.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace actor_lookup_test {
namespace {

using guest::addr_t;

// Builds small guest records at fixed addresses, calls the lookups and compares the guest
// addresses or values that come back, where 0 means nothing was found. SetUp leaves a battle with
// a player, two enemies and no partner; a test then adds a part list or a key/value table before
// its calls. The record areas are reused, so a helper called twice in one test overwrites what it
// laid out before.
constexpr addr_t kPlayer = 0x80600000, kPartner = 0x80601000, kEnemy0 = 0x80602000, kEnemy23 = 0x80603000;
constexpr addr_t kParts = 0x80610000, kPartBlueprints = 0x80611000, kTables = 0x80612000;

class ActorLookupTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(kBattleSection);
    // Zeroed word by word so that each slot not filled below reads as empty; the free slot and the
    // missing partner depend on it.
    for (uint32_t offset = 0; offset < BattleRecord::kSize; offset += 4)
      guest::store<uint32_t>(rdram, battle_record.address + offset, 0);
    battle_record(rdram).player_actor() = kPlayer;
    battle_record(rdram).enemy_actors(0) = kEnemy0;
    battle_record(rdram).enemy_actors(23) = kEnemy23;
  }

  // An actor at `actor` whose parts carry the blueprint indexes given, linked in order.
  void lay_out_parts(addr_t actor, std::initializer_list<int8_t> indexes) {
    addr_t previous = 0;
    int32_t i = 0;
    for (const int8_t index : indexes) {
      // Part i takes record i and blueprint i, so a part's expected address follows from its place
      // in the list.
      const ActorPartRecord part = ActorPartRecord(rdram, kParts).at(i);
      const PartBlueprint blueprint = PartBlueprint(rdram, kPartBlueprints).at(i);
      blueprint.index() = index;
      part.blueprint_ptr() = blueprint.address();
      part.next() = 0;
      if (previous == 0)
        BattleActor(rdram, actor).first_part_ptr() = part.address();
      else
        ActorPartRecord(rdram, previous).next() = part.address();
      previous = part.address();
      ++i;
    }
  }

  addr_t table(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs) {
    KeyValueEntry entry(rdram, kTables);
    for (const auto& [key, value] : pairs) {
      entry.key() = key;
      entry.value() = value;
      entry = entry.at(1);
    }
    // Key 0 closes the table, so a test cannot list it as a key. The next call writes from kTables
    // again, so the expectations on one table must come before another is built.
    entry.key() = 0;
    entry.value() = 0;
    return kTables;
  }
};

TEST_F(ActorLookupTest, IdsNameTheActorOfTheirClassAndSlot) {
  // The low byte of an id is the slot and the bits above it the class: 0x217 is class 2, slot 0x17
  // = 23, while 0x218 asks for slot 24 and must give 0.
  const struct {
    int32_t id;
    addr_t actor;
  } cases[] = {
      {0x000, kPlayer}, {0x100, 0},         // no partner
      {0x200, kEnemy0}, {0x217, kEnemy23},  // first and last slot
      {0x201, 0},                           // a free slot
      {0x300, 0},       {0x700, 0},         // classes that name no actor
      {0x218, 0},       {0x2FF, 0},         // slots past the enemy array
  };
  for (const auto& c : cases)
    EXPECT_EQ(call::actor_from_id(rdram, c.id).address(), c.actor) << std::hex << c.id;
  // Set only after the loop, whose 0x100 case needs the partner to be absent.
  battle_record(rdram).partner_actor() = kPartner;
  EXPECT_EQ(call::actor_from_id(rdram, 0x100).address(), kPartner);
}

TEST_F(ActorLookupTest, PartsAreFoundByTheirBlueprintIndex) {
  // The order differs from the indexes, so a lookup by list position would fail: index 3 is the
  // second part.
  lay_out_parts(kEnemy0, {1, 3, 2});
  const BattleActor actor(rdram, kEnemy0);
  const addr_t first = kParts, second = kParts + ActorPartRecord::kSize, third = kParts + 2 * ActorPartRecord::kSize;
  // A negative index gives the first part, while 4 and 0 belong to no part here and give 0.
  const struct {
    int32_t index;
    addr_t part;
  } cases[] = {{1, first}, {3, second}, {2, third}, {-1, first}, {-100, first}, {4, 0}, {0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(call::actor_part_by_index(rdram, actor, c.index).address(), c.part) << c.index;
}

TEST_F(ActorLookupTest, AOnePartActorAnswersEveryIndexWithItsPart) {
  lay_out_parts(kPlayer, {1});
  // With a single part the index is not compared: 5 and 0 give the part too, unlike on the longer
  // list above.
  for (const int32_t index : {1, 5, 0, -3})
    EXPECT_EQ(call::actor_part_by_index(rdram, BattleActor(rdram, kPlayer), index).address(), kParts) << index;
}

TEST_F(ActorLookupTest, TablesAnswerWithTheirDefaultKeyForUnlistedKeys) {
  const addr_t anims = table({{1, 0xA}, {7, 0xB}});
  EXPECT_EQ(call::anim_table_lookup(rdram, anims, 7u), 0xBu);
  EXPECT_EQ(call::anim_table_lookup(rdram, anims, 9u), 0xAu);
  EXPECT_EQ(call::anim_table_lookup(rdram, anims, 1u), 0xAu);
  EXPECT_EQ(call::table_lookup_or_key1(rdram, anims, 9u), 0xAu);
  EXPECT_EQ(call::anim_table_lookup(rdram, 0u, 1u), 0u);
  // A default listed after the wanted key still answers only for keys not listed.
  const addr_t late_default = table({{5, 0x55}, {1, 0x11}});
  EXPECT_EQ(call::anim_table_lookup(rdram, late_default, 5u), 0x55u);
  EXPECT_EQ(call::anim_table_lookup(rdram, late_default, 6u), 0x11u);
  const addr_t no_default = table({{7, 0xB}});
  EXPECT_EQ(call::table_lookup_or_key1(rdram, no_default, 3u), 0u);

  // Keys 2 and 31 are each the default of one lookup and a plain key to the other. Key 6 is not
  // listed and gives 50 or 3, but key 2 asked through the key 31 lookup gives its own 50.
  const addr_t statuses = table({{2, 50}, {5, 0}, {31, 3}});
  EXPECT_EQ(call::table_lookup_or_key2(rdram, statuses, 5u), 0u);  // listed with 0
  EXPECT_EQ(call::table_lookup_or_key2(rdram, statuses, 6u), 50u);
  EXPECT_EQ(call::table_lookup_or_key31(rdram, statuses, 6u), 3u);
  EXPECT_EQ(call::table_lookup_or_key31(rdram, statuses, 2u), 50u);
}

}  // namespace
}  // namespace actor_lookup_test
}  // namespace game
