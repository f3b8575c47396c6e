/*
 * Checks which layouts, pipelines and samplers a built-in shader set holds after its set-up calls,
 * across colour precisions and sample counts. Each test runs setupCommon before setupMultisampled
 * and captures stderr around the calls, so a message printed there fails the test even when the
 * objects exist. One test starts with a new set for each combination; the other repeats set-ups on
 * the same set and compares pipeline addresses to tell replaced members from kept ones.
 */
#include "vyre/shaders/builtin_shader_set.h"

#include <gtest/gtest.h>

#include <string>

#include "gpu_fixture.h"
#include "vyre/shaders/multisampling.h"

namespace Vyre {
namespace {

struct BuiltinShaderSetTest : gputest::GpuFixture {
  // Multisampling needs programmable sample positions; without them one sample is used.
  bool customPositions() const { return device->getCapabilities().sampleLocations; }
};

// Lists the members that must have a pipeline once both set-ups have run, whatever the sample
// count. textureCopyMS is left out because it depends on that count. The pointers lead into the
// set, so it must outlive the list.
std::vector<const BuiltinPipeline*> builtPipelines(const BuiltinShaderSet& set) {
  return {&set.boxFilter,          &set.idleCompute,        &set.fbReadAll,      &set.textureCopy,
          &set.textureDecode,      &set.viNearest,          &set.viLinear,       &set.viSharpLinear,
          &set.fbChangesDrawColor, &set.fbChangesDrawDepth, &set.histogramClear, &set.histogramSet,
          &set.luminanceHistogram, &set.histogramAverage,   &set.bicubicScaling, &set.compose,
          &set.textureFilter,      &set.rspSmoothNormal,    &set.postProcess,    &set.debugVisualization,
          &set.fbDecodeDrawColor};
}

// Takes in the members of builtPipelines and also those for which only a layout is expected, such
// as rspProcess and fbWriteColor. A pipeline check over this list would ask for more than the
// tests promise.
std::vector<const BuiltinPipeline*> everyLayout(const BuiltinShaderSet& s) {
  return {&s.bicubicScaling,
          &s.boxFilter,
          &s.compose,
          &s.idleCompute,
          &s.fbChangesClear,
          &s.fbReadChanges,
          &s.fbReadAll,
          &s.fbReinterpret,
          &s.fbWriteColor,
          &s.fbWriteDepth,
          &s.fbWriteDepthMS,
          &s.textureFilter,
          &s.histogramAverage,
          &s.histogramClear,
          &s.histogramSet,
          &s.luminanceHistogram,
          &s.rspModify,
          &s.rspProcess,
          &s.rspSmoothNormal,
          &s.rspWorld,
          &s.textureCopy,
          &s.textureDecode,
          &s.viNearest,
          &s.viLinear,
          &s.viSharpLinear,
          &s.fbChangesDrawColor,
          &s.fbChangesDrawDepth,
          &s.fbDecodeDrawColor,
          &s.rtCopyDepthToColor,
          &s.rtCopyDepthToColorMS,
          &s.rtCopyColorToDepth,
          &s.rtCopyColorToDepthMS,
          &s.postProcess,
          &s.debugVisualization,
          &s.rspVertexTestZ,
          &s.rspVertexTestZMS};
}

TEST_F(BuiltinShaderSetTest, EveryLayoutAndEveryPipelineWithAProgramIsCreatedWithoutAComplaint) {
  for (const bool highPrecision : {false, true}) {
    for (const uint32_t samples : {1u, 2u, 4u, 8u}) {
      SCOPED_TRACE(std::to_string(samples) + (highPrecision ? " samples, 16-bit colour" : " samples"));
      BuiltinShaderSet set(highPrecision, true);
      ::testing::internal::CaptureStderr();
      // The multisampled set-up comes second, and the capture ends before the checks, so it holds
      // only what the two calls printed.
      set.setupCommon(renderInterface.get(), device.get());
      set.setupMultisampled(renderInterface.get(), device.get(), makeMultisampling(samples, customPositions()));
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
      for (const BuiltinPipeline* p : everyLayout(set)) {
        EXPECT_NE(p->layout, nullptr);
      }
      for (const BuiltinPipeline* p : builtPipelines(set)) {
        EXPECT_NE(p->pipeline, nullptr);
      }
      // With 4 samples requested but no custom positions, the copy must be null, just as with 1
      // sample.
      EXPECT_EQ(set.textureCopyMS.pipeline != nullptr, samples > 1 && customPositions())
          << "a multisample copy only for 2, 4, 8 samples, which need custom positions";
      for (uint32_t i = 0; i < BuiltinShaderSet::kSamplerCount; i++) {
        EXPECT_NE(set.linearSampler(i), nullptr);
        EXPECT_NE(set.nearestSampler(i), nullptr);
      }
      const auto present = set.createPresentDescriptorSet(device.get(), set.linearSampler(kBorderSampler));
      EXPECT_NE(present->descriptorSet(), nullptr);
      EXPECT_EQ(present->gInput, 0u);
    }
  }
}

TEST_F(BuiltinShaderSetTest, ASecondSetUpReplacesTheMembersAndAStrayCountKeepsTheOldCopy) {
  BuiltinShaderSet set(false, false);
  set.setupCommon(renderInterface.get(), device.get());
  // Descriptions with standard positions: the set builds what it is given.
  const auto samples = [](uint32_t count) {
    RenderMultisampling multisampling;
    multisampling.sampleCount = count;
    return multisampling;
  };
  ::testing::internal::CaptureStderr();
  set.setupMultisampled(renderInterface.get(), device.get(), samples(4));
  // These raw addresses are only compared later, never dereferenced, since a further set-up may
  // destroy the pipelines behind them.
  const RenderPipeline* firstBox = set.boxFilter.pipeline.get();
  const RenderPipeline* fourSampleCopy = set.textureCopyMS.pipeline.get();
  ASSERT_NE(fourSampleCopy, nullptr);
  // Changes a setting between the two calls, so the second setupCommon doesn't merely repeat the
  // first.
  set.maxAnisotropy = 1;
  set.setupCommon(renderInterface.get(), device.get());
  EXPECT_NE(set.boxFilter.pipeline.get(), firstBox);
  // Read just before the 3-sample set-up, so that a difference afterwards can be put down to that
  // call alone.
  const RenderPipeline* fourSamplePost = set.postProcess.pipeline.get();
  const RenderPipeline* fourSampleChanges = set.fbChangesDrawDepth.pipeline.get();
  set.setupMultisampled(renderInterface.get(), device.get(), samples(3));
  EXPECT_EQ(set.textureCopyMS.pipeline.get(), fourSampleCopy) << "no variant for 3 samples: the member is kept";
  // The other pipelines are built again, with one sample.
  EXPECT_NE(set.postProcess.pipeline.get(), fourSamplePost);
  EXPECT_NE(set.fbChangesDrawDepth.pipeline.get(), fourSampleChanges);
  for (const BuiltinPipeline* p : builtPipelines(set)) {
    EXPECT_NE(p->pipeline, nullptr);
  }
  // A new set has no earlier copy to keep, so the same count of 3 leaves the multisample members
  // null. This shows that the pointer kept above came from the 4-sample set-up.
  BuiltinShaderSet fresh(false, false);
  fresh.setupCommon(renderInterface.get(), device.get());
  fresh.setupMultisampled(renderInterface.get(), device.get(), samples(3));
  for (const BuiltinPipeline* p : builtPipelines(fresh)) {
    EXPECT_NE(p->pipeline, nullptr);
  }
  EXPECT_EQ(fresh.textureCopyMS.pipeline, nullptr);
  EXPECT_EQ(fresh.rtCopyDepthToColorMS.pipeline, nullptr);
  // A supported count replaces the copy that the stray count had left in place.
  set.setupMultisampled(renderInterface.get(), device.get(), samples(2));
  EXPECT_NE(set.textureCopyMS.pipeline.get(), fourSampleCopy);
  set.setupMultisampled(renderInterface.get(), device.get(), samples(8));
  // Covers each set-up since the capture began, on both sets, including the stray counts and the
  // final one with 8 samples.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace Vyre
