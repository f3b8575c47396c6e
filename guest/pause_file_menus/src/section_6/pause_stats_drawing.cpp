// The stats page's window: the counters, HP, FP and BP, the level box, the equipment, the
// star-power gauge, the play time and the cursor on the chosen entry.

#include <algorithm>
#include <span>

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "data/player_data.h"
#include "game_data/player_stats.h"
#include "messages_items/number_text.h"
#include "pause_file_menus/pause_stats.h"

namespace game {

namespace pause_stats_drawing {

// The kind decides how run reads a step's arg and which draw call it makes.
enum class Kind : uint8_t { Hud, Text, Number, Label };
// These values are used as the arg of Number steps and are turned into the player's numbers by
// stat.
enum Stat : int32_t { kCoins, kStarPoints, kPickups, kHp, kMaxHp, kFp, kMaxFp, kBp, kLevel };

// One thing drawn at a place in the window: a HUD element (arg its index), a menu text
// (arg its number), a number (arg the stat) or a label image (arg its kind).
struct Step {
  Kind kind;
  int32_t arg;
  // The place is relative to the window's corner; run adds the window position.
  int32_t x, y;
  // Palette and flags take effect for Text and Number steps; run does not pass them on for Hud and
  // Label steps.
  int32_t palette = 0;
  int32_t flags = 0;
};

constexpr int32_t kRight = kNumberRightAligned, kFixed = kNumberFixedAdvance;

// Steps are drawn from top to bottom. HUD element 11 appears three times, which works because it
// is moved and drawn again at each step. In the HP and FP rows the current value ends at x = 78,
// text 57 starts there, and the maximum ends at 105.
constexpr Step kCounterSteps[] = {
    {Kind::Hud, 3, 143, 109},
    {Kind::Text, 50, 155, 101, 10, 1},
    {Kind::Number, kCoins, 281, 101, 10, kRight | kFixed},
    {Kind::Hud, 11, 248, 108},
    {Kind::Hud, 4, 143, 94},
    {Kind::Text, 51, 155, 86, 10, 1},
    {Kind::Number, kStarPoints, 281, 86, 10, kRight | kFixed},
    {Kind::Hud, 11, 248, 93},
    {Kind::Hud, 5, 143, 123},
    {Kind::Text, 52, 155, 116, 10, 1},
    {Kind::Number, kPickups, 281, 116, 10, kRight | kFixed},
    {Kind::Hud, 11, 248, 123},
    {Kind::Label, 0, 21, 35},
    {Kind::Hud, 7, 52, 57},
    {Kind::Text, 54, 25, 51, 0, 1},
    {Kind::Number, kHp, 78, 51, 0, kRight | kFixed},
    {Kind::Text, 57, 78, 51, 0, 1},
    {Kind::Number, kMaxHp, 105, 51, 0, kRight | kFixed},
    {Kind::Label, 1, 21, 69},
    {Kind::Hud, 8, 52, 92},
    {Kind::Text, 55, 25, 85, 0, 1},
    {Kind::Number, kFp, 78, 85, 0, kRight | kFixed},
    {Kind::Text, 57, 78, 85, 0, 1},
    {Kind::Number, kMaxFp, 105, 85, 0, kRight | kFixed},
    {Kind::Label, 2, 21, 103},
    {Kind::Hud, 9, 52, 126},
    {Kind::Text, 56, 25, 119, 0, 1},
    {Kind::Number, kBp, 78, 119, 0, kRight | kFixed},
    {Kind::Hud, 6, 143, 140},
    {Kind::Text, 53, 155, 133, 10, 1},
};
// The level number has no right alignment, so it starts at x = 106 and a second digit extends to
// the right, where level_box makes its box wider.
constexpr Step kLevelSteps[] = {
    {Kind::Hud, 0, 61, 21},         {Kind::Text, 67, 16, 14, 0, 1},
    {Kind::Text, 68, 67, 14, 0, 1}, {Kind::Number, kLevel, 106, 14, 0, kFixed},
    {Kind::Label, 3, 137, 10},      {Kind::Label, 4, 137, 35},
};
// These two labels are drawn before the gauge, so its pieces come on top of them.
constexpr Step kGaugeLabelSteps[] = {
    {Kind::Label, 6, 130, 69},
    {Kind::Label, 5, 138, 60},
};

// kLevel has no case of its own and is answered by the default, as any unlisted value would be.
// kBp reads the maximum, so that row shows the player's total BP.
int32_t stat(PlayerStatsRecord p, int32_t which) {
  switch (which) {
    case kCoins:
      return p.coins();
    case kStarPoints:
      return p.star_points();
    case kPickups:
      return p.pickup_counter();
    case kHp:
      return p.hp();
    case kMaxHp:
      return p.max_hp();
    case kFp:
      return p.fp();
    case kMaxFp:
      return p.max_fp();
    case kBp:
      return p.max_bp();
    default:
      return p.level();
  }
}

// The index refers to the elements allocated by pause_stats_init. Position is set just before the
// draw, so an element can be reused within a frame.
void hud_at(guest::Rdram rdram, int32_t index, int32_t x, int32_t y) {
  const int32_t id = data::pause_stats_hud(rdram, index);
  call::hud_element_set_screen_pos(rdram, id, x, y);
  call::hud_element_draw_keep_scissor(rdram, id);
}
// The menu text number is first turned into a message id; tables in this window hold text numbers,
// not ids.
void text_at(guest::Rdram rdram, int32_t text, int32_t x, int32_t y, int32_t palette, int32_t flags) {
  call::msg_draw_immediate(rdram, static_cast<int32_t>(call::pause_get_menu_msg(rdram, text)), x, y, 255, palette,
                           flags);
}
void number_at(guest::Rdram rdram, int32_t value, int32_t x, int32_t y, int32_t palette, int32_t flags) {
  call::msg_draw_number_text(rdram, value, x, y, 1, palette, 255, flags);
}

void run(guest::Rdram rdram, std::span<const Step> steps, int32_t x0, int32_t y0) {
  // The record is fetched once for the whole list, and each Number step reads its value from it at
  // draw time.
  const PlayerStatsRecord p = player_stats(rdram);
  for (const Step& s : steps) {
    const int32_t x = x0 + s.x, y = y0 + s.y;
    switch (s.kind) {
      case Kind::Hud:
        hud_at(rdram, s.arg, x, y);
        break;
      case Kind::Text:
        text_at(rdram, s.arg, x, y, s.palette, s.flags);
        break;
      case Kind::Number:
        number_at(rdram, stat(p, s.arg), x, y, s.palette, s.flags);
        break;
      case Kind::Label:
        call::pause_draw_menu_label(rdram, s.arg, x, y);
        break;
    }
  }
}

// Hours and minutes as four digits, the colon drawn twice as the separator.
void play_time(guest::Rdram rdram, int32_t x0, int32_t y0) {
  // The time is capped first, so a longer play time stays at the maximum instead of running
  // through the digits again.
  const int32_t t = std::min<int32_t>(player_stats(rdram).play_time(), kPlayTimeMax);
  // At 60 counts a second, 3600 counts are a minute and 216000 an hour. Each digit is a quotient
  // less the part already shown by the digit to its left. For t = 5000000 the hours are 2 and 3 *
  // 1, that is 23, and the minutes are 138 - 6 * 23 = 0 and 1388 - 10 * 138 = 8, giving 23:08.
  const int32_t digits[4][2] = {{(t / 2160000) % 10, 237},
                                {t / 216000 - 10 * (t / 2160000), 246},
                                {t / 36000 - 6 * (t / 216000), 264},
                                {t / 3600 - 10 * (t / 36000), 273}};
  // Every digit is drawn separately at its own x, so the columns do not shift as the time changes.
  // The wider gap between 246 and 264 leaves room for the separator at 257.
  for (const auto& [digit, x] : digits)
    number_at(rdram, digit, x0 + x, y0 + 133, 10, kFixed);
  text_at(rdram, 58, x0 + 257, y0 + 132, 10, 1);
  text_at(rdram, 58, x0 + 257, y0 + 127, 10, 1);
}

void level_box(guest::Rdram rdram, int32_t x0, int32_t y0) {
  // A level of 10 or more needs one more digit, for which the box grows by 8 pixels.
  const int32_t width = player_stats(rdram).level() >= 10 ? 121 : 113;
  call::ui_box_render(rdram, 4, static_cast<int32_t>(data::kPauseStatsBoxStyle), x0 + 7, y0 + 12, 0, width, 17, 255, 0,
                      0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
}

void equipment(guest::Rdram rdram, int32_t x0, int32_t y0) {
  const PlayerStatsRecord p = player_stats(rdram);
  // The raw levels begin at -1, so the shift gives 0 for nothing owned and the clamp keeps the
  // index within the four entries of the tables below.
  const int32_t boots = std::clamp(p.boots_level() + 1, 0, 3), hammer = std::clamp(p.hammer_level() + 1, 0, 3);
  // Element 1 always stands for the boots and element 2 for the hammer; their script is replaced
  // on each draw, so a new level shows at once. Icon and text use the same index and must stay in
  // step in the tables.
  call::hud_element_change_script(rdram, data::pause_stats_hud(rdram, 1), data::pause_stats_boots_scripts(rdram, boots));
  hud_at(rdram, 1, x0 + 163, y0 + 29);
  text_at(rdram, data::pause_stats_boots_texts(rdram, boots), x0 + 176, y0 + 23, 0, 1);
  call::hud_element_change_script(rdram, data::pause_stats_hud(rdram, 2), data::pause_stats_hammer_scripts(rdram, hammer));
  hud_at(rdram, 2, x0 + 163, y0 + 54);
  text_at(rdram, data::pause_stats_hammer_texts(rdram, hammer), x0 + 176, y0 + 48, 0, 1);
}

// Eight pieces a bar, the eighth its end star: the filled ones first, the empty ones on
// from the same bar and place.
void gauge(guest::Rdram rdram, int32_t x0, int32_t y0) {
  const PlayerStatsRecord p = player_stats(rdram);
  const int32_t power = p.star_power();
  // A bar holds 256 units in 8 pieces of 32. Power 600 fills 2 * 8 + 88 / 32 = 18 pieces; with 3
  // bars the total is 24, so 6 are drawn empty. A part of less than 32 units is not shown.
  const int32_t filled = (power / 256) * 8 + (power % 256) / 32, total = p.star_power_bars() * 8;
  // One HUD element serves for the whole gauge: its script and place are changed before each piece
  // is drawn.
  const int32_t id = data::pause_stats_hud(rdram, 10);
  // The larger count is used, so filled pieces are drawn even if they exceed the player's bars.
  // With no power and no bars the loop does not run.
  for (int32_t c = 0; c < std::max(filled, total); ++c) {
    // Piece 18 of the example is place 2 of bar 2 and the first empty one.
    const int32_t bar = c / 8, place = c % 8;
    const bool full = c < filled, end = place == 7;
    // Full pieces take a script chosen by their bar, while empty ones share one script for the
    // small segments and one for the end star.
    const guest::addr_t script = end ? (full ? data::pause_stats_star_scripts(rdram, bar) : data::kEmptyLargeSegmentScript)
                                     : (full ? data::pause_stats_piece_scripts(rdram, bar) : data::kEmptySmallSegmentScript);
    call::hud_element_change_script(rdram, id, script);
    // Bars are 20 pixels apart. The star has a fixed offset in its bar, 2 pixels lower than the
    // small pieces, whose x offsets come from a table for places 0 to 6.
    if (end)
      call::hud_element_set_screen_pos(rdram, id, x0 + 152 + 20 * bar, y0 + 77);
    else
      call::hud_element_set_screen_pos(rdram, id, x0 + 140 + 20 * bar + data::pause_stats_piece_x(rdram, place), y0 + 75);
    // Piece 0 goes through the full draw call and the rest through the batched one, so the loop
    // has to start at 0.
    if (c == 0)
      call::hud_element_draw_keep_scissor(rdram, id);
    else
      call::hud_element_draw_batched(rdram, id);
  }
}

}  // namespace pause_stats_drawing

void pause_stats_draw_contents(guest::Rdram rdram, MenuPageDesc page, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                               int32_t) {
  using namespace pause_stats_drawing;
  // The order sets what lies on top: the level box must come before the level steps, or it would
  // cover the text and number inside it.
  run(rdram, kCounterSteps, x, y);
  play_time(rdram, x, y);
  level_box(rdram, x, y);
  run(rdram, kLevelSteps, x, y);
  equipment(rdram, x, y);
  run(rdram, kGaugeLabelSteps, x, y);
  gauge(rdram, x, y);
  // The cursor is placed just while this page is the current one, so that it does not take the
  // cursor from the tab bar or another page.
  if (data::pause_page_index(rdram) == kPauseStatsPage) {
    const PauseStatsEntry e = pause_stats_entries(rdram, page.selected());
    call::pause_set_cursor_pos(rdram, kPauseStatsWindow, x + e.x(), y + e.y());
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x80245980, pause_stats_draw_contents)

}  // namespace game
