#pragma once

// Requests to the renderer, served in order by the Gfx Thread, and the process-wide
// graphics configuration.

#include <array>
#include <cstdint>
#include <filesystem>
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

using RendererAction = std::variant<SpTaskAction, ScreenUpdateAction, UpdateConfigAction, LoadTextureReplacementsAction,
                                    ClearTextureReplacementsAction, StartTextureDumpingAction, StopTextureDumpingAction,
                                    TeardownAction, RestoredStateAction>;

void queue_renderer_action(RendererAction action);
// Actions come out in the order they were queued, whichever thread queued them. A screen
// update the Gfx Thread has not taken yet gives way to the newer one, which is queued at
// the end, so a renderer that falls behind sees the newest registers, never ahead of the
// tasks queued before them, and the queue stays bounded.
void queue_screen_update(const ViRegisterValues& registers);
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
