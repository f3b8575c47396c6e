// The action-command core: the hook's dispatch by command id into whichever overlay is
// loaded, the freeing and its flags, the overlay loader, auto-success, difficulty, the
// attempt and success counters, and the timed guard press over frames of button words
// against a model of its window.

#include <list>
#include <random>

#include "battle_actor_fixture.h"
#include "battle_actors/action_command.h"
#include "calls/battle_core.h"
#include "calls/entities_models.h"
#include "data/battle_actors.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"

namespace game::battle_testing {
namespace action_command_core_test {
namespace {

// The kinds' entries as the overlays place them: id, update, draw, free.
struct KindEntries {
  int16_t id;
  // Addresses are not unique across rows: 0x802A9544 is the draw of kind 1 and the free of kind 6.
  // A logged address therefore identifies an entry point, not a kind.
  addr_t update, draw, free;
};
constexpr KindEntries kKinds[] = {
    {1, 0x802A9234, 0x802A9544, 0x802A9590},  {2, 0x802A936C, 0x802A99D4, 0x802A9A30},
    {3, 0x802A9378, 0x802A96F4, 0x802A9894},  {4, 0x802A92DC, 0x802A96B8, 0x802A97FC},
    {5, 0x802A92F0, 0x802A9744, 0x802A9898},  {6, 0x802A91F8, 0x802A94A4, 0x802A9544},
    {7, 0x802A9228, 0x802A94D8, 0x802A959C},  {8, 0x802A928C, 0x802A96DC, 0x802A97BC},
    {9, 0x802A9294, 0x802A9834, 0x802A9914},  {10, 0x802A928C, 0x802A955C, 0x802A963C},
    {11, 0x802A928C, 0x802A96EC, 0x802A97CC}, {12, 0x802A92D4, 0x802A9664, 0x802A9708},
    {13, 0x802A9278, 0x802A96EC, 0x802A9810}, {14, 0x802A9294, 0x802A984C, 0x802A992C},
    {15, 0x802A9208, 0x802A9634, 0x802A9720}, {16, 0x802A9310, 0x802A98D0, 0x802A9A54},
    {17, 0x802A92A0, 0x802A97F8, 0x802A98E0}, {18, 0x802A9298, 0x802A98B0, 0x802A9990},
    {19, 0x802A9254, 0x802A973C, 0x802A981C}, {20, 0x802A92A0, 0x802A97AC, 0x802A9894},
    {21, 0x802A9298, 0x802A97FC, 0x802A98DC}, {22, 0x802A948C, 0x802AA014, 0x802AA0D8},
    {23, 0x802A9228, 0x802A9718, 0x802A9764},
};

// Two overlays of the test at the commands' address: one with a logging entry at every
// address of the table, and a second one with entries of its own at three of them.
constexpr addr_t kCommandOverlay = 0x802A9000;
// The size has to reach past the table's highest entry: kind 22's free at 0x802AA0D8 is at offset
// 0x10D8, inside 0x1100. The two ROM addresses are 0x2000 apart, so their ranges do not overlap
// although both sections load to the same guest address.
constexpr uint32_t kAllEntriesRom = 0x03F80000, kSecondRom = 0x03F82000, kOverlaySize = 0x1100;
GUEST_TEST_SECTION(kAllEntriesSection, 740, kAllEntriesRom, kCommandOverlay, kOverlaySize);
GUEST_TEST_SECTION(kSecondOverlaySection, 741, kSecondRom, kCommandOverlay, kOverlaySize);
// Bit 32 lies above a 32-bit guest address, so a tagged word cannot equal an untagged one and the
// log tells which overlay answered.
constexpr uint64_t kSecondTag = uint64_t{1} << 32;
// These are the update, draw and free of kind 11. Kinds 8 and 10 share just the update with it,
// and kind 13 just the draw.
constexpr addr_t kSecondEntries[] = {0x802A928C, 0x802A96EC, 0x802A97CC};

// Every entry logs the word its registration carries: its address, tagged by overlay.
std::vector<uint64_t> entry_calls;
// One body serves all declared entries. It learns which one was reached from the lookup word, the
// last argument of the declarations below.
void log_overlay_entry(uint8_t*, recomp_context*) { entry_calls.push_back(recomp::overlays::take_lookup_data()); }

// Builds the declarations on the first call and returns the same list afterwards. A std::list does
// not move its elements as it grows, so each declaration stays at the address where it was
// constructed.
const std::list<guest::FunctionDeclaration>& overlay_entries() {
  static const std::list<guest::FunctionDeclaration> declared = [] {
    std::list<guest::FunctionDeclaration> out;
    std::vector<addr_t> seen;
    for (const KindEntries& k : kKinds) {
      for (const addr_t a : {k.update, k.draw, k.free}) {
        // An address used by several kinds is declared once: 0x802A928C turns up for kinds 8, 10
        // and 11, and only the first adds a declaration.
        if (std::find(seen.begin(), seen.end(), a) != seen.end())
          continue;
        seen.push_back(a);
        out.emplace_back(kAllEntriesSection, a, "overlay entry", log_overlay_entry, guest::kSizeFromLayout, a);
      }
    }
    for (const addr_t a : kSecondEntries)
      out.emplace_back(kSecondOverlaySection, a, "second overlay entry", log_overlay_entry, guest::kSizeFromLayout,
                       kSecondTag | a);
    return out;
  }();
  return declared;
}
// Initialising this namespace-scope reference calls overlay_entries() during start-up, so the
// entries are declared before a test loads either section.
[[maybe_unused]] const auto& kOverlayEntriesDeclared = overlay_entries();

int32_t next_random = 0;
void stand_in_random(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::random_number.address);
  // Guest registers are 64 bits wide and hold a 32-bit result sign-extended, so the value goes
  // through int64_t first; -1 becomes 64 one bits rather than 0x00000000FFFFFFFF.
  ctx->r2 = static_cast<uint64_t>(static_cast<int64_t>(next_random));
}
constexpr int32_t kHookId = 0x813;
void stand_in_add_hook(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::render_hook_add_front_ui.address);
  ctx->r2 = kHookId;
}

// Each test starts with no overlay at the commands' address, zeroed command state and an empty
// entry log, and loads one of the two sections if it needs entries. The guest's random function is
// replaced, so a roll is whatever next_random holds.
class ActionCommandCoreTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    entry_calls.clear();
    next_random = 0;
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kCommandOverlay), kOverlaySize);
    clear(action_command_state.address, ActionCommandState::kSize);
    stand_in(call::random_number.address, stand_in_random);
    stand_in(call::btl_close_action_hint_popup.address, record_only<call::btl_close_action_hint_popup.address>);
    stand_in(call::btl_message_popup_set_time.address, record_only<call::btl_message_popup_set_time.address>);
  }

  void load_overlay(uint32_t rom) {
    // Both sections occupy the same guest range, so the one loaded before has to go first. This is
    // what lets a test swap overlays between cases.
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kCommandOverlay), kOverlaySize);
    recomp::overlays::load_overlays(rom, static_cast<int32_t>(kCommandOverlay), kOverlaySize);
  }

  // Returns a view of guest memory, so assigning through the temporary, as in state().command_id()
  // = 9, changes what the guest functions read.
  ActionCommandState state() { return action_command_state(rdram); }
};

