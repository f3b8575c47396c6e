// The compose pass of the built-in set drawn on lavapipe over six images of known
// texels, compared pixel by pixel with a model of its formula written here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "fullscreen_pass_fixture.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/layout_specs.h"

namespace Vyre {
namespace {

using ComposeTest = gputest::FullscreenPassTest;

constexpr uint32_t kWidth = 8, kHeight = 6;
constexpr RenderPixelFormat kFormat = RenderPixelFormat::R32G32B32A32_FLOAT;

TEST_F(ComposeTest, LitDiffuseBlendedByItsAlphaPlusTheLayers) {
  BuiltinShaderSet set(false, false);
  set.setupCommon(renderInterface.get(), device.get());
  ASSERT_NE(set.compose.pipeline, nullptr);

  // Diffuse, direct, indirect, reflection, refraction, transparent.
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> colour(0.05f, 1.0f), light(0.0f, 2.0f), layer(0.0f, 0.3f);
  std::array<std::vector<float>, 6> images;
  for (size_t i = 0; i < images.size(); i++) {
    images[i].resize(size_t{kWidth} * kHeight * 4);
    for (size_t t = 0; t < images[i].size(); t++) {
      images[i][t] = i == 0 ? colour(rng) : i < 3 ? light(rng) : layer(rng);
    }
  }
  // Every third pixel unlit: diffuse alpha 0; one at exactly 1.
  for (uint32_t p = 0; p < kWidth * kHeight; p += 3) {
    images[0][p * 4 + 3] = 0;
  }
  images[0][1 * 4 + 3] = 1;

  ComposeLayoutSpec descriptors(device.get(), set);
  const uint32_t slots[6] = {descriptors.gDiffuse,    descriptors.gDirectLight, descriptors.gIndirectLight,
                             descriptors.gReflection, descriptors.gRefraction,  descriptors.gTransparent};
  std::vector<std::unique_ptr<RenderTexture>> textures;
  for (size_t i = 0; i < images.size(); i++) {
    textures.push_back(texture(images[i], kWidth, kHeight, kFormat));
    descriptors.descriptorSet()->setTexture(slots[i], textures.back().get(), RenderTextureState::SHADER_READ);
  }
  // The unread input is bound too: every descriptor of the set is valid.
  descriptors.descriptorSet()->setTexture(descriptors.unreadInput, textures[0].get(), RenderTextureState::SHADER_READ);
  const std::vector<uint8_t> result = drawFullscreen(set.compose, descriptors.descriptorSet(), kWidth, kHeight, kFormat);
  ASSERT_EQ(result.size(), size_t{kWidth} * kHeight * 16);

  for (uint32_t p = 0; p < kWidth * kHeight; p++) {
    auto texel = [&](int image, int c) { return double(images[size_t(image)][p * 4 + size_t(c)]); };
    const double alpha = texel(0, 3);
    for (int c = 0; c < 3; c++) {
      const double gammaDiffuse = std::pow(texel(0, c), 1 / 2.2);
      double want = gammaDiffuse;
      if (alpha > 1e-6) {
        const double lit = std::pow(texel(0, c) * (texel(1, c) + texel(2, c)), 1 / 2.2);
        want = gammaDiffuse + (lit - gammaDiffuse) * alpha + texel(3, c) + texel(4, c) + texel(5, c);
      }
      float got;
      std::memcpy(&got, &result[(p * 4 + uint32_t(c)) * 4], 4);
      ASSERT_NEAR(got, want, 2e-4 * std::max(1.0, want)) << "pixel " << p << " channel " << c;
    }
    float gotAlpha;
    std::memcpy(&gotAlpha, &result[(p * 4 + 3) * 4], 4);
    EXPECT_EQ(gotAlpha, 1.0f) << "pixel " << p;
  }
}

}  // namespace
}  // namespace Vyre
