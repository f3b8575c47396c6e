#pragma once

// The pattern every option window follows, and the controls they are built from.
// A window is created on its first opening, centred over the game window; closing
// only hides it; each later opening refreshes its controls from the settings.

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

#include "platform/gui.h"

namespace frontend {

class OptionWindow {
 public:
  virtual ~OptionWindow();

  // Creates the window on first use, else refreshes it; then shows it in front.
  // Nothing happens before the game window exists.
  void open();
  bool is_open() const;
  // Feeds an event to the window; true when it was this window's.
  bool handle_event(const SDL_Event& event);
  // One frame of the window's controls, when it is shown.
  void draw_frame();
  // Destroys the window (at program end); a later open creates it again.
  void destroy();

 protected:
  OptionWindow(std::string title, int width, int height);
  // Copies the settings into the controls.
  virtual void refresh() = 0;
  // The controls, inside the window's one full-size Dear ImGui panel.
  virtual void draw() = 0;

 private:
  std::string title_;
  int width_, height_;
  std::unique_ptr<platform::gui::Window> window_;
};

// Every option window, for the pump and the teardown.
void register_option_window(OptionWindow* window);
void unregister_option_window(OptionWindow* window);
std::span<OptionWindow* const> option_windows();

// Where a window of this size goes: centred over `area`, never left of or above it.
SDL_Point centered_position(const SDL_Rect& area, int width, int height);

// The controls. Each returns true when the player changed or pressed it.
bool push_button(const char* text, float width, float height);
bool check_box(const char* text, bool& value);
// A drop-down list of `entries`; `selected` is kept inside the list.
bool drop_list(const char* id, std::span<const char* const> entries, int& selected, float width);
void label(const char* text);
// Shows `text` while the last control is hovered.
void tooltip(const char* text);
// `index` clamped to the entries of a list with `count` entries (unchanged when empty).
int select_list_entry(int count, int index);

}  // namespace frontend
