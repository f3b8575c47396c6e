#pragma once

// One guest framebuffer as the renderer tracks it: its guest range, size and pixel
// format, what render target holds newer contents, and the transfer that moves its
// guest bytes onto the GPU.

#include <cstdint>
#include <vector>

#include "vyre/hle/fixed_rect.h"
#include "vyre/hle/framebuffer_tracker.h"
#include "vyre/render/framebuffer_transfer.h"

namespace Vyre {

struct FramebufferRecord {
  uint32_t address = 0;
  uint32_t addressEnd = 0;
  uint8_t siz = 0;  // 0 4-bit, 1 8-bit, 2 16-bit, 3 32-bit
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t maxHeight = 0;     // the largest height since the last frame reset
  uint32_t loadedHeight = 0;  // rows from the top the render target already holds
  FixedRect drawArea;
  uint8_t format = 0;        // the colour image format; 5 when used as a depth buffer
  int32_t targetKind = 0;    // 0 none, 1 a colour target holds newer contents, 2 a depth target
  uint64_t lastWriteId = 0;  // larger is newer
  uint32_t ditherPatternCounts[4] = {};
  bool widthChanged = false;
  bool sizChanged = false;
  bool overwritten = false;
  bool usedAsDepth = false;
  bool shownByVI = false;  // the image the video interface shows
  FramebufferTransfer transfer;
  std::vector<uint8_t> staging;
  std::vector<uint8_t> readbackBytes;  // the rows finishReadback copies out

  uint32_t rowBytes(uint32_t w) const { return (w << siz) / 2; }
  bool overlaps(uint32_t start, uint32_t end) const { return address < end && start < addressEnd; }
  bool targetKindDiffers(int32_t kind) const { return targetKind != 0 && targetKind != kind; }
  void clearTarget() {
    targetKind = 0;
    drawArea.reset();
  }
  void clearChangeFlags() { widthChanged = sizChanged = overwritten = false; }
  void addDitherPatternCounts(const uint32_t counts[4]);
  // The index of the largest count, the first on ties.
  uint32_t dominantDitherPattern() const;
  // A change of this record's width and `rows` rows decoded from `sourceBytes` guest
  // bytes at `source` (words in host order); null when nothing was decoded.
  FramebufferChange* uploadChange(GpuWorker& worker, FramebufferChangePool& pool, uint32_t kindCode, uint8_t fmt,
                                  const uint8_t* source, uint64_t sourceBytes, uint32_t rows,
                                  const BuiltinShaderSet& shaderSet);
  // The record's width and `rows` rows of `sourceBytes` guest bytes at `source` (rows
  // past them zero) copied for a draw that decodes them where it draws them
  // (RenderTarget::drawDecoded): its input set, null when there is nothing to draw.
  RenderDescriptorSet* uploadForDraw(GpuWorker& worker, const uint8_t* source, uint64_t sourceBytes, uint32_t rows);
  // The same rows copied for the comparing decode that follows (compareAndUpload without
  // skipCompare) to compare with; nothing when there is nothing to copy.
  void uploadForComparison(GpuWorker& worker, const uint8_t* source, uint64_t sourceBytes, uint32_t rows);
  // As uploadChange, from the newest snapshot of the record's row rowOffset taken at or
  // before pair `stamp`; null when there is none.
  FramebufferChange* uploadSnapshotChange(GpuWorker& worker, const FramebufferStorage& store,
                                          FramebufferChangePool& pool, uint32_t kindCode, uint8_t fmt, uint32_t stamp,
                                          uint32_t rowOffset, uint32_t rows, const BuiltinShaderSet& shaderSet);
  // Copies the rows' bytes into staging in the guest's byte order and decodes them;
  // rows past the `sourceBytes` the source holds decode from zero bytes. The count of
  // changed pixels when comparing, else rows * width.
  uint32_t compareAndUpload(GpuWorker& worker, FramebufferChange& change, const uint8_t* source, uint64_t sourceBytes,
                            uint32_t rows, uint8_t fmt, bool skipCompare, const BuiltinShaderSet& shaderSet,
                            bool countChanges = true);
  // The rows' bytes in staging in the guest's byte order, zero past `sourceBytes`; the
  // source holds the whole host words of those (wholeWordBytes).
  const uint8_t* stageGuestRows(const uint8_t* source, uint64_t sourceBytes, uint32_t rows);
  // Records the readback of rows [firstRow, endRow) of the target with the record's
  // dominant dither pattern.
  void queueReadback(GpuWorker& worker, RenderTarget& renderTarget, uint32_t w, uint32_t firstRow, uint32_t endRow,
                     uint8_t fmt, uint32_t ditherRandomSeed, const BuiltinShaderSet& shaderSet);
  // Once the GPU work is done: writes the next read-back rows into guest memory at the
  // record's address in the guest's byte order. False, writing nothing, when the rows
  // would leave guest memory or nothing was read back.
  bool finishReadback(uint8_t* rdram, uint64_t rdramSize, uint32_t w, uint32_t firstRow, uint32_t endRow);
};

}  // namespace Vyre
