#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "frontend/input_mapping.h"
#include "frontend/option_window.h"
#include "frontend/options/key_capture.h"
#include "frontend/options/option_layout.h"
#include "frontend/options/option_windows.h"
#include "frontend/options/pending_input.h"
#include "frontend/settings.h"
#include "input_windows.h"
#include "platform/gui.h"

namespace frontend::options {
namespace {

constexpr const char* kTitle = "Input Options";
constexpr float kPageX = 24, kPageY = 44, kPageWidth = 476, kPageHeight = 248;
constexpr int kScrollMax = 214;  // a range of 0 .. 461 with a page of 248
constexpr int kWheelStep = 48;   // per notch
constexpr float kRowStep = 23;
constexpr const char* kTabs[] = {"Gamepad", "Keyboard"};

// Key presses and focus losses reach the window through SDL's event watch, so that
// a key pressed and released between two frames is still seen.
struct KeyEvents {
  std::atomic<uint32_t> window_id{0};
  std::atomic<bool> capturing{false};  // a key box waits
  std::mutex mutex;
  std::vector<int> pressed;
  bool focus_lost = false;
};

KeyEvents& key_events() {
  static KeyEvents events;
  return events;
}

int watch_key_events(void*, SDL_Event* event) {
  KeyEvents& events = key_events();
  const uint32_t id = events.window_id.load();
  if (id == 0)
    return 0;
  if (event->type == SDL_KEYDOWN && event->key.windowID == id && event->key.repeat == 0 && events.capturing.load()) {
    std::lock_guard lock(events.mutex);
    events.pressed.push_back(event->key.keysym.scancode);
  } else if (event->type == SDL_WINDOWEVENT && event->window.windowID == id &&
             event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    std::lock_guard lock(events.mutex);
    events.focus_lost = true;
  }
  return 0;
}

class InputOptionsWindow : public OptionWindow {
 public:
  InputOptionsWindow() : OptionWindow(kTitle, 540, 400) {}

  std::optional<int> chosen_device() const {
    if (controller_selected_ < 0 || static_cast<size_t>(controller_selected_) >= controllers_.size())
      return {};
    const int device = controllers_[static_cast<size_t>(controller_selected_)].device_index;
    return device < 0 ? std::nullopt : std::optional<int>(device);
  }

 private:
  void refresh() override {
    watch_this_window();
    reload_pending_input();
    const InputSettings& pending = pending_input().settings;
    controllers_ = list_controllers();
    controller_names_.clear();
    controller_selected_ = 0;
    for (size_t i = 0; i < controllers_.size(); ++i) {
      controller_names_.push_back(controllers_[i].name.c_str());
      if (controllers_[i].device_index >= 0 && controllers_[i].device_index == pending.preferred_controller_index &&
          controller_selected_ == 0) {
        controller_selected_ = static_cast<int>(i);
      }
    }
    update_profile_text();
    capture_.cancel();
    refused_ = 0;
    mouse_click_to_move_ = pending.mouse_click_to_move;
  }

  void draw() override {
    draw_tabs();
    if (tab_ == 0) {
      draw_gamepad_page();
    } else {
      draw_keyboard_page();
    }
    at(326, 318);
    if (push_button("Apply", 88, 30))
      apply();
    at(424, 318);
    if (push_button("Close", 88, 30)) {
      capture_.cancel();
      hide_option_window(kTitle);
    }
    follow_capture();
    show_view();
  }

  // What the frame shows, for the frame observer: the page, the chosen controller, the
  // keyboard page's scroll, the row whose box waits for a key (empty when none), how
  // many keys were refused since the window opened, each row's key and the pending state.
  void show_view() const {
    if (!platform::gui::frames_observed())
      return;
    platform::gui::show_in_frame("page", kTabs[tab_]);
    platform::gui::show_in_frame("controller", std::to_string(controller_selected_));
    platform::gui::show_in_frame("scroll", std::to_string(scroll_));
    const int waiting = capture_.waiting();
    platform::gui::show_in_frame("waiting",
                                 waiting == KeyCapture::kNone ? "" : kPadInputs[static_cast<size_t>(waiting)].name);
    platform::gui::show_in_frame("refused", std::to_string(refused_));
    const KeyBindings& keys = pending_input().settings.keyboard;
    for (int row = 0; row < kPadInputCount; ++row)
      platform::gui::show_in_frame(kPadInputs[static_cast<size_t>(row)].name, capture_.box_text(row, keys));
    show_pending_in_frame();
  }

  void watch_this_window() {
    static bool watching = false;
    if (!watching)
      SDL_AddEventWatch(watch_key_events, nullptr);
    watching = true;
    if (SDL_Window* window = find_option_window(kTitle))
      key_events().window_id.store(SDL_GetWindowID(window));
  }

  void draw_tabs() {
    const ImVec2 origin = ImGui::GetWindowPos();
    ImGui::GetWindowDrawList()->AddRect(ImVec2(origin.x + 12, origin.y + 40), ImVec2(origin.x + 512, origin.y + 304),
                                        ImGui::GetColorU32(ImGuiCol_Border));
    for (int tab = 0; tab < 2; ++tab) {
      at(12.0f + 126.0f * static_cast<float>(tab), 12);
      ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(tab == tab_ ? ImGuiCol_TabActive : ImGuiCol_Tab));
      if (push_button(kTabs[tab], 126, 28) && tab != tab_) {
        tab_ = tab;
        capture_.cancel();
      }
      ImGui::PopStyleColor();
    }
  }

