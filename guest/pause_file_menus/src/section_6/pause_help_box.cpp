// The help box's window draw: the scroll arrows while there is more text above or below,
// the message clipped to the box and moved up by the scroll, and the icon beside it.

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "pause_detail.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

namespace {

// Draws the help box in an order set by its scissor. The arrows sit at the frame's edge and go
// first, then the scissor narrows to the inside for the scrolled text, and it opens to the full
// screen for the icon, which starts left of the box. Nothing is drawn without a message, and
// without an icon the narrow scissor stays set on return.
inline constexpr uint32_t kHudAboveFrame = 0x20000000;
inline constexpr int32_t kHelpPalette = 10;

void place_and_draw(guest::Rdram rdram, int32_t id, int32_t x, int32_t y) {
  call::hud_element_set_screen_pos(rdram, id, x, y);
  call::hud_element_draw_keep_scissor(rdram, id);
}

}  // namespace

void pause_help_box_draw_contents(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t, int32_t) {
  const uint32_t message = data::pause_help_shown_msg(rdram);
  if (message == 0)
    return;
  if (data::pause_help_scroll_target(rdram) != 0)
    place_and_draw(rdram, data::pause_hud_ids(rdram, 1), x + width - 4, y + 4);
  // Both arrows show in the middle of a long text: a target of 16 with a maximum of 32 has more on
  // either side.
  if (data::pause_help_scroll_target(rdram) < data::pause_help_max_scroll(rdram))
    place_and_draw(rdram, data::pause_hud_ids(rdram, 2), x + width - 4, y + height - 4);
  gfx_append(rdram, gbi::pipe_sync());
  pause_detail::scissor_inside(rdram, x, y, width, height);
  // The scroll is subtracted from y, so lines already passed land above the box and are cut by the
  // scissor.
  call::msg_draw_immediate(rdram, static_cast<int32_t>(message), x + 10, y - data::pause_help_scroll_pos(rdram), 255,
                           kHelpPalette, 0);
  const uint32_t icon = data::pause_help_shown_icon(rdram);
  if (icon == 0)
    return;
  // Scissor coordinates are in quarter pixels, hence the factor of 4.
  gfx_append(rdram, gbi::set_scissor({0, 0, 0, 320 * 4, 240 * 4}));
  const int32_t id = data::pause_hud_ids(rdram, 3);
  call::hud_element_set_screen_pos(rdram, id, x - 4, y + 16);
  call::hud_element_change_script(rdram, id, icon);
  call::hud_element_add_flags(rdram, id, kHudAboveFrame);
  call::hud_element_remove_flags(rdram, id, pause_detail::kHudCentred);
  call::hud_element_set_zoom(rdram, id, 1.0f);
  call::hud_element_draw_keep_scissor(rdram, id);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80243570, pause_help_box_draw_contents)

}  // namespace game
