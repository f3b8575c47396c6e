/*
 * Draws a controller picture with one drop-down list per pad input and stores the chosen bindings.
 * Refreshing turns each pending binding into an index in the list of bindable inputs, drawing lets
 * the user change those indices, and Apply turns them back into bindings, commits them and saves.
 * The name lists, the selected indices and bindable_inputs() must keep the same order, since an
 * index from one is used in the others. Code outside the window can ask for a refresh through
 * refresh_gamepad_rebind, which does nothing until the window has first been opened.
 */
#include <SDL.h>
#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "frontend/option_window.h"
#include "frontend/options/binding_names.h"
#include "frontend/options/option_layout.h"
#include "frontend/options/option_windows.h"
#include "frontend/options/pending_input.h"
#include "frontend/options/rebind_layout.h"
#include "frontend/settings.h"
#include "input_windows.h"
#include "platform/gui.h"

namespace frontend::options {
namespace {

constexpr const char* kTitle = "Gamepad Rebind";

// A label's backing: labels stand over the drawing, whose outlines would cross them.
constexpr ImU32 kLabelBacking = IM_COL32(240, 240, 240, 255);

enum class Shape { RoundedRect, Circle };
// Edges are measured from the window's top-left corner. A circle is given by its bounding box and
// does not use `corner`.
struct Outline {
  Shape shape;
  ImU32 fill;
  float left, top, right, bottom;
  float corner;  // the corner ellipse's width
};
constexpr ImU32 kBodyFill = IM_COL32(235, 238, 242, 255);
constexpr ImU32 kPartFill = IM_COL32(218, 224, 232, 255);
// Parts are painted in this order, so later ones cover earlier ones: the grips hide the body's
// lines beneath them, and the stick and buttons lie on top.
constexpr Outline kController[] = {
    {Shape::RoundedRect, kBodyFill, 132, 122, 680, 374, 92},  // body
    {Shape::RoundedRect, kBodyFill, 62, 180, 260, 374, 72},   // left grip
    {Shape::RoundedRect, kBodyFill, 552, 180, 750, 374, 72},  // right grip
    {Shape::RoundedRect, kBodyFill, 132, 70, 286, 134, 24},   // left shoulder
    {Shape::RoundedRect, kBodyFill, 526, 70, 680, 134, 24},   // right shoulder
    {Shape::Circle, kPartFill, 276, 208, 364, 296, 0},        // stick
    {Shape::RoundedRect, kPartFill, 110, 232, 214, 280, 10},  // d-pad across
    {Shape::RoundedRect, kPartFill, 138, 204, 186, 308, 10},  // d-pad down
    {Shape::Circle, kPartFill, 566, 206, 612, 252, 0},        // face buttons
    {Shape::Circle, kPartFill, 624, 206, 670, 252, 0},
    {Shape::Circle, kPartFill, 566, 274, 612, 320, 0},
    {Shape::Circle, kPartFill, 624, 274, 670, 320, 0},
    {Shape::RoundedRect, kPartFill, 360, 240, 452, 284, 18},  // centre button
};
constexpr ImU32 kPen = IM_COL32(0, 0, 0, 255);
constexpr float kPenWidth = 3;

void paint_controller_outline(int width, int height) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The draw list works in screen coordinates, so the window's position is added to every point.
  const ImVec2 origin = ImGui::GetWindowPos();
  draw->AddRectFilled(origin, ImVec2(origin.x + static_cast<float>(width), origin.y + static_cast<float>(height)),
                      IM_COL32(255, 255, 255, 255));
  for (const Outline& part : kController) {
    const ImVec2 top_left(origin.x + part.left, origin.y + part.top);
    const ImVec2 bottom_right(origin.x + part.right, origin.y + part.bottom);
    if (part.shape == Shape::Circle) {
      const ImVec2 centre((top_left.x + bottom_right.x) / 2, (top_left.y + bottom_right.y) / 2);
      // The radius comes from the width alone, so a circle's box must be square: the stick spans
      // 276 to 364, which gives a radius of 44.
      const float radius = (part.right - part.left) / 2;
      draw->AddCircleFilled(centre, radius, part.fill, 48);
      draw->AddCircle(centre, radius, kPen, 48, kPenWidth);
    } else {
      // The table holds the full width of the corner ellipse while ImGui wants a radius, so the
      // body's 92 becomes 46.
      draw->AddRectFilled(top_left, bottom_right, part.fill, part.corner / 2);
      draw->AddRect(top_left, bottom_right, kPen, part.corner / 2, 0, kPenWidth);
    }
  }
}

// Tries the chosen device's name first, then the active controller's, then a generic name, so the
// result is not empty.
std::string rebind_controller_name() {
  if (const std::optional<int> device = chosen_controller_device()) {
    const char* name = SDL_GameControllerNameForIndex(*device);
    // SDL returns null when it has no name for the device, so both null and empty names fall
    // through.
    if (name != nullptr && *name != '\0')
      return name;
  }
  std::string active = active_controller_name();
  return active.empty() ? "SDL Gamepad" : active;
}

class GamepadRebindWindow : public OptionWindow {
 public:
  GamepadRebindWindow() : OptionWindow(kTitle, static_cast<int>(kRebindWidth), static_cast<int>(kRebindHeight)) {
    for (const GamepadBinding& input : bindable_inputs())
      input_names_.push_back(describe_gamepad_binding(input));
    // The pointers are taken only after input_names_ is complete. Growing that vector moves its
    // strings, which could leave earlier pointers dangling.
    for (const std::string& name : input_names_)
      input_texts_.push_back(name.c_str());
  }

