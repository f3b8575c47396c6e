/*
 * Draws the celebration's three-way choice: a box behind each icon, the text of the current choice
 * and a caption. The choice is read afresh from the battle record on each draw, through one helper
 * that limits it to 0 to 2 so that it fits the shade and text arrays. Nothing here changes the
 * choice; the drawing follows whatever the record holds.
 */
#include "battle_actors/celebration_choice.h"

#include <algorithm>
#include <iterator>

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "guest/frame.h"

namespace game {

namespace celebration_choice {

constexpr int32_t kBoxStyle = 15, kBoxSize = 44, kBoxOpacity = 255;
constexpr int32_t kShadePlain = 100, kShadeMarked = 0;
constexpr int32_t kScreenWidth = 320, kScreenHeight = 240;
constexpr int32_t kTextOpacity = 255, kChoicePalette = 10, kCaptionPalette = 15;

// 0, 1, or 2 for any other value.
int32_t current_choice(guest::Rdram rdram) {
  const int32_t c = battle_record(rdram).celebration_choice();
  return c == 0 || c == 1 ? c : 2;
}

}  // namespace celebration_choice

void btl_draw_celebration_choice_boxes(guest::Rdram rdram, int32_t mark) {
  using namespace celebration_choice;
  int32_t shade[kCelebrationChoices] = {kShadePlain, kShadePlain, kShadePlain};
  // Only a mark of 1 sets one box apart; with another value all three keep the plain shade.
  if (mark == 1)
    shade[current_choice(rdram)] = kShadeMarked;
  // Choices 0, 1 and 2 use header entries 0, 3 and 2, so a choice's number is not the number of
  // its icon's entry.
  const int32_t icons[kCelebrationChoices] = {data::btl_levelup_headers(rdram, 0), data::btl_levelup_headers(rdram, 3),
                                              data::btl_levelup_headers(rdram, 2)};
  for (int32_t i = 0; i < kCelebrationChoices; ++i) {
    guest::Frame frame(rdram);
    // The position lookup writes its results through guest addresses, so x and y have to live in
    // guest memory rather than in C++ locals.
    const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
    guest::store<int32_t>(rdram, x, 0);  // an icon that is gone leaves the box at the origin
    guest::store<int32_t>(rdram, y, 0);
    call::hud_element_get_screen_pos(rdram, icons[i], x, y);
    // Taking off half the size centres the box on the icon: an icon at x 160 gives a box from 138
    // to 182.
    call::ui_box_render(rdram, 0, kBoxStyle, guest::load<int32_t>(rdram, x) - kBoxSize / 2,
                        guest::load<int32_t>(rdram, y) - kBoxSize / 2, 0, kBoxSize, kBoxSize, kBoxOpacity, shade[i],
                        1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, kScreenWidth, kScreenHeight, 0);
  }
}
GUEST_FUNCTION(kBattleSection, 0x8025FF8C, btl_draw_celebration_choice_boxes)

void btl_celebration_choice_text_draw(guest::Rdram rdram, int32_t, int32_t x, int32_t y) {
  using namespace celebration_choice;
  const int32_t substate = data::battle_substate(rdram);
  if (std::find(std::begin(kCelebrationTextSubstates), std::end(kCelebrationTextSubstates), substate) ==
      std::end(kCelebrationTextSubstates))
    return;
  const int32_t c = current_choice(rdram);
  // The test is made per choice, so one choice can show its second text while the others still
  // show their first.
  const int32_t text =
      data::btl_celebration_second_text(rdram, c) != 0 ? kCelebrationSecondTexts[c] : kCelebrationChoiceTexts[c];
  call::msg_draw_immediate(rdram, text, x + 26, y, kTextOpacity, kChoicePalette, 0);
}
GUEST_FUNCTION(kBattleSection, 0x80260948, btl_celebration_choice_text_draw)

void btl_celebration_caption_draw(guest::Rdram rdram, int32_t, int32_t x, int32_t y) {
  using namespace celebration_choice;
  // Unlike the choice text, the caption does not depend on the substate.
  call::msg_draw_immediate(rdram, kCelebrationCaption, x + 11, y + 6, kTextOpacity, kCaptionPalette, 0);
}
GUEST_FUNCTION(kBattleSection, 0x80260A20, btl_celebration_caption_draw)

}  // namespace game
