#pragma once

// What the message popups' callbacks share: the kind of a message index, the end of a
// popup, and the action-hint branches of the update, the window set-up and the draw.

#include "game_data/battle_popups.h"

namespace game {

// Window 9's built-in updates, and what the popups' drawing shares.
inline constexpr int32_t kPopupWindowShow = 1, kPopupWindowHide = 2;
inline constexpr int32_t kPopupOpaque = 255, kPopupTextPalette = 15, kPopupTextFlags = 0;
inline constexpr int32_t kPopupOffScreen = -100;  // where new HUD elements wait for their first draw

enum class PopupKind { Plain, Number, Hint, Icon, SubMessage, Invalid };

constexpr PopupKind popup_kind(int32_t message) {
  if (message < 0 || message >= kBattlePopupMessages)
    return PopupKind::Invalid;
  if ((message >= 4 && message <= 7) || (message >= 29 && message <= 34))
    return PopupKind::Number;
  if (message >= 46 && message <= 66)
    return PopupKind::Hint;
  if (message >= 73 && message <= 79)
    return PopupKind::Icon;
  if (message == 81)
    return PopupKind::SubMessage;
  return PopupKind::Plain;
}

// Window 9 closes, no popup is current any more, and the slot is freed.
void btl_end_message_popup(guest::Rdram rdram, BattleMessagePopup popup);

void btl_hint_popup_setup(guest::Rdram rdram, BattleMessagePopup popup, int32_t width, int32_t lines);
void btl_hint_popup_update(guest::Rdram rdram, BattleMessagePopup popup);
void btl_hint_popup_draw(guest::Rdram rdram, BattleMessagePopup popup, int32_t x, int32_t y, int32_t lines);

}  // namespace game
