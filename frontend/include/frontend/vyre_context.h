#pragma once

// The renderer context the runtime's Gfx Thread drives: the bridge between the OS
// services and the renderer, above both. It builds and owns one renderer application,
// handing it the VI registers, the graphics settings and the start-up texture pack,
// forwards graphics tasks and screen updates to it, and answers the runtime's
// questions about the output. Every operation runs on the Gfx Thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "vyre/render/application.h"
#include "vyre/textures/pack_loading.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/renderer_context.h"

namespace Vyre {

class VyreContext final : public zuvududezi::renderer::RendererContext {
 public:
  // Bytes of guest memory the renderer may address: every address it is handed is
  // masked to 26 bits.
  static constexpr uint32_t kGuestMemorySize = 0x4000000;

  // With the OS services' VI register block, graphics configuration and start-up pack,
  // and the program's set-up options or the caller's own.
  VyreContext(uint8_t* rdram, const zuvududezi::WindowHandle& window, bool developerMode);
  VyreContext(uint8_t* rdram, const zuvududezi::WindowHandle& window, bool developerMode,
              const AppSetupOptions& options);
  // With a VI register block (read at every screen update, so it outlives the
  // context), a configuration, a start-up pack (none when empty) and set-up options
  // (a headless renderer, another data folder).
  VyreContext(uint8_t* rdram, const zuvududezi::WindowHandle& window, bool developerMode, ViRegisters& viRegisters,
              zuvududezi::renderer::GraphicsConfig config, std::filesystem::path startupPack,
              const AppSetupOptions& options);
  ~VyreContext() override;

  bool is_ready() override { return application != nullptr; }
  bool apply_config(const zuvududezi::renderer::GraphicsConfig& oldConfig,
                    const zuvududezi::renderer::GraphicsConfig& newConfig) override;
  void on_game_started() override {}
  // The application adopts the restored guest memory (Application::adoptRestoredMemory).
  void on_state_restored() override;
  void finish_memory_work() override;
  void submit_graphics_task(const zuvududezi::OSTask* task) override;
  void present_vi_frame() override;
  void teardown() override;
  uint32_t display_refresh_rate() override;
  uint64_t present_count() override;
  float resolution_scale() override;
  // The start-up pack, and on top of it the player's pack folder, which is watched and
  // reloaded when its database or images change; clearing keeps the start-up pack.
  bool load_texture_pack(const std::filesystem::path& path) override;
  void clear_texture_packs() override;
  // Texture dumping: starting makes the folder (with its parents) and reads the dumps
  // already in it; stopping keeps the counts; the status is all zero without a renderer.
  bool start_texture_dump(const std::filesystem::path& path) override;
  void stop_texture_dump() override;
  zuvududezi::renderer::TextureDumpStatus texture_dump_status() override;

  std::unique_ptr<Application> application;
  std::filesystem::path watchedPackPath;
  std::filesystem::path basePackPath;
  int64_t watchedPackStamp = 0;
  int64_t nextPackCheck = 0;

 private:
  bool createApplication(const zuvududezi::renderer::GraphicsConfig& config);
  // Reloads the watched pack when one of its files changed since the last look, at
  // most every 750 ms.
  void pollWatchedPack();
  void stopWatchingPack();
  std::vector<PackEntry> packsOver(const std::filesystem::path& path, bool isBase) const;

  uint8_t* rdram_;
  bool developerMode_;
  EmulatorBindings bindings_;
  AppSetupOptions options_;
  uint64_t windowThreadId_;
};

// The renderer's user configuration for the runtime's graphics settings.
void mapGraphicsConfig(const zuvududezi::renderer::GraphicsConfig& config, UserConfiguration& user);

}  // namespace Vyre
