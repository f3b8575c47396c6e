#pragma once

// The store of specialised raster variants. The display-list state submits the key of
// every draw call; "Vyre Shader" threads build each distinct key once, first in, first
// out; the framebuffer renderer asks for a key's variant while it records and draws
// with the uber pipelines until one exists. Keys are identified by the XXH3-64 hash of
// their 20 bytes alone.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vyre/gpu/render_interface.h"
#include "vyre/gpu/render_params.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/raster_modules.h"
#include "vyre/shaders/specialized_raster_shader.h"
#include "vyre/shaders/uber_raster_pipelines.h"

namespace Vyre {

uint64_t renderParamsHash(const RenderParams& key);

class SpecializedShaderStore {
 public:
  static constexpr const char* kThreadName = "Vyre Shader";
  // Builds the variant of a key, or null (after saying why) when it cannot be built.
  using VariantBuilder = std::function<std::unique_ptr<SpecializedRasterShader>(const RenderParams& key)>;
  // Run first on every compile thread: names it. The threads keep the priority of the
  // thread that makes the store, the drawing threads': a frame can wait on a build
  // through the driver's own locks, so a build must not wait for time no other thread
  // wants.
  using ThreadStart = std::function<void(const char* name)>;

  // The application passes max(1, H / 2) compile threads and max(1, H - 2) uber
  // threads for H hardware threads. Each uber set setup makes is made as `uberCreation`
  // and `uberMadeFirst` say.
  SpecializedShaderStore(uint32_t compileThreadCount, uint32_t uberThreadCount, ThreadStart threadStart = {},
                         UberRasterPipelineSet::Creation uberCreation = UberRasterPipelineSet::Creation::Ahead,
                         std::vector<UberRasterPipelineSet::Modes> uberMadeFirst = {});
  ~SpecializedShaderStore();
  SpecializedShaderStore(const SpecializedShaderStore&) = delete;
  SpecializedShaderStore& operator=(const SpecializedShaderStore&) = delete;

  // (Re)binds the store to a device, shader format and multisampling: a new uber set
  // (the old one is destroyed) and, for SPIR-V, the raster modules parsed into their
  // slots. Only while no compilation runs (after waitForIdle) and, the first time,
  // before the first submit.
  void setup(RenderDevice* device, RenderShaderEncoding format, const BuiltinShaderSet& shaderSet,
             const RenderMultisampling& multisampling);
  UberRasterPipelineSet* uberPipelines() const { return uberSet_.get(); }
  // How many uber sets setup has made: a new set is a new number (its address may be
  // the old one's).
  uint64_t uberGeneration() const { return uberGeneration_; }

  // Queues the key unless it was submitted before (since the last clearVariants).
  // Never blocks on compilation.
  void submit(const RenderParams& key);
  // The key's variant, valid until the next clearVariants; null while none exists.
  const SpecializedRasterShader* find(const RenderParams& key) const;
  // The pipeline of the key's variant, or null: what the framebuffer renderer draws with
  // in place of the uber pipeline.
  const RenderPipeline* pipelineOf(const RenderParams& key) const {
    const SpecializedRasterShader* variant = find(key);
    return variant != nullptr ? variant->pipeline.get() : nullptr;
  }
  // submit, in the form of the display-list state's key seam (context: the store).
  static void offerKey(void* store, const RenderParams& key) { static_cast<SpecializedShaderStore*>(store)->submit(key); }
  uint32_t compiledCount() const;
  // How many submitted keys wait for a compile thread.
  uint32_t pendingCount() const;
  // Drops the pending keys (they stay submitted) and returns once no thread builds.
  void waitForIdle();
  // Forgets every variant and every submitted key.
  void clearVariants();

  // How variants are built (setup makes them from the raster modules; tests may build
  // their own); set while no compilation runs.
  void setVariantBuilder(VariantBuilder builder) { builder_ = std::move(builder); }

  uint32_t compileThreadCount() const { return static_cast<uint32_t>(threads_.size()); }
  uint32_t uberThreadCount() const { return uberThreadCount_; }

 private:
  void compileLoop();

  RenderDevice* device_ = nullptr;
  RenderShaderEncoding format_ = RenderShaderEncoding::UNKNOWN;
  RenderMultisampling multisampling_;
  std::unique_ptr<UberRasterPipelineSet> uberSet_;
  uint64_t uberGeneration_ = 0;
  RasterModulePrograms programs_;
  VariantBuilder builder_;
  ThreadStart threadStart_;
  uint32_t uberThreadCount_ = 1;
  UberRasterPipelineSet::Creation uberCreation_ = UberRasterPipelineSet::Creation::Ahead;
  std::vector<UberRasterPipelineSet::Modes> uberMadeFirst_;

  std::mutex submittedMutex_;
  std::unordered_set<uint64_t> submitted_;

  mutable std::mutex queueMutex_;
  std::condition_variable queueSignal_;
  std::condition_variable idleSignal_;
  std::deque<RenderParams> pending_;
  int32_t busyCount_ = 0;
  bool running_ = true;

  mutable std::mutex compiledMutex_;
  std::unordered_map<uint64_t, std::unique_ptr<SpecializedRasterShader>> compiled_;

  // Last: stopped and joined before anything they use goes.
  std::vector<std::thread> threads_;
};

}  // namespace Vyre
