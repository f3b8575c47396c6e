// The partner choice popup menu, one shared unit of the rooms that offer it.

#include "room_shared_3/partner_choice_menu.h"

#include <cstdio>

#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "data/player_movement.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "player_movement/menu_input.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kFirstPartner = 1, kLastPartner = 11;
constexpr int kLimitLocal = 12;
constexpr int32_t kNotWithin = -1;
constexpr int32_t kPartnerMenuType = 4;
constexpr uint32_t kPartnerTextBytes = 16;

// 1 when the script's local variable 12 is 0 or more, else 0.
int32_t level_limit(ScriptInstance script) { return script.localWords(kLimitLocal) >= 0 ? 1 : 0; }

bool has_partner(guest::Rdram rdram, int32_t id) { return player_stats(rdram).partner_in_party(id) != 0; }

// The name's message is the first word of a 16-byte row, so id 3 reads at byte 48 of the table.
int32_t partner_name(guest::Rdram rdram, int32_t id) {
  return guest::load<int32_t>(rdram, data::kPartnerTexts + kPartnerTextBytes * static_cast<uint32_t>(id));
}

// Fills the menu with the listed partners the player has; the number of entries.
int32_t fill_menu(guest::Rdram rdram, const PartnerChoiceMenuCopy& copy, PopupMenuRecord menu, int32_t limit) {
  const RoomPartnerMenuTable table(rdram, copy.menu_table);
  int32_t count = 0;
  for (int i = 0; i < RoomPartnerMenuTable::kListed; ++i) {
    const int32_t id = table.partner_ids(i);
    if (!has_partner(rdram, id))
      continue;
    // Entries are packed: a listed partner the player lacks leaves no gap, so k can fall behind i.
    // Menu fields go by k, the room's table by i.
    const int k = count;
    menu.entry_numbers(k) = id;
    menu.name_msgs(k) = partner_name(rdram, id);
    const int32_t level =
        guest::call_copy<&partner_level_within_limit>(rdram, copy.partner_level_within_limit, id, limit);
    if (level >= 0) {
      menu.enabled(k) = 1;
      menu.icon_scripts(k) = data::partner_icon_scripts(rdram, id);
      // Each listed partner has two descriptions, one per level. The limit is 0 or 1, so an
      // accepted level stays within the pair: i = 2 at level 1 reads description 5.
      menu.desc_msgs(k) = table.descriptions(2 * i + level);
    } else {
      // A partner above the limit stays listed but disabled, with a description chosen by the
      // limit alone.
      menu.enabled(k) = 0;
      menu.icon_scripts(k) = data::partner_current_icon_scripts(rdram, id);
      menu.desc_msgs(k) = table.locked_description(limit);
    }
    menu.entry_values(k) = player_stats(rdram).partner_level(id);
    ++count;
  }
  return count;
}

// One call while the menu is open or closing.
int32_t step_menu(guest::Rdram rdram, ScriptInstance script) {
  // Zero means the menu still awaits a decision; above zero, the calls since the decision are
  // being counted.
  int32_t counter = static_cast<int32_t>(script.scratch(kChoiceCloseCounter));
  const PopupMenuRecord menu(rdram, script.scratch(kChoiceMenu));
  if (counter == 0) {
    const int32_t result = menu.result();
    // Kept in scratch because the later closing calls skip this branch and the last one needs the
    // result.
    script.scratch(kChoiceResult) = static_cast<uint32_t>(result);
    if (result == PopupMenuRecord::kUndecided)
      return kScriptBlocked;
    call::hide_popup_menu(rdram);
  }
  // The deciding call counts as the first closing call, so it raises the counter from 0 to 1
  // itself.
  script.scratch(kChoiceCloseCounter) = static_cast<uint32_t>(++counter);
  if (counter < kChoiceCloseCalls)
    return kScriptBlocked;
  call::popup_menu_free(rdram);
  const auto result = static_cast<int32_t>(script.scratch(kChoiceResult));
  // Anything but a position among the entries (a cancel) gives no partner.
  if (result >= 1 && result <= menu.entry_count()) {
    // Results count from 1 and entries from 0: result 2 takes entry 1.
    const int32_t id = menu.entry_numbers(result - 1);
    script.localWords(0) = partner_name(rdram, id);
    script.localWords(1) = id;
  } else {
    // Local 1 keeps its old value here, so a script must check local 0 before using the id.
    script.localWords(0) = -1;
  }
  // The record is released last, since the entry count and ids are read from it after the popup is
  // freed.
  call::game_free(rdram, menu.address());
  return kScriptDoneGoOn;
}

}  // namespace

// Returns the level itself, so 0 is a success and callers must compare with -1, not test for
// nonzero. A level equal to the limit passes: with limit 0, level 0 gives 0 and level 1 gives -1.
int32_t partner_level_within_limit(guest::Rdram rdram, const guest::NoCopyValues&, int32_t id, int32_t limit) {
  if (!has_partner(rdram, id))
    return kNotWithin;
  const int32_t level = player_stats(rdram).partner_level(id);
  return static_cast<int16_t>(limit) < level ? kNotWithin : level;
}

int32_t HasPartnerWithinLevelLimit(guest::Rdram rdram, const PartnerLimitCopy& copy, ScriptInstance script, bool) {
  const int32_t limit = level_limit(script);
  script.localWords(0) = -1;
  // One match is enough; local 0 stays -1 when no id from 1 to 11 qualifies.
  for (int32_t id = kFirstPartner; id <= kLastPartner; ++id) {
    if (has_partner(rdram, id) && guest::call_copy<&partner_level_within_limit>(rdram, copy.partner_level_within_limit,
                                                                                id, limit) != kNotWithin) {
      script.localWords(0) = 1;
      break;
    }
  }
  return kScriptDoneGoOn;
}

int32_t ShowPartnerChoiceMenu(guest::Rdram rdram, const PartnerChoiceMenuCopy& copy, ScriptInstance script,
                              bool isInitialCall) {
  if (isInitialCall) {
    const PopupMenuRecord menu(rdram, call::game_alloc(rdram, PopupMenuRecord::kSize));
    if (!menu) {
      std::fprintf(stderr, "[WARN] The heap has no room for the partner menu: the choice is cancelled\n");
      // Ends like a cancel, before any scratch word is written or a menu opened.
      script.localWords(0) = -1;
      return kScriptDoneGoOn;
    }
    script.scratch(kChoiceMenu) = menu.address();
    const int32_t limit = level_limit(script);
    menu.entry_count() = fill_menu(rdram, copy, menu, limit);
    menu.menu_type() = kPartnerMenuType;
    menu.initial_index() = 0;
    call::popup_menu_open(rdram, menu);
    // Must be zero before step_menu runs below in this same call, or it would skip the result and
    // go on closing.
    script.scratch(kChoiceCloseCounter) = 0;
  }
  return step_menu(rdram, script);
}

}  // namespace game
