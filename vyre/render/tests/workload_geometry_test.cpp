// The arithmetic of the workload rendering that needs no GPU: scissors and viewports of
// draw records, the output settings read from the shared state, target sizes, the
// record bookkeeping and the upload capacities.
#include <gtest/gtest.h>

#include <cmath>

#include "vyre/render/framebuffer_record_tracker.h"
#include "vyre/render/framebuffer_renderer.h"
#include "vyre/render/workload_processor.h"
#include "vyre/shaders/raster_pipeline.h"

namespace Vyre {

// Stands in Vyre, outside the unnamed namespace, so that argument-dependent lookup finds it from
// inside EXPECT_EQ.
static bool operator==(const RenderRect& a, const RenderRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// GoogleTest picks this up by the same lookup and prints the edges when a comparison fails,
// instead of raw bytes.
static void PrintTo(const RenderRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Pixels to the quarter pixels of the display-list rectangles.
FixedRect pixels(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return FixedRect(left * 4, top * 4, right * 4, bottom * 4);
}

// Inputs of computeScissor, apart from the fixed native width of 320, and the rectangle expected
// in target pixels. The scale has four elements, of which the cases fill the first two, horizontal
// and vertical.
struct ScissorCase {
  const char* what;
  FixedRect rect;
  std::array<float, 4> scale;
  float stretch, fraction;
  int32_t offset;
  uint32_t leftOrigin, rightOrigin;
  RenderRect expected;
};

TEST(DrawRecordGeometry, ScissorsInTargetPixels) {
  // With both origins at 2048 the stretch works about the centre, 160: the edge 0 becomes 160 -
  // 160 * 0.75 = 40. Anchored left, 40 becomes 40 * 0.75 = 30, less the offset of 2 is 28, while
  // the unanchored right edge 80 goes to 160 - 80 * 0.75 = 100. Anchored right, 300 becomes 320 -
  // 20 * 0.75 = 305, which is 610 at scale 2 and 609 after the offset.
  const ScissorCase cases[] = {
      {"whole image at scale 2", pixels(0, 0, 320, 240), {2, 2}, 1.0f, 0.0f, 0, 2048, 2048, {0, 0, 640, 480}},
      {"an empty rectangle", FixedRect(), {2, 2}, 1.0f, 0.0f, 0, 2048, 2048, {0, 0, 0, 0}},
      {"drawn towards the centre", pixels(0, 10, 320, 20), {1, 1}, 0.75f, 0.0f, 0, 2048, 2048, {40, 10, 280, 20}},
      {"anchored left, then offset", pixels(40, 0, 80, 8), {1, 1}, 0.75f, 1.0f, 2, 0, 2048, {28, 0, 100, 8}},
      {"anchored right on whole native pixels",
       pixels(0, 0, 300, 8),
       {2, 2},
       0.75f,
       1.0f,
       1,
       2048,
       1024,
       {80, 0, 609, 16}},
      {"a vertical scale that rounds to 0 aligns nothing",
       pixels(40, 0, 80, 10),
       {1, 0.4f},
       1.0f,
       1.0f,
       0,
       0,
       2048,
       {40, 0, 80, 4}},
  };
  for (const ScissorCase& c : cases) {
    EXPECT_EQ(computeScissor(c.rect, c.scale, 320, c.stretch, c.fraction, c.offset, c.leftOrigin, c.rightOrigin),
              c.expected)
        << c.what;
  }
}

TEST(DrawRecordGeometry, ViewportsAndClamping) {
  // The viewport takes a size rather than a far edge: (200 - 40) * 2 = 320 wide and (100 - 20) * 2
  // = 160 high.
  const RenderViewport v = computeViewport(pixels(40, 20, 200, 100), {2, 2}, 320, 1.0f, 0.0f, 0.0f, 2048, 2048);
  EXPECT_EQ(v.x, 80.0f);
  EXPECT_EQ(v.y, 40.0f);
  EXPECT_EQ(v.width, 320.0f);
  EXPECT_EQ(v.height, 160.0f);
  EXPECT_EQ(v.maxDepth, 1.0f);
  // A vertical scale of 0.4 rounds to 0, so aligning to whole native pixels with it must not let a
  // division by zero reach the position.
  const RenderViewport anchored = computeViewport(pixels(40, 0, 80, 10), {1, 0.4f}, 320, 1.0f, 1.0f, 0.0f, 0, 2048);
  EXPECT_TRUE(std::isfinite(anchored.x));

  // Edges are clamped one by one, so a rectangle right of the target collapses onto column 640 and
  // keeps its rows. An inverted rectangle, with right 5 below left 10, becomes all zeros instead.
  EXPECT_EQ(clampToTarget({-5, -5, 700, 500}, 640, 480), (RenderRect{0, 0, 640, 480}));
  EXPECT_EQ(clampToTarget({700, 10, 900, 20}, 640, 480), (RenderRect{640, 10, 640, 20})) << "empty, inside";
  EXPECT_EQ(clampToTarget({10, 10, 5, 20}, 640, 480), (RenderRect{0, 0, 0, 0}));
}

TEST(DrawRecordGeometry, TargetSizesAreEvenAndScaled) {
  // 320 * 2.5 = 800 is even already, so the scale comes back exactly as given. 321 would give an
  // odd width and is widened to 322, by the horizontal scale alone.
  EXPECT_EQ(evenScaleX(320, {2.5f, 2.5f})[0], 2.5f);
  EXPECT_FLOAT_EQ(evenScaleX(321, {1.0f, 1.0f})[0], 322.0f / 321.0f);
  EXPECT_EQ(evenScaleX(321, {1.0f, 3.0f})[1], 3.0f);
  const ScaledTargetSize plain = scaledTargetSize(320, 240, {2, 2});
  EXPECT_EQ(plain.width, 640u);
  EXPECT_EQ(plain.height, 480u);
  EXPECT_EQ(plain.horizontalMisalignment, 0u);
  // 16:9 at scale 3: 320 pixels become 1280, 960 plain; 160 on each side is not a whole
  // number of native pixels of 3.
  const ScaledTargetSize wide = scaledTargetSize(320, 240, {4, 3});
  EXPECT_EQ(wide.width, 1280u);
  // 160 leaves a remainder of 1 when divided by 3, so 2 more pixels are needed to reach 162, which
  // is 54 native pixels.
  EXPECT_EQ(wide.horizontalMisalignment, 2u);
  // An empty image still gets a width of one pixel.
  EXPECT_EQ(scaledTargetSize(0, 0, {1, 1}).width, 1u);
}

struct OutputCase {
  const char* what;
  AspectRatioMode aspect;
  ResolutionMode resolution;
  uint32_t width, height;
  float targetAspect, stretch, scaleY;
};

TEST(OutputSettings, AspectAndScaleFollowTheOutput) {
  // The vertical scale is the output height over 240, rounded to a whole number: 720 gives 3, and
  // 719, at 2.996, also gives 3 rather than dropping to 2. Expanding from 4:3 to 16:9 stretches by
  // (16 / 9) / (4 / 3) = 4 / 3. An output of size 0 falls back to 4:3 at scale 1.
  const OutputCase cases[] = {
      {"expand at 1280 x 720", AspectRatioMode::Expand, ResolutionMode::WindowIntegerScale, 1280, 720, 16.0f / 9,
       4.0f / 3, 3},
      {"expand at 640 x 480", AspectRatioMode::Expand, ResolutionMode::WindowIntegerScale, 640, 480, 4.0f / 3, 1, 2},
      {"719 rows", AspectRatioMode::Original, ResolutionMode::WindowIntegerScale, 960, 719, 4.0f / 3, 1, 3},
      {"no output yet", AspectRatioMode::Expand, ResolutionMode::WindowIntegerScale, 0, 0, 4.0f / 3, 1, 1},
      {"original resolution", AspectRatioMode::Original, ResolutionMode::Original, 1920, 1080, 4.0f / 3, 1, 1},
  };
  for (const OutputCase& c : cases) {
    SharedWindowState shared;
    shared.userConfig.aspectRatio = c.aspect;
    shared.userConfig.resolution = c.resolution;
    shared.outputWidth = c.width;
    shared.outputHeight = c.height;
    shared.framebufferReset = false;
    OutputSettings settings;
    readOutputSettings(shared, settings, nullptr);
    EXPECT_FLOAT_EQ(settings.targetAspect, c.targetAspect) << c.what;
    EXPECT_FLOAT_EQ(settings.horizontalStretch, c.stretch) << c.what;
    EXPECT_FLOAT_EQ(settings.resolutionScale[1], c.scaleY) << c.what;
    // The stretch multiplies the horizontal scale only: at 1280 x 720 that is 4 / 3 * 3 = 4 across
    // against 3 down.
    EXPECT_FLOAT_EQ(settings.resolutionScale[0], c.stretch * c.scaleY) << c.what;
    // Reading the settings also writes to the shared state, which has to end up with the same
    // scale as the returned settings.
    EXPECT_EQ(shared.changeScale, settings.resolutionScale) << c.what;
    EXPECT_EQ(settings.nativeAspect, 4.0f / 3.0f);
  }
}

// One settings object goes through three reads, so each read has to replace what the one before it
// left there.
TEST(OutputSettings, RefreshTargetAndExtendedFraction) {
  SharedWindowState shared;
  shared.framebufferReset = false;
  shared.userConfig.refreshRate = RefreshRateMode::Manual;
  shared.userConfig.refreshRateTarget = 144;
  shared.displayRefreshRate = 60;
  shared.outputWidth = 1280;
  shared.outputHeight = 720;
  shared.userConfig.aspectRatio = AspectRatioMode::Expand;
  shared.userConfig.extAspectRatio = AspectRatioMode::Manual;
  shared.userConfig.extAspectTarget = 1.5;
  OutputSettings settings;
  readOutputSettings(shared, settings, nullptr);
  // The manual target of 144 is capped by the display's 60, and the capped rate is also stored in
  // the shared state.
  EXPECT_EQ(settings.targetRefreshRate, 60u);
  EXPECT_EQ(shared.targetRefreshRate, 60u);
  // The fraction is how far the manual aspect lies between 4:3 and the output's aspect: (1.5 -
  // 1.3333) / (1.7778 - 1.3333) = 0.375.
  EXPECT_NEAR(settings.extendedAspectFraction, (1.5f - 4.0f / 3) / (16.0f / 9 - 4.0f / 3), 1e-6f);
  shared.displayRefreshRate = 0;
  shared.userConfig.extAspectRatio = AspectRatioMode::Expand;
  readOutputSettings(shared, settings, nullptr);
  EXPECT_EQ(settings.targetRefreshRate, 144u) << "a rate not known lowers nothing";
  EXPECT_EQ(settings.extendedAspectFraction, 1.0f);
  shared.userConfig.refreshRate = RefreshRateMode::Original;
  readOutputSettings(shared, settings, nullptr);
  EXPECT_EQ(settings.targetRefreshRate, 0u);
}

TEST(FramebufferRecords, HeightsAndChangesOfTheImage) {
  FramebufferRecordTracker tracker;
  FramebufferRecord& first = tracker.getOrCreate(0x100000, 2, 320, 240);
  first.loadedHeight = 240;
  // Has to be checked before the next getOrCreate, which returns this same record and clears the
  // flag.
  EXPECT_TRUE(first.widthChanged) << "a new record";
  FramebufferRecord& same = tracker.getOrCreate(0x100000, 2, 320, 100);
  EXPECT_EQ(&same, &first);
  EXPECT_FALSE(same.widthChanged || same.sizChanged);
  EXPECT_EQ(same.height, 240u) << "the larger height of the frame stays";
  // A row of 320 pixels takes 640 bytes at size 2 and 1280 at size 3. The end follows the retained
  // height of 240, not the 100 just asked for.
  EXPECT_EQ(same.addressEnd, 0x100000u + 240 * 640);
  EXPECT_EQ(same.loadedHeight, 240u);
  tracker.resetFrameCounters();
  EXPECT_EQ(tracker.getOrCreate(0x100000, 2, 320, 100).height, 100u) << "a new frame forgets the larger height";
  FramebufferRecord& wider = tracker.getOrCreate(0x100000, 3, 320, 120);
  EXPECT_TRUE(wider.sizChanged);
  EXPECT_EQ(wider.loadedHeight, 0u) << "a new pixel size loads the image again";
  EXPECT_EQ(wider.addressEnd, 0x100000u + 120 * 1280);
  EXPECT_EQ(tracker.nextWriteId(), 1u);
  EXPECT_EQ(tracker.nextWriteId(), 2u);
  // The references taken above must not be read once their record has been removed here.
  tracker.forget({0x100000, 0x5});
  EXPECT_EQ(tracker.find(0x100000), nullptr);
  EXPECT_EQ(tracker.size(), 0u);
}

TEST(StagingUploads, CapacityGrowsByHalfAgainInWholeBlocks) {
  // Half again is added first, then the sum is rounded up to a multiple of 256, with 256 as the
  // least. 171 gives 256 and fits one block; 172 gives 258 and needs two; 1000 gives 1500, so
  // 1536.
  EXPECT_EQ(uploadCapacityFor(0), 256u);
  EXPECT_EQ(uploadCapacityFor(171), 256u);
  EXPECT_EQ(uploadCapacityFor(172), 512u);
  EXPECT_EQ(uploadCapacityFor(1000), 1536u);
}

// The two other-mode words and the geometry flags go in; the five booleans are the state expected
// from them.
struct RasterStateCase {
  const char* what;
  uint32_t omL, omH, flags;
  bool blend, cull, test, write, coverage;
};

TEST(RasterState, FollowsTheKey) {
  // The cycle type occupies two bits from bit 20 of the high word, while the force-blend bit is in
  // the low word.
  constexpr uint32_t kCopy = 2u << 20, kFill = 3u << 20, kTwoCycle = 1u << 20, kForce = 1u << 14;
  constexpr uint32_t kTranslucent = (0u << 30) | (0u << 26) | (1u << 22) | (0u << 18);  // P1 0, A1 0, M1 1, B1 0
  // Copy mode drops blending, culling and depth even though their bits are set, but keeps the
  // coverage bit; fill mode keeps depth test and write. Force blend alone does not turn blending
  // on: the framebuffer must also enter with a weight other than zero. The second cycle's blender
  // selectors lie two bits below the first's, hence bit 20 instead of 22 in the two-cycle case.
  const RasterStateCase cases[] = {
      {"copy mode", 0x30 | 0x100 | kForce | kTranslucent, kCopy, 4, false, false, false, false, true},
      {"fill mode", 0x30 | kForce | kTranslucent, kFill, 0, false, false, true, true, false},
      {"one cycle, framebuffer as P1", 1u << 30, 0, 0, true, false, false, false, false},
      {"one cycle translucent with force blend", kForce | kTranslucent, 0, 0, true, false, false, false, false},
      {"force blend, framebuffer weighted by zero", kForce | (1u << 30) | (3u << 26), 0, 0, false, false, false, false,
       false},
      {"depth update alone writes depth", 0x20, 0, 0, false, false, false, true, false},
      {"decal does not test depth", 0x10 | 0xC00, 0, 0, false, false, false, false, false},
      {"two cycles, second blends", kForce | (1u << 20), kTwoCycle, 4, true, true, false, false, false},
      {"coverage save adds coverage", 0x300, 0, 0, false, false, false, false, true},
  };
  for (const RasterStateCase& c : cases) {
    const RasterState state = rasterStateFor(c.omL, c.omH, c.flags);
    EXPECT_EQ(state.dualSourceBlend, c.blend) << c.what;
    EXPECT_EQ(state.cullFront, c.cull) << c.what;
    EXPECT_EQ(state.depthTest, c.test) << c.what;
    EXPECT_EQ(state.depthWrite, c.write) << c.what;
    EXPECT_EQ(state.coverageAdd, c.coverage) << c.what;
  }
}

}  // namespace
}  // namespace Vyre
