// The depth-buffer visibility test: the answer over a depth pixel with known values,
// the copy commands it appends, and the slot, screen and camera edge cases.

#include "entities_models/depth_visibility.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/graphics.h"
#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "entities_models/models.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"

namespace game {
namespace depth_visibility_test {
namespace {

using gbi::Command;
using guest::addr_t;

// Guest addresses spaced so that the command list, the two output floats and the two 320 by 240
// buffers of 16-bit pixels (0x25800 bytes each) cannot run into each other.
constexpr addr_t kList = 0x80540000, kOut = 0x80550000, kDepth = 0x80400000, kFrame = 0x80200000;

// Gives every test a 320 by 240 camera with an identity projection, so a point's x and y map
// straight to pixels: screen x is (x + 1) * 160 and screen y is (1 - y) * 120. The tests write the
// copied depth into a slot themselves, since nothing here executes the appended commands.
class DepthVisibilityTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    test_data::install_game_status(rdram);
    general_heap_init(rdram);
    data::display_list_head(rdram) = kList;
    data::depth_buffer(rdram) = kDepth;
    data::drawn_frame_buffer(rdram) = kFrame;
    data::current_camera_id(rdram) = 1;
    const CameraRecord camera = cameras(rdram, 1);
    camera.screen_x() = 0;
    camera.screen_y() = 0;
    camera.screen_width() = 320;
    camera.screen_height() = 240;
    mtx_f_identity(rdram, camera.projection());
    // Exponent 1: ((m << 5) + 0x8000) >> 3.
    for (int32_t e = 0; e < 8; ++e) {
      // With the same entry for all eight exponents, a slot's value follows from this formula:
      // mantissa 1000 gives (32000 + 32768) >> 3 = 8096.
      depth_decode_table(rdram, e).shift() = 5;
      depth_decode_table(rdram, e).add() = 0x8000;
    }
    // Neither output can be -1 for a point on the screen, so a -1 that survives shows that a call
    // wrote nothing.
    guest::store<float>(rdram, kOut, -1.0f);
    guest::store<float>(rdram, kOut + 4, -1.0f);
  }

