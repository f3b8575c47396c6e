/*
 * Checks by plain arithmetic where the picture lands in the output image, which bars around it
 * need clearing and how display rates are rounded. The picture helper feeds registers to the
 * viOutputRect tests, while the bar test starts from a finished picture rectangle. Viewports hold
 * a position and a size but scissors hold four edges, so their numbers differ for the same
 * picture.
 */
#include "vyre/render/vi_presenter.h"

#include "vyre/render/application_window.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Vyre {
namespace {

// The vertical word holds its start in the high half and its end in the low half, which lets a
// test pass an end below its start.
ViRegisters picture(uint32_t width, uint32_t vStart) {
  ViRegisters vi;
  vi.status = 2;
  vi.width = width;
  vi.h_start = (108u << 16) | 748;
  vi.v_start = vStart;
  vi.x_scale = 512;
  vi.y_scale = 1024;
  return vi;
}

TEST(ViOutputRect, ThePictureIsFittedAndCentred) {
  struct Case {
    const char* name;
    uint32_t w, h;
    std::array<float, 4> scale;
    uint32_t downsample;
    RenderViewport viewport;
    RenderRect scissor;
  };
  // At 1920 x 1080 the height is the limit: 1080 * 4 / 3 = 1440 wide, leaving (1920 - 1440) / 2 =
  // 240 on either side. At width 1921 the margin is 240.5; the viewport keeps the half, while the
  // scissor edges 240.5 and 1680.5 become 241 and 1681.
  const Case cases[] = {
      {"wide swap chain: pillarbox", 1920, 1080, {1, 1, 0, 0}, 1, {240, 0, 1440, 1080, 0, 1}, {240, 0, 1680, 1080}},
      {"tall swap chain: letterbox", 1280, 1024, {1, 1, 0, 0}, 1, {0, 32, 1280, 960, 0, 1}, {0, 32, 1280, 992}},
      {"exact 4:3", 640, 480, {2, 2, 0, 0}, 2, {0, 0, 640, 480, 0, 1}, {0, 0, 640, 480}},
      {"an odd margin rounds half away",
       1921,
       1080,
       {1, 1, 0, 0},
       1,
       {240.5f, 0, 1440, 1080, 0, 1},
       {241, 0, 1681, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViOutputRect rect = viOutputRect(c.w, c.h, picture(320, (37u << 16) | 511), c.scale, c.downsample);
    EXPECT_FLOAT_EQ(rect.viewport.x, c.viewport.x);
    EXPECT_FLOAT_EQ(rect.viewport.y, c.viewport.y);
    EXPECT_FLOAT_EQ(rect.viewport.width, c.viewport.width);
    EXPECT_FLOAT_EQ(rect.viewport.height, c.viewport.height);
    EXPECT_EQ(rect.viewport.minDepth, 0.0f);
    EXPECT_EQ(rect.viewport.maxDepth, 1.0f);
    EXPECT_EQ(rect.scissor.left, c.scissor.left);
    EXPECT_EQ(rect.scissor.top, c.scissor.top);
    EXPECT_EQ(rect.scissor.right, c.scissor.right);
    EXPECT_EQ(rect.scissor.bottom, c.scissor.bottom);
  }
}

TEST(ViBarRects, TheBarsBesideThePictureReachOnePixelIntoItAndNoneIsEmpty) {
  struct Case {
    const char* name;
    RenderRect picture;
    std::vector<std::array<int32_t, 4>> bars;  // left, top, right, bottom
  };
  // A picture starting at 240 gives a left bar ending at 241, and a side without a margin still
  // gets a strip one pixel wide. A left edge at -5 would end its bar at -4, so that bar is
  // dropped. For the picture off the image, the left and top bars are cut to the full image and
  // the other two are empty.
  const Case cases[] = {
      {"pillarbox",
       {240, 0, 1680, 1080},
       {{0, 0, 241, 1080}, {1679, 0, 1920, 1080}, {0, 0, 1920, 1}, {0, 1079, 1920, 1080}}},
      {"letterbox",
       {0, 32, 1920, 992},
       {{0, 0, 1, 1080}, {1919, 0, 1920, 1080}, {0, 0, 1920, 33}, {0, 991, 1920, 1080}}},
      {"past every edge: nothing to clear", {-5, -1, 1925, 1081}, {}},
      {"off the image: all of it", {2000, 1200, 2400, 1500}, {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderRect bars[4];
    const uint32_t count = viBarRects(c.picture, 1920, 1080, bars);
    std::vector<std::array<int32_t, 4>> got;
    for (uint32_t i = 0; i < count; ++i)
      got.push_back({bars[i].left, bars[i].top, bars[i].right, bars[i].bottom});
    // Order counts here: left, right, top, bottom, with dropped bars leaving no gap.
    EXPECT_EQ(got, c.bars);
  }
}

TEST(ViOutputRect, TheRegionIsTheFramebufferInSourcePixels) {
  const ViOutputRect plain = viOutputRect(1920, 1080, picture(320, (37u << 16) | 511), {1, 1, 0, 0}, 1);
  EXPECT_EQ(plain.regionWidth, 320.0f);
  EXPECT_EQ(plain.regionHeight, 240.0f);
  // Scale divided by downsample sizes the region: 320 * 4 / 2 = 640 and 240 * 3 / 2 = 360.
  const ViOutputRect scaled = viOutputRect(1920, 1080, picture(320, (37u << 16) | 511), {4, 3, 0, 0}, 2);
  EXPECT_EQ(scaled.regionWidth, 640.0f);
  EXPECT_EQ(scaled.regionHeight, 360.0f);
  const ViOutputRect degenerate = viOutputRect(1920, 1080, picture(320, (511u << 16) | 37), {1, 1, 0, 0}, 1);
  EXPECT_EQ(degenerate.regionHeight, 0.0f) << "no rows for an end below its start";
}

TEST(ApplicationWindow, DisplayRatesEndingIn9CountAsTheNextTen) {
  // The first pair is spelled out because the element type of the braced list is deduced from it.
  for (const auto& [hertz, rate] : {std::pair{59.0, 60u},
                                    {59.94, 60u},
                                    {60.0, 60u},
                                    {144.0, 144u},
                                    {119.88, 120u},
                                    {239.0, 240u},
                                    {75.02, 75u},
                                    {0.0, 0u}}) {
    EXPECT_EQ(roundRefreshRate(hertz), rate) << hertz;
  }
}

}  // namespace
}  // namespace Vyre
