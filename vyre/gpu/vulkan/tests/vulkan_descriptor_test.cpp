/*
 * Checks descriptor sets from the bookkeeping up to real sampling. The first two tests look inside
 * the Vulkan set to see how flat indices map onto bindings and when a setter causes a descriptor
 * write. The last one fills a large texture array, draws with a different array index for each
 * pixel and compares the image with colours computed on the CPU. Throughout, setters take a flat
 * index that counts elements across the bindings in order, not a binding number.
 */
#include <gtest/gtest.h>

#include "fullscreen_vert_spv.h"
#include "gpu_fixture.h"
#include "texture_array_frag_spv.h"
#include "vyre/gpu/vulkan/vulkan_descriptor_set.h"

using namespace Vyre;

using VulkanDescriptorTest = gputest::GpuFixture;

TEST_F(VulkanDescriptorTest, FlatIndicesMapOntoBindingsAndElements) {
  const RenderDescriptorBinding bindings[] = {{RenderDescriptorKind::CONSTANT_BUFFER, 1, 0, nullptr},
                                              {RenderDescriptorKind::TEXTURE, 4, 1, nullptr},
                                              {RenderDescriptorKind::SAMPLER, 2, 2, nullptr}};
  RenderDescriptorSetSpec desc;
  desc.bindings = bindings;
  desc.bindingCount = 3;
  auto set = device->createDescriptorSet(desc);
  // The downcast holds because the fixture creates its device through CreateVulkanInterface.
  const auto& layout = *static_cast<const VulkanDescriptorSet&>(*set).setLayout;
  // The buffer takes flat index 0, the four textures 1 to 4 and the two samplers 5 and 6.
  // Subtracting a slot's first index gives its array element: slot 3 is element 3 - 1 = 2 of
  // binding 1.
  EXPECT_EQ(layout.firstIndexOfSlot, (std::vector<uint32_t>{0, 1, 1, 1, 1, 5, 5}));
  EXPECT_EQ(layout.bindingOfSlot, (std::vector<uint32_t>{0, 1, 1, 1, 1, 2, 2}));
  EXPECT_NE(static_cast<const VulkanDescriptorSet&>(*set).descriptorSet, VkDescriptorSet(VK_NULL_HANDLE));
}

TEST_F(VulkanDescriptorTest, RewritesReachTheDriverOnlyWhenTheResourceChanged) {
  const RenderDescriptorBinding bindings[] = {{RenderDescriptorKind::TEXTURE, 2, 0, nullptr},
                                              {RenderDescriptorKind::STRUCTURED_BUFFER, 1, 1, nullptr}};
  RenderDescriptorSetSpec desc;
  desc.bindings = bindings;
  desc.bindingCount = 2;
  auto set = device->createDescriptorSet(desc);
  const auto& vulkanSet = static_cast<const VulkanDescriptorSet&>(*set);
  const RenderTextureSpec textureSpec =
      RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 4, 4, 1, 1, RenderPixelFormat::R8G8B8A8_UNORM);
  auto texture = device->createTexture(textureSpec);
  auto buffer = makeBuffer(256, RenderHeapKind::DEFAULT, RenderBufferUsage::STORAGE);

  // The two textures occupy flat indices 0 and 1, which puts the buffer at 2 although its binding
  // number is 1. The count below is cumulative, so each expectation builds on the calls before it.
  set->setTexture(0, texture.get(), RenderTextureState::SHADER_READ);
  set->setBuffer(2, buffer.get());
  EXPECT_EQ(vulkanSet.writeCount, 2u);
  set->setTexture(0, texture.get(), RenderTextureState::SHADER_READ);
  set->setBuffer(2, buffer.get());
  EXPECT_EQ(vulkanSet.writeCount, 2u) << "the same resources again write nothing";
  set->setTexture(0, texture.get(), RenderTextureState::GENERAL);
  EXPECT_EQ(vulkanSet.writeCount, 3u) << "a new layout is a new descriptor";
  set->setTexture(1, texture.get(), RenderTextureState::GENERAL);
  EXPECT_EQ(vulkanSet.writeCount, 4u) << "another slot is another descriptor";
  const RenderBufferStructuredView structured = {16, 4};
  // The buffer is unchanged, but giving it a structured view counts as a change and is written
  // again.
  set->setBuffer(2, buffer.get(), 0, &structured);
  EXPECT_EQ(vulkanSet.writeCount, 5u);
  // A texture made again, even where the driver reuses its handles, is a new generation.
  texture = device->createTexture(textureSpec);
  set->setTexture(0, texture.get(), RenderTextureState::GENERAL);
  EXPECT_EQ(vulkanSet.writeCount, 6u);
  // The preceding writes stay counted, so an unchanged total of 6 shows that all three null calls
  // were skipped.
  set->setTexture(0, nullptr, RenderTextureState::GENERAL);
  set->setBuffer(2, nullptr);
  set->setSampler(0, nullptr);
  EXPECT_EQ(vulkanSet.writeCount, 6u) << "null resources write nothing";
}

