// The battle launch: the battle words' reset, the switch to the battle mode, the set-up
// from the battle-area table once the battle code is in, and the demo battles.

#include "battle_core/battle_launch.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "boot_core/game_mode.h"
#include "boot_core_testing/game_data.h"
#include "call_log.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "game_data/battle_section.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/game_mode_slots.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/screen_overlays.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace battle_launch_test {
namespace {

using guest::addr_t;

// The battle mode's init, as the game-mode table of the test names it.
constexpr addr_t kRoutines = 0x80440000;
GUEST_TEST_SECTION(kBattleTestSection, 735, 0x03F50000, kRoutines, 0x100);
std::vector<int32_t> battle_inits;  // the battle state each init saw
void battle_mode_init(guest::Rdram rdram) { battle_inits.push_back(data::battle_state(rdram)); }
GUEST_FUNCTION(kBattleTestSection, kRoutines, battle_mode_init)

class BattleLaunchTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    load_section(kBattleSection);
    recomp::overlays::load_overlays(0x03F50000, static_cast<int32_t>(kRoutines), 0x100);
    testing::install_test_cartridge(rdram);
    status = test_data::install_game_status(rdram);
    battle_inits.clear();
    const addr_t record = 0x80140000;
    // The table holds four-byte pointers to mode records, so slot 8 sits 32 bytes in. Only the
    // init of this record is filled in, which is enough for a switch to mode 8 to reach
    // battle_mode_init.
    guest::store<uint32_t>(rdram, data::kGameModeTable + 4 * 8, record);
    GameModeRecord(rdram, record).init() = kRoutines;
  }
  // A null record until SetUp binds it to the installed game status; it must not be read before
  // that.
  GameStatusRecord status{nullptr, 0};
};

// Each word starts at a non-zero value, so a word that the reset leaves out fails the check by
// keeping its 7.
TEST_F(BattleLaunchTest, TheResetClearsEveryBattleWord) {
  for (const guest::Global<int32_t> word :
       {data::battle_state, data::battle_substate, data::battle_state_drawn, data::current_battle_id,
        data::current_battle_stage, data::battle_extra_word})
    word(rdram) = 7;
  // The unsigned words need a loop of their own, since one braced list cannot mix Global<int32_t>
  // and Global<uint32_t>.
  for (const guest::Global<uint32_t> word :
       {data::battle_formation_override, data::current_battle_formation_entry, data::current_battle_stage_entry})
    word(rdram) = 7;
  status.battle_flags() = 0xFF;
  clear_battle_state(rdram);
  for (const guest::Global<int32_t> word :
       {data::battle_state, data::battle_substate, data::battle_state_drawn, data::current_battle_id,
        data::current_battle_stage, data::battle_extra_word})
    EXPECT_EQ(word(rdram), 0) << std::hex << word.address;
  for (const guest::Global<uint32_t> word :
       {data::battle_formation_override, data::current_battle_formation_entry, data::current_battle_stage_entry})
    EXPECT_EQ(word(rdram), 0u) << std::hex << word.address;
  EXPECT_EQ(status.battle_flags(), 0);
}

TEST_F(BattleLaunchTest, AStartSwitchesToTheBattleModeAndTheSetUpFollowsTheAreaTable) {
  // A marker that tells the two steps apart: the init records battle_state at the moment of the
  // switch, so it sees 9 only if the reset has not run yet.
  data::battle_state(rdram) = 9;
  // The battle id packs the area in its high byte and the formation in its low byte: 0x0502 gives
  // area 5 and formation 2.
  start_battle(rdram, 0x0502);
  EXPECT_EQ(battle_inits, (std::vector<int32_t>{9}));  // the switch comes before the reset
  EXPECT_EQ(get_game_mode(rdram), 8);
  EXPECT_EQ(data::battle_state(rdram), 0);
  EXPECT_EQ(data::current_battle_area(rdram), 5);
  EXPECT_EQ(data::current_battle_formation(rdram), 2);

  // Area 5's row: its overlay, its formation and stage tables.
  const addr_t row = data::kBattleAreaTable + 32 * 5;
  // Words 1 and 2 bound the overlay on the cartridge and word 3 is where it is loaded. Words 4 and
  // 5 are the formation table, with entries of 20 bytes, and the stage table, with entries of 8.
  const uint32_t words[] = {0, 0x03F60000, 0x03F60010, 0x80600000, 0x80601000, 0x80602000};
  for (addr_t i = 0; i < 6; ++i)
    guest::store<uint32_t>(rdram, row + 4 * i, words[i]);
  // The last word of the 16-byte overlay range. It lies 12 bytes in, so it must turn up at
  // 0x80600000 + 12, which shows that the copy runs to the end of the range.
  testing::put_cartridge_word(0x03F6000C, 0x12345678);
  // Stage 3 selects the entry at 0x80602018. The negative stage comes second, so the pointer left
  // by the first pass must be overwritten with null and not merely skipped.
  for (const int32_t stage : {3, -1}) {
    SCOPED_TRACE(stage);
    // Non-zero before each pass, so the zeros checked below must come from setup_battle itself.
    data::battle_state_drawn(rdram) = 4;
    data::battle_substate(rdram) = 4;
    set_battle_stage(rdram, stage);
    setup_battle(rdram);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x8060000C), 0x12345678u);
    EXPECT_EQ(data::current_battle_formation_entry(rdram), 0x80601000u + 2 * 20);
    EXPECT_EQ(data::current_battle_stage_entry(rdram), stage < 0 ? 0u : 0x80602000u + 3 * 8);
    EXPECT_EQ(data::battle_state(rdram), 1);
    EXPECT_EQ(data::battle_substate(rdram), 0);
    EXPECT_EQ(data::battle_state_drawn(rdram), 0);
  }
}

