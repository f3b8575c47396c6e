// Clears and draws into offscreen targets on lavapipe, read back pixel by pixel.
#include <gtest/gtest.h>

#include "depth_position_vert_spv.h"
#include "depth_sample_frag_spv.h"
#include "gpu_fixture.h"
#include "position_vert_spv.h"
#include "solid_frag_spv.h"
#include "vyre/gpu/vulkan/vulkan_command_list.h"

using namespace Vyre;

namespace {

// Four bytes per texel in R, G, B, A order, which is why pixel() steps by 4 and why a blue clear
// reads back as 0, 0, 255, 255.
constexpr RenderPixelFormat kColorFormat = RenderPixelFormat::R8G8B8A8_UNORM;
constexpr uint32_t kSize = 8;

// The 16 bytes of push constants that the triangle test hands to its pixel shader. The size has to
// match the 16 given to pipelineLayout() there.
struct Colour {
  float rgba[4];
};

// Gives each test an 8 x 8 colour target and a framebuffer over it, on top of the device, queue
// and command list of the base fixture. A test binds the target, records clears or draws, submits,
// reopens the list and then compares the pixels read back.
class VulkanDrawTest : public gputest::GpuFixture {
 protected:
  void SetUp() override {
    // The base goes first because the texture and framebuffer below are made with its device.
    GpuFixture::SetUp();
    target = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, kSize, kSize, 1, 1,
                                                     kColorFormat, RenderTextureUsage::RENDER_TARGET));
    // The spec holds only a pointer to this array, so the array has to stay in scope until
    // createFramebuffer() has run.
    const RenderTexture* attachments[] = {target.get()};
    RenderFramebufferSpec desc;
    desc.colorAttachments = attachments;
    desc.colorAttachmentsCount = 1;
    framebuffer = device->createFramebuffer(desc);
  }

  void TearDown() override {
    // The framebuffer refers to the target, so it goes first, and both go before the base fixture
    // is torn down.
    framebuffer.reset();
    target.reset();
    GpuFixture::TearDown();
  }

  // Puts the target into the colour-write state, then binds `fb` and a viewport over all of it.
  // The barrier is recorded before the framebuffer is bound, so it falls outside any render pass
  // that later draws into `fb`. The transition names `target` whatever `fb` is, so `fb` has to be
  // a framebuffer over that texture.
  void bindTarget(const RenderFramebuffer* fb) {
    const RenderTextureTransition toWrite[] = {{target.get(), RenderTextureState::COLOR_WRITE}};
    list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
    list->setFramebuffer(fb);
    setWholeViewport();
  }

  // Sets the viewport and the scissor together so that neither cuts off part of the 8 x 8 target.
  // Depth maps to the full 0 to 1 range.
  void setWholeViewport() {
    const RenderViewport viewport = {0, 0, float(kSize), float(kSize), 0, 1};
    const RenderRect scissor = {0, 0, int32_t(kSize), int32_t(kSize)};
    list->setViewports(&viewport, 1);
    list->setScissors(&scissor, 1);
  }

  // The tests call list->begin() between submitAndWait() and this call, so that the list is open
  // again when the texture is read.
  std::vector<uint8_t> pixels() { return readTexture(*target, kSize, kSize, kColorFormat); }

  // Rows are tightly packed: pixel (3, 2) starts at byte (2 * 8 + 3) * 4 = 76. The result points
  // into `image`, which has to outlive it.
  static const uint8_t* pixel(const std::vector<uint8_t>& image, uint32_t x, uint32_t y) {
    return &image[(y * kSize + x) * 4];
  }

  std::unique_ptr<RenderTexture> target;
  std::unique_ptr<RenderFramebuffer> framebuffer;
};

// Compares the four channels as one array, so a failure prints the whole pixel along with its
// position. There is no tolerance, so the tests use colours whose byte values are known exactly.
void expectPixel(const uint8_t* p, std::array<uint8_t, 4> expected, uint32_t x, uint32_t y) {
  EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), expected) << "pixel " << x << "," << y;
}

}  // namespace

