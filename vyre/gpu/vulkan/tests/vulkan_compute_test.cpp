/*
 * Runs one compute dispatch from upload to readback and checks each output element on the CPU. The
 * input travels from an upload buffer to a DEFAULT heap buffer, through the shader, and back by
 * way of a READBACK buffer, all in a single recording with barriers between the steps. The
 * expected result depends on the specialisation constant, the push constant and both storage
 * buffers, so a mistake in any of them shows up as a wrong element.
 */
#include <gtest/gtest.h>

#include "gpu_fixture.h"
#include "scale_comp_spv.h"

using namespace Vyre;

using VulkanComputeTest = gputest::GpuFixture;

TEST_F(VulkanComputeTest, DispatchWithSpecialisationPushConstantsAndStorageBuffers) {
  constexpr uint32_t kCount = 1000;
  std::vector<uint32_t> source(kCount);
  for (uint32_t i = 0; i < kCount; i++) {
    source[i] = i * 7 + 1;
  }
  const uint64_t bytes = kCount * 4;
  auto upload = uploadBuffer(source.data(), bytes);
  const RenderFlags storage = RenderBufferUsage::STORAGE | RenderBufferUsage::UNORDERED_ACCESS;
  auto input = makeBuffer(bytes, RenderHeapKind::DEFAULT, storage);
  // One element more than the dispatch writes, to see that nothing runs past `count`.
  auto output = makeBuffer(bytes + 4, RenderHeapKind::DEFAULT, storage);
  auto readback = makeBuffer(bytes + 4, RenderHeapKind::READBACK);
  const uint32_t sentinel = 0xDEADBEEF;
  auto sentinelUpload = uploadBuffer(&sentinel, 4);

  const RenderDescriptorBinding bindings[] = {{RenderDescriptorKind::STRUCTURED_BUFFER, 1, 0, nullptr},
                                              {RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 1, 1, nullptr}};
  RenderDescriptorSetSpec setSpec;
  setSpec.bindings = bindings;
  setSpec.bindingCount = 2;
  auto layout = pipelineLayout(4, RenderShaderStage::COMPUTE, &setSpec, 1);
  auto set = device->createDescriptorSet(setSpec);
  set->setBuffer(0, input.get());
  set->setBuffer(1, output.get());
  auto computeShader = shader(scale_comp_spv, sizeof(scale_comp_spv));
  // Sets constant 0 to 3, the multiplier in the expected values below.
  const RenderSpecConstant factor = {0, 3};
  RenderComputePipelineSpec desc;
  desc.pipelineLayout = layout.get();
  desc.computeShader = computeShader.get();
  desc.specConstants = &factor;
  desc.specConstantsCount = 1;
  auto pipeline = device->createComputePipeline(desc);

  list->copyBufferRegion({input.get(), 0}, {upload.get(), 0}, bytes);
  // Puts the sentinel right behind the 1000 results, at byte 4000.
  list->copyBufferRegion({output.get(), bytes}, {sentinelUpload.get(), 0}, 4);
  const RenderBufferTransition toCompute[] = {{input.get(), RenderBufferAccess::READ},
                                              {output.get(), RenderBufferAccess::WRITE}};
  // The output is listed as well as the input because the sentinel copy has just written to it.
  list->barriers(RenderStageMask::COMPUTE, toCompute, 2, nullptr, 0);
  list->setPipeline(pipeline.get());
  list->setComputePipelineLayout(layout.get());
  list->setComputeDescriptorSet(set.get(), 0);
  list->setComputePushConstants(0, &kCount);
  // Rounds up to whole groups of 64: (1000 + 63) / 64 = 16 groups, or 1024 invocations. The 24
  // surplus ones must be stopped by the pushed count, or index 1000 would overwrite the sentinel.
  list->dispatch((kCount + 63) / 64, 1, 1);
  const RenderBufferTransition toCopy[] = {{output.get(), RenderBufferAccess::READ}};
  list->barriers(RenderStageMask::COPY, toCopy, 1, nullptr, 0);
  list->copyBuffer(readback.get(), output.get());
  submitAndWait();

  const std::vector<uint8_t> result = readBuffer(*readback, bytes + 4);
  for (uint32_t i = 0; i <= kCount; i++) {
    uint32_t value;
    std::memcpy(&value, &result[i * 4], 4);
    // Element 2 holds 2 * 7 + 1 = 15 and must come back as 15 * 3 + 2 = 47; element 1000 must
    // still be the sentinel.
    const uint32_t expected = i < kCount ? source[i] * 3 + i : sentinel;
    ASSERT_EQ(value, expected) << "element " << i;
  }
}
