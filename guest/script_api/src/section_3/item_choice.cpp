/*
 * Offers the player a popup menu of the held items that the script's trigger accepts and returns
 * the choice in the script's local words. Both offer natives run one two-phase routine and differ
 * only in the slot list they walk. Between calls the routine keeps its phase, closing counter and
 * menu result in scratch words 0 to 2. The locks and the game flag it takes are still held when it
 * finishes, whatever the outcome, so the script has to call EndItemChoice afterwards.
 */
#include "script_api/item_choice.h"

#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/display_list.h"
#include "guest/resident_sections.h"
#include "item_table_entry.h"
#include "script_interpreter/event_trigger.h"

namespace game {

namespace {

// Frames the closing menu stays up after the choice, counting the one that saw it.
constexpr uint32_t kCloseFrames = 15;

// Pairs a slot accessor with its slot count, so that one routine can walk either list.
struct ItemList {
  guest::Field<int16_t> (PlayerStatsRecord::*slot)(int32_t) const;
  int32_t slots;
};
constexpr ItemList kKeyItems{&PlayerStatsRecord::key_items, kKeyItemSlots};
constexpr ItemList kCarriedItems{&PlayerStatsRecord::items, kItemSlots};

int16_t slot_item(guest::Rdram rdram, const ItemList& list, int32_t slot) {
  return (player_stats(rdram).*list.slot)(slot);
}

// The trigger that started the script names the accepted items: ids ended by the first
// value of 0 or less.
bool accepted(guest::Rdram rdram, ScriptInstance script, int32_t item) {
  // The script's ownerNpcId word is used here as the guest address of its trigger.
  const EventTrigger trigger(rdram, static_cast<guest::addr_t>(script.ownerNpcId()));
  // The extra word is the address of 32-bit ids: a list of 5, 9, 0 accepts items 5 and 9 only.
  for (guest::addr_t id = static_cast<guest::addr_t>(trigger.extraWord()); guest::load<int32_t>(rdram, id) > 0; id += 4)
    if (guest::load<int32_t>(rdram, id) == item)
      return true;
  return false;
}

// Local word 0 ends as the item id, as 0 if nothing could be offered, or as -1 on cancel. Local
// word 1 receives the slot only when an item was chosen.
int32_t offer_item_choice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, const ItemList& list) {
  if (isInitialCall)
    script.scratch(0) = 0;
  const PopupMenuRecord menu = itemChoiceMenu(rdram);
  switch (script.scratch(0)) {
    case 0: {
      call::player_begin_input_lock(rdram);
      call::player_begin_action_lock(rdram);
      call::partner_action_lock(rdram);
      call::status_bar_hide(rdram);
      data::game_flags(rdram) |= kGameFlagItemChoice;
      int32_t n = 0;
      for (int32_t slot = 0; slot < list.slots; ++slot) {
        const int16_t item = slot_item(rdram, list, slot);
        if (item == 0 || !accepted(rdram, script, item))
          continue;
        const ItemTableEntry entry = item_table_entry(rdram, item);
        menu.icon_scripts(n) = item_icon_script(rdram, item);
        menu.name_msgs(n) = static_cast<int32_t>(entry.nameMsg());
        // Rows are packed while slots may have gaps, so each row remembers its slot.
        menu.entry_numbers(n) = slot;
        menu.enabled(n) = 1;
        menu.desc_msgs(n) = static_cast<int32_t>(entry.descriptionMsg());
        ++n;
      }
      if (n == 0) {
        script.localWords(0) = 0;
        return kScriptDone;
      }
      menu.menu_type() = kItemChoiceMenuType;
      menu.entry_count() = n;
      menu.initial_index() = 0;
      call::popup_menu_open(rdram, menu);
      script.scratch(1) = 0;
      script.scratch(0) = 1;
      return kScriptBlocked;
    }
    case 1: {
      if (script.scratch(1) == 0) {
        const int16_t result = menu.result();
        // Sign-extended before storage, so a negative result reads back unchanged in the closing
        // step.
        script.scratch(2) = static_cast<uint32_t>(static_cast<int32_t>(result));
        if (result == PopupMenuRecord::kUndecided)
          return kScriptBlocked;
        call::hide_popup_menu(rdram);
      }
      // The call that sees the choice makes this 1, calls 2 to 14 keep blocking, and the fifteenth
      // frees the menu. A nonzero count also stops the result from being read and the menu from
      // being hidden again.
      script.scratch(1) += 1;
      if (script.scratch(1) < kCloseFrames)
        return kScriptBlocked;
      call::popup_menu_free(rdram);
      const auto result = static_cast<int32_t>(script.scratch(2));
      if (result == PopupMenuRecord::kCancelled) {
        script.localWords(0) = -1;
      } else {
        // Results count from 1. If slots 0, 4 and 7 were offered, result 2 reads row 1 and gives
        // slot 4.
        const int32_t slot = menu.entry_numbers(result - 1);
        script.localWords(1) = slot;
        script.localWords(0) = slot_item(rdram, list, slot);
      }
      return kScriptDone;
    }
    default:
      return kScriptBlocked;
  }
}

}  // namespace

int32_t OfferKeyItemChoice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return offer_item_choice(rdram, script, isInitialCall, kKeyItems);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6420, OfferKeyItemChoice)

int32_t OfferCarriedItemChoice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return offer_item_choice(rdram, script, isInitialCall, kCarriedItems);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D663C, OfferCarriedItemChoice)

int32_t EndItemChoice(guest::Rdram rdram, ScriptInstance, bool) {
  call::player_end_input_lock(rdram);
  call::player_end_action_lock(rdram);
  call::partner_action_unlock(rdram);
  data::game_flags(rdram) &= ~kGameFlagItemChoice;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6954, EndItemChoice)

}  // namespace game
