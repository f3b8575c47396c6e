#include "program_stops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>

#include "road/road_battle_hud.h"
#include "road/road_cartridge.h"
#include "road/road_file_menu.h"
#include "road/road_messages.h"
#include "road/road_npcs.h"

namespace frontend::testing::program_road {

namespace {

// The logos' light-grey screen (the fill colour 0xE739 of 16-bit RGBA).
constexpr Colour kLightGrey = {231, 231, 231};
constexpr Colour kWhite = {255, 255, 255}, kBlack = {0, 0, 0};
// The title's prompt, which it draws only while it waits for a press.
constexpr Colour kTitlePrompt = {248, 240, 152};

// A colour under the file menu's question shade: black at alpha 140 over the screen.
constexpr Colour shaded(const Colour& c) {
  const auto under = [](uint8_t v) { return static_cast<uint8_t>(v * (255 - 140) / 255); };
  return {under(c[0]), under(c[1]), under(c[2])};
}

// The command wheel's base: its tint, blue, over the black below it.
constexpr Colour kWheelBase = {0, 91, 127};

// The place of the one stop named `name` among `stops`.
size_t place_of(const std::vector<Stop>& stops, const std::string& name) {
  const auto named = [&](const Stop& s) { return name == s.name; };
  const auto stop = std::find_if(stops.begin(), stops.end(), named);
  if (stop == stops.end())
    throw std::invalid_argument("the road has no stop named \"" + name + "\"");
  if (std::find_if(std::next(stop), stops.end(), named) != stops.end())
    throw std::invalid_argument("the road has more than one stop named \"" + name + "\"");
  return static_cast<size_t>(std::distance(stops.begin(), stop));
}

}  // namespace

std::vector<Stop> road_stops() {
  namespace road = guest::testing::road;
  const auto& logos = road::kLogoColours;
  const Colour floor = road::colour16(road::kRoomFloorTexel);
  const Colour title_logo = {road::kTitleLogoTexel[0], road::kTitleLogoTexel[1], road::kTitleLogoTexel[2]};
  const Colour top = road::colour16(road::kBackgroundTop), bottom = road::colour16(road::kBackgroundBottom);
  const Colour panel = road::colour16(road::kFilePanelTexel), chosen = road::colour16(road::kFilePanelHighlightTexel);
  const Colour grid = road::colour16(road::kNameGridTexel), glyph = road::colour16(road::kGlyphColour);
  const Colour cursor = {road::kFileMenuCursorTexel[0], road::kFileMenuCursorTexel[1], road::kFileMenuCursorTexel[2]};
  // The menu shows its pointer cursor only once its windows have come to rest, where it
  // takes input (its colour fades in over the frames after): a page that takes a press
  // shows it at the chosen item, where the layout puts it.
  const auto with_cursor = [&](std::vector<Probe> probes, int x, int y) {
    probes.push_back({x, y, cursor});
    return probes;
  };
  // The panels: the first and second panel's edges beside the gap between them, the
  // first's bottom edge over the third's title line.
  const road::ScreenBox first = road::file_panel_box(0), second = road::file_panel_box(1);
  const int right = first.x + first.width, middle = first.y + first.height / 2, base = first.y + first.height;
  const std::vector<Probe> panels = {{right - 1, middle, chosen},      {right, middle, top},
                                     {second.x - 1, middle, top},      {second.x, middle, panel},
                                     {first.x + 20, base - 1, chosen}, {first.x + 20, base, panel}};
  const Probe first_file_cursor{7, 32, cursor};  // beside the first panel's title line
  // The name page: the grid's left and right edges (on a line below its cells, which
  // stand out past its right edge), the first panel gone, nothing typed yet where the
  // name window draws the name's first letter.
  const road::ScreenBox names = road::kNameGridBox;
  const int row = names.y + names.height - 4;
  const Probe first_letter{103, 48, glyph};
  const std::vector<Probe> name_page = {{names.x - 1, row, bottom},
                                        {names.x, row, grid},
                                        {names.x + names.width - 1, row, grid},
                                        {names.x + names.width, row, bottom},
                                        {first.x + 20, middle, top}};
  std::vector<Probe> untyped = with_cursor(name_page, 37, 103);  // on the grid's first cell
  untyped.push_back({first_letter.x, first_letter.y, top});
  std::vector<Probe> typed = with_cursor(name_page, 37, 103);
  typed.push_back(first_letter);
  // The name's question under its shade, the cursor on its yes.
  const std::vector<Probe> named =
      with_cursor({{names.x - 1, row, shaded(bottom)}, {names.x, row, shaded(grid)}}, 144, 133);
  // The new file's result: the panels turned back in, the cursor hidden (black beside
  // the screen's left edge); then the main page again, its cursor back.
  std::vector<Probe> result = panels;
  result.push_back({first_file_cursor.x, first_file_cursor.y, kBlack});
  std::vector<Probe> main_page = panels;
  main_page.push_back(first_file_cursor);
  // The chosen file's panel with its title line, moved to the screen's middle (at
  // (90, 38), as the start question's layout puts it), its left and right edges; the
  // cursor on the question's yes.
  const std::vector<Probe> start_question =
      with_cursor({{89, 50, top}, {90, 50, chosen}, {229, 50, chosen}, {230, 50, top}}, 144, 155);
  return {
      {"logo 1", "road_program_logo_1", {{120, 80, logos[0]}, {16, 16, kLightGrey}}},
      {"logo 2", "road_program_logo_2", {{60, 100, logos[1]}, {16, 16, kLightGrey}}},
      {"logo 3", "road_program_logo_3", {{60, 75, logos[2]}, {16, 16, kLightGrey}}},
      {"the intro's room", "road_program_intro_room", {{130, 185, floor}, {190, 150, floor}}, "Start"},
      {"the title screen",
       "road_program_title",
       {{160, 70, title_logo},
        {160, 153, kTitlePrompt},
        {160, 200, kWhite},
        {30, 50, top},
        {30, 180, bottom},
        {310, 100, kBlack},
        {150, 230, kBlack}},
       "Start"},
      {"the file menu", "road_program_file_menu", main_page, "A Button"},
      {"the name page", "road_program_name_page", untyped, "A Button"},
      {"the name's first letter", "road_program_name_typed", typed, "Start"},
      {"the name's question", "road_program_name_question", named, "A Button"},
      {"the new file", "road_program_new_file", result, "A Button"},
      {"the file menu with the new file", "road_program_file_menu_again", main_page, "A Button"},
      {"the start question", "road_program_start_question", start_question, "A Button"},
      {"the file's room", "road_program_room", {{130, 185, floor}, {190, 150, floor}}},
  };
}

Stop road_stop(const std::string& name) {
  std::vector<Stop> stops = road_stops();
  return std::move(stops[place_of(stops, name)]);
}

std::vector<Stop> road_stops(const std::string& from, const std::string& to) {
  const std::vector<Stop> stops = road_stops();
  const size_t first = place_of(stops, from), last = place_of(stops, to);
  if (last < first)
    throw std::invalid_argument("the road's stop \"" + to + "\" comes before \"" + from + "\"");
  return {stops.begin() + static_cast<std::ptrdiff_t>(first), stops.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

std::string mismatch(const ScreenImage& screen, const Picture& picture, const Stop& stop) {
  for (const Probe& p : stop.probes) {
    const std::optional<Colour> seen = screen.at(picture.x(p.x), picture.y(p.y));
    if (!near(seen, p.colour))
      return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") shows " + describe(seen);
  }
  return {};
}

Stop battle_command_menu() {
  namespace road = guest::testing::road;
  const auto& jump = road::kJumpIconColour;
  return {"the battle's command menu",
          "road_program_battle_command_menu",
          {{125, 124, {jump[0], jump[1], jump[2]}},
           {40, 212, kWheelBase},
           {60, 165, road::colour16(road::kPlayerColour)},
           {205, 170, road::colour16(road::kEnemyColour)}}};
}

Stop room_with_its_status_bar() {
  namespace road = guest::testing::road;
  const auto& hp = road::kHpIconColour;
  Stop room = road_stop("the file's room");
  room.name = "the file's room with its status bar";
  room.file = "road_program_room_status_bar";
  room.probes.push_back({road::kHpIconCentreX, road::kHpIconCentreY, {hp[0], hp[1], hp[2]}});
  return room;
}

}  // namespace frontend::testing::program_road
