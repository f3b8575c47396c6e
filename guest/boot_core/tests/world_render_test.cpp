// The world render: which cameras are drawn, the standard set-up's words, the passes
// and their order per kind of camera, and the billboard and viewport state it leaves.

#include "boot_core/world_render.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/game_data.h"
#include "call_log.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "guest/testing/guest_test.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"

namespace game {
namespace world_render_test {
namespace {

using guest::addr_t;
using Words = std::vector<uint32_t>;

constexpr addr_t kPool = 0x80164000;
// The list starts beyond the four cameras' projection slots, which run from kPool + 0x30 to kPool
// + 0x130, so captured commands and matrices do not overlap.
constexpr addr_t kList = kPool + 0x230;
constexpr addr_t kSetupRoutine = 0x80400000, kAfterRoutine = 0x80400100;
constexpr uint32_t kBuildMatrices = 0x80116698, kHooksWorld = 0x80123470, kQueueExecute = 0x8011D9B8,
                   kEntities = 0x8010FEB4, kModels = 0x80116B90, kPlayer = 0x800E1138, kNpcs = 0x8003A7F0,
                   kEffects = 0x80059EF4, kHudWorld = 0x801436B4, kItems = 0x80132E54;
// The addresses whose calls are logged. It is constexpr because it serves as a template argument,
// and it includes the two camera routines so that their place among the passes can be checked too.
constexpr std::array<uint32_t, 12> kPasses = {kBuildMatrices, kHooksWorld, kQueueExecute, kEntities,
                                              kModels,        kPlayer,     kNpcs,         kEffects,
                                              kHudWorld,      kItems,      kSetupRoutine, kAfterRoutine};

class WorldRenderTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    testing::log_calls_to<kPasses>();
    testing::call_log().clear();
    data::display_list_pool(rdram) = kPool;
    // A count other than zero shows that the billboard matrix is placed after the slots already
    // taken: it lands in slot 3 and the count becomes 4.
    data::matrix_slot_count(rdram) = 3;
    data::drawn_frame_buffer(rdram) = 0x80250000;
    // With all flags cleared, only the cameras a test configures through camera() are drawn.
    // Clearing both routine addresses selects the standard set-up and no after-draw call unless a
    // test asks for them.
    for (int32_t i = 0; i < 4; ++i) {
      const CameraRecord c = cameras(rdram, i);
      c.flags() = 0;
      c.setup_routine() = 0;
      c.after_draw_routine() = 0;
    }
  }

  // Rewinds the display list to kList, renders, and returns the words between there and the new
  // head. The call log is not cleared here, so a test that renders twice must clear it in between.
  Words render(int32_t which) {
    data::display_list_head(rdram) = kList;
    render_cameras(rdram, which);
    Words words;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    return words;
  }

  // Fills in a camera with recognisable values: 0x1234 should reappear in the perspective command,
  // and the identity projection should appear in the matrix slot. The viewport centre of 640 by
  // 480 is the base to which the screen offset is added.
  CameraRecord camera(int16_t index, uint16_t flags, int16_t x, int16_t y, int16_t width, int16_t height) {
    const CameraRecord c = cameras(rdram, index);
    c.flags() = flags;
    c.screen_x() = x;
    c.screen_y() = y;
    c.screen_width() = width;
    c.screen_height() = height;
    c.perspective_norm() = 0x1234;
    c.mode_yaw() = 90.0f;
    c.viewport().translation(0) = 640;
    c.viewport().translation(1) = 480;
    mtx_f_identity(rdram, c.projection());
    return c;
  }