TEST_F(BattleLaunchTest, TheEncounterHandOverChoosesTheBattleAndItsSetUpEntersTheFirstState) {
  // What the encounter hands over: no formation override, its stage and its battle id.
  const addr_t row = data::kBattleAreaTable + 32 * 0x11;
  // The same layout as in the test above, placed in the row of area 0x11 because the battle id
  // used below is 0x1103.
  const uint32_t words[] = {0, 0x03F60000, 0x03F60010, 0x80600000, 0x80601000, 0x80602000};
  for (addr_t i = 0; i < 6; ++i)
    guest::store<uint32_t>(rdram, row + 4 * i, words[i]);
  // A stale override from an earlier battle; handing over 0 has to remove it.
  data::battle_formation_override(rdram) = 0x80123450;
  data::battle_state_drawn(rdram) = 6;
  call::set_battle_formation_override(rdram, 0);
  // The stage is set before the start, so start_battle must leave it alone: the set-up further
  // down still finds stage 4, at 0x80602000 + 32.
  call::set_battle_stage(rdram, 4);
  call::start_battle(rdram, 0x1103);
  EXPECT_EQ(data::battle_formation_override(rdram), 0u);
  EXPECT_EQ(get_game_mode(rdram), 8);
  EXPECT_EQ(data::battle_state_drawn(rdram), 0);
  EXPECT_EQ(data::current_battle_area(rdram), 0x11);
  EXPECT_EQ(data::current_battle_formation(rdram), 3);
  call::setup_battle(rdram);
  EXPECT_EQ(data::current_battle_formation_entry(rdram), 0x80601000u + 3 * 20);
  EXPECT_EQ(data::current_battle_stage_entry(rdram), 0x80602000u + 4 * 8);
  EXPECT_EQ(data::battle_state(rdram), 1);
  // A negative value shows that the word is stored and read back as a signed one.
  call::set_battle_extra_word(rdram, -5);
  EXPECT_EQ(data::battle_extra_word(rdram), -5);
}

// The world's resets before a demo battle, each logged where it stands.
constexpr addr_t kDemoResets[] = {
    call::general_heap_init.address,   call::render_hook_list_init.address,
    call::reset_script_tables.address, call::init_all_cameras.address,
    call::sprites_init.address,        call::animators_init.address,
    call::entity_models_init.address,  call::reset_npc_list.address,
    call::hud_elements_init.address,   call::trigger_list_init.address,
    call::models_init.address,         call::sprite_shading_init.address,
    call::background_clear.address,    call::screen_overlay_clear_back_amount.address,
    call::clear_battle_state.address,  call::reset_encounters_for_room.address,
    call::entities_init.address,       call::reset_effect_system.address,
    call::clear_player_record.address, call::msg_system_init.address,
    call::item_entities_init.address,  call::player_data_reset.address,
    call::status_bar_init.address,
};

class DemoBattleTest : public BattleLaunchTest {
 protected:
  void SetUp() override {
    BattleLaunchTest::SetUp();
    load_section(guest::kSection3);
    // The functions have to be looked up before log_calls_to replaces them; afterwards the lookup
    // would return the loggers and TearDown would have nothing real to restore.
    for (const addr_t at : kDemoResets)
      originals.push_back({at, recomp::overlays::find_function(at)});
    testing::log_calls_to<kDemoResets>();
    testing::call_log().clear();
  }
  void TearDown() override {
    // Replacements outlive the fixture object, so the saved functions go back before the base
    // class tears down. An address that had no function at SetUp has nothing to put back.
    for (const auto& [at, original] : originals)
      if (original != nullptr)
        recomp::overlays::replace_function(at, original);
    BattleLaunchTest::TearDown();
  }
  std::vector<std::pair<addr_t, recomp_func_t*>> originals;
};