TEST_F(ActionCommandCoreTest, TheHookIsInstalledWithTheUpdateAndTheDrawAndNoCommand) {
  stand_in(call::render_hook_add_front_ui.address, stand_in_add_hook);
  // SetUp zeroed the id, so a value other than 0 is needed to show that the installer itself
  // clears it.
  state().command_id() = 9;
  call::action_command_install_hook(rdram);
  const auto hooks = calls_to(call::render_hook_add_front_ui.address);
  ASSERT_EQ(hooks.size(), 1u);
  EXPECT_EQ(static_cast<addr_t>(hooks[0].arg(0)), 0x80268938u);
  EXPECT_EQ(static_cast<addr_t>(hooks[0].arg(1)), 0x80268AF8u);
  EXPECT_EQ(state().hook_id(), kHookId);
  EXPECT_EQ(state().command_id(), 0);
}

TEST_F(ActionCommandCoreTest, TheHookRunsTheCommandEveryFrameUntilTheFreeFlag) {
  load_overlay(kAllEntriesRom);
  call::action_command_install_hook(rdram);
  // A frame is the update pass and then the draw pass over the installed hooks. The log is emptied
  // first and returned by value, so each result holds just that frame's entries in call order.
  const auto frame = [&] {
    entry_calls.clear();
    call::render_hooks_update_all(rdram);
    call::render_hooks_draw_front_ui(rdram);
    return entry_calls;
  };
  EXPECT_TRUE(frame().empty());  // no command yet
  state().command_id() = 13;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(frame(), (std::vector<uint64_t>{0x802A9278, 0x802A96EC})) << i;
  // With the flag up, the update pass runs kind 13's free and sets the id to 0, so neither the
  // update entry nor, later in the same frame, the draw entry is called. This also uses up the
  // flag.
  battle().flags1() = kBattleFreeActionCommand;
  EXPECT_EQ(frame(), (std::vector<uint64_t>{0x802A9810}));
  EXPECT_EQ(state().command_id(), 0);
  EXPECT_EQ(battle().flags1(), 0u);
  EXPECT_TRUE(frame().empty());
}

