#include "frontend/game_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "frontend/audio_output.h"
#include "frontend/hot_keys.h"
#include "frontend/input_mapping.h"
#include "frontend/menu_bar.h"
#include "frontend/menu_overlay.h"
#include "frontend/message_boxes.h"
#include "frontend/option_window.h"
#include "frontend/quit_signals.h"
#include "frontend/runtime_link.h"
#include "frontend/wait_notice.h"
#include "frontend/x_connection.h"
#include "platform/dialogs.h"
#include "platform/fatal_exit.h"
#include "platform/gui.h"
#include "vyre/render/renderer_hooks.h"

namespace frontend {
namespace {

struct Hint {
  const char* name;
  const char* value;
};
constexpr Hint kHints[] = {
    {"SDL_WINDOWS_DPI_AWARENESS", "permonitorv2"},
    {"SDL_GAMECONTROLLER_USE_BUTTON_LABELS", "0"},
    {"SDL_MOUSE_FOCUS_CLICKTHROUGH", "1"},
    {"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"},
    {"SDL_JOYSTICK_RAWINPUT", "0"},
    {"SDL_JOYSTICK_RAWINPUT_CORRELATE_XINPUT", "0"},
    {"SDL_XINPUT_ENABLED", "1"},
    // Software renderers draw straight into their X11 windows: SDL would otherwise give
    // them an OpenGL framebuffer, and recreate the game window (its X11 window changes)
    // to make one, under the renderer's Vulkan swap chain.
    {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
};

std::atomic<SDL_Window*> game_window{nullptr};
// The game window as the renderer presents into it: SDL's display connection and the
// X11 window. The runtime's window handle points here.
Vyre::RenderWindow game_render_window;
// Draws the menu bar into the game window; made with the window.
std::unique_ptr<platform::gui::Window> menu_surface;
bool menu_visible = false;
// The menu was hidden since the last frame: clear it from the window once.
bool menu_needs_clear = false;
// The number of the wait's notice the last frame drew (0 for none): gone, it is cleared
// once.
uint64_t drawn_notice = 0;

// What the frames drawn behind a box have shown since the game window's last frame of
// its own: the wait's notice and whether the renderer presented them, and how many
// frames showed that. Dear ImGui settles a change (a menu closed, a window that appears)
// in the frame after it, so each look is drawn in kFramesPerLook frames, and no more:
// the frames behind a box draw what changed, never the player's input.
struct BehindBox {
  uint64_t notice = 0;
  bool renderer_presented = false;
  int frames = 0;
};
std::optional<BehindBox> behind_box;
constexpr int kFramesPerLook = 2;

[[noreturn]] void fail_with_sdl_error() {
  show_error_box(SDL_GetError());
  platform::fatal_exit(1);
}

void handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_program();
      return;
    case SDL_CONTROLLERDEVICEADDED:
      ensure_controller_open();
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      on_controller_removed(event.cdevice.which);
      return;
    default:
      break;
  }
  const uint32_t window_id = platform::gui::event_window_id(event);
  if (window_id == 0)
    return;
  SDL_Window* game = game_window.load();
  if (game != nullptr && window_id == SDL_GetWindowID(game)) {
    // The window manager's close request quits, whatever else is open. SDL makes its
    // quit event of it only for the last window, and an option window, once opened,
    // stays (hidden) until the program ends.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      quit_program();
      return;
    }
    // The game window takes no wheel input; its menu bar takes the rest.
    if (event.type == SDL_MOUSEWHEEL)
      return;
    // The renderer shows the picture again at the new size.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      Vyre::requestRedraw();
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && handle_hot_key(event.key))
      return;
    if (menu_visible && menu_surface != nullptr)
      menu_surface->handle_event(event);
    return;
  }
  for (OptionWindow* window : option_windows()) {
    if (window->handle_event(event))
      return;
  }
}

// The player's input that a modal box holds back from the program's windows: presses,
// typing and pointer moves, and the close request of a window other than the game
// window (the game window's quits). Releases pass, so that nothing stays held down once
// the box is answered.
bool held_back_by_box(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      return true;
    case SDL_WINDOWEVENT: {
      SDL_Window* game = game_window.load();
      return event.window.event == SDL_WINDOWEVENT_CLOSE &&
             (game == nullptr || event.window.windowID != SDL_GetWindowID(game));
    }
    default:
      return false;
  }
}

// Whether the window has anything to draw: the bar or the wait's notice, or the
// clearing of what its last frame drew.
bool frame_due(uint64_t notice) {
  return menu_surface != nullptr && (menu_visible || notice != 0 || menu_needs_clear || drawn_notice != 0);
}

