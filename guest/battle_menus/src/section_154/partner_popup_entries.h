#pragma once

// The entries of the battle popup that changes partners, shared by the player's and the
// partner's menus: the partners in the party in the game's order, each with its icon,
// name, description and rank; the current partner's entry is disabled and greyed.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "data/battle_menus.h"
#include "data/player_movement.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "guest/call.h"
#include "guest/data.h"
#include "recomp/main_section.h"

namespace game::partner_popup {

GUEST_DATA(kBattleMenuSection, 0x802AB3F8, kPartnerIcons, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB438, kPartnerGreyedIcons, guest::addr_t)  // words by partner
inline constexpr int32_t kCount = 11;

// Fills the popup's entries; the number of entries.
inline int32_t fill_entries(guest::Rdram rdram, PopupMenuRecord popup) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const int32_t current = stats.current_partner();
  const auto word = [&](guest::addr_t at) { return guest::load<uint32_t>(rdram, at); };
  int32_t n = 0;
  for (int32_t i = 0; i < kCount; ++i) {
    const int32_t p = static_cast<int32_t>(word(data::kPartnerMenuOrder + 4 * static_cast<guest::addr_t>(i)));
    if (p < 0 || p >= 12 || stats.partner_in_party(p) == 0)
      continue;
    const guest::addr_t texts = data::kPartnerTexts + 16 * static_cast<guest::addr_t>(p);
    popup.entry_numbers(n) = p;
    popup.enabled(n) = 1;
    popup.icon_scripts(n) = word(data::kPartnerIcons + 4 * static_cast<guest::addr_t>(p));
    popup.name_msgs(n) = static_cast<int32_t>(word(texts));
    popup.desc_msgs(n) = static_cast<int32_t>(word(texts + 12));
    popup.entry_values(n) = stats.partner_level(p);
    if (p == current) {
      popup.enabled(n) = 0;
      popup.icon_scripts(n) = word(data::kPartnerGreyedIcons + 4 * static_cast<guest::addr_t>(p));
    }
    ++n;
  }
  return n;
}

}  // namespace game::partner_popup
