// Guest framebuffers presented through the whole path (screen update, present ring,
// upload and decode, VI picture) into an offscreen 1920 x 1080 swap chain, read back
// and compared with a model of the picture computed here from the VI rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "application_probe.h"
#include "headless_renderer.h"
#include "platform/testing/child_process.h"
#include "vyre/render/pixel_conversions.h"
#include "vyre/render/renderer_hooks.h"

namespace Vyre {
namespace {

using testing::Frame;
using testing::HeadlessRenderer;

// The expected swap-chain pixel for a source of srcW x srcH pixels stretched over the
// 4:3 output rectangle (left, top, width, height) by nearest sampling: black outside,
// and black beyond half a texel before the right and bottom edges.
struct Expected {
  uint32_t left, top, width, height, srcW, srcH;
  std::function<std::array<uint8_t, 3>(uint32_t sx, uint32_t sy)> source;

  std::array<uint8_t, 4> at(uint32_t x, uint32_t y) const {
    if (x < left || x >= left + width || y < top || y >= top + height) {
      return {0, 0, 0, 255};
    }
    const double u = (x - left + 0.5) / width, v = (y - top + 0.5) / height;
    if (u >= 1.0 - 0.5 / srcW || v >= 1.0 - 0.5 / srcH) {
      return {0, 0, 0, 255};
    }
    const auto c = source(static_cast<uint32_t>(u * srcW), static_cast<uint32_t>(v * srcH));
    return {c[0], c[1], c[2], 255};
  }
};

// Compares every pixel; reports the first few differences.
void expectFrame(const Frame& frame, const Expected& expected) {
  ASSERT_EQ(frame.width, 1920u);
  ASSERT_EQ(frame.height, 1080u);
  int reported = 0;
  uint64_t mismatches = 0;
  for (uint32_t y = 0; y < frame.height; y++) {
    for (uint32_t x = 0; x < frame.width; x++) {
      const auto got = frame.at(x, y), want = expected.at(x, y);
      if (got != want) {
        mismatches++;
        if (reported++ < 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << int(got[0]) << "," << int(got[1]) << ","
                        << int(got[2]) << "," << int(got[3]) << " want " << int(want[0]) << "," << int(want[1]) << ","
                        << int(want[2]) << "," << int(want[3]);
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

uint8_t toByte(float channel) { return static_cast<uint8_t>(std::lround(channel * 255.0f)); }

// 2 x 2 blocks of one RGBA5551 colour each: no output pixel centre falls near a block edge.
uint16_t block16(uint32_t x, uint32_t y) {
  const uint32_t bx = x / 2, by = y / 2;
  return static_cast<uint16_t>((((bx * 5) & 31) << 11) | (((by * 3) & 31) << 6) | (((bx + by) & 31) << 1) | 1);
}

// 4 x 4 blocks of one RGBA8 colour each.
uint32_t block32(uint32_t x, uint32_t y) {
  const uint32_t bx = x / 4, by = y / 4;
  return ((bx * 16) & 255) << 24 | ((by * 16) & 255) << 16 | (((bx ^ by) * 8) & 255) << 8 | 0xFF;
}

void nearest(Application& app) { app.userConfig.filtering = FilteringMode::Nearest; }

// Hands the VI registers of `picture` over as a retrace would and waits for the frame.
Frame presentPicture(HeadlessRenderer& renderer, const testing::ViPicture& picture) {
  const uint64_t frames = renderer.frameCount();
  renderer.setVi(picture);
  renderer.app->submitScreenUpdate();
  EXPECT_TRUE(renderer.waitForFrames(frames + 1));
  return renderer.lastFrame();
}

struct PresentPathTest : ::testing::TestWithParam<InternalColorFormat> {
  HeadlessRenderer renderer{1920, 1080, [this](Application& app) {
                              nearest(app);
                              app.userConfig.internalColorFormat = GetParam();
                            }};
};

TEST_P(PresentPathTest, A16BitFramebufferIsShownAsA1440x1080PictureAtX240) {
  ASSERT_EQ(renderer.result, SetupResult::Success);
  constexpr uint32_t address = 0x100000;
  for (uint32_t y = 0; y < 240; y++) {
    for (uint32_t x = 0; x < 320; x++) {
      renderer.write16(address + (y * 320 + x) * 2, block16(x, y));
    }
  }
  const Frame frame = presentPicture(renderer, testing::picture16(address));
  const Expected expected{240, 0, 1440, 1080, 320, 240, [](uint32_t sx, uint32_t sy) {
                            const auto c = unpackRGBA5551(block16(sx, sy));
                            return std::array<uint8_t, 3>{toByte(c[0]), toByte(c[1]), toByte(c[2])};
                          }};
  expectFrame(frame, expected);
  EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->presentCount.load(), 1u);
}

TEST_P(PresentPathTest, A32BitFramebufferIsShownAsA1440x1080PictureAtX240) {
  ASSERT_EQ(renderer.result, SetupResult::Success);
  constexpr uint32_t address = 0x200000;
  for (uint32_t y = 0; y < 480; y++) {
    for (uint32_t x = 0; x < 640; x++) {
      renderer.write32(address + (y * 640 + x) * 4, block32(x, y));
    }
  }
  const Frame frame = presentPicture(renderer, testing::picture32(address));
  const Expected expected{240, 0, 1440, 1080, 640, 480, [](uint32_t sx, uint32_t sy) {
                            const uint32_t c = block32(sx, sy);
                            return std::array<uint8_t, 3>{static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                                                          static_cast<uint8_t>(c >> 8)};
                          }};
  expectFrame(frame, expected);
}

INSTANTIATE_TEST_SUITE_P(ColourPrecision, PresentPathTest,
                         ::testing::Values(InternalColorFormat::Standard, InternalColorFormat::High),
                         [](const auto& param) {
                           return std::string(param.param == InternalColorFormat::High ? "SixteenBit" : "EightBit");
                         });

TEST(PresentPath, ABlankViAndAPictureWithoutRowsPresentBlack) {
  HeadlessRenderer renderer(1920, 1080, nearest);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  for (uint32_t i = 0; i < 320 * 240; i++) {
    renderer.write16(0x100000 + i * 2, 0xFFFF);
  }
  testing::ViPicture blank = testing::picture16(0x100000);
  blank.status = 0;
  renderer.setVi(blank);
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(1));
  const Frame first = renderer.lastFrame();
  EXPECT_EQ(first.at(960, 540), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  testing::ViPicture inverted = testing::picture16(0x100000);
  inverted.vStart = (511u << 16) | 37;  // an end below its start
  renderer.setVi(inverted);
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(2));
  EXPECT_EQ(renderer.lastFrame().at(960, 540), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST(PresentPath, ShortCopiedBytesLimitTheRowsShown) {
  HeadlessRenderer renderer(1920, 1080, nearest);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  // The picture ends 100 rows before the end of guest memory: the State copies
  // nothing for it, so nothing beyond guest memory is ever shown.
  const uint32_t address = testing::kGuestMemorySize - 100 * 640;
  for (uint32_t i = 0; i < 100 * 320; i++) {
    renderer.write16(address + i * 2, 0xF801);  // red
  }
  renderer.setVi(testing::picture16(address));
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(1));
  EXPECT_EQ(renderer.lastFrame().at(960, 100), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST(PresentPath, AResizedSwapChainKeepsThePictureFittedAndCountsIt) {
  HeadlessRenderer renderer(1920, 1080, nearest);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  for (uint32_t i = 0; i < 320 * 240; i++) {
    renderer.write16(0x100000 + i * 2, 0x07C1);  // green
  }
  renderer.setVi(testing::picture16(0x100000));
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(1));
  renderer.swapChain->setSize(1280, 1024);
  renderer.write16(0x100000, 0x07C3);  // same registers: a changed byte presents again
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(2));
  const Frame frame = renderer.lastFrame();
  ASSERT_EQ(frame.width, 1280u);
  ASSERT_EQ(frame.height, 1024u);
  EXPECT_EQ(frame.at(640, 20), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "letterbox bar above y = 32";
  EXPECT_EQ(frame.at(640, 500), (std::array<uint8_t, 4>{0, 255, 0, 255}));
  EXPECT_EQ(frame.at(640, 1010), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "letterbox bar below y = 992";
  std::lock_guard lock(Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->lock);
  EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->outputWidth, 1280u);
  EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->outputHeight, 1024u);
  EXPECT_TRUE(Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->outputSizeChanged);
}

TEST(PresentPath, LinearAndPixelScalingFiltersKeepBlockInteriors) {
  for (const FilteringMode filtering : {FilteringMode::Linear, FilteringMode::AntiAliasedPixelScaling}) {
    HeadlessRenderer renderer(1920, 1080, [filtering](Application& app) { app.userConfig.filtering = filtering; });
    ASSERT_EQ(renderer.result, SetupResult::Success);
    for (uint32_t y = 0; y < 240; y++) {
      for (uint32_t x = 0; x < 320; x++) {
        // 8 x 8 blocks, alternating white and black.
        renderer.write16(0x100000 + (y * 320 + x) * 2, ((x / 8 + y / 8) & 1) != 0 ? 0xFFFF : 0x0001);
      }
    }
    renderer.setVi(testing::picture16(0x100000));
    renderer.app->submitScreenUpdate();
    ASSERT_TRUE(renderer.waitForFrames(1));
    const Frame frame = renderer.lastFrame();
    // The centre of block (1, 0) is white, of block (0, 0) black, whatever the filter.
    EXPECT_EQ(frame.at(240 + 54, 18), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(frame.at(240 + 18, 18), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    // Near the edge between them the linear filter blends; pixel scaling keeps at most
    // one blended column per edge.
    uint32_t blended = 0;
    for (uint32_t x = 240 + 30; x < 240 + 42; x++) {
      const uint8_t red = frame.at(x, 18)[0];
      blended += red != 0 && red != 255 ? 1 : 0;
    }
    if (filtering == FilteringMode::Linear) {
      EXPECT_GE(blended, 3u);
    } else {
      EXPECT_LE(blended, 1u);
    }
  }
}

// The filtered picture of a 320 x 240 source over the 1440 x 1080 rectangle at x = 240,
// computed here as the filters define it: a bilinear sample of the source at a
// coordinate held half a texel inside its edges, black from half a texel before the
// right and bottom edges on; pixel scaling first moves the coordinate to the source
// pixel's centre except across the one output pixel that straddles a source edge.
struct FilteredPicture {
  bool pixelScaling = false;
  std::function<std::array<double, 3>(uint32_t sx, uint32_t sy)> source;

  // The source coordinate (in texels) of output pixel centre `o` of `outSize` over `srcSize`.
  double coordinate(uint32_t o, double outSize, double srcSize) const {
    const double s = (o + 0.5) / outSize * srcSize;
    if (!pixelScaling) {
      return s;
    }
    const double f = std::floor(s + 0.5);
    return std::clamp(f + (s - f) * outSize / srcSize, f - 0.5, f + 0.5);
  }

  std::array<double, 3> at(uint32_t x, uint32_t y) const {
    if (x < 240 || x >= 240 + 1440) {
      return {0, 0, 0};
    }
    const double u = coordinate(x - 240, 1440, 320), v = coordinate(y, 1080, 240);
    if (u >= 320 - 0.5 || v >= 240 - 0.5) {
      return {0, 0, 0};
    }
    const double cu = std::max(u, 0.5) - 0.5, cv = std::max(v, 0.5) - 0.5;
    const uint32_t x0 = static_cast<uint32_t>(cu), y0 = static_cast<uint32_t>(cv);
    const double fx = cu - x0, fy = cv - y0;
    const uint32_t x1 = std::min(x0 + 1, 319u), y1 = std::min(y0 + 1, 239u);
    std::array<double, 3> c{};
    const auto a = source(x0, y0), b = source(x1, y0), d = source(x0, y1), e = source(x1, y1);
    for (int i = 0; i < 3; i++) {
      c[i] = (a[i] * (1 - fx) + b[i] * fx) * (1 - fy) + (d[i] * (1 - fx) + e[i] * fx) * fy;
    }
    return c;
  }
};

// Seeded random colours: every pixel's filter result is compared with the model, within
// the rounding of the device's fixed-point filter weights.
TEST(PresentPath, LinearAndPixelScalingFiltersMatchTheFilterModel) {
  std::vector<uint16_t> colours(320 * 240);
  uint32_t seed = 12345;
  for (uint16_t& c : colours) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<uint16_t>((seed >> 16) | 1);
  }
  const auto source = [&colours](uint32_t sx, uint32_t sy) {
    const auto c = unpackRGBA5551(colours[sy * 320 + sx]);
    return std::array<double, 3>{double(toByte(c[0])), double(toByte(c[1])), double(toByte(c[2]))};
  };
  for (const FilteringMode filtering : {FilteringMode::Linear, FilteringMode::AntiAliasedPixelScaling}) {
    SCOPED_TRACE(filtering == FilteringMode::Linear ? "linear" : "pixel scaling");
    HeadlessRenderer renderer(1920, 1080, [filtering](Application& app) { app.userConfig.filtering = filtering; });
    ASSERT_EQ(renderer.result, SetupResult::Success);
    for (uint32_t i = 0; i < colours.size(); i++) {
      renderer.write16(0x100000 + i * 2, colours[i]);
    }
    const Frame frame = presentPicture(renderer, testing::picture16(0x100000));
    const FilteredPicture model{filtering == FilteringMode::AntiAliasedPixelScaling, source};
    uint64_t mismatches = 0;
    for (uint32_t y = 0; y < 1080; y++) {
      for (uint32_t x = 0; x < 1920; x++) {
        const auto got = frame.at(x, y);
        const auto want = model.at(x, y);
        bool same = got[3] == 255;
        for (int i = 0; i < 3; i++) {
          same = same && std::abs(got[i] - want[i]) <= 2.0;
        }
        if (!same && mismatches++ < 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << int(got[0]) << "," << int(got[1]) << ","
                        << int(got[2]) << " want " << want[0] << "," << want[1] << "," << want[2];
        }
      }
    }
    EXPECT_EQ(mismatches, 0u);
  }
}

TEST(PresentPath, GammaRaisesEachChannelToOneOver2Point2) {
  HeadlessRenderer renderer(1920, 1080, nearest);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  for (uint32_t i = 0; i < 640 * 480; i++) {
    renderer.write32(0x200000 + i * 4, 0x40804000u | 0xFF);
  }
  testing::ViPicture gamma = testing::picture32(0x200000);
  gamma.status |= 0x8;
  renderer.setVi(gamma);
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(1));
  const auto pixel = renderer.lastFrame().at(960, 540);
  const auto expect = [](uint32_t byte) { return std::pow(byte / 255.0, 0.45454544) * 255.0; };
  EXPECT_NEAR(pixel[0], expect(0x40), 1.0);
  EXPECT_NEAR(pixel[1], expect(0x80), 1.0);
  EXPECT_NEAR(pixel[2], expect(0x40), 1.0);
}

}  // namespace
}  // namespace Vyre

namespace Vyre {
namespace {

TEST(PresentPath, AnUnchangedPictureIsPresentedAgainOnlyWhenARedrawIsAsked) {
  HeadlessRenderer renderer(640, 480, nearest);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  takeRedrawRequest();
  renderer.setVi(testing::picture16(0x100000));
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(1));
  renderer.app->submitScreenUpdate();
  testing::ApplicationProbe::presentRing(*renderer.app)
      ->waitForPresented(Vyre::testing::ApplicationProbe::state(*renderer.app)->presentCount());
  EXPECT_EQ(renderer.frameCount(), 1u) << "nothing changed: nothing presented";
  requestRedraw();
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(2));
  EXPECT_FALSE(takeRedrawRequest()) << "the request was used";
}

// The present clears only the bars beside the picture, whose draw writes the rest: what
// a frame hook drew over a swap-chain image, bars included, is gone the next time that
// image is presented without it.
TEST(PresentPath, WhatAHookDrewOverTheBarsIsClearedWhenTheImageComesRound) {
  EXPECT_CHILD_OK([] {
    static std::atomic<bool> paintRed{true};
    setRendererHooks(
        nullptr,
        [](RenderCommandList* list, const RenderFramebuffer*) {
          const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
          if (paintRed.load()) {
            list->clearColor(0, red);
          }
        },
        nullptr);
    HeadlessRenderer renderer(1920, 1080, nearest);
    ASSERT_EQ(renderer.result, SetupResult::Success);
    for (uint32_t i = 0; i < 320 * 240; i++) {
      renderer.write16(0x100000 + i * 2, 0x003F);  // blue
    }
    renderer.setVi(testing::picture16(0x100000));
    // Every image of the swap chain once painted red, then each shown again without it.
    constexpr uint32_t kRounds = 8;
    for (uint32_t frame = 1; frame <= 2 * kRounds; ++frame) {
      paintRed.store(frame <= kRounds);
      renderer.write16(0x100000 + 2 * 320 * 120, uint16_t(0x003F | (frame % 2) << 6));  // a change presents again
      renderer.app->submitScreenUpdate();
      ASSERT_TRUE(renderer.waitForFrames(frame));
      if (frame <= kRounds) {
        continue;
      }
      const Frame shot = renderer.lastFrame();
      SCOPED_TRACE(frame);
      for (const uint32_t x : {0u, 239u, 1680u, 1919u}) {
        EXPECT_EQ(shot.at(x, 540), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "the bar at x = " << x;
      }
      for (const uint32_t x : {240u, 960u, 1670u}) {
        EXPECT_EQ(shot.at(x, 0), (std::array<uint8_t, 4>{0, 0, 255, 255})) << "the picture at x = " << x;
      }
    }
  });
}

}  // namespace
}  // namespace Vyre