TEST_F(VulkanDrawTest, ClearWholeTargetAndRectangle) {
  bindTarget(framebuffer.get());
  const float blue[4] = {0, 0, 1, 1};
  const float green[4] = {0, 1, 0, 1};
  list->clearColor(0, blue);
  // The edges are left, top, right and bottom, with right and bottom exclusive: columns 2 to 4 and
  // rows 3 to 6, which is 12 pixels.
  const RenderRect rect = {2, 3, 5, 7};
  list->clearColor(0, green, &rect, 1);
  submitAndWait();
  list->begin();
  const std::vector<uint8_t> image = pixels();
  // All 64 pixels are checked, so a rectangle that is one pixel too large fails as surely as one
  // that is too small.
  for (uint32_t y = 0; y < kSize; y++) {
    for (uint32_t x = 0; x < kSize; x++) {
      const bool inRect = x >= 2 && x < 5 && y >= 3 && y < 7;
      expectPixel(pixel(image, x, y),
                  inRect ? std::array<uint8_t, 4>{0, 255, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255}, x, y);
    }
  }
}

TEST_F(VulkanDrawTest, TriangleFromVertexBufferIsPixelExact) {
  auto vertexShader = shader(position_vert_spv, sizeof(position_vert_spv));
  auto pixelShader = shader(solid_frag_spv, sizeof(solid_frag_spv));
  // 16 bytes is the size of Colour, visible to the pixel stage alone.
  auto layout = pipelineLayout(16, RenderShaderStage::PIXEL);
  // The stride of 8 bytes is one vertex of two floats, matching the R32G32_FLOAT element at offset
  // 0.
  const RenderInputSlot slot = {0, 8, RenderInputClassification::PER_VERTEX};
  const RenderInputElement element = {"POSITION", 0, 0, RenderPixelFormat::R32G32_FLOAT, 0, 0};
  RenderGraphicsPipelineSpec desc =
      colourPipelineSpec(layout.get(), vertexShader.get(), pixelShader.get(), kColorFormat);
  // The pipeline spec points at the local slot and element, so both have to live until
  // createGraphicsPipeline() returns.
  desc.inputSlots = &slot;
  desc.inputSlotsCount = 1;
  desc.inputElements = &element;
  desc.inputElementsCount = 1;
  auto pipeline = device->createGraphicsPipeline(desc);
  // A graphics pipeline has no named programs to look up, and an arbitrary name gives 0.
  EXPECT_EQ(pipeline->getProgram("anything"), 0u);

  // Corners (0,0), (6.5,0), (0,6.5) in pixels: a pixel is covered when x + y <= 5,
  // with no pixel centre on an edge.
  auto toNdc = [](float p) { return p / (kSize / 2.0f) - 1.0f; };
  // toNdc() maps pixel 0 to -1 and pixel 6.5 to 6.5 / 4 - 1 = 0.625. Pixel (2, 3) has its centre
  // at 2.5 + 3.5 = 6, inside the 6.5 diagonal, while (3, 3) is at 7 and outside. The right angle
  // sits in the top-left corner, so an image flipped vertically or horizontally would fail too.
  const float vertices[] = {toNdc(0), toNdc(0), toNdc(6.5f), toNdc(0), toNdc(0), toNdc(6.5f)};
  auto vertexBuffer = uploadBuffer(vertices, sizeof(vertices), RenderBufferUsage::VERTEX);

  bindTarget(framebuffer.get());
  const float blue[4] = {0, 0, 1, 1};
  // The clear is recorded before the draw, so the pixels the triangle does not cover have a known
  // colour.
  list->clearColor(0, blue);
  list->setPipeline(pipeline.get());
  list->setGraphicsPipelineLayout(layout.get());
  const Colour red = {{1, 0, 0, 1}};
  list->setGraphicsPushConstants(0, &red);
  const RenderVertexBufferView view = {{vertexBuffer.get(), 0}, sizeof(vertices)};
  // The slot is passed again with the view, which itself carries only the buffer and its size.
  list->setVertexBuffers(0, &view, 1, &slot);
  list->drawInstanced(3, 1, 0, 0);
  submitAndWait();
  list->begin();
  const std::vector<uint8_t> image = pixels();
  for (uint32_t y = 0; y < kSize; y++) {
    for (uint32_t x = 0; x < kSize; x++) {
      expectPixel(pixel(image, x, y),
                  x + y <= 5 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255}, x, y);
    }
  }
}

