/*
 * Builds a multisampling description with fixed sample positions for 2, 4 or 8 samples, taken from
 * a constant table.
 */
#include "vyre/shaders/multisampling.h"

namespace Vyre {

namespace {

struct Positions {
  uint32_t count;
  RenderSampleLocation locations[8];
};
constexpr Positions kPositions[] = {
    {2, {{2, 2}, {6, 6}}},
    {4, {{3, 1}, {7, 3}, {1, 5}, {5, 7}}},
    {8, {{4, 2}, {3, 5}, {6, 4}, {2, 1}, {1, 6}, {0, 3}, {5, 7}, {7, 0}}},
};

}  // namespace

RenderMultisampling makeMultisampling(uint32_t sampleCount, bool customPositions) {
  RenderMultisampling multisampling;
  // Without custom positions the default description is returned and sampleCount is ignored.
  if (!customPositions) {
    return multisampling;
  }
  multisampling.sampleCount = sampleCount;
  // A count of 1 is stored but leaves custom locations off.
  multisampling.sampleLocationsEnabled = sampleCount > 1;
  for (const Positions& positions : kPositions) {
    if (positions.count == sampleCount) {
      for (uint32_t i = 0; i < positions.count; i++) {
        multisampling.sampleLocations[i] = positions.locations[i];
      }
    }
  }
  return multisampling;
}

}  // namespace Vyre
