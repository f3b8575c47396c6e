/*
 * Runs guest camera routines by address and checks what they leave in the camera records. The
 * fixture installs a game status record and fills the camera array with a stale pattern, so a
 * field that a routine skips can be told from one it clears. Tests put arguments in r4 to r7 and
 * later ones at kStackTop + 16, call run, then read the records back at raw offsets. Some steps
 * call the C++ functions directly with rdram to prepare state or read a result.
 */
#include <gtest/gtest.h>

#include "boot_core/camera.h"
#include "boot_core_testing/fatal_halt.h"
#include "boot_core_testing/game_data.h"
#include "camera_model.h"
#include "guest/frame.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace camera_setup_test {
namespace {

using camera_model::camera_address;
using guest::addr_t;

constexpr addr_t kOut = 0x80130000;

class CameraSetupTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    for (addr_t a = 0; a < 4 * camera_model::kCameraSize; a += 4)
      guest::store<uint32_t>(rdram, camera_model::kCameraArray + a, 0xA5A5A5A5u);  // stale contents
  }
  // Offsets are raw byte positions in the record, so T must match the width and sign of the field
  // being read.
  template <class T>
  T at(int camera, addr_t offset) const {
    return guest::load<T>(rdram, camera_address(camera) + offset);
  }
  // Gathers eight halfwords in a row: scale x, y, z and a zero, then translation x, y, z and a
  // zero.
  std::array<int16_t, 8> viewport(int camera, addr_t offset) const {
    std::array<int16_t, 8> v;
    for (addr_t k = 0; k < 8; ++k)
      v[k] = at<int16_t>(camera, offset + 2 * k);
    return v;
  }
  // Holds a null record until SetUp assigns the installed one, so it must not be used earlier.
  GameStatusRecord status{nullptr, 0};
};

TEST_F(CameraSetupTest, InitialisationCreatesFourDisabledCamerasInTheQuarters) {
  guest::store<float>(rdram, camera_model::kDistanceScale, 7.0f);
  // The offsets must show in the second viewport only: camera 1 has translation 960, 240 at 0x0A0
  // but 952, 244 at 0x0B0.
  status.screen_offset_x() = -8;
  status.screen_offset_y() = 4;
  run(0x8002DEF4);  // init_all_cameras
  EXPECT_EQ(guest::load<float>(rdram, camera_model::kDistanceScale), 1.0f);
  const int16_t corners[4][2] = {{0, 0}, {160, 0}, {0, 120}, {160, 120}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(at<uint16_t>(i, 0x000), 0x0007);  // in use, disabled, screen offset on
    EXPECT_EQ(at<int16_t>(i, 0x004), 0);
    EXPECT_EQ(at<int16_t>(i, 0x006), 1);
    EXPECT_EQ(at<uint16_t>(i, 0x002), 0);
    EXPECT_EQ(at<int16_t>(i, 0x00A), 160);
    EXPECT_EQ(at<int16_t>(i, 0x00C), 120);
    EXPECT_EQ(at<int16_t>(i, 0x00E), corners[i][0]);
    EXPECT_EQ(at<int16_t>(i, 0x010), corners[i][1]);
    EXPECT_EQ(at<int16_t>(i, 0x012), 8);
    EXPECT_EQ(at<int16_t>(i, 0x014), 16384);
    EXPECT_EQ(at<float>(i, 0x018), 50.0f);
    EXPECT_EQ(at<int16_t>(i, 0x02A), 100);
    EXPECT_EQ(at<float>(i, 0x050), -100.0f);
    EXPECT_EQ(at<int16_t>(i, 0x212), -1);
    EXPECT_EQ(at<int32_t>(i, 0x530), 1);
    EXPECT_EQ(at<float>(i, 0x0C4), 1000.0f);
    EXPECT_EQ(at<float>(i, 0x520), 0.2f);
    EXPECT_EQ(at<float>(i, 0x490), 1.0f);
    // Compared as raw words, so a float here must be positive zero; -0.0 would fail.
    for (const addr_t zero : {0x03Cu, 0x040u, 0x044u, 0x048u, 0x04Cu, 0x054u, 0x058u, 0x05Cu, 0x060u, 0x064u, 0x068u,
                              0x06Cu, 0x078u, 0x07Cu, 0x084u, 0x088u, 0x08Cu, 0x098u, 0x09Cu, 0x0C0u, 0x1FCu, 0x200u,
                              0x50Cu, 0x510u, 0x514u, 0x518u, 0x51Cu, 0x524u, 0x528u, 0x52Cu, 0x534u})
      EXPECT_EQ(at<uint32_t>(i, zero), 0u) << std::hex << zero;
    // Halfword fields, read at their own width so that the neighbouring halfword is not checked
    // with them.
    for (const addr_t zero : {0x02Cu, 0x02Eu, 0x030u, 0x504u, 0x506u})
      EXPECT_EQ(at<int16_t>(i, zero), 0) << std::hex << zero;
    EXPECT_EQ(at<uint32_t>(i, 0x070), 0xA5A5A5A5u);  // not touched by the set-up
    EXPECT_EQ(at<uint32_t>(i, 0x444), 0xA5A5A5A5u);
  }
  // Camera 1 is 160 by 120 at 160, 0. The scale is twice the size, 320 and 240; the centre 160 +
  // 80 = 240 and 0 + 60 = 60 is multiplied by 4 to give 960 and 240.
  EXPECT_EQ(viewport(1, 0x0A0), (std::array<int16_t, 8>{320, 240, 511, 0, 960, 240, 511, 0}));
  EXPECT_EQ(viewport(1, 0x0B0), (std::array<int16_t, 8>{320, 240, 511, 0, 952, 244, 512, 0}));
  EXPECT_EQ(viewport(2, 0x0A0), (std::array<int16_t, 8>{320, 240, 511, 0, 320, 720, 511, 0}));
}

