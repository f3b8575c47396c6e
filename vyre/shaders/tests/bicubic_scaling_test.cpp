// The bicubic scaling pass of the built-in set on lavapipe, compared texel by texel with
// a model of its four nearest samples and fixed blend written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "gpu_fixture.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/layout_specs.h"

namespace Vyre {
namespace {

using BicubicScalingTest = gputest::GpuFixture;

// Float channels keep the random inputs and the results unrounded by storage, which the 1e-5
// tolerance below relies on.
constexpr RenderPixelFormat kFormat = RenderPixelFormat::R32G32B32A32_FLOAT;

// Runs the pass on random texels and recomputes each output channel on the CPU, in double
// precision apart from the sample coordinates.
TEST_F(BicubicScalingTest, FourNearestSamplesBlendedWithTheFixedWeight) {
  BuiltinShaderSet set(false, false);
  set.setupCommon(renderInterface.get(), device.get());
  ASSERT_NE(set.bicubicScaling.pipeline, nullptr);

  struct Case {
    uint32_t inputWidth, inputHeight, outputWidth, outputHeight;
  };
  // The same size, and an input twice the output's (the samples are placed in output
  // units over the whole input, so they land at twice the offsets).
  const Case cases[] = {{13, 9, 13, 9}, {26, 18, 13, 9}};
  // The fixed seed gives the same texels on each run, so a failure can be repeated.
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> channel(0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inputWidth) + " to " + std::to_string(c.outputWidth));
    std::vector<float> input(size_t{c.inputWidth} * c.inputHeight * 4);
    for (float& value : input) {
      value = channel(rng);
    }
    auto source = device->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, c.inputWidth, c.inputHeight, 1, 1, kFormat, 0));
    std::vector<uint8_t> bytes(input.size() * 4);
    std::memcpy(bytes.data(), input.data(), bytes.size());
    uploadTexture(*source, bytes, c.inputWidth, c.inputHeight, kFormat, RenderTextureState::SHADER_READ);
    auto target = device->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, c.outputWidth, c.outputHeight, 1, 1, kFormat,
                          RenderTextureUsage::STORAGE | RenderTextureUsage::UNORDERED_ACCESS));

    BicubicLayoutSpec descriptors(device.get(), set);
    descriptors.descriptorSet()->setTexture(descriptors.gInput, source.get(), RenderTextureState::SHADER_READ);
    descriptors.descriptorSet()->setTexture(descriptors.gOutput, target.get(), RenderTextureState::GENERAL);
    // Only the target needs a transition here; the upload was already asked to leave the source in
    // SHADER_READ.
    const RenderTextureTransition toCompute[] = {{target.get(), RenderTextureState::GENERAL}};
    list->barriers(RenderStageMask::COMPUTE, nullptr, 0, toCompute, 1);
    const uint32_t constants[4] = {c.inputWidth, c.inputHeight, c.outputWidth, c.outputHeight};
    list->setPipeline(set.bicubicScaling.pipeline.get());
    list->setComputePipelineLayout(set.bicubicScaling.layout.get());
    list->setComputeDescriptorSet(descriptors.descriptorSet(), 0);
    list->setComputePushConstants(0, constants);
    // Rounds up to whole groups of 8: an output of 13 by 9 takes 2 by 2 groups, which covers the
    // partial ones at the right and bottom edges.
    list->dispatch((c.outputWidth + 7) / 8, (c.outputHeight + 7) / 8, 1);
    const std::vector<uint8_t> result = readTexture(*target, c.outputWidth, c.outputHeight, kFormat);
    begin();

    // Nearest sampling with clamping: the texel whose cell holds the coordinate.
    auto sample = [&](float x, float y, int channelIndex) {
      // Coordinates are in output units. With input width 26 and output width 13, x = 2.25 gives u
      // = 4.5 and texel 4. Clamping matters at both edges: output column 0 samples at about -0.11,
      // and column 12 at 13.25.
      const double u = double(x) / c.outputWidth * c.inputWidth, v = double(y) / c.outputHeight * c.inputHeight;
      const int64_t tx = std::clamp<int64_t>(int64_t(std::floor(u)), 0, c.inputWidth - 1);
      const int64_t ty = std::clamp<int64_t>(int64_t(std::floor(v)), 0, c.inputHeight - 1);
      return double(input[(size_t(ty) * c.inputWidth + size_t(tx)) * 4 + size_t(channelIndex)]);
    };
    auto mix = [](double p, double q, double w) { return p + (q - p) * w; };
    // The weight falls on the second argument of mix, the sample at xa or ya. The four samples
    // thus count about 0.840, 0.076, 0.076 and 0.007, which add up to 1.
    const double w = 0.9166667;
    for (uint32_t y = 0; y < c.outputHeight; y++) {
      for (uint32_t x = 0; x < c.outputWidth; x++) {
        // The offsets come to about -0.114 and +1.25. At equal sizes, x = 4 reads texels 3 and 5;
        // with the doubled input it reads 7 and 10.
        const float xa = float(x) - 0.5f + 0.3863637f, xb = float(x) + 1.5f - 0.25f;
        const float ya = float(y) - 0.5f + 0.3863637f, yb = float(y) + 1.5f - 0.25f;
        for (int k = 0; k < 4; k++) {
          const double want =
              mix(mix(sample(xb, yb, k), sample(xa, yb, k), w), mix(sample(xb, ya, k), sample(xa, ya, k), w), w);
          float got;
          // The index counts floats, and the last factor turns it into bytes: for a width of 13,
          // texel 2,1 channel 3 is float 63, at byte 252.
          std::memcpy(&got, &result[((size_t{y} * c.outputWidth + x) * 4 + size_t(k)) * 4], 4);
          ASSERT_NEAR(got, want, 1e-5) << "texel " << x << "," << y << " channel " << k;
        }
      }
    }
  }
}

}  // namespace
}  // namespace Vyre