// Sixteen draws, each into one pixel, each sampling its own member of a
// texture array of several hundred through a boundless range.
TEST_F(VulkanDescriptorTest, LargeBoundlessTextureArray) {
  constexpr uint32_t kTextures = 300;
  constexpr uint32_t kDraws = 16;
  constexpr RenderPixelFormat kFormat = RenderPixelFormat::R8G8B8A8_UNORM;
  RenderSamplerSpec samplerSpec;
  samplerSpec.minFilter = samplerSpec.magFilter = RenderFilter::NEAREST;
  auto sampler = device->createSampler(samplerSpec);
  // The sampler is built into the set layout, so no setSampler call follows. Vulkan needs it to
  // stay alive as long as the layout is in use; being declared before the set and layout, it is
  // destroyed after them.
  const RenderSampler* immutable[] = {sampler.get()};
  const RenderDescriptorBinding bindings[] = {{RenderDescriptorKind::SAMPLER, 1, 0, immutable},
                                              {RenderDescriptorKind::TEXTURE, 1024, 1, nullptr}};
  RenderDescriptorSetSpec setSpec;
  setSpec.bindings = bindings;
  setSpec.bindingCount = 2;
  setSpec.lastRangeIsBoundless = true;
  // The binding above declares 1024 textures, while this set asks for a range of just the 300 it
  // fills.
  setSpec.boundlessRangeSize = kTextures;
  auto set = device->createDescriptorSet(setSpec);
  auto layout = pipelineLayout(4, RenderShaderStage::PIXEL, &setSpec, 1);

  std::vector<std::unique_ptr<RenderTexture>> textures;
  auto colourOf = [](uint32_t index) {
    // Red and green repeat every 256 indices, so blue carries the high bits to keep the colours
    // distinct. Index 0 gives (0, 255, 0, 255) and index 256 gives (0, 255, 1, 255); index 299
    // gives (43, 212, 1, 255).
    return std::array<uint8_t, 4>{uint8_t(index), uint8_t(255 - index % 256), uint8_t(index >> 8), 255};
  };
  for (uint32_t i = 0; i < kTextures; i++) {
    textures.push_back(
        device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 1, 1, 1, 1, kFormat)));
  }
  // All uploads in one recording.
  std::vector<uint8_t> texels;
  for (uint32_t i = 0; i < kTextures; i++) {
    const auto colour = colourOf(i);
    texels.insert(texels.end(), colour.begin(), colour.end());
  }
  // One buffer holds all the texels, 4 bytes per texture, so texture 299 is copied from offset
  // 1196. The buffer must live until submitAndWait below returns.
  auto staging = uploadBuffer(texels.data(), texels.size());
  std::vector<RenderTextureTransition> transitions;
  for (auto& texture : textures) {
    transitions.push_back({texture.get(), RenderTextureState::COPY_DEST});
  }
  list->barriers(RenderStageMask::COPY, nullptr, 0, transitions.data(), kTextures);
  for (uint32_t i = 0; i < kTextures; i++) {
    list->copyTextureRegion(RenderCopyLocation::Subresource(textures[i].get()),
                            RenderCopyLocation::PlacedFootprint(staging.get(), kFormat, 1, 1, 1, 1, i * 4), 0, 0, 0);
    // Reuses the same array for the second barrier, which can only be recorded once the loop has
    // added all the copies.
    transitions[i].state = RenderTextureState::SHADER_READ;
    // Flat index 0 belongs to the sampler, so texture i sits at 1 + i. The set is filled before
    // any draw that uses it is submitted.
    set->setTexture(1 + i, textures[i].get(), RenderTextureState::SHADER_READ);
  }
  list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, transitions.data(), kTextures);

  auto target = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, kDraws, 1, 1, 1, kFormat,
                                                        RenderTextureUsage::RENDER_TARGET));
  const RenderTexture* attachments[] = {target.get()};
  RenderFramebufferSpec framebufferSpec;
  framebufferSpec.colorAttachments = attachments;
  framebufferSpec.colorAttachmentsCount = 1;
  auto framebuffer = device->createFramebuffer(framebufferSpec);
  auto vertexShader = shader(fullscreen_vert_spv, sizeof(fullscreen_vert_spv));
  auto pixelShader = shader(texture_array_frag_spv, sizeof(texture_array_frag_spv));
  auto pipeline =
      device->createGraphicsPipeline(colourPipelineSpec(layout.get(), vertexShader.get(), pixelShader.get(), kFormat));

  const RenderTextureTransition toWrite[] = {{target.get(), RenderTextureState::COLOR_WRITE}};
  list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
  // No clear is needed: the sixteen scissored draws between them cover the whole 16 x 1 target.
  list->setFramebuffer(framebuffer.get());
  const RenderViewport viewport = {0, 0, float(kDraws), 1, 0, 1};
  list->setViewports(&viewport, 1);
  list->setPipeline(pipeline.get());
  list->setGraphicsPipelineLayout(layout.get());
  list->setGraphicsDescriptorSet(set.get(), 0);
  for (uint32_t draw = 0; draw < kDraws; draw++) {
    // Steps through the array without repeats, from 7 at draw 0 to 15 * 19 + 7 = 292 at draw 15.
    // Draws 14 and 15 land above 255, so an index cut to 8 bits would show in the blue channel.
    const uint32_t index = (draw * 19 + 7) % kTextures;
    // The viewport spans the full target, and the scissor alone confines each draw to its own
    // pixel column.
    const RenderRect scissor = {int32_t(draw), 0, int32_t(draw + 1), 1};
    list->setScissors(&scissor, 1);
    list->setGraphicsPushConstants(0, &index);
    list->drawInstanced(3, 1, 0, 0);
  }
  submitAndWait();
  // readTexture records its copy on the same list, so the list has to be open again first.
  list->begin();
  const std::vector<uint8_t> image = readTexture(*target, kDraws, 1, kFormat);
  for (uint32_t draw = 0; draw < kDraws; draw++) {
    const auto expected = colourOf((draw * 19 + 7) % kTextures);
    const uint8_t* p = &image[draw * 4];
    EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), expected) << "draw " << draw;
  }
}
