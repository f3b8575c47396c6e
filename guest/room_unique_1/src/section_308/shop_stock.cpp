// Room mac_01's shop: the item entities of its display slots hidden, shown and moved, and
// up to three special offers drawn at random from sixteen candidates, kept in save data
// once rolled.

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "room_unique_1/mac_01.h"
#include "script_api/shops.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mac_01_shop {

// Hiding sets this bit on an item entity and showing clears it; neither removes the entity from
// its slot.
constexpr uint32_t kHidden = 0x40;
// Slots 0 to 2 use save flags 260 to 262. Flag 263 already records that the offers were rolled, so
// a fourth slot here would read that flag as its own.
constexpr int32_t kShownSlots = 3;
// Builds the script word that names a save variable, not the variable's value. The result has to
// go through evt_resolve_int to be read and evt_store_int to be written.
constexpr int32_t save_flag(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveFlags, n).word; }
constexpr int32_t save_byte(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveBytes, n).word; }
constexpr int32_t offer_allowed(int32_t k) { return save_flag(133 + k); }
constexpr int32_t offer_sold(int32_t k) { return save_flag(1664 + k); }
constexpr int32_t slot_kept(int32_t j) { return save_flag(260 + j); }
constexpr int32_t kOffersRolled = save_flag(263);
// Three offers fill save bytes 41 to 43, and byte 44 right after them holds the count, so a fourth
// offer would overwrite it.
constexpr int32_t offer_candidate_byte(int32_t j) { return save_byte(41 + j); }
constexpr int32_t kOfferCount = save_byte(44);
// mac_01_MarkOfferSold takes the address of the sold-flag list from this word, whereas
// mac_01_RollSpecialOffers hands that address out in local word 1. This word must hold it before
// an offer is marked sold.
constexpr int32_t kSoldListWord = ScriptArgWord::variable(VarSpace::ContextWords, 2).word;

// Slots count from 0. The marker's address is simply the table's start plus slot times the marker
// size, so the caller must pass a slot that exists.
int32_t slot_entity(guest::Rdram rdram, int32_t slot) {
  return ShopMarker(rdram, game_status(rdram).shop_markers() + ShopMarker::kSize * static_cast<uint32_t>(slot))
      .itemEntity();
}

int32_t resolve(guest::Rdram rdram, ScriptInstance script, int32_t word) {
  return call::evt_resolve_int(rdram, script, word);
}

// Offer j from candidate k, and its sold flag in the sold-flag list.
void fill_offer(guest::Rdram rdram, guest::addr_t offers, guest::addr_t sold, int32_t j, int32_t k) {
  const OfferCandidate candidate = offer_candidate(rdram, k);
  const SpecialOfferEntry entry(rdram, offers + SpecialOfferEntry::kSize * static_cast<uint32_t>(j));
  // The item and its value come from the candidate, but the coin value is looked up in the item
  // table.
  entry.item() = candidate.item();
  entry.coin_value() = item_record(rdram, candidate.item()).coin_value();
  entry.value() = candidate.value();
  // Stores the word naming the flag, not the flag's value, so a sale can later be written through
  // it without knowing which candidate landed here. Candidate 5 as offer 1 puts the word for save
  // flag 1669 at sold + 4.
  guest::store<int32_t>(rdram, sold + 4 * static_cast<uint32_t>(j), offer_sold(k));
}

// The slots whose save flag is clear get the flag set (hide) or cleared (show).
void set_remaining_hidden(guest::Rdram rdram, bool hide) {
  // Instance address 0 is enough here because the words resolved name save flags, not a script's
  // local words.
  const ScriptInstance none(rdram, 0);
  for (int32_t j = 0; j < kShownSlots; ++j) {
    // A set flag exempts the slot from showing as well as hiding. With only flag 261 set, slots 0
    // and 2 change and slot 1 stays as it is.
    if (resolve(rdram, none, slot_kept(j)) != 0)
      continue;
    if (hide)
      call::item_entity_add_flags(rdram, slot_entity(rdram, j), kHidden);
    else
      call::item_entity_clear_flags(rdram, slot_entity(rdram, j), kHidden);
  }
}

}  // namespace mac_01_shop

// Hides the entity only; no save flag changes, unlike in mac_01_MarkOfferSold.
int32_t mac_01_HideShopItem(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_shop;
  ScriptArgs args(script);
  call::item_entity_add_flags(rdram, slot_entity(rdram, args.next_int()), kHidden);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80240000, mac_01_HideShopItem)

