/*
 * Gathers descriptor ranges into set descriptions, and set descriptions into a pipeline layout.
 * Both classes collect entries in their own vectors between begin() and end(), and end() stores
 * pointers to those vectors in the finished description. That description therefore holds only
 * until the next begin() or add call on the same object. A descriptor set can be created only
 * after end() has filled the description in.
 */
#include "vyre/shaders/descriptor_layout.h"

namespace Vyre {

DescriptorLayoutSpec::~DescriptorLayoutSpec() = default;

void DescriptorLayoutSpec::begin() {
  ranges_.clear();
  samplerArrays_.clear();
  description_ = {};
  indexCounter_ = 0;
  building_ = true;
}

// Returns a descriptor index, not the position of the range, because the counter grows by the
// range's count. Ranges of 1, 4 and 1 descriptors return 0, 1 and 5.
uint32_t DescriptorLayoutSpec::addRange(const RenderDescriptorBinding& range) {
  const uint32_t index = indexCounter_;
  ranges_.push_back(range);
  indexCounter_ += range.count;
  return index;
}

uint32_t DescriptorLayoutSpec::addRange(RenderDescriptorKind kind, uint32_t binding, uint32_t count) {
  return addRange(RenderDescriptorBinding{kind, count, binding, nullptr});
}

uint32_t DescriptorLayoutSpec::addTexture(uint32_t binding, uint32_t count) {
  return addRange(RenderDescriptorKind::TEXTURE, binding, count);
}

uint32_t DescriptorLayoutSpec::addReadWriteTexture(uint32_t binding, uint32_t count) {
  return addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, binding, count);
}

uint32_t DescriptorLayoutSpec::addImmutableSamplers(uint32_t binding, const RenderSampler* const* samplers,
                                                    uint32_t count) {
  // The pointers are copied because the caller's array may be gone before the description is used.
  // When the outer container grows, each inner buffer stays where it is, so copy.data() remains
  // valid.
  const std::vector<const RenderSampler*>& copy = samplerArrays_.emplace_back(samplers, samplers + count);
  return addRange(RenderDescriptorBinding{RenderDescriptorKind::SAMPLER, count, binding, copy.data()});
}

uint32_t DescriptorLayoutSpec::addImmutableSamplers(uint32_t binding, const RenderSampler* sampler) {
  // Taking the address of a parameter works because the array overload copies the pointer before
  // it returns.
  return addImmutableSamplers(binding, &sampler, 1);
}

void DescriptorLayoutSpec::addTextureAndStorage() {
  begin();
  addTexture(1);
  addReadWriteTexture(2);
  end();
}

void DescriptorLayoutSpec::end(bool lastRangeIsBoundless, uint32_t boundlessRangeSize) {
  description_.bindings = ranges_.empty() ? nullptr : ranges_.data();
  description_.bindingCount = static_cast<uint32_t>(ranges_.size());
  description_.lastRangeIsBoundless = lastRangeIsBoundless;
  description_.boundlessRangeSize = boundlessRangeSize;
  building_ = false;
}

void DescriptorLayoutSpec::create(RenderDevice* device) {
  // Drops the old set before asking for the new one, so this object never holds both.
  descriptorSet_.reset();
  descriptorSet_ = device->createDescriptorSet(description_);
}

void PipelineLayoutBuilder::begin(bool isLocal, bool allowInputLayout) {
  pushConstants_.clear();
  samplerArrays_.clear();
  ranges_.clear();
  sets_.clear();
  firstRanges_.clear();
  layout_ = {};
  isLocal_ = isLocal;
  allowInputLayout_ = allowInputLayout;
  building_ = true;
}

void PipelineLayoutBuilder::addPushConstant(uint32_t size, RenderFlags stageFlags) {
  pushConstants_.push_back({0, 0, 0, size, stageFlags});
}

uint32_t PipelineLayoutBuilder::addDescriptorSet(const RenderDescriptorSetSpec& set) {
  const uint32_t index = static_cast<uint32_t>(sets_.size());
  // Keeps an offset instead of a pointer because ranges_ can still reallocate: sets of 3 and 2
  // bindings record 0 and 3.
  firstRanges_.push_back(ranges_.size());
  sets_.push_back(set);
  for (uint32_t i = 0; i < set.bindingCount; i++) {
    RenderDescriptorBinding range = set.bindings[i];
    // A range copied by value still points at the source's sampler array, so that array is copied
    // as well.
    if (range.immutableSamplers != nullptr) {
      const std::vector<const RenderSampler*>& copy =
          samplerArrays_.emplace_back(range.immutableSamplers, range.immutableSamplers + range.count);
      range.immutableSamplers = copy.data();
    }
    ranges_.push_back(range);
  }
  return index;
}

void PipelineLayoutBuilder::end() {
  // The range vector may have moved while sets were added: point each set at its
  // ranges only now.
  for (size_t i = 0; i < sets_.size(); i++) {
    sets_[i].bindings = sets_[i].bindingCount == 0 ? nullptr : ranges_.data() + firstRanges_[i];
  }
  layout_.pushConstantRanges = pushConstants_.empty() ? nullptr : pushConstants_.data();
  layout_.pushConstantRangeCount = static_cast<uint32_t>(pushConstants_.size());
  layout_.descriptorSets = sets_.empty() ? nullptr : sets_.data();
  layout_.descriptorSetCount = static_cast<uint32_t>(sets_.size());
  layout_.isLocal = isLocal_;
  layout_.allowInputLayout = allowInputLayout_;
  building_ = false;
}

}  // namespace Vyre