TEST_F(CameraSetupTest, ReinitialisationLeavesTheDistanceScale) {
  guest::store<float>(rdram, camera_model::kDistanceScale, 7.0f);
  run(0x8002E038);  // reinit_all_cameras
  EXPECT_EQ(guest::load<float>(rdram, camera_model::kDistanceScale), 7.0f);
  EXPECT_EQ(at<uint16_t>(3, 0x000), 0x0007);
  EXPECT_EQ(at<int16_t>(3, 0x00E), 160);
}

TEST_F(CameraSetupTest, SetUpTakesTheFirstFreeSlotAndItsParameters) {
  init_all_cameras(rdram);
  // A zero flags word marks a free slot. Cameras 0, 1 and 3 stay in use, so the search has to pass
  // over the first two.
  guest::store<uint16_t>(rdram, camera_address(2), 0);  // free camera 2 only
  constexpr addr_t kParams = 0x80131000;
  guest::store<uint16_t>(rdram, kParams + 0x00, 0x0410);
  guest::store<int8_t>(rdram, kParams + 0x02, -3);
  const int16_t values[] = {200, 100, 10, 20, 16, 1000, 70};  // width height x y near far fov
  for (addr_t k = 0; k < 7; ++k)
    guest::store<int16_t>(rdram, kParams + 0x04 + 2 * k, values[k]);
  // The address has its top bit set, so it is sign-extended, the form a 32-bit value takes in a
  // wider register.
  ctx.r4 = recomp::sign_extend32(kParams);
  run(0x8002E16C);  // camera_setup_free_slot
  // The parameter flags 0x0410 gain bits 0 and 2, in use and screen offset. The disabled bit stays
  // clear, unlike in the 0x0007 left by initialisation.
  EXPECT_EQ(at<uint16_t>(2, 0x000), 0x0415);
  EXPECT_EQ(at<int16_t>(2, 0x004), -3);  // the byte sign-extended
  EXPECT_EQ(at<int16_t>(2, 0x012), 16);
  EXPECT_EQ(at<int16_t>(2, 0x014), 1000);
  EXPECT_EQ(at<float>(2, 0x018), 70.0f);
  EXPECT_EQ(viewport(2, 0x0A0), (std::array<int16_t, 8>{400, 200, 511, 0, (10 + 100) * 4, (20 + 50) * 4, 511, 0}));
}

// Scale and translation of both viewports for a table of rectangles and shakes.
TEST_F(CameraSetupTest, ViewportsFollowTheRectangleInQuarterPixels) {
  // Field a is expected at 0x0A0 and b at 0x0B0. In the second row the half width -5 / 2 truncates
  // to -2, so x is (-7 - 2) * 4 = -36; the shake of -128 is added after the multiplication, giving
  // -164.
  struct Case {
    int16_t x, y, w, h;
    int8_t shake_x, shake_y;
    std::array<int16_t, 8> a, b;
  } cases[] = {
      {0, 0, 161, 120, 0, 0, {322, 240, 511, 0, 320, 240, 511, 0}, {322, 240, 511, 0, 320, 240, 512, 0}},
      {-7, 3, -5, 9, -128, 127, {-10, 18, 511, 0, -36, 28, 511, 0}, {-10, 18, 511, 0, -164, 155, 512, 0}},
      // the centre wraps at 16 bits before the multiplication, the result again after it
      {32000,
       0,
       32000,
       2,
       0,
       0,
       {-1536, 4, 511, 0, static_cast<int16_t>(static_cast<int16_t>(48000) * 4), 4, 511, 0},
       {-1536, 4, 511, 0, static_cast<int16_t>(static_cast<int16_t>(48000) * 4), 4, 512, 0}},
  };
  // In the last row the scale 32000 * 2 = 64000 is stored as -1536. The centre 48000 wraps to
  // -17536, and four times that, -70144, is stored as -4608.
  for (const Case& c : cases) {
    status.screen_offset_x() = c.shake_x;
    status.screen_offset_y() = c.shake_y;
    ctx.r4 = recomp::sign_extend32(0x10001);  // taken as s16: camera 1
    ctx.r5 = c.x;
    ctx.r6 = c.y;
    ctx.r7 = c.w;
    // The height is the fifth argument, so it goes on the stack, above the 16 bytes reserved for
    // the four register arguments.
    guest::store<int32_t>(rdram, kStackTop + 16, c.h);
    run(0x8002E314);  // camera_build_viewport
    EXPECT_EQ(viewport(1, 0x0A0), c.a) << c.x << " " << c.w;
    EXPECT_EQ(viewport(1, 0x0B0), c.b) << c.x << " " << c.w;
    EXPECT_EQ(at<int16_t>(1, 0x00A), c.w);
    EXPECT_EQ(at<int16_t>(1, 0x00C), c.h);
    EXPECT_EQ(at<int16_t>(1, 0x00E), c.x);
    EXPECT_EQ(at<int16_t>(1, 0x010), c.y);
  }
}

