#include "vyre/render/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vyre {
namespace {

struct PacedWorkload {
  uint32_t frames;
  std::vector<FrameWeights> weights;
};

PacedWorkload pace(FramePacer& pacer, uint32_t rate, uint32_t target) {
  PacedWorkload w;
  w.frames = pacer.planFrames(rate, target, true);
  for (uint32_t i = 0; i < w.frames; i++) {
    w.weights.push_back(pacer.nextFrame());
  }
  return w;
}

struct RateCase {
  uint32_t rate, target;
  std::vector<uint32_t> frames;            // per workload, for as many workloads
  std::vector<FrameWeights> firstWeights;  // the first workload's (V, S)
};

TEST(FramePacing, FrameCountsAndWeightsFollowTheDisplay) {
  const RateCase cases[] = {
      {30, 60, {2, 2, 2, 2}, {{0.0f, 0.5f}, {0.5f, 1.0f}}},
      {20, 60, {3, 3, 3}, {{0.0f, 1.0f / 3}, {1.0f / 3, 2.0f / 3}, {2.0f / 3, 1.0f}}},
      {30,
       144,
       {4, 5, 5, 5, 5, 4, 5, 5, 5, 5},
       {{0.0f, 30.0f / 144}, {30.0f / 144, 60.0f / 144}, {60.0f / 144, 90.0f / 144}, {90.0f / 144, 120.0f / 144}}},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " on " << c.target);
    FramePacer pacer;
    for (size_t k = 0; k < c.frames.size(); k++) {
      const PacedWorkload w = pace(pacer, c.rate, c.target);
      ASSERT_EQ(w.frames, c.frames[k]) << "workload " << k;
      // Past the first frame (whose previous share starts at 0 when the workload
      // began between two display frames) the frames step evenly.
      for (uint32_t i = 1; i < w.frames; i++) {
        EXPECT_NEAR(w.weights[i].current - w.weights[i].previous, float(c.rate) / float(c.target), 1e-6f);
        EXPECT_FLOAT_EQ(w.weights[i].previous, w.weights[i - 1].current);
      }
      if (k == 0) {
        ASSERT_EQ(w.weights.size(), c.firstWeights.size());
        for (size_t i = 0; i < w.weights.size(); i++) {
          EXPECT_NEAR(w.weights[i].previous, c.firstWeights[i].previous, 1e-6f);
          EXPECT_NEAR(w.weights[i].current, c.firstWeights[i].current, 1e-6f);
        }
      }
    }
  }
}

TEST(FramePacing, ThirtyOnHundredFortyFourAveragesFourPointEight) {
  FramePacer pacer;
  uint32_t total = 0;
  for (int k = 0; k < 100; k++) {
    const PacedWorkload w = pace(pacer, 30, 144);
    total += w.frames;
    // The frame that ends a workload's period shows it whole.
    if (pacer.generatedTotal == pacer.consumedTotal) {
      EXPECT_FLOAT_EQ(w.weights.back().current, 1.0f);
    }
  }
  EXPECT_EQ(total, 480u);
}

TEST(FramePacing, WithoutInterpolationOneFrameAndTheTotalsStartAfresh) {
  FramePacer pacer;
  pace(pacer, 20, 60);
  pacer.skipFrame();
  EXPECT_EQ(pacer.planFrames(30, 30, false), 1u);
  EXPECT_EQ(pacer.generatedTotal, 0u);
  EXPECT_EQ(pacer.consumedTotal, 0u);
  EXPECT_EQ(pacer.planFrames(0, 60, true), 1u);
  EXPECT_EQ(pacer.generatedTotal, 0u);
}

TEST(FramePacing, ARateChangeResetsTheTotalsBeforeCounting) {
  FramePacer pacer;
  pace(pacer, 30, 144);  // leaves 24 units over
  EXPECT_EQ(pacer.planFrames(30, 60, true), 2u);
  EXPECT_EQ(pacer.generatedTotal, 60u);
  EXPECT_EQ(pacer.consumedTotal, 0u);
  EXPECT_EQ(pacer.pacedTarget, 60u);
}

TEST(FramePacing, AWaitForThePresentThreadGivesUpOneFrame) {
  FramePacer pacer;
  pace(pacer, 20, 60);
  pacer.waitedForPresent = true;
  const PacedWorkload w = pace(pacer, 20, 60);
  EXPECT_EQ(w.frames, 2u);
  EXPECT_FALSE(pacer.waitedForPresent);
  // The frame given up was the first: the two left end on the workload itself.
  EXPECT_NEAR(w.weights[0].previous, 1.0f / 3, 1e-6f);
  EXPECT_FLOAT_EQ(w.weights[1].current, 1.0f);
  // With one frame there is nothing to give up.
  FramePacer single;
  single.waitedForPresent = true;
  EXPECT_EQ(single.planFrames(30, 40, true), 1u);
  EXPECT_TRUE(single.waitedForPresent);
}

TEST(FramePacing, FramesPerWorkloadAreCappedAndEndOnTheWorkload) {
  // A rate estimate of 1 against a target of 1000 would ask for 1000 frame targets.
  FramePacer pacer;
  for (int k = 0; k < 3; k++) {
    const PacedWorkload w = pace(pacer, 1, 1000);
    EXPECT_EQ(w.frames, kMaxFramesPerWorkload);
    EXPECT_FLOAT_EQ(w.weights.back().current, 1.0f);
    EXPECT_NEAR(w.weights.front().previous, 0.992f, 1e-6f);
    EXPECT_EQ(pacer.consumedTotal, pacer.generatedTotal);
  }
  // 15 frames a second on 240 Hz asks for 16.
  FramePacer fast;
  EXPECT_EQ(fast.planFrames(15, 240, true), kMaxFramesPerWorkload);
}

TEST(FramePacing, SkippedAndAbandonedFramesAreConsumed) {
  FramePacer pacer;
  EXPECT_EQ(pacer.planFrames(20, 60, true), 3u);
  pacer.nextFrame();
  pacer.skipFrame();
  const FrameWeights last = pacer.nextFrame();
  EXPECT_FLOAT_EQ(last.previous, 2.0f / 3);
  EXPECT_FLOAT_EQ(last.current, 1.0f);
  EXPECT_EQ(pacer.planFrames(20, 60, true), 3u);
  pacer.nextFrame();
  pacer.giveUp(2);
  EXPECT_EQ(pacer.consumedTotal, pacer.generatedTotal);
}

}  // namespace
}  // namespace Vyre
