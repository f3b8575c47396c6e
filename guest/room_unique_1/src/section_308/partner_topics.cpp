// Room mac_01's partner topics: a check whether a topic is waiting, a popup menu of the
// partners that have topics, a popup menu of one partner's topics (the chosen one marked
// seen), the chosen partner brought out, and a row of the progress table picked by the
// game's progress value and read back.

#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "player_movement/menu_input.h"
#include "room_unique_1/mac_01.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mac_01_topics {

// Tells scripts whether partners have topics waiting, lets the player choose a partner and then a
// topic from popup menus, and looks up a row of a progress table. Unlocked and seen marks are save
// flags, one of each per topic row. The two choosers share one guest menu record: they fill its
// entries on the initial call, pass it to open, and then poll it on each call until a result
// arrives. Choosing a topic marks it seen, which changes what the checks and menus report next.
// SelectProgressEntry must run before GetProgressEntry, which reads the stored row.
constexpr int32_t save_flag(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveFlags, n).word; }
// The two flag ranges start 19 apart, so they stay separate for up to 19 topics: topic 2 uses
// flags 155 and 174.
constexpr int32_t topic_unlocked(int32_t j) { return save_flag(153 + j); }
constexpr int32_t topic_seen(int32_t j) { return save_flag(172 + j); }
constexpr int32_t kProgress = ScriptArgWord::variable(VarSpace::SaveBytes, 0).word;
constexpr int32_t kPickedRow = ScriptArgWord::variable(VarSpace::SaveBytes, 349).word;
constexpr int32_t kPartnerMenuType = 13, kTopicMenuType = 8;
constexpr int32_t kOrderedPartners = 11, kSkippedPartner = 5;
constexpr int32_t kTopicIconItem = 84;
constexpr uint32_t kPartnerTextBytes = 16, kPartnerNameWord = 0, kPartnerDescWord = 8;
constexpr int32_t kCloseFrames = 20;

bool flag(guest::Rdram rdram, int32_t word) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word) != 0;
}

PopupMenuRecord menu(guest::Rdram rdram) { return PopupMenuRecord(rdram, data::mac_01_popup_menu); }

// The caller must have filled the entry arrays already, because the popup opens here. Clearing
// scratch word 0 puts poll in its waiting phase.
void open(guest::Rdram rdram, ScriptInstance script, int32_t type, int32_t count, int32_t start) {
  const PopupMenuRecord m = menu(rdram);
  m.menu_type() = type;
  m.entry_count() = count;
  m.initial_index() = start;
  call::popup_menu_open(rdram, m);
  call::status_bar_unpin(rdram);
  call::status_bar_hide(rdram);
  script.scratch(0) = 0;
}

// The menu's result once it has closed: 0 while it runs; the result halfword (the chosen
// entry + 1, or 255 cancelled) on the call that frees it.
int32_t poll(guest::Rdram rdram, ScriptInstance script) {
  // While scratch word 0 is 0 the menu is still running. Once a result appears it is saved in word
  // 1, and the menu is hidden but not yet freed.
  if (script.scratch(0) == 0) {
    script.scratch(1) = static_cast<uint32_t>(static_cast<int32_t>(menu(rdram).result().get()));
    if (script.scratch(1) == 0)
      return 0;
    call::hide_popup_menu(rdram);
    script.scratch(0) = 1;
    return 0;
  }
  // From 1 on, the word counts closing calls: the 19th call after hiding brings it to 20, frees
  // the menu and returns the saved result, which is not 0.
  script.scratch(0) += 1;
  if (static_cast<int32_t>(script.scratch(0)) < kCloseFrames)
    return 0;
  call::popup_menu_free(rdram);
  return static_cast<int32_t>(script.scratch(1));
}

// Whether a closed menu's result chose an entry: 255 is a cancel, and a result that
// names no entry of the menu (a notice's) reads none and is taken as one.
bool names_entry(PopupMenuRecord m, int32_t result) { return result >= 1 && result <= m.entry_count(); }

}  // namespace mac_01_topics

int32_t mac_01_SelectProgressEntry(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_topics;
  const int32_t progress = call::evt_resolve_int(rdram, script, kProgress);
  // Searches from the last row down and stops at the first threshold the progress has reached.
  // With thresholds 0, 10 and 20, a progress of 15 gives row 1. If no row qualifies, the loop ends
  // at -1.
  int32_t row = kProgressRows - 1;
  while (row >= 0 && progress_row(rdram, row).threshold() > progress)
    --row;
  call::evt_store_int(rdram, script, kPickedRow, row);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80240ED8, mac_01_SelectProgressEntry)

int32_t mac_01_GetProgressEntry(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_topics;
  // The -1 stored when no row qualifies reads row 0 (a row of the table rather than the
  // words before it).
  const int32_t picked = call::evt_resolve_int(rdram, script, kPickedRow);
  const ProgressRow row = progress_row(rdram, picked >= 0 && picked < kProgressRows ? picked : 0);
  script.localWords(0) = row.first();
  script.localWords(1) = row.second();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80240E80, mac_01_GetProgressEntry)

int32_t mac_01_CheckPendingTopics(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_topics;
  const PlayerStatsRecord stats = player_stats(rdram);
  // Stays -1 when no partner in the party has an unlocked topic, becomes 0 when such topics have
  // all been seen, and 1 as soon as an unseen one is found.
  int32_t result = -1;
  for (int32_t j = 0; j < kPartnerTopics; ++j) {
    if (stats.partner_in_party(partner_topic(rdram, j).partner()) == 0 || !flag(rdram, topic_unlocked(j)))
      continue;
    if (!flag(rdram, topic_seen(j))) {
      result = 1;
      break;
    }
    result = 0;
  }
  script.localWords(0) = result;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80244E90, mac_01_CheckPendingTopics)