TEST_F(CameraSetupTest, RectangleReadersAndTheInsideTest) {
  camera_build_viewport(rdram, 3, 40, 30, 100, 50);
  camera_get_viewport(rdram, 3, kOut, kOut + 2, kOut + 4, kOut + 6);
  EXPECT_EQ(guest::load<int16_t>(rdram, kOut), 40);
  EXPECT_EQ(guest::load<int16_t>(rdram, kOut + 2), 30);
  EXPECT_EQ(guest::load<int16_t>(rdram, kOut + 4), 100);
  EXPECT_EQ(guest::load<int16_t>(rdram, kOut + 6), 50);
  // These outputs are full words, so their addresses are 4 bytes apart. The last two are the far
  // edges, 40 + 100 = 140 and 30 + 50 = 80, not the size.
  ctx.r4 = 3;
  ctx.r5 = recomp::sign_extend32(kOut + 8);
  ctx.r6 = recomp::sign_extend32(kOut + 12);
  ctx.r7 = recomp::sign_extend32(kOut + 16);
  guest::store<uint32_t>(rdram, kStackTop + 16, kOut + 20);
  run(0x8002E7CC);  // camera_get_viewport_bounds
  EXPECT_EQ(guest::load<int32_t>(rdram, kOut + 8), 40);
  EXPECT_EQ(guest::load<int32_t>(rdram, kOut + 12), 30);
  EXPECT_EQ(guest::load<int32_t>(rdram, kOut + 16), 140);
  EXPECT_EQ(guest::load<int32_t>(rdram, kOut + 20), 80);

  // Both edges belong to the rectangle: 140, 80 is inside, while 141 or 81 is one step out.
  struct Point {
    int32_t x, y, outside;
  } points[] = {{40, 30, 0}, {140, 80, 0}, {39, 50, 1}, {141, 50, 1}, {90, 29, 1}, {90, 81, 1}, {90, 55, 0}};
  for (const Point& p : points) {
    ctx.r4 = 3;
    ctx.r5 = p.x;
    ctx.r6 = p.y;
    EXPECT_EQ(static_cast<int32_t>(run(0x8002E754)), p.outside) << p.x << "," << p.y;
  }
}

// Entries take 140 bytes each from offset 0x214, so entry 1 starts at 0x2A0. The halfword at 0x212
// is the index of the top entry; it starts at -1, which puts the first push in entry 0.
TEST_F(CameraSetupTest, StackEntriesArePushedUpToFour) {
  init_all_cameras(rdram);
  for (uint32_t k = 0; k < 4; ++k) {
    ctx.r4 = 2;
    ctx.r5 = recomp::sign_extend32(0x80200000u + k);
    run(0x8002E82C);  // camera_push_stack_entry
    const addr_t entry = camera_address(2) + 0x214 + 140 * k;
    EXPECT_EQ(guest::load<int16_t>(rdram, entry), 0);
    EXPECT_EQ(guest::load<int16_t>(rdram, entry + 2), 1);
    EXPECT_EQ(guest::load<uint32_t>(rdram, entry + 0x0C), 0x80200000u + k);
    EXPECT_EQ(guest::load<uint32_t>(rdram, entry + 0x64), 0x80200000u + k);
    EXPECT_EQ(at<int16_t>(2, 0x212), static_cast<int16_t>(k));
  }
}

// Initialisation leaves all four slots in use, so the set-up call finds none free. For the stack,
// four pushes must succeed first; they run outside expect_parks because only the fifth is expected
// to park.
TEST_F(CameraSetupTest, AFifthCameraOrAFifthStackEntryHaltsTheCaller) {
  init_all_cameras(rdram);
  test_data::expect_parks(ctx, [&] {
    guest::Frame frame(rdram);
    camera_setup_free_slot(rdram, frame.alloc<CameraSetupParams>());
  });
  for (uint32_t k = 0; k < 4; ++k)
    camera_push_stack_entry(rdram, 0, k);
  test_data::expect_parks(ctx, [&] { camera_push_stack_entry(rdram, 0, 99); });
}

}  // namespace
}  // namespace camera_setup_test
}  // namespace game