  int32_t test_point(float x, float y, float z, int32_t slot) {
    return is_point_visible(rdram, x, y, z, slot, kOut, kOut + 4);
  }
  // A display list command is two 32-bit words, hence the division by 8.
  uint32_t appended() const { return (data::display_list_head(rdram) - kList) / 8; }
};

// Screen (100.5, 10.5): x and y of the point through the identity projection.
constexpr float kX = 201.0f / 320.0f - 1.0f, kY = 1.0f - 21.0f / 240.0f;

TEST_F(DepthVisibilityTest, APointBehindTheStoredDepthIsHiddenAndOneInFrontIsVisible) {
  // Slot 2 holds exponent 1, mantissa 1000: depth 8096 of 32704.
  data::depth_copy_slots(rdram, 2) = static_cast<uint16_t>(1 << 13 | 1000 << 2);
  struct Case {
    float depth;
    int32_t visible;
  };
  // The stored depth is 8096 / 32704, about 0.2476. The last two cases, about 0.2446 and 0.2507,
  // bracket it closely, so a small error in the decoding would flip one of them.
  const Case cases[] = {{0.2f, 1}, {0.3f, 0}, {8000.0f / 32704.0f, 1}, {8200.0f / 32704.0f, 0}};
  for (const Case& c : cases) {
    // The depth from 0 to 1 is turned back into a projected z from -1 to 1, for example 0.2 into
    // -0.6.
    EXPECT_EQ(test_point(kX, kY, 2.0f * c.depth - 1.0f, 2), c.visible) << "depth " << c.depth;
    EXPECT_FLOAT_EQ(guest::load<float>(rdram, kOut), 100.0f);
    EXPECT_FLOAT_EQ(guest::load<float>(rdram, kOut + 4), 10.0f);
  }
}

TEST_F(DepthVisibilityTest, TheCopyOfTheDepthPixelIsAppendedAsItsCommands) {
  test_point(kX, kY, 0.0f, 2);
  // The words depend on the pixel, the slot and the buffers. 0x00401900 is the depth buffer plus
  // 10 rows of 640 bytes, 0x190 is x = 100 in quarter pixels, and 0x008 is slot 2 in the same
  // unit. The last words restore the drawn frame buffer and a scissor of 320 by 240 (0x500,
  // 0x3C0).
  const std::vector<Command> expected = {
      {0xE7000000, 0},          {0xFD10013F, 0x00401900}, {0xF5100200, 0x07000090}, {0xE6000000, 0},
      {0xF4190000, 0x0719C000}, {0xE7000000, 0},          {0xF5100200, 0x00000090}, {0xF2190000, 0x0019C000},
      {0xE7000000, 0},          {0xFF10013F, 0x80153380}, {0xE7000000, 0},          {0xE3000A01, 0},
      {0xE200001C, 0x0F0A4000}, {0xFCFFFFFF, 0xFFFCF279}, {0xE3001201, 0},          {0xE3000C00, 0},
      {0xD7000002, 0xFFFFFFFF}, {0xE3001001, 0},          {0xE3000D01, 0},          {0xE3000F00, 0},
      {0xED008000, 0x0000C004}, {0xE4010004, 0x00008000}, {0xE1000000, 0x0C800000}, {0xF1000000, 0x04000400},
      {0xE7000000, 0},          {0xFF10013F, 0x00200000}, {0xE7000000, 0},          {0xED000000, 0x005003C0}};
  std::vector<Command> list;
  // Reading up to the list head makes a surplus or a lacking command fail the comparison too.
  for (addr_t at = kList; at < data::display_list_head(rdram); at += 8)
    list.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
  EXPECT_EQ(list, expected);
}

TEST_F(DepthVisibilityTest, SlotsScreenEdgesAndTheCameraPlane) {
  // This call has to come first, because the -1 checked next lasts only until some call writes the
  // outputs.
  EXPECT_EQ(test_point(kX, kY, 0.0f, 16), 0);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, kOut), -1.0f) << "slot 16 writes nothing";
  EXPECT_EQ(appended(), 0u);

  // The sign is taken from the projected z itself: 0.5 is hidden and -1.5 is visible, and no slot
  // is read or filled.
  EXPECT_EQ(test_point(kX, kY, 0.5f, -1), 0) << "a negative slot: depth above 0 answers 0";
  EXPECT_EQ(test_point(kX, kY, -1.5f, -1), 1);
  EXPECT_EQ(appended(), 0u);

  // x = 319.9 on screen is copied, x = 320 is not (and answers by the depth's sign).
  data::depth_copy_slots(rdram, 0) = 0xFFFF;
  test_point(319.9f / 160.0f - 1.0f, kY, 0.0f, 0);
  EXPECT_EQ(appended(), 28u);
  // Rewinding the head makes the next count start from zero again.
  data::display_list_head(rdram) = kList;
  // x = 1 maps to 320, one past the last column. z is exactly 0 and the answer is 1, so only a z
  // above 0 counts as hidden here.
  EXPECT_EQ(test_point(1.0f, kY, 0.0f, 0), 1);
  EXPECT_EQ(appended(), 0u);

  // W = 0: visible at (0, 0).
  cameras(rdram, 1).projection().m(3, 3) = 0.0f;
  // In an identity matrix only m(3, 3) feeds W, so clearing it makes W zero and leaves nothing to
  // divide by.
  EXPECT_EQ(test_point(0.0f, 0.0f, 0.0f, 3), 1);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, kOut), 0.0f);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, kOut + 4), 0.0f);
}

TEST_F(DepthVisibilityTest, AModelsCentreIsTestedByItsId) {
  models_init(rdram);
  testing::host_store_fixed(rdram, fixed_identity_matrix.address, testing::host_identity());
  testing::TreeWriter tree(rdram, 0x80500000);
  model_tree_init_transforms(rdram, tree.group(1, {tree.shape()}), 0, 0);
  // z = 0.9 is depth 0.95, behind the 0.2476 stored in slot 5; the later z = -0.9 is depth 0.05,
  // in front of it. The centre is set by hand, so the answer does not depend on the shape's
  // vertices.
  model_lookup(rdram, 0).center().set(kX, kY, 0.9f);
  data::depth_copy_slots(rdram, 5) = static_cast<uint16_t>(1 << 13 | 1000 << 2);
  EXPECT_EQ(is_model_center_visible(rdram, 0, 5, kOut, kOut + 4), 0);
  model_lookup(rdram, 0).center().z() = -0.9f;
  EXPECT_EQ(is_model_center_visible(rdram, 0, 5, kOut, kOut + 4), 1);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, kOut), 100.0f);
}

}  // namespace
}  // namespace depth_visibility_test
}  // namespace game
