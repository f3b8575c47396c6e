#pragma once

// The GPU side of moving one guest framebuffer's pixels between guest memory and the
// renderer. Decode: its bytes (already in the guest's big-endian order) are copied into
// a GPU buffer and a compute program decodes them into a framebuffer change, comparing
// them with the previous upload when asked and counting the changed pixels. Readback:
// a compute program encodes rows of a render target into the framebuffer's format and
// a CPU-readable buffer receives them. The buffers, views and descriptor sets are kept
// across workloads and only ever grow.

#include <cstdint>
#include <memory>
#include <vector>

#include "vyre/render/framebuffer_changes.h"
#include "vyre/shaders/builtin_shader_set.h"

namespace Vyre {

class RenderTarget;

// R16_UINT for 16-bit pixels, R32_UINT for 32-bit, R8_UINT for 4- and 8-bit, else none.
RenderPixelFormat transferViewFormat(uint8_t siz);

struct TransferItem {
  std::unique_ptr<RenderBuffer> data;
  std::unique_ptr<RenderBuffer> staging;
  std::unique_ptr<RenderBufferFormattedView> decodeView;
  std::unique_ptr<RenderBufferFormattedView> compareView;
  std::unique_ptr<RenderBufferFormattedView> readbackView;
  std::unique_ptr<FbReadInputLayoutSpec> set;
  uint32_t capacity = 0;
  uint32_t uploadedBytes = 0;  // of the last upload; 0 after a readback
  uint8_t decodeViewSiz = 0;
  uint8_t compareViewSiz = 0;
  uint8_t readbackViewSiz = 0;
};

// One readback of a workload: the encoded rows in a CPU-readable buffer.
struct TransferReadbackSlot {
  std::unique_ptr<FbWriteOutputLayoutSpec> set;
  std::unique_ptr<RenderBuffer> buffer;
  uint32_t capacity = 0;
};

// The push constants of the decode programs.
struct FbCommonCB {
  uint32_t offset[2];
  uint32_t resolution[2];
  uint32_t fmt;
  uint32_t siz;
  uint32_t ditherPattern;
  uint32_t ditherRandomSeed;
  uint32_t usesHDR;
};
static_assert(sizeof(FbCommonCB) == 36);

class FramebufferTransfer {
 public:
  // Records the decode of `rows` rows of `width` pixels from `bytes` into the change.
  // Without skipCompare, and with an earlier upload at least as long to compare with
  // (the previous item's), the decode writes
  // only the pixels that differ from that upload; the list recorded so far is then
  // executed and waited for, and the answer is the count of changed pixels. Otherwise
  // the answer is rows * width (0 when there is nothing to decode). Without countChanges
  // a comparing decode is recorded only (nothing is executed) and answers rows * width.
  uint32_t upload(GpuWorker& worker, FramebufferChange& change, uint32_t width, uint32_t rows, uint8_t siz, uint8_t fmt,
                  const uint8_t* bytes, bool skipCompare, const BuiltinShaderSet& shaderSet, bool countChanges = true);
  // Records the copy of `rows` rows of `width` pixels from `bytes` into the next item,
  // ready for the graphics stage: the input set whose elements a draw that decodes each
  // pixel where it draws it reads (RenderTarget::drawDecoded). Null when there is
  // nothing to copy.
  RenderDescriptorSet* uploadForDraw(GpuWorker& worker, uint32_t width, uint32_t rows, uint8_t siz,
                                     const uint8_t* bytes);
  // Records the same copy for the compute stage alone: the upload the next comparing
  // decode compares with, itself decoded nowhere.
  void uploadForComparison(GpuWorker& worker, uint32_t width, uint32_t rows, uint8_t siz, const uint8_t* bytes);
  // Records the encoding of rows [firstRow, endRow) of the target into the next readback
  // slot; the rows of earlier readbacks of this workload are kept.
  void readback(GpuWorker& worker, RenderTarget& renderTarget, uint32_t width, uint32_t firstRow, uint32_t endRow,
                uint8_t siz, uint8_t fmt, uint32_t ditherPattern, uint32_t ditherRandomSeed,
                const BuiltinShaderSet& shaderSet);
  // Once the GPU work is done: copies the rows of the next readback slot to
  // destination; false (nothing copied) when no recorded slot holds them.
  bool copyReadback(uint32_t firstRow, uint32_t endRow, uint32_t width, uint8_t siz, uint8_t* destination);
  // Readies the transfer for a new workload: the last upload becomes item 0.
  void startWorkload();

  std::unique_ptr<RenderBuffer> counter;
  std::unique_ptr<RenderBuffer> counterReadback;
  std::unique_ptr<FbChangesClearLayoutSpec> counterSet;
  std::vector<TransferItem> items;
  std::vector<TransferReadbackSlot> readbacks;
  uint32_t itemCursor = 0;
  uint32_t readbackCount = 0;
  uint32_t readbackCursor = 0;

 private:
  // The steps of an upload: the change counter, the item its bytes go to (with the
  // previous item's bytes to compare with), and the changed pixels counted.
  void ensureCounter(RenderDevice* device);
  TransferItem& uploadItem(RenderDevice* device, uint32_t index, uint32_t bytes, uint8_t siz, bool comparing);
  RenderDescriptorSet* stageItem(GpuWorker& worker, uint32_t width, uint32_t rows, uint8_t siz, const uint8_t* bytes,
                                 RenderFlags readStages);
  uint32_t readChangeCount(GpuWorker& worker);
  // Puts `n` bytes into the item's staging buffer and records their copy into its data
  // buffer, which `readStages` then read.
  void stage(GpuWorker& worker, TransferItem& item, const uint8_t* bytes, uint32_t n, RenderFlags readStages);
  // The item a readback of `need` bytes encodes into.
  TransferItem& readbackItem(GpuWorker& worker, uint32_t need);
};

}  // namespace Vyre
