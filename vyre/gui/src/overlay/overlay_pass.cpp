/*
 * Records the drawing of an overlay frame into a command list, using one pipeline, one texture and
 * two upload buffers that grow on demand. An image handed to setImage is only stored; the next
 * draw records its upload, because the copy needs a command list. draw then copies the frame's
 * vertices and indices into the buffers, binds the state and issues one scissored draw for each
 * usable command. Until a first image has been uploaded, nothing is drawn.
 */
#include "vyre/gui/overlay_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/descriptor_layout.h"
#include "vyre/shaders/shader_blobs.h"

namespace Vyre {

namespace {

std::unique_ptr<RenderShader> overlayShader(RenderDevice* device, RenderShaderEncoding format, BuiltinShader id) {
  const ShaderBlob& blob = builtinShader(id);
  if (format != RenderShaderEncoding::SPIRV) {
    return device->createShader(nullptr, 0, "main", format);
  }
  return device->createShader(blob.words, blob.byteSize, "main", format);
}

}  // namespace

OverlayPass::OverlayPass(RenderDevice* device, RenderShaderEncoding format) : device_(device) {
  RenderSamplerSpec samplerSpec;
  samplerSpec.minFilter = samplerSpec.magFilter = RenderFilter::LINEAR;
  samplerSpec.addressU = samplerSpec.addressV = samplerSpec.addressW = RenderAddressMode::CLAMP;
  sampler_ = device->createSampler(samplerSpec);
  set_ = std::make_unique<VideoInterfaceLayoutSpec>(device, sampler_.get());
  PipelineLayoutBuilder builder;
  builder.begin();
  // Sixteen bytes hold the four floats that draw pushes: two scales, then two offsets.
  builder.addPushConstant(16, RenderShaderStage::VERTEX);
  builder.addDescriptorSet(*set_);
  builder.end();
  layout_ = builder.create(device);

  const auto vertexShader = overlayShader(device, format, BuiltinShader::OverlayVertex);
  const auto pixelShader = overlayShader(device, format, BuiltinShader::OverlayPixel);
  // The stride and the offsets below follow OverlayVertex: two floats of position at 0, two of
  // texture coordinate at 8 and four colour bytes at 16. A change to that struct must be repeated
  // here and in the slot that draw binds.
  const RenderInputSlot slot = {0, sizeof(OverlayVertex), RenderInputClassification::PER_VERTEX};
  const RenderInputElement elements[] = {
      {"POSITION", 0, 0, RenderPixelFormat::R32G32_FLOAT, 0, 0},
      {"TEXCOORD", 0, 1, RenderPixelFormat::R32G32_FLOAT, 0, 8},
      {"COLOR", 0, 2, RenderPixelFormat::R8G8B8A8_UNORM, 0, 16},
  };
  RenderGraphicsPipelineSpec pipelineSpec;
  pipelineSpec.pipelineLayout = layout_.get();
  pipelineSpec.vertexShader = vertexShader.get();
  pipelineSpec.pixelShader = pixelShader.get();
  pipelineSpec.depthFunction = RenderCompareOp::NEVER;
  pipelineSpec.renderTargetFormat[0] = RenderPixelFormat::B8G8R8A8_UNORM;
  pipelineSpec.renderTargetCount = 1;
  RenderBlendTarget& blend = pipelineSpec.renderTargetBlend[0];
  // Colour is mixed by source alpha, while alpha itself accumulates: 0.5 drawn over 0.5 gives 0.5
  // + 0.5 * (1 - 0.5) = 0.75.
  blend.blendEnabled = true;
  blend.srcBlend = RenderBlendFactor::SRC_ALPHA;
  blend.dstBlend = RenderBlendFactor::INV_SRC_ALPHA;
  blend.srcBlendAlpha = RenderBlendFactor::ONE;
  blend.dstBlendAlpha = RenderBlendFactor::INV_SRC_ALPHA;
  pipelineSpec.inputSlots = &slot;
  pipelineSpec.inputSlotsCount = 1;
  pipelineSpec.inputElements = elements;
  pipelineSpec.inputElementsCount = 3;
  pipeline_ = device->createGraphicsPipeline(pipelineSpec);
}

OverlayPass::~OverlayPass() = default;

void OverlayPass::setImage(const OverlayImage& image) {
  pendingImage_ = image;
  // An image counts only if it has four bytes for each pixel, so 256 by 128 needs at least 131072
  // bytes. One that fails this leaves the current texture in use, and also replaces an earlier
  // image still waiting for upload.
  imagePending_ =
      image.width != 0 && image.height != 0 && image.rgba.size() >= static_cast<size_t>(image.width) * image.height * 4;
}

void OverlayPass::uploadImage(RenderCommandList& list) {
  imagePending_ = false;
  const OverlayImage& image = pendingImage_;
  texture_ = device_->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, image.width, image.height, 1,
                                                      1, RenderPixelFormat::R8G8B8A8_UNORM));
  RenderBufferSpec bufferSpec;
  bufferSpec.size = static_cast<uint64_t>(image.width) * image.height * 4;
  bufferSpec.heapKind = RenderHeapKind::UPLOAD;
  // The staging buffer is a member because the copy below is only recorded here; the buffer has to
  // outlive this call until the list has run.
  imageStaging_ = device_->createBuffer(bufferSpec);
  if (void* mapped = imageStaging_->map()) {
    std::memcpy(mapped, image.rgba.data(), bufferSpec.size);
    imageStaging_->unmap();
  }
  // The texture must be in the copy state before the copy and in the shader-read state before the
  // overlay samples it, so the two barriers enclose the copy.
  const RenderTextureTransition toCopy[] = {{texture_.get(), RenderTextureState::COPY_DEST}};
  list.barriers(RenderStageMask::COPY, nullptr, 0, toCopy, 1);
  list.copyTextureRegion(RenderCopyLocation::Subresource(texture_.get()),
                         RenderCopyLocation::PlacedFootprint(imageStaging_.get(), RenderPixelFormat::R8G8B8A8_UNORM,
                                                             image.width, image.height, 1, image.width),
                         0, 0, 0);
  const RenderTextureTransition toRead[] = {{texture_.get(), RenderTextureState::SHADER_READ}};
  list.barriers(RenderStageMask::GRAPHICS, nullptr, 0, toRead, 1);
  set_->descriptorSet()->setTexture(set_->gInput, texture_.get(), RenderTextureState::SHADER_READ);
}