// One frame of the game window: the menu bar, taking the player's input or not, and the
// wait's notice, through SDL's renderer until the renderer presents into the window, then
// into the renderer's frames. The command chosen in the bar, or 0.
int draw_game_frame(MenuInput input, uint64_t notice) {
  std::lock_guard lock(window_presenter_mutex());
  // The draw data is read after the frame: the context stays this window's until then.
  std::lock_guard imgui_lock(platform::gui::imgui_context_mutex());
  if (renderer_presents())
    menu_surface->detach_renderer();
  menu_surface->begin_frame();
  const int command = menu_visible ? draw_menu_bar(input) : 0;
  if (notice != 0)
    draw_wait_notice(notice);
  menu_surface->end_frame(0, 0, 0);
  if (!menu_surface->has_renderer())
    publish_menu_frame(menu_visible || notice != 0 ? ImGui::GetDrawData() : nullptr);
  menu_needs_clear = false;
  drawn_notice = notice;
  return command;
}

// The game window's own frame, with the player's input; then the command chosen in it.
void draw_game_window() {
  behind_box.reset();
  const uint64_t notice = due_wait_notice();
  if (!frame_due(notice))
    return;
  if (const int command = draw_game_frame(MenuInput::Taken, notice); command != 0)
    run_menu_command(command);
}

// Whether this thread builds a frame of another window (a box put up from an option
// window's controls): the game window draws nothing in the middle of it.
bool inside_another_frame() {
  std::lock_guard lock(platform::gui::imgui_context_mutex());
  const ImGuiContext* current = ImGui::GetCurrentContext();
  return current != nullptr && current->WithinFrameScope;
}

// The game window behind a box: its menus drawn closed, taking no input, and the wait's
// notice once it is due, each look as BehindBox says.
void draw_behind_box() {
  const uint64_t notice = due_wait_notice();
  const bool presented = renderer_presents();
  if (!behind_box || behind_box->notice != notice || behind_box->renderer_presented != presented)
    behind_box = BehindBox{notice, presented, 0};
  if (behind_box->frames >= kFramesPerLook || !frame_due(notice) || inside_another_frame())
    return;
  ++behind_box->frames;
  draw_game_frame(MenuInput::HeldBack, notice);
}

// Takes a quit signal that came and the window's events, behind a box all but the input
// the box holds back; then carries out a quit that waited for a save's answer.
void take_events(bool behind_box) {
  if (quit_signal_pending())
    quit_program();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (!behind_box || !held_back_by_box(event))
      handle_event(event);
  }
  carry_out_quit();
}

}  // namespace

SDL_Window* game_sdl_window() { return game_window.load(); }

bool game_window_in_front() {
  SDL_Window* window = game_window.load();
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool menu_shown() { return menu_visible; }

void toggle_menu_bar() {
  if (game_window.load() == nullptr || menu_surface == nullptr)
    return;
  menu_visible = !menu_visible;
  if (!menu_visible)
    menu_needs_clear = true;
}

zuvududezi::GraphicsHandle init_gfx_system() {
  for (const Hint& hint : kHints)
    SDL_SetHint(hint.name, hint.value);
  if (!platform::init_video_subsystem() || SDL_Init(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER) != 0)
    fail_with_sdl_error();
  // Without a display SDL settles for a driver that draws nowhere, where the renderer
  // could open no window and would blame the graphics drivers.
  if (!platform::display_available()) {
    show_error_box(no_display_message("its window") + " Start it from a desktop session.");
    platform::fatal_exit(1);
  }
  install_x_connection_loss_handler();
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
  ensure_controller_open();
  // The runtime pumps events only for a graphics system it was handed.
  static int graphics_system = 0;
  return &graphics_system;
}

zuvududezi::WindowHandle open_game_window(zuvududezi::GraphicsHandle) {
  SDL_Window* window = SDL_CreateWindow("Tarvolo Velt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kGameWindowWidth, kGameWindowHeight, SDL_WINDOW_RESIZABLE);
  if (window == nullptr)
    fail_with_sdl_error();
  game_window.store(window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool x11 = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
  // Without a native window there is no menu bar.
  if (x11)
    menu_surface = platform::gui::Window::attach(window);
  // Making the menu bar's renderer may give the window a new X11 window: it is read after.
  void* native = nullptr;
  SDL_VERSION(&info.version);
  if (x11 && SDL_GetWindowWMInfo(window, &info)) {
    game_render_window = {info.info.x11.display, info.info.x11.window};
    native = &game_render_window;
  }
  menu_visible = false;
  menu_needs_clear = true;
  return {native, static_cast<uint64_t>(syscall(SYS_gettid))};
}

void pump_gfx_events(zuvududezi::GraphicsHandle) {
  set_quit_signals_pumped(true);
  take_events(false);
  // A quit draws nothing more: the runtime ends as soon as the pump returns.
  if (quit_was_requested())
    return;
  draw_game_window();
  for (OptionWindow* window : option_windows())
    window->draw_frame();
}

void pump_events_behind_box() {
  take_events(true);
  // A quit draws nothing more.
  if (!quit_was_requested())
    draw_behind_box();
}

void close_front_end() {
  set_quit_signals_pumped(false);
  close_controller();
  close_audio_output();
  for (OptionWindow* window : option_windows())
    window->destroy();
  menu_surface.reset();
  menu_visible = false;
  if (SDL_Window* window = game_window.exchange(nullptr))
    SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace frontend
