// The texture filter of the built-in set on lavapipe: each output texel against a model
// of the 2 x 2 kernel written here from the axis weights, and a flat texture kept flat
// at every position (the weights of every position sum to one).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

#include "gpu_fixture.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/layout_specs.h"

namespace Vyre {
namespace {

using TextureFilterTest = gputest::GpuFixture;

// Float channels avoid the rounding of an 8-bit format, which would swamp the 2e-5 tolerance
// below.
constexpr RenderPixelFormat kFormat = RenderPixelFormat::R32G32B32A32_FLOAT;

// The weights along one axis: a texel and the next one; the first row or column leans
// less on itself, the last has no next texel.
std::array<double, 2> axisWeights(uint32_t i, uint32_t size) {
  // Tested before the first-texel case because in a size of 1 texel 0 is both first and last, and
  // must keep its full weight.
  if (i + 1 >= size) {
    return {1.0, 0.0};
  }
  // Each pair sums to one, which is what keeps a flat texture flat.
  return i == 0 ? std::array<double, 2>{0.6130174, 0.3869826} : std::array<double, 2>{0.7209896, 0.2790104};
}

// Runs the compute pipeline once per case, reads the target back and compares each channel with
// the same kernel evaluated in double precision on the CPU.
TEST_F(TextureFilterTest, EachTexelWeighsItselfAndItsRightAndLowerNeighbours) {
  BuiltinShaderSet set(false, false);
  set.setupCommon(renderInterface.get(), device.get());
  ASSERT_NE(set.textureFilter.pipeline, nullptr);

  struct Case {
    uint32_t width, height;
    bool flat;
  };
  // The sizes of 1 leave an axis without a neighbour, and the larger ones are not multiples of 8,
  // so the last dispatch group is partly outside the image.
  const Case cases[] = {{13, 9, false}, {1, 1, false}, {1, 6, false}, {7, 1, false}, {10, 11, true}};
  // The fixed seed repeats the same texels on each run, so a failure can be reproduced.
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> channel(0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.flat ? " flat" : ""));
    std::vector<float> input(size_t{c.width} * c.height * 4);
    for (size_t i = 0; i < input.size(); i++) {
      // Flat means equal across texels, not channels: they hold 0.25, 0.5, 0.75 and 1, so swapped
      // channels would show.
      input[i] = c.flat ? 0.25f * float(i % 4 + 1) : channel(rng);
    }
    auto source = device->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, c.width, c.height, 1, 1, kFormat, 0));
    std::vector<uint8_t> bytes(input.size() * 4);
    std::memcpy(bytes.data(), input.data(), bytes.size());
    uploadTexture(*source, bytes, c.width, c.height, kFormat, RenderTextureState::SHADER_READ);
    auto target = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, c.width, c.height, 1, 1,
                                                          kFormat,
                                                          RenderTextureUsage::STORAGE | RenderTextureUsage::UNORDERED_ACCESS));

    TextureFilterLayoutSpec descriptors(device.get(), set);
    descriptors.descriptorSet()->setTexture(descriptors.gInput, source.get(), RenderTextureState::SHADER_READ);
    descriptors.descriptorSet()->setTexture(descriptors.gOutput, target.get(), RenderTextureState::GENERAL);
    // The target must be in the general state before the shader writes it as a storage image.
    const RenderTextureTransition toCompute[] = {{target.get(), RenderTextureState::GENERAL}};
    list->barriers(RenderStageMask::COMPUTE, nullptr, 0, toCompute, 1);
    // Passed as raw bytes, so the order and types of these members must match the shader's push
    // constants: the size in texels, then the size of one texel.
    struct {
      uint32_t size[2];
      float texel[2];
    } constants = {{c.width, c.height}, {1.0f / float(c.width), 1.0f / float(c.height)}};
    list->setPipeline(set.textureFilter.pipeline.get());
    list->setComputePipelineLayout(set.textureFilter.layout.get());
    list->setComputeDescriptorSet(descriptors.descriptorSet(), 0);
    list->setComputePushConstants(0, &constants);
    // Rounds up to whole groups of 8 texels: 13 x 9 gives 2 x 2 groups, where plain division would
    // give 1 x 1 and leave the right and lower edges unwritten.
    list->dispatch((c.width + 7) / 8, (c.height + 7) / 8, 1);
    const std::vector<uint8_t> result = readTexture(*target, c.width, c.height, kFormat);
    begin();

    // The clamp keeps x + 1 and y + 1 inside the array at the last column and row; the value read
    // there has weight 0.
    auto texel = [&](uint32_t x, uint32_t y, int k) {
      return double(input[(size_t{std::min(y, c.height - 1)} * c.width + std::min(x, c.width - 1)) * 4 + size_t(k)]);
    };
    for (uint32_t y = 0; y < c.height; y++) {
      for (uint32_t x = 0; x < c.width; x++) {
        const auto wx = axisWeights(x, c.width), wy = axisWeights(y, c.height);
        for (int k = 0; k < 4; k++) {
          // The kernel is the product of the two axes: at texel 0,0 of the 13 x 9 case the texel
          // itself weighs 0.6130174 squared, about 0.376, while the corner 12,8 is copied
          // unchanged.
          const double want = wy[0] * (wx[0] * texel(x, y, k) + wx[1] * texel(x + 1, y, k)) +
                              wy[1] * (wx[0] * texel(x, y + 1, k) + wx[1] * texel(x + 1, y + 1, k));
          float got;
          // Byte offset in tightly packed rows: at width 13, texel 2,1 channel 3 is float 63, at
          // byte 252.
          std::memcpy(&got, &result[((size_t{y} * c.width + x) * 4 + size_t(k)) * 4], 4);
          ASSERT_NEAR(got, want, 2e-5) << "texel " << x << "," << y << " channel " << k;
          // Compares with the input constant itself, so weights that were wrong in both the shader
          // and the model would still fail if their sum were not one.
          if (c.flat) {
            ASSERT_NEAR(got, 0.25 * (k + 1), 2e-5) << "texel " << x << "," << y << " channel " << k;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace Vyre
