/*
 * Builds one raster pipeline for each mix of depth test, depth write and coverage add, plus three
 * noise pipelines sharing their layout and vertex shader. The constructor fills a setup per slot,
 * then either starts workers that make the slots ahead of use or leaves each slot to the first
 * pipelineFor call for it. Workers publish under creationMutex_ and set the slot's made_ flag, on
 * which pipelineFor waits; on demand, a once flag per slot takes that role. waitForPipelines joins
 * the workers and releases the shaders.
 */
#include "vyre/shaders/uber_raster_pipelines.h"

#include <algorithm>

#include "platform/thread.h"
#include "vyre/shaders/raster_push_constants.h"
#include "vyre/shaders/shader_blobs.h"
#include "vyre/shaders/target_formats.h"

namespace Vyre {

namespace {

std::unique_ptr<RenderShader> shaderFor(RenderDevice* device, BuiltinShader id) {
  const ShaderBlob& blob = builtinShader(id);
  return device->createShader(blob.words, blob.byteSize, "main", RenderShaderEncoding::SPIRV);
}

// The uber pipelines' layout: the push constant, the render data, both texture arrays
// and the framebuffer set.
std::unique_ptr<RenderPipelineLayout> createUberLayout(RenderDevice* device, const BuiltinShaderSet& shaderSet) {
  // Sets are numbered in the order they are added: render data 0, texture arrays 1 and 2,
  // framebuffer 3. The shaders address them by these numbers.
  const RenderDataLayoutSpec renderData(nullptr, shaderSet, device->getCapabilities().raytracing);
  const TextureArrayLayoutSpec textures(nullptr, 0);
  const FramebufferLayoutSpec framebuffer;
  PipelineLayoutBuilder builder;
  builder.begin(false, true);
  builder.addPushConstant(sizeof(RasterPushConstants), RenderShaderStage::VERTEX | RenderShaderStage::PIXEL);
  builder.addDescriptorSet(renderData);
  builder.addDescriptorSet(textures);
  builder.addDescriptorSet(textures);
  builder.addDescriptorSet(framebuffer);
  builder.end();
  return builder.create(device);
}

// A noise pipeline: the pixel shader's output added to or subtracted from the target.
RenderGraphicsPipelineSpec noisePipelineSpec(const RenderPipelineLayout* layout, const RenderShader* vertexShader,
                                             const RenderShader* pixelShader, BuiltinShader shader,
                                             const RenderMultisampling& multisampling, bool highPrecisionColor) {
  RenderGraphicsPipelineSpec pipelineSpec;
  pipelineSpec.pipelineLayout = layout;
  pipelineSpec.vertexShader = vertexShader;
  pipelineSpec.pixelShader = pixelShader;
  pipelineSpec.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_LIST;
  pipelineSpec.cullMode = RenderCullMode::NONE;
  pipelineSpec.renderTargetCount = 1;
  pipelineSpec.renderTargetFormat[0] = colorTargetFormat(highPrecisionColor);
  pipelineSpec.depthTargetFormat = depthTargetFormat();
  pipelineSpec.depthEnabled = false;
  pipelineSpec.depthClipEnabled = false;
  pipelineSpec.inputSlots = rasterInputSlots();
  pipelineSpec.inputSlotsCount = kRasterInputSlotCount;
  pipelineSpec.inputElements = rasterInputElements();
  pipelineSpec.inputElementsCount = kRasterInputSlotCount;
  pipelineSpec.multisampling = multisampling;
  RenderBlendTarget& blend = pipelineSpec.renderTargetBlend[0];
  blend.blendEnabled = true;
  blend.srcBlend = RenderBlendFactor::ONE;
  blend.dstBlend = RenderBlendFactor::ONE;
  // With both factors ONE, a target of 0.5 and an output of 0.1 give 0.6 for ADD and 0.4 for
  // REV_SUBTRACT. PostBlendDarken takes the subtracting branch too.
  blend.blendOp = shader == BuiltinShader::PostBlendAdd ? RenderBlendOp::ADD : RenderBlendOp::REV_SUBTRACT;
  // These factors leave the target's alpha unchanged.
  blend.srcBlendAlpha = RenderBlendFactor::ZERO;
  blend.dstBlendAlpha = RenderBlendFactor::ONE;
  blend.blendOpAlpha = RenderBlendOp::ADD;
  return pipelineSpec;
}

}  // namespace

UberRasterPipelineSet::UberRasterPipelineSet(RenderDevice* device, RenderShaderEncoding format,
                                             const RenderMultisampling& multisampling,
                                             const BuiltinShaderSet& shaderSet, uint32_t threadCount, Creator create,
                                             Creation creation, std::vector<Modes> madeFirst)
    : create_(create ? std::move(create) : Creator(createRasterPipeline)), creation_(creation) {
  // For another format pipelineFor returns null in both modes: ahead, because the flags set here
  // end the wait; on demand, because vertexShader_ stays null.
  if (format != RenderShaderEncoding::SPIRV) {
    for (std::atomic<bool>& made : made_) {
      made.store(true);  // nothing is made: every slot's pipeline is null
    }
    return;
  }
  vertexShader_ = shaderFor(device, BuiltinShader::RasterUberVertex);
  pixelShader_ = shaderFor(
      device, multisampling.sampleCount >= 2 ? BuiltinShader::RasterUberPixelMS : BuiltinShader::RasterUberPixel);
  layout = createUberLayout(device, shaderSet);

  RasterPipelineSetup base;
  base.device = device;
  base.layout = layout.get();
  base.vertexShader = vertexShader_.get();
  base.pixelShader = pixelShader_.get();
  base.state.dualSourceBlend = true;
  base.state.noDepthClip = true;
  base.state.highPrecisionColor = shaderSet.highPrecisionColor;
  base.multisampling = multisampling;
  for (uint32_t v = 0; v < kPipelineCount; v++) {
    RasterPipelineSetup& setup = setups_[v];
    setup = base;
    // These bits must agree with slotOf, which pipelineFor uses to find a setup. For v = 5, depth
    // test and coverage add are on and depth write is off.
    setup.state.depthTest = (v & 1) != 0;
    setup.state.depthWrite = (v & 2) != 0;
    setup.state.coverageAdd = (v & 4) != 0;
  }
  if (creation_ == Creation::Ahead) {
    // A count of 0 becomes 1. Slots are dealt out in turn: with 3 threads, slot 4 goes to list 1.
    // The lists are complete before a thread starts, so they are read without a lock.
    const uint32_t n = std::clamp(threadCount, 1u, kMaxThreads);
    threadCount_ = n;
    jobLists.resize(n);
    for (uint32_t v = 0; v < kPipelineCount; v++) {
      jobLists[v % n].push_back(setups_[v]);
    }
    joined_ = false;
    for (uint32_t i = 0; i < n; i++) {
      threads_.push_back(platform::start_thread([this, i] { createOnThread(i); }));
    }
  } else {
    // Each thread gets its own copy of m, as the loop may have moved on before it runs.
    for (const Modes& m : madeFirst) {
      firstMakers_.push_back(
          platform::start_thread([this, m] { pipelineFor(m.depthTest, m.depthWrite, m.coverageAdd); }));
    }
  }

  const std::pair<std::unique_ptr<RenderPipeline>*, BuiltinShader> noise[] = {
      {&additivePipeline, BuiltinShader::PostBlendAdd},
      {&subtractivePipeline, BuiltinShader::PostBlendSubtract},
      {&darkeningPipeline, BuiltinShader::PostBlendDarken},
  };
  for (const auto& [target, shader] : noise) {
    const std::unique_ptr<RenderShader> pixelShader = shaderFor(device, shader);
    *target = device->createGraphicsPipeline(noisePipelineSpec(layout.get(), vertexShader_.get(), pixelShader.get(),
                                                               shader, multisampling, shaderSet.highPrecisionColor));
  }
}

UberRasterPipelineSet::~UberRasterPipelineSet() {
  // These threads call pipelineFor on this object, so they must end before its members are
  // destroyed.
  for (std::thread& maker : firstMakers_) {
    maker.join();
  }
  waitForPipelines();
}

void UberRasterPipelineSet::createOnThread(uint32_t thread) {
  // Slot 0 heads list 0, and the other threads hold back until it has been tried, so the first
  // creation runs alone.
  if (thread != 0) {
    std::unique_lock lock(creationMutex_);
    firstCreated_.wait(lock, [this] { return firstDone_; });
  }
  for (const RasterPipelineSetup& setup : jobLists[thread]) {
    const uint32_t slot = slotOf(setup.state.depthTest, setup.state.depthWrite, setup.state.coverageAdd);
    if (slot == 0) {
      // Whether or not the first pipeline could be made, the threads waiting for it go on.
      {
        std::lock_guard lock(creationMutex_);
        pipelines[0] = create_(setup);
        creationOrder.emplace_back(thread, slot);
        firstDone_ = true;
        made_[0].store(true, std::memory_order_release);
      }
      firstCreated_.notify_all();
      slotMade_.notify_all();
      continue;
    }
    std::unique_ptr<RenderPipeline> pipeline = create_(setup);
    {
      // Creation ran outside the lock, so threads work in parallel and only the storing is
      // serialised. Setting the flag under the mutex keeps a waiter from missing the notification;
      // the release order makes the pipeline visible to a reader that sees the flag.
      std::lock_guard lock(creationMutex_);
      pipelines[slot] = std::move(pipeline);
      creationOrder.emplace_back(thread, slot);
      made_[slot].store(true, std::memory_order_release);
    }
    slotMade_.notify_all();
  }
}

const RenderPipeline* UberRasterPipelineSet::pipelineFor(bool depthTest, bool depthWrite, bool coverageAdd) const {
  const uint32_t slot = slotOf(depthTest, depthWrite, coverageAdd);
  if (creation_ == Creation::Ahead) {
    if (!made_[slot].load(std::memory_order_acquire)) {
      std::unique_lock lock(creationMutex_);
      slotMade_.wait(lock, [&] { return made_[slot].load(std::memory_order_relaxed); });
    }
    return pipelines[slot].get();
  }
  // Callers for the same slot block until the first has finished, while other slots can be made
  // meanwhile. A null result is kept and not tried again.
  std::call_once(demanded_[slot], [&] {
    if (vertexShader_ != nullptr) {
      pipelines[slot] = create_(setups_[slot]);
    }
  });
  return pipelines[slot].get();
}

void UberRasterPipelineSet::waitForPipelines() {
  // The mutex makes a second caller wait for the joins to finish, then return early. Shaders can
  // go only after the joins, since the workers' setups point to them.
  std::lock_guard lock(joinMutex_);
  if (joined_) {
    return;
  }
  for (std::thread& thread : threads_) {
    thread.join();
  }
  threads_.clear();
  jobLists.clear();
  vertexShader_.reset();
  pixelShader_.reset();
  joined_ = true;
}

}  // namespace Vyre
