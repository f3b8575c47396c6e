// The luminance passes of the built-in set on lavapipe: the histogram cleared, built
// from an HDR image and averaged into the adapted luminance, each compared with a model
// of what it computes written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "gpu_fixture.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/layout_specs.h"

namespace Vyre {
namespace {

constexpr uint32_t kWidth = 37, kHeight = 21;  // not whole groups
// The range is an extent and not an upper bound: luminances from 0.25 to 4.25 are spread over the
// bins.
constexpr float kMinLuminance = 0.25f, kLuminanceRange = 4.0f;
// These add up to 1.0001 and not 1, so the test divides by their sum when it picks a grey for a
// wanted luminance.
constexpr float kLuminanceWeights[3] = {0.2127f, 0.7152f, 0.0722f};

// The histogram and the one-texel luminance live as long as the fixture, so each pass works on
// what the one before left. A pass is recorded by toCompute() and then run(); nothing executes
// until a submit, and the helpers that submit open the list again with begin().
struct HistogramPassesTest : gputest::GpuFixture {
  void SetUp() override {
    GpuFixture::SetUp();
    set = std::make_unique<BuiltinShaderSet>(false, false);
    set->setupCommon(renderInterface.get(), device.get());
    const RenderFlags storage = RenderBufferUsage::STORAGE | RenderBufferUsage::UNORDERED_ACCESS;
    histogram = makeBuffer(64 * 4, RenderHeapKind::DEFAULT, storage);
    luminance = device->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 1, 1, 1, 1, RenderPixelFormat::R32_FLOAT,
                          RenderTextureUsage::STORAGE | RenderTextureUsage::UNORDERED_ACCESS));
  }
  // What was made from the device is released before the base class tears down.
  void TearDown() override {
    luminance.reset();
    histogram.reset();
    set.reset();
    GpuFixture::TearDown();
  }

  // Only records the dispatch: the descriptor set and whatever it refers to must live until the
  // list has been submitted and waited for. The assertion leaves this helper alone, so a test with
  // a missing pipeline runs on.
  void run(const BuiltinPipeline& pass, RenderDescriptorSet* descriptors, const void* constants, uint32_t x,
           uint32_t y) {
    ASSERT_NE(pass.pipeline, nullptr);
    list->setPipeline(pass.pipeline.get());
    list->setComputePipelineLayout(pass.layout.get());
    list->setComputeDescriptorSet(descriptors, 0);
    if (constants != nullptr) {
      list->setComputePushConstants(0, constants);
    }
    list->dispatch(x, y, 1);
  }
  // Comes before every run(), since it also orders the shader's accesses after the copies and
  // dispatches recorded earlier on the same two resources.
  void toCompute() {
    const RenderBufferTransition buffers[] = {{histogram.get(), RenderBufferAccess::READ | RenderBufferAccess::WRITE}};
    const RenderTextureTransition textures[] = {{luminance.get(), RenderTextureState::GENERAL}};
    list->barriers(RenderStageMask::COMPUTE, buffers, 1, textures, 1);
  }
  // Submits everything recorded so far along with the copy, so it also serves as the point where a
  // clear or build really runs.
  std::vector<uint32_t> readHistogram() {
    auto readback = makeBuffer(64 * 4, RenderHeapKind::READBACK);
    const RenderBufferTransition toCopy[] = {{histogram.get(), RenderBufferAccess::READ}};
    list->barriers(RenderStageMask::COPY, toCopy, 1, nullptr, 0);
    list->copyBuffer(readback.get(), histogram.get());
    submitAndWait();
    begin();
    const std::vector<uint8_t> bytes = readBuffer(*readback, 64 * 4);
    std::vector<uint32_t> words(64);
    std::memcpy(words.data(), bytes.data(), 64 * 4);
    return words;
  }
  float readLuminance() {
    const std::vector<uint8_t> bytes = readTexture(*luminance, 1, 1, RenderPixelFormat::R32_FLOAT);
    float value;
    std::memcpy(&value, bytes.data(), 4);
    begin();
    return value;
  }
  // Waits before returning because the descriptor set is local and must outlive the dispatch. The
  // value goes in as a push constant, so even a NaN can be planted as the previous luminance.
  void setLuminance(float value) {
    HistogramSetLayoutSpec descriptors(device.get());
    descriptors.descriptorSet()->setTexture(descriptors.LuminanceOutput, luminance.get(), RenderTextureState::GENERAL);
    toCompute();
    run(set->histogramSet, descriptors.descriptorSet(), &value, 1, 1);
    submitAndWait();
    begin();
  }

  std::unique_ptr<BuiltinShaderSet> set;
  std::unique_ptr<RenderBuffer> histogram;
  std::unique_ptr<RenderTexture> luminance;
};

// The mean bin over the lit pixels, mapped back to luminance, blended toward.
float modelAverage(const std::vector<uint32_t>& bins, uint32_t pixelCount, float previous, float timeDelta, float tau) {
  double weighted = 0;
  for (uint32_t i = 0; i < 64; i++) {
    weighted += double(bins[i]) * i;
  }
  // Black pixels sit in bin 0, which adds nothing to the sum, and are left out of the divisor too.
  // The floor of 1 keeps a wholly black image from dividing by zero.
  const double lit = std::max<int64_t>(int64_t(pixelCount) - bins[0], 1);
  // Bin 1 maps to the start of the range and bin 63 to its end: a mean of 32 gives 31 / 62 * 4 +
  // 0.25 = 2.25.
  const double average = (weighted / lit - 1) / 62 * kLuminanceRange + kMinLuminance;
  if (!std::isfinite(previous)) {
    previous = 1;
  }
  // Exponential approach: a time step times tau of ln 2 covers half the distance to the average.
  // The result never drops below 1e-6.
  return float(std::max(previous + (average - previous) * (1 - std::exp(-double(timeDelta) * tau)), 1e-6));
}

