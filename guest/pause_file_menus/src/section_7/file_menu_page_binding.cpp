// The functions the game's code never calls by address, which the overlay's records alone
// name: the page functions in the page records, and the windows' draw functions in the
// window descriptors the menu and its pages set up (found by the window each descriptor
// sets up).

#include <string>
#include <vector>

#include "../menu_binding.h"
#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "hud_sprites/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "recomp/guest_function.h"
#include "recomp/overlays.h"

namespace game {

namespace {

using PageField = guest::Field<uint32_t> (MenuPageDesc::*)() const;

struct PageFunction {
  FileMenuPage page;
  PageField field;
  const char* field_name;
  recomp_func_t* function;
  const char* name;
};

const PageFunction kPageFunctions[] = {
    {kFileMenuMainPage, &MenuPageDesc::init, "init", &guest::entry<&filemenu_main_init>, "filemenu_main_init"},
    {kFileMenuMainPage, &MenuPageDesc::cleanup, "cleanup", &guest::entry<&filemenu_main_cleanup>,
     "filemenu_main_cleanup"},
    {kFileMenuYesNoPage, &MenuPageDesc::init, "init", &guest::entry<&filemenu_yesno_init>, "filemenu_yesno_init"},
    {kFileMenuNamePage, &MenuPageDesc::init, "init", &guest::entry<&filemenu_choose_name_init>,
     "filemenu_choose_name_init"},
};

// The descriptor tables the pages set up, and their lengths.
struct DescriptorTable {
  guest::addr_t first;
  int32_t count;
};
constexpr DescriptorTable kDescriptorTables[] = {
    {data::kFileMenuMainWindows, kFileMenuMainWindowCount},
    {data::kFileMenuYesNoWindows, 2},
    {data::kFileMenuInfoWindows, 1},
    {data::kFileMenuNameWindows, 2},
};

// The draw function of each window whose descriptor names one: bound where the descriptor
// says. One that has an address of its own is named by its call object, and what the
// lookup holds there is bound (where the descriptor names that address, nothing changes).
struct WindowDraw {
  int32_t window;
  recomp_func_t* function;  // null: the function the lookup holds at `own`
  guest::addr_t own;
  const char* name;

  recomp_func_t* bound() const { return function != nullptr ? function : recomp::overlays::find_function(own); }
};
#define WINDOW_DRAW(window, function) \
  { window, &guest::entry<&function>, 0, #function }
#define WINDOW_DRAW_AT(window, callee) \
  { window, nullptr, callee.address, callee.name }
const WindowDraw kWindowDraws[] = {
    WINDOW_DRAW(kFileMenuTitleWindow, filemenu_draw_contents_title),
    WINDOW_DRAW(kFileMenuQuestionWindow, filemenu_yesno_draw_prompt_contents),
    WINDOW_DRAW(kFileMenuInfoWindow, filemenu_info_draw_message_contents),
    WINDOW_DRAW(kFileMenuNameHeaderWindow, filemenu_draw_contents_file_name),
    WINDOW_DRAW(kFileMenuNameGridWindow, filemenu_draw_contents_choose_name),
    WINDOW_DRAW(kFileMenuYesNoWindow, filemenu_yesno_draw_options_contents),
    WINDOW_DRAW(kFileMenuCancelWindow, filemenu_draw_contents_cancel),
    WINDOW_DRAW_AT(kFileMenuPanelWindow + 0, call::filemenu_draw_file0_info),
    WINDOW_DRAW(kFileMenuPanelWindow + 1, filemenu_draw_file1_info),
    WINDOW_DRAW_AT(kFileMenuPanelWindow + 2, call::filemenu_draw_file2_info),
    WINDOW_DRAW_AT(kFileMenuPanelWindow + 3, call::filemenu_draw_file3_info),
    WINDOW_DRAW_AT(kFileMenuPanelTitleWindow + 0, call::filemenu_draw_file0_title),
    WINDOW_DRAW(kFileMenuPanelTitleWindow + 1, filemenu_draw_file1_title),
    WINDOW_DRAW(kFileMenuPanelTitleWindow + 2, filemenu_draw_file2_title),
    WINDOW_DRAW(kFileMenuPanelTitleWindow + 3, filemenu_draw_file3_title),
};
#undef WINDOW_DRAW_AT
#undef WINDOW_DRAW

// Two windows whose draw functions are one of the overlay's own at its address and one
// that only the descriptor names: the latter is bound on the window that does not name
// the former. The audio icon and the stereo icon share the main page's windows 51 and
// 52; the pointer cursor and the copy arrow the base windows 23 and 24.
struct WindowPairDraw {
  guest::addr_t table;
  int32_t count;
  int32_t windows[2];
  uint32_t other;  // the draw function at an address of its own
  recomp_func_t* function;
  const char* name;
};
const WindowPairDraw kWindowPairDraws[] = {
    {data::kFileMenuMainWindows,
     kFileMenuMainWindowCount,
     {51, 52},
     call::filemenu_draw_audio_icon.address,
     &guest::entry<&filemenu_draw_contents_stereo>,
     "filemenu_draw_contents_stereo"},
    {data::kFileMenuBaseWindows,
     3,
     {23, 24},
     call::filemenu_draw_cursor.address,
     &guest::entry<&filemenu_draw_copy_arrow>,
     "filemenu_draw_copy_arrow"},
};

}  // namespace

int32_t filemenu_bind_page_functions(guest::Rdram rdram) {
  std::vector<RecordFunction> functions;
  for (const PageFunction& f : kPageFunctions)
    functions.push_back(
        {(filemenu_page(rdram, f.page).*f.field)(), f.function, f.name,
         "page " + std::to_string(static_cast<int>(f.page)) + " names its " + f.field_name + " function"});
  for (const DescriptorTable& table : kDescriptorTables) {
    for (int32_t i = 0; i < table.count; ++i) {
      const WindowSetupDesc d(rdram, table.first + WindowSetupDesc::kSize * static_cast<uint32_t>(i));
      if (d.draw_fn() == 0)
        continue;
      for (const WindowDraw& w : kWindowDraws)
        if (w.window == d.index())
          functions.push_back(
              {d.draw_fn(), w.bound(), w.name, "window " + std::to_string(w.window) + " names its draw function"});
    }
  }
  for (const WindowPairDraw& pair : kWindowPairDraws) {
    for (int32_t i = 0; i < pair.count; ++i) {
      const WindowSetupDesc d(rdram, pair.table + WindowSetupDesc::kSize * static_cast<uint32_t>(i));
      if ((d.index() == pair.windows[0] || d.index() == pair.windows[1]) && d.draw_fn() != 0 &&
          d.draw_fn() != pair.other)
        functions.push_back({d.draw_fn(), pair.function, pair.name,
                             "window " + std::to_string(d.index()) + " names its draw function"});
    }
  }
  return bind_record_functions(kFileMenuSection.value, "file menu", functions);
}

namespace {

// A save state restores the overlay with its records in a run that may never have
// opened the menu: the records' functions are bound again from the restored records.
[[maybe_unused]] const bool kBoundOnRestore =
    (recomp::overlays::register_data_binder(static_cast<size_t>(kFileMenuSection.value),
                                            [](uint8_t* rdram) { filemenu_bind_page_functions(rdram); }),
     true);

}  // namespace

}  // namespace game
