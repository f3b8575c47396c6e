#pragma once

// Descriptor-set descriptions and the pipeline-layout builder. A description is built
// in code once; without a device it only yields the layout a pipeline is created
// against, with a device it also creates and owns one descriptor set whose ranges the
// passes fill through the description's named indices (never through computed ones:
// optional ranges move the indices after them).

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "vyre/gpu/render_interface.h"

namespace Vyre {

class DescriptorLayoutSpec {
 public:
  DescriptorLayoutSpec() = default;
  virtual ~DescriptorLayoutSpec();
  DescriptorLayoutSpec(const DescriptorLayoutSpec&) = delete;
  DescriptorLayoutSpec& operator=(const DescriptorLayoutSpec&) = delete;

  void begin();
  // Each add answers the descriptor index of the range's first descriptor: the sum of
  // the counts of the ranges added before it.
  uint32_t addRange(const RenderDescriptorBinding& range);
  uint32_t addRange(RenderDescriptorKind kind, uint32_t binding, uint32_t count = 1);
  uint32_t addTexture(uint32_t binding, uint32_t count = 1);
  uint32_t addReadWriteTexture(uint32_t binding, uint32_t count = 1);
  // The sampler pointers are copied into storage of the description's own, so the
  // range stays valid while more ranges are added.
  uint32_t addImmutableSamplers(uint32_t binding, const RenderSampler* const* samplers, uint32_t count);
  uint32_t addImmutableSamplers(uint32_t binding, const RenderSampler* sampler);
  // The texture-decode description: binding 1 the TMEM texture, binding 2 the decoded
  // RGBA32 image.
  void addTextureAndStorage();
  void end(bool lastRangeIsBoundless = false, uint32_t boundlessRangeSize = 0);
  // Creates the set on `device`, replacing a set held before.
  void create(RenderDevice* device);

  const RenderDescriptorSetSpec& description() const { return description_; }
  // The description itself, for passing a temporary one where a pointer is taken.
  const DescriptorLayoutSpec* self() const { return this; }
  RenderDescriptorSet* descriptorSet() const { return descriptorSet_.get(); }
  bool building() const { return building_; }

 private:
  std::list<std::vector<const RenderSampler*>> samplerArrays_;
  std::vector<RenderDescriptorBinding> ranges_;
  RenderDescriptorSetSpec description_;
  bool building_ = false;
  uint32_t indexCounter_ = 0;
  std::unique_ptr<RenderDescriptorSet> descriptorSet_;
};

// Collects push-constant ranges and descriptor sets into one layout description. The
// builder copies what it is given, so the descriptions may die before end().
class PipelineLayoutBuilder {
 public:
  void begin(bool isLocal = false, bool allowInputLayout = false);
  void addPushConstant(uint32_t size, RenderFlags stageFlags);
  // Answers the set index: the number of sets added before it.
  uint32_t addDescriptorSet(const RenderDescriptorSetSpec& set);
  uint32_t addDescriptorSet(const DescriptorLayoutSpec& layoutSpec) { return addDescriptorSet(layoutSpec.description()); }
  void end();
  const RenderLayoutSpec& layout() const { return layout_; }
  std::unique_ptr<RenderPipelineLayout> create(RenderDevice* device) const {
    return device->createPipelineLayout(layout_);
  }

 private:
  std::vector<RenderPushConstantRange> pushConstants_;
  std::list<std::vector<const RenderSampler*>> samplerArrays_;
  std::vector<RenderDescriptorBinding> ranges_;
  std::vector<RenderDescriptorSetSpec> sets_;
  std::vector<size_t> firstRanges_;
  RenderLayoutSpec layout_;
  bool isLocal_ = false;
  bool allowInputLayout_ = false;
  bool building_ = false;
};

}  // namespace Vyre
