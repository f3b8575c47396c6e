#include "platform/gui.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>

namespace platform::gui {
namespace {

// The observer lives for the process: the game's thread reports its views while an exit
// on another thread runs the statics' destructors.
std::mutex observer_mutex;
std::function<void(const FrameView&)>& frame_observer = *new std::function<void(const FrameView&)>;
std::atomic<bool> observed{false};
// What the frame being built shows (under imgui_context_mutex), none outside a frame.
std::vector<std::pair<std::string, std::string>>* building = nullptr;

}  // namespace

std::recursive_mutex& imgui_context_mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

std::unique_ptr<Window> Window::create(const char* title, int width, int height, uint32_t sdl_flags) {
  SDL_Window* window =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, sdl_flags);
  if (window == nullptr)
    return nullptr;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window, renderer, true));
}

std::unique_ptr<Window> Window::attach(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr)
    return nullptr;
  return std::unique_ptr<Window>(new Window(window, renderer, false));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, bool owns_window)
    : window_(window), renderer_(renderer), owns_window_(owns_window) {
  std::lock_guard lock(imgui_context_mutex());
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsLight();
  // The font atlas is built with the context, before any frame begins: SDL's renderer
  // builds it only at its own first frame, and a window that gives that renderer up
  // before it (the game window, when the renderer presents first) would begin its frames
  // without one.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ImGui_ImplSDL2_InitForSDLRenderer(window_);
  ImGui_ImplSDLRenderer_Init(renderer_);
  ImGui::SetCurrentContext(previous);
}

Window::~Window() {
  std::lock_guard lock(imgui_context_mutex());
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  if (renderer_ != nullptr)
    ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
  ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
  if (renderer_ != nullptr)
    SDL_DestroyRenderer(renderer_);
  if (owns_window_)
    SDL_DestroyWindow(window_);
}

bool Window::handle_event(const SDL_Event& event) {
  if (event_window_id(event) != id())
    return false;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
    close_requested_ = true;
    return true;
  }
  if (is_keyboard_event(event) && !key_event_may_pass(event)) {
    held_keys_.push_back(event);
    return true;
  }
  feed(event);
  return true;
}

// Dear ImGui sees a key as held or not once a frame: a second change of a key before
// the next frame (a release in the same batch as its press, or a press right after the
// release the last frame let through) would hide the first, so it waits for a frame
// that has seen the first, and every keyboard event after it waits too, in order.
bool Window::key_event_may_pass(const SDL_Event& event) {
  if (!held_keys_.empty())
    return false;
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    const SDL_Scancode key = event.key.keysym.scancode;
    if (std::find(changed_keys_.begin(), changed_keys_.end(), key) != changed_keys_.end())
      return false;
    changed_keys_.push_back(key);
  }
  return true;
}

void Window::feed(const SDL_Event& event) {
  std::lock_guard lock(imgui_context_mutex());
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&event);
  ImGui::SetCurrentContext(previous);
}

bool Window::take_close_request() {
  const bool requested = close_requested_;
  close_requested_ = false;
  return requested;
}

void Window::begin_frame() {
  imgui_context_mutex().lock();
  ImGui::SetCurrentContext(context_);
  if (renderer_ != nullptr)
    ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // Escape closes the open pop-ups (a menu and its submenus, a drop-down list), as it
  // closes a pop-up everywhere; Dear ImGui does so itself only with its keyboard
  // navigation, which these windows leave off.
  if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0 &&
      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
    ImGui::ClosePopupToLevel(0, true);
  // The frame has seen every key change fed so far.
  changed_keys_.clear();
  if (ImGui::GetIO().MouseReleased[0])
    ++clicks_;
  shown_.clear();
  building = &shown_;
}

void Window::end_frame(uint8_t red, uint8_t green, uint8_t blue) {
  // Taken by begin_frame; released when the frame is out.
  std::unique_lock lock(imgui_context_mutex(), std::adopt_lock);
  building = nullptr;
  // A pop-up counts as shown once a frame has drawn it where it opened.
  popup_frames_ = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)
                      ? std::min(popup_frames_ + 1, 2)
                      : 0;
  if (frames_observed())
    report_frame();
  ImGui::Render();
  // The held keyboard events count from the next frame, as far as each key changes
  // once.
  std::vector<SDL_Event> held;
  held.swap(held_keys_);
  size_t passed = 0;
  for (; passed < held.size() && key_event_may_pass(held[passed]); ++passed)
    feed(held[passed]);
  held_keys_.assign(held.begin() + static_cast<std::ptrdiff_t>(passed), held.end());
  if (renderer_ == nullptr)
    return;
  SDL_SetRenderDrawColor(renderer_, red, green, blue, 255);
  SDL_RenderClear(renderer_);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(renderer_);
}

void Window::report_frame() {
  FrameView view;
  view.window = SDL_GetWindowTitle(window_);
  // Where the events taken so far put the mouse: Dear ImGui reads the pointer itself,
  // and only after a button or a wheel when the pointer was warped.
  if (SDL_GetMouseFocus() == window_)
    SDL_GetMouseState(&view.mouse_x, &view.mouse_y);
  view.clicks = clicks_;
  view.popup = popup_frames_ >= 2;
  view.shown = std::move(shown_);
  shown_.clear();
  report_view(view);
}

void Window::detach_renderer() {
  if (renderer_ == nullptr)
    return;
  std::lock_guard lock(imgui_context_mutex());
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui::SetCurrentContext(previous == context_ ? context_ : previous);
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

void Window::show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

void Window::hide() { SDL_HideWindow(window_); }

bool Window::visible() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

std::string FrameView::value(std::string_view name) const {
  for (const auto& [shown_name, shown_value] : shown) {
    if (shown_name == name)
      return shown_value;
  }
  return {};
}

void observe_frames(std::function<void(const FrameView&)> observer) {
  std::lock_guard lock(observer_mutex);
  observed.store(static_cast<bool>(observer));
  frame_observer = std::move(observer);
}

bool frames_observed() { return observed.load(); }

void show_in_frame(std::string name, std::string value) {
  if (!frames_observed())
    return;
  std::lock_guard lock(imgui_context_mutex());
  if (building != nullptr)
    building->emplace_back(std::move(name), std::move(value));
}

void report_view(const FrameView& view) {
  std::lock_guard lock(observer_mutex);
  if (frame_observer)
    frame_observer(view);
}

bool is_keyboard_event(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
         event.type == SDL_TEXTEDITING;
}

uint32_t event_window_id(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_TEXTEDITING:
      return event.edit.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    default:
      return 0;
  }
}

}  // namespace platform::gui
