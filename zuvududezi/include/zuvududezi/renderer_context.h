#pragma once

// The renderer as the Gfx Thread drives it, and the user's graphics configuration.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "zuvududezi/callbacks.h"
#include "zuvududezi/os_task.h"

namespace zuvududezi::renderer {

enum class Resolution : uint32_t { Original, Original2x, Auto, Manual };
enum class WindowMode : uint32_t { Windowed, Fullscreen };
enum class GraphicsApi : uint32_t { Auto, D3D12, Vulkan, Metal };
enum class AspectRatio : uint32_t { Original, Expand, Manual };
enum class Antialiasing : uint32_t { None, MSAA2X, MSAA4X, MSAA8X };
enum class RefreshRate : uint32_t { Original, Display, Manual };
enum class HighPrecisionFramebuffer : uint32_t { Auto, On, Off };
enum class TextureFiltering : uint32_t { Nearest, Linear, PixelScaling };
enum class Upscale2D : uint32_t { Original, ScaledOnly, All };
enum class HardwareResolve : uint32_t { Auto, On, Off };

struct GraphicsConfig {
  virtual ~GraphicsConfig() = default;
  bool operator==(const GraphicsConfig&) const = default;

  bool developer_mode = false;
  Resolution resolution = Resolution::Auto;
  WindowMode window_mode = WindowMode::Windowed;
  uint32_t reserved = 0;
  GraphicsApi graphics_api = GraphicsApi::Auto;
  AspectRatio aspect_ratio = AspectRatio::Original;
  Antialiasing antialiasing = Antialiasing::None;
  RefreshRate refresh_rate = RefreshRate::Original;
  HighPrecisionFramebuffer framebuffer = HighPrecisionFramebuffer::Auto;
  TextureFiltering texture_filtering = TextureFiltering::PixelScaling;
  uint32_t display_buffering = 1;
  Upscale2D upscale_2d = Upscale2D::ScaledOnly;
  HardwareResolve hardware_resolve = HardwareResolve::Auto;
  bool three_point_filtering = true;
  int32_t refresh_rate_target = 60;
  int32_t downsample_multiplier = 1;
  int32_t anisotropic_filtering = 16;
  double resolution_multiplier = 2.0;
};

// Renderer set-up results.
inline constexpr int kSetupSuccess = 0;
inline constexpr int kSetupDynamicLibrariesMissing = 1;
inline constexpr int kSetupApiNotSupported = 2;
inline constexpr int kSetupApiNotInitialised = 3;
inline constexpr int kSetupNoCompatibleDevice = 4;

// What the renderer's texture dumper reports: the textures it knows of, those it dumped,
// its third counter (which the front end does not show) and whether dumping is on.
struct TextureDumpStatus {
  uint32_t known_textures;
  uint32_t dumped_textures;
  uint32_t third_counter;
  bool active;
};

// The renderer as the runtime drives it, all from the Gfx Thread. The implementation
// sets the set-up result and the graphics API in use (0 none, 1 D3D12, 2 Vulkan,
// 3 Metal) while it is constructed; a context that is not ready is only asked those.
class RendererContext {
 public:
  virtual ~RendererContext() = default;
  virtual bool is_ready() = 0;
  virtual uint32_t setup_result() { return setupResult; }
  virtual uint32_t active_graphics_api() { return activeApi; }
  // True when the configuration changed and was applied.
  virtual bool apply_config(const GraphicsConfig& old_config, const GraphicsConfig& new_config) = 0;
  virtual void on_game_started() = 0;
  // A save state's load has put its image in guest memory, once every graphics task
  // before it was read: what the renderer kept of the memory before is the old
  // timeline's, and every task from here on is the restored game's.
  virtual void on_state_restored() {}
  // Returns once the renderer has done with guest memory all it was handed so far: the
  // lists read are drawn and what they write back to guest memory is written (a picture
  // asked for has copied what it shows). A save state then takes the memory, or
  // replaces it.
  virtual void finish_memory_work() {}
  virtual void submit_graphics_task(const OSTask* task) = 0;
  virtual void present_vi_frame() = 0;
  virtual void teardown() = 0;
  virtual uint32_t display_refresh_rate() = 0;
  // Successful swap-chain presents since set-up.
  virtual uint64_t present_count() = 0;
  virtual float resolution_scale() = 0;
  virtual bool load_texture_pack(const std::filesystem::path&) { return false; }
  virtual void clear_texture_packs() {}
  virtual bool start_texture_dump(const std::filesystem::path&) { return false; }
  virtual void stop_texture_dump() {}
  virtual TextureDumpStatus texture_dump_status() { return {}; }

 protected:
  uint32_t setupResult = 0;
  uint32_t activeApi = 0;
};

// Through the registered factory; a missing factory ends the process.
std::unique_ptr<RendererContext> create_render_context(uint8_t* rdram, const WindowHandle& window, bool developer_mode);

}  // namespace zuvududezi::renderer
