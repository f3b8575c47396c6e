/*
 * Keeps a list of option windows and gives each one its life cycle, along with small ImGui helpers
 * for their contents. An OptionWindow joins the list when constructed and leaves it when
 * destroyed. Its platform window is made on the first open, and a close request merely hides it,
 * so later opens show the same one until destroy drops it. The list has no lock, so it must not be
 * changed on one thread while another uses it.
 */
#include "frontend/option_window.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "frontend/game_window.h"

namespace frontend {
namespace {

// Tips wrap at this width, or closer in a narrow window, and keep this far from its sides.
constexpr float kTooltipWrap = 360;
constexpr float kTooltipMargin = 24;

std::vector<OptionWindow*>& windows() {
  static std::vector<OptionWindow*> list;
  return list;
}

}  // namespace

void register_option_window(OptionWindow* window) { windows().push_back(window); }

void unregister_option_window(OptionWindow* window) { std::erase(windows(), window); }

// The span looks straight into the vector, so constructing or destroying an OptionWindow while
// walking it can leave it dangling.
std::span<OptionWindow* const> option_windows() { return windows(); }

// A 400x300 window over a 1280x720 area at (100, 50) lands at (540, 260). A window larger than the
// area starts at the area's top left corner instead of before it.
SDL_Point centered_position(const SDL_Rect& area, int width, int height) {
  return {area.x + std::max(0, (area.w - width) / 2), area.y + std::max(0, (area.h - height) / 2)};
}

OptionWindow::OptionWindow(std::string title, int width, int height)
    : title_(std::move(title)), width_(width), height_(height) {
  register_option_window(this);
}

OptionWindow::~OptionWindow() {
  destroy();
  unregister_option_window(this);
}

void OptionWindow::open() {
  SDL_Window* game = game_sdl_window();
  if (game == nullptr)
    return;
  // Centring happens only when the window is made, so reopening a hidden one does not move it
  // back. If creation fails, window_ stays null and the next open tries again.
  if (window_ == nullptr) {
    window_ = platform::gui::Window::create(title_.c_str(), width_, height_, SDL_WINDOW_HIDDEN);
    if (window_ == nullptr)
      return;
    SDL_Rect area{};
    SDL_GetWindowPosition(game, &area.x, &area.y);
    SDL_GetWindowSize(game, &area.w, &area.h);
    const SDL_Point position = centered_position(area, width_, height_);
    SDL_SetWindowPosition(window_->sdl_window(), position.x, position.y);
  }
  refresh();
  window_->show();
}

bool OptionWindow::is_open() const { return window_ != nullptr && window_->visible(); }

bool OptionWindow::handle_event(const SDL_Event& event) {
  if (window_ == nullptr || !window_->handle_event(event))
    return false;
  if (window_->take_close_request())
    window_->hide();
  return true;
}

void OptionWindow::draw_frame() {
  if (!is_open())
    return;
  window_->begin_frame();
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // One undecorated ImGui window covers the whole viewport, so what draw() places fills the
  // platform window.
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::Begin("##options", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
  draw();
  ImGui::End();
  window_->end_frame(240, 240, 240);
}

void OptionWindow::destroy() { window_.reset(); }

bool push_button(const char* text, float width, float height) { return ImGui::Button(text, ImVec2(width, height)); }

bool check_box(const char* text, bool& value) { return ImGui::Checkbox(text, &value); }

bool drop_list(const char* id, std::span<const char* const> entries, int& selected, float width) {
  // An out-of-range choice is corrected in the caller's variable before drawing: with 3 entries, 7
  // becomes 2 and -1 becomes 0. The return value reports the player's picks, not this correction.
  selected = select_list_entry(static_cast<int>(entries.size()), selected);
  ImGui::SetNextItemWidth(width);
  return ImGui::Combo(id, &selected, entries.data(), static_cast<int>(entries.size()));
}

void label(const char* text) { ImGui::TextUnformatted(text); }

// Call it right after the item it describes, since ImGui's hover test refers to the last item. A
// viewport 300 wide wraps at 252; from 408 up the full 360 applies.
void tooltip(const char* text) {
  if (!ImGui::IsItemHovered())
    return;
  // A tip is drawn inside its window, which cuts whatever reaches past its edges: the
  // text wraps well inside the window's width.
  const float wrap = std::min(kTooltipWrap, ImGui::GetMainViewport()->Size.x - 2 * kTooltipMargin);
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(wrap);
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

// An empty list leaves the index alone, because std::clamp is undefined when its upper bound, here
// -1, lies below the lower.
int select_list_entry(int count, int index) { return count <= 0 ? index : std::clamp(index, 0, count - 1); }

}  // namespace frontend
