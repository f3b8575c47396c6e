// Variants' modules against the driver's own specialisation: the same specialisable
// modules drawn once with the key as Vulkan specialisation constants and once
// specialised and pruned by the program, on lavapipe, must give the same pixels.
#include "vyre/shaders/raster_modules.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "gpu_fixture.h"
#include "specialisable_frag_spv.h"
#include "specialisable_vert_spv.h"
#include "spirv_tools.h"

namespace Vyre {
namespace {

// Eight bits a channel, so two drawings can be compared byte for byte, without a tolerance.
constexpr RenderPixelFormat kFormat = RenderPixelFormat::R8G8B8A8_UNORM;
constexpr uint32_t kSize = 16;

// Holds one small colour target and the parsed test modules for a whole test. The two routes
// compared share the target, the framebuffer and the pipeline layout, so their pictures can differ
// only through the shader words and the constants handed to draw().
class RasterModulesTest : public gputest::GpuFixture {
 protected:
  void SetUp() override {
    GpuFixture::SetUp();
    target = device->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, kSize, kSize, 1, 1, kFormat, RenderTextureUsage::RENDER_TARGET));
    const RenderTexture* attachments[] = {target.get()};
    RenderFramebufferSpec desc;
    desc.colorAttachments = attachments;
    desc.colorAttachmentsCount = 1;
    framebuffer = device->createFramebuffer(desc);
    layout = pipelineLayout(4, RenderShaderStage::PIXEL);
    // Both vertex slots get the same module, and the four pixel slots below share another.
    // Whichever slots a key's flags select, the specialiser therefore starts from the very modules
    // that the driver is given.
    for (uint32_t slot : {0u, 1u}) {
      ASSERT_TRUE(programs[slot].parse(specialisable_vert_spv, sizeof(specialisable_vert_spv)));
    }
    for (uint32_t slot : {2u, 3u, 8u, 9u}) {
      ASSERT_TRUE(programs[slot].parse(specialisable_frag_spv, sizeof(specialisable_frag_spv)));
    }
  }

  // Releases what the device made before the base fixture's own tear-down runs, the framebuffer
  // ahead of the texture it refers to.
  void TearDown() override {
    framebuffer.reset();
    target.reset();
    layout.reset();
    GpuFixture::TearDown();
  }

