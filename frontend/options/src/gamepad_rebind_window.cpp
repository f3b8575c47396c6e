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
#include "frontend/settings.h"
#include "input_windows.h"

namespace frontend::options {
namespace {

constexpr const char* kTitle = "Gamepad Rebind";

struct RowPlace {
  float x, y;
};
// Where each pad input's list stands around the drawing; its label is 18 higher.
constexpr RowPlace kRows[kPadInputCount] = {
    {586, 246}, {492, 246}, {345, 248}, {345, 306}, {122, 86},  {556, 86},  {620, 164}, {620, 314}, {524, 224},
    {672, 224}, {122, 164}, {122, 314}, {38, 236},  {206, 236}, {292, 150}, {292, 326}, {216, 236}, {358, 236},
};

enum class Shape { RoundedRect, Circle };
struct Outline {
  Shape shape;
  ImU32 fill;
  float left, top, right, bottom;
  float corner;  // the corner ellipse's width
};
constexpr ImU32 kBodyFill = IM_COL32(235, 238, 242, 255);
constexpr ImU32 kPartFill = IM_COL32(218, 224, 232, 255);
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
  const ImVec2 origin = ImGui::GetWindowPos();
  draw->AddRectFilled(origin, ImVec2(origin.x + static_cast<float>(width), origin.y + static_cast<float>(height)),
                      IM_COL32(255, 255, 255, 255));
  for (const Outline& part : kController) {
    const ImVec2 top_left(origin.x + part.left, origin.y + part.top);
    const ImVec2 bottom_right(origin.x + part.right, origin.y + part.bottom);
    if (part.shape == Shape::Circle) {
      const ImVec2 centre((top_left.x + bottom_right.x) / 2, (top_left.y + bottom_right.y) / 2);
      const float radius = (part.right - part.left) / 2;
      draw->AddCircleFilled(centre, radius, part.fill, 48);
      draw->AddCircle(centre, radius, kPen, 48, kPenWidth);
    } else {
      draw->AddRectFilled(top_left, bottom_right, part.fill, part.corner / 2);
      draw->AddRect(top_left, bottom_right, kPen, part.corner / 2, 0, kPenWidth);
    }
  }
}

std::string rebind_controller_name() {
  if (const std::optional<int> device = chosen_controller_device()) {
    const char* name = SDL_GameControllerNameForIndex(*device);
    if (name != nullptr && *name != '\0')
      return name;
  }
  std::string active = active_controller_name();
  return active.empty() ? "SDL Gamepad" : active;
}

class GamepadRebindWindow : public OptionWindow {
 public:
  GamepadRebindWindow() : OptionWindow(kTitle, 780, 560) {
    for (const GamepadBinding& input : bindable_inputs())
      input_names_.push_back(describe_gamepad_binding(input));
    for (const std::string& name : input_names_)
      input_texts_.push_back(name.c_str());
  }

  void refresh() override {
    // The header names the controller of the moment the window was made.
    if (header_.empty())
      header_ = "Controller: " + rebind_controller_name();
    ensure_pending_input();
    for (size_t row = 0; row < selected_.size(); ++row) {
      selected_[row] = bindable_input_entry(pending_input().settings.gamepad[row]);
    }
  }

 private:
  void draw() override {
    paint_controller_outline(780, 560);
    at(18, 14);
    label(header_.c_str());
    for (size_t row = 0; row < selected_.size(); ++row) {
      at(kRows[row].x, kRows[row].y - 18);
      label(kPadInputs[row].name);
      at(kRows[row].x, kRows[row].y);
      ImGui::PushID(static_cast<int>(row));
      drop_list("##binding", input_texts_, selected_[row], 142);
      ImGui::PopID();
    }
    at(548, 478);
    if (push_button("Apply", 88, 30))
      apply();
    at(646, 478);
    if (push_button("Close", 88, 30))
      hide_option_window(kTitle);
  }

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
