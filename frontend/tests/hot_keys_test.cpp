// Which key does what in and outside the renderer's developer mode: there F1 opens the
// renderer's inspector, so the menu bar moves to F10; the other hot keys stay.

#include "frontend/hot_keys.h"

#include <gtest/gtest.h>

#include "frontend/game_window.h"

namespace frontend {
namespace {

TEST(HotKeys, InDeveloperModeF1IsTheInspectorsAndTheMenuBarAnswersF10) {
  struct Case {
    SDL_Scancode key;
    bool developer;
    bool menu_bar;  // toggles the menu bar
    bool hot;       // the front end acts on it
  };
  const Case cases[] = {
      {SDL_SCANCODE_F1, false, true, true},   {SDL_SCANCODE_F1, true, false, false},
      {SDL_SCANCODE_F10, false, false, false}, {SDL_SCANCODE_F10, true, true, true},
      {SDL_SCANCODE_F2, false, false, true},   {SDL_SCANCODE_F2, true, false, true},
      {SDL_SCANCODE_F8, false, false, true},   {SDL_SCANCODE_F8, true, false, true},
      {SDL_SCANCODE_F3, false, false, false},  {SDL_SCANCODE_F3, true, false, false},
  };
  for (const Case& c : cases) {
    const HotKeyAction action = hot_key_action(c.key, c.developer);
    EXPECT_EQ(action != nullptr, c.hot) << SDL_GetScancodeName(c.key) << " developer " << c.developer;
    EXPECT_EQ(action == &toggle_menu_bar, c.menu_bar) << SDL_GetScancodeName(c.key) << " developer " << c.developer;
  }
  EXPECT_EQ(hot_key_action(SDL_SCANCODE_F2, false), hot_key_action(SDL_SCANCODE_F2, true));
  EXPECT_EQ(hot_key_action(SDL_SCANCODE_F8, false), hot_key_action(SDL_SCANCODE_F8, true));
}

}  // namespace
}  // namespace frontend