int32_t mac_01_get_partner_topic_state(guest::Rdram rdram, int32_t partner) {
  using namespace mac_01_topics;
  // The state is 0 with no unlocked topic, 1 when the unlocked ones have all been seen and 2 when
  // one is unseen. Party membership is left to the caller.
  int32_t state = 0;
  for (int32_t j = 0; j < kPartnerTopics; ++j) {
    if (partner_topic(rdram, j).partner() != partner || !flag(rdram, topic_unlocked(j)))
      continue;
    state = 1;
    if (!flag(rdram, topic_seen(j)))
      return 2;
  }
  return state;
}
GUEST_FUNCTION(kMac01Section, 0x80244F5C, mac_01_get_partner_topic_state)

int32_t mac_01_ChoosePartnerForTopics(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace mac_01_topics;
  const PopupMenuRecord m = menu(rdram);
  if (isInitialCall) {
    const PlayerStatsRecord stats = player_stats(rdram);
    int32_t count = 0;
    for (int32_t i = 0; i < kOrderedPartners; ++i) {
      const int32_t id = partner_menu_order(rdram, i);
      if (stats.partner_in_party(id) == 0 || id == kSkippedPartner)
        continue;
      const int32_t state = call::mac_01_get_partner_topic_state(rdram, id);
      if (state == 0)
        continue;
      const guest::addr_t texts = data::kPartnerTexts + kPartnerTextBytes * static_cast<uint32_t>(id);
      // Partners that are passed over take no menu entry, so the id is stored to get from a menu
      // position back to the partner.
      m.entry_numbers(count) = id;
      m.icon_scripts(count) = data::partner_icon_scripts(rdram, id);
      m.name_msgs(count) = guest::load<int32_t>(rdram, texts + kPartnerNameWord);
      m.desc_msgs(count) = guest::load<int32_t>(rdram, texts + kPartnerDescWord);
      m.entry_values(count) = stats.partner_level(id);
      m.enabled(count) = 1;
      // A partner with nothing unseen stays in the list, but disabled and with a different icon.
      if (state == 1) {
        m.enabled(count) = 0;
        m.icon_scripts(count) = data::partner_current_icon_scripts(rdram, id);
      }
      ++count;
    }
    // The starting index is the menu position chosen last time, not a partner id.
    open(rdram, script, kPartnerMenuType, count, data::mac_01_last_partner_position(rdram));
  }
  const int32_t result = poll(rdram, script);
  if (result == 0)
    return kScriptBlocked;
  if (!names_entry(m, result)) {
    script.localWords(1) = -1;
  } else {
    // Results count from 1, so a result of 3 means the entry at index 2.
    script.localWords(1) = m.entry_numbers(result - 1);
    data::mac_01_last_partner_position(rdram) = result - 1;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80245028, mac_01_ChoosePartnerForTopics)

int32_t mac_01_ChooseTopic(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace mac_01_topics;
  const PopupMenuRecord m = menu(rdram);
  if (isInitialCall) {
    // The script must put the partner id in local word 10 before the initial call;
    // SwitchToChosenPartner reads the same word.
    const int32_t partner = script.localWords(10);
    const ItemIconRecord icon(
        rdram, data::kItemIconScripts +
                   ItemIconRecord::kSize * static_cast<uint32_t>(item_record(rdram, kTopicIconItem).icon().get()));
    int32_t count = 0;
    for (int32_t j = 0; j < kPartnerTopics; ++j) {
      const PartnerTopic topic = partner_topic(rdram, j);
      if (!flag(rdram, topic_unlocked(j)) || topic.partner() != partner)
        continue;
      // Keeps the table row, since locked topics and other partners' rows make it differ from the
      // menu position.
      m.entry_numbers(count) = j;
      m.name_msgs(count) = topic.name_msg();
      m.desc_msgs(count) = topic.desc_msg();
      m.entry_values(count) = 0;
      const bool seen = flag(rdram, topic_seen(j));
      m.icon_scripts(count) = seen ? icon.greyed_script() : icon.script();
      m.enabled(count) = seen ? 0 : 1;
      ++count;
    }
    open(rdram, script, kTopicMenuType, count, 0);
  }
  const int32_t result = poll(rdram, script);
  if (result == 0)
    return kScriptBlocked;
  // On a cancel local word 0 is left alone and no topic is marked seen.
  if (!names_entry(m, result)) {
    script.localWords(1) = -1;
  } else {
    const int32_t j = m.entry_numbers(result - 1);
    script.localWords(1) = j;
    script.localWords(0) = partner_topic(rdram, j).result();
    // Marked at the moment of choice, so CheckPendingTopics and later menus count the topic as
    // seen from here on.
    call::evt_store_int(rdram, ScriptInstance(rdram, 0), topic_seen(j), 1);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x8024522C, mac_01_ChooseTopic)

int32_t mac_01_SwitchToChosenPartner(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t partner = script.localWords(10);
  // Local word 1 tells the script whether a change was requested: 0 when this partner is already
  // the current one, 1 otherwise.
  if (partner == player_stats(rdram).current_partner()) {
    script.localWords(1) = 0;
  } else {
    call::partner_request_change(rdram, partner);
    script.localWords(1) = 1;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80245440, mac_01_SwitchToChosenPartner)

}  // namespace game
