// The item reel box, one shared source of the item overlays that show it.

#include "battle_shared_2/item_reel_box.h"

#include "calls/hud_sprites.h"
#include "game_data/display_list.h"

namespace game {

namespace {

constexpr int32_t kFirstDrawnState = 1, kLastDrawnState = 5;
constexpr int32_t kBoxStyle = 7, kBoxX = 106, kBoxY = 86, kBoxSize = 36, kBoxOpacity = 255;
constexpr int32_t kScreenWidth = 320, kScreenHeight = 240;
// The inside of the box, in quarter pixels.
constexpr gbi::Command kReelScissor = gbi::set_scissor({0, 108 * 4, 90 * 4, 139 * 4, 118 * 4});
constexpr int32_t kIconX = 124, kFirstIconY = 104, kIconSpacing = 26;
constexpr int32_t kScrollPerPixel = 100;

// The scroll word counts hundredths of a pixel, and the division drops the remainder. Place 2 at
// scroll 1300 gives 104 + 52 - 13 = 143; a growing scroll moves the icons up.
int32_t icon_y(guest::Rdram rdram, const ItemReelBoxCopy& copy, uint32_t place) {
  return kFirstIconY + kIconSpacing * static_cast<int32_t>(place) -
         guest::load<int32_t>(rdram, copy.scroll) / kScrollPerPixel;
}

// Position and draw have to stay paired for each icon, because icon 0 is placed twice in one pass
// and the second position replaces the first.
void draw_icon(guest::Rdram rdram, int32_t icon, int32_t y) {
  call::hud_element_set_screen_pos(rdram, icon, kIconX, y);
  call::hud_element_draw_keep_scissor(rdram, icon);
}

}  // namespace

void draw_item_reel_box(guest::Rdram rdram, const ItemReelBoxCopy& copy) {
  const auto state = guest::load<int32_t>(rdram, copy.state);
  if (state < kFirstDrawnState || state > kLastDrawnState)
    return;
  // The box is drawn before the scissor is set, as its frame spans x 106 to 142 and would be cut
  // by the inner limits of 108 to 139.
  call::ui_box_render(rdram, 0, kBoxStyle, kBoxX, kBoxY, 0, kBoxSize, kBoxSize, kBoxOpacity, 0, 0.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, 0, 0, 0, kScreenWidth, kScreenHeight, 0);
  gfx_append(rdram, kReelScissor);
  const auto icon = [&](uint32_t i) { return guest::load<int32_t>(rdram, copy.icon_list + 4 * i); };
  for (uint32_t i = 0; i < copy.icon_count; ++i)
    draw_icon(rdram, icon(i), icon_y(rdram, copy, i));
  // The first icon again, below the last, so the reel can wrap without a gap. With three icons it
  // stands at 182 for scroll 0 and reaches 104, the first icon's starting place, at scroll 7800.
  draw_icon(rdram, icon(0), icon_y(rdram, copy, copy.icon_count));
}

}  // namespace game
