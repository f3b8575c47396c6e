// The road from the game's entry through the logos and the title screen into the file
// select: each logo held uncovered, the title with its song, the file menu as it opens;
// the menu left for the title and entered again, which draws as the first time; and a
// new file named, copied onto the second slot twice and that copy deleted, each through
// its question and result, then started into the road's room.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "calls/game_states.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "game_data/ui_windows.h"
#include "game_states/state_file_select.h"
#include "game_states/state_logos.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus_testing/file_menu_data.h"
#include "pause_file_menus_testing/flash_reader.h"
#include "road/road_file_menu.h"
#include "road/road_file_menu_windows.h"
#include "road/road_messages.h"
#include "road_fixture.h"
#include "road_title_stops.h"
#include "road_where.h"

namespace game {
namespace road_title_file_select_test {
namespace {

using namespace road_test;
using namespace guest::testing::road;
using game::testing::FlashReader;

class GameRoadTitleAndFileSelect : public RoadTest {
 protected:
  bool logos_and_title();
  bool file_select();
  bool file_menu_left_and_entered_again();
  bool new_file_named();
  bool file_copied_and_deleted();
  bool new_file_started();
  void file_menu_again_road(const std::string& pictures);
  void new_file_road(const std::string& pictures);

  // The copy's panel and save, after a copy onto the second slot: the file's name and
  // the original's save; its save's count, newer than `count_before` where one is given.
  std::optional<uint32_t> copied(const std::string& what, std::optional<uint32_t> count_before);
};
using GameRoadTitleAndFileSelectStates = StatesAtEveryStop<GameRoadTitleAndFileSelect>;

constexpr int32_t kCopySlot = 1;

// Whether the file menu's windows are at rest.
bool settled(uint8_t* rdram) { return data::menu_frame_counter(rdram) < 0 && !filemenu_windows_in_transition(rdram); }

// The file menu as it opens: the first file's panel highlighted, the others not, the
// title's background between them.
Stop file_menu_opened(const std::string& name) {
  const auto centre = [](int32_t k) {
    return std::pair{static_cast<uint32_t>(testing::file_panel_x(k) + testing::kFilePanelWidth / 2),
                     static_cast<uint32_t>(testing::file_panel_y(k) + testing::kFilePanelHeight / 2)};
  };
  const uint32_t between =
      static_cast<uint32_t>(testing::file_panel_x(0) + testing::kFilePanelWidth + testing::file_panel_x(1)) / 2;
  return {.name = name,
          .function = call::state_step_file_select.address,
          .reached =
              [](uint8_t* rdram) {
                return settled(rdram) && data::filemenu_current_page(rdram) == kFileMenuMainPage &&
                       data::save_file_present(rdram, kRoadFileSlot) == 0;
              },
          .probes = {{centre(0).first, centre(0).second, colour16(kFilePanelHighlightTexel)},
                     {centre(1).first, centre(1).second, colour16(kFilePanelTexel)},
                     {centre(3).first, centre(3).second, colour16(kFilePanelTexel)},
                     {between, centre(0).second, colour16(kBackgroundTop)}}};
}

// Each logo, held uncovered, in its colour at its rectangle's centre; nothing sounds
// before the title screen starts its song; Start, pressed through the controller, skips
// the intro to the title screen, held where it waits for a press, and the title's song,
// a square wave, reaches the audio output at its own period.
bool GameRoadTitleAndFileSelect::logos_and_title() {
  const struct {
    const char* name;
    int8_t hold_step;
    uint32_t x, y;
  } logos[] = {{"logo 1", 1, 160, 120}, {"logo 2", 4, 160, 113}, {"logo 3", 7, 160, 115}};
  for (size_t i = 0; i < std::size(logos); ++i) {
    if (!reach({.name = logos[i].name,
                .function = call::state_step_logos.address,
                .reached =
                    [step = logos[i].hold_step](uint8_t* rdram) {
                      return game_status(rdram).state_step() == step && game_status(rdram).backdrop_level() == 0;
                    },
                .probes = {{logos[i].x, logos[i].y, colour16(kLogoTexels[i])}, {10, 10, colour16(kLogoFill)}}}))
      return false;
  }
  const size_t before_title = road().heard.size();
  {
    std::lock_guard lock(road().heard.mutex);
    EXPECT_EQ(testing::first_sound(road().heard.left, 0), before_title) << "sound before the title screen";
  }
  if (!reach(title_waiting("the title screen")))
    return false;
  road().heard.expect_wave("the title screen's song", before_title, testing::kSongWavePeriod);
  return true;
}

// Start on the title leads to the file select, held where it is about to load its menu's
// overlay and open the menu. The cartridge's segment descriptor has bound the overlay's
// section by then.
bool GameRoadTitleAndFileSelect::file_select() {
  if (!reach(
          {.name = "the file select", .function = call::state_step_file_select.address, .reached = [](uint8_t* rdram) {
             return data::menu_substate(rdram) == 2 && data::menu_frame_counter(rdram) == 1;
           }}))
    return false;
  EXPECT_TRUE(bound_to(kFileMenuSection.value, segment(Segment::kFileMenu)))
      << "the file menu's descriptor did not bind its section";
  return true;
}

// Whether the file menu waits on its first page for a file to be chosen, its windows at
// rest.
bool file_menu_waits_on_its_files(uint8_t* rdram) {
  if (data::menu_substate(rdram) != 2 || !settled(rdram) || data::filemenu_current_page(rdram) != kFileMenuMainPage)
    return false;
  const MenuPageDesc page = filemenu_page(rdram, kFileMenuMainPage);
  return page && page.page_state() == kFileMenuChoose;
}

// The file menu left for the title and entered again: its picture held over sixty
// pictures as it opens, nothing pressed on it however long the renderer takes (the
// road's own presses would choose a file); B on its first page goes back to the title,
// which, left alone, times out (to the demo, and then) to the intro, whose room is held
// over sixty pictures too; Start skips the intro, and Start on the title opens the file
// menu again, whose picture is held over sixty pictures as the first opening's was.
bool GameRoadTitleAndFileSelect::file_menu_left_and_entered_again() {
  road().pad.feed(nothing_held);
  if (!reach_steady(file_menu_opened("the file menu")))
    return false;
  road().pad.stand_on({});
  road().pad.feed([](uint8_t* rdram, PadInput& input) {
    if (current_step(rdram) == call::state_step_file_select.address && press_frame(rdram) &&
        file_menu_waits_on_its_files(rdram))
      input.buttons = kBButton;
  });
  const bool back = reach(title_waiting("the title screen after the file menu"));
  road().pad.feed(nothing_held);
  if (!back || !reach_steady(intro_room("the intro's room after the file menu", road().pictures)))
    return false;
  road().pad.stand_on({skip_the_intro(), start_on_the_title()});
  return reach_steady(file_menu_opened("the file menu opened again"));
}

// The file menu, held as it opens and on its name page (the name grid's box), before the
// road's presses name and create a new file in the first slot.
bool GameRoadTitleAndFileSelect::new_file_named() {
  road().pad.feed(into_the_room_feed());
  if (!reach(file_menu_opened("the file menu")))
    return false;
  return reach({.name = "the file menu's name entry",
                .function = call::state_step_file_select.address,
                .reached =
                    [](uint8_t* rdram) {
                      return settled(rdram) && data::filemenu_current_page(rdram) == kFileMenuNamePage &&
                             data::filemenu_name_cursor(rdram) == 0;
                    },
                .probes = {{kNameGridCentreX, kNameGridCentreY, colour16(kNameGridTexel)}}});
}

std::optional<uint32_t> GameRoadTitleAndFileSelect::copied(const std::string& what,
                                                           std::optional<uint32_t> count_before) {
  SCOPED_TRACE(what);
  uint8_t* memory = rdram();
  EXPECT_EQ(data::save_file_present(memory, kCopySlot), 1);
  std::array<uint8_t, 8> shown{};
  for (int32_t i = 0; i < kFileNameLength; ++i)
    shown[static_cast<size_t>(i)] = save_summaries(memory, kCopySlot).name(i);
  EXPECT_EQ(shown, testing::name_codes(kRoadFileName)) << "the copy's panel shows another name";
  const FlashReader flash;
  const std::optional<FlashReader::Slot> original = flash.slot(kRoadFileSlot), copy = flash.slot(kCopySlot);
  if (!original || !copy) {
    ADD_FAILURE() << "the save medium lacks the file or its copy: " << road().where();
    return std::nullopt;
  }
  EXPECT_EQ(copy->name, original->name);
  EXPECT_EQ(copy->play_time, original->play_time);
  EXPECT_EQ(copy->level, original->level);
  EXPECT_EQ(copy->first_player_byte, original->first_player_byte);
  if (count_before) {
    EXPECT_GT(copy->count, *count_before) << "the copy over the copy wrote no newer save";
  }
  return copy->count;
}

// The file menu's errands once the new file is created, before it starts: it copies the
// file onto the empty second slot (its result shown at once), copies it there again over
// the copy (the question, yes, the result), and deletes the copy (the question, yes, the
// result). Each question and result is held once its windows have settled, its boxes on
// the picture.
struct ErrandStop {
  FileErrand errand;
  const char* name;
  int32_t page, state;
  // The window whose box, or whose question and answers, the picture shows.
  ScreenBox box;
  bool question;
  uint16_t texel;
};
constexpr ErrandStop kErrandStops[] = {
    {{kFileMenuCopyCell, 0, kCopySlot, false, false},
     "the file menu's copy onto the empty slot",
     kFileMenuInfoPage,
     kFileCopied,
     kCopiedResultBox,
     false,
     kFileResultTexel},
    {{kFileMenuCopyCell, 0, kCopySlot, false, true},
     "the file menu's question before the copy over the copy",
     kFileMenuYesNoPage,
     kAskCopyOver,
     kCopyOverQuestionBox,
     true,
     kFileAnswersTexel},
    {{kFileMenuCopyCell, 0, kCopySlot, true, false},
     "the file menu's copy over the copy",
     kFileMenuInfoPage,
     kFileCopied,
     kCopiedResultBox,
     false,
     kFileResultTexel},
    {{kFileMenuDeleteCell, 0, kCopySlot, false, true},
     "the file menu's question before the delete",
     kFileMenuYesNoPage,
     kAskDelete,
     kDeleteQuestionBox,
     true,
     kFileAnswersTexel},
    {{kFileMenuDeleteCell, 0, kCopySlot, true, false},
     "the file menu's delete",
     kFileMenuInfoPage,
     kFileDeleted,
     kDeletedResultBox,
     false,
     kFileResultTexel},
};

// A window's box, right of and below its text.
Probe inside(const ScreenBox& box, uint16_t texel) {
  return {static_cast<uint32_t>(box.x + box.width - 5), static_cast<uint32_t>(box.y + box.height - 4), colour16(texel)};
}

// A result's box; or a question's answers (their box, the two captions' first glyphs in
// the glyphs' colour and the pointer cursor on no, where the answers' drawing puts its
// goal) and the question above them, its text's first glyph.
std::vector<Probe> errand_probes(const ErrandStop& s) {
  if (!s.question)
    return {inside(s.box, s.texel)};
  const Colour glyph = colour16(kGlyphColour);
  const auto at = [](const ScreenBox& box, int32_t dx, int32_t dy) {
    return std::pair{static_cast<uint32_t>(box.x + dx), static_cast<uint32_t>(box.y + dy)};
  };
  const auto [first_x, first_y] = at(kFileAnswersBox, 32, 9);
  const auto [second_x, second_y] = at(kFileAnswersBox, 32, 26);
  const auto [cursor_x, cursor_y] = at(kFileAnswersBox, 18, 29);
  const auto [question_x, question_y] = at(s.box, 14, 9);
  return {inside(kFileAnswersBox, s.texel),
          {first_x, first_y, glyph},
          {second_x, second_y, glyph},
          {cursor_x, cursor_y, rgb(kFileMenuCursorTexel)},
          {question_x, question_y, glyph}};
}

// On its way to the copy button the cursor comes down onto delete and moves right onto
// copy, which stands to delete's right: the pointer cursor rests at copy's place. Then
// each errand's stop in turn; after each result the save medium holds what the menu did,
// and the delete blanked the copy's panel and left the file alone, on the save medium
// too.
bool GameRoadTitleAndFileSelect::file_copied_and_deleted() {
  road().pad.feed(into_the_room_feed(&kErrandStops[0].errand));
  if (!reach({.name = "the file menu's cursor on the copy button",
              .function = call::state_step_file_select.address,
              .reached =
                  [](uint8_t* rdram) {
                    const MenuPageDesc main = filemenu_page(rdram, kFileMenuMainPage);
                    return data::filemenu_current_page(rdram) == kFileMenuMainPage &&
                           main.page_state() == kFileMenuChoose && main.selected() == kFileMenuCopyCell;
                  },
              .probes = {{static_cast<uint32_t>(kFileCopyX + 4), 208, rgb(kFileMenuCursorTexel)}}}))
    return false;
  {
    SCOPED_TRACE("the file menu's cursor on the copy button");
    uint8_t* memory = rdram();
    const UiWindow delete_button = ui_windows(memory, 53), copy_button = ui_windows(memory, 54),
                   cancel_button = ui_windows(memory, kFileMenuCancelWindow);
    EXPECT_EQ(copy_button.x(), kFileCopyX) << "the copy button is not centred";
    EXPECT_LE(delete_button.x() + delete_button.width(), copy_button.x()) << "delete does not stand left of copy";
    EXPECT_LE(copy_button.x() + copy_button.width(), cancel_button.x()) << "cancel does not stand right of copy";
    EXPECT_EQ(filemenu_page(memory, kFileMenuMainPage).col(), 1);
    EXPECT_EQ(filemenu_page(memory, kFileMenuMainPage).row(), 2);
  }
  std::optional<uint32_t> count;
  for (const ErrandStop& s : kErrandStops) {
    road().pad.feed(into_the_room_feed(&s.errand));
    const int32_t page = s.page, state = s.state;
    if (!reach({.name = s.name,
                .function = call::state_step_file_select.address,
                .reached =
                    [page, state](uint8_t* rdram) {
                      return settled(rdram) && data::filemenu_current_page(rdram) == page &&
                             filemenu_page(rdram, page).page_state() == state;
                    },
                .probes = errand_probes(s)}))
      return false;
    if (&s == &kErrandStops[0])
      count = copied(s.name, std::nullopt);
    else if (&s == &kErrandStops[2])
      copied(s.name, count);
  }
  SCOPED_TRACE("the file menu's delete");
  uint8_t* memory = rdram();
  EXPECT_EQ(data::save_file_present(memory, kCopySlot), 0);
  EXPECT_EQ(data::save_file_present(memory, kRoadFileSlot), 1);
  EXPECT_EQ(save_summaries(memory, kCopySlot).name(0), game::kNameBlank);
  EXPECT_EQ(save_summaries(memory, kCopySlot).play_time(), 0u);
  const FlashReader flash;
  EXPECT_FALSE(flash.slot(kCopySlot).has_value()) << "the deleted copy is still on the save medium";
  EXPECT_TRUE(flash.slot(kRoadFileSlot).has_value()) << "the delete took the file with it";
  road().pad.feed(into_the_room_feed());
  return !::testing::Test::HasFailure();
}

// The menu started the new file; the exit plays the file's transition and goes on to
// load the file's room, whose main script runs its course; the field then runs the
// room. The file's name is the one typed, in the loaded save and on the save medium.
bool GameRoadTitleAndFileSelect::new_file_started() {
  if (!reach(
          {.name = "the field", .function = call::state_step_field.address, .reached = [](uint8_t*) { return true; }}))
    return false;
  SCOPED_TRACE("the field");
  const std::array<uint8_t, 8> typed = testing::name_codes(kRoadFileName);
  std::array<uint8_t, 8> loaded_name{};
  for (int32_t i = 0; i < kFileNameLength; ++i)
    loaded_name[static_cast<size_t>(i)] = game_save(rdram()).summary().name(i);
  EXPECT_EQ(loaded_name, typed) << "the started file's name is not the one typed";
  EXPECT_EQ(game_status(rdram()).save_slot(), kRoadFileSlot);
  const std::optional<FlashReader::Slot> written = FlashReader{}.slot(kRoadFileSlot);
  if (!written) {
    ADD_FAILURE() << "no save of the new file on the save medium";
    return false;
  }
  EXPECT_EQ(written->name, typed) << "the save medium's file has another name";
  EXPECT_EQ(written->play_time, 0u) << "the new file is not a new game";
  return true;
}

// The road into the file menu, back to the title with B, through the intro the title's
// time-out plays again, and into the file menu once more, which opens as the first time.
void GameRoadTitleAndFileSelect::file_menu_again_road(const std::string& pictures) {
  run_road(pictures, [this] {
    road().pad.stand_on({skip_the_intro(), start_on_the_title()});
    road().pad.feed(nothing_held);
    if (logos_and_title() && file_select())
      file_menu_left_and_entered_again();
  });
}

TEST_F(GameRoadTitleAndFileSelect, TheFileMenuLeftForTheTitleAndEnteredAgainDrawsAsTheFirstTime) {
  file_menu_again_road("title");
}

TEST_F(GameRoadTitleAndFileSelectStates, TheFileMenuLeftForTheTitleAndEnteredAgainDrawsAsTheFirstTime) {
  file_menu_again_road("title_states");
}

// From the entry through the title into the file menu, where the road names a new file,
// copies it onto the second slot twice and deletes the copy, then starts it: the road's
// room comes in with the file's name in the save and on the save medium.
void GameRoadTitleAndFileSelect::new_file_road(const std::string& pictures) {
  run_road(pictures, [this] {
    road().pad.stand_on({skip_the_intro(), start_on_the_title()});
    road().pad.feed(into_the_room_feed());
    if (file_select() && new_file_named() && file_copied_and_deleted())
      new_file_started();
  });
}

TEST_F(GameRoadTitleAndFileSelect, ANewFileNamedCopiedAndDeletedStartsInTheRoom) { new_file_road("title"); }

TEST_F(GameRoadTitleAndFileSelectStates, ANewFileNamedCopiedAndDeletedStartsInTheRoom) {
  new_file_road("title_states");
}

}  // namespace
}  // namespace road_title_file_select_test
}  // namespace game
