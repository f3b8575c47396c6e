#include "platform/gui.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>

namespace platform::gui {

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
  // Dear ImGui sees a key as held or not once a frame: a release in the same batch as
  // its press would hide the press, so it waits until the frame has seen the press.
  if (event.type == SDL_KEYDOWN) {
    pressed_this_frame_.push_back(event.key.keysym.scancode);
  } else if (event.type == SDL_KEYUP && std::find(pressed_this_frame_.begin(), pressed_this_frame_.end(),
                                                  event.key.keysym.scancode) != pressed_this_frame_.end()) {
    held_releases_.push_back(event);
    return true;
  }
  feed(event);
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
}

void Window::end_frame(uint8_t red, uint8_t green, uint8_t blue) {
  // Taken by begin_frame; released when the frame is out.
  std::unique_lock lock(imgui_context_mutex(), std::adopt_lock);
  ImGui::Render();
  // This frame saw the presses: the held releases count from the next one.
  pressed_this_frame_.clear();
  std::vector<SDL_Event> releases;
  releases.swap(held_releases_);
  for (const SDL_Event& release : releases)
    feed(release);
  if (renderer_ == nullptr)
    return;
  SDL_SetRenderDrawColor(renderer_, red, green, blue, 255);
  SDL_RenderClear(renderer_);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(renderer_);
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
