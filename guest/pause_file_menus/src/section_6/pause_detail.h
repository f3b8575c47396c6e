#pragma once

// What the pause menu's own files share: the page calls and the scissor of a window's
// inside.

#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "pause_file_menus/pause_menu.h"

namespace game::pause_detail {

inline constexpr uint32_t kHudCentred = 0x8000;

inline void call_page(guest::Rdram rdram, MenuPageDesc page, uint32_t function) {
  if (function != 0)
    guest::call_pointer<MenuPageFn>(rdram, function, page);
}

// A scissor one pixel inside a window's edges.
inline void scissor_inside(guest::Rdram rdram, int32_t x, int32_t y, int32_t width, int32_t height) {
  const auto quarter = [](int32_t pixels) { return static_cast<uint16_t>((pixels * 4) & 0xFFF); };
  gfx_append(rdram,
             gbi::set_scissor({0, quarter(x + 1), quarter(y + 1), quarter(x + width - 1), quarter(y + height - 1)}));
}

}  // namespace game::pause_detail
