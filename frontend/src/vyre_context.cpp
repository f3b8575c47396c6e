/*
 * Runs the renderer's Application for one window: it binds guest memory and registers to it, turns
 * the front end's graphics settings into its configuration, and passes on tasks, screen updates
 * and texture dumps. Construction tries a graphics API through createApplication, and a failure
 * leaves application null with the code in setupResult. The public calls check for that null, so a
 * failed context can still be called. Later settings arrive through apply_config, which reuses
 * mapGraphicsConfig and then asks for the rebuilds that the changed settings need.
 */
#include "frontend/vyre_context.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "zuvududezi/events.h"
#include "zuvududezi/renderer_actions.h"

namespace Vyre {

namespace {

namespace gc = zuvududezi::renderer;

// The console state the runtime does not model: zero-filled and owned by this module.
uint8_t headerBlock[64];
uint8_t dmemBlock[0x1000];
uint8_t imemBlock[0x1000];
// The constructor points each register binding at one of these words, so there must be at least as
// many words as bindings. All contexts share them.
uint32_t registerWords[9];

void checkInterrupts() {}

// The runtime numbers the graphics APIs 0 none, 1 D3D12, 2 Vulkan, 3 Metal.
uint32_t runtimeApiNumber(const std::optional<GraphicsAPI>& api) {
  if (!api.has_value()) {
    return 0;
  }
  switch (*api) {
    case GraphicsAPI::D3D12:
      return 1;
    case GraphicsAPI::Vulkan:
      return 2;
    case GraphicsAPI::Metal:
      return 3;
    default:
      return 0;
  }
}

AppSetupOptions contextOptions() {
  AppSetupOptions options;
  options.appId = "vyre";
  options.useUserDataFolder = true;
  options.useConfigurationFile = false;
  return options;
}

}  // namespace

// Serves both set-up and later changes, so it writes its fields afresh from config on each call.
// The exception is an unknown graphics API, which leaves that field as it was.
void mapGraphicsConfig(const gc::GraphicsConfig& config, UserConfiguration& user) {
  switch (config.graphics_api) {
    case gc::GraphicsApi::Auto:
      user.graphicsAPI = GraphicsAPI::Automatic;
      break;
    case gc::GraphicsApi::D3D12:
      user.graphicsAPI = GraphicsAPI::D3D12;
      break;
    case gc::GraphicsApi::Vulkan:
      user.graphicsAPI = GraphicsAPI::Vulkan;
      break;
    case gc::GraphicsApi::Metal:
      user.graphicsAPI = GraphicsAPI::Metal;
      break;
    default:
      break;
  }
  switch (config.resolution) {
    case gc::Resolution::Original:
      user.resolution = ResolutionMode::Original;
      break;
    // Original2x is manual scaling with the multiplier fixed at 2.0 below, whatever multiplier the
    // config holds.
    case gc::Resolution::Original2x:
    case gc::Resolution::Manual:
      user.resolution = ResolutionMode::Manual;
      break;
    default:
      user.resolution = ResolutionMode::WindowIntegerScale;
      break;
  }
  // std::clamp lets a NaN through; the application's validation catches it.
  user.resolutionMultiplier =
      config.resolution == gc::Resolution::Original2x ? 2.0 : std::clamp(config.resolution_multiplier, 1.0, 32.0);
  user.downsampleMultiplier = std::clamp(config.downsample_multiplier, 1, 32);
  user.extAspectRatio = AspectRatioMode::Original;
  // The unsigned cast turns a negative value into a huge one, so a single upper bound rejects both
  // sides: -1 becomes 4294967295 and falls back to Original. The direct cast to AspectRatioMode
  // needs both enums to number their modes alike.
  const auto aspect = static_cast<uint32_t>(config.aspect_ratio);
  user.aspectRatio = aspect <= 2 ? static_cast<AspectRatioMode>(aspect) : AspectRatioMode::Original;
  const auto antialiasing = static_cast<uint32_t>(config.antialiasing);
  user.antialiasing = antialiasing <= 3 ? static_cast<Antialiasing>(antialiasing) : Antialiasing::None;
  switch (config.texture_filtering) {
    case gc::TextureFiltering::Nearest:
      user.filtering = FilteringMode::Nearest;
      break;
    case gc::TextureFiltering::Linear:
      user.filtering = FilteringMode::Linear;
      break;
    default:
      user.filtering = FilteringMode::AntiAliasedPixelScaling;
      break;
  }
  const auto upscale = static_cast<uint32_t>(config.upscale_2d);
  user.upscale2D = upscale <= 2 ? static_cast<Upscale2DMode>(upscale) : Upscale2DMode::ScaledOnly;
  user.threePointFiltering = config.three_point_filtering;
  user.refreshRate = RefreshRateMode::Original;
  user.refreshRateTarget = 60;
  switch (config.framebuffer) {
    case gc::HighPrecisionFramebuffer::Auto:
      user.internalColorFormat = InternalColorFormat::Automatic;
      break;
    case gc::HighPrecisionFramebuffer::On:
      user.internalColorFormat = InternalColorFormat::High;
      break;
    default:
      user.internalColorFormat = InternalColorFormat::Standard;
      break;
  }
  user.displayBuffering = config.display_buffering != 0 ? DisplayBuffering::Triple : DisplayBuffering::Double;
  switch (config.hardware_resolve) {
    case gc::HardwareResolve::On:
      user.hardwareResolve = HardwareResolveMode::Enabled;
      break;
    case gc::HardwareResolve::Off:
      user.hardwareResolve = HardwareResolveMode::Disabled;
      break;
    default:
      user.hardwareResolve = HardwareResolveMode::Automatic;
      break;
  }
  user.idleWorkActive = false;
}

VyreContext::VyreContext(uint8_t* rdram, const zuvududezi::WindowHandle& window, bool developerMode)
    : VyreContext(rdram, window, developerMode, contextOptions()) {}

// Fetches the shared register block, current settings and start-up pack; the block pointer is
// dereferenced, so it must be non-null by now.
VyreContext::VyreContext(uint8_t* rdram, const zuvududezi::WindowHandle& window, bool developerMode,
                         const AppSetupOptions& options)
    : VyreContext(rdram, window, developerMode, *zuvududezi::vi_register_block(), zuvududezi::current_graphics_config(),
                  zuvududezi::startup_texture_pack(), options) {}

VyreContext::VyreContext(uint8_t* rdram, const zuvududezi::WindowHandle& window, bool developerMode,
                         ViRegisters& viRegisters, gc::GraphicsConfig config, std::filesystem::path startupPack,
                         const AppSetupOptions& options)
    : rdram_(rdram), developerMode_(developerMode), options_(options), windowThreadId_(window.thread_id) {
  // The front end's native handle names its window's X11 display and window.
  if (window.window != nullptr) {
    // The handle must point at a RenderWindow, since the cast does not check it; a null one leaves
    // the binding at its default.
    bindings_.window = *static_cast<const RenderWindow*>(window.window);
  }
  bindings_.header = headerBlock;
  bindings_.rdram = rdram;
  bindings_.rdramSize = kGuestMemorySize;
  bindings_.dmem = dmemBlock;
  bindings_.imem = imemBlock;
  for (uint32_t i = 0; i < bindings_.registers.size(); i++) {
    bindings_.registers[i] = &registerWords[i];
  }
  for (uint32_t i = 0; i < kViRegisterCount; i++) {
    // Points into the caller's register block, which must therefore outlive the application.
    bindings_.viRegisters[i] = &(viRegisters.*kViRegisterFields[i]);
  }
  bindings_.checkInterrupts = checkInterrupts;

  if (config.graphics_api != gc::GraphicsApi::Auto) {
    createApplication(config);
  } else {
    // config is this constructor's own copy, so each try can name a concrete API. Vulkan goes
    // first, D3D12 only after it fails, and setupResult keeps the result of the last try.
    config.graphics_api = gc::GraphicsApi::Vulkan;
    if (!createApplication(config)) {
      application.reset();
      config.graphics_api = gc::GraphicsApi::D3D12;
      createApplication(config);
    }
  }
  // An explicitly chosen API gets one try and no fallback. After a failure setupResult and
  // activeApi still tell how it went.
  if (setupResult != 0) {
    application.reset();
    return;
  }
  application->setFullscreenMode(false);
  basePackPath = std::move(startupPack);
}

VyreContext::~VyreContext() {
  watchedPackPath.clear();
  basePackPath.clear();
  application.reset();
}

bool VyreContext::createApplication(const gc::GraphicsConfig& config) {
  // Frees the old application first; the assignment below would otherwise build the new one while
  // the old one still lives.
  application.reset();
  // The configured anisotropy goes into set-up, so that the samplers and the raster
  // pipelines are built once with it rather than rebuilt straight after.
  AppSetupOptions options = options_;
  // 0 or less becomes 1 and 32 becomes 16; clamping before the cast keeps a negative value from
  // turning huge.
  options.anisotropy = static_cast<uint32_t>(std::clamp(config.anisotropic_filtering, 1, 16));
  application = std::make_unique<Application>(bindings_, options);
  mapGraphicsConfig(config, application->userConfig);
  application->userConfig.developerMode = developerMode_;
  application->enhancementConfig.forceBranch = true;
  application->enhancementConfig.scaleLOD = true;
  const auto result = static_cast<uint32_t>(application->setup(windowThreadId_));
  // Codes 0 to 4 are kept and anything else is stored as 2, so 7 becomes 2, and 0 alone still
  // means success.
  setupResult = result <= 4 ? result : 2;
  activeApi = runtimeApiNumber(application->chosenGraphicsApi());
  return setupResult == 0;
}

// Returns true when the settings were published, false when there is no application or nothing
// differs. A new graphics API only reaches userConfig here; the application is not made anew.
bool VyreContext::apply_config(const gc::GraphicsConfig& oldConfig, const gc::GraphicsConfig& newConfig) {
  if (application == nullptr || oldConfig == newConfig) {
    return false;
  }
  mapGraphicsConfig(newConfig, application->userConfig);
  // Gathers the settings that raise the reset flag. A NaN multiplier never equals itself, so it
  // counts as a change.
  const bool framebufferReset =
      oldConfig.resolution != newConfig.resolution ||
      !(oldConfig.resolution_multiplier == newConfig.resolution_multiplier) ||
      oldConfig.aspect_ratio != newConfig.aspect_ratio || oldConfig.antialiasing != newConfig.antialiasing ||
      oldConfig.framebuffer != newConfig.framebuffer ||
      oldConfig.downsample_multiplier != newConfig.downsample_multiplier ||
      oldConfig.texture_filtering != newConfig.texture_filtering || oldConfig.upscale_2d != newConfig.upscale_2d ||
      oldConfig.three_point_filtering != newConfig.three_point_filtering ||
      oldConfig.hardware_resolve != newConfig.hardware_resolve;
  application->publishUserConfiguration(framebufferReset);
  if (oldConfig.antialiasing != newConfig.antialiasing) {
    application->rebuildMultisampling();
  }
  if (oldConfig.anisotropic_filtering != newConfig.anisotropic_filtering) {
    application->setAnisotropy(static_cast<uint32_t>(std::clamp(newConfig.anisotropic_filtering, 1, 16)));
  }
  if (oldConfig.window_mode != newConfig.window_mode) {
    application->setFullscreenMode(false);
  }
  return true;
}

void VyreContext::submit_graphics_task(const zuvududezi::OSTask* task) {
  if (application == nullptr || task == nullptr) {
    return;
  }
  // The masks keep the low 26 bits, so a guest address of 0x80123456 becomes the offset 0x123456.
  // The ucode addresses are handed over before the lists run.
  application->beginDisplayListTask(task->ucode & 0x3FFFFFF, task->ucode_data & 0x3FFFFFF);
  application->runDisplayLists(rdram_, task->data_ptr & 0x3FFFFFF, 0, true);
}

void VyreContext::on_state_restored() {
  if (application != nullptr) {
    application->adoptRestoredMemory();
  }
}

void VyreContext::finish_memory_work() {
  if (application != nullptr) {
    application->finishGuestMemoryWork();
  }
}

void VyreContext::present_vi_frame() {
  if (application == nullptr) {
    return;
  }
  // Runs before the update is submitted, so a changed pack is reloaded first; it uses application
  // unchecked and relies on the null test above.
  pollWatchedPack();
  application->submitScreenUpdate();
}

void VyreContext::teardown() {
  if (application != nullptr) {
    application->end();
  }
}

uint32_t VyreContext::display_refresh_rate() {
  const uint32_t rate = application == nullptr ? 0 : application->displayRefreshRate();
  return rate == 0 ? 60 : rate;
}

uint64_t VyreContext::present_count() { return application == nullptr ? 0 : application->presentCount(); }

float VyreContext::resolution_scale() {
  const uint32_t height = application == nullptr ? 0 : application->outputHeight();
  if (height == 0) {
    return 1.0f;
  }
  // Divides by 240 and rounds up: a height of 720 gives 3, and 1080 gives 5.
  return static_cast<float>(std::max(1u, (height + 239) / 240));
}

bool VyreContext::start_texture_dump(const std::filesystem::path& path) {
  TextureRequestTracker* requests = application == nullptr ? nullptr : application->textureRequests();
  if (requests == nullptr) {
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path, error)) {
    return false;
  }
  requests->startDumping(path);
  return true;
}

void VyreContext::stop_texture_dump() {
  if (TextureRequestTracker* requests = application == nullptr ? nullptr : application->textureRequests()) {
    requests->stopDumping();
  }
}

zuvududezi::renderer::TextureDumpStatus VyreContext::texture_dump_status() {
  const TextureRequestTracker* requests = application == nullptr ? nullptr : application->textureRequests();
  if (requests == nullptr) {
    return {};
  }
  const TextureRequestTracker& tracker = *requests;
  // The last value is true while the tracker has a dump folder set.
  return {static_cast<uint32_t>(tracker.requestedHashes.size()), static_cast<uint32_t>(tracker.dumpedHashes.size()),
          tracker.dumpsWritten, !tracker.dumpFolder.empty()};
}

}  // namespace Vyre
