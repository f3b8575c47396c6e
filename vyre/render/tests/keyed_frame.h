#pragma once

// A frame of thirty triangles, each drawn under its own raster key (combiner words,
// cycle type, other-mode low word, shading), for comparing the uber pipelines with the
// specialised variants. The keys use no texture and no noise.

#include <random>
#include <vector>

#include "workload_render_fixture.h"

namespace Vyre::testing {

inline constexpr uint32_t kKeyedTriangles = 30;

struct DrawKey {
  uint32_t combineW0 = 0, combineW1 = 0;  // G_SETCOMBINE words
  uint32_t cycle = 0;                     // 0 one cycle, 1 two cycles
  uint32_t otherModeLow = 0;
  uint32_t geometryMode = 0;
};

DrawKey randomDrawKey(std::mt19937& random);
std::vector<DrawKey> randomDrawKeys(uint32_t seed, uint32_t count = kKeyedTriangles);

class KeyedFrameTest : public WorkloadRenderTest {
 protected:
  // Draws the frame (one triangle per key, in a grid of six columns) and waits for it.
  void drawKeyedFrame(const std::vector<DrawKey>& keys);
  // Waits up to two minutes until the store has built count variants.
  bool waitForVariants(const SpecializedShaderStore& store, uint32_t count);
};

}  // namespace Vyre::testing
