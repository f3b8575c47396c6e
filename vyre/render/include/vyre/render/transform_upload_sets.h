#pragma once

// The per-frame matrices and tile coordinates of the workloads of a frame, recomputed
// from the workloads' own lists and uploaded into their buffer pairs: the view and
// projection matrices (widened for a wider output, interpolated between the previous
// and the current workload), the world matrices with their inverses, and the tiles of
// scrolling textures. Each family has an uploader of its own so that the three copies
// run beside each other and beside the recording of the frame. Workload thread only.

#include <array>
#include <memory>
#include <vector>

#include "vyre/render/staging_uploader.h"
#include "vyre/render/transform_frame.h"
#include "vyre/render/workload_buffers.h"

namespace Vyre {

struct TransformSetContext {
  GpuWorker* worker = nullptr;
  WorkloadRing* ring = nullptr;
  std::array<WorkloadBuffers, WorkloadRing::kSlotCount>* buffers = nullptr;
  const TransformFrame* current = nullptr;
  const TransformFrame* previous = nullptr;
  float curWeight = 1.0f;   // S
  float prevWeight = 0.0f;  // V
  float horizontalStretch = 1.0f;
};

class TransformUploadSets {
 public:
  explicit TransformUploadSets(RenderDevice* device);

  // Compute and upload of each family, for every workload of the current frame.
  void runProjections(const TransformSetContext& context);
  void runWorldTransforms(const TransformSetContext& context);
  // Submits only when a workload of the frame has matched tiles.
  void runTiles(const TransformSetContext& context);

  // The lists of one workload slot as the last compute left them.
  struct SlotLists {
    std::vector<Matrix4> viewCurrent, viewPrevious, projectionCurrent, projectionPrevious, viewProjectionCurrent,
        viewProjectionPrevious;
    std::vector<Matrix4> worldCurrent, worldPrevious, worldInverse;
    std::vector<GpuTile> rdpTileCurrent;
  };
  std::array<SlotLists, WorkloadRing::kSlotCount> lists;

  std::unique_ptr<StagingUploader> projectionUploader, worldUploader, tileUploader;

 private:
  std::vector<BufferUploadRequest> requests_;
};

}  // namespace Vyre