void OverlayPass::ensureCapacity(std::unique_ptr<RenderBuffer>& buffer, uint64_t& capacity, uint64_t bytes,
                                 RenderFlags usage) {
  if (buffer != nullptr && capacity >= bytes) {
    return;
  }
  // Growth adds half as much again, with a floor of 4096 bytes, so that small increases do not
  // recreate the buffer each time: 10000 bytes give 15000, and 1000 give 4096. Old contents are
  // not carried over, which is fine because draw rewrites all it uses. Buffers never shrink.
  capacity = std::max<uint64_t>(bytes * 3 / 2, 4096);
  RenderBufferSpec bufferSpec;
  bufferSpec.size = capacity;
  bufferSpec.heapKind = RenderHeapKind::UPLOAD;
  bufferSpec.usage = usage;
  buffer = device_->createBuffer(bufferSpec);
}

void OverlayPass::draw(RenderCommandList& list, const RenderFramebuffer& framebuffer, const OverlayFrame& frame) {
  // This comes before the early return so that a waiting image is uploaded even when the frame is
  // empty.
  if (imagePending_) {
    uploadImage(list);
  }
  // The display size is a divisor further down, so zero or negative sizes must stop here.
  if (texture_ == nullptr || frame.commands.empty() || frame.vertices.empty() || frame.indices.empty() ||
      frame.displaySize[0] <= 0.0f || frame.displaySize[1] <= 0.0f) {
    return;
  }
  const uint64_t vertexBytes = frame.vertices.size() * sizeof(OverlayVertex);
  const uint64_t indexBytes = frame.indices.size() * sizeof(uint16_t);
  ensureCapacity(vertices_, vertexCapacity_, vertexBytes, RenderBufferUsage::VERTEX);
  ensureCapacity(indices_, indexCapacity_, indexBytes, RenderBufferUsage::INDEX);
  void* vertexMemory = vertices_->map();
  void* indexMemory = indices_->map();
  if (vertexMemory == nullptr || indexMemory == nullptr) {
    return;
  }
  std::memcpy(vertexMemory, frame.vertices.data(), vertexBytes);
  std::memcpy(indexMemory, frame.indices.data(), indexBytes);
  vertices_->unmap();
  indices_->unmap();

  const float width = static_cast<float>(framebuffer.getWidth()), height = static_cast<float>(framebuffer.getHeight());
  // Clip rectangles arrive in display units and scissors are in pixels. With a display 1280 wide
  // and a framebuffer 2560 wide, toX is 2 and a clip edge at 100 lands on pixel 200. The constants
  // map the same display's x of 640, with a position of 0, to 640 * 2 / 1280 - 1 = 0, the centre.
  const float toX = width / frame.displaySize[0], toY = height / frame.displaySize[1];
  // Display coordinates to clip space, scaled to the framebuffer.
  const float constants[4] = {2.0f / frame.displaySize[0], 2.0f / frame.displaySize[1],
                              -1.0f - frame.displayPos[0] * 2.0f / frame.displaySize[0],
                              -1.0f - frame.displayPos[1] * 2.0f / frame.displaySize[1]};
  const RenderViewport viewport = {0.0f, 0.0f, width, height, 0.0f, 1.0f};
  list.setViewports(&viewport, 1);
  list.setPipeline(pipeline_.get());
  list.setGraphicsPipelineLayout(layout_.get());
  list.setGraphicsDescriptorSet(set_->descriptorSet(), 0);
  list.setGraphicsPushConstants(0, constants);
  const RenderVertexBufferView vertexView = {{vertices_.get(), 0}, static_cast<uint32_t>(vertexBytes)};
  const RenderInputSlot slot = {0, sizeof(OverlayVertex), RenderInputClassification::PER_VERTEX};
  list.setVertexBuffers(0, &vertexView, 1, &slot);
  const RenderIndexBufferView indexView = {
      {indices_.get(), 0}, static_cast<uint32_t>(indexBytes), RenderPixelFormat::R16_UINT};
  list.setIndexBuffer(&indexView);
  for (const OverlayCommand& command : frame.commands) {
    // Clip rectangles are cut to the framebuffer; an empty one draws nothing.
    const float left = std::clamp((command.clip[0] - frame.displayPos[0]) * toX, 0.0f, width);
    const float top = std::clamp((command.clip[1] - frame.displayPos[1]) * toY, 0.0f, height);
    const float right = std::clamp((command.clip[2] - frame.displayPos[0]) * toX, 0.0f, width);
    const float bottom = std::clamp((command.clip[3] - frame.displayPos[1]) * toY, 0.0f, height);
    // The sum is taken in 64 bits, since two large 32-bit values could wrap round and pass the
    // range check.
    const uint64_t end = uint64_t{command.indexOffset} + command.indexCount;
    // A rectangle wholly outside the framebuffer has both edges clamped to the same value, so it
    // is skipped here along with empty commands and those whose offsets leave the arrays.
    if (right <= left || bottom <= top || command.indexCount == 0 || end > frame.indices.size() ||
        command.vertexOffset >= frame.vertices.size()) {
      continue;
    }
    // Left and top round down, right and bottom round up, so partly covered pixels stay inside:
    // 10.4 to 20.2 becomes 10 to 21.
    const RenderRect scissor = {static_cast<int32_t>(left), static_cast<int32_t>(top),
                                static_cast<int32_t>(std::ceil(right)), static_cast<int32_t>(std::ceil(bottom))};
    list.setScissors(&scissor, 1);
    // The vertex offset is added to each index, so 16-bit indices still reach vertices beyond
    // 65535 in the joined array.
    list.drawIndexedInstanced(command.indexCount, 1, command.indexOffset, static_cast<int32_t>(command.vertexOffset),
                              0);
  }
}

}  // namespace Vyre
