/*
 * Supplies a concrete renderer whose overrides answer at once with fixed values, keep no state and
 * ignore their arguments, so they can be called in whatever order the code under test chooses. A
 * test derives from it and replaces just the calls it wants to observe.
 */
#pragma once

// A renderer context that draws nothing, for tests that run the event threads; tests
// override what they watch.

#include <filesystem>

#include "zuvududezi/renderer_context.h"

namespace recomp::testing {

class NullRenderer : public zuvududezi::renderer::RendererContext {
 public:
  // Ready from the first call, so no setup step has to run before it is used.
  bool renderer_ready() override { return true; }
  int renderer_setup_result() override { return zuvududezi::renderer::kSetupSuccess; }
  int renderer_graphics_api() override { return 0; }
  bool apply_config_change(const zuvududezi::renderer::GraphicsConfig&,
                           const zuvududezi::renderer::GraphicsConfig&) override {
    return true;
  }
  void on_game_started() override {}
  void submit_graphics_task(const zuvududezi::OSTask*) override {}
  void present_vi_frame() override {}
  void teardown() override {}
  uint32_t reported_refresh_rate() override { return 60; }
  uint64_t presenter_value() override { return 0; }
  float render_scale_factor() override { return 1.0f; }
  // Reports that nothing was added, which leaves remove_texture_packs with nothing to undo.
  bool add_texture_pack(const std::filesystem::path&) override { return false; }
  void remove_texture_packs() override {}
  bool begin_texture_dump(const std::filesystem::path&) override { return false; }
  void end_texture_dump() override {}
  zuvududezi::renderer::TextureDumpStatus texture_dump_progress() override { return {}; }
};

}  // namespace recomp::testing