TEST_F(DemoBattleTest, ADemoBattleResetsTheWorldSetsUpItsPlayerAndEncounterAndStartsFromACoveredScreen) {
  // Indexes 0 to 4 each have their own battle and byte values. Both 5 and -1 lie outside that
  // range and expect one common result: battle 0x2700 with the partner of the loadout and a first
  // strike.
  struct Case {
    int32_t index, battle;
    int8_t partner, byte_0a;
    uint8_t battle_flags;
    uint8_t first_strike, contact_kind, strike_kind;
  } cases[] = {
      // The demo's loadout has partner 1, byte +0x0A 1 and boots level 0 (the other
      // index's strike kind).
      {0, 0x2700, 1, 0, 0x71, 0, 1, 0},  {1, 0x2701, 9, 1, 0x71, 0, 1, 0}, {2, 0x2702, 4, 1, 0x73, 0, 1, 0},
      {3, 0x2703, 6, 1, 0x71, 0, 1, 0},  {4, 0x2704, 2, 1, 0x75, 0, 1, 0}, {5, 0x2700, 1, 1, 0x11, 1, 2, 0},
      {-1, 0x2700, 1, 1, 0x11, 1, 2, 0},
  };
  // The comparison is of whole lists, so kDemoResets fixes the order of the calls as well as their
  // presence. A reset that is moved, added or dropped in the loader needs the same change in the
  // table.
  std::vector<uint32_t> expected_calls(std::begin(kDemoResets), std::end(kDemoResets));
  expected_calls.push_back(call::item_entities_init.address);  // once more, last
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // What the game's demo loadout replaces.
    player_stats(rdram).boots_level() = 2;
    player_stats(rdram).hp() = 99;
    player_stats(rdram).level() = 20;
    // A bit that none of the expected flag values contains, so it also shows that flags from
    // before the demo do not survive.
    status.battle_flags() = 0x80;
    status.area() = 3;
    status.room() = 4;
    status.in_battle() = 1;
    status.saved_flag_74() = 1;
    status.set_7c() = 0;
    // The value 9 differs from every expected result, so each encounter field must really be
    // written, including those that end up 0.
    const EncounterStatusRecord encounter = encounter_status(rdram);
    encounter.first_strike() = 9;
    encounter.contact_kind() = 9;
    encounter.strike_kind() = 9;
    encounter.battle_started() = 9;
    encounter.enemy_battle_byte() = 9;
    call::save_flag_clear(rdram, 1817);
    // Both bits are raised, but only kFlagDrawNothing may be dropped; the check below expects
    // kFlagSkipWorldRender to remain.
    data::game_flags(rdram) = kFlagDrawNothing | kFlagSkipWorldRender;
    // Without this the log would still hold the resets of the previous case and the list
    // comparison would fail.
    testing::call_log().clear();
    call::load_demo_battle(rdram, c.index);
    EXPECT_EQ(testing::logged_addresses(), expected_calls);
    for (const testing::LoggedCall& logged : testing::call_log()) {
      // The log keeps the argument registers too, and these two resets are the ones whose first
      // argument matters here.
      if (logged.address == call::sprites_init.address) {
        EXPECT_EQ(logged.a0, 0u);
      }
      if (logged.address == call::entities_init.address) {
        EXPECT_EQ(logged.a0, 1u);
      }
    }
    EXPECT_EQ(data::current_battle_id(rdram), c.battle);
    // A negative stage, which setup_battle turns into a null stage entry.
    EXPECT_EQ(data::current_battle_stage(rdram), -1);
    EXPECT_EQ(status.battle_flags(), c.battle_flags);
    EXPECT_EQ(status.area(), 0);
    EXPECT_EQ(status.room(), 0);
    EXPECT_EQ(status.in_battle(), kContextField);
    EXPECT_EQ(status.saved_flag_74(), 0);
    EXPECT_EQ(status.set_7c(), 1);
    EXPECT_EQ(player_stats(rdram).current_partner(), c.partner);
    EXPECT_EQ(player_stats(rdram).ability_6_granted(), c.byte_0a);
    EXPECT_EQ(player_stats(rdram).boots_level(), 0);
    EXPECT_EQ(player_stats(rdram).hp(), 15);
    EXPECT_EQ(player_stats(rdram).level(), 3);
    EXPECT_EQ(encounter.first_strike(), c.first_strike);
    EXPECT_EQ(encounter.contact_kind(), c.contact_kind);
    EXPECT_EQ(encounter.strike_kind(), c.strike_kind);
    EXPECT_EQ(encounter.battle_started(), 0);
    EXPECT_EQ(encounter.enemy_battle_byte(), 0);
    EXPECT_EQ(call::save_flag_test(rdram, 1817), 1);
    EXPECT_EQ(data::game_flags(rdram), kFlagSkipWorldRender);
    // The overlay stands at its full amount of 255, so the screen is already covered when the
    // battle mode takes over.
    EXPECT_EQ(data::screen_overlay_front_type(rdram), 9);
    EXPECT_EQ(data::screen_overlay_front_amount(rdram), 255.0f);
    EXPECT_EQ(get_game_mode(rdram), 8);
    // Still 0, because only the switch to the mode has happened; setup_battle is what moves the
    // battle on to state 1.
    EXPECT_EQ(data::battle_state(rdram), 0);
  }
}

}  // namespace
}  // namespace battle_launch_test
}  // namespace game
