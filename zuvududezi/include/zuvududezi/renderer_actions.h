#pragma once

// Requests to the renderer, served in order by the Gfx Thread, and the process-wide
// graphics configuration.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>

#include "zuvududezi/os_task.h"
#include "zuvududezi/renderer_context.h"
#include "zuvududezi/vi_registers.h"

namespace zuvududezi {

struct SpTaskAction {
  OSTask task;
};
struct ScreenUpdateAction {
  ViRegisterValues registers;
};
struct UpdateConfigAction {};
struct LoadTextureReplacementsAction {
  std::filesystem::path path;
};
struct ClearTextureReplacementsAction {};
struct StartTextureDumpingAction {
  std::filesystem::path path;
};
struct StopTextureDumpingAction {};
// Ends the Gfx Thread's service once the game is quitting: it then tears the renderer down.
struct TeardownAction {};
// A save state's image was put in guest memory (RendererContext::on_state_restored).
struct RestoredStateAction {};
// Done once the renderer has finished with guest memory what came before it
// (RendererContext::finish_memory_work).
struct MemoryWorkDone {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
};
struct FinishMemoryWorkAction {
  std::shared_ptr<MemoryWorkDone> done;
};

using RendererAction = std::variant<SpTaskAction, ScreenUpdateAction, UpdateConfigAction, LoadTextureReplacementsAction,
                                    ClearTextureReplacementsAction, StartTextureDumpingAction, StopTextureDumpingAction,
                                    TeardownAction, RestoredStateAction, FinishMemoryWorkAction>;

void queue_renderer_action(RendererAction action);
// Actions come out in the order they were queued, whichever thread queued them. A screen
// update the Gfx Thread has not taken yet gives way to the newer one, which is queued at
// the end, so a renderer that falls behind sees the newest registers, never ahead of the
// tasks queued before them, and the queue stays bounded.
void queue_screen_update(const ViRegisterValues& registers);
// While a save state is taken or put in guest memory no screen update is served: one
// served then would read a framebuffer that the load is replacing, or show the bytes the
// load brought under registers of the moment it leaves. The hold drops the updates
// queued and those queued until the release, and waits out an update being served:
// true once none is, false once `goes_on` (asked every 10 ms) no longer holds. The
// updates are held either way.
bool hold_screen_updates(const std::function<bool()>& goes_on);
void release_screen_updates();
// The Gfx Thread's side: runs `serve` for a screen update it took, unless updates are
// held.
void serve_screen_update(const std::function<void()>& serve);
// The consumer side: waits up to `timeout_us` for the next action (a negative time: until
// one comes).
bool wait_renderer_action(RendererAction& out, int64_t timeout_us);
// Actions waiting, for tests and diagnostics.
size_t pending_renderer_actions();

renderer::GraphicsConfig current_graphics_config();
// Replaces the process-wide configuration and queues an UpdateConfigAction.
void store_graphics_config(const renderer::GraphicsConfig& config);

void request_texture_pack_load(std::filesystem::path path);
void request_texture_pack_clear();
void request_texture_dump_start(std::filesystem::path path);
void request_texture_dump_stop();

void set_startup_texture_pack(std::filesystem::path path);
std::filesystem::path startup_texture_pack();

}  // namespace zuvududezi
