#pragma once

// How many frames the workload thread renders from one workload and with which weights,
// when the display runs faster than the game: totals of generated and consumed frame
// time in units of 1 / (workload rate x target rate) of a second, carried from workload
// to workload so that frames land on the display's beat (30 frames a second on 144 Hz
// gives 4, 5, 5, 5, 5, 4, ...).

#include <cstdint>

namespace Vyre {

// A workload never yields more frames than this: each generated frame needs a frame
// target of its own, and a low game rate against a high target would otherwise ask for
// dozens of them. Frames beyond it are given up (consumed) before the first is drawn,
// so the pacing totals stay on the display's beat.
inline constexpr uint32_t kMaxFramesPerWorkload = 8;

struct FrameWeights {
  float previous = 0.0f;  // V: the previous workload's share
  float current = 1.0f;   // S: the current workload's share
};

class FramePacer {
 public:
  // The frame count of a new workload. Without interpolation it is 1 and the totals
  // start afresh; with it, a changed pair of rates starts them afresh first, and after
  // a wait for the present thread one frame is given up to catch up with the display.
  uint32_t planFrames(uint32_t workloadRate, uint32_t targetRefreshRate, bool interpolating);
  // The weights of the next interpolated frame; the frame is consumed.
  FrameWeights nextFrame();
  // The frame is not rendered (it would miss its display slot).
  void skipFrame() { consumedTotal += pacedRate; }
  // A newer workload waits: the frames not rendered are consumed.
  void giveUp(uint32_t frames) { consumedTotal += uint64_t{pacedRate} * frames; }

  uint64_t generatedTotal = 0;
  uint64_t consumedTotal = 0;
  uint32_t pacedRate = 0;
  uint32_t pacedTarget = 0;
  bool waitedForPresent = false;

 private:
  float weightAt(uint64_t consumed) const;
};

}  // namespace Vyre
