#pragma once

// The road from the logos through the file select into the room, as the program built
// for the tests shows it under Xvfb: the server's screen read straight from its
// frame-buffer file, the road's stops with the probes their pictures hold and the
// presses they wait for, and the pad's keys sent through the server and waited for in
// the game's controller reads.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/frame_views_aid.h"
#include "frontend/input_settings.h"
#include "game_picture.h"
#include "platform/testing/frame_views.h"
#include "road/road_cartridge.h"
#include "road/road_file_menu.h"
#include "road/road_messages.h"
#include "window_tools.h"

namespace frontend::testing::program_road {

namespace fs = std::filesystem;
using Colour = std::array<uint8_t, 3>;

inline constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
inline constexpr int kColourTolerance = 12;
// The game paces itself by retraces, not by the clock: eight times the console's rate
// takes it through the logos' ten seconds and the title's fade sooner. The stops that
// wait for a press wait at any rate; the title waits its 480 frames for one, at this
// rate two seconds.
inline constexpr int kRetraceRate = 480;

// A screen image in the XWD layout the server keeps (a big-endian header, then the
// colour map and the pixels): the pixel at (x, y), red, green, blue.
class ScreenImage {
 public:
  explicit ScreenImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() < 100 || word(4) != 7)  // the format's version
      return;
    const uint32_t header = word(0), colours = word(76);
    width_ = word(16);
    height_ = word(20);
    bits_ = word(44);
    line_ = word(48);
    lsb_first_ = word(28) == 0;
    masks_ = {word(56), word(60), word(64)};
    pixels_ = size_t{header} + size_t{colours} * 12;
    valid_ = bits_ == 32 && width_ > 0 && height_ > 0 && pixels_ + size_t{line_} * height_ <= bytes_.size();
  }

  bool valid() const { return valid_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  std::optional<Colour> at(int x, int y) const {
    if (!valid_ || x < 0 || y < 0 || static_cast<uint32_t>(x) >= width_ || static_cast<uint32_t>(y) >= height_)
      return std::nullopt;
    const uint8_t* p = bytes_.data() + pixels_ + size_t{line_} * static_cast<size_t>(y) + 4 * static_cast<size_t>(x);
    const uint32_t value = lsb_first_ ? (p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24)
                                      : (uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    Colour colour{};
    for (size_t c = 0; c < 3; ++c) {
      const uint32_t mask = masks_[c];
      if (mask == 0)
        return std::nullopt;
      colour[c] = static_cast<uint8_t>((value & mask) >> std::countr_zero(mask));
    }
    return colour;
  }

 private:
  uint32_t word(size_t at) const {
    return uint32_t{bytes_[at]} << 24 | bytes_[at + 1] << 16 | bytes_[at + 2] << 8 | bytes_[at + 3];
  }

  std::vector<uint8_t> bytes_;
  bool valid_ = false, lsb_first_ = true;
  uint32_t width_ = 0, height_ = 0, bits_ = 0, line_ = 0;
  std::array<uint32_t, 3> masks_{};
  size_t pixels_ = 0;
};

// The file's bytes, read in one piece.
inline std::vector<uint8_t> read_bytes(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  if (error)
    return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream stream(file, std::ios::binary);
  stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(stream.gcount()));
  return bytes;
}

// The server writes each picture the program presents into its memory while this test
// may be reading it: a read that spans the write holds the rows of the picture before
// above those of the new one (the logos' light grey over the intro's room, say, where
// the program went from one straight to the other). Two reads in a row that agree hold
// one picture; while the screen keeps changing the reads go on, until a deadline only a
// hang reaches, after which there is no picture.
template <class Read>
inline std::vector<uint8_t> settled_bytes(Read read) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<uint8_t> bytes = read();
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<uint8_t> again = read();
    if (again == bytes)
      return bytes;
    bytes = std::move(again);
  }
  return {};
}

inline ScreenImage read_screen(const fs::path& file) {
  return ScreenImage(settled_bytes([&] { return read_bytes(file); }));
}

inline bool near(const std::optional<Colour>& seen, const Colour& expected) {
  if (!seen)
    return false;
  for (size_t c = 0; c < 3; ++c) {
    if (std::abs(int{(*seen)[c]} - int{expected[c]}) > kColourTolerance)
      return false;
  }
  return true;
}

inline std::string describe(const std::optional<Colour>& colour) {
  if (!colour)
    return "nothing";
  return std::to_string((*colour)[0]) + ", " + std::to_string((*colour)[1]) + ", " + std::to_string((*colour)[2]);
}

// A game pixel a stop's picture shows in a colour.
struct Probe {
  int x, y;
  Colour colour;
};

// A stop of the road: every probe of its picture holds at once. A stop that waits for a
// press names it (a pad input of the program's, named as its settings name it): its key
// goes down once a picture shows the stop and up once a picture shows the next one.
struct Stop {
  const char* name;
  const char* file;  // of its picture, without the extension
  std::vector<Probe> probes;
  const char* press = nullptr;
};

