#include "vyre/render/framebuffer_record.h"

#include <algorithm>

namespace Vyre {

void FramebufferRecord::addDitherPatternCounts(const uint32_t counts[4]) {
  for (int i = 0; i < 4; i++) {
    ditherPatternCounts[i] += counts[i];
  }
}

uint32_t FramebufferRecord::dominantDitherPattern() const {
  return static_cast<uint32_t>(std::max_element(std::begin(ditherPatternCounts), std::end(ditherPatternCounts)) -
                               std::begin(ditherPatternCounts));
}

FramebufferChange* FramebufferRecord::uploadChange(GpuWorker& worker, FramebufferChangePool& pool, uint32_t kindCode,
                                                   uint8_t fmt, const uint8_t* source, uint32_t rows,
                                                   const BuiltinShaderSet& shaderSet) {
  if (width == 0 || rows == 0 || rowBytes(width) == 0) {
    return nullptr;
  }
  FramebufferChange& change = pool.create(worker, kindCode == 2, width, rows, shaderSet.highPrecisionColor);
  if (compareAndUpload(worker, change, source, rows, fmt, shaderSet) == 0) {
    pool.release(change.id);
    return nullptr;
  }
  return &change;
}

uint32_t FramebufferRecord::compareAndUpload(GpuWorker& worker, FramebufferChange& change, const uint8_t* source,
                                             uint32_t rows, uint8_t fmt, const BuiltinShaderSet& shaderSet) {
  const size_t bytes = static_cast<size_t>(rows) * rowBytes(width);
  if (staging.size() < bytes) {
    staging.resize(bytes, 0);
  }
  for (size_t i = 0; i + 4 <= bytes; i += 4) {
    staging[i] = source[i + 3];
    staging[i + 1] = source[i + 2];
    staging[i + 2] = source[i + 1];
    staging[i + 3] = source[i];
  }
  return transfer.upload(worker, change, width, rows, siz, fmt, staging.data(), shaderSet);
}

}  // namespace Vyre
