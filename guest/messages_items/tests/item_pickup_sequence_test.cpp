// The pickup sequence frame by frame: the locks, the sound, the inventory, the windows
// opened and closed at their frames, the one-time message, and the discard menu of a
// full item list; every service it calls is a recording stand-in except the item
// entities, the save flags and the inventory lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/popup_menu.h"
#include "game_data/ui_windows.h"
#include "item_fixture.h"
#include "script_interpreter/save_vars.h"

namespace game::item_testing {
namespace item_pickup_sequence_test {
namespace {

std::vector<std::string> log;
int16_t menu_result = 0;
void note(const std::string& what) { log.push_back(what); }

int32_t begin_lock(guest::Rdram) {
  note("lock");
  return 0;
}
int32_t end_lock(guest::Rdram) {
  note("unlock");
  return 0;
}
void freeze(guest::Rdram rdram, int32_t mode) {
  note("freeze " + std::to_string(mode));
  // The mode is stored as well as noted, because the tests also read it back from game data.
  data::time_freeze_mode(rdram) = static_cast<uint32_t>(mode);
}
// The save-flag space of the script words, read and written through the save flags.
constexpr int32_t kSaveFlagSpace = -130000000;
int32_t resolve(guest::Rdram rdram, ScriptInstance, int32_t word) {
  // The word is the flag number plus the base, so -129999903 stands for flag 97.
  return save_flag_test(rdram, word - kSaveFlagSpace);
}
int32_t store(guest::Rdram rdram, ScriptInstance, int32_t word, int32_t value) {
  // Storing 0 leaves the flag as it is and returns 0.
  return value != 0 ? save_flag_set(rdram, word - kSaveFlagSpace) : 0;
}
void partner_lock(guest::Rdram) { note("partner lock"); }
void partner_unlock(guest::Rdram) { note("partner unlock"); }
void sound(guest::Rdram, int32_t id) { note("sound " + std::to_string(id)); }
int32_t hud_alloc(guest::Rdram, addr_t) {
  // The fixed id 7 comes back in the log as "icon gone 7", which shows that the icon destroyed is
  // the one handed out here.
  note("icon");
  return 7;
}
void hud_flags(guest::Rdram, int32_t, uint32_t) {}
void hud_pos(guest::Rdram, int32_t, int32_t, int32_t) {}
void hud_destroy(guest::Rdram, int32_t id) { note("icon gone " + std::to_string(id)); }
void hud_script(guest::Rdram, int32_t, addr_t) {}
void suspend(guest::Rdram) { note("bar off"); }
void resume(guest::Rdram) { note("bar on"); }
void setup(guest::Rdram, int32_t window, int16_t, int16_t, int16_t, int16_t, uint8_t, addr_t, addr_t, int8_t) {
  note("setup " + std::to_string(window));
}
void queue_update(guest::Rdram, int32_t window, int32_t function) {
  // Any function other than window_update_show is logged as "hide".
  note((static_cast<addr_t>(function) == call::window_update_show.address ? "show " : "hide ") +
       std::to_string(window));
}
// A fixed width, like the single line below, keeps the window layout independent of message data.
int32_t measure(guest::Rdram, int32_t, int32_t) { return 100; }
int32_t lines(guest::Rdram, int32_t) { return 1; }
void store_text(guest::Rdram, int32_t, int32_t) {}
addr_t open_printer(guest::Rdram, int32_t message, addr_t) {
  note("message " + std::to_string(message));
  // A non-zero address stands for an open printer. Nothing here marks it as finished: a test sets
  // item_pickup_printer_done when the message should close.
  return 0x80154C30;
}
void set_origin(guest::Rdram, MessagePrinter, int32_t, int32_t) {}
void held(guest::Rdram, uint32_t anim) { note("held " + std::to_string(anim)); }
int32_t allows(guest::Rdram) { return 1; }
void change_action(guest::Rdram, int32_t action) { note("action " + std::to_string(action)); }
void menu_open(guest::Rdram rdram, PopupMenuRecord menu) {
  note("menu " + std::to_string(menu.entry_count()));
  // The choice is written the moment the menu opens, so the sequence finds an answer without any
  // simulated input to the menu.
  menu.result() = menu_result;
  (void)rdram;
}
void menu_hide(guest::Rdram) { note("menu hidden"); }
void menu_free(guest::Rdram) { note("menu freed"); }

constexpr uint16_t kListItem = 0x4;

class PickupSequence : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    floor_at_zero();
    // Puts the real pickup update in place of the recording one. It goes round the fixture's own
    // replace_function because stand_in has already saved this address; a second save would leave
    // the recording function installed after TearDown.
    recomp::overlays::replace_function(call::update_item_entity_pickup.address,
                                       &guest::entry<&update_item_entity_pickup>);
    replace_function(call::player_begin_input_lock.address, &guest::entry<&begin_lock>);
    replace_function(call::player_end_input_lock.address, &guest::entry<&end_lock>);
    replace_function(call::partner_action_lock.address, &guest::entry<&partner_lock>);
    replace_function(call::set_time_freeze_mode.address, &guest::entry<&freeze>);
    recomp::overlays::replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    recomp::overlays::replace_function(call::evt_store_int.address, &guest::entry<&store>);
    replace_function(call::partner_action_unlock.address, &guest::entry<&partner_unlock>);
    recomp::overlays::replace_function(call::sound_start.address, &guest::entry<&sound>);
    replace_function(call::hud_element_alloc.address, &guest::entry<&hud_alloc>);
    replace_function(call::hud_element_add_flags.address, &guest::entry<&hud_flags>);
    replace_function(call::hud_element_set_screen_pos.address, &guest::entry<&hud_pos>);
    replace_function(call::hud_element_destroy.address, &guest::entry<&hud_destroy>);
    replace_function(call::hud_element_change_script.address, &guest::entry<&hud_script>);
    recomp::overlays::replace_function(call::status_bar_suspend.address, &guest::entry<&suspend>);
    recomp::overlays::replace_function(call::status_bar_resume.address, &guest::entry<&resume>);
    replace_function(call::window_setup.address, &guest::entry<&setup>);
    replace_function(call::window_queue_update_fn.address, &guest::entry<&queue_update>);
    replace_function(call::msg_measure_width.address, &guest::entry<&measure>);
    replace_function(call::msg_count_lines.address, &guest::entry<&lines>);
    replace_function(call::msg_var_store_text.address, &guest::entry<&store_text>);
    replace_function(call::msg_open_printer.address, &guest::entry<&open_printer>);
    replace_function(call::msg_printer_set_origin.address, &guest::entry<&set_origin>);
    replace_function(call::player_set_anim_held.address, &guest::entry<&held>);
    replace_function(call::partner_allows_player_anim.address, &guest::entry<&allows>);
    replace_function(call::player_change_action.address, &guest::entry<&change_action>);
    recomp::overlays::replace_function(call::popup_menu_open.address, &guest::entry<&menu_open>);
    recomp::overlays::replace_function(call::hide_popup_menu.address, &guest::entry<&menu_hide>);
    recomp::overlays::replace_function(call::popup_menu_free.address, &guest::entry<&menu_free>);
    // No window is in transition at the start, so waits for a closing window end at once unless a
    // test sets the flag.
    for (int32_t w = 0; w < kUiWindows; ++w)
      ui_windows(rdram, w).flags() = 0;
    log.clear();
    menu_result = 0;
    data::item_pickup_printer_done(rdram) = 0;
    // Written after the base SetUp, which clears the type bits of every item. Item 130 is then the
    // one id with this bit.
    guest::store<uint16_t>(rdram, data::kItemTable + kItemRecordSize * 130 + kItemTypeFlags, kListItem);
    place_player(0.0f, 0.0f, 0.0f);
  }
  // Runs frames until the entity is gone or the frames run out; presses A on `press_at`.
  int32_t run(int32_t frames, int32_t press_at = -1) {
    for (int32_t frame = 0; frame < frames; ++frame) {
      status.buttons_pressed(0) = frame == press_at ? 0x8000u : 0u;
      // The first frame is exempt because the pickup may not be active until an update has run.
      // The result is the number of updates made before the end was noticed, or `frames` if the
      // end was not seen.
      if (data::item_pickup_active(rdram) == 0 && frame > 0)
        return frame;
      update_item_entities(rdram);
    }
    return frames;
  }
  std::vector<int16_t> carried() {
    std::vector<int16_t> out;
    for (int32_t i = 0; i < kItemSlots; ++i)
      if (player_stats(rdram).items(i) != 0)
        out.push_back(player_stats(rdram).items(i));
    // Sorted, so a test compares which items are carried and not the slots they landed in.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(PickupSequence, AListItemIsHeldUpShownStoredAndFollowedByItsFirstMessage) {
  const ItemEntity e = entity(make_item_entity_at_player(rdram, 130, 0, 0));
  e.flags() &= ~kItemEntityAtPlayer;  // a collected item, not one given by a script
  status.buttons_pressed(0) = 0;
  update_item_entities(rdram);  // start and wait for the player: stored at once (action state 0)
  // The exact list fixes the order: both locks and the freeze come before the sound, the icon and
  // the status bar.
  EXPECT_EQ(log, (std::vector<std::string>{"lock", "partner lock", "freeze 2", "sound 209", "icon", "bar off"}));
  EXPECT_EQ(data::time_freeze_mode(rdram), 2u);
  EXPECT_EQ(carried(), std::vector<int16_t>{130});
  EXPECT_EQ(e.pickup_state(), 2);
  // Cleared between steps, so each comparison covers just the calls made since the last one.
  log.clear();
  for (int frame = 1; frame <= 11; ++frame)
    update_item_entities(rdram);
  EXPECT_EQ(log, (std::vector<std::string>{"setup 12", "setup 19", "show 12", "show 19"}))
      << "windows at timer 6; nothing held up for an ordinary item";
  EXPECT_EQ(e.pickup_state(), 2) << "waits for a button";
  log.clear();
  // A button other than the 0x8000 used elsewhere closes the windows here, so more than one button
  // is accepted.
  status.buttons_pressed(0) = 0x4000;
  update_item_entities(rdram);
  EXPECT_EQ(log, (std::vector<std::string>{"action 0", "hide 12", "hide 19"}));
  EXPECT_EQ(e.pickup_state(), 3);
  status.buttons_pressed(0) = 0;
  ui_windows(rdram, 12).flags() = WINDOW_FLAG_TRANSITION;
  update_item_entities(rdram);
  EXPECT_EQ(e.pickup_state(), 3) << "window 12 still closing";
  ui_windows(rdram, 12).flags() = 0;
  update_item_entities(rdram);
  update_item_entities(rdram);
  update_item_entities(rdram);
  EXPECT_EQ(e.pickup_state(), 6);
  EXPECT_EQ(save_flag_test(rdram, 97), 1) << "the one-time flag is set";
  EXPECT_EQ(log.back(), "message " + std::to_string(0x1D0002));
  log.clear();
  // Ends the message by hand. The next update undoes the locks, the freeze, the icon and the
  // status bar, and removes the entity.
  data::item_pickup_printer_done(rdram) = 1;
  update_item_entities(rdram);
  EXPECT_EQ(log, (std::vector<std::string>{"freeze 0", "unlock", "partner unlock", "icon gone 7", "bar on"}));
  EXPECT_EQ(entity(0).address(), 0u) << "removed";
  EXPECT_EQ(data::item_pickup_active(rdram), 0);
  EXPECT_EQ(data::time_freeze_mode(rdram), 0u);
  EXPECT_EQ(data::game_flags(rdram) & kGameFlagItemCollecting, 0u);

  // The second list item: no one-time message.
  log.clear();
  // The save flag set by the first pickup is still there, which is why no message is expected this
  // time.
  const ItemEntity again = entity(make_item_entity_at_player(rdram, 130, 0, 0x1));
  again.flags() &= ~kItemEntityAtPlayer;
  run(12);
  status.buttons_pressed(0) = 0x8000;
  update_item_entities(rdram);
  status.buttons_pressed(0) = 0;
  run(5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "message " + std::to_string(0x1D0002)), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "sound 209"), 0) << "spawn_param bit 1 silences it";
  EXPECT_EQ(carried(), (std::vector<int16_t>{130, 130}));
}