  void draw_gamepad_page() {
    at(kPageX, kPageY + 4);
    label("Controller");
    at(kPageX + 128, kPageY);
    if (drop_list("##controller", controller_names_, controller_selected_, 310))
      update_profile_text();
    at(kPageX + 128, kPageY + 36);
    label(profile_text_.c_str());
    at(kPageX + 128, kPageY + 64);
    if (push_button("Apply Automatic Profile", 180, 30)) {
      for (size_t i = 0; i < kPadInputs.size(); ++i)
        pending_input().settings.gamepad[i] = kPadInputs[i].default_binding;
      refresh_gamepad_rebind();
    }
    at(kPageX + 318, kPageY + 64);
    if (push_button("Rebind", 120, 30))
      open_gamepad_rebind();
  }

  void draw_keyboard_page() {
    take_key_events();
    // The wheel anywhere over the window scrolls the page.
    const float wheel = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) ? ImGui::GetIO().MouseWheel : 0.0f;
    at(kPageX, kPageY);
    ImGui::SetNextWindowContentSize(ImVec2(0, kPageHeight + kScrollMax));
    ImGui::BeginChild("##keyboard", ImVec2(kPageWidth, kPageHeight), false,
                      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_AlwaysVerticalScrollbar);
    if (static_cast<int>(wheel) != 0) {
      scroll_ = std::clamp(scroll_ - static_cast<int>(wheel) * kWheelStep, 0, kScrollMax);
      ImGui::SetScrollY(static_cast<float>(scroll_));
    } else {
      scroll_ = std::clamp(static_cast<int>(ImGui::GetScrollY()), 0, kScrollMax);
    }
    bool box_clicked = false;
    KeyBindings& keys = pending_input().settings.keyboard;
    for (int row = 0; row < kPadInputCount; ++row) {
      const float y = kRowStep * static_cast<float>(row);
      at(0, 10 + y);
      label(kPadInputs[static_cast<size_t>(row)].name);
      at(154, 8 + y);
      if (key_box(row, capture_.box_text(row, keys))) {
        capture_.click(row);
        box_clicked = true;
      }
    }
    at(0, 430);
    check_box("Mouse Click-To-Move", mouse_click_to_move_);
    ImGui::EndChild();
    if (!box_clicked && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
      capture_.cancel();
  }

  // A read-only box that shows the key of its row.
  static bool key_box(int row, const std::string& text) {
    ImGui::PushID(row);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(1, 1, 1, 1));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1, 1, 1, 1));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1, 1, 1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool clicked = ImGui::Button((text + "###key").c_str(), ImVec2(230, 22));
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
    ImGui::PopID();
    return clicked;
  }

  void take_key_events() {
    std::vector<int> pressed;
    bool focus_lost = false;
    {
      KeyEvents& events = key_events();
      std::lock_guard lock(events.mutex);
      pressed.swap(events.pressed);
      focus_lost = std::exchange(events.focus_lost, false);
    }
    for (const int scancode : pressed) {
      if (capture_.waiting() == KeyCapture::kNone)
        break;
      ensure_pending_input();
      if (capture_.press(scancode, pending_input().settings.keyboard) == KeyCapture::Outcome::Refused) {
        warning_beep();
        ++refused_;
      }
    }
    if (focus_lost)
      capture_.cancel();
  }

  // Called at the end of every frame, so keys are kept only while a box waits.
  void follow_capture() { key_events().capturing.store(capture_.waiting() != KeyCapture::kNone); }

  void update_profile_text() {
    const std::optional<int> device = chosen_device();
    profile_text_ =
        device ? controller_profile_text(SDL_GameControllerNameForIndex(*device)) : "No controller selected";
  }

  void apply() {
    if (!pending_input().valid)
      return;
    InputSettings& pending = pending_input().settings;
    pending.mouse_click_to_move = mouse_click_to_move_;
    if (const std::optional<int> device = chosen_device())
      pending.preferred_controller_index = *device;
    commit_pending_input();
    close_controller();
    if (!open_controller(pending.preferred_controller_index))
      ensure_controller_open();
    save_settings();
  }

  std::vector<ControllerEntry> controllers_;
  std::vector<const char*> controller_names_;
  int controller_selected_ = 0;
  std::string profile_text_ = "Automatic profile: SDL Gamepad";
  int tab_ = 0;
  int scroll_ = 0;
  KeyCapture capture_;
  int refused_ = 0;
  bool mouse_click_to_move_ = false;
};

InputOptionsWindow* input_window = nullptr;

}  // namespace

std::optional<int> chosen_controller_device() {
  return input_window == nullptr ? std::nullopt : input_window->chosen_device();
}

void open_input_options() {
  static InputOptionsWindow window;
  input_window = &window;
  window.open();
}

}  // namespace frontend::options