int32_t mac_01_MarkOfferSold(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_shop;
  ScriptArgs args(script);
  // One number indexes both the shop markers and the sold-flag list, so offer j has to be on
  // display in slot j.
  const int32_t slot = args.next_int();
  const ScriptInstance none(rdram, 0);
  const auto sold = static_cast<guest::addr_t>(resolve(rdram, none, kSoldListWord));
  call::item_entity_add_flags(rdram, slot_entity(rdram, slot), kHidden);
  // Loads the flag word that fill_offer stored and sets that flag to 1, which keeps the candidate
  // out of later rolls and out of the unsold count. The slot must hold an offer, since unfilled
  // entries contain 0 and not a flag word.
  call::evt_store_int(rdram, none, guest::load<int32_t>(rdram, sold + 4 * static_cast<uint32_t>(slot)), 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80240044, mac_01_MarkOfferSold)

int32_t mac_01_RollSpecialOffers(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_shop;
  // Both blocks outlive this call: their addresses go to the script in local words 2 and 1.
  const guest::addr_t offers = call::game_alloc(rdram, SpecialOfferEntry::kSize * kOfferListEntries);
  const guest::addr_t sold = call::game_alloc(rdram, 4 * kMostOffers);
  for (uint32_t j = 0; j < kMostOffers; ++j)
    guest::store<int32_t>(rdram, sold + 4 * j, 0);
  // Only the item is cleared, so item 0 marks an unfilled entry; its other fields are not set
  // here.
  for (uint32_t j = 0; j < kOfferListEntries; ++j)
    SpecialOfferEntry(rdram, offers + SpecialOfferEntry::kSize * j).item() = 0;

  int32_t count = 0;
  // Once rolled, the offers are rebuilt from the saved candidate numbers in their saved order.
  // Sold flags are not consulted, so a sold offer still takes its old place and the others keep
  // their slots.
  if (resolve(rdram, script, kOffersRolled) != 0) {
    count = resolve(rdram, script, kOfferCount);
    for (int32_t j = 0; j < count; ++j)
      fill_offer(rdram, offers, sold, j, resolve(rdram, script, offer_candidate_byte(j)));
    // Local word 3 tells the script whether the offers were restored (1) or have just been rolled
    // (0).
    script.localWords(3) = 1;
  } else {
    const ScriptInstance none(rdram, 0);
    // Collects the candidates that are allowed and not yet sold, in ascending order. There is room
    // for all of them, so the list cannot overflow.
    int32_t list[kOfferCandidates];
    int32_t listed = 0;
    for (int32_t k = 0; k < kOfferCandidates; ++k)
      if (resolve(rdram, none, offer_allowed(k)) == 1 && resolve(rdram, none, offer_sold(k)) == 0)
        list[listed++] = k;
    if (listed != 0) {
      // Draws without repeats: last is the highest index still in the list and shrinks with each
      // draw. From {2, 5, 9, 14} a draw of p = 1 offers candidate 5 and leaves {2, 9, 14} with
      // last = 2. The loop ends when the offers are full or the list is used up.
      for (int32_t last = listed - 1; count < kMostOffers && last >= 0; --last) {
        const int32_t p = call::random_number(rdram, last);
        const int32_t k = list[p];
        fill_offer(rdram, offers, sold, count, k);
        call::evt_store_int(rdram, script, offer_candidate_byte(count), k);
        ++count;
        // Closes the gap at p so the chosen candidate cannot be drawn again.
        for (int32_t q = p; q < last; ++q)
          list[q] = list[q + 1];
      }
    }
    // Runs even when no candidate qualified: a count of 0 is saved with the rolled flag, and later
    // calls restore an empty set instead of rolling again.
    call::evt_store_int(rdram, script, kOfferCount, count);
    call::evt_store_int(rdram, script, kOffersRolled, 1);
    script.localWords(3) = 0;
  }
  script.localWords(0) = count;
  script.localWords(1) = static_cast<int32_t>(sold);
  script.localWords(2) = static_cast<int32_t>(offers);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x802400C8, mac_01_RollSpecialOffers)

int32_t mac_01_DoNothing(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80243AA0, mac_01_DoNothing)

int32_t mac_01_CountUnsoldOffers(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_shop;
  const ScriptInstance none(rdram, 0);
  int32_t unsold = 0;
  // Counts every candidate whose sold flag is clear, whether or not its allowed flag is set, so
  // the result can be above 0 while a roll finds nothing to offer.
  for (int32_t k = 0; k < kOfferCandidates; ++k)
    if (resolve(rdram, none, offer_sold(k)) == 0)
      ++unsold;
  script.localWords(0) = unsold;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80244984, mac_01_CountUnsoldOffers)

int32_t mac_01_ShowRemainingShopItems(guest::Rdram rdram, ScriptInstance, bool) {
  mac_01_shop::set_remaining_hidden(rdram, false);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80244CC0, mac_01_ShowRemainingShopItems)

int32_t mac_01_HideRemainingShopItems_80244D68(guest::Rdram rdram, ScriptInstance, bool) {
  mac_01_shop::set_remaining_hidden(rdram, true);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80244D68, mac_01_HideRemainingShopItems_80244D68)

int32_t mac_01_HideRemainingShopItems_802463E0(guest::Rdram rdram, ScriptInstance, bool) {
  // Same work as mac_01_HideRemainingShopItems_80244D68; the two are registered at different
  // addresses.
  mac_01_shop::set_remaining_hidden(rdram, true);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x802463E0, mac_01_HideRemainingShopItems_802463E0)

int32_t mac_01_MoveShopItem(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_shop;
  ScriptArgs args(script);
  const int32_t slot = args.next_int();
  // The target position comes from local words 0 to 2 as whole numbers, with 6 added to z before
  // conversion: a z of 100 moves the item to 106.0.
  call::item_entity_move_to(rdram, slot_entity(rdram, slot), static_cast<float>(script.localWords(0).get()),
                            static_cast<float>(script.localWords(1).get()),
                            static_cast<float>(script.localWords(2).get() + 6));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80244E10, mac_01_MoveShopItem)

}  // namespace game