TEST_F(ActionCommandCoreTest, EveryKindReachesItsOwnUpdateDrawAndFree) {
  load_overlay(kAllEntriesRom);
  for (const KindEntries& k : kKinds) {
    SCOPED_TRACE(k.id);
    entry_calls.clear();
    state().command_id() = k.id;
    call::action_command_update(rdram);
    call::action_command_draw(rdram);
    // Update and draw must leave the id alone, because the free still needs it to pick its entry.
    EXPECT_EQ(state().command_id(), k.id);
    call::action_command_free(rdram);
    EXPECT_EQ(entry_calls, (std::vector<uint64_t>{k.update, k.draw, k.free}));
    EXPECT_EQ(state().command_id(), 0);
  }
}

TEST_F(ActionCommandCoreTest, IdsOutsideTheKindsCallNothingAndFreeStillClearsAndClosesTheHint) {
  load_overlay(kAllEntriesRom);
  // 0 is no command, 24 is one past the last kind, and -1 and 0x7FFF try the signed 16-bit field
  // at a negative value and at its maximum.
  for (const int16_t id : {int16_t{0}, int16_t{24}, int16_t{-1}, int16_t{0x7FFF}}) {
    SCOPED_TRACE(id);
    recorded().clear();
    state().command_id() = id;
    // All bits are up except the free flag, which would turn the update into a free. The direct
    // free afterwards must clear 0x2000, 0x4000 and 0x8000 and keep the other 29.
    battle().flags1() = 0xFFFFFFFF & ~kBattleFreeActionCommand;
    call::action_command_update(rdram);
    call::action_command_draw(rdram);
    EXPECT_TRUE(entry_calls.empty());
    EXPECT_EQ(state().command_id(), id);
    call::action_command_free(rdram);
    EXPECT_TRUE(entry_calls.empty());
    EXPECT_EQ(state().command_id(), 0);
    EXPECT_EQ(battle().flags1(), 0xFFFFFFFFu & ~(0x2000u | 0x4000u | 0x8000u));
    EXPECT_EQ(calls_to(call::btl_close_action_hint_popup.address).size(), 1u);
    const auto times = calls_to(call::btl_message_popup_set_time.address);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].arg(0), 0);
  }
}

