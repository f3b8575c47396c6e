#pragma once

// A display-list State (the hle fixture's) with the renderer's workload processing on a
// lavapipe device: what the lists draw is rendered by the "Vyre Workload" thread into
// the shared render targets, which the tests read back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gpu_fixture.h"
#include "hle_fixture.h"
#include "vyre/render/ram_renderer.h"
#include "vyre/render/workload_processor.h"
#include "vyre/shaders/multisampling.h"
#include "vyre/shaders/specialized_shader_store.h"

namespace Vyre::testing {

inline constexpr uint32_t kColorImage = 0x100000;
inline constexpr uint32_t kDepthImage = 0x200000;
inline constexpr uint32_t kViewport = 0x300000;
inline constexpr uint32_t kProjection = 0x300040;
inline constexpr uint32_t kModelView = 0x300080;
inline constexpr uint32_t kVertexData = 0x310000;
inline constexpr uint32_t kList = 0x320000;

// The combiner whose colour and alpha are the shade's, in both cycles.
inline constexpr uint32_t kShadeCombinerW0 = 0xFCFFFFFF, kShadeCombinerW1 = 0xFFFE793C;
// Geometry mode bits of the family: shade, smooth shading, depth buffer.
inline constexpr uint32_t kShade = 0x4, kSmooth = 0x200, kZBuffer = 0x1;

struct ReadPixels {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::array<int, 4> at(uint32_t x, uint32_t y) const {
    const uint8_t* p = rgba.data() + (size_t{y} * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  std::array<int, 3> rgb(uint32_t x, uint32_t y) const {
    const auto p = at(x, y);
    return {p[0], p[1], p[2]};
  }
};

// A guest vertex at screen pixel (x, y) with depth z in [-1024, 1024] and a colour.
struct ScreenVertex {
  float x, y;
  int16_t z;
  uint32_t rgba;
};

class WorkloadRenderTest : public gputest::GpuFixture {
 protected:
  // The State's display lists are read with the microcode family given.
  explicit WorkloadRenderTest(uint32_t familyId = 2) : hle(familyId) {}
  void SetUp() override;
  void TearDown() override;

  // Starts the workload thread; the configuration is read at each workload. Without a
  // store the uber pipelines are made on `uberThreads` threads, or each when a draw first
  // needs it (0), so that a test pays only for the pipelines it draws with. With a store,
  // the State offers it the draws' keys and its uber set and variants draw.
  void startProcessing(uint32_t uberThreads = 0, SpecializedShaderStore* store = nullptr);
  void configure(float resolutionScale, uint32_t outputWidth = 640, uint32_t outputHeight = 480,
                 bool expandAspect = false);

  void colourImage(uint8_t siz, uint32_t width, uint32_t address = kColorImage);
  void scissor(uint32_t width, uint32_t height);
  void fillMode();
  void fillRectangle(uint32_t color, uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry);
  // One-cycle mode with the shade combiner, the other-mode low word given.
  void shadeMode(uint32_t otherModeLow, uint32_t geometryMode);
  // The viewport and matrices under which guest (x, y) is screen (x + 160, 120 - y).
  void screenTransforms();
  void triangle(const std::array<ScreenVertex, 3>& vertices, uint32_t firstVertex = 0);
  void writeVertices(uint32_t address, const ScreenVertex* vertices, uint32_t count);
  // Guest vertices at screen positions, loaded into the vertex buffer from slot 0.
  void loadVertices(const std::vector<ScreenVertex>& vertices);
  // Ends the list written so far, runs it (no full sync) and starts a new one.
  void runPart();
  // Ends the list with a full sync, runs it and waits until its workload is rendered.
  void runAndRender();
  // Ends the list with a full sync and runs it; the slot the full sync handed over is
  // taken from the ring (none when it handed none over).
  std::optional<uint32_t> runAndTake();
  // The workload processing without its threads: renderTaken renders the workload the
  // list's full sync hands over after `edit` has changed it.
  void prepareProcessing();
  void renderTaken(const std::function<void(Workload&)>& edit);
  // Rendering to RAM: each full sync renders the workload's pairs on a framebuffer
  // worker and writes their drawn rows back to guest memory, a pair that an earlier
  // pair's drawing feeds only after that pair reached guest memory. The State takes
  // `setup` with the RAM renderer added; the draws sample the texture cache, if any.
  void startRenderingToRam(StateSetup setup);
  ReadPixels readColour(uint32_t address = kColorImage, uint32_t width = 320, uint8_t siz = 2);
  RenderTarget& colourTarget(uint32_t address = kColorImage, uint32_t width = 320, uint8_t siz = 2);
  std::vector<Float4> readScreenPositions(uint32_t slot, uint32_t count);
  // The fixture's uber set: made on `threads` threads, or on demand when 0, with
  // uberCreator where a test sets one.
  void makeUberPipelines(uint32_t threads = 0);

  Testing::HleFixture hle;
  Testing::ListWriter writer{hle.memory, kList};  // the display list being written
  uint32_t partStart = kList;                     // where the part not yet run begins
  std::unique_ptr<BuiltinShaderSet> shaderLibrary;
  std::unique_ptr<UberRasterPipelineSet> uber;
  UberRasterPipelineSet::Creator uberCreator;  // null: lavapipe makes each
  std::unique_ptr<GpuWorker> worker;
  WorkloadUploaders uploaders;
  std::unique_ptr<SharedWindowState> shared;
  std::unique_ptr<WorkloadProcessor> processor;
  RenderMultisampling multisampling;
  uint32_t sampleCount = 1;  // of the render targets and raster pipelines, set before SetUp
  // The draws' textures, when a test sets one up before it starts processing.
  GuestTextureCache* textureCache = nullptr;
  std::unique_ptr<GpuWorker> framebufferWorker;  // rendering to RAM
  std::unique_ptr<GpuRamRenderer> ramRenderer;
};

}  // namespace Vyre::testing
