/*
 * Moves one framebuffer's rows between guest memory and the GPU. Every upload first goes through
 * stageGuestRows, which puts the guest bytes into the record's own staging vector, and then on to
 * transfer, either as a change, for a comparison or for a draw. The way back takes two steps in a
 * fixed order: queueReadback issues the GPU work, and finishReadback later writes the resulting
 * bytes into guest memory.
 */
#include "vyre/render/framebuffer_record.h"

#include <algorithm>

#include "recomp/guest_byte_runs.h"
#include "vyre/render/render_target.h"

namespace Vyre {

void FramebufferRecord::addDitherPatternCounts(const uint32_t counts[4]) {
  for (int i = 0; i < 4; i++) {
    ditherPatternCounts[i] += counts[i];
  }
}

// max_element returns the first of equal maxima, so a tie goes to the lower index: counts of {3,
// 5, 5, 0} give 1, and with nothing counted the answer is 0.
uint32_t FramebufferRecord::dominantDitherPattern() const {
  return static_cast<uint32_t>(std::max_element(std::begin(ditherPatternCounts), std::end(ditherPatternCounts)) -
                               std::begin(ditherPatternCounts));
}

FramebufferChange* FramebufferRecord::uploadChange(GpuWorker& worker, FramebufferChangePool& pool, uint32_t kindCode,
                                                   uint8_t fmt, const uint8_t* source, uint64_t sourceBytes,
                                                   uint32_t rows, const BuiltinShaderSet& shaderSet) {
  if (width == 0 || rows == 0 || rowBytes(width) == 0) {
    return nullptr;
  }
  // The change has to exist before the upload, which takes it as its destination. A result of zero
  // means there is nothing to keep, so the change goes back to the pool by its id and the caller
  // gets null.
  FramebufferChange& change = pool.create(worker, kindCode == 2, width, rows, shaderSet.highPrecisionColor);
  if (compareAndUpload(worker, change, source, sourceBytes, rows, fmt, true, shaderSet) == 0) {
    pool.release(change.id);
    return nullptr;
  }
  return &change;
}

FramebufferChange* FramebufferRecord::uploadSnapshotChange(GpuWorker& worker, const FramebufferStorage& store,
                                                           FramebufferChangePool& pool, uint32_t kindCode, uint8_t fmt,
                                                           uint32_t stamp, uint32_t rowOffset, uint32_t rows,
                                                           const BuiltinShaderSet& shaderSet) {
  // Summed in 64 bits so that a start beyond the 32-bit range is caught instead of wrapping:
  // 0xFFFFF000 plus 16 rows of 640 bytes is 0x100001800, which yields null.
  const uint64_t first = uint64_t{address} + uint64_t{rowOffset} * rowBytes(width);
  if (first > UINT32_MAX) {
    return nullptr;
  }
  const FramebufferStorage::Entry* snapshot = store.findLatest(stamp, static_cast<uint32_t>(first));
  if (snapshot == nullptr) {
    return nullptr;
  }
  return uploadChange(worker, pool, kindCode, fmt, store.bytesOf(*snapshot), snapshot->size, rows, shaderSet);
}

uint32_t FramebufferRecord::compareAndUpload(GpuWorker& worker, FramebufferChange& change, const uint8_t* source,
                                             uint64_t sourceBytes, uint32_t rows, uint8_t fmt, bool skipCompare,
                                             const BuiltinShaderSet& shaderSet, bool countChanges) {
  return transfer.upload(worker, change, width, rows, siz, fmt, stageGuestRows(source, sourceBytes, rows), skipCompare,
                         shaderSet, countChanges);
}

// The vector only grows and is shared by all uploads of this record, so the returned bytes hold
// good only until the next call.
const uint8_t* FramebufferRecord::stageGuestRows(const uint8_t* source, uint64_t sourceBytes, uint32_t rows) {
  const size_t bytes = static_cast<size_t>(rows) * rowBytes(width);
  if (staging.size() < bytes) {
    staging.resize(bytes, 0);
  }
  const size_t held = static_cast<size_t>(std::min<uint64_t>(bytes, sourceBytes));
  recomp::load_guest_bytes(source, 0, staging.data(), held);
  // Clears what the source could not fill, as staging may still hold rows of an earlier upload.
  // With 10 rows of 640 bytes and 6000 source bytes, the last 400 bytes become zero.
  std::fill(staging.begin() + static_cast<ptrdiff_t>(held), staging.begin() + static_cast<ptrdiff_t>(bytes), 0);
  return staging.data();
}

void FramebufferRecord::uploadForComparison(GpuWorker& worker, const uint8_t* source, uint64_t sourceBytes,
                                            uint32_t rows) {
  if (width == 0 || rows == 0 || rowBytes(width) == 0) {
    return;
  }
  transfer.uploadForComparison(worker, width, rows, siz, stageGuestRows(source, sourceBytes, rows));
}

RenderDescriptorSet* FramebufferRecord::uploadForDraw(GpuWorker& worker, const uint8_t* source, uint64_t sourceBytes,
                                                      uint32_t rows) {
  if (width == 0 || rows == 0 || rowBytes(width) == 0) {
    return nullptr;
  }
  return transfer.uploadForDraw(worker, width, rows, siz, stageGuestRows(source, sourceBytes, rows));
}

void FramebufferRecord::queueReadback(GpuWorker& worker, RenderTarget& renderTarget, uint32_t w, uint32_t firstRow,
                                      uint32_t endRow, uint8_t fmt, uint32_t ditherRandomSeed,
                                      const BuiltinShaderSet& shaderSet) {
  // The dither pattern is settled here from the counts so far; counts added afterwards do not
  // affect this readback.
  transfer.readback(worker, renderTarget, w, firstRow, endRow, siz, fmt, dominantDitherPattern(), ditherRandomSeed,
                    shaderSet);
}

bool FramebufferRecord::finishReadback(uint8_t* rdram, uint64_t rdramSize, uint32_t w, uint32_t firstRow,
                                       uint32_t endRow) {
  if (endRow <= firstRow) {
    return false;
  }
  const uint64_t n = uint64_t{endRow - firstRow} * rowBytes(w);
  // For a target of 0x1001 and n of 2 the run ends at 0x1003, and wordEnd rounds up to 0x1004,
  // which must still fit in rdramSize.
  const uint64_t target = uint64_t{address} + uint64_t{firstRow} * rowBytes(w);
  // A run that ends inside a word still writes within that word (bytes at address ^ 3).
  const uint64_t wordEnd = (target + n + 3) & ~uint64_t{3};
  if (n == 0 || wordEnd > rdramSize) {
    transfer.readbackCursor += transfer.readbackCursor < transfer.readbackCount ? 1 : 0;  // the slot is spent
    return false;
  }
  readbackBytes.resize(n);
  if (!transfer.copyReadback(firstRow, endRow, w, siz, readbackBytes.data())) {
    return false;
  }
  recomp::store_guest_bytes(rdram, target, readbackBytes.data(), n);
  return true;
}

}  // namespace Vyre
