#pragma once

// The raster pipelines that draw any draw call without specialisation: eight of them,
// one per combination of depth test, depth write and coverage add, whose programs read
// each draw's key from the draw records; three post-blend noise pipelines; and the
// pipeline layout every raster pipeline is made with. The eight are created on up to
// eight threads of their own; the first is made alone, the others once it exists.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/raster_pipeline.h"

namespace Vyre {

class UberRasterPipelineSet {
 public:
  static constexpr uint32_t kPipelineCount = 8;
  static constexpr uint32_t kMaxThreads = 8;
  using Creator = std::function<std::unique_ptr<RenderPipeline>(const RasterPipelineSetup&)>;

  // Starts the creation threads (at least one) and returns with the three noise
  // pipelines made. `create` stands in for createRasterPipeline (a test aid).
  UberRasterPipelineSet(RenderDevice* device, RenderShaderEncoding format, const RenderMultisampling& multisampling,
                        const BuiltinShaderSet& shaderSet, uint32_t threadCount, Creator create = nullptr);
  ~UberRasterPipelineSet();
  UberRasterPipelineSet(const UberRasterPipelineSet&) = delete;
  UberRasterPipelineSet& operator=(const UberRasterPipelineSet&) = delete;

  // Blocks until the eight pipelines exist; joins the threads once.
  void waitForPipelines();
  const RenderPipeline* pipelineFor(bool depthTest, bool depthWrite, bool coverageAdd) const {
    return pipelines[(depthTest ? 1 : 0) + (depthWrite ? 2 : 0) + (coverageAdd ? 4 : 0)].get();
  }
  uint32_t threadCount() const { return threadCount_; }

  std::array<std::unique_ptr<RenderPipeline>, kPipelineCount> pipelines;
  std::unique_ptr<RenderPipeline> additivePipeline;
  std::unique_ptr<RenderPipeline> subtractivePipeline;
  std::unique_ptr<RenderPipeline> darkeningPipeline;
  std::unique_ptr<RenderPipelineLayout> layout;
  // (thread, slot) in the order the slots were filled.
  std::vector<std::pair<uint32_t, uint32_t>> creationOrder;

 private:
  void createOnThread(uint32_t thread);

  std::mutex creationMutex_;
  std::condition_variable firstCreated_;
  bool firstDone_ = false;
  // Held while the threads are joined: the workload thread, the display-list state and
  // the store (when it replaces the set) may all wait at once.
  std::mutex joinMutex_;
  bool joined_ = true;
  uint32_t threadCount_ = 0;
  std::vector<std::vector<RasterPipelineSetup>> jobLists;
  std::vector<std::thread> threads_;
  std::unique_ptr<RenderShader> vertexShader_;
  std::unique_ptr<RenderShader> pixelShader_;
  Creator create_;
};

}  // namespace Vyre
