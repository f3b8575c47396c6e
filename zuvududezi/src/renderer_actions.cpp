#include "zuvududezi/renderer_actions.h"

#include <mutex>

#include "wait_queue.h"

namespace zuvududezi {

namespace {

WaitQueue<RendererAction> actions;

// The newest screen update, and whether one is queued that the Gfx Thread has not
// taken yet.
std::mutex screen_mutex;
ViRegisterValues newest_screen{};
bool screen_queued = false;

std::mutex config_mutex;
renderer::GraphicsConfig graphics_config;

std::mutex pack_mutex;
std::filesystem::path startup_pack;

}  // namespace

void queue_renderer_action(RendererAction action) { actions.enqueue(std::move(action)); }

void queue_screen_update(const ViRegisterValues& registers) {
  std::lock_guard lock(screen_mutex);
  newest_screen = registers;
  if (screen_queued)
    return;
  screen_queued = true;
  actions.enqueue(ScreenUpdateAction{registers});
}

bool wait_renderer_action(RendererAction& out, int64_t timeout_us) {
  if (!actions.wait_dequeue_timed(out, timeout_us))
    return false;
  if (auto* update = std::get_if<ScreenUpdateAction>(&out)) {
    std::lock_guard lock(screen_mutex);
    update->registers = newest_screen;
    screen_queued = false;
  }
  return true;
}

size_t pending_renderer_actions() { return actions.size_approx(); }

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
