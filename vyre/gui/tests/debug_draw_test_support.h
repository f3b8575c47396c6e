// What the debug-draw tests share: a fresh context made current for one test, and
// reading vertices back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "vyre/gui/debug_draw.h"

namespace Vyre::debugdrawtest {

class DebugDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = currentDebugDrawContext;
    context = std::make_unique<DebugDrawContext>();
    currentDebugDrawContext = context.get();
    context->frameInput.eyeDirection = {0, 0, -1};
    context->frameInput.viewportExtent = {100, 100};
    context->startFrame();
  }
  void TearDown() override { currentDebugDrawContext = previous; }

  DebugVertexList& list(uint32_t set, DebugPrimitiveKind kind, int32_t layerIndex = 0) {
    return *context->vertexListSets[set][uint32_t(layerIndex) * 3 + uint32_t(kind)];
  }
  static DebugVec3 position(const DebugVertex& v) { return {v.positionSize[0], v.positionSize[1], v.positionSize[2]}; }
  std::vector<DebugVec3> positions(uint32_t set, DebugPrimitiveKind kind, int32_t layerIndex = 0) {
    std::vector<DebugVec3> result;
    for (const DebugVertex& v : list(set, kind, layerIndex)) {
      result.push_back(position(v));
    }
    return result;
  }

  std::unique_ptr<DebugDrawContext> context;
  DebugDrawContext* previous = nullptr;
};

inline bool samePosition(DebugVec3 a, DebugVec3 b, float tolerance = 1e-5f) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace Vyre::debugdrawtest
