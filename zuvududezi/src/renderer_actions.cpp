#include "zuvududezi/renderer_actions.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "try_wait.h"

namespace zuvududezi {

namespace {

// One queue for all producers (the front end, the VI Thread, the game's task starts),
// served strictly in the order the actions were queued. A retrace's screen update is
// queued before the retrace lets the game draw into the framebuffer it shows; a queue
// ordered only per producer let the lists the game then sent overtake it, and the
// renderer showed that framebuffer half redrawn (black, after the frame's first list).
// Whatever has a destructor here is made once and never destroyed: the Gfx Thread waits
// for its actions, and the VI Thread and the guest's threads queue them, while the process
// exits.
std::mutex actions_mutex;
std::condition_variable& actions_ready = *new std::condition_variable;
// At most one screen update among them.
std::deque<RendererAction>& actions = *new std::deque<RendererAction>;
bool screen_updates_held = false;  // under actions_mutex
bool serving_update = false;       // under actions_mutex: a screen update is being served
std::condition_variable& serving_ended = *new std::condition_variable;

bool is_screen_update(const RendererAction& action) { return std::holds_alternative<ScreenUpdateAction>(action); }

std::mutex config_mutex;
renderer::GraphicsConfig& graphics_config = *new renderer::GraphicsConfig;

std::mutex pack_mutex;
std::filesystem::path& startup_pack = *new std::filesystem::path;

}  // namespace

void queue_renderer_action(RendererAction action) {
  {
    std::lock_guard lock(actions_mutex);
    actions.push_back(std::move(action));
  }
  actions_ready.notify_one();
}

void queue_screen_update(const ViRegisterValues& registers) {
  {
    std::lock_guard lock(actions_mutex);
    if (screen_updates_held)
      return;
    // An older update not taken yet gives way: the newer one is served where it is
    // queued, after the tasks queued between them.
    const auto older = std::find_if(actions.begin(), actions.end(), is_screen_update);
    if (older != actions.end())
      actions.erase(older);
    actions.push_back(ScreenUpdateAction{registers});
  }
  actions_ready.notify_one();
}

bool hold_screen_updates(const std::function<bool()>& goes_on) {
  {
    std::lock_guard lock(actions_mutex);
    screen_updates_held = true;
    actions.erase(std::remove_if(actions.begin(), actions.end(), is_screen_update), actions.end());
  }
  // No update is served from here on; one being served may wait on the driver for long.
  return wait_in_try(goes_on, [](std::chrono::milliseconds wait) {
    std::unique_lock lock(actions_mutex);
    return serving_ended.wait_for(lock, wait, [] { return !serving_update; });
  });
}

void release_screen_updates() {
  std::lock_guard lock(actions_mutex);
  screen_updates_held = false;
}

void serve_screen_update(const std::function<void()>& serve) {
  {
    std::lock_guard lock(actions_mutex);
    if (screen_updates_held)
      return;
    serving_update = true;
  }
  serve();
  {
    std::lock_guard lock(actions_mutex);
    serving_update = false;
  }
  serving_ended.notify_all();
}

bool wait_renderer_action(RendererAction& out, int64_t timeout_us) {
  std::unique_lock lock(actions_mutex);
  const auto queued = [] { return !actions.empty(); };
  if (timeout_us < 0)
    actions_ready.wait(lock, queued);
  else if (!actions_ready.wait_for(lock, std::chrono::microseconds(timeout_us), queued))
    return false;
  out = std::move(actions.front());
  actions.pop_front();
  return true;
}

size_t pending_renderer_actions() {
  std::lock_guard lock(actions_mutex);
  return actions.size();
}

renderer::GraphicsConfig current_graphics_config() {
  std::lock_guard lock(config_mutex);
  return graphics_config;
}

void store_graphics_config(const renderer::GraphicsConfig& config) {
  std::lock_guard lock(config_mutex);
  graphics_config = config;
  queue_renderer_action(UpdateConfigAction{});
}

void request_texture_pack_load(std::filesystem::path path) {
  queue_renderer_action(LoadTextureReplacementsAction{std::move(path)});
}

void request_texture_pack_clear() { queue_renderer_action(ClearTextureReplacementsAction{}); }

void request_texture_dump_start(std::filesystem::path path) {
  queue_renderer_action(StartTextureDumpingAction{std::move(path)});
}

void request_texture_dump_stop() { queue_renderer_action(StopTextureDumpingAction{}); }

void set_startup_texture_pack(std::filesystem::path path) {
  std::lock_guard lock(pack_mutex);
  startup_pack = std::move(path);
}

std::filesystem::path startup_texture_pack() {
  std::lock_guard lock(pack_mutex);
  return startup_pack;
}

}  // namespace zuvududezi