TEST_F(ActionCommandCoreTest, SharedAddressesAnswerWithTheLoadedOverlaysFunction) {
  // Ids 8, 10 and 11 share their update; 11 and 13 share their draw.
  const struct {
    uint32_t rom;
    int16_t id;
    std::vector<uint64_t> expected;
  } cases[] = {
      {kAllEntriesRom, 11, {0x802A928C, 0x802A96EC, 0x802A97CC}},
      {kSecondRom, 11, {kSecondTag | 0x802A928C, kSecondTag | 0x802A96EC, kSecondTag | 0x802A97CC}},
      {kSecondRom, 8, {kSecondTag | 0x802A928C}},  // its draw has no function in that overlay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Kind 11 runs first with one overlay and then with the other. If the dispatch kept the
    // function it had found for an address, the second case would log 0x802A928C without the tag.
    load_overlay(c.rom);
    entry_calls.clear();
    state().command_id() = c.id;
    call::action_command_update(rdram);
    // A case with a single word stops after the update: kind 8's free at 0x802A97BC is not
    // declared in the second section either.
    if (c.expected.size() == 3) {
      call::action_command_draw(rdram);
      call::action_command_free(rdram);
    }
    EXPECT_EQ(entry_calls, c.expected);
  }
}

TEST_F(ActionCommandCoreTest, TheFreeFlagFreesTheCommandBeforeTheUpdateWhichThenCallsNothing) {
  load_overlay(kAllEntriesRom);
  state().command_id() = 2;
  // Bit 0x1 has no part in the freeing and has to survive it, while the three named flags are
  // cleared.
  battle().flags1() = kBattleFreeActionCommand | kBattleActionCommandSucceeded | kBattleHintWaiting | 0x1;
  call::action_command_update(rdram);
  EXPECT_EQ(entry_calls, (std::vector<uint64_t>{0x802A9A30}));
  EXPECT_EQ(state().command_id(), 0);
  EXPECT_EQ(battle().flags1(), 0x1u);
  // Without the flag the update runs the command.
  entry_calls.clear();
  // The free above set the id to 0, so the update would have no command to run unless it is
  // written again.
  state().command_id() = 2;
  call::action_command_update(rdram);
  EXPECT_EQ(entry_calls, (std::vector<uint64_t>{0x802A936C}));
}

TEST_F(ActionCommandCoreTest, TheLoaderCopiesTheRowOfTheScriptsId) {
  // A row is 12 bytes: ROM start, ROM end and destination. The ROM addresses step by 0x1000 a row,
  // so the recorded range names the row: id 3 gives 0x00420000 + 0x3000 = 0x00423000.
  for (int32_t id = 0; id < 4; ++id) {
    guest::store<uint32_t>(rdram, data::kActionCommandOverlayTable + 12 * id, 0x00420000u + 0x1000u * id);
    guest::store<uint32_t>(rdram, data::kActionCommandOverlayTable + 12 * id + 4, 0x00420800u + 0x1000u * id);
    guest::store<uint32_t>(rdram, data::kActionCommandOverlayTable + 12 * id + 8, kCommandOverlay);
  }
  // The id is passed as local word 3 and not as a constant, so the loader has to evaluate the
  // script's argument. The long pause keeps the script from ending before local word 1 is read.
  const ScriptInstance script =
      start(bytecode()
                .op(testing::op::ASSIGN, testing::LW(3), 3)
                .op(testing::op::CALL_NATIVE, testing::ADDR(call::load_action_command_overlay.address), testing::LW(3))
                .op(testing::op::ASSIGN, testing::LW(1), 1)
                .op(testing::op::PAUSE_FRAMES, 100)
                .end());
  frames(1);
  EXPECT_EQ(script.localWords(1), 1);  // done, and the next command ran in the same step
  const auto loads = calls_to(call::load_rom_range.address);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(loads[0].arg(0)), 0x00423000u);
  EXPECT_EQ(static_cast<uint32_t>(loads[0].arg(1)), 0x00423800u);
  EXPECT_EQ(static_cast<addr_t>(loads[0].arg(2)), kCommandOverlay);
}

