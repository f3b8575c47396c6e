#pragma once

// A renderer application set up on lavapipe with an offscreen swap chain, guest memory
// and VI registers of its own; every presented frame is counted and, unless keepPixels
// is cleared, kept for the test to read.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "application_probe.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"
#include "vyre/render/application.h"

namespace Vyre::testing {

inline constexpr uint32_t kGuestMemorySize = 0x800000;

// The VI registers of a picture: type, origin, line width and the visible spans.
struct ViPicture {
  uint32_t status = 2;
  uint32_t origin = 0;
  uint32_t width = 320;
  uint32_t hStart = (108u << 16) | 748;
  uint32_t vStart = (37u << 16) | 511;
  uint32_t xScale = 512;
  uint32_t yScale = 1024;

  ViRegisters registers() const {
    ViRegisters vi;
    vi.status = status;
    vi.origin = origin;
    vi.width = width;
    vi.h_start = hStart;
    vi.v_start = vStart;
    vi.x_scale = xScale;
    vi.y_scale = yScale;
    return vi;
  }
};

// A 320-wide 16-bit picture of 240 rows at `address`.
inline ViPicture picture16(uint32_t address) { return {2, address + 640, 320}; }
// Records fills of a 320 x 240 16-bit colour image at `address`: the whole image in
// `background`, then its top-left quarter in `topLeft` (fill words, the colour twice).
inline void fillQuarters(State& state, uint32_t address, uint32_t background, uint32_t topLeft) {
  RDP& rdp = state.rdp();
  rdp.setColorImage(0, 2, 320, address);
  rdp.setScissor(0, 0, 0, 1280, 960);
  rdp.setOtherMode(3u << 20, 0);
  rdp.setFillColor(background);
  rdp.fillRectangle(0, 0, 1276, 956);
  rdp.setFillColor(topLeft);
  rdp.fillRectangle(0, 0, 636, 476);
}
// A 640-wide 32-bit picture of 480 rows at `address`.
inline ViPicture picture32(uint32_t address) {
  return {3, address + 2560, 640, (108u << 16) | 748, (37u << 16) | 515, 1024, 2048};
}

struct Frame {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> bgra;
  std::array<uint8_t, 4> at(uint32_t x, uint32_t y) const {
    const uint8_t* p = bgra.data() + (size_t{y} * width + x) * 4;
    return {p[2], p[1], p[0], p[3]};  // as red, green, blue, alpha
  }
};

// Guest memory, MI registers and VI registers of the test's own, bound as the runtime
// binds the guest's.
struct GuestMachine {
  GuestMachine() : memory(kGuestMemorySize) {}
  GuestMachine(const GuestMachine&) = delete;
  GuestMachine& operator=(const GuestMachine&) = delete;

  EmulatorBindings bindings() {
    EmulatorBindings bound;
    bound.rdram = memory.data();
    bound.rdramSize = kGuestMemorySize;
    for (uint32_t i = 0; i < bound.registers.size(); i++) {
      bound.registers[i] = &registerWords[i];
    }
    for (uint32_t i = 0; i < kViRegisterCount; i++) {
      bound.viRegisters[i] = &(vi.*kViRegisterFields[i]);
    }
    return bound;
  }

  void setVi(const ViPicture& p) { vi = p.registers(); }
  // Guest memory keeps 32-bit words in host order: a halfword sits at address ^ 2.
  void write16(uint32_t address, uint16_t value) { std::memcpy(memory.data() + (address ^ 2), &value, 2); }
  void write32(uint32_t address, uint32_t value) { std::memcpy(memory.data() + address, &value, 4); }

  std::vector<uint8_t> memory;
  ViRegisters vi;
  uint32_t registerWords[9] = {};
};

// The cores a GPU test holds of the run: CTest starts it with as many lavapipe threads
// (LP_NUM_THREADS) as it reserves for it, so its own workers take no more either; all of
// them when run by hand.
inline uint32_t testCores() {
  const char* threads = std::getenv("LP_NUM_THREADS");
  const unsigned long count = threads != nullptr ? std::strtoul(threads, nullptr, 10) : 0;
  return count > 0 ? uint32_t(count) : std::max(1u, std::thread::hardware_concurrency());
}

// Set-up options without the user's data folder or configuration file, the uber raster
// pipelines made on demand.
inline AppSetupOptions isolatedOptions() {
  AppSetupOptions options;
  options.useUserDataFolder = false;
  options.useConfigurationFile = false;
  options.uberPipelinesOnDemand = true;  // each test pays for the uber pipelines it draws with
  return options;
}

class HeadlessRenderer : public GuestMachine {
 public:
  // `configure` edits the user configuration before set-up.
  explicit HeadlessRenderer(uint32_t width = 1920, uint32_t height = 1080,
                            const std::function<void(Application&)>& configure = nullptr) {
    AppSetupOptions options = isolatedOptions();
    options.offscreenSwapChain = [this, width, height](RenderCommandQueue& queue, uint32_t count,
                                                       RenderPixelFormat format) {
      auto chain = std::make_unique<VulkanOffscreenSwapChain>(static_cast<VulkanCommandQueue*>(&queue), width, height,
                                                              count, format);
      chain->setFrameSink([this](const OffscreenFrame& frame) { keep(frame); });
      swapChain = chain.get();
      return chain;
    };
    app = std::make_unique<Application>(bindings(), options);
    testing::ApplicationProbe::threadCount(*app) = testCores();
    if (configure) {
      configure(*app);
    }
    result = app->setup(0);
  }
  ~HeadlessRenderer() {
    if (result == SetupResult::Success) {
      app->end();
    }
  }

  // Waits until `count` frames have been presented in all; the deadline is one only a
  // hang reaches, however busy the machine.
  bool waitForFrames(uint64_t count) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(120), [&] { return frames >= count; });
  }
  Frame lastFrame() {
    std::lock_guard lock(mutex);
    return frame;
  }
  uint64_t frameCount() {
    std::lock_guard lock(mutex);
    return frames;
  }

  std::unique_ptr<Application> app;
  SetupResult result = SetupResult::Success;
  VulkanOffscreenSwapChain* swapChain = nullptr;
  std::atomic<bool> keepPixels{true};

 private:
  void keep(const OffscreenFrame& shown) {
    {
      std::lock_guard lock(mutex);
      frame.width = shown.width;
      frame.height = shown.height;
      if (keepPixels.load()) {
        frame.bgra.assign(shown.pixels, shown.pixels + size_t{shown.width} * shown.height * 4);
      }
      frames++;
    }
    arrived.notify_all();
  }

  std::mutex mutex;
  std::condition_variable arrived;
  Frame frame;
  uint64_t frames = 0;
};

}  // namespace Vyre::testing
