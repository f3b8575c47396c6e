/*
 * Moves framebuffer rows between CPU bytes and GPU images. An upload goes through an item's
 * staging buffer into its data buffer, from which a shader decodes it, either whole or against the
 * bytes of the item before. A readback runs the other way: a shader encodes a render target into
 * an item, and the rows are copied into a slot that copyReadback later reads on the CPU. The work
 * is recorded into the worker's command list, so a slot holds its rows once that list has run.
 * itemCursor, readbackCount and readbackCursor carry the order within a workload, and
 * startWorkload sets them back.
 */
#include "vyre/render/framebuffer_transfer.h"

#include <cstring>
#include <utility>

#include "vyre/hle/rdp_types.h"
#include "vyre/render/render_target.h"

namespace Vyre {

namespace {

// A texel takes 4 << siz bits, so the shift counts half bytes: width 320 with siz 2 gives 1280 / 2
// = 640 bytes. With siz 0 an odd width rounds down, 5 texels giving 2 bytes.
uint32_t rowBytesOf(uint32_t width, uint8_t siz) { return (width << siz) / 2; }

// Drops an item's objects and makes its buffer of exactly `bytes`.
void regrow(RenderDevice* device, TransferItem& item, uint32_t bytes) {
  // The set and the views refer to the data buffer and go before it. Left null, they are made
  // again on demand by uploadItem and viewFor; the staging buffer goes too, as its size has to
  // match the new capacity.
  item.set.reset();
  item.decodeView.reset();
  item.compareView.reset();
  item.readbackView.reset();
  item.staging.reset();
  item.data.reset();
  RenderBufferSpec bufferSpec;
  bufferSpec.size = bytes;
  bufferSpec.heapKind = RenderHeapKind::DEFAULT;
  bufferSpec.usage = RenderBufferUsage::STORAGE | RenderBufferUsage::FORMATTED | RenderBufferUsage::UNORDERED_ACCESS;
  item.data = device->createBuffer(bufferSpec);
  item.capacity = bytes;
}

// The view of `view` for siz, made anew when it was made for another size.
RenderBufferFormattedView* viewFor(TransferItem& item, std::unique_ptr<RenderBufferFormattedView>& view,
                                   uint8_t& viewSiz, uint8_t siz) {
  // Replacing a view destroys the old one, so a set that was bound to it has to be bound again
  // before its next use.
  if (view == nullptr || viewSiz != siz) {
    view = item.data->createBufferFormattedView(transferViewFormat(siz));
    viewSiz = siz;
  }
  return view.get();
}

}  // namespace

// 4-bit texels are read through the byte format, two to an element. UNKNOWN is what upload,
// stageItem and readback test to turn a size down before they touch a buffer.
RenderPixelFormat transferViewFormat(uint8_t siz) {
  switch (static_cast<TexelSize>(siz)) {
    case TexelSize::Bits4:
    case TexelSize::Bits8:
      return RenderPixelFormat::R8_UINT;
    case TexelSize::Bits16:
      return RenderPixelFormat::R16_UINT;
    case TexelSize::Bits32:
      return RenderPixelFormat::R32_UINT;
    default:
      return RenderPixelFormat::UNKNOWN;
  }
}

// Makes the one change counter, its CPU-readable twin and the set that clears it, on the first
// call. It has to run before uploadItem, which binds the counter into each item's set.
void FramebufferTransfer::ensureCounter(RenderDevice* device) {
  if (counter != nullptr) {
    return;
  }
  RenderBufferSpec bufferSpec;
  bufferSpec.size = 4;
  bufferSpec.heapKind = RenderHeapKind::DEFAULT;
  bufferSpec.usage = RenderBufferUsage::STORAGE | RenderBufferUsage::UNORDERED_ACCESS;
  counter = device->createBuffer(bufferSpec);
  bufferSpec.heapKind = RenderHeapKind::READBACK;
  bufferSpec.usage = 0;
  counterReadback = device->createBuffer(bufferSpec);
  counterSet = std::make_unique<FbChangesClearLayoutSpec>(device);
  const RenderBufferStructuredView words{4, 0};
  counterSet->descriptorSet()->setBuffer(counterSet->gOutputCount, counter.get(), 4, &words);
}

// Readies the item at `index` for n bytes of upload: grows it if needed, makes what regrow dropped
// and binds its set. No bytes move here; that is left to stage.
TransferItem& FramebufferTransfer::uploadItem(RenderDevice* device, uint32_t index, uint32_t bytes, uint8_t siz,
                                              bool comparing) {
  if (items.size() <= index) {
    items.resize(index + 1);
  }
  // The cursor stands one past the item in use, so readbackItem finds the current item at
  // itemCursor - 1.
  itemCursor = index + 1;
  TransferItem& item = items[index];
  if (item.capacity < bytes) {
    regrow(device, item, bytes);
  }
  // Missing after any regrow, including one by readbackItem, whose items need no staging until
  // something is uploaded into them.
  if (item.staging == nullptr) {
    RenderBufferSpec bufferSpec;
    bufferSpec.size = item.capacity;
    bufferSpec.heapKind = RenderHeapKind::UPLOAD;
    item.staging = device->createBuffer(bufferSpec);
  }
  RenderBufferFormattedView* decodeView = viewFor(item, item.decodeView, item.decodeViewSiz, siz);
  if (item.set == nullptr) {
    item.set = std::make_unique<FbReadInputLayoutSpec>(device);
  }
  RenderDescriptorSet* set = item.set->descriptorSet();
  // Bound on each upload, since the buffer, its capacity or the view may have changed since the
  // item's last use.
  set->setBuffer(item.set->gNewInput, item.data.get(), item.capacity, nullptr, decodeView);
  const RenderBufferStructuredView words{4, 0};
  set->setBuffer(item.set->gOutputCount, counter.get(), 4, &words);
  if (comparing) {
    TransferItem& previous = items[index - 1];
    // The previous item's own set is bound to its decodeView. When that view has another texel
    // size, a separate compareView is made rather than replacing a view which commands already
    // recorded may still read.
    RenderBufferFormattedView* view = previous.decodeViewSiz == siz && previous.decodeView != nullptr
                                          ? previous.decodeView.get()
                                          : viewFor(previous, previous.compareView, previous.compareViewSiz, siz);
    set->setBuffer(item.set->gCurInput, previous.data.get(), previous.capacity, nullptr, view);
  }
  return item;
}

// Submits all that the list holds so far and waits for it, then opens the list again so that the
// caller can go on recording. The count stays 0 if the readback buffer can't be mapped.
uint32_t FramebufferTransfer::readChangeCount(GpuWorker& worker) {
  RenderCommandList& list = *worker.commandList;
  RenderBufferTransition toCount[] = {{counter.get(), RenderBufferAccess::READ},
                                      {counterReadback.get(), RenderBufferAccess::WRITE}};
  list.barriers(RenderStageMask::COPY, toCount, 2, nullptr, 0);
  list.copyBufferRegion({counterReadback.get(), 0}, {counter.get(), 0}, 4);
  worker.submitAndWait();
  list.begin();
  uint32_t count = 0;
  if (const void* mapped = counterReadback->map()) {
    std::memcpy(&count, mapped, sizeof count);
    counterReadback->unmap();
  }
  return count;
}

// Decodes the rows into the change's value and boolean textures. The result is the shader's count
// of changes if the rows were compared and counting was asked for, otherwise rows * width; 0 means
// nothing was recorded or nothing differed.
uint32_t FramebufferTransfer::upload(GpuWorker& worker, FramebufferChange& change, uint32_t width, uint32_t rows,
                                     uint8_t siz, uint8_t fmt, const uint8_t* bytes, bool skipCompare,
                                     const BuiltinShaderSet& shaderSet, bool countChanges) {
  const uint32_t n = rows * rowBytesOf(width, siz);
  if (n == 0 || transferViewFormat(siz) == RenderPixelFormat::UNKNOWN) {
    return 0;
  }
  ensureCounter(worker.device);
  const uint32_t index = itemCursor;
  // The item before must hold at least n uploaded bytes. For 320x240 texels of 16 bits n is
  // 153600, so an earlier upload of 200 rows, 128000 bytes, leads to a full decode. An item taken
  // over by readback has uploadedBytes 0 and is not compared either.
  const bool comparing = !skipCompare && index > 0 && index <= items.size() && items[index - 1].uploadedBytes >= n;
  TransferItem& item = uploadItem(worker.device, index, n, siz, comparing);
  RenderDescriptorSet* set = item.set->descriptorSet();
  RenderCommandList& list = *worker.commandList;
  RenderBufferTransition counterWrite[] = {{counter.get(), RenderBufferAccess::WRITE}};
  if (comparing && countChanges) {
    list.barriers(RenderStageMask::COMPUTE, counterWrite, 1, nullptr, 0);
    list.setPipeline(shaderSet.fbChangesClear.pipeline.get());
    list.setComputePipelineLayout(shaderSet.fbChangesClear.layout.get());
    list.setComputeDescriptorSet(counterSet->descriptorSet(), 0);
    list.dispatch(1, 1, 1);
    // Without this second barrier the decode could add to the counter before the clear had landed.
    list.barriers(RenderStageMask::COMPUTE, counterWrite, 1, nullptr, 0);
  }
  stage(worker, item, bytes, n, RenderStageMask::COMPUTE);
  RenderTextureTransition toGeneral[] = {{change.valueTexture.get(), RenderTextureState::GENERAL},
                                         {change.booleanTexture.get(), RenderTextureState::GENERAL}};
  list.barriers(RenderStageMask::COMPUTE, counterWrite, 1, toGeneral, 2);
  const BuiltinPipeline& decode = comparing ? shaderSet.fbReadChanges : shaderSet.fbReadAll;
  list.setPipeline(decode.pipeline.get());
  list.setComputePipelineLayout(decode.layout.get());
  list.setComputeDescriptorSet(set, 0);
  list.setComputeDescriptorSet(change.writeSet->descriptorSet(), 1);
  // The two zeros after siz stand where readback passes its dither pattern and seed.
  const FbCommonCB constants = {{0, 0}, {width, rows}, fmt, siz, 0, 0, shaderSet.highPrecisionColor ? 1u : 0u};
  list.setComputePushConstants(0, &constants);
  // Groups cover 8x8 texels and are rounded up: 237 rows take (237 + 7) / 8 = 30 groups, the last
  // one partly filled.
  list.dispatch((width + 7) / 8, (rows + 7) / 8, 1);
  RenderTextureTransition toShaderRead[] = {{change.valueTexture.get(), RenderTextureState::SHADER_READ},
                                            {change.booleanTexture.get(), RenderTextureState::SHADER_READ}};
  list.barriers(RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE | RenderStageMask::COPY, nullptr, 0, toShaderRead,
                2);
  // Nothing has to come back from the GPU here, so the list stays open and the costly submit and
  // wait is avoided.
  if (!comparing || !countChanges) {
    return rows * width;
  }
  return readChangeCount(worker);
}

// Stages the bytes for a draw that decodes them itself, with no change textures. The returned set
// belongs to the item; it is null if there are no bytes or the texel size has no format.
RenderDescriptorSet* FramebufferTransfer::uploadForDraw(GpuWorker& worker, uint32_t width, uint32_t rows, uint8_t siz,
                                                       const uint8_t* bytes) {
  return stageItem(worker, width, rows, siz, bytes, RenderStageMask::GRAPHICS);
}

// Records no decode: the bytes become the item before the next upload, which can then compare
// against them.
void FramebufferTransfer::uploadForComparison(GpuWorker& worker, uint32_t width, uint32_t rows, uint8_t siz,
                                              const uint8_t* bytes) {
  stageItem(worker, width, rows, siz, bytes, RenderStageMask::COMPUTE);
}

RenderDescriptorSet* FramebufferTransfer::stageItem(GpuWorker& worker, uint32_t width, uint32_t rows, uint8_t siz,
                                                   const uint8_t* bytes, RenderFlags readStages) {
  const uint32_t n = rows * rowBytesOf(width, siz);
  if (n == 0 || transferViewFormat(siz) == RenderPixelFormat::UNKNOWN) {
    return nullptr;
  }
  ensureCounter(worker.device);
  TransferItem& item = uploadItem(worker.device, itemCursor, n, siz, false);
  stage(worker, item, bytes, n, readStages);
  return item.set->descriptorSet();
}

// The CPU writes the staging memory at once, but the GPU copies from it when the list runs.
// Staging twice into one item before then would make both copies read the later bytes, hence a new
// item for each upload.
void FramebufferTransfer::stage(GpuWorker& worker, TransferItem& item, const uint8_t* bytes, uint32_t n,
                                RenderFlags readStages) {
  if (void* mapped = item.staging->map()) {
    std::memcpy(mapped, bytes, n);
    item.staging->unmap();
  }
  item.uploadedBytes = n;
  RenderCommandList& list = *worker.commandList;
  RenderBufferTransition toCopy[] = {{item.data.get(), RenderBufferAccess::WRITE}};
  list.barriers(RenderStageMask::COPY, toCopy, 1, nullptr, 0);
  list.copyBufferRegion({item.data.get(), 0}, {item.staging.get(), 0}, n);
  RenderBufferTransition toRead[] = {{item.data.get(), RenderBufferAccess::READ}};
  list.barriers(readStages, toRead, 1, nullptr, 0);
}

TransferItem& FramebufferTransfer::readbackItem(GpuWorker& worker, uint32_t need) {
  // The current item, grown; one holding uploaded bytes moves to a new item with its
  // bytes copied over, so that earlier readbacks of the workload keep their rows.
  TransferItem* old = nullptr;
  // itemCursor has to be at least 1, or the index wraps; readback sees to that when the list is
  // empty.
  size_t currentIndex = itemCursor - 1;
  if (items[currentIndex].capacity < need) {
    if (items[currentIndex].data != nullptr) {
      // The list grows before `old` is taken, because growing may move the items and leave the
      // pointer dangling.
      if (itemCursor == items.size()) {
        items.emplace_back();
      }
      old = &items[currentIndex];
      currentIndex = itemCursor++;
    }
    regrow(worker.device, items[currentIndex], need);
  }
  TransferItem& item = items[currentIndex];
  item.uploadedBytes = 0;  // its bytes become read-back rows
  if (old != nullptr) {
    RenderBufferTransition keep[] = {{old->data.get(), RenderBufferAccess::READ},
                                     {item.data.get(), RenderBufferAccess::WRITE}};
    worker.commandList->barriers(RenderStageMask::COPY, keep, 2, nullptr, 0);
    // The old capacity is below `need`, so the whole old buffer fits at the start of the new one.
    worker.commandList->copyBufferRegion({item.data.get(), 0}, {old->data.get(), 0}, old->capacity);
  }
  return item;
}

// Records the encoding of rows firstRow up to but not including endRow, and their copy into the
// next slot. The CPU gets them through copyReadback after the list has run.
void FramebufferTransfer::readback(GpuWorker& worker, RenderTarget& renderTarget, uint32_t width, uint32_t firstRow,
                                   uint32_t endRow, uint8_t siz, uint8_t fmt, uint32_t ditherPattern,
                                   uint32_t ditherRandomSeed, const BuiltinShaderSet& shaderSet) {
  const uint32_t rowBytes = rowBytesOf(width, siz);
  // A request that ends here takes no slot, so it must have no matching copyReadback call, which
  // could take the slot of a later request.
  if (endRow <= firstRow || rowBytes == 0 || transferViewFormat(siz) == RenderPixelFormat::UNKNOWN ||
      renderTarget.isEmpty()) {
    return;
  }
  RenderDevice* device = worker.device;
  RenderCommandList& list = *worker.commandList;
  renderTarget.resolve(worker, shaderSet);
  RenderTexture* source = renderTarget.getResolvedTexture();
  // Kept with the target and bound once, so it holds for as long as the resolved texture and its
  // view stay the same.
  if (renderTarget.readbackSet == nullptr) {
    renderTarget.readbackSet = std::make_unique<FbWriteInputLayoutSpec>(device);
    renderTarget.readbackSet->descriptorSet()->setTexture(renderTarget.readbackSet->gInput, source,
                                                          RenderTextureState::SHADER_READ,
                                                          renderTarget.getResolvedTextureView());
  }
  if (items.empty()) {
    items.resize(1);
    itemCursor = 1;
  }
  if (readbacks.size() <= readbackCount) {
    readbacks.resize(readbackCount + 1);
  }
  TransferReadbackSlot& slot = readbacks[readbackCount++];

  // Rows keep their offset from the framebuffer's start. With 640 bytes a row, rows 200 to 240
  // need 153600 bytes, though the copy below moves just 25600 from offset 128000.
  const uint32_t need = endRow * rowBytes;
  TransferItem& item = readbackItem(worker, need);
  RenderBufferFormattedView* view = viewFor(item, item.readbackView, item.readbackViewSiz, siz);
  if (slot.capacity < need) {
    RenderBufferSpec bufferSpec;
    bufferSpec.size = need;
    bufferSpec.heapKind = RenderHeapKind::READBACK;
    slot.buffer = device->createBuffer(bufferSpec);
    slot.capacity = need;
  }
  if (slot.set == nullptr) {
    slot.set = std::make_unique<FbWriteOutputLayoutSpec>(device);
  }
  slot.set->descriptorSet()->setBuffer(slot.set->gOutput, item.data.get(), need, nullptr, view);
  RenderBufferTransition toWrite[] = {{item.data.get(), RenderBufferAccess::WRITE}};
  RenderTextureTransition toRead[] = {{source, RenderTextureState::SHADER_READ}};
  list.barriers(RenderStageMask::COMPUTE, toWrite, 1, toRead, 1);
  const bool depth = fmt == kDepthImageFormat;
  // The multisampled depth shader is for a target whose resolved texture is still its own
  // multisampled one; otherwise the source has one sample per pixel.
  const BuiltinPipeline& encode = !depth ? shaderSet.fbWriteColor
                                  : renderTarget.multisampling.sampleCount >= 2 && source == renderTarget.texture.get()
                                      ? shaderSet.fbWriteDepthMS
                                      : shaderSet.fbWriteDepth;
  list.setPipeline(encode.pipeline.get());
  list.setComputePipelineLayout(encode.layout.get());
  list.setComputeDescriptorSet(slot.set->descriptorSet(), 0);
  list.setComputeDescriptorSet(renderTarget.readbackSet->descriptorSet(), 1);
  const FbCommonCB constants = {{0, firstRow},
                                {width, endRow - firstRow},
                                fmt,
                                siz,
                                ditherPattern,
                                ditherRandomSeed,
                                shaderSet.highPrecisionColor ? 1u : 0u};
  list.setComputePushConstants(0, &constants);
  list.dispatch((width + 7) / 8, (endRow - firstRow + 7) / 8, 1);
  RenderBufferTransition toCopy[] = {{item.data.get(), RenderBufferAccess::READ},
                                     {slot.buffer.get(), RenderBufferAccess::WRITE}};
  list.barriers(RenderStageMask::COPY, toCopy, 2, nullptr, 0);
  const uint64_t offset = uint64_t{firstRow} * rowBytes;
  list.copyBufferRegion({slot.buffer.get(), offset}, {item.data.get(), offset}, uint64_t{endRow - firstRow} * rowBytes);
}

// Takes slots in the order readback filled them, so calls must come in that same order with the
// same width, siz and rows. A slot is used up even if its capacity is too small or mapping fails.
bool FramebufferTransfer::copyReadback(uint32_t firstRow, uint32_t endRow, uint32_t width, uint8_t siz,
                                       uint8_t* destination) {
  const uint64_t rowBytes = rowBytesOf(width, siz);
  const uint64_t begin = firstRow * rowBytes, end = endRow * rowBytes;
  if (readbackCursor >= readbackCount || end <= begin) {
    return false;
  }
  TransferReadbackSlot& slot = readbacks[readbackCursor++];
  if (slot.buffer == nullptr || end > slot.capacity) {
    return false;
  }
  const RenderRange range = {begin, end};
  const uint8_t* mapped = static_cast<const uint8_t*>(slot.buffer->map(0, &range));
  if (mapped == nullptr) {
    return false;
  }
  // The range tells map which bytes will be read, while the pointer still stands for the buffer's
  // start, hence the added offset.
  std::memcpy(destination, mapped + begin, end - begin);
  slot.buffer->unmap();
  return true;
}

void FramebufferTransfer::startWorkload() {
  if (itemCursor > 1) {
    std::swap(items[0], items.back());
    itemCursor = 1;
  }
  // Slots keep their buffers for reuse, so rows not yet fetched by copyReadback are given up here.
  readbackCount = 0;
  readbackCursor = 0;
}

}  // namespace Vyre