TEST_F(HistogramPassesTest, HistogramOfAnImageAndItsAverage) {
  // Grey pixels whose luminance falls in the middle of a chosen bin, so that rounding
  // cannot move them; black ones, ones below the range and ones above it.
  std::mt19937 rng(9);
  std::vector<float> texels(size_t{kWidth} * kHeight * 4);
  std::vector<uint32_t> expected(64, 0);
  const float weightSum = kLuminanceWeights[0] + kLuminanceWeights[1] + kLuminanceWeights[2];
  for (uint32_t p = 0; p < kWidth * kHeight; p++) {
    // Of the 70 values, four give black, two fall below the range, two above it, and the other 62
    // land inside it.
    const uint32_t pick = rng() % 70;
    float grey;
    uint32_t bin;
    if (pick < 4) {
      grey = 0, bin = 0;
    } else if (pick < 6) {
      grey = 0.1f, bin = 1;  // below the range: clamped to its start
    } else if (pick < 8) {
      grey = 9.0f, bin = 63;  // above it: clamped to its end
    } else {
      bin = 1 + rng() % 62;
      // Half a bin past the lower edge: bin 1 gives t = 0.5 / 62, a luminance of about 0.282. Bin
      // 63 is not drawn here, as only clamped pixels reach it.
      const float t = (float(bin) - 1 + 0.5f) / 62;
      grey = (kMinLuminance + t * kLuminanceRange) / weightSum;
    }
    expected[bin]++;
    for (int c = 0; c < 3; c++) {
      texels[p * 4 + c] = grey;
    }
    texels[p * 4 + 3] = 1;
  }
  auto image = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, kWidth, kHeight, 1, 1,
                                                       RenderPixelFormat::R32G32B32A32_FLOAT, 0));
  std::vector<uint8_t> bytes(texels.size() * 4);
  std::memcpy(bytes.data(), texels.data(), bytes.size());
  uploadTexture(*image, bytes, kWidth, kHeight, RenderPixelFormat::R32G32B32A32_FLOAT, RenderTextureState::SHADER_READ);

  // Garbage in every word first: the clear must reach them all.
  const std::vector<uint32_t> garbage(64, 0xFFFFFFFFu);
  auto upload = uploadBuffer(garbage.data(), 64 * 4);
  // Merely recorded, so the upload buffer has to stay alive until readHistogram() submits.
  list->copyBufferRegion({histogram.get(), 0}, {upload.get(), 0}, 64 * 4);
  HistogramClearLayoutSpec clear(device.get());
  clear.descriptorSet()->setBuffer(clear.LuminanceHistogram, histogram.get());
  toCompute();
  // Invocations (4, y) for y up to 63 reach every word.
  run(set->histogramClear, clear.descriptorSet(), nullptr, 1, 8);
  EXPECT_EQ(readHistogram(), std::vector<uint32_t>(64, 0));

  LuminanceHistogramLayoutSpec build(device.get());
  build.descriptorSet()->setTexture(build.HDRTexture, image.get(), RenderTextureState::SHADER_READ);
  build.descriptorSet()->setBuffer(build.LuminanceHistogram, histogram.get());
  struct {
    uint32_t width, height;
    float minLuminance, oneOverRange;
  } constants = {kWidth, kHeight, kMinLuminance, 1 / kLuminanceRange};
  toCompute();
  // Rounded up to 5 by 3 groups, which at 8 by 8 cover 40 by 24 positions; the exact comparison
  // below fails if any beyond the image were counted.
  run(set->luminanceHistogram, build.descriptorSet(), &constants, (kWidth + 7) / 8, (kHeight + 7) / 8);
  const std::vector<uint32_t> bins = readHistogram();
  EXPECT_EQ(bins, expected);

  struct Case {
    const char* name;
    float previous, timeDelta, tau;
  };
  // The first case has 0.5 * 1.3862944 = ln 2 and ends halfway between 2 and the average; in the
  // second the exponential vanishes and the average itself remains.
  const Case cases[] = {
      {"half adapted", 2.0f, 0.5f, 1.3862944f},
      {"fully adapted", 0.5f, 100.0f, 10.0f},
      {"a non-finite previous value starts from 1", std::numeric_limits<float>::quiet_NaN(), 0.1f, 2.0f}};
  for (const Case& c : cases) {
    setLuminance(c.previous);
    HistogramAverageLayoutSpec average(device.get());
    average.descriptorSet()->setBuffer(average.LuminanceHistogram, histogram.get());
    average.descriptorSet()->setTexture(average.LuminanceOutput, luminance.get(), RenderTextureState::GENERAL);
    struct {
      uint32_t pixelCount;
      float minLuminance, luminanceRange, timeDelta, tau;
    } averageConstants = {kWidth * kHeight, kMinLuminance, kLuminanceRange, c.timeDelta, c.tau};
    toCompute();
    run(set->histogramAverage, average.descriptorSet(), &averageConstants, 1, 1);
    submitAndWait();
    begin();
    // The model takes the expected bins while the pass reads the histogram built on the device, so
    // the two agree only if the build was right as well.
    const float want = modelAverage(expected, kWidth * kHeight, c.previous, c.timeDelta, c.tau);
    EXPECT_NEAR(readLuminance(), want, 1e-5f * std::fabs(want)) << c.name;
  }

  // A plain store with no arithmetic, so the comparison can be exact.
  setLuminance(0.75f);
  EXPECT_EQ(readLuminance(), 0.75f);
}

}  // namespace
}  // namespace Vyre