// Follows activeRenderPass through binding, clearing, barriers and submission, then checks by the
// pixels that a pass restarted halfway keeps what the first one drew.
TEST_F(VulkanDrawTest, RenderPassBeginsLazilyAndEndsAtBarriers) {
  auto& vulkanList = static_cast<VulkanCommandList&>(*list);
  bindTarget(framebuffer.get());
  // Binding a framebuffer does not start a pass by itself; the clear below does.
  EXPECT_EQ(vulkanList.activeRenderPass, VkRenderPass(VK_NULL_HANDLE));
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  list->clearColor(0, grey);
  EXPECT_NE(vulkanList.activeRenderPass, VkRenderPass(VK_NULL_HANDLE));
  list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, nullptr, 0);
  EXPECT_NE(vulkanList.activeRenderPass, VkRenderPass(VK_NULL_HANDLE)) << "an empty barrier keeps the pass";
  // The target is already in this state, yet a barrier that names a texture still ends the pass.
  // Only the empty barrier above leaves it open.
  const RenderTextureTransition same[] = {{target.get(), RenderTextureState::COLOR_WRITE}};
  list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, same, 1);
  EXPECT_EQ(vulkanList.activeRenderPass, VkRenderPass(VK_NULL_HANDLE));
  const float white[4] = {1, 1, 1, 1};
  const RenderRect corner = {0, 0, 1, 1};
  // This clear opens a second pass over the same framebuffer without binding it again. It touches
  // pixel (0, 0) alone, so the rest shows whether the first pass's contents were loaded.
  list->clearColor(0, white, &corner, 1);
  EXPECT_NE(vulkanList.activeRenderPass, VkRenderPass(VK_NULL_HANDLE));
  submitAndWait();
  // Submission closes the open pass and drops the framebuffer binding, so a test that draws again
  // after begin() has to bind it anew.
  EXPECT_EQ(vulkanList.activeRenderPass, VkRenderPass(VK_NULL_HANDLE));
  EXPECT_EQ(vulkanList.targetFramebuffer, nullptr);
  list->begin();
  const std::vector<uint8_t> image = pixels();
  expectPixel(pixel(image, 0, 0), {255, 255, 255, 255}, 0, 0);
  // Grey from the first pass has survived the second one. 0.5 * 255 = 127.5, which is stored as
  // 128.
  expectPixel(pixel(image, 1, 0), {128, 128, 128, 255}, 1, 0);
}

// With no framebuffer bound, both the clear and the draw are dropped without starting a pass. The
// draw has no pipeline either, and the list still has to submit normally.
TEST_F(VulkanDrawTest, ClearWithoutFramebufferRecordsNothing) {
  const float white[4] = {1, 1, 1, 1};
  list->clearColor(0, white);
  list->drawInstanced(3, 1, 0, 0);
  EXPECT_EQ(static_cast<VulkanCommandList&>(*list).activeRenderPass, VkRenderPass(VK_NULL_HANDLE));
  submitAndWait();
}

