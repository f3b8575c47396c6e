// Room mac_01's partner topics with its section resident: the waiting-topic check, the
// partner and topic menus from their filling to their result, the partner change and the
// progress table. Stand-ins answer the popup menu, the status bar, the partner change and
// the script variables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "data/player_movement.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "player_movement/menu_input.h"
#include "room_test.h"
#include "room_unique_1/mac_01.h"

namespace game {
namespace mac_01_topics_test {
namespace {

using testing::save_byte;
using testing::save_flag;
using testing::script_words;

// One log for all the replaced functions, so a comparison checks their order as well as their
// number. SetUp empties it before each test.
std::vector<std::string> menu_calls;
// Opening clears the result, as the menu's own open does.
void open_menu(guest::Rdram, PopupMenuRecord menu) {
  menu_calls.push_back("open " + std::to_string(menu.address()));
  menu.result() = 0;
}
void unpin(guest::Rdram) { menu_calls.push_back("unpin"); }
void hide_bar(guest::Rdram) { menu_calls.push_back("hide bar"); }
void hide_menu(guest::Rdram) { menu_calls.push_back("hide menu"); }
void free_menu(guest::Rdram) { menu_calls.push_back("free"); }
// Always answers 0, so a nonzero script result after a change cannot have been passed on from
// here.
int32_t change_partner(guest::Rdram, int32_t partner) {
  menu_calls.push_back("partner " + std::to_string(partner));
  return 0;
}

// Topic j's partner: rows 0 and 1 partner 1, row 2 partner 2, row 3 partner 3, row 4
// partner 5, row 5 partner 6, row 6 partner 4 (not joined), the rest partner 11 (not
// joined). Partners 1, 2, 3, 5 and 6 have joined.
constexpr int32_t kTopicPartner[kPartnerTopics] = {1, 1, 2, 3, 5, 6, 4, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11};
// Partner 4 and partner 11 have topics but are left out here, which lets tests unlock topics that
// must be ignored.
constexpr int32_t kJoined[] = {1, 2, 3, 5, 6};

class Mac01Topics : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enter_room(kMac01Section.value);
    menu_calls.clear();
    // The menu order is plain 1 to 11, so listed partners are expected in ascending id.
    for (int32_t i = 0; i < 11; ++i)
      partner_menu_order(rdram, i) = i + 1;
    for (int32_t id = 0; id < 12; ++id) {
      // Each partner has 16 bytes of texts: the menu's name message comes from the first word and
      // its description from the word at offset 8. Different bases for texts and icons show which
      // table an entry was filled from.
      const guest::addr_t texts = data::kPartnerTexts + 16u * static_cast<uint32_t>(id);
      guest::store<int32_t>(rdram, texts, 0x1000 + id);
      guest::store<int32_t>(rdram, texts + 8, 0x2000 + id);
      data::partner_icon_scripts(rdram, id) = 0x3000u + static_cast<uint32_t>(id);
      data::partner_current_icon_scripts(rdram, id) = 0x4000u + static_cast<uint32_t>(id);
    }
    const PlayerStatsRecord stats = player_stats(rdram);
    for (const int32_t id : kJoined) {
      stats.partner_in_party(id) = 1;
      // Levels are 1 for partner 1, -1 for 2, 0 for 3, 2 for 5 and 0 for 6. The negative one
      // checks that the signed byte reaches the menu as -1 and not as 255.
      stats.partner_level(id) = static_cast<int8_t>(id == 2 ? -1 : id % 3);
    }
    for (int32_t j = 0; j < kPartnerTopics; ++j) {
      const PartnerTopic t = partner_topic(rdram, j);
      t.partner() = kTopicPartner[j];
      t.name_msg() = 0x5000 + j;
      t.desc_msg() = 0x6000 + j;
      t.result() = 0x7000 + j;
    }
    // The topic icon: item 84's icon, number 5.
    item_record(rdram, 84).icon() = 5;
    // Icon records are 8 bytes each, so number 5 lies at offset 40. The topic menu must follow
    // item 84 to this record and then choose between the two scripts.
    ItemIconRecord(rdram, data::kItemIconScripts + 8 * 5).script() = 0x8005;
    ItemIconRecord(rdram, data::kItemIconScripts + 8 * 5).greyed_script() = 0x9005;
    using recomp::overlays::replace_function;
    replace_function(call::popup_menu_open.address, &guest::entry<&open_menu>);
    replace_function(call::status_bar_unpin.address, &guest::entry<&unpin>);
    replace_function(call::status_bar_hide.address, &guest::entry<&hide_bar>);
    replace_function(call::hide_popup_menu.address, &guest::entry<&hide_menu>);
    replace_function(call::popup_menu_free.address, &guest::entry<&free_menu>);
    replace_function(call::partner_request_change.address, &guest::entry<&change_partner>);
  }
  // Topic j uses flag 153 + j for unlocked and 172 + j for seen. With 19 topics the first range
  // ends at 171, right below the second, so a j above 18 would set a seen flag by mistake.
  void unlock(int32_t j, bool seen) {
    script_words.values[save_flag(153 + j)] = 1;
    script_words.values[save_flag(172 + j)] = seen ? 1 : 0;
  }
  // Runs a menu function until it finishes after the menu shows `result` on the second
  // call; the calls made, counting the first.
  int run_menu(guest::addr_t native, int16_t result) {
    EXPECT_EQ(run_native(native, true), 0);
    EXPECT_EQ(run_native(native, false), 0);
    // Written only after the opening call, because open_menu sets the result to 0 and would wipe
    // an earlier value.
    menu.result() = result;
    int calls = 2;
    for (; calls < 100; ++calls)
      if (run_native(native, false) == 2)
        return calls + 1;
    return calls;
  }
  const PopupMenuRecord menu{rdram, data::mac_01_popup_menu};
  const std::string open_line = "open " + std::to_string(data::mac_01_popup_menu);
};

TEST_F(Mac01Topics, WaitingTopicsAreReportedForJoinedPartnersOnly) {
  struct Case {
    std::vector<std::pair<int32_t, bool>> unlocked;  // topic, seen
    int32_t expected;
  };
  // The answers are -1 for no topic of a joined partner, 0 when all such topics are seen, and 1
  // when one is unseen. The last case puts the seen topic in an earlier row than the unseen one,
  // so the search may not stop at the first unlocked topic.
  const Case cases[] = {
      {{}, -1},
      {{{6, false}, {7, false}}, -1},  // partners 4 and 11 have not joined
      {{{0, true}, {2, true}}, 0},
      {{{0, true}, {1, false}}, 1},
      {{{5, false}, {0, true}}, 1},
  };
  for (const Case& c : cases) {
    script_words = testing::ScriptWords{};
    for (const auto& [j, seen] : c.unlocked)
      unlock(j, seen);
    EXPECT_EQ(run_native(call::mac_01_CheckPendingTopics.address), 2);
    EXPECT_EQ(script.localWords(0), c.expected);
  }
}

// Partner 1 has a seen topic in row 0 and an unseen one in row 1, and the unseen one decides:
// state 2. Partner 2 has only a seen topic, state 1, and partner 3 has none unlocked, state 0.
TEST_F(Mac01Topics, ThePartnerStateTellsNoneAllSeenAndWaiting) {
  unlock(0, true);
  unlock(2, true);
  unlock(5, false);
  unlock(1, false);
  const auto state = [&](int32_t id) {
    // This function takes the partner id as an ordinary argument and returns its answer, so it is
    // called directly and not through the script context as the others are.
    return guest::call_pointer<int32_t(int32_t)>(rdram, call::mac_01_get_partner_topic_state.address, id);
  };
  EXPECT_EQ(state(1), 2);
  EXPECT_EQ(state(2), 1);
  EXPECT_EQ(state(3), 0);
  EXPECT_EQ(state(6), 2);
}

TEST_F(Mac01Topics, ThePartnerMenuListsPartnersWithTopicsAndHandsBackTheChoice) {
  unlock(0, true);
  unlock(1, false);  // partner 1: waiting
  unlock(2, true);   // partner 2: all seen, shown disabled
  unlock(4, false);  // partner 5: never listed
  unlock(5, false);  // partner 6: waiting
  unlock(6, false);  // partner 4: not joined
  // The remembered position becomes the menu's initial index, counted from 0.
  data::mac_01_last_partner_position(rdram) = 1;
  // Opened, hidden on the call that sees the result, freed 19 calls later.
  EXPECT_EQ(run_menu(call::mac_01_ChoosePartnerForTopics.address, 3), 22);
  EXPECT_EQ(menu_calls, (std::vector<std::string>{open_line, "unpin", "hide bar", "hide menu", "free"}));
  EXPECT_EQ(menu.menu_type(), 13);
  EXPECT_EQ(menu.entry_count(), 3);
  EXPECT_EQ(menu.initial_index(), 1);
  const int32_t ids[] = {1, 2, 6};
  // Partner 2, listed but disabled, takes its icon from the second table (0x4002); the selectable
  // ones use the first.
  const uint32_t icons[] = {0x3001, 0x4002, 0x3006};
  const int32_t enabled[] = {1, 0, 1}, ranks[] = {1, -1, 0};
  for (int32_t e = 0; e < 3; ++e) {
    EXPECT_EQ(menu.entry_numbers(e), ids[e]);
    EXPECT_EQ(menu.icon_scripts(e), icons[e]);
    EXPECT_EQ(menu.name_msgs(e), 0x1000 + ids[e]);
    EXPECT_EQ(menu.desc_msgs(e), 0x2000 + ids[e]);
    EXPECT_EQ(menu.entry_values(e), ranks[e]);
    EXPECT_EQ(menu.enabled(e), enabled[e]);
  }
  // The partner's id is handed back, not the entry's position.
  EXPECT_EQ(script.localWords(1), 6);
  EXPECT_EQ(data::mac_01_last_partner_position(rdram), 2);
}

TEST_F(Mac01Topics, CancellingTheMenusChangesNothing) {
  unlock(1, false);
  data::mac_01_last_partner_position(rdram) = 0;
  // Cancelling takes the same 22 calls as a choice: the menu is still hidden and freed, and only
  // the answer differs.
  EXPECT_EQ(run_menu(call::mac_01_ChoosePartnerForTopics.address, PopupMenuRecord::kCancelled), 22);
  EXPECT_EQ(script.localWords(1), -1);
  EXPECT_EQ(data::mac_01_last_partner_position(rdram), 0);
  // Local word 10 tells the topic menu whose topics to list.
  script.localWords(10) = 1;
  // Drops stores made so far, so the checks below speak for the topic menu alone.
  script_words.stores.clear();
  EXPECT_EQ(run_menu(call::mac_01_ChooseTopic.address, PopupMenuRecord::kCancelled), 22);
  EXPECT_EQ(script.localWords(1), -1);
  EXPECT_TRUE(script_words.stores.empty());
  // A result that names no entry (a notice's) chooses nothing either.
  EXPECT_EQ(run_menu(call::mac_01_ChooseTopic.address, PopupMenuRecord::kRefusalShown), 22);
  EXPECT_EQ(script.localWords(1), -1);
  EXPECT_TRUE(script_words.stores.empty());
}

TEST_F(Mac01Topics, TheTopicMenuListsThePartnersUnlockedTopicsAndMarksTheChoiceSeen) {
  unlock(0, true);
  unlock(1, false);
  // Unlocked and unseen, yet it must not appear, because row 2 belongs to partner 2 and the menu
  // is for partner 1.
  unlock(2, false);  // another partner's
  script.localWords(10) = 1;
  EXPECT_EQ(run_menu(call::mac_01_ChooseTopic.address, 2), 22);
  EXPECT_EQ(menu_calls, (std::vector<std::string>{open_line, "unpin", "hide bar", "hide menu", "free"}));
  EXPECT_EQ(menu.menu_type(), 8);
  EXPECT_EQ(menu.entry_count(), 2);
  EXPECT_EQ(menu.initial_index(), 0);
  EXPECT_EQ(menu.entry_numbers(0), 0);
  // A seen topic stays in the list but with the greyed script and disabled; the unseen one gets
  // the normal script.
  EXPECT_EQ(menu.icon_scripts(0), 0x9005u);
  EXPECT_EQ(menu.enabled(0), 0);
  EXPECT_EQ(menu.entry_numbers(1), 1);
  EXPECT_EQ(menu.icon_scripts(1), 0x8005u);
  EXPECT_EQ(menu.enabled(1), 1);
  EXPECT_EQ(menu.name_msgs(1), 0x5001);
  EXPECT_EQ(menu.desc_msgs(1), 0x6001);
  EXPECT_EQ(menu.entry_values(1), 0);
  EXPECT_EQ(script.localWords(1), 1);
  // The chosen row's result word goes to the script: row 1 holds 0x7000 + 1.
  EXPECT_EQ(script.localWords(0), 0x7001);
  // The single store is to save flag 173, which is 172 + 1, the seen flag of the chosen topic. The
  // already seen topic 0 is not written again.
  EXPECT_EQ(script_words.stores, (std::vector<std::pair<int32_t, int32_t>>{{static_cast<int32_t>(0xF8405C2D), 1}}));
  EXPECT_EQ(script_words.store_scripts, (std::vector<guest::addr_t>{0}));
}

// Asking for partner 3 while it is out gives 0 and makes no request, so the log holds only the
// change to partner 6, which gives 1.
TEST_F(Mac01Topics, TheChosenPartnerIsRequestedUnlessItIsOut) {
  player_stats(rdram).current_partner() = 3;
  script.localWords(10) = 3;
  EXPECT_EQ(run_native(call::mac_01_SwitchToChosenPartner.address), 2);
  EXPECT_EQ(script.localWords(1), 0);
  script.localWords(10) = 6;
  EXPECT_EQ(run_native(call::mac_01_SwitchToChosenPartner.address), 2);
  EXPECT_EQ(script.localWords(1), 1);
  EXPECT_EQ(menu_calls, (std::vector<std::string>{"partner 6"}));
}

TEST_F(Mac01Topics, TheProgressRowIsTheLastWhoseThresholdIsReached) {
  // Row r: threshold 5 + 10 r, words 100 + r and 200 + r.
  for (int32_t r = 0; r < kProgressRows; ++r) {
    progress_row(rdram, r).threshold() = 5 + 10 * r;
    progress_row(rdram, r).first() = 100 + r;
    progress_row(rdram, r).second() = 200 + r;
  }
  // The values lie on both sides of a threshold: 34 is still in row 2 (25 to 34) and 35 opens row
  // 3. Below 5 no row applies, and from 255 on the last row, 25, stays in force.
  const std::pair<int32_t, int32_t> cases[] = {{4, -1}, {5, 0}, {34, 2}, {35, 3}, {254, 24}, {255, 25}, {1000, 25}};
  for (const auto& [progress, row] : cases) {
    script_words.values[save_byte(0)] = progress;
    EXPECT_EQ(run_native(call::mac_01_SelectProgressEntry.address), 2);
    EXPECT_EQ(script_words.values[save_byte(349)], row) << progress;
    EXPECT_EQ(run_native(call::mac_01_GetProgressEntry.address), 2);
    // When no threshold is reached the stored row is -1, and the lookup then answers with row 0
    // and not with words from before the table.
    EXPECT_EQ(script.localWords(0), 100 + (row < 0 ? 0 : row));
    EXPECT_EQ(script.localWords(1), 200 + (row < 0 ? 0 : row));
  }
}

}  // namespace
}  // namespace mac_01_topics_test
}  // namespace game
