// The pause menu's pages on the road: from the room, Start opens the pause menu, whose
// tabs stand for the pages with data to show; the road goes through the pages behind the
// shown tabs, each opened with A, its data from the cartridge on its picture, its cursor
// moved as the pad says and left with B (the partner page and the collection twice,
// drawn as the first time); Start closes the menu, and the field runs again.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

#include "calls/game_states.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_data/ui_windows.h"
#include "game_states/npc_record.h"
#include "game_states/state_pause.h"
#include "pause_file_menus/pause_badges.h"
#include "pause_file_menus/pause_items.h"
#include "pause_file_menus/pause_map.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_roster.h"
#include "pause_file_menus/pause_stats.h"
#include "pause_file_menus/pause_tabs.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "player_data/partner_state.h"
#include "road/road_battle_moves.h"
#include "road/road_messages.h"
#include "road/road_npcs.h"
#include "road/road_partner.h"
#include "road/road_pause_menu.h"
#include "road/road_pause_pages.h"
#include "road_field_stops.h"

namespace game {
namespace road_pause_pages_test {
namespace {

using namespace road_test;
namespace road_data = guest::testing::road;

// A page of the pause menu as the road goes through it: the stick (or R) chooses its
// tab, A opens the page, whose window shows with the page's data from the cartridge; the
// page's cursor moves (or its choice is made) as the pad says, and B goes back to the
// tab bar. Each step is held once the menu's state shows it, so that the picture and the
// values behind it are read while it stands.
struct PageRoad {
  const char* name;
  int32_t tab;
  int32_t window;             // the page's content window
  std::vector<Probe> probes;  // the page's picture: its boxes in their colours
  // The text the page's input asks the help box for as the page opens, which the road
  // checks or the page's picture shows; 0: none it looks at.
  int32_t help = 0;
  // The page's data as it opens, checked.
  std::function<void(uint8_t*)> opened;
  // The pad's move on the page, and the cursor after it.
  PadInput move;
  std::function<bool(uint8_t*)> moved;
  std::function<void(uint8_t*)> after_move;
  // What then follows from the move with the pad let go; none: nothing to wait for.
  std::function<bool(uint8_t*)> then = nullptr;
  // The page's picture after the move, where it differs; none: the picture as it opens.
  std::vector<Probe> moved_probes = {};
  // The picture once what follows the move has come, where the stop checks one.
  std::vector<Probe> then_probes = {};
  // The name its pictures are kept under (road_pictures/), or none.
  const char* picture = nullptr;
  // Whether the tab bar reaches the page's tab backward (Z) rather than forward (R).
  bool backward = false;
};

// Whether a window is up and still: in use, shown and out of its transitions.
bool window_settled(uint8_t* rdram, int32_t window) {
  const UiWindow w = ui_windows(rdram, window);
  return (w.flags() & (WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION)) == WINDOW_FLAG_IN_USE;
}

// Whether a window is shown and in its opening transition.
bool window_opening(uint8_t* rdram, int32_t window) {
  const UiWindow w = ui_windows(rdram, window);
  return (w.flags() & (WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION)) ==
         (WINDOW_FLAG_IN_USE | WINDOW_FLAG_TRANSITION);
}

// A colour darkened by 128 of 255, as the pages draw what is not chosen.
Colour half_dark(const Colour& c) { return over(kBlack, 128, c); }

// The partner page as its window's drawing places it, from the carousel window's corner
// (x, y): the one partner, in front, its figure (its own sprite, 48 texels high at scale
// 1, turned upright from its feet at (x + 64, y + 101)); the portrait strip from (x + 130,
// y + 24) to (x + 280, y + 129); the frame's band at (x + 122, y + 16), 166 x 121, over
// the portrait's edge; the partner's name, centred in its window (on the label the page
// draws at (18, 158) while the carousel has the focus), font 0's glyphs 9 apart from one
// pixel down; the heading, the menu's text of it in font 1's glyphs from (12, 1) in its
// window, on the window's box, glyph by glyph; and the heading's icon at (17, 16) in its
// window.
std::vector<Probe> partner_page_probes(bool choosing) {
  const uint32_t x = road_data::kPausePartnerBox.x, y = road_data::kPausePartnerBox.y;
  const Colour portrait = colour16(road_data::kPausePortraitTexel), frame = colour16(road_data::kPauseListBoxTexel),
               glyph = colour16(road_data::kGlyphColour), label = colour16(road_data::kPauseLabelTexel);
  const road_data::ScreenBox name = road_data::kPausePartnerNameBox, heading_icon = road_data::kPausePartnerIconBox;
  const uint32_t name_length = static_cast<uint32_t>(std::string_view(road_data::kRoadPartnerName).size());
  const uint32_t name_x = x + name.x + ((name.width - road_data::kGlyphAdvance * name_length) >> 1);
  const uint32_t name_y = y + name.y + 1;
  std::vector<Probe> probes = {{x + 64, y + 101 - road_data::kSpriteHeight / 2, colour16(road_data::kPartnerColour)},
                               {x + 64, y + 101 - road_data::kSpriteHeight + 2, colour16(road_data::kPartnerColour)},
                               {x + 131, y + 25, portrait},
                               {x + 205, y + 76, portrait},
                               {x + 279, y + 128, portrait},
                               {x + 205, y + 16, frame},
                               {x + 122, y + 76, frame},
                               {x + 287, y + 76, frame},
                               {x + 205, y + 136, frame},
                               {name_x + 7, name_y + 7, glyph},
                               {name_x + road_data::kGlyphAdvance * (name_length - 1) + 7, name_y + 7, glyph},
                               {x + heading_icon.x + 17, y + heading_icon.y + 16, rgb(road_data::kPauseIconTexel)}};
  const road_data::ScreenBox heading = road_data::kPausePartnerHeadingBox;
  const std::vector<Probe> heading_text =
      text_probes(road_data::kPausePartnerHeading.text, x + heading.x + 12, y + heading.y + 1, kNameGlyphInside,
                  colour16(road_data::kPauseTextBoxTexel));
  probes.insert(probes.end(), heading_text.begin(), heading_text.end());
  if (choosing) {
    probes.push_back({20, 166, label});
    probes.push_back({name_x + road_data::kGlyphAdvance * name_length + 8, name_y + 7, label});
  }
  return probes;
}

// The move list's box on the screen.
road_data::ScreenBox partner_moves_box() {
  const road_data::ScreenBox w = road_data::kPausePartnerBox, m = road_data::kPausePartnerMovesBox;
  return {w.x + m.x, w.y + m.y, m.width, m.height};
}

// The partner page with the move list open: the page as it draws itself with the list
// focused, but where the list covers it.
std::vector<Probe> partner_page_under_moves_probes() {
  const road_data::ScreenBox box = partner_moves_box();
  std::vector<Probe> out;
  std::ranges::copy_if(partner_page_probes(false), std::back_inserter(out), [&](const Probe& p) {
    return static_cast<int32_t>(p.x) < box.x || static_cast<int32_t>(p.x) >= box.x + box.width ||
           static_cast<int32_t>(p.y) < box.y || static_cast<int32_t>(p.y) >= box.y + box.height;
  });
  return out;
}

// The move list once A has opened it, from its window's corner (x, y): its box; each row
// 13 pixels below the one before, its move's name from (x + 21, y + 22) in the style that
// draws font 1's smaller glyphs, glyph by glyph, and its icon at (x + 12, y + 28); the
// second move's cost, its digit ending at (x + 125, y + 22 + 13) and its FP icon at
// (x + 134, y + 29 + 13); and the page below it, where the list leaves it showing.
std::vector<Probe> partner_moves_probes() {
  const road_data::ScreenBox list = partner_moves_box();
  const uint32_t x = static_cast<uint32_t>(list.x), y = static_cast<uint32_t>(list.y);
  const Colour icon = rgb(road_data::kPauseIconTexel), glyph = colour16(road_data::kGlyphColour),
               box = colour16(road_data::kPauseMoveBoxTexel);
  std::vector<Probe> probes = {{x + 145, y + 4, box}};
  for (uint32_t row = 0; row < std::size(road_data::kPartnerListedMoves); ++row) {
    const std::vector<Probe> name = text_probes(road_data::battle_move_text(road_data::kPartnerListedMoves[row]).name,
                                                x + 21, y + 22 + 13 * row, kNameGlyphInside, box);
    probes.insert(probes.end(), name.begin(), name.end());
    probes.push_back({x + 12, y + 28 + 13 * row, icon});
  }
  probes.push_back({x + 125 - 4, y + 22 + 13 + 2, glyph});
  probes.push_back({x + 134, y + 29 + 13, icon});
  const std::vector<Probe> page = partner_page_under_moves_probes();
  probes.insert(probes.end(), page.begin(), page.end());
  return probes;
}

// The partner page's road: its picture and data as it opens, A opening the move list,
// whose rows list the partner's first move and the one three after it, the cursor on the
// first, and the list's picture once it has come.
PageRoad partner_page_road(const char* name, const char* picture, bool backward) {
  return {
      .name = name,
      .tab = 3,
      .window = kPausePartnerWindow,
      .probes = partner_page_probes(true),
      .help = road_data::road_partner_help_message(),
      .opened =
          [](uint8_t* rdram) {
            EXPECT_EQ(data::pause_partner_count(rdram), 1) << "not the one partner who joined";
            const int32_t slot = data::pause_partner_slots(rdram, 0);
            EXPECT_EQ(data::pause_partner_ids(rdram, slot), road_data::kRoadPartner);
            EXPECT_EQ(data::pause_partner_selected(rdram), 0);
            EXPECT_GE(data::pause_partner_sprites(rdram, slot), 0) << "the partner has no sprite";
            EXPECT_EQ(data::pause_partner_portrait_cached(rdram, 0), slot) << "the partner's portrait was not read";
            EXPECT_EQ(data::pause_partner_first_move(rdram, slot), road_data::kPartnerListedMoves[0]);
            EXPECT_EQ(data::pause_help_msg(rdram), static_cast<uint32_t>(road_data::road_partner_help_message()))
                << "the help box does not show the partner's help";
          },
      // A opens the partner's move list.
      .move = {.buttons = kAButton},
      .moved = [](uint8_t* rdram) { return data::pause_partner_focus(rdram) == kPausePartnerMoveList; },
      .after_move = [](uint8_t* rdram) { EXPECT_EQ(data::pause_partner_move_row(rdram), 0); },
      .then =
          [](uint8_t* rdram) {
            const UiWindow moves = ui_windows(rdram, kPausePartnerMoveWindow);
            return window_settled(rdram, kPausePartnerMoveWindow) &&
                   data::pause_cursor_target_x(rdram) == ui_windows(rdram, kPausePartnerWindow).x() + moves.x() - 2 &&
                   data::pause_help_msg(rdram) ==
                       static_cast<uint32_t>(road_data::battle_move_help_message(road_data::kPartnerListedMoves[0]));
          },
      .moved_probes = partner_page_under_moves_probes(),
      .then_probes = partner_moves_probes(),
      .picture = picture,
      .backward = backward};
}

// The collection as its window's drawing places it, from the window's corner (x, y):
// the backdrop from (x + 15, y + 22) to (x + 271, y + 132); the seven figures, none
// collected, black half-transparent silhouettes of the talker's sprite turned upright at
// 0.9 of its size from their feet at (x + 22, y + 77) and their places, over the
// backdrop; the frame's band at (x + 7, y + 14), 272 x 126; and the menu's text of a
// figure not yet collected, in font 0's glyphs on the text box, glyph by glyph, as the
// title, centred in its window from one pixel down, and in the help box at (20, 180),
// from 10 in.
std::vector<Probe> collection_probes() {
  const uint32_t x = road_data::kPauseRosterBox.x, y = road_data::kPauseRosterBox.y;
  const Colour backdrop = colour16(road_data::kPauseRosterBackdropTexel),
               frame = colour16(road_data::kPauseRosterBoxTexel);
  std::vector<Probe> probes = {{x + 16, y + 23, backdrop}, {x + 270, y + 131, backdrop}, {x + 140, y + 14, frame},
                               {x + 7, y + 77, frame},     {x + 278, y + 77, frame},     {x + 140, y + 139, frame}};
  const uint32_t feet = y + 77 + road_data::kPauseRosterPlaceY;
  for (int32_t e = 0; e < kPauseRosterFigures; ++e) {
    const uint32_t place = x + 22 + static_cast<uint32_t>(road_data::pause_roster_place_x(e));
    probes.push_back({place, feet - road_data::kSpriteHeight * 9 / 20, half_dark(backdrop)});
    probes.push_back({place + 17, feet - road_data::kSpriteHeight * 9 / 20, backdrop});
  }
  const road_data::ScreenBox title = road_data::kPauseRosterTitleBox;
  const std::string_view not_collected = road_data::kPauseNotCollected.text;
  const uint32_t width = road_data::kGlyphAdvance * static_cast<uint32_t>(not_collected.size());
  const Colour text_box = colour16(road_data::kPauseTextBoxTexel);
  for (const std::vector<Probe>& text : {text_probes(not_collected, x + title.x + ((title.width - width) >> 1),
                                                     y + title.y + 1, kTextGlyphInside, text_box),
                                         text_probes(not_collected, 30, 180, kTextGlyphInside, text_box)})
    probes.insert(probes.end(), text.begin(), text.end());
  return probes;
}

// The collection's road: its picture and data as it opens, and the stick moving its
// cursor to the next figure (back to the first when the page comes again, the cursor
// where the first visit left it).
PageRoad collection_page_road(const char* name, const char* picture, bool again) {
  const int32_t to = again ? 0 : 1;
  return {.name = name,
          .tab = 4,
          .window = kPauseRosterWindow,
          .probes = collection_probes(),
          .help = road_data::kPauseNotCollected.id,
          .opened =
              [](uint8_t* rdram) {
                EXPECT_EQ(data::pause_roster_count(rdram), kPauseRosterFigures);
                for (int32_t f = 0; f < kPauseRosterFigures; ++f)
                  EXPECT_GE(data::pause_roster_sprites(rdram, f), 0) << "figure " << f << " has no sprite";
                EXPECT_EQ(data::pause_help_msg(rdram), static_cast<uint32_t>(road_data::kPauseNotCollected.id))
                    << "the help box does not show the text of a figure not yet collected";
              },
          .move = {.x = again ? -1.0f : 1.0f},
          .moved = [to](uint8_t* rdram) { return pause_page(rdram, kPauseCollectionPage).col() == to; },
          .after_move =
              [to](uint8_t* rdram) {
                EXPECT_EQ(pause_page(rdram, kPauseCollectionPage).selected(), road_data::kPauseRosterCells[to]);
              },
          .picture = picture,
          .backward = again};
}

// The stats page: the level's box, the level's icon beside it and the boots' icon; the
// stick moves the cursor to the second entry, and the pointer is then sent to that
// entry's place.
PageRoad stats_page_road() {
  const Colour icon = rgb(road_data::kPauseIconTexel);
  return {.name = "the stats page",
          .tab = 0,
          .window = kPauseStatsWindow,
          .probes = {{120, 66, colour16(road_data::kPauseStatsBoxTexel)}, {71, 61, icon}, {173, 69, icon}},
          .opened =
              [](uint8_t* rdram) {
                EXPECT_EQ(pause_page(rdram, kPauseStatsPage).selected(), road_data::kPauseStatsCells[0]);
                EXPECT_EQ(player_stats(rdram).level(), 1) << "not a new game's player";
              },
          .move = {.x = 1.0f},
          .moved = [](uint8_t* rdram) { return pause_page(rdram, kPauseStatsPage).col() == 1; },
          .after_move =
              [](uint8_t* rdram) {
                EXPECT_EQ(pause_page(rdram, kPauseStatsPage).selected(), road_data::kPauseStatsCells[1]);
              },
          .then =
              [](uint8_t* rdram) {
                const UiWindow w = ui_windows(rdram, kPauseStatsWindow);
                return data::pause_cursor_target_x(rdram) == w.x() + pause_stats_entries(rdram, 1).x();
              }};
}

// The badge and item pages: a list's box and its kinds' box; the stick moves the cursor
// down to the list's second kind (a kind box not chosen is drawn darkened and moved
// aside: the first kind's box at (60, 60) then shows darkened). The badge page lists the
// room's badge among the owned badges and nothing among the equipped ones; the item page
// the room's key item, then the room's item.
PageRoad list_page_road(const char* name, int32_t tab, int32_t window, std::function<void(uint8_t*)> opened,
                        std::function<bool(uint8_t*)> moved, std::function<void(uint8_t*)> after_move) {
  const Colour list_box = colour16(road_data::kPauseListBoxTexel), kind_box = colour16(road_data::kPauseKindBoxTexel);
  return {.name = name,
          .tab = tab,
          .window = window,
          .probes = {{200, 100, list_box}, {60, 60, kind_box}},
          .opened = std::move(opened),
          .move = {.y = -1.0f},
          .moved = std::move(moved),
          .after_move = std::move(after_move),
          .moved_probes = {{200, 100, list_box}, {60, 60, half_dark(kind_box)}}};
}

std::vector<PageRoad> page_roads() {
  return {
      stats_page_road(),
      list_page_road(
          "the badge page", 1, kPauseBadgeWindow,
          [](uint8_t* rdram) {
            EXPECT_EQ(data::pause_badge_count(rdram), 1);
            EXPECT_EQ(data::pause_badge_list(rdram, 0), road_data::kRoadBadge) << "the room's badge is not listed";
            EXPECT_EQ(data::pause_badge_focus(rdram), 0);
          },
          [](uint8_t* rdram) { return data::pause_badge_kind(rdram) == 1; },
          [](uint8_t* rdram) {
            EXPECT_EQ(data::pause_badge_list(rdram, 0), kListNoEntry) << "a badge is equipped";
            EXPECT_EQ(data::pause_badge_count(rdram), 1);
          }),
      list_page_road(
          "the item page", 2, kPauseItemWindow,
          [](uint8_t* rdram) {
            EXPECT_EQ(data::pause_item_kind(rdram), 0);
            EXPECT_EQ(data::pause_item_list(rdram, 0), road_data::kRoadKeyItem) << "the room's key item is not listed";
          },
          [](uint8_t* rdram) { return data::pause_item_kind(rdram) == 1; },
          [](uint8_t* rdram) {
            EXPECT_EQ(data::pause_item_list(rdram, 0), road_data::kRoadItem) << "the room's item is not listed";
            EXPECT_EQ(data::pause_item_count(rdram), 1);
          }),
      partner_page_road("the partner page", "partner_page", false),
      collection_page_road("the collection page", "collection_page", false),
      {.name = "the map page",
       .tab = 5,
       .window = testing::kPauseMapWindow,
       .probes = {{150, 120, colour16(road_data::kPauseMapBoxTexel)}},
       .opened =
           [](uint8_t* rdram) {
             EXPECT_EQ(data::pause_map_selected(rdram), -1);
             EXPECT_GT(data::pause_map_hud(rdram), 0);
           },
       .move = {.x = 1.0f},
       .moved = [](uint8_t* rdram) { return data::pause_map_cursor_x(rdram) > 2.0f; },
       .after_move = [](uint8_t*) {}},
      // Back through the tabs, the collection and the partner page come again, drawn as
      // the first time.
      collection_page_road("the collection page on a second visit", "collection_page_again", true),
      partner_page_road("the partner page on a second visit", "partner_page_again", true),
  };
}

// A stop in the pause menu: its condition met in a frame whose buttons press nothing, so
// that the held frame, once let go, does not act on the presses that led to it.
Stop menu_stop(const std::string& name, std::function<bool(uint8_t*)> reached, std::vector<Probe> probes = {},
               const char* picture = nullptr) {
  return {.name = name,
          .function = call::state_step_pause_menu.address,
          .reached =
              [reached = std::move(reached)](uint8_t* rdram) {
                const GameStatusRecord status = game_status(rdram);
                return status.buttons_pressed(0) == 0 && status.buttons_repeat(0) == 0 && reached(rdram);
              },
          .probes = std::move(probes),
          .picture = picture != nullptr ? picture : ""};
}

class GameRoadPausePages : public FieldRoadTest {
 protected:
  bool partner_out_and_idle();
  bool pause_opened();
  bool page(const PageRoad& p);
  void pause_road(const std::string& pictures);

