#pragma once

// Room mac_01's own code: the shop's display slots and its stock of special offers, the
// partner topic menus and the progress table, and the room's drawing (a specular
// highlight, a magnifying lens over model 47, shifted vertices), tint fades of models 41
// to 43 and an NPC placed on a turning offset.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMac01Section, 308);

// A candidate of the special offers, by candidate index (0 to 15).
struct OfferCandidate : guest::Record<OfferCandidate, 0x0C> {
  using Record::Record;
  GUEST_FIELD(int32_t, item, 0x00);
  GUEST_FIELD(int32_t, unused, 0x04);
  GUEST_FIELD(int32_t, value, 0x08);
};
inline constexpr int32_t kOfferCandidates = 16;

// One entry of the offer list a roll allocates (four of them: three offers and the entry
// whose zero item ends the list).
struct SpecialOfferEntry : guest::Record<SpecialOfferEntry, 0x0C> {
  using Record::Record;
  GUEST_FIELD(int32_t, item, 0x00);
  GUEST_FIELD(int32_t, coin_value, 0x04);  // the item table's halfword +0x0C
  GUEST_FIELD(int32_t, value, 0x08);       // the candidate's value word
};
inline constexpr int32_t kOfferListEntries = 4, kMostOffers = 3;

// A topic of the partner topic menus, by topic number (0 to 18).
struct PartnerTopic : guest::Record<PartnerTopic, 0x14> {
  using Record::Record;
  GUEST_FIELD(int32_t, partner, 0x00);
  GUEST_FIELD(int32_t, unused, 0x04);
  GUEST_FIELD(int32_t, name_msg, 0x08);
  GUEST_FIELD(int32_t, desc_msg, 0x0C);
  GUEST_FIELD(int32_t, result, 0x10);
};
inline constexpr int32_t kPartnerTopics = 19;

// A row of the progress table (0 to 25), picked by the game's progress value.
struct ProgressRow : guest::Record<ProgressRow, 0x0C> {
  using Record::Record;
  GUEST_FIELD(int32_t, first, 0x00);
  GUEST_FIELD(int32_t, second, 0x04);
  GUEST_FIELD(int32_t, threshold, 0x08);
};
inline constexpr int32_t kProgressRows = 26;

// The room's data.
GUEST_DATA(kMac01Section, 0x80247F88, mac_01_offer_candidates, guest::addr_t)
GUEST_DATA(kMac01Section, 0x802485E8, mac_01_progress_table, guest::addr_t)
GUEST_DATA(kMac01Section, 0x80248420, mac_01_highlight_frames, guest::Global<int32_t>)
GUEST_DATA(kMac01Section, 0x80256ADC, mac_01_partner_topics, guest::addr_t)
GUEST_DATA(kMac01Section, 0x80262C38, mac_01_popup_menu, guest::addr_t)
GUEST_DATA(kMac01Section, 0x80262F68, mac_01_last_partner_position, guest::Global<int32_t>)

inline OfferCandidate offer_candidate(guest::Rdram rdram, int32_t k) {
  return OfferCandidate(rdram, data::mac_01_offer_candidates + OfferCandidate::kSize * static_cast<uint32_t>(k));
}
inline PartnerTopic partner_topic(guest::Rdram rdram, int32_t j) {
  return PartnerTopic(rdram, data::mac_01_partner_topics + PartnerTopic::kSize * static_cast<uint32_t>(j));
}
inline ProgressRow progress_row(guest::Rdram rdram, int32_t r) {
  return ProgressRow(rdram, data::mac_01_progress_table + ProgressRow::kSize * static_cast<uint32_t>(r));
}

// The shop (all return 2).
int32_t mac_01_HideShopItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_MarkOfferSold(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_RollSpecialOffers(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_DoNothing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_CountUnsoldOffers(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_ShowRemainingShopItems(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The same code at two addresses of the room.
int32_t mac_01_HideRemainingShopItems_80244D68(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_HideRemainingShopItems_802463E0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_MoveShopItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The partner topics and the progress table.
int32_t mac_01_GetProgressEntry(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_SelectProgressEntry(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_CheckPendingTopics(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 no unlocked topic of the partner, 1 every unlocked one seen, 2 one not yet seen.
int32_t mac_01_get_partner_topic_state(guest::Rdram rdram, int32_t partner);
int32_t mac_01_ChoosePartnerForTopics(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_ChooseTopic(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_SwitchToChosenPartner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The drawing: display-list functions that append at the display-list head.
void mac_01_gfx_highlight_begin(guest::Rdram rdram);
void mac_01_gfx_highlight_end(guest::Rdram rdram);
void mac_01_draw_magnified_view(guest::Rdram rdram);
void mac_01_gfx_shift_vertices(guest::Rdram rdram);
// Tint fades of models 41 to 43 (0 while fading, 2 when done) and the turning NPC (2).
int32_t mac_01_DimModelTint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_RestoreModelTint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_01_PlaceTurningNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
