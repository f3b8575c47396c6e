/*
 * Answers each renderer call with a fixed value and keeps no state of its own. Setup succeeds and
 * readiness is true from the first call, so a caller that checks them goes on at once, while
 * texture packs and dumps are turned down with false.
 */
#pragma once

// A renderer context that draws nothing, for tests that run the event threads; tests
// override what they watch.

#include <filesystem>

#include "zuvududezi/renderer_context.h"

namespace recomp::testing {

class NullRenderer : public zuvududezi::renderer::RendererContext {
 public:
  bool is_ready() override { return true; }
  uint32_t setup_result() override { return zuvududezi::renderer::kSetupSuccess; }
  uint32_t active_graphics_api() override { return 0; }
  bool apply_config(const zuvududezi::renderer::GraphicsConfig&, const zuvududezi::renderer::GraphicsConfig&) override {
    return true;
  }
  void on_game_started() override {}
  void submit_graphics_task(const zuvududezi::OSTask*) override {}
  void present_vi_frame() override {}
  void teardown() override {}
  uint32_t display_refresh_rate() override { return 60; }
  // Stays 0 however often present_vi_frame is called, so a test that waits for the count to rise
  // must override both.
  uint64_t present_count() override { return 0; }
  float resolution_scale() override { return 1.0f; }
  bool load_texture_pack(const std::filesystem::path&) override { return false; }
  void clear_texture_packs() override {}
  bool start_texture_dump(const std::filesystem::path&) override { return false; }
  void stop_texture_dump() override {}
  zuvududezi::renderer::TextureDumpStatus texture_dump_status() override { return {}; }
};

}  // namespace recomp::testing
