// Task submission: the fields each submission fills, the drawn buffer that moves on
// with a frame's last task, and the ring of ten records.

#include "boot_core/graphics.h"

#include <gtest/gtest.h>

#include "data/boot_core.h"
#include "guest/testing/guest_test.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"
#include "task_ring.h"
#include "zuvududezi/message_queue.h"

namespace game {
namespace graphics_test {
namespace {

using guest::addr_t;

constexpr addr_t kList = 0x80300000;
constexpr addr_t kBuffers = 0x80310000;
constexpr addr_t kMicrocode = 0x80320000;

class GraphicsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    testing::install_task_ring(rdram);
    for (addr_t i = 0; i < 3; ++i)
      guest::store<uint32_t>(rdram, kBuffers + 4 * i, 0x80400000 + 0x30000 * i);
    data::frame_buffer_list(rdram) = kBuffers;
    data::frame_buffer_count(rdram) = 3;
    data::frame_buffer_index(rdram) = 2;
    data::drawn_frame_buffer(rdram) = 0x80460000;
    data::microcode_table(rdram) = kMicrocode;
    for (addr_t i = 0; i < 4; ++i)
      guest::store<uint32_t>(rdram, kMicrocode + 4 * i, 0x80001000 + 0x100 * i);
  }

  // Takes the record the scheduler's graphics queue received.
  GfxTaskRecord sent() {
    const addr_t slot = 0x80330000;
    EXPECT_EQ(zuvududezi::guest_queue_receive(rdram, scheduler(rdram).gfx_queue(), slot, 0), 0);
    return GfxTaskRecord(rdram, guest::load<uint32_t>(rdram, slot));
  }
};

TEST_F(GraphicsTest, AFrameEndSubmissionFillsItsRecordAndMovesDrawingOn) {
  gfx_submit_task(rdram, kList, 0x1238, 1, kSubmitFrameEnd);
  const GfxTaskRecord t = sent();
  EXPECT_EQ(t.address(), data::kGfxTaskRing);
  EXPECT_EQ(t.task().flags(), 4u);
  EXPECT_EQ(t.scheduler_flags(), 1u);
  EXPECT_EQ(t.task().data(), kList);
  EXPECT_EQ(t.task().data_size(), 0x1238u);
  EXPECT_EQ(t.task().microcode(), 0x80001200u);
  EXPECT_EQ(t.task().microcode_data(), 0x80001300u);
  EXPECT_EQ(t.frame_buffer(), 0x80460000u);  // the buffer drawn before the move
  EXPECT_EQ(t.reply_message(), gfx_reply_frame_end(rdram).address());
  EXPECT_EQ(data::frame_buffer_index(rdram), 0u);  // 2 -> 0 with three buffers
  EXPECT_EQ(data::drawn_frame_buffer(rdram), 0x80400000u);
  EXPECT_EQ(data::gfx_tasks_in_flight(rdram), 1);
  EXPECT_EQ(data::gfx_next_task(rdram), data::kGfxTaskRing + 88);

  // The next submission after one with RSP flag 0x4 in its halfword gets RSP flag 0x2.
  gfx_submit_task(rdram, kList, 8, 0, 0x00000004);
  EXPECT_EQ(sent().task().flags(), 0u);
  gfx_submit_task(rdram, kList, 8, 0, 0);
  const GfxTaskRecord third = sent();
  EXPECT_EQ(third.task().flags(), 2u);
  EXPECT_EQ(third.reply_message(), gfx_reply_ordinary(rdram).address());
  EXPECT_EQ(data::frame_buffer_index(rdram), 0u);
  EXPECT_EQ(data::gfx_tasks_in_flight(rdram), 3);
}

TEST_F(GraphicsTest, TheEleventhSubmissionReusesTheFirstRecord) {
  for (int i = 0; i < 11; ++i) {
    gfx_submit_task(rdram, kList + 8 * static_cast<addr_t>(i), 8, 0, 0);
    const GfxTaskRecord t = sent();
    EXPECT_EQ(t.address(), data::kGfxTaskRing + 88 * static_cast<addr_t>(i % 10));
  }
}

}  // namespace
}  // namespace graphics_test
}  // namespace game