  // Reloads every row from the pending bindings, so choices made in the lists but not applied are
  // replaced.
  void refresh() override {
    // The header names the controller of the moment the window was made.
    if (header_.empty())
      header_ = "Controller: " + rebind_controller_name();
    // Comes before the loop because the rows are read from the pending input.
    ensure_pending_input();
    for (size_t row = 0; row < selected_.size(); ++row) {
      selected_[row] = bindable_input_entry(pending_input().settings.gamepad[row]);
    }
  }

 private:
  void draw() override {
    // Painted first so that the labels and lists appear over the picture.
    paint_controller_outline(static_cast<int>(kRebindWidth), static_cast<int>(kRebindHeight));
    at(kRebindHeader.x, kRebindHeader.y);
    backed_label(header_.c_str());
    for (size_t row = 0; row < selected_.size(); ++row) {
      const RebindPlace& place = kRebindLists[row];
      at(place.x, place.y - kRebindLabelRise);
      backed_label(kPadInputs[row].name);
      at(place.x, place.y);
      // Every list uses the id "##binding", so the row number is pushed to keep ImGui from
      // treating them as one widget.
      ImGui::PushID(static_cast<int>(row));
      drop_list("##binding", input_texts_, selected_[row], kRebindListWidth);
      ImGui::PopID();
    }
    at(kRebindApply.x, kRebindApply.y);
    if (push_button("Apply", kRebindButtonWidth, kRebindButtonHeight))
      apply();
    at(kRebindClose.x, kRebindClose.y);
    if (push_button("Close", kRebindButtonWidth, kRebindButtonHeight))
      hide_option_window(kTitle);
    show_view();
  }

  // What the frame shows, for the frame observer: each row's chosen input and the
  // pending state.
  void show_view() const {
    // Skips building the strings when no one is observing frames.
    if (!platform::gui::frames_observed())
      return;
    for (size_t row = 0; row < selected_.size(); ++row) {
      const int chosen = selected_[row];
      // A selection outside the list is reported as an empty string.
      platform::gui::show_in_frame(kPadInputs[row].name,
                                   chosen >= 0 && static_cast<size_t>(chosen) < input_names_.size()
                                       ? input_names_[static_cast<size_t>(chosen)]
                                       : std::string());
    }
    show_pending_in_frame();
  }

  static void backed_label(const char* text) {
    // The cursor is read before label() moves it, and the backing is drawn first so the text lies
    // on top. It reaches 2 pixels past the text at the sides and 1 above and below.
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::CalcTextSize(text);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(corner.x - 2, corner.y - 1),
                                              ImVec2(corner.x + size.x + 2, corner.y + size.y + 1), kLabelBacking);
    label(text);
  }

  // A row whose index is outside the list keeps its pending binding. All rows are written before
  // the commit, and saving comes last.
  void apply() {
    const auto& inputs = bindable_inputs();
    for (size_t row = 0; row < selected_.size(); ++row) {
      if (selected_[row] >= 0 && static_cast<size_t>(selected_[row]) < inputs.size()) {
        pending_input().settings.gamepad[row] = inputs[static_cast<size_t>(selected_[row])];
      }
    }
    pending_input().valid = true;
    commit_pending_input();
    save_settings();
  }

  std::vector<std::string> input_names_;
  std::vector<const char*> input_texts_;
  std::array<int, kPadInputCount> selected_{};
  std::string header_;
};

// Null until the first open; afterwards it points to a static window that lasts until the program
// exits.
GamepadRebindWindow* rebind_window = nullptr;

}  // namespace

void refresh_gamepad_rebind() {
  if (rebind_window != nullptr)
    rebind_window->refresh();
}

void open_gamepad_rebind() {
  static GamepadRebindWindow window;
  rebind_window = &window;
  window.open();
}

}  // namespace frontend::options
