// The item and move script loaders, called from battle scripts with the battle section's
// tables seeded by the test: the overlay row of an item (its place in the list, or row 0
// or 1 by its flag), the loaded range and the main script handed back, the item taken
// from the inventory, the FP paid, the item's target recorded, the after-image trail, and
// the overlays that held the load range (the battle menus among them) evicted.

#include <algorithm>

#include "battle_actor_fixture.h"
#include "battle_actors/script_loaders.h"
#include "battle_core/battle_menu_states.h"
#include "data/battle_actors.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/item_table.h"

namespace game::battle_testing {
namespace script_loaders_test {
namespace {

using testing::ADDR;
using testing::LW;
namespace op = testing::op;

// The table rows written by the fixture and the resident overlay below share this load address, so
// loading a script must displace whatever was there.
constexpr addr_t kScriptOverlay = 0x802A1000;

// An overlay of the test at the items' and moves' address, to see it evicted.
constexpr uint32_t kResidentRom = 0x03F84000;
// The section's one function sits at its first byte, so looking up kScriptOverlay tells whether
// the section is still resident.
GUEST_TEST_SECTION(kResidentOverlaySection, 742, kResidentRom, kScriptOverlay, 0x100);
void resident_overlay_function(guest::Rdram) {}
GUEST_FUNCTION(kResidentOverlaySection, kScriptOverlay, resident_overlay_function)

// What the target list builder saw, and the list it leaves.
struct TargetBuild {
  // The battle record's flags are copied at the moment of the call, so the tests see what the
  // loader had prepared for the builder and not what it left afterwards.
  addr_t actor;
  int32_t targeting_flags, attack_flags;
};
std::vector<TargetBuild> target_builds;
int8_t built_place = 2;
void stand_in_build_targets(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::build_target_list_current.address);
  // r4 carries the first argument, here the actor whose target list is to be built.
  const BattleActor actor(rdram, static_cast<addr_t>(ctx->r4));
  target_builds.push_back(
      {actor.address(), battle_record(rdram).targeting_flags(), battle_record(rdram).attack_flags()});
  // The loader follows the first entry of target_order to a target. With built_place at 2 it
  // reaches this one; other places leave the filled target unused.
  actor.target(2).actor() = 0x205;
  actor.target(2).part_index() = 0x0103;
  actor.target_order(0) = built_place;
}

class ScriptLoadersTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    target_builds.clear();
    built_place = 2;
    stand_in(call::build_target_list_current.address, stand_in_build_targets);
    stand_in(call::deduct_move_fp_cost.address, record_only<call::deduct_move_fp_cost.address>);
    stand_in(call::player_trail_start.address, record_only<call::player_trail_start.address>);
    player_ = BattleActor(rdram, alloc(BattleActor::kSize));
    battle().player_actor() = player_.address();
    for (int32_t i = 0; i < 40; ++i) {
      write_row(data::kItemOverlayTable, i);
      write_row(data::kMoveOverlayTable, i);
    }
    // An item's place here is its row: 0x80 gives 0, 0x81 gives 1, 0x90 gives 2 and 0x95 gives 3.
    // Changing the order changes the rows expected by the tests.
    own_overlay_items({0x80, 0x81, 0x90, 0x95});
    for (int32_t i = 0; i < kItemSlots; ++i)
      player_stats(rdram).items(i) = 0;
  }

