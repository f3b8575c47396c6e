#pragma once

// The raster pipelines that draw any draw call without specialisation: eight of them,
// one per combination of depth test, depth write and coverage add, whose programs read
// each draw's key from the draw records; three post-blend noise pipelines; and the
// pipeline layout every raster pipeline is made with. The eight are created on up to
// eight threads of their own; the first is made alone, the others once it exists, and a
// draw waits only for the pipeline it draws with. Made on demand instead, each of the
// eight is created by the first draw that asks for it, or ahead of it on a thread of the
// set's own where the set is told which come first.

#include <array>
#include <atomic>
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
  // Ahead: all eight made on the creation threads from construction on, as the renderer
  // makes them. OnDemand: no threads; pipelineFor makes a slot's pipeline the first time
  // it is asked for it (a test aid: a test pays only for the pipelines it draws with).
  enum class Creation { Ahead, OnDemand };
  // The modes a draw asks for: which of the eight pipelines draws it.
  struct Modes {
    bool depthTest = false, depthWrite = false, coverageAdd = false;
  };

  // Starts the creation threads (at least one; none on demand) and returns with the
  // three noise pipelines made. `create` stands in for createRasterPipeline (a test aid).
  // On demand, the pipelines of `madeFirst` are made in their order on one thread of the
  // set's own from construction on (a test aid: a test whose draws are known has their
  // pipelines made while it starts, not when its draws stop for them); a draw that asks
  // for one before the thread made it waits for it as pipelineFor says.
  UberRasterPipelineSet(RenderDevice* device, RenderShaderEncoding format, const RenderMultisampling& multisampling,
                        const BuiltinShaderSet& shaderSet, uint32_t threadCount, Creator create = nullptr,
                        Creation creation = Creation::Ahead, std::vector<Modes> madeFirst = {});
  ~UberRasterPipelineSet();
  UberRasterPipelineSet(const UberRasterPipelineSet&) = delete;
  UberRasterPipelineSet& operator=(const UberRasterPipelineSet&) = delete;

  // Blocks until the eight pipelines exist; joins the threads once. On demand it
  // returns at once.
  void waitForPipelines();
  // The pipeline of the modes, or null when it could not be made. Ahead, a call waits
  // until the creation threads have made that slot's pipeline (or failed to), not for
  // the others: on a busy machine each one takes long, and a frame draws with few of
  // them. On demand, the first call for a slot makes its pipeline (once, also when that
  // fails), on any thread; a call for the same slot meanwhile waits for it, one for
  // another slot does not.
  const RenderPipeline* pipelineFor(bool depthTest, bool depthWrite, bool coverageAdd) const;
  // The creation threads: 0 on demand.
  uint32_t threadCount() const { return threadCount_; }

  // Filled on demand by pipelineFor, which is why it is mutable: read a slot directly
  // only once its pipelines are made (after waitForPipelines or pipelineFor for it).
  mutable std::array<std::unique_ptr<RenderPipeline>, kPipelineCount> pipelines;
  std::unique_ptr<RenderPipeline> additivePipeline;
  std::unique_ptr<RenderPipeline> subtractivePipeline;
  std::unique_ptr<RenderPipeline> darkeningPipeline;
  std::unique_ptr<RenderPipelineLayout> layout;
  // (thread, slot) in the order the slots were filled.
  std::vector<std::pair<uint32_t, uint32_t>> creationOrder;

 private:
  static constexpr uint32_t slotOf(bool depthTest, bool depthWrite, bool coverageAdd) {
    return (depthTest ? 1 : 0) + (depthWrite ? 2 : 0) + (coverageAdd ? 4 : 0);
  }
  void createOnThread(uint32_t thread);

  mutable std::mutex creationMutex_;
  std::condition_variable firstCreated_;
  bool firstDone_ = false;
  // Ahead: each slot once its creation thread is done with it (under creationMutex_,
  // and set before slotMade_ is notified), which pipelineFor waits for.
  mutable std::condition_variable slotMade_;
  std::array<std::atomic<bool>, kPipelineCount> made_{};
  // Held while the threads are joined: the renderer (when it replaces the set) and the
  // set's end may both wait.
  std::mutex joinMutex_;
  bool joined_ = true;
  uint32_t threadCount_ = 0;
  std::vector<std::vector<RasterPipelineSetup>> jobLists;
  std::vector<std::thread> threads_;
  std::unique_ptr<RenderShader> vertexShader_;
  std::unique_ptr<RenderShader> pixelShader_;
  Creator create_;
  Creation creation_ = Creation::Ahead;
  // Each slot's set-up; on demand, whether the slot was asked for.
  std::array<RasterPipelineSetup, kPipelineCount> setups_;
  mutable std::array<std::once_flag, kPipelineCount> demanded_;
  // On demand: the threads that make the pipelines asked for first, one each.
  std::vector<std::thread> firstMakers_;
};

}  // namespace Vyre
