/*
 * Boils the guest lights met during a projection down to one directional light for the scene.
 * Light bytes are first added to sums that the caller owns, one per distinct direction, and
 * ambient colours to a running total in the projection. Later the heaviest direction is turned
 * into a positioned light, and the ambient total into a scaled mean.
 */
#include "vyre/hle/scene_light.h"

#include <bit>
#include <cmath>

#include "recomp/rdram.h"
#include "vyre/hle/workload.h"

namespace Vyre {

void accumulateDirectionalLight(std::vector<DirectionalLightSum>& sums, const uint8_t* light, bool pointLightingOn) {
  if (pointLightingOn && recomp::guest_byte(light, 3) != 0) {
    return;
  }
  float direction[3], colour[3];
  float weight = 0.0f;
  for (uint32_t c = 0; c < 3; c++) {
    // The direction bytes are signed: 0x7F gives 1.0 and 0x81 gives -1.0.
    direction[c] = static_cast<float>(static_cast<int8_t>(recomp::guest_byte(light, 8 + c))) / 127.0f;
    colour[c] = static_cast<float>(recomp::guest_byte(light, c)) / 255.0f;
    // The weight is the squared length of the colour, so pure red (255, 0, 0) weighs 1.0 and white
    // 3.0; black weighs nothing.
    weight += colour[c] * colour[c];
  }
  for (DirectionalLightSum& sum : sums) {
    // Exact float comparison is enough here, because equal direction bytes go through the same
    // division and give equal floats.
    if (sum.direction[0] == direction[0] && sum.direction[1] == direction[1] && sum.direction[2] == direction[2]) {
      for (uint32_t c = 0; c < 3; c++) {
        sum.colourSum[c] += weight * colour[c];
      }
      sum.weight += weight;
      return;
    }
  }
  DirectionalLightSum& added = sums.emplace_back();
  for (uint32_t c = 0; c < 3; c++) {
    added.direction[c] = direction[c];
    added.colourSum[c] = weight * colour[c];
  }
  added.weight = weight;
}

void accumulateAmbientLight(Projection& projection, const uint8_t* light) {
  for (uint32_t c = 0; c < 3; c++) {
    projection.ambientSum[c] += static_cast<float>(recomp::guest_byte(light, c)) / 255.0f;
  }
  projection.ambientCount += 1;
}

std::array<float, 3> averageAmbient(const Projection& projection, float scale) {
  // Without this return, a projection with no ambient light would divide by zero.
  if (projection.ambientCount == 0) {
    return {0.0f, 0.0f, 0.0f};
  }
  const float count = static_cast<float>(projection.ambientCount);
  return {projection.ambientSum[0] / count * scale, projection.ambientSum[1] / count * scale,
          projection.ambientSum[2] / count * scale};
}

SceneLight estimateMainLight(const std::vector<DirectionalLightSum>& sums, float intensity, float distance) {
  const DirectionalLightSum* chosen = nullptr;
  for (const DirectionalLightSum& sum : sums) {
    // Black lights have weight zero and cannot be chosen, which also keeps the division below away
    // from zero. On a tie the earlier sum stays.
    if (sum.weight > 0.0f && (chosen == nullptr || sum.weight > chosen->weight)) {
      chosen = &sum;
    }
  }
  float d[3] = {0.5f, 1.0f, 0.0f}, c[3] = {0.8f, 0.7f, 0.6f};
  if (chosen != nullptr) {
    for (uint32_t i = 0; i < 3; i++) {
      d[i] = chosen->direction[i];
      c[i] = chosen->colourSum[i] / chosen->weight;
    }
  }
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  SceneLight light;
  for (uint32_t i = 0; i < 3; i++) {
    // A zero direction leaves the light at the origin instead of dividing by zero.
    light.position[i] = length > 0.0f ? d[i] / length * distance : 0.0f;
    light.direction[i] = d[i];
    light.diffuse[i] = c[i] * intensity;
    light.specular[i] = c[i] * intensity * 0.5f;
  }
  light.range = std::bit_cast<float>(uint32_t{0x51BA43B7});  // 1e11 in single precision
  light.size = distance * 0.01f;
  light.factors[0] = light.factors[1] = 1.0f;
  light.reserved = 0.0f;
  light.further[0] = 1.0f;
  light.further[1] = 0.0f;
  light.enabled = 1;
  return light;
}

bool isProjectionPerspectiveOrOrtho(const Projection& projection) {
  return projection.type == ProjectionType::Perspective || projection.type == ProjectionType::Orthographic;
}

bool isUnitStepRect(int16_t dsdx, int16_t dtdy) {
  const auto unit = [](int16_t step) {
    const uint16_t bits = static_cast<uint16_t>(step);
    // As a signed value 0xFC00 is -1024, the negative of 0x0400, so mirrored rectangles pass too.
    return bits == 0x0400 || bits == 0xFC00;
  };
  return unit(dsdx) && unit(dtdy);
}

}  // namespace Vyre