TEST_F(PickupSequence, AFullListOpensTheDiscardMenuAndTossesTheChosenItem) {
  // Results count menu rows from 1, and row 1 is the new item. A result of 2 therefore drops 140,
  // the first one carried, while 255 picks no row and the new item 130 is dropped.
  for (const auto& [choice, kept] :
       {std::pair<int16_t, std::vector<int16_t>>{2, {130, 141, 142, 143, 144, 145, 146, 147, 148, 149}},
        {255, {140, 141, 142, 143, 144, 145, 146, 147, 148, 149}}}) {
    SCOPED_TRACE(choice);
    // Filled again on every pass with 140 to 149, since the pass before may have replaced one of
    // them.
    for (int32_t i = 0; i < kItemSlots; ++i)
      player_stats(rdram).items(i) = static_cast<int16_t>(140 + i);
    log.clear();
    menu_result = choice;
    const ItemEntity e = entity(make_item_entity_at_player(rdram, 130, 0, 0));
    e.flags() &= ~kItemEntityAtPlayer;
    update_item_entities(rdram);
    EXPECT_EQ(e.pickup_state(), 10);
    EXPECT_EQ(std::count(log.begin(), log.end(), "setup 17"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "show 17"), 1);
    update_item_entities(rdram);
    EXPECT_EQ(e.pickup_state(), 10) << "waits for A";
    status.buttons_pressed(0) = 0x8000;
    update_item_entities(rdram);
    status.buttons_pressed(0) = 0;
    EXPECT_EQ(log.back(), "hide 17");
    EXPECT_NE(std::find(log.begin(), log.end(), "menu 11"), log.end()) << "the new item and the ten carried";
    // Read straight from the sequence's own menu record, where the entries remain after the menu
    // has been opened.
    const PopupMenuRecord menu(rdram, data::item_pickup_menu.address);
    EXPECT_EQ(menu.entry_values(0), 130);
    EXPECT_EQ(menu.entry_values(1), 140);
    EXPECT_EQ(menu.menu_type(), 2);
    update_item_entities(rdram);  // the windows are settled
    EXPECT_EQ(e.pickup_state(), 12);
    // The state is checked before each of the 15 updates, so it must still be 12 ahead of the last
    // one and 13 after it.
    for (int frame = 0; frame < 15; ++frame) {  // hidden at once, freed 14 frames later
      EXPECT_EQ(e.pickup_state(), 12) << frame;
      update_item_entities(rdram);
    }
    EXPECT_EQ(e.pickup_state(), 13);
    EXPECT_EQ(carried(), kept);
    const int32_t dropped = choice == 2 ? 140 : 130;
    EXPECT_EQ(data::item_pickup_dropped_item(rdram), dropped);
    // The picked-up item still holds slot 0, so the tossed one is found in slot 1.
    const ItemEntity tossed = entity(1);
    ASSERT_NE(tossed.address(), 0u);
    EXPECT_EQ(tossed.item_id(), dropped);
    EXPECT_EQ(tossed.spawn_kind(), kItemKindPhysics3);
    EXPECT_EQ(tossed.render_group(), -1);
    status.buttons_pressed(0) = 0x8000;
    update_item_entities(rdram);
    status.buttons_pressed(0) = 0;
    update_item_entities(rdram);
    update_item_entities(rdram);
    EXPECT_EQ(entity(0).address(), 0u);
    EXPECT_EQ(data::item_pickup_active(rdram), 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "held " + std::to_string(0x10002)), log.end());
    // Frees slot 1, because the next pass again expects the new item in slot 0 and the tossed one
    // in slot 1.
    remove_item_entity_by_index(rdram, 1);
  }
}