  // Draws three vertices with the given modules and returns the target's bytes. Sizes are in
  // bytes, not words. Modules already specialised pass null and 0 for the constants; the
  // specialisable ones pass the key there and leave the folding to the driver.
  std::vector<uint8_t> draw(const uint32_t* vertexWords, size_t vertexBytes, const uint32_t* pixelWords,
                            size_t pixelBytes, const RenderSpecConstant* constants, uint32_t constantCount) {
    auto vertexShader = shader(vertexWords, vertexBytes);
    auto pixelShader = shader(pixelWords, pixelBytes);
    RenderGraphicsPipelineSpec desc = colourPipelineSpec(layout.get(), vertexShader.get(), pixelShader.get(), kFormat);
    desc.specConstants = constants;
    desc.specConstantsCount = constantCount;
    auto pipeline = device->createGraphicsPipeline(desc);
    EXPECT_TRUE(pipeline->isValid());
    const RenderTextureTransition toWrite[] = {{target.get(), RenderTextureState::COLOR_WRITE}};
    list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
    list->setFramebuffer(framebuffer.get());
    const RenderViewport viewport = {0, 0, float(kSize), float(kSize), 0, 1};
    const RenderRect scissor = {0, 0, int32_t(kSize), int32_t(kSize)};
    list->setViewports(&viewport, 1);
    list->setScissors(&scissor, 1);
    // Clearing on every call keeps the previous drawing out of pixels that this one leaves
    // uncovered or discards.
    const float clear[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    list->clearColor(0, clear);
    list->setPipeline(pipeline.get());
    list->setGraphicsPipelineLayout(layout.get());
    list->drawInstanced(3, 1, 0, 0);
    // The shaders and the pipeline are locals, so the GPU must be done with them before this
    // function returns.
    submitAndWait();
    list->begin();
    return readTexture(*target, kSize, kSize, kFormat);
  }

  std::unique_ptr<RenderTexture> target;
  std::unique_ptr<RenderFramebuffer> framebuffer;
  std::unique_ptr<RenderPipelineLayout> layout;
  RasterModulePrograms programs;
};

// Bit 8 of the flags picks the vertex slot (0 when set, 1 when clear) and the pixel pair (2 and 3,
// or 8 and 9); more than one sample takes the second of the pair. A count of 0 goes with 1. The
// case ~8u shows that the other bits have no say: all are set, yet it lands on 1 and 8.
TEST(RasterModules, SlotsFollowShadingAndSampleCount) {
  struct Case {
    uint32_t flags, samples, vertex, pixel;
  };
  for (const Case& c : {Case{8, 1, 0, 2}, Case{8, 0, 0, 2}, Case{8, 2, 0, 3}, Case{8, 8, 0, 3}, Case{0, 1, 1, 8},
                        Case{0, 4, 1, 9}, Case{~8u, 1, 1, 8}, Case{~0u, 2, 0, 3}}) {
    const RasterModuleChoice choice = rasterModulesFor(c.flags, c.samples);
    EXPECT_EQ(choice.vertexSlot, c.vertex) << c.flags << " " << c.samples;
    EXPECT_EQ(choice.pixelSlot, c.pixel) << c.flags << " " << c.samples;
  }
}

TEST_F(RasterModulesTest, SpecialisedModulesDrawWhatTheDriverDrawsForTheKey) {
  std::vector<RenderParams> keys = {
      {0, 0, 0, 0, 0},
      {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {0x10, 0x00200000, 0x1A, 0x41, 0x8},
      {0x20, 0x00100000, 0x2C, 0x80, 0x7},
      {0x40, 0x00000100, 0x05, 0x101, 0x19},
  };
  // The fixed seed repeats the same 25 random keys on each run, after the five written out above.
  std::mt19937 random(117);
  while (keys.size() < 30) {
    keys.push_back({static_cast<uint32_t>(random()), static_cast<uint32_t>(random()), static_cast<uint32_t>(random()),
                    static_cast<uint32_t>(random()), static_cast<uint32_t>(random())});
  }
  // Summed over all the keys, since the size bound at the end is on the total: a single key may
  // prune little.
  size_t specialisedBytes = 0, uberBytes = 0;
  std::vector<uint32_t> vertexWords, pixelWords;
  // Distinct reference pictures. If the keys hardly changed the drawing, equal pixels would prove
  // nothing.
  std::set<std::vector<uint8_t>> images;
  for (const RenderParams& key : keys) {
    const std::string what = "key " + std::to_string(key.ccL) + " " + std::to_string(key.ccH) + " " +
                             std::to_string(key.omL) + " " + std::to_string(key.omH) + " " + std::to_string(key.flags);
    ASSERT_TRUE(specializeRasterModules(key, 1, programs, vertexWords, pixelWords)) << what;
    EXPECT_EQ(testing::validateSpirv(vertexWords), "") << what;
    EXPECT_EQ(testing::validateSpirv(pixelWords), "") << what;
    specialisedBytes += pixelWords.size() * 4;
    uberBytes += sizeof(specialisable_frag_spv);
    // The ids do not follow the key's field order: the om words are 0 and 1, the cc words 2 and 3.
    // Swapping them would make the driver draw a different key.
    const RenderSpecConstant constants[] = {{0, key.omL}, {1, key.omH}, {2, key.ccL}, {3, key.ccH}, {4, key.flags}};
    const std::vector<uint8_t> expected =
        draw(specialisable_vert_spv, sizeof(specialisable_vert_spv), specialisable_frag_spv,
             sizeof(specialisable_frag_spv), constants, 5);
    const std::vector<uint8_t> actual =
        draw(vertexWords.data(), vertexWords.size() * 4, pixelWords.data(), pixelWords.size() * 4, nullptr, 0);
    EXPECT_EQ(actual, expected) << what;
    images.insert(expected);
  }
  // The keys draw different pictures.
  EXPECT_GT(images.size(), 15u);
  // Pruning keeps only each key's path.
  EXPECT_LT(specialisedBytes * 10, uberBytes * 8);
}

}  // namespace
}  // namespace Vyre
