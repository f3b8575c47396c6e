/*
 * Decides how many frames to show for a workload and how far each lies between two workloads. Both
 * totals count in the same unit: a workload adds the target rate to one, a shown frame adds the
 * workload rate to the other, and the remainder carries over. planFrames comes first for a
 * workload, then nextFrame once for each planned frame.
 */
#include "vyre/render/frame_pacing.h"

#include <algorithm>

namespace Vyre {

uint32_t FramePacer::planFrames(uint32_t workloadRate, uint32_t targetRefreshRate, bool interpolating) {
  if (!interpolating || workloadRate == 0) {
    generatedTotal = consumedTotal = 0;
    pacedRate = workloadRate;
    pacedTarget = targetRefreshRate;
    return 1;
  }
  if (workloadRate != pacedRate || targetRefreshRate != pacedTarget) {
    generatedTotal = consumedTotal = 0;
    pacedRate = workloadRate;
    pacedTarget = targetRefreshRate;
  }
  generatedTotal += targetRefreshRate;
  // At 24 workloads a second and a target of 60, the first gets 60 / 24 = 2 frames and leaves 12;
  // the next gets 72 / 24 = 3.
  uint64_t frames = (generatedTotal - consumedTotal) / workloadRate;
  // A wait costs one frame, once; its share is still consumed, so later weights do not lag.
  if (frames > 1 && waitedForPresent) {
    consumedTotal += workloadRate;
    frames -= 1;
    waitedForPresent = false;
  }
  if (frames > kMaxFramesPerWorkload) {
    consumedTotal += uint64_t{workloadRate} * (frames - kMaxFramesPerWorkload);
    frames = kMaxFramesPerWorkload;
  }
  return static_cast<uint32_t>(std::max<uint64_t>(frames, 1));
}

float FramePacer::weightAt(uint64_t consumed) const {
  // At 20 to 60 the first frame of a workload runs from weight 0 to 1/3.
  const double share = (static_cast<double>(consumed) + pacedTarget - static_cast<double>(generatedTotal)) /
                       static_cast<double>(pacedTarget);
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

FrameWeights FramePacer::nextFrame() {
  FrameWeights weights;
  weights.previous = weightAt(consumedTotal);
  consumedTotal += pacedRate;
  weights.current = weightAt(consumedTotal);
  return weights;
}

}  // namespace Vyre