  // Row i of a table: ROM 0x01000000 + table's tag + 0x1000 i, 0x800 long, loaded at the
  // overlays' address, with its main script at 0x802A2000 + i.
  static uint32_t rom_of(addr_t table, int32_t i) {
    // The two tables use different ROM bases, so a recorded copy identifies both table and row:
    // item row 3 starts at 0x01003000, move row 7 at 0x02007000.
    return (table == data::kItemOverlayTable ? 0x01000000u : 0x02000000u) + 0x1000u * static_cast<uint32_t>(i);
  }
  static addr_t main_script_of(addr_t table, int32_t i) {
    // Main scripts lie 4 bytes apart, so item row 3 has 0x802A200C. Distinct addresses let local 0
    // prove which row was read.
    return (table == data::kItemOverlayTable ? 0x802A2000u : 0x802A3000u) + 4u * static_cast<uint32_t>(i);
  }
  void write_row(addr_t table, int32_t i) {
    // A row is four words of 16 bytes in all: ROM start, ROM end, load address and main script.
    const addr_t at = table + 16u * static_cast<uint32_t>(i);
    guest::store<uint32_t>(rdram, at, rom_of(table, i));
    guest::store<uint32_t>(rdram, at + 4, rom_of(table, i) + 0x800);
    guest::store<uint32_t>(rdram, at + 8, kScriptOverlay);
    guest::store<uint32_t>(rdram, at + 12, main_script_of(table, i));
  }
  void own_overlay_items(std::vector<uint32_t> items) {
    // A zero word ends the list when it is shorter than its full length.
    items.push_back(0);
    for (size_t i = 0; i < items.size(); ++i)
      guest::store<uint32_t>(rdram, data::kOwnOverlayItems + 4 * static_cast<addr_t>(i), items[i]);
  }
  void inventory(std::vector<int16_t> items) {
    // Slots past the given items are zeroed, so nothing remains from an earlier case.
    for (int32_t i = 0; i < kItemSlots; ++i)
      player_stats(rdram).items(i) = static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)] : 0;
  }
  // The items carried, in order; the list must have no gap between them.
  std::vector<int16_t> inventory() {
    std::vector<int16_t> out;
    int32_t first = -1, last = -1;
    for (int32_t i = 0; i < kItemSlots; ++i) {
      if (player_stats(rdram).items(i) == 0)
        continue;
      out.push_back(player_stats(rdram).items(i));
      first = first < 0 ? i : first;
      last = i;
    }
    // Items in slots 0 and 1 span 1 - 0 + 1 = 2, equal to their number. Items in slots 0 and 2
    // would span 3 against 2, which means a removal left a hole.
    EXPECT_EQ(last - first + 1, static_cast<int32_t>(out.size())) << "a gap in the item list";
    return out;
  }

  // Runs the loader from a script whose locals 0 and 1 start as -5.
  ScriptInstance run_loader(addr_t loader) {
    // Comes after the test has seeded the battle record and inventory, and the loaders still
    // depend on those values afterwards.
    reset_game_state();
    // The -5 marks a local that the loader left alone. Local 15 is set by the command after the
    // call, and the long pause keeps the script from reaching its end while the test reads its
    // locals.
    const ScriptInstance script = start(bytecode()
                                            .op(op::ASSIGN, LW(0), -5)
                                            .op(op::ASSIGN, LW(1), -5)
                                            .op(op::CALL_NATIVE, ADDR(loader))
                                            .op(op::ASSIGN, LW(15), 1)
                                            .op(op::PAUSE_FRAMES, 100)
                                            .end());
    frames(1);
    EXPECT_EQ(script.localWords(15), 1);  // done, the next command in the same step
    return script;
  }

  // The one cartridge copy the loader made.
  void expect_loaded(addr_t table, int32_t row, ScriptInstance script) {
    // Exactly one copy is expected, so a test that loops must clear the recorded calls before each
    // run.
    const auto loads = calls_to(call::load_rom_range.address);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(loads[0].arg(0)), rom_of(table, row));
    EXPECT_EQ(static_cast<uint32_t>(loads[0].arg(1)), rom_of(table, row) + 0x800);
    EXPECT_EQ(static_cast<addr_t>(loads[0].arg(2)), kScriptOverlay);
    EXPECT_EQ(static_cast<addr_t>(script.localWords(0)), main_script_of(table, row));
  }

  // Refers to no memory until SetUp allocates the player's block.
  BattleActor player_{nullptr, 0};
};

TEST_F(ScriptLoadersTest, AnItemUsesItsPlaceInTheListOrTheRowItsFlagChooses) {
  // A listed item takes its place whatever its flags, so 0x90 gets row 2 with the flag clear. An
  // unlisted one gets row 0 when bit 0x80 is set and row 1 otherwise; 0x7F sets all the lower bits
  // to show that they do not count.
  const struct {
    const char* name;
    int16_t item;
    uint16_t flags;
    int32_t row;
  } cases[] = {
      {"first in the list", 0x80, 0x80, 0},   {"fourth in the list", 0x95, 0x80, 3},
      {"listed, flag clear", 0x90, 0, 2},     {"unlisted with the flag", 0x70, 0x80 | 0x1, 0},
      {"unlisted without it", 0x70, 0x7F, 1},
  };
  // Both loaders choose the row in the same way. They differ in local 1, which is 0 for the plain
  // one and 1 for the one used on a target.
  for (const auto& loader : {call::ReadyItemScript.address, call::ReadyItemScriptOnTarget.address}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << (loader == call::ReadyItemScript.address ? "" : ", on target"));
      recorded().clear();
      inventory({c.item});
      item_record(rdram, c.item).type_flags() = c.flags;
      battle().selected_item() = c.item;
      const ScriptInstance script = run_loader(loader);
      expect_loaded(data::kItemOverlayTable, c.row, script);
      EXPECT_EQ(script.localWords(1), loader == call::ReadyItemScript.address ? 0 : 1);
    }
  }
}

