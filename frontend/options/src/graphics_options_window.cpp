/*
 * Shows the graphics window and applies its choices to the renderer's configuration. Refreshing
 * reads the current configuration, rebuilds the resolution entries for the display the game is on
 * and works out which entry each list shows. Drawing edits only these local selections; Apply
 * merges them into a freshly read configuration, stores it and then saves the settings.
 */
#include <SDL.h>
#include <imgui.h>

#include <vector>

#include "frontend/game_window.h"
#include "frontend/option_window.h"
#include "frontend/options/graphics_choices.h"
#include "frontend/options/option_layout.h"
#include "frontend/options/option_windows.h"
#include "frontend/settings.h"
#include "zuvududezi/renderer_actions.h"

namespace frontend::options {
namespace {

constexpr const char* kTitle = "Graphics Options";
constexpr float kLabelX = 18, kLabelWidth = 150, kListX = 178, kListWidth = 270;
constexpr float kResolutionY = 14, kTimingY = 266, kCheckY = 374, kButtonY = 416;
constexpr float kLabelOffset = 4;  // a label sits this much lower than its list
constexpr const char* kTimingEntries[] = {"Original 60 VI"};

// The sizes the display under the game window offers.
std::vector<DisplaySize> display_sizes() {
  // Stays empty when there is no game window or its display is unknown, which leaves only the
  // three fixed resolution entries.
  std::vector<DisplaySize> sizes;
  SDL_Window* game = game_sdl_window();
  const int display = game == nullptr ? -1 : SDL_GetWindowDisplayIndex(game);
  if (display < 0)
    return sizes;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    // A failed query ends the loop but keeps the sizes already read.
    if (SDL_GetDisplayMode(display, i, &mode) != 0)
      break;
    sizes.push_back({mode.w, mode.h});
  }
  return sizes;
}

class GraphicsOptionsWindow : public OptionWindow {
 public:
  GraphicsOptionsWindow() : OptionWindow(kTitle, 500, 500) {}

 private:
  void refresh() override {
    const GraphicsConfig config = zuvududezi::current_graphics_config();
    resolutions_ = build_resolution_choices(display_sizes());
    // These pointers refer to the labels inside resolutions_. Replacing that vector makes the old
    // ones invalid, so they are gathered again each time.
    resolution_texts_.clear();
    for (const ResolutionChoice& choice : resolutions_)
      resolution_texts_.push_back(choice.label.c_str());
    resolution_selected_ = shown_resolution(resolutions_, config);
    const std::span<const GraphicsList> lists = graphics_lists();
    for (size_t i = 0; i < lists.size(); ++i)
      list_selected_[i] = shown_entry(lists[i], config);
    three_point_ = config.three_point_filtering;
  }

  void draw() override {
    list_row("Internal resolution", kResolutionY, "##resolution", resolution_texts_, resolution_selected_);
    const std::span<const GraphicsList> lists = graphics_lists();
    for (size_t i = 0; i < lists.size(); ++i) {
      const std::vector<const char*> texts = choice_texts(lists[i].choices);
      // The table's lists share the id "##list", so the index is pushed to keep their ImGui state
      // apart.
      ImGui::PushID(static_cast<int>(i));
      list_row(lists[i].label, static_cast<float>(lists[i].y), "##list", texts, list_selected_[i]);
      ImGui::PopID();
    }
    // The timing list is display only: it is disabled, has a single entry, and its index is a
    // local that is thrown away.
    ImGui::BeginDisabled();
    int timing = 0;
    list_row("Game timing", kTimingY, "##timing", kTimingEntries, timing);
    ImGui::EndDisabled();
    at(318, kCheckY);
    check_box("Three-point filtering", three_point_);
    at(286, kButtonY);
    if (push_button("Apply", 88, 30))
      apply();
    at(384, kButtonY);
    if (push_button("Close", 88, 30))
      hide_option_window(kTitle);
  }

  void list_row(const char* text, float y, const char* id, std::span<const char* const> entries, int& selected) {
    at(kLabelX, y + kLabelOffset);
    // Labels wrap at 18 + 150 = 168, which stops a long one 10 pixels short of the list at 178.
    ImGui::PushTextWrapPos(kLabelX + kLabelWidth);
    label(text);
    ImGui::PopTextWrapPos();
    at(kListX, y);
    drop_list(id, entries, selected, kListWidth);
  }

  // The configuration is read again here rather than kept from the last refresh, so fields this
  // window does not set keep their latest values.
  void apply() {
    const GraphicsConfig config = applied_graphics_config(zuvududezi::current_graphics_config(), resolutions_,
                                                          resolution_selected_, list_selected_, three_point_);
    zuvududezi::store_graphics_config(config);
    save_settings();
  }

  std::vector<ResolutionChoice> resolutions_;
  std::vector<const char*> resolution_texts_;
  int resolution_selected_ = 0;
  // Sized once from the table of lists, so index i always refers to the same row in both.
  std::vector<int> list_selected_ = std::vector<int>(graphics_lists().size());
  bool three_point_ = false;
};

}  // namespace

void open_graphics_options() {
  // Created on the first call and reused afterwards, so the window's selections outlive a close.
  static GraphicsOptionsWindow window;
  window.open();
}

}  // namespace frontend::options
