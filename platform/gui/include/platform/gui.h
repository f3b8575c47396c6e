#pragma once

// Windows drawn with Dear ImGui through SDL's software renderer. Each window has its
// own ImGui context; the event pump hands every SDL event to the window it names. A
// window whose pixels another presenter owns (the game window once the renderer
// presents into it) gives up its SDL renderer and only builds the frame's draw data.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ImGuiContext;

namespace platform::gui {

// Dear ImGui has one current context for the whole process, while the windows here and
// the renderer's inspector build their frames on different threads: whoever makes a
// context current holds this lock for as long as it uses it (a window frame from
// begin_frame to end_frame, the inspector's from its new frame to its end).
std::recursive_mutex& imgui_context_mutex();

class Window {
 public:
  // A new SDL window with its renderer; null (with SDL's error text set) on failure.
  static std::unique_ptr<Window> create(const char* title, int width, int height, uint32_t sdl_flags);
  // Draws into an SDL window that someone else created and keeps owning.
  static std::unique_ptr<Window> attach(SDL_Window* window);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl_window() const { return window_; }
  uint32_t id() const { return SDL_GetWindowID(window_); }

  // Feeds the event to this window's controls when it names this window. A close
  // request only sets `close_requested`. True when the event was this window's.
  bool handle_event(const SDL_Event& event);
  bool take_close_request();

  // One frame: begin takes imgui_context_mutex, makes this window's context current and
  // starts a frame; end clears to `background`, draws the controls and presents
  // (without its SDL renderer it only finishes the draw data) and lets the lock go.
  void begin_frame();
  void end_frame(uint8_t red, uint8_t green, uint8_t blue);
  // Stops drawing through SDL's renderer for good; safe to call again, and before the
  // first frame (the window's font atlas is built with it, not by SDL's renderer).
  void detach_renderer();
  bool has_renderer() const { return renderer_ != nullptr; }

  void show();
  void hide();
  bool visible() const;

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, bool owns_window);
  void feed(const SDL_Event& event);
  bool key_event_may_pass(const SDL_Event& event);
  void report_frame();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool owns_window_;
  ImGuiContext* context_ = nullptr;
  bool close_requested_ = false;
  // Keys whose change the next frame sees, and the keyboard events held for later frames.
  std::vector<SDL_Scancode> changed_keys_;
  std::vector<SDL_Event> held_keys_;
  // What the frames have taken, for the frame observer.
  uint64_t clicks_ = 0;
  int popup_frames_ = 0;
  std::vector<std::pair<std::string, std::string>> shown_;
};

// What one frame of a window showed once it had taken the input that came before it,
// for whoever drives the windows with real input and waits for each step to be taken:
// the window's title, where the events it took put the mouse (-1, -1 when not over the
// window), how many left clicks its frames have taken so far, whether a pop-up (a
// drop-down list, a menu) is open and was drawn in its place, and what the frame's own
// code said it shows, by name. A message box, which SDL draws itself, is seen as the
// window "message box" as it is put up and once it is answered, showing its "title",
// how many boxes were "shown" (put up on a display) and "answered" so far, and, once
// answered, its "result".
struct FrameView {
  std::string window;
  int mouse_x = -1, mouse_y = -1;
  uint64_t clicks = 0;
  bool popup = false;
  std::vector<std::pair<std::string, std::string>> shown;

  // The value shown under `name`, empty when none was.
  std::string value(std::string_view name) const;
};

// Calls `observer` after every frame of every window (none when empty), on the frame's
// thread.
void observe_frames(std::function<void(const FrameView&)> observer);
// Whether an observer is set: the frames' code builds what it shows only then.
bool frames_observed();
// Adds `value` under `name` to what the frame being built shows (between begin_frame
// and end_frame, on the frame's thread); nothing when nobody observes.
void show_in_frame(std::string name, std::string value);
// Hands the observer a view that no frame built (the message boxes').
void report_view(const FrameView& view);

// Whether the event is a key's press or release or typed text.
bool is_keyboard_event(const SDL_Event& event);
// The window id an event is addressed to, 0 when it names none.
uint32_t event_window_id(const SDL_Event& event);

}  // namespace platform::gui
