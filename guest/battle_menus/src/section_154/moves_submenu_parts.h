#pragma once

// What the moves submenu's update, controls and draws share: the style's windows, blink
// channel and disabled-entry message, and the transitions queued on its windows.

#include "battle_menus/moves_submenu.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "guest/call.h"

namespace game::moves_parts {

inline bool standard(guest::Rdram rdram) { return data::moves_menu_style(rdram) == 0; }
inline int32_t header_window(guest::Rdram rdram) { return standard(rdram) ? 2 : 4; }
inline int32_t title_window(guest::Rdram rdram) { return standard(rdram) ? 3 : 5; }

inline void transition_list(guest::Rdram rdram, int32_t transition) {
  call::window_queue_update_fn(rdram, kMovesListWindow, transition);
  call::window_queue_update_fn(rdram, header_window(rdram), transition);
  call::window_queue_update_fn(rdram, title_window(rdram), transition);
}

inline void stop_blink(guest::Rdram rdram) {
  if (standard(rdram))
    call::status_bar_blink_a_stop(rdram);
  else
    call::status_bar_blink_b_stop(rdram);
}

inline constexpr int32_t kErrorMessage = 0x1D00C3, kStandardRefusal = 0x1D009F, kSpecialRefusal = 0x1D00A0;
inline int32_t refusal_message(guest::Rdram rdram) {
  if (data::moves_menu_error_kind(rdram) != 0)
    return kErrorMessage;
  return standard(rdram) ? kStandardRefusal : kSpecialRefusal;
}

}  // namespace game::moves_parts
