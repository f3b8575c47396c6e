// The functions the game's code never calls by address, which the overlay's records alone
// name: page functions in the page records, and window draw and update functions in the
// window descriptors the menu and its pages set up (found by the window each descriptor
// sets up).

#include <string>
#include <vector>

#include "../menu_binding.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/pause_items.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_tabs.h"
#include "recomp/guest_function.h"

namespace game {

namespace {

using PageField = guest::Field<uint32_t> (MenuPageDesc::*)() const;

struct PageFunction {
  PausePage page;
  PageField field;
  const char* field_name;
  recomp_func_t* function;
  const char* name;
};

#define PAGE_FUNCTION(page, field, function) \
  { page, &MenuPageDesc::field, #field, &guest::entry<&function>, #function }
const PageFunction kPageFunctions[] = {
    PAGE_FUNCTION(kPauseBadgePage, cleanup, pause_badges_cleanup),
    PAGE_FUNCTION(kPauseItemPage, init, pause_items_init),
    PAGE_FUNCTION(kPauseItemPage, handle_input, pause_items_handle_input),
    PAGE_FUNCTION(kPauseItemPage, cleanup, pause_items_cleanup),
    PAGE_FUNCTION(kPausePartnerPage, cleanup, pause_partners_cleanup),
};
#undef PAGE_FUNCTION

using DescriptorField = guest::Field<uint32_t> (WindowSetupDesc::*)() const;

// A function a window's descriptor names: the descriptor table, its length, the window
// and the field.
struct WindowFunction {
  guest::addr_t table;
  int32_t count;
  int32_t window;
  DescriptorField field;
  const char* field_name;
  recomp_func_t* function;
  const char* name;
};

#define WINDOW_FUNCTION(table, count, window, field, function) \
  { table, count, window, &WindowSetupDesc::field, #field, &guest::entry<&function>, #function }
const WindowFunction kWindowFunctions[] = {
    // The frame: the screen dims half-transparent, the help box fades in, the tutorial's
    // window fades out unless the menu shows it.
    WINDOW_FUNCTION(data::kPauseFrameWindows, kPauseFrameWindowCount, kPauseFirstWindow, update, pause_window_dim_half),
    WINDOW_FUNCTION(data::kPauseFrameWindows, kPauseFrameWindowCount, kPauseHelpWindow, update, pause_window_fade_in),
    WINDOW_FUNCTION(data::kPauseFrameWindows, kPauseFrameWindowCount, kPauseTutorialWindow, update,
                    pause_window_fade_out),
    // The partner page's heading and its icon.
    WINDOW_FUNCTION(data::kPausePartnerWindows, kPausePartnerWindowCount, kPausePartnerHeadingWindow, draw_fn,
                    pause_partners_draw_heading),
    WINDOW_FUNCTION(data::kPausePartnerWindows, kPausePartnerWindowCount, kPausePartnerIconWindow, draw_fn,
                    pause_partners_draw_icon),
};
#undef WINDOW_FUNCTION

}  // namespace

int32_t pause_bind_page_functions(guest::Rdram rdram) {
  std::vector<RecordFunction> functions;
  for (const PageFunction& f : kPageFunctions) {
    if (pause_pages(rdram, f.page) == 0)
      continue;  // no record: it names nothing
    functions.push_back(
        {(pause_page(rdram, f.page).*f.field)(), f.function, f.name,
         "page " + std::to_string(static_cast<int>(f.page)) + " names its " + f.field_name + " function"});
  }
  for (const WindowFunction& f : kWindowFunctions) {
    for (int32_t i = 0; i < f.count; ++i) {
      const WindowSetupDesc d(rdram, f.table + WindowSetupDesc::kSize * static_cast<uint32_t>(i));
      const uint32_t named = (d.*f.field)();
      // Nothing named (0), or one of the window system's own updates (1 to 13).
      if (d.index() != f.window || named <= kWindowPresetKinds)
        continue;
      functions.push_back({named, f.function, f.name,
                           "window " + std::to_string(f.window) + " names its " + f.field_name + " function"});
    }
  }
  return bind_record_functions(kPauseMenuSection.value, "pause menu", functions);
}

namespace {

// A save state restores the overlay with its records in a run that may never have
// opened the menu: the records' functions are bound again from the restored records.
[[maybe_unused]] const bool kBoundOnRestore =
    (recomp::overlays::register_data_binder(static_cast<size_t>(kPauseMenuSection.value),
                                            [](uint8_t* rdram) { pause_bind_page_functions(rdram); }),
     true);

}  // namespace

}  // namespace game
