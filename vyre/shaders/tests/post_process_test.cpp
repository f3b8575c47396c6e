// The post-process pass of the built-in set drawn on lavapipe: the motion blur along the
// flow, the exposure against the average luminance and the tone map, pixel by pixel
// against a model written here, blended by its alpha over a cleared target.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>

#include "fullscreen_pass_fixture.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/layout_specs.h"
#include "vyre/shaders/multisampling.h"

namespace Vyre {
namespace {

constexpr uint32_t kWidth = 12, kHeight = 6;
constexpr RenderPixelFormat kInputFormat = RenderPixelFormat::R32G32B32A32_FLOAT;

using gputest::RtParamsBlock;

struct PostProcessTest : gputest::FullscreenPassTest {
  // Draws the pass over the input and flow with the average luminance; the target's
  // pixels as floats.
  std::vector<float> draw(const RtParamsBlock& params, const std::vector<float>& input, const std::vector<float>& flow,
                          float luminance) {
    BuiltinShaderSet set(true, false);
    set.setupCommon(renderInterface.get(), device.get());
    set.setupMultisampled(renderInterface.get(), device.get(), makeMultisampling(1, false));
    auto inputTexture = texture(input, kWidth, kHeight, kInputFormat);
    auto flowTexture = texture(flow, kWidth, kHeight, kInputFormat);
    auto lumaTexture = texture(std::vector<float>{luminance}, 1, 1, RenderPixelFormat::R32_FLOAT);
    auto block = constants(params);
    PostProcessLayoutSpec descriptors(device.get(), set);
    descriptors.descriptorSet()->setBuffer(descriptors.RtParams, block.get(), sizeof(RtParamsBlock));
    descriptors.descriptorSet()->setTexture(descriptors.gInput, inputTexture.get(), RenderTextureState::SHADER_READ);
    descriptors.descriptorSet()->setTexture(descriptors.gFlow, flowTexture.get(), RenderTextureState::SHADER_READ);
    descriptors.descriptorSet()->setTexture(descriptors.gLumaAvg, lumaTexture.get(), RenderTextureState::SHADER_READ);
    return gputest::unorm16Channels(
        drawFullscreen(set.postProcess, descriptors.descriptorSet(), kWidth, kHeight, set.colorFormat()));
  }
};

RtParamsBlock baseParams() {
  RtParamsBlock p{};
  p.vectors[4][0] = float(kWidth);  // resolution
  p.vectors[4][1] = float(kHeight);
  p.tonemapExposure = 1.5f;
  p.tonemapWhite = 0.9f;
  p.tonemapBlack = 0.1f;
  return p;
}

// The pass as written: flow in pixels, blur samples landing on whole texels (the test
// picks flows and a strength for which they do), clamped at the edges.
std::array<double, 4> model(const RtParamsBlock& p, const std::vector<float>& input, const std::vector<float>& flow,
                            float luminance, uint32_t x, uint32_t y) {
  auto texel = [&](int64_t tx, int64_t ty, int c) {
    tx = std::clamp<int64_t>(tx, 0, kWidth - 1);
    ty = std::clamp<int64_t>(ty, 0, kHeight - 1);
    return double(input[(size_t(ty) * kWidth + size_t(tx)) * 4 + size_t(c)]);
  };
  std::array<double, 4> c = {texel(x, y, 0), texel(x, y, 1), texel(x, y, 2), texel(x, y, 3)};
  const double fx = flow[(size_t{y} * kWidth + x) * 4], fy = flow[(size_t{y} * kWidth + x) * 4 + 1];
  if (p.motionBlurStrength > 0 && p.motionBlurSamples > 0 && (fx != 0 || fy != 0)) {
    c = {0, 0, 0, 1};
    for (uint32_t k = 0; k < p.motionBlurSamples; k++) {
      const double along = -p.motionBlurStrength * 0.5 + double(k) * p.motionBlurStrength / p.motionBlurSamples;
      for (int i = 0; i < 3; i++) {
        c[size_t(i)] += texel(int64_t(x) + int64_t(std::lround(fx * along)), int64_t(y) + int64_t(std::lround(fy * along)), i) /
                        p.motionBlurSamples;
      }
    }
  }
  for (double& v : c) v = std::max(v, 0.0);
  std::array<double, 4> out;
  for (int i = 0; i < 3; i++) {
    const double exposed = c[size_t(i)] * p.tonemapExposure / luminance;
    out[size_t(i)] = std::clamp((exposed - p.tonemapBlack) / (p.tonemapWhite - p.tonemapBlack), 0.0, 1.0);
  }
  out[3] = std::clamp(c[3], 0.0, 1.0);
  return out;
}

TEST_F(PostProcessTest, ExposureToneMapAndMotionBlurAlongTheFlowBlendedByAlpha) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> value(-0.2f, 1.2f), alpha(0.2f, 1.0f);
  std::vector<float> input(size_t{kWidth} * kHeight * 4), flow(input.size(), 0.0f);
  for (size_t i = 0; i < input.size(); i++) input[i] = i % 4 == 3 ? alpha(rng) : value(rng);
  // Flows of whole pixels on some pixels; with strength 2 and four samples the samples
  // lie at -1, -1/2, 0 and +1/2 of the flow.
  const std::array<std::array<float, 2>, 4> flows = {{{2, 0}, {0, -2}, {4, 2}, {0, 0}}};
  for (uint32_t p = 0; p < kWidth * kHeight; p++) {
    flow[4 * p] = flows[p % 4][0];
    flow[4 * p + 1] = flows[p % 4][1];
  }
  for (const bool blur : {false, true}) {
    SCOPED_TRACE(blur ? "motion blur" : "no motion blur");
    RtParamsBlock params = baseParams();
    params.motionBlurStrength = blur ? 2.0f : 0.0f;
    params.motionBlurSamples = 4;
    const float luminance = 0.75f;
    const std::vector<float> got = draw(params, input, flow, luminance);
    ASSERT_EQ(got.size(), input.size());
    for (uint32_t y = 0; y < kHeight; y++) {
      for (uint32_t x = 0; x < kWidth; x++) {
        const auto want = model(params, input, flow, luminance, x, y);
        const float* pixel = &got[(size_t{y} * kWidth + x) * 4];
        // Blended over a cleared target: the colour scaled by the alpha, the alpha kept.
        for (int i = 0; i < 3; i++) {
          ASSERT_NEAR(pixel[i], want[size_t(i)] * want[3], 1e-3) << x << "," << y << " channel " << i;
        }
        ASSERT_NEAR(pixel[3], want[3], 1e-3) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace Vyre