TEST_F(ScriptLoadersTest, AnItemListFullToItsEndIsReadNoFurther) {
  // 33 words fill the list up to the rows; the item is not among them, though a word of
  // row 0 that follows equals it.
  for (uint32_t i = 0; i < 33; ++i)
    guest::store<uint32_t>(rdram, data::kOwnOverlayItems + 4 * i, 0x100 + i);
  // Plants the item's number in row 0's main script word. A search running on past the list would
  // take it for a listed place.
  guest::store<uint32_t>(rdram, data::kItemOverlayTable + 12, 0x70);
  item_record(rdram, 0x70).type_flags() = 0;
  battle().selected_item() = 0x70;
  inventory({0x70});
  run_loader(call::ReadyItemScript.address);
  const auto loads = calls_to(call::load_rom_range.address);
  ASSERT_EQ(loads.size(), 1u);
  // Row 1 is the choice for an unlisted item with its flag clear, so the planted word was not
  // matched.
  EXPECT_EQ(static_cast<uint32_t>(loads[0].arg(0)), rom_of(data::kItemOverlayTable, 1));
}

TEST_F(ScriptLoadersTest, UsingAnItemTakesTheFirstCopyOutOfTheInventory) {
  // Later items move down one slot, which keeps their order and leaves no gap. A second copy
  // stays, and in the ten-item case nothing follows the removed one. An item that is not carried
  // still has its script loaded.
  const struct {
    const char* name;
    std::vector<int16_t> before, after;
  } cases[] = {
      {"two copies", {5, 0x95, 7, 0x95}, {5, 7, 0x95}},
      {"last slot", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x95}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"not carried: nothing taken", {5, 7}, {5, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    inventory(c.before);
    battle().selected_item() = 0x95;
    const ScriptInstance script = run_loader(call::ReadyItemScript.address);
    EXPECT_EQ(inventory(), c.after);
    expect_loaded(data::kItemOverlayTable, 3, script);
    EXPECT_TRUE(calls_to(call::build_target_list_current.address).empty());
  }
}

TEST_F(ScriptLoadersTest, TwoMovesPayTheirFpWhenAnItemIsUsedInTheirBattles) {
  // Move 0x35 pays only with the value 2 and move 0x36 only with 3. Swapping the two values, using
  // another move or having 0 pays nothing.
  const struct {
    int16_t move;
    int8_t refusal;
    size_t payments;
  } cases[] = {{0x35, 2, 1}, {0x35, 3, 0}, {0x36, 3, 1}, {0x36, 2, 0}, {0x10, 2, 0}, {0x10, 3, 0}, {0x35, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.move << " " << int{c.refusal});
    recorded().clear();
    inventory({0x80});
    battle().selected_item() = 0x80;
    battle().selected_move() = c.move;
    battle().refuse_statuses() = c.refusal;
    run_loader(call::ReadyItemScript.address);
    EXPECT_EQ(calls_to(call::deduct_move_fp_cost.address).size(), c.payments);
  }
}

TEST_F(ScriptLoadersTest, AnItemOnATargetRecordsTheTargetAndStaysInTheInventory) {
  constexpr int16_t kItem = 0x90;
  inventory({4, kItem});
  // The word lies at offset 8 of a 32-byte item record. The loader passes it on with 0x8000 added:
  // 0x00400021 becomes 0x00408021.
  guest::store<uint32_t>(rdram, data::kItemTable + 32 * kItem + 8, 0x00400021);  // its targeting flags
  battle().selected_item() = kItem;
  // Starts nonzero so that the 0 seen by the target builder proves the loader cleared it first.
  battle().attack_flags() = 0x777;
  const ScriptInstance script = run_loader(call::ReadyItemScriptOnTarget.address);
  ASSERT_EQ(target_builds.size(), 1u);
  EXPECT_EQ(target_builds[0].actor, player_.address());
  EXPECT_EQ(target_builds[0].targeting_flags, 0x00408021);
  EXPECT_EQ(target_builds[0].attack_flags, 0);
  EXPECT_EQ(battle().chosen_target(), 0x205);
  // The part index was 0x0103; just its low byte is kept.
  EXPECT_EQ(battle().chosen_target_part(), 0x03);
  EXPECT_EQ(inventory(), (std::vector<int16_t>{4, kItem}));
  expect_loaded(data::kItemOverlayTable, 2, script);
  EXPECT_TRUE(calls_to(call::deduct_move_fp_cost.address).empty());
}

TEST_F(ScriptLoadersTest, APlaceOutsideTheTargetListRecordsNoTarget) {
  for (const int8_t place : {int8_t{-1}, int8_t{24}, int8_t{100}}) {
    SCOPED_TRACE(int{place});
    recorded().clear();
    built_place = place;
    // These values must survive, since a place outside the list may not be used as an index. The
    // script is loaded all the same.
    battle().chosen_target() = 0x111;
    battle().chosen_target_part() = 9;
    // The inventory is empty here: this loader does not need the item to be carried.
    battle().selected_item() = 0x90;
    const ScriptInstance script = run_loader(call::ReadyItemScriptOnTarget.address);
    EXPECT_EQ(battle().chosen_target(), 0x111);
    EXPECT_EQ(battle().chosen_target_part(), 9);
    expect_loaded(data::kItemOverlayTable, 2, script);
  }
}

TEST_F(ScriptLoadersTest, AMoveLoadsItsRowPaysEveryTimeAndTrailsInDanger) {
  for (const bool danger : {false, true}) {
    SCOPED_TRACE(danger);
    // The second use shows that payment is repeated each time and not skipped once the row has
    // been loaded.
    for (int use = 1; use <= 2; ++use) {
      recorded().clear();
      battle().selected_move() = 7;
      // One case sets only the danger bit and the other sets every bit but that one, so a test of
      // any other bit would fail.
      battle().flags2() = danger ? 0x08000000u : 0xF7FFFFFFu;
      const ScriptInstance script = run_loader(call::ReadyMoveScript.address);
      // The move's number is the row itself; unlike items, no list is searched.
      expect_loaded(data::kMoveOverlayTable, 7, script);
      EXPECT_EQ(script.localWords(1), -5);
      EXPECT_EQ(calls_to(call::deduct_move_fp_cost.address).size(), 1u) << use;
      EXPECT_EQ(calls_to(call::player_trail_start.address).size(), danger ? 1u : 0u);
    }
  }
}

TEST_F(ScriptLoadersTest, TheOverlaysThatHeldTheRangeAreEvicted) {
  const size_t menu = recomp::overlays::section_position(kBattleMenuSection.value);
  // Checks position and address together, since the section counts as resident only where the
  // scripts are about to go.
  const auto menu_loaded = [&] {
    const auto loaded = recomp::overlays::loaded_sections();
    return std::any_of(loaded.begin(), loaded.end(), [&](const recomp::overlays::LoadedSection& s) {
      return s.position == menu && s.load_address == kScriptOverlay;
    });
  };
  for (const addr_t loader :
       {call::ReadyItemScript.address, call::ReadyItemScriptOnTarget.address, call::ReadyMoveScript.address}) {
    SCOPED_TRACE(loader);
    recorded().clear();
    load_section(kBattleMenuSection);
    recomp::overlays::load_overlays(kResidentRom, static_cast<int32_t>(kScriptOverlay), 0x100);
    // Both checks before the run keep the later ones from passing merely because nothing had been
    // loaded.
    ASSERT_TRUE(menu_loaded());
    ASSERT_NE(recomp::overlays::find_function(kScriptOverlay), nullptr);
    inventory({0x80});
    battle().selected_item() = 0x80;
    battle().selected_move() = 3;
    run_loader(loader);
    // The row's 0x800 bytes begin at the same address and cover the resident's 0x100, so neither
    // old overlay may still be found there.
    EXPECT_FALSE(menu_loaded());
    EXPECT_EQ(recomp::overlays::find_function(kScriptOverlay), nullptr);
  }
}

}  // namespace
}  // namespace script_loaders_test
}  // namespace game::battle_testing