TEST_F(ActionCommandCoreTest, AnIdWithoutARowLoadsNothing) {
  for (const int32_t id : {24, -1, 1000}) {
    SCOPED_TRACE(id);
    reset_game_state();
    const ScriptInstance script =
        start(bytecode()
                  .op(testing::op::CALL_NATIVE, testing::ADDR(call::load_action_command_overlay.address), id)
                  .op(testing::op::ASSIGN, testing::LW(1), 1)
                  .op(testing::op::PAUSE_FRAMES, 100)
                  .end());
    frames(1);
    // An id that loads nothing must not stall the script: the assignment after the call still runs
    // within the first frame.
    EXPECT_EQ(script.localWords(1), 1);
    EXPECT_TRUE(calls_to(call::load_rom_range.address).empty());
  }
}

TEST_F(ActionCommandCoreTest, AutoSuccessFollowsTheAbilitiesTheDemoAndTheBattleFlag) {
  // Ability 22 succeeds without a roll. Ability 21 rolls once and succeeds below 25, so 24 passes
  // and 25 fails, and either way it hides the HUD and sets auto_mash; with both, even a roll of 90
  // succeeds. Flag 0x80000 disables the abilities but neither the demo battle nor flag 0x1000.
  const struct {
    const char* name;
    std::set<int32_t> abilities;
    uint32_t flags1;
    uint8_t demo;
    int32_t random;
    int8_t auto_succeed, show_hud;
    int16_t auto_mash;
    size_t random_calls;
  } cases[] = {
      {"nothing", {}, 0, 0, 0, 0, 1, 0, 0},
      {"perfect commands", {22}, 0, 0, 0, 1, 1, 0, 0},
      {"assisted, lucky roll", {21}, 0, 0, 24, 1, 0, 1, 1},
      {"assisted, unlucky roll", {21}, 0, 0, 25, 0, 0, 1, 1},
      {"both abilities", {21, 22}, 0, 0, 90, 1, 0, 1, 1},
      {"abilities ignored", {21, 22}, 0x80000, 0, 0, 0, 1, 0, 0},
      {"demo battle", {}, 0, kBattleFlagDemo, 0, 1, 1, 0, 0},
      {"demo battle, abilities ignored", {}, 0x80000, kBattleFlagDemo, 0, 1, 1, 0, 0},
      {"every command succeeds", {}, 0x1000, 0, 0, 1, 0, 0, 0},
      {"every command succeeds, abilities ignored", {22}, 0x81000, 0, 0, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    stand_ins().active_abilities = c.abilities;
    battle().flags1() = c.flags1;
    status.battle_flags() = c.demo;
    next_random = c.random;
    // 7 is not an expected value in the table, so a 0 found afterwards was written by the call and
    // not left from before.
    state().auto_succeed() = 7;
    state().auto_mash() = 7;
    state().show_hud() = 1;
    call::action_command_prepare_auto_success(rdram);
    EXPECT_EQ(state().auto_succeed(), c.auto_succeed);
    EXPECT_EQ(state().show_hud(), c.show_hud);
    EXPECT_EQ(state().auto_mash(), c.auto_mash);
    const auto rolls = calls_to(call::random_number.address);
    ASSERT_EQ(rolls.size(), c.random_calls);
    if (!rolls.empty()) {
      EXPECT_EQ(rolls[0].arg(0), 100);
    }
  }
}

TEST_F(ActionCommandCoreTest, DifficultyIsLoweredByTheBadgeAndKeptWithinZeroToSeven) {
  // The badge takes 3 off before the limits apply: 9 becomes 6, where limiting to 7 first would
  // give 4, and 2 becomes -1 and then 0. Flag 0x80000 switches the badge off, so 5 stays 5.
  const struct {
    int32_t given;
    bool badge;
    uint32_t flags1;
    int32_t expected;
  } cases[] = {
      {4, false, 0, 4}, {4, true, 0, 1},   {2, true, 0, 0},        {3, true, 0, 0},       {9, false, 0, 7},
      {9, true, 0, 6},  {-5, false, 0, 0}, {12, true, 0x80000, 7}, {5, true, 0x80000, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // The set {0} holds one ability, the badge's id 0; it is not the empty set of the other
    // branch.
    stand_ins().active_abilities = c.badge ? std::set<int32_t>{0} : std::set<int32_t>{};
    battle().flags1() = c.flags1;
    EXPECT_EQ(call::lower_action_command_difficulty(rdram, c.given), c.expected);
  }
}

TEST_F(ActionCommandCoreTest, AttemptsAndSuccessesAreCountedUpToTheCap) {
  // The cap is 9999. Going from 9998 to 9999 still counts the success and leaves the flag at 0; an
  // attempt made at 9999 changes no counter, sets the flag to 1 and keeps the successes at 10.
  const struct {
    int8_t auto_succeed;
    uint16_t attempts;
    uint16_t attempts_after, successes_after;
    int16_t capped;
  } cases[] = {
      {0, 0, 1, 11, 0},       {0, 9998, 9999, 11, 0},
      {0, 9999, 9999, 10, 1}, {0, 40000, 40000, 10, 1},  // an unsigned count past the cap
      {1, 5, 5, 10, 7},                                  // auto-success counts nothing and leaves the flag
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attempts);
    const PlayerStatsRecord stats = player_stats(rdram);
    // Stored through int16_t, 40000 becomes -25536, which a signed comparison would take to be
    // below the cap.
    stats.stat_counters(0) = static_cast<int16_t>(c.attempts);
    stats.stat_counters(1) = 10;
    state().auto_succeed() = c.auto_succeed;
    state().attempt_capped() = 7;
    // The attempt has to come first, as it refreshes attempt_capped; the rows where it ends at 1
    // expect the success to go uncounted.
    call::record_action_command_attempt(rdram);
    EXPECT_EQ(static_cast<uint16_t>(stats.stat_counters(0)), c.attempts_after);
    EXPECT_EQ(state().attempt_capped(), c.capped);
    call::record_action_command_success(rdram);
    EXPECT_EQ(static_cast<uint16_t>(stats.stat_counters(1)), c.successes_after);
  }
}

// The guard as the presses' ages say it: age 1 is the newest frame. A press counts when
// one lies within the window and none in the lockout frames before it.
struct GuardModel {
  int32_t result;
  // Expected guard_result(): 1 for a guard, 0 when no press matters, -1 for an early press. The
  // returned result is 0 in both failing cases, so only this byte tells them apart.
  int8_t byte;
};
GuardModel guard_model(const std::vector<int32_t>& press_ages, int32_t window) {
  constexpr int32_t kLockout = 10;
  bool timely = false, early = false;
  for (const int32_t age : press_ages) {
    // With window 3 the timely ages are 1 to 3 and the early ones 4 to 13; with window 5 they are
    // 1 to 5 and 6 to 15. Older presses set neither flag.
    timely |= age >= 1 && age <= window;
    early |= age > window && age <= window + kLockout;
  }
  // An early press outweighs a timely one: ages 2 and 9 with window 3 give 0 and -1.
  if (early)
    return {0, -1};
  return timely ? GuardModel{1, 1} : GuardModel{0, 0};
}

class TimedGuardTest : public ActionCommandCoreTest {
 protected:
  // Runs frames as the battle update fills the ring: one word a frame at the index, which
  // then advances; a frame whose age is listed presses the guard button.
  void run_frames(int32_t start_index, const std::vector<int32_t>& press_ages, uint32_t other_buttons = 0) {
    // More frames than the 15 that matter with the badge, so words left in the ring by an earlier
    // case cannot influence the result.
    constexpr int32_t kFrames = 40;
    battle().button_history_index() = static_cast<int8_t>(start_index);
    // Counting down makes the loop variable the age itself: the frame written last has age 1 and
    // sits just behind the index when the loop ends.
    for (int32_t frame = kFrames; frame >= 1; --frame) {
      const bool pressed = std::find(press_ages.begin(), press_ages.end(), frame) != press_ages.end();
      const int32_t at = battle().button_history_index();
      battle().button_history(at) = (pressed ? kGuardButton : 0u) | other_buttons;
      battle().button_history_index() = static_cast<int8_t>((at + 1) % BattleRecord::kButtonHistory);
    }
  }
  uint32_t history_at_age(int32_t age) {
    // Twice the ring's size is added because % keeps a negative sign: index 0 and age 1 give
    // kButtonHistory - 1, the newest slot.
    const int32_t at =
        (battle().button_history_index() - age + 2 * BattleRecord::kButtonHistory) % BattleRecord::kButtonHistory;
    return battle().button_history(at);
  }
  // Mode 1 has the guard judged by its presses. Counters 2 and 3 are the guard's attempts and
  // successes; a check changes them, so tests that compare them call this again first.
  void arm() {
    battle().action_command_mode() = 1;
    player_stats(rdram).stat_counters(2) = 100;
    player_stats(rdram).stat_counters(3) = 50;
  }
  static constexpr uint32_t kGuardButton = 0x8000;
};

TEST_F(TimedGuardTest, ThePressMustFallInTheWindowWithTheLockoutBeforeItFree) {
  const struct {
    const char* name;
    std::vector<int32_t> ages;
    bool badge;
    int32_t result;
    int8_t byte;
  } cases[] = {
      {"newest frame", {1}, false, 1, 1},
      {"third newest", {3}, false, 1, 1},
      {"fourth newest is early", {4}, false, 0, -1},
      {"thirteenth newest is early", {13}, false, 0, -1},
      {"in time and early", {2, 9}, false, 0, -1},
      {"fourteenth newest is forgotten", {14}, false, 0, 0},
      {"forgotten and in time", {2, 14}, false, 1, 1},
      {"no press", {}, false, 0, 0},
      {"badge widens the window", {5}, true, 1, 1},
      {"badge moves the lockout", {15}, true, 0, -1},
      {"badge, sixteenth is forgotten", {16}, true, 0, 0},
  };
  for (const auto& c : cases) {
    for (const int32_t start : {0, 30, 63}) {
      SCOPED_TRACE(::testing::Message() << c.name << " from index " << start);
      arm();
      stand_ins().active_abilities = c.badge ? std::set<int32_t>{0} : std::set<int32_t>{};
      // Bit 0x1 is held in every frame, so a check that took any nonzero word for a press would
      // report an early one.
      run_frames(start, c.ages, 0x1);
      EXPECT_EQ(call::check_timed_guard_press(rdram, kGuardButton), c.result);
      EXPECT_EQ(battle().guard_result(), c.byte);
      // The attempt is counted even when nothing was pressed; the success counter rises only with
      // a guard.
      EXPECT_EQ(player_stats(rdram).stat_counters(2), 101);
      EXPECT_EQ(player_stats(rdram).stat_counters(3), 50 + c.result);
      EXPECT_EQ(state().attempt_capped(), 0);
    }
  }
}

TEST_F(TimedGuardTest, AGuardClearsItsFramesSoOnePressGuardsOnce) {
  arm();
  run_frames(10, {2}, 0x1);
  ASSERT_EQ(call::check_timed_guard_press(rdram, kGuardButton), 1);
  // A guard wipes the 3 window frames and the 10 lockout frames as whole words, the unrelated bit
  // 0x1 included.
  for (int32_t age = 1; age <= 13; ++age)
    EXPECT_EQ(history_at_age(age), 0u) << age;
  EXPECT_EQ(history_at_age(14), 0x1u);
  // No new frame was written since the first check, so without the wipe the same press would
  // return 1 again.
  EXPECT_EQ(call::check_timed_guard_press(rdram, kGuardButton), 0);
  EXPECT_EQ(battle().guard_result(), 0);
  // A failed guard leaves the history alone.
  run_frames(10, {6}, 0x1);
  ASSERT_EQ(call::check_timed_guard_press(rdram, kGuardButton), 0);
  EXPECT_EQ(history_at_age(6), kGuardButton | 0x1u);
}

TEST_F(TimedGuardTest, RandomPressesAgreeWithTheModel) {
  std::mt19937 rng(67);
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<int32_t> ages;
    const int presses = static_cast<int>(rng() % 4);
    // Ages 1 to 20 reach the window, the lockout and the forgotten frames beyond. A repeated age
    // does no harm, since run_frames only asks whether an age is listed.
    for (int i = 0; i < presses; ++i)
      ages.push_back(1 + static_cast<int32_t>(rng() % 20));
    const bool badge = rng() % 2 == 0;
    const int32_t start = static_cast<int32_t>(rng() % 64);
    SCOPED_TRACE(::testing::Message() << "trial " << trial);
    arm();
    stand_ins().active_abilities = badge ? std::set<int32_t>{0} : std::set<int32_t>{};
    run_frames(start, ages);
    const GuardModel expected = guard_model(ages, badge ? 5 : 3);
    EXPECT_EQ(call::check_timed_guard_press(rdram, static_cast<int32_t>(kGuardButton)), expected.result);
    EXPECT_EQ(battle().guard_result(), expected.byte);
    EXPECT_EQ(player_stats(rdram).stat_counters(3), 50 + expected.result);
  }
}

