/*
 * Prepares a workload's GPU buffers: output buffers are made when the plan calls for them, and
 * upload rows become requests that point at the buffer pairs, which must therefore stay in place
 * until the requests are used.
 */
#include "vyre/render/workload_buffers.h"

namespace Vyre {

void WorkloadBuffers::ensureWorkBuffers(RenderDevice& device, const Workload& workload) {
  for (uint32_t i = 0; i < kComputeOutputCount; i++) {
    const WorkBuffer& planned = workload.workBuffers[i];
    ComputeOutput& output = computeOutputs[i];
    // The generation alone decides whether an existing buffer is remade; a planned capacity of 0
    // leaves the old one as it is.
    if (planned.capacity == 0 || (output.buffer != nullptr && output.generation == planned.generation)) {
      continue;
    }
    output.buffer = device.createBuffer({planned.capacity, RenderHeapKind::DEFAULT, planned.usage, false});
    output.capacity = planned.capacity;
    output.generation = planned.generation;
    output.used = 0;
  }
}

void WorkloadBuffers::appendPlanRequests(const Workload& workload, uint32_t skippedPairs,
                                         std::vector<BufferUploadRequest>& requests) {
  for (const BufferUpload& row : workload.uploadPlan) {
    // The range test comes first so that the shift stays inside the mask; a mask of 0b10 skips
    // destination 1.
    if (row.destination >= kBufferPairCount || (skippedPairs & (1u << row.destination)) != 0) {
      continue;
    }
    BufferUploadRequest& request = requests.emplace_back();
    request.source = row.data;
    request.begin = row.uploadedCount;
    request.end = row.currentCount;
    request.stride = row.elementSize;
    request.usage = row.usage;
    request.viewFormats = ViewFormats(row.formats.data(), row.formatCount);
    request.target = &bufferPairs[row.destination];
  }
}

void WorkloadBuffers::resetOutputUse(bool worldPassOutputs) {
  // Outputs 3 to 5 belong to the world pass, 0 to 2 to the other group.
  const uint32_t first = worldPassOutputs ? 3 : 0;
  for (uint32_t i = first; i < first + 3; i++) {
    computeOutputs[i].used = 0;
  }
}

}  // namespace Vyre