// A read-only depth attachment is tested against while the same pass samples it.
TEST_F(VulkanDrawTest, ReadOnlyDepthIsTestedAndSampledInOnePass) {
  auto depth = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, kSize, kSize, 1, 1,
                                                       RenderPixelFormat::D32_FLOAT, RenderTextureUsage::DEPTH_TARGET));
  const RenderTexture* colours[] = {target.get()};
  RenderFramebufferSpec writeSpec;
  writeSpec.colorAttachments = colours;
  writeSpec.colorAttachmentsCount = 1;
  writeSpec.depthAttachment = depth.get();
  auto writeFramebuffer = device->createFramebuffer(writeSpec);
  // The copy keeps the same colour and depth attachments; the two framebuffers differ only in
  // whether depth may be written.
  RenderFramebufferSpec readSpec = writeSpec;
  readSpec.depthAttachmentReadOnly = true;
  auto readFramebuffer = device->createFramebuffer(readSpec);

  RenderSamplerSpec samplerSpec;
  // Nearest filtering returns one stored depth, so the samples beside the boundary between the
  // halves are not a mix of 0 and 1.
  samplerSpec.minFilter = samplerSpec.magFilter = RenderFilter::NEAREST;
  auto sampler = device->createSampler(samplerSpec);
  // The sampler is fixed in the set layout, which is why only the texture at index 0 is written to
  // the descriptor set below.
  const RenderSampler* immutable[] = {sampler.get()};
  const RenderDescriptorBinding bindings[] = {{RenderDescriptorKind::TEXTURE, 1, 0, nullptr},
                                              {RenderDescriptorKind::SAMPLER, 1, 1, immutable}};
  RenderDescriptorSetSpec setSpec;
  setSpec.bindings = bindings;
  setSpec.bindingCount = 2;
  // 20 bytes are the four colour floats and the one depth float of `params`, and both stages can
  // read them.
  auto layout = pipelineLayout(20, RenderShaderStage::VERTEX | RenderShaderStage::PIXEL, &setSpec, 1);
  auto set = device->createDescriptorSet(setSpec);
  // The state given here has to be the one the texture is in at the draw, which the second barrier
  // below brings about.
  set->setTexture(0, depth.get(), RenderTextureState::DEPTH_READ);

  auto vertexShader = shader(depth_position_vert_spv, sizeof(depth_position_vert_spv));
  auto pixelShader = shader(depth_sample_frag_spv, sizeof(depth_sample_frag_spv));
  RenderGraphicsPipelineSpec desc =
      colourPipelineSpec(layout.get(), vertexShader.get(), pixelShader.get(), kColorFormat);
  desc.depthTargetFormat = RenderPixelFormat::D32_FLOAT;
  desc.depthEnabled = true;
  desc.depthFunction = RenderCompareOp::LESS;
  auto pipeline = device->createGraphicsPipeline(desc);

  // Depth 1 on the left half, 0 on the right half.
  const RenderTextureTransition toWrite[] = {{target.get(), RenderTextureState::COLOR_WRITE},
                                             {depth.get(), RenderTextureState::DEPTH_WRITE}};
  list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 2);
  list->setFramebuffer(writeFramebuffer.get());
  const float black[4] = {0, 0, 0, 1};
  list->clearColor(0, black);
  // The halves meet at x = 4 and share no column because the right edge is exclusive.
  const RenderRect left = {0, 0, kSize / 2, kSize};
  const RenderRect right = {kSize / 2, 0, kSize, kSize};
  list->clearDepth(true, 1.0f, &left, 1);
  list->clearDepth(true, 0.0f, &right, 1);
  // Moves depth from being written to being read. It comes after the depth clears, so the draw's
  // depth test and sampling both see their values.
  const RenderTextureTransition toRead[] = {{depth.get(), RenderTextureState::DEPTH_READ}};
  list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toRead, 1);
  list->setFramebuffer(readFramebuffer.get());
  // This test binds its framebuffers without bindTarget(), so it has to set the viewport and
  // scissor itself before drawing.
  setWholeViewport();
  list->setPipeline(pipeline.get());
  list->setGraphicsPipelineLayout(layout.get());
  list->setGraphicsDescriptorSet(set.get(), 0);
  struct {
    float colour[4];
    float depth;
  } params = {{0, 0, 0, 0}, 0.5f};
  list->setGraphicsPushConstants(0, &params);
  // No vertex buffer is bound, so the vertex shader has to produce the three positions without
  // one.
  list->drawInstanced(3, 1, 0, 0);
  submitAndWait();
  list->begin();
  const std::vector<uint8_t> image = pixels();
  for (uint32_t y = 0; y < kSize; y++) {
    for (uint32_t x = 0; x < kSize; x++) {
      // Left: 0.5 < 1 passes and writes the sampled depth 1 as red; right: fails, stays black.
      expectPixel(pixel(image, x, y),
                  x < kSize / 2 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 0, 255}, x, y);
    }
  }
  // The depth the pass only read is unchanged.
  const std::vector<uint8_t> depthBytes = readTexture(*depth, kSize, kSize, RenderPixelFormat::D32_FLOAT);
  float leftDepth, rightDepth;
  // A D32_FLOAT texel is one 4-byte float. The first is texel (0, 0) and the second is (7, 0), at
  // byte 28, so there is one from each half. 0 and 1 are exact as floats and can be compared for
  // equality.
  std::memcpy(&leftDepth, &depthBytes[0], 4);
  std::memcpy(&rightDepth, &depthBytes[(kSize - 1) * 4], 4);
  EXPECT_EQ(leftDepth, 1.0f);
  EXPECT_EQ(rightDepth, 0.0f);
}
