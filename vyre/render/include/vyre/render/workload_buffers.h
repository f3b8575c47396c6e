#pragma once

// The GPU side of one workload slot: the buffer pairs its lists are uploaded into (by
// number, kBufferPairOfList), the seven outputs of its vertex compute passes, and the
// per-frame copies of its matrices. They live as long as the slot and only grow.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vyre/hle/workload.h"
#include "vyre/render/staging_uploader.h"

namespace Vyre {

// Outputs 0 to 2: the process pass's screen positions, texture coordinates and colours;
// 3 to 5: the world pass's positions, normals and velocities; 6: the vertex-test indices.
struct ComputeOutput {
  std::unique_ptr<RenderBuffer> buffer;
  uint64_t capacity = 0;
  uint64_t used = 0;
  uint32_t generation = 0;  // the Workload::workBuffers generation the buffer was made for
};
inline constexpr uint32_t kComputeOutputCount = 7;
using ComputeOutputs = std::array<ComputeOutput, kComputeOutputCount>;

struct WorkloadBuffers {
  std::array<UploadBufferPair, kBufferPairCount> bufferPairs;
  ComputeOutputs computeOutputs;

  // Makes anew, in default-heap memory, each output whose size the workload grew.
  void ensureWorkBuffers(RenderDevice& device, const Workload& workload);
  // The upload plan's rows as requests into this slot's pairs; a row whose pair is in
  // `skippedPairs` (a bit per pair) is left to whoever rewrites that pair this frame.
  void appendPlanRequests(const Workload& workload, uint32_t skippedPairs, std::vector<BufferUploadRequest>& requests);
  void resetOutputUse(bool worldPassOutputs);
};

}  // namespace Vyre