TEST_F(PickupSequence, AnItemGivenAtThePlayerTakesNoLocksAndLeavesTheInventory) {
  // The at-player flag stays set this time, unlike in the tests above, and that is what separates
  // a given item from a collected one.
  const ItemEntity e = entity(make_item_entity_at_player(rdram, 130, 1, 0));
  data::item_pickup_printer_done(rdram) = 1;  // the first list item's message closes at once
  update_item_entities(rdram);
  EXPECT_TRUE(carried().empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "lock"), 0);
  EXPECT_EQ(data::time_freeze_mode(rdram), 0u);
  for (int frame = 0; frame < 3; ++frame)
    update_item_entities(rdram);
  // The item is already at its height while still hidden; one more update makes it visible.
  EXPECT_EQ(e.position_y(), 38.0f) << "held up over the player at timer 9";
  EXPECT_NE(e.flags() & kItemEntityHidden, 0u);
  update_item_entities(rdram);
  EXPECT_EQ(e.flags() & kItemEntityHidden, 0u) << "shown at timer 7";
  // A is pressed on the thirteenth frame of this run, counted from 0 as 12, for that frame alone.
  run(20, 12);
  EXPECT_EQ(entity(0).address(), 0u);
  // No lock was taken at the start, so none may be released at the end.
  EXPECT_EQ(std::count(log.begin(), log.end(), "unlock"), 0);
}

}  // namespace
}  // namespace item_pickup_sequence_test
}  // namespace game::item_testing
