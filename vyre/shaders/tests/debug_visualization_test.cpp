// The ray-tracing visualisation pass of the built-in set drawn on lavapipe: every mode
// over images of known texels, pixel by pixel against a model written here (the images
// as they are or as grey, the ids' colours, the flow's lines), blended by its alpha over
// a cleared target; modes without an image leave the target as it was.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "fullscreen_pass_fixture.h"
#include "vyre/shaders/layout_specs.h"
#include "vyre/shaders/multisampling.h"

namespace Vyre {
namespace {

constexpr uint32_t kWidth = 100, kHeight = 56;  // flow cells: three columns and two rows whose centres lie inside
constexpr uint32_t kPixels = kWidth * kHeight;

// The colour the pass gives an instance id, written apart from the shader: the id and
// zero through eight rounds of the tiny encryption algorithm under the pass's fixed key.
std::array<double, 3> idColour(uint32_t id) {
  uint32_t v0 = id, v1 = 0, sum = 0;
  for (int round = 0; round < 8; round++) {
    sum += 0x9E3779B9u;
    v0 += ((v1 << 4) + 0xA341316Cu) ^ (v1 + sum) ^ ((v1 >> 5) + 0xC8013EA4u);
    v1 += ((v0 << 4) + 0xAD90777Du) ^ (v0 + sum) ^ ((v0 >> 5) + 0x7E95761Eu);
  }
  return {(v0 & 0xFF) / 255.0, (v0 >> 8 & 0xFF) / 255.0, (v0 >> 16 & 0xFF) / 255.0};
}

// Lit when the pixel's centre lies within half a pixel of the segment from its 32-pixel
// cell's centre along the flow there, the segment at most 15 pixels long.
bool onFlowLine(const std::vector<float>& flow, uint32_t x, uint32_t y) {
  const uint32_t cx = x / 32 * 32 + 16, cy = y / 32 * 32 + 16;
  double fx = flow[2 * (size_t{cy} * kWidth + cx)], fy = flow[2 * (size_t{cy} * kWidth + cx) + 1];
  const double length = std::hypot(fx, fy);
  if (length > 15) {
    fx *= 15 / length;
    fy *= 15 / length;
  }
  const double px = double(x) - cx, py = double(y) - cy;
  const double squared = fx * fx + fy * fy;
  const double along = squared > 0 ? std::clamp((px * fx + py * fy) / squared, 0.0, 1.0) : 0.0;
  return std::hypot(px - fx * along, py - fy * along) <= 0.5;
}

struct DebugVisualizationTest : gputest::FullscreenPassTest {};

TEST_F(DebugVisualizationTest, EveryModeShowsItsImage) {
  BuiltinShaderSet set(true, false);
  set.setupCommon(renderInterface.get(), device.get());
  set.setupMultisampled(renderInterface.get(), device.get(), makeMultisampling(1, false));
  RenderDataLayoutSpec descriptors(device.get(), set, device->getCapabilities().raytracing);

  const RenderFlags storage = RenderTextureUsage::STORAGE | RenderTextureUsage::UNORDERED_ACCESS;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(0, 1);
  // The colour images by mode; each its own texels.
  const std::array<std::pair<int, uint32_t>, 11> colourImages = {{{1, descriptors.gShadingPosition},
                                                                  {2, descriptors.gShadingNormal},
                                                                  {3, descriptors.gShadingSpecular},
                                                                  {4, descriptors.gDiffuse},
                                                                  {6, descriptors.gDirectLightAccum},
                                                                  {7, descriptors.gFilteredDirectLight},
                                                                  {8, descriptors.gIndirectLightAccum},
                                                                  {9, descriptors.gFilteredIndirectLight},
                                                                  {10, descriptors.gReflection},
                                                                  {11, descriptors.gRefraction},
                                                                  {12, descriptors.gTransparent}}};
  const std::array<std::pair<int, uint32_t>, 3> greyImages = {
      {{14, descriptors.gReactiveMask}, {15, descriptors.gLockMask}, {16, descriptors.gDepth}}};
  std::array<std::vector<float>, 17> texels;
  std::vector<std::unique_ptr<RenderTexture>> textures;
  for (const auto& [mode, slot] : colourImages) {
    texels[size_t(mode)].resize(size_t{kPixels} * 4);
    for (float& v : texels[size_t(mode)]) v = unit(rng);
    textures.push_back(texture(texels[size_t(mode)], kWidth, kHeight, RenderPixelFormat::R32G32B32A32_FLOAT,
                               RenderTextureState::GENERAL, storage));
    descriptors.descriptorSet()->setTexture(slot, textures.back().get(), RenderTextureState::GENERAL);
  }
  for (const auto& [mode, slot] : greyImages) {
    texels[size_t(mode)].resize(kPixels);
    for (float& v : texels[size_t(mode)]) v = unit(rng);
    textures.push_back(
        texture(texels[size_t(mode)], kWidth, kHeight, RenderPixelFormat::R32_FLOAT, RenderTextureState::GENERAL, storage));
    descriptors.descriptorSet()->setTexture(slot, textures.back().get(), RenderTextureState::GENERAL);
  }
  std::vector<int32_t> ids(kPixels);
  std::uniform_int_distribution<int32_t> id(-3, 100000);
  for (int32_t& v : ids) v = id(rng);
  textures.push_back(texture(ids, kWidth, kHeight, RenderPixelFormat::R32_SINT, RenderTextureState::GENERAL, storage));
  descriptors.descriptorSet()->setTexture(descriptors.gInstanceId, textures.back().get(), RenderTextureState::GENERAL);
  // Flows at the cell centres: along x, up, a long diagonal cut to 15 pixels, none, and two
  // slanted ones; the cells of the last column and row, whose centres lie outside the
  // image, draw nothing.
  std::vector<float> flow(size_t{kPixels} * 2);
  for (float& v : flow) v = unit(rng) * 8 - 4;
  const std::array<std::array<float, 4>, 6> centres = {
      {{16, 16, 10, 0}, {48, 16, 0, -6}, {80, 16, 30, 40}, {16, 48, 0, 0}, {48, 48, -7, 3}, {80, 48, 4, -4}}};
  for (const auto& [x, y, fx, fy] : centres) {
    flow[2 * (size_t(y) * kWidth + size_t(x))] = fx;
    flow[2 * (size_t(y) * kWidth + size_t(x)) + 1] = fy;
  }
  textures.push_back(texture(flow, kWidth, kHeight, RenderPixelFormat::R32G32_FLOAT, RenderTextureState::GENERAL, storage));
  descriptors.descriptorSet()->setTexture(descriptors.gFlow, textures.back().get(), RenderTextureState::GENERAL);

  for (int mode = 0; mode <= 17; mode++) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    gputest::RtParamsBlock params{};
    params.vectors[4][0] = float(kWidth);
    params.vectors[4][1] = float(kHeight);
    params.visualizationMode = mode;
    auto block = constants(params);
    descriptors.descriptorSet()->setBuffer(descriptors.RtParams, block.get(), sizeof(params));
    const std::vector<float> got = gputest::unorm16Channels(
        drawFullscreen(set.debugVisualization, descriptors.descriptorSet(), kWidth, kHeight, set.colorFormat()));
    ASSERT_EQ(got.size(), size_t{kPixels} * 4);
    for (uint32_t y = 0; y < kHeight; y++) {
      for (uint32_t x = 0; x < kWidth; x++) {
        const size_t p = size_t{y} * kWidth + x;
        std::array<double, 4> want = {0, 0, 0, 0};
        if ((mode >= 1 && mode <= 4) || (mode >= 6 && mode <= 12)) {
          want = {texels[size_t(mode)][4 * p], texels[size_t(mode)][4 * p + 1], texels[size_t(mode)][4 * p + 2], 1};
        } else if (mode >= 14 && mode <= 16) {
          const double v = texels[size_t(mode)][p];
          want = {v, v, v, 1};
        } else if (mode == 5 && ids[p] >= 0) {
          const auto c = idColour(uint32_t(ids[p]));
          want = {c[0], c[1], c[2], 1};
        } else if (mode == 13 && y / 32 * 32 + 16 < kHeight && x / 32 * 32 + 16 < kWidth && onFlowLine(flow, x, y)) {
          want = {1, 1, 1, 1};
        }
        for (int c = 0; c < 4; c++) {
          ASSERT_NEAR(got[4 * p + size_t(c)], want[size_t(c)], 1e-4) << x << "," << y << " channel " << c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace Vyre