TEST_F(TimedGuardTest, ModesTheDemoAndTheCapDecideBeforeTheWindow) {
  const struct {
    const char* name;
    int8_t mode;
    uint32_t flags1;
    uint8_t demo;
    uint16_t attempts;
    int32_t result;
    int8_t byte;
    uint16_t attempts_after, successes_after;
    int16_t capped;
  } cases[] = {
      {"automatic guard", -1, 0x2000000, 0, 100, 1, 1, 100, 50, 7},
      {"automatic mode without the flag", -1, 0, 0, 100, 1, 1, 101, 51, 0},
      {"no guard", 0, 0x2000000, 0, 100, 0, 0, 100, 50, 7},
      {"demo battle", 1, 0, kBattleFlagDemo, 100, 0, 0, 100, 50, 7},
      {"attempts full", 1, 0, 0, 9999, 1, 1, 9999, 50, 1},
      {"abilities ignored", 1, 0x80000, 0, 100, 0, -1, 101, 50, 0},  // the badge's window is not used
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stand_ins().active_abilities = {0};
    // Age 2 would guard in mode 1, so the refusals in mode 0 and in the demo come from elsewhere
    // than the window. Age 5 is timely only with the badge's window of 5; with the abilities
    // ignored it falls in the lockout and gives -1.
    run_frames(20, {c.flags1 == 0x80000 ? 5 : 2});
    battle().action_command_mode() = c.mode;
    battle().flags1() = c.flags1;
    status.battle_flags() = c.demo;
    battle().guard_result() = 5;
    player_stats(rdram).stat_counters(2) = static_cast<int16_t>(c.attempts);
    player_stats(rdram).stat_counters(3) = 50;
    // 7 marks the flag as untouched: the rows that expect it back are those in which no attempt is
    // recorded.
    state().attempt_capped() = 7;
    EXPECT_EQ(call::check_timed_guard_press(rdram, static_cast<int32_t>(kGuardButton)), c.result);
    EXPECT_EQ(battle().guard_result(), c.byte);
    EXPECT_EQ(static_cast<uint16_t>(player_stats(rdram).stat_counters(2)), c.attempts_after);
    EXPECT_EQ(static_cast<uint16_t>(player_stats(rdram).stat_counters(3)), c.successes_after);
    EXPECT_EQ(state().attempt_capped(), c.capped);
  }
}

}  // namespace
}  // namespace action_command_core_test
}  // namespace game::battle_testing