// The logos' light-grey screen (the fill colour 0xE739 of 16-bit RGBA).
inline constexpr Colour kLightGrey = {231, 231, 231};
inline constexpr Colour kWhite = {255, 255, 255}, kBlack = {0, 0, 0};
// The title's prompt, which it draws only while it waits for a press.
inline constexpr Colour kTitlePrompt = {248, 240, 152};

// The pad input the program's settings name `name`.
inline const frontend::PadInput* pad_input(const std::string& name) {
  const auto input = std::find_if(frontend::kPadInputs.begin(), frontend::kPadInputs.end(),
                                  [&](const frontend::PadInput& i) { return name == i.name; });
  return input == frontend::kPadInputs.end() ? nullptr : &*input;
}

// The key the program binds to a pad input unless its settings say otherwise, as the X
// tools name it (SDL names the default keys as X does, a letter's in upper case).
inline std::string key_of(const frontend::PadInput& input) {
  std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(input.default_key));
  if (name.size() == 1)
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}

// A colour under the file menu's question shade: black at alpha 140 over the screen.
inline constexpr Colour shaded(const Colour& c) {
  const auto under = [](uint8_t v) { return static_cast<uint8_t>(v * (255 - 140) / 255); };
  return {under(c[0]), under(c[1]), under(c[2])};
}

// The stops the program reaches on the road's cartridge, in order: each logo, uncovered,
// inside its rectangle (away from the screen's centre, where the pointer starts), on the
// light-grey screen (a corner no logo covers); then the intro's first chapter, whose room
// (the road's, on this cartridge) shows its floor model's texture; then, Start having
// skipped the intro, the title screen: the logo, the text and the background's two
// halves in their colours, black where the background leaves the screen open. The game
// holds each logo for a moment only (about a second at the console's rate, an eighth of
// one at the test's) whatever the renderer does, so a program still building its
// pipelines on a busy machine may show a logo too late to be seen; the intro's room
// stays until a press skips it, so the program shows it however slowly it starts, and
// the title waits 480 of the game's frames for a press before it times out, its prompt
// blinking while it waits (drawn in the prompt's colour over the title's full image).
//
// Start on the title opens the file select, and the road plays its menu as a player
// would, each press once the page it is meant for takes input (its windows at rest and
// the menu's pointer cursor shown): the file panels turned in (each edge where the
// layout puts it), the first one, empty, highlighted; A opens the name page (the name
// grid slid in, the panels gone); A types the letter under the cursor (the name's first
// letter drawn); Start ends the name, and the question comes in under its shade; A
// answers yes, and the new file's result shows over the panels turned back in; A closes
// it, A asks to start the file (its panel moved to the middle above the question), and A
// starts it: the file's room, its floor under the player. The result shows no cursor:
// its A goes in once the panels have come to rest, which the picture shows a frame
// before the menu takes input, and several after the game drew it.
inline std::vector<Stop> road_stops() {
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

// The screen as its probes see it: empty when every probe holds, else what the first
// one that does not sees.
inline std::string mismatch(const ScreenImage& screen, const Picture& picture, const Stop& stop) {
  for (const Probe& p : stop.probes) {
    const std::optional<Colour> seen = screen.at(picture.x(p.x), picture.y(p.y));
    if (!near(seen, p.colour))
      return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") shows " + describe(seen);
  }
  return {};
}

// A pad input's key, down or up, through the X server, and then the wait until the
// game's controller reads (the program's frame view "game pad") hold its button, or no
// longer do. The game reads the controller more often than it steps, so the key stays
// down until the picture shows that the step took the press; once up, it stays up until
// two more steps are done (the program's view "game steps"), the second of which began
// after the read of the release, so that a next press of the same key is one the step
// sees as new. Empty when the reads (and the steps) took it; else what they showed last.
inline std::string send_key(const fs::path& views, const frontend::PadInput& input, bool down) {
  const std::string key = key_of(input);
  xdotool({down ? "keydown" : "keyup", key});
  platform::gui::FrameView seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  if (!platform::testing::wait_for_frame_view(
          views, frontend::kGamePadView,
          [&](const platform::gui::FrameView& view) {
            const std::string buttons = view.value("buttons");
            return !buttons.empty() && ((std::stoul(buttons, nullptr, 16) & input.mask) != 0) == down;
          },
          deadline, seen))
    return std::string("the game's controller reads never ") + (down ? "held " : "let go of ") + input.name + " (key " +
           key + "); last seen " + platform::testing::describe(seen);
  if (down)
    return {};
  const auto steps = [](const platform::gui::FrameView& view) {
    const std::string shown = view.value("steps");
    return shown.empty() ? uint64_t{0} : std::stoull(shown);
  };
  platform::gui::FrameView before;
  const uint64_t done = platform::testing::read_frame_view(views, frontend::kGameStepsView, before) ? steps(before) : 0;
  if (platform::testing::wait_for_frame_view(
          views, frontend::kGameStepsView,
          [&](const platform::gui::FrameView& view) { return steps(view) >= done + 2; }, deadline, seen))
    return {};
  return "the game took no two steps after its controller reads let go of " + std::string(input.name) + "; last seen " +
         platform::testing::describe(seen);
}

}  // namespace frontend::testing::program_road