  // An empty view until SetUp binds it to the status record installed in guest memory.
  GameStatusRecord status{nullptr, 0};
};

TEST_F(WorldRenderTest, APerspectiveCameraGetsTheStandardSetUpAndEveryPass) {
  // The rectangle overhangs the screen on every side. Its corners clamp to (0, 0) and (320, 240),
  // which in quarter pixels are 320 * 4 = 0x500 and 240 * 4 = 0x3C0, giving the scissor word
  // 0x005003C0.
  const CameraRecord c = camera(1, 0x0001, -10, -10, 400, 300);
  status.screen_offset_x() = -3;
  status.screen_offset_y() = 2;
  const Words words = render(0);
  // Projection slots are 64 bytes each and indexed by camera, so camera 1 uses the second one.
  const addr_t slot = kPool + 0x30 + 64;
  // Commands are pairs of words and the comparison is exact, so adding, dropping or reordering one
  // fails the test. The logged passes contribute no words of their own.
  const Words expected_setup = {0xDC080008, c.viewport().address(),
                                0xD9C0F9FB, 0,
                                0xD7000000, 0,
                                0xE3000A01, 0,
                                0xE3000800, 0,
                                0xED000000, 0x005003C0,  // the rectangle (-10, -10, 400, 300) clamped to the screen
                                0xE3000F00, 0,
                                0xE3001001, 0,
                                0xE3000D01, 0,
                                0xE3000C00, 0x00080000,
                                0xE3001201, 0x00002000,
                                0xE3001402, 0x00000C00,
                                0xFCFFFFFF, 0xFFFE793C,
                                0xE3001700, 0,
                                0xE2001E01, 0,
                                0xE200001C, 0x0F0A4000,
                                0xE3001801, 0x000000C0,
                                0xDB040004, 2,
                                0xDB04000C, 2,
                                0xDB040014, 0xFFFE,
                                0xDB04001C, 0xFFFE,
                                0xFF10013F, 0x00250000,
                                0xE7000000, 0,
                                0xDB0E0000, 0x1234,
                                0xDA380007, slot,
                                0xE7000000, 0,
                                0xFF10013F, 0x00250000,
                                0xE7000000, 0};
  EXPECT_EQ(words, expected_setup);
  // The matrices are built before any pass draws, and the order of the passes is part of the
  // check. The item pass is absent here; the second test sees it when rendering with 1.
  EXPECT_EQ(testing::logged_addresses(), (std::vector<uint32_t>{kBuildMatrices, kEntities, kModels, kPlayer, kNpcs,
                                                                kHooksWorld, kEffects, kQueueExecute, kHudWorld}));
  EXPECT_EQ(data::active_camera_index(rdram), 1);
  // The billboard matrix took the next slot; viewport B is A moved by the screen offset.
  EXPECT_EQ(c.billboard_matrix(), kPool + 0x11630 + 3 * 64);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  // The offsets are added unscaled: 640 - 3 = 637 and 480 + 2 = 482.
  EXPECT_EQ(c.shaken_viewport().translation(0), 637);
  EXPECT_EQ(c.shaken_viewport().translation(1), 482);
  // The projection slot holds the camera's matrix in fixed point: identity.
  EXPECT_EQ(guest::load<uint32_t>(rdram, slot), 0x00010000u);
}

TEST_F(WorldRenderTest, CamerasAreChosenByTheirFlagsAndTheirKind) {
  camera(0, 0x0003, 0, 0, 320, 240);    // disabled
  camera(2, 0x0081, 0, 0, 320, 240);    // not drawn
  camera(1, 0x0611, 40, 20, 240, 200);  // orthographic, skips entities and models anyway
  camera(3, 0x0001, 0, 0, 320, 240);
  // Of the four cameras only camera 1 is drawn. Camera 3 is enabled as well, but render(0) leaves
  // it for render(1).
  const Words first = render(0);
  EXPECT_EQ(testing::logged_addresses(), (std::vector<uint32_t>{kBuildMatrices, kHooksWorld, kQueueExecute}));
  // The scissor is the sixth command, hence words 10 and 11: 40 * 4 = 0xA0, 20 * 4 = 0x50, 280 * 4
  // = 0x460 and 220 * 4 = 0x370. A command inserted before it would shift these indices.
  EXPECT_EQ(first[10], 0xED0A0050u);  // scissor from (40, 20) to (280, 220) in quarter pixels
  EXPECT_EQ(first[11], 0x00460370u);
  for (size_t i = 0; i + 1 < first.size(); i += 2)
    EXPECT_NE(first[i], 0xDB0E0000u);  // no perspective normalisation

  // Camera 3 drawn as a perspective camera gets the screen's orthographic projection.
  testing::call_log().clear();
  const Words last = render(1);
  EXPECT_EQ(testing::logged_addresses(), (std::vector<uint32_t>{kHudWorld, kItems}));
  const addr_t slot = kPool + 0x30 + 3 * 64;
  int loads = 0;
  // Stepping by two looks at command words only, so an operand with the same value is not counted.
  // The slot address must match as well.
  for (size_t i = 0; i + 1 < last.size(); i += 2)
    loads += last[i] == 0xDA380007u && last[i + 1] == slot ? 1 : 0;
  EXPECT_EQ(loads, 2);
  // camera() stored an identity matrix, so 2 / 320 here shows that the render overwrote the
  // camera's own projection.
  EXPECT_EQ(cameras(rdram, 3).projection().m(0, 0), 2.0f / 320.0f);
}

TEST_F(WorldRenderTest, ASetUpRoutineReplacesTheStandardSetUpAndTheAfterRoutineRuns) {
  const CameraRecord c = camera(0, 0x0001, 0, 0, 320, 240);
  c.setup_routine() = kSetupRoutine;
  c.after_draw_routine() = kAfterRoutine;
  const Words words = render(0);
  // Only the closing six words of the standard sequence remain: the viewport, scissor, mode and
  // projection commands are all left to the camera's routine, which is merely logged here and
  // writes nothing.
  EXPECT_EQ(words, (Words{0xE7000000, 0, 0xFF10013F, 0x00250000, 0xE7000000, 0}));
  const auto& log = testing::call_log();
  // The nine calls of a plain perspective camera plus the two routines. The size is asserted first
  // because the indexing below relies on it.
  ASSERT_EQ(log.size(), 11u);
  // The set-up routine comes straight after the matrices are built and before any other pass, and
  // it receives the camera's address as its first argument.
  EXPECT_EQ(log[1].address, kSetupRoutine);
  EXPECT_EQ(log[1].a0, c.address());
  EXPECT_EQ(log.back().address, kAfterRoutine);
  EXPECT_EQ(log.back().a0, c.address());
  // The billboard matrix is still allocated when a routine replaces the standard set-up.
  EXPECT_EQ(c.billboard_matrix(), kPool + 0x11630 + 3 * 64);
}

}  // namespace
}  // namespace world_render_test
}  // namespace game
