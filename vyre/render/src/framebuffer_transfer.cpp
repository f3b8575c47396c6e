#include "vyre/render/framebuffer_transfer.h"

#include <cstring>
#include <utility>

namespace Vyre {

RenderPixelFormat transferViewFormat(uint8_t siz) {
  switch (siz) {
    case 0:
    case 1:
      return RenderPixelFormat::R8_UINT;
    case 2:
      return RenderPixelFormat::R16_UINT;
    case 3:
      return RenderPixelFormat::R32_UINT;
    default:
      return RenderPixelFormat::UNKNOWN;
  }
}

uint32_t FramebufferTransfer::upload(GpuWorker& worker, FramebufferChange& change, uint32_t width, uint32_t rows,
                                     uint8_t siz, uint8_t fmt, const uint8_t* bytes,
                                     const BuiltinShaderSet& shaderSet) {
  const uint32_t n = rows * ((width << siz) / 2);
  if (n == 0 || transferViewFormat(siz) == RenderPixelFormat::UNKNOWN) {
    return 0;
  }
  RenderDevice* device = worker.device;
  if (counter == nullptr) {
    RenderBufferSpec spec;
    spec.size = 4;
    spec.heapKind = RenderHeapKind::DEFAULT;
    spec.usage = RenderBufferUsage::STORAGE | RenderBufferUsage::UNORDERED_ACCESS;
    counter = device->createBuffer(spec);
    spec.heapKind = RenderHeapKind::READBACK;
    spec.usage = 0;
    counterReadback = device->createBuffer(spec);
    counterSet = std::make_unique<FbChangesClearLayoutSpec>(device);
    const RenderBufferStructuredView words{4, 0};
    counterSet->descriptorSet()->setBuffer(counterSet->gOutputCount, counter.get(), 4, &words);
  }
  const uint32_t index = itemCursor;
  if (items.size() <= index) {
    items.resize(index + 1);
  }
  itemCursor = index + 1;
  TransferItem& item = items[index];
  if (item.capacity < n) {
    item.set.reset();
    item.decodeView.reset();
    item.compareView.reset();
    item.readbackView.reset();
    item.staging.reset();
    item.data.reset();
    RenderBufferSpec spec;
    spec.size = n;
    spec.heapKind = RenderHeapKind::DEFAULT;
    spec.usage = RenderBufferUsage::STORAGE | RenderBufferUsage::FORMATTED | RenderBufferUsage::UNORDERED_ACCESS;
    item.data = device->createBuffer(spec);
    item.capacity = n;
  }
  if (item.staging == nullptr) {
    RenderBufferSpec spec;
    spec.size = item.capacity;
    spec.heapKind = RenderHeapKind::UPLOAD;
    item.staging = device->createBuffer(spec);
  }
  if (item.decodeView == nullptr || item.decodeViewSiz != siz) {
    item.decodeView = item.data->createBufferFormattedView(transferViewFormat(siz));
    item.decodeViewSiz = siz;
  }
  if (item.set == nullptr) {
    item.set = std::make_unique<FbReadInputLayoutSpec>(device);
  }
  RenderDescriptorSet* set = item.set->descriptorSet();
  set->setBuffer(item.set->gNewInput, item.data.get(), item.capacity, nullptr, item.decodeView.get());
  const RenderBufferStructuredView words{4, 0};
  set->setBuffer(item.set->gOutputCount, counter.get(), 4, &words);

  if (void* mapped = item.staging->map()) {
    std::memcpy(mapped, bytes, n);
    item.staging->unmap();
  }
  RenderCommandList& list = *worker.commandList;
  RenderBufferTransition toCopy[] = {{item.data.get(), RenderBufferAccess::WRITE}};
  list.barriers(RenderStageMask::COPY, toCopy, 1, nullptr, 0);
  list.copyBufferRegion({item.data.get(), 0}, {item.staging.get(), 0}, n);
  RenderBufferTransition toRead[] = {{item.data.get(), RenderBufferAccess::READ}};
  list.barriers(RenderStageMask::COMPUTE, toRead, 1, nullptr, 0);
  RenderBufferTransition counterWrite[] = {{counter.get(), RenderBufferAccess::WRITE}};
  RenderTextureTransition toGeneral[] = {{change.valueTexture.get(), RenderTextureState::GENERAL},
                                         {change.booleanTexture.get(), RenderTextureState::GENERAL}};
  list.barriers(RenderStageMask::COMPUTE, counterWrite, 1, toGeneral, 2);
  list.setPipeline(shaderSet.fbReadAll.pipeline.get());
  list.setComputePipelineLayout(shaderSet.fbReadAll.layout.get());
  list.setComputeDescriptorSet(set, 0);
  list.setComputeDescriptorSet(change.writeSet->descriptorSet(), 1);
  const FbCommonCB constants = {{0, 0}, {width, rows}, fmt, siz, 0, 0, shaderSet.highPrecisionColor ? 1u : 0u};
  list.setComputePushConstants(0, &constants);
  list.dispatch((width + 7) / 8, (rows + 7) / 8, 1);
  RenderTextureTransition toRead2[] = {{change.valueTexture.get(), RenderTextureState::SHADER_READ},
                                       {change.booleanTexture.get(), RenderTextureState::SHADER_READ}};
  list.barriers(RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE | RenderStageMask::COPY, nullptr, 0, toRead2, 2);
  return rows * width;
}

void FramebufferTransfer::startWorkload() {
  if (itemCursor > 1) {
    std::swap(items[0], items.back());
    itemCursor = 1;
  }
  readbackCount = 0;
  readbackCursor = 0;
}

}  // namespace Vyre