  // Whether the road presses A at a page's tab while the page's window opens there, and
  // holds the menu's step once A has entered the page until the window has opened: the
  // window opens frame by frame under the held step, as it does while a state is saved
  // and loaded there.
  bool hold_while_the_window_opens = false;
};
using GameRoadPausePagesStates = StatesAtEveryStop<GameRoadPausePages>;

// The partner who joined in the room's main script out of the player and idle, the stick
// let go, before Start opens the menu.
bool GameRoadPausePages::partner_out_and_idle() {
  constexpr int32_t kPartnerNpcId = -4;
  road().pad.feed(nothing_held);
  return reach({.name = "the partner out of the player, idle",
                .function = call::state_step_field.address,
                .reached = [](uint8_t* rdram) {
                  return player_stats(rdram).current_partner() == road_data::kRoadPartner &&
                         !find_npc_by_id_or_null(rdram, kPartnerNpcId).is_null() &&
                         data::partner_command(rdram) == kPartnerCommandIdle;
                }});
}

// Opened, the pause menu's overlay's section is bound by its descriptor, and the pages'
// inits enabled every page with data to show: their tabs stand in a row from the right,
// 45 pixels apart; the partner page's too, the road's partner having joined.
bool GameRoadPausePages::pause_opened() {
  if (!open_pause("the pause menu"))
    return false;
  SCOPED_TRACE("the pause menu");
  EXPECT_TRUE(bound_to(kPauseMenuSection.value, road_data::segment(road_data::Segment::kPauseMenu)))
      << "the pause menu's descriptor did not bind its section";
  for (int32_t k = 0; k < kPauseTabs; ++k) {
    SCOPED_TRACE("tab " + std::to_string(k));
    const UiWindow tab = ui_windows(rdram(), kPauseFirstTabWindow + k);
    EXPECT_EQ(pause_page(rdram(), k + 1).enabled(), road_data::kPauseTabShown[k] ? 1 : 0);
    if (!road_data::kPauseTabShown[k]) {
      EXPECT_NE(tab.flags() & WINDOW_FLAG_HIDDEN, 0u);
      continue;
    }
    EXPECT_EQ(tab.flags() & (WINDOW_FLAG_IN_USE | WINDOW_FLAG_DISABLED), WINDOW_FLAG_IN_USE);
    EXPECT_EQ(tab.x(), 14 + 45 * road_data::pause_tab_slot(k));
  }
  return true;
}

// R (or Z, backward) takes the tab bar to the page's tab; A enters the page, whose
// window then opens; the pad's move moves the page's cursor; what follows the move
// comes; B goes back to the tab bar.
bool GameRoadPausePages::page(const PageRoad& p) {
  SCOPED_TRACE(p.name);
  const int32_t tab = p.tab;
  const bool on_the_tab = tab == pause_page(rdram(), kPauseTabBar).col();
  if (!press_until(menu_stop("the tab bar on " + std::string(p.name) + "'s tab",
                             [tab](uint8_t* rdram) {
                               return data::pause_page_index(rdram) == kPauseTabBar &&
                                      pause_page(rdram, kPauseTabBar).col() == tab;
                             }),
                   {.buttons = static_cast<uint16_t>(on_the_tab   ? 0
                                                     : p.backward ? kZButton
                                                                  : kRButton)}))
    return false;
  const int32_t window = p.window;
  if (hold_while_the_window_opens &&
      !press_until(menu_stop(std::string(p.name) + "'s window opening at its tab",
                             [window](uint8_t* rdram) { return window_opening(rdram, window); })))
    return false;
  const int32_t page_index = data::pause_tab_pages(rdram(), tab);
  if (!press_until(menu_stop("A on " + std::string(p.name) + "'s tab",
                             [page_index](uint8_t* rdram) { return data::pause_page_index(rdram) == page_index; }),
                   {.buttons = kAButton}))
    return false;
  if (hold_while_the_window_opens &&
      !watch_until(std::string(p.name) + "'s window opened under the held step",
                   [window](uint8_t* rdram) { return window_settled(rdram, window); }))
    return false;
  // The page's input asks for its help at each step of the menu, which takes it into the
  // help box at the step after: the window may stand before the input has run twice, or
  // at all.
  const uint32_t help = static_cast<uint32_t>(p.help);
  const auto help_shown = [help](uint8_t* rdram) { return help == 0 || data::pause_help_shown_msg(rdram) == help; };
  if (!press_until(menu_stop(
          p.name, [window, help_shown](uint8_t* rdram) { return window_settled(rdram, window) && help_shown(rdram); },
          p.probes, p.picture)))
    return false;
  p.opened(rdram());
  const bool help_drawn = p.moved_probes.empty();
  if (!press_until(menu_stop(
                       std::string(p.name) + " after its cursor's move",
                       [moved = p.moved, help_drawn, help_shown](uint8_t* rdram) {
                         return moved(rdram) && (!help_drawn || help_shown(rdram));
                       },
                       help_drawn ? p.probes : p.moved_probes),
                   p.move))
    return false;
  p.after_move(rdram());
  const std::string then_picture = p.picture != nullptr ? std::string(p.picture) + "_moved" : "";
  if (p.then && !press_until(menu_stop(std::string(p.name) + " once its cursor's move is drawn", p.then, p.then_probes,
                                       p.picture != nullptr ? then_picture.c_str() : nullptr)))
    return false;
  return press_until(menu_stop("the tab bar again from " + std::string(p.name),
                               [](uint8_t* rdram) { return data::pause_page_index(rdram) == kPauseTabBar; }),
                     {.buttons = kBButton});
}

void GameRoadPausePages::pause_road(const std::string& pictures) {
  run_road(pictures, [this] {
    if (!into_the_room() || !partner_out_and_idle() || !pause_opened())
      return;
    for (const PageRoad& p : page_roads()) {
      if (!page(p))
        return;
    }
    if (!::testing::Test::HasFailure())
      close_pause("the field after the pause");
  });
}

TEST_F(GameRoadPausePages, FromTheRoomThePauseMenusPagesOpenAndCloseAndTheFieldRunsAgain) { pause_road("pause"); }

// Entered while its window opens and held until the window has opened, a page stands
// before the menu's step has run its input: the road goes on to the partner page, whose
// help is the partner's, and to the collection, whose picture shows its help.
TEST_F(GameRoadPausePages, APageWhoseWindowOpenedUnderAHeldStepShowsItsHelp) {
  hold_while_the_window_opens = true;
  run_road("pause_held", [this] {
    if (!into_the_room() || !partner_out_and_idle() || !pause_opened())
      return;
    for (const PageRoad& p : {partner_page_road("the partner page", nullptr, false),
                              collection_page_road("the collection page", nullptr, false)}) {
      if (!page(p))
        return;
    }
  });
}

TEST_F(GameRoadPausePagesStates, FromTheRoomThePauseMenusPagesOpenAndCloseAndTheFieldRunsAgain) {
  pause_road("pause_states");
}

}  // namespace
}  // namespace road_pause_pages_test
}  // namespace game
