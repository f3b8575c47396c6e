#pragma once

// The scene light a projection lit by the game stands for: the console's directional
// lights summed by direction (weighted by their brightness), the ambient lights
// averaged, and one main light estimated from the brightest direction; and the small
// tests on projections and texture rectangles the State asks.

#include <array>
#include <cstdint>
#include <vector>

namespace Vyre {

struct Projection;

struct DirectionalLightSum {
  float direction[4] = {};  // x, y, z, 0
  float colourSum[4] = {};  // r, g, b, 0
  float weight = 0.0f;
};

// Twenty 32-bit fields, as the lighting of the scene reads them.
struct SceneLight {
  float position[3] = {};
  float direction[3] = {};
  float diffuse[3] = {};
  float range = 0.0f;
  float size = 0.0f;
  float factors[2] = {};
  float specular[3] = {};
  float reserved = 0.0f;
  float further[2] = {};
  uint32_t enabled = 0;

  bool operator==(const SceneLight&) const = default;
};
static_assert(sizeof(SceneLight) == 80);

// A console light record: 16 bytes in guest byte order, colour at 0 to 2, byte 3 set
// for a point light, the direction as signed bytes at 8 to 10.
void accumulateDirectionalLight(std::vector<DirectionalLightSum>& sums, const uint8_t* light, bool pointLightingOn);
void accumulateAmbientLight(Projection& projection, const uint8_t* light);
// The mean ambient colour times scale; 0 when no ambient light was added.
std::array<float, 3> averageAmbient(const Projection& projection, float scale);
SceneLight estimateMainLight(const std::vector<DirectionalLightSum>& sums, float intensity, float distance);
bool isProjectionPerspectiveOrOrtho(const Projection& projection);
// Both texture steps are one texel per pixel (+1 or -1 in s5.10).
bool isUnitStepRect(int16_t dsdx, int16_t dtdy);

}  // namespace Vyre
