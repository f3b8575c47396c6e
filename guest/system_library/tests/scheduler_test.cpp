// The scheduler's client list and broadcasts, and the frame-buffer list's set-up, on
// one thread: retraces are posted by the test.

#include "system_library/scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "guest/testing/guest_test.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"
#include "zuvududezi/message_queue.h"

namespace game {
namespace scheduler_test {
namespace {

using guest::addr_t;

constexpr addr_t kClients = 0x80300000;
constexpr addr_t kQueues = 0x80310000;

addr_t queue(int i) { return kQueues + 0x100 * static_cast<addr_t>(i); }

class SchedulerTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    scheduler(rdram).clients() = 0;
    scheduler(rdram).retrace_message().type() = kSchedRetrace;
    scheduler(rdram).pre_reset_message().type() = kSchedPreReset;
    data::sched_reset_state(rdram) = 0;
    for (int i = 0; i < 4; ++i)
      call::osCreateMessageQueue_recomp(rdram, queue(i), queue(i) + 0x20, 8);
  }

  SchedulerClient client(int i) { return SchedulerClient(rdram, kClients + 0x10 * static_cast<addr_t>(i)); }

  // The messages waiting in a queue, taken.
  std::vector<uint32_t> taken(int i) {
    std::vector<uint32_t> messages;
    while (zuvududezi::guest_queue_receive(rdram, queue(i), 0x80320000, 0) == 0)
      messages.push_back(guest::load<uint32_t>(rdram, 0x80320000));
    return messages;
  }
};

TEST_F(SchedulerTest, BroadcastsReachTheClientsWhoseMaskMatches) {
  sched_register_client(rdram, client(0), queue(0), kSchedRetrace);
  sched_register_client(rdram, client(1), queue(1), kSchedPreReset);
  sched_register_client(rdram, client(2), queue(2), kSchedRetrace | kSchedPreReset);
  sched_register_client(rdram, client(3), queue(3), 0);
  EXPECT_EQ(scheduler(rdram).clients(), client(3).address());  // linked at the head

  const SchedulerRecord s = scheduler(rdram);
  sched_broadcast(rdram, s.retrace_message());
  sched_broadcast(rdram, s.pre_reset_message());
  EXPECT_EQ(taken(0), (std::vector<uint32_t>{s.retrace_message().address()}));
  EXPECT_EQ(taken(1), (std::vector<uint32_t>{s.pre_reset_message().address()}));
  EXPECT_EQ(taken(2), (std::vector<uint32_t>{s.retrace_message().address(), s.pre_reset_message().address()}));
  EXPECT_TRUE(taken(3).empty());

  // A mask of 0 stays listed; setting 1 brings the retraces back. Unlisting a record
  // that is not in the list changes nothing.
  sched_set_client_mask(rdram, client(3), kSchedRetrace);
  sched_unregister_client(rdram, client(0));
  sched_unregister_client(rdram, SchedulerClient(rdram, 0x80330000));
  sched_broadcast(rdram, s.retrace_message());
  EXPECT_TRUE(taken(0).empty());
  EXPECT_EQ(taken(2).size(), 1u);
  EXPECT_EQ(taken(3).size(), 1u);

  // A full queue loses the message instead of blocking.
  for (int i = 0; i < 10; ++i)
    sched_broadcast(rdram, s.retrace_message());
  EXPECT_EQ(taken(3).size(), 8u);
}

TEST_F(SchedulerTest, AClientAskingForPreResetAfterItArrivedGetsItAtOnce) {
  data::sched_reset_state(rdram) = 1;
  sched_register_client(rdram, client(0), queue(0), kSchedRetrace);
  sched_register_client(rdram, client(1), queue(1), kSchedPreReset);
  EXPECT_TRUE(taken(0).empty());
  EXPECT_EQ(taken(1), (std::vector<uint32_t>{scheduler(rdram).pre_reset_message().address()}));
}

// The video interface as the frame-buffer switch sees it: the buffer shown, and the one
// a swap made will show from the retrace `swap_shown_at` on (counted from 1). A retrace
// message already on its way when the swap was made is the first, and shows nothing new.
struct Screen {
  uint32_t shown = 0;
  uint32_t next = 0;
  int swap_shown_at = 1;
  int retraces = 0;
} screen;
void fake_current_framebuffer(uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<int32_t>(screen.shown); }
void fake_next_framebuffer(uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<int32_t>(screen.next); }
// A retrace arrives at once for every wait on an empty queue.
void fake_receive(uint8_t* rdram, recomp_context* ctx) {
  const auto q = static_cast<uint32_t>(ctx->r4), out = static_cast<uint32_t>(ctx->r5);
  if (zuvududezi::guest_queue_receive(rdram, q, out, 0) != 0) {
    if (out != 0)
      guest::store<uint32_t>(rdram, out, 0);
    if (++screen.retraces >= screen.swap_shown_at)
      screen.shown = screen.next;
  }
  ctx->r2 = 0;
}

TEST_F(SchedulerTest, TheFrameBufferListStartsAtTheFirstBufferNotShown) {
  recomp::overlays::replace_function(call::osViGetCurrentFramebuffer_recomp.address, fake_current_framebuffer);
  recomp::overlays::replace_function(call::osViGetNextFramebuffer_recomp.address, fake_next_framebuffer);
  recomp::overlays::replace_function(call::osReceiveMessage_recomp.address, fake_receive);
  data::gfx_tasks_in_flight(rdram) = 0;
  const addr_t list = 0x80340000;
  struct Case {
    std::vector<uint32_t> buffers;
    uint32_t shown, next;
    int swap_shown_at;
    uint32_t index;
    uint8_t scheduler_count;
    int retraces;
  } cases[] = {
      {{0x80100000, 0x80100000, 0x80100000}, 0, 0, 1, 0, 1, 1},  // one physical buffer: no waiting
      {{0x80100000, 0x80200000}, 0x80100000, 0x80100000, 1, 1, 2, 1},
      {{0x80100000, 0x80200000, 0x80300000}, 0x80300000, 0x80300000, 1, 0, 3, 1},
      {{0x80100000, 0x80100000, 0x80200000}, 0x80100000, 0x80100000, 1, 2, 3, 1},
      {{0x80100000}, 0x80100000, 0x80100000, 1, 0, 1, 1},
      // A swap to a buffer of the list is on its way: the switch draws next into one the
      // screen does not show once that swap is on the screen, however many retraces that
      // takes.
      {{0x80100000, 0x80200000}, 0x80300000, 0x80100000, 1, 1, 2, 1},
      {{0x80100000, 0x80200000}, 0x80300000, 0x80100000, 2, 1, 2, 2},
      {{0x80200000, 0x80100000, 0x80300000}, 0x80100000, 0x80200000, 3, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.buffers.size() << " buffers, next 0x" << std::hex << c.next);
    for (size_t i = 0; i < c.buffers.size(); ++i)
      guest::store<uint32_t>(rdram, list + 4 * static_cast<addr_t>(i), c.buffers[i]);
    screen = {c.shown, c.next, c.swap_shown_at, 0};
    gfx_set_frame_buffers(rdram, list, static_cast<uint32_t>(c.buffers.size()));
    EXPECT_EQ(data::frame_buffer_index(rdram), c.index);
    EXPECT_EQ(data::drawn_frame_buffer(rdram), c.buffers[c.index]);
    EXPECT_EQ(scheduler(rdram).frame_buffer_count(), c.scheduler_count);
    EXPECT_EQ(screen.retraces, c.retraces);
    EXPECT_EQ(scheduler(rdram).clients(), 0u);  // the retrace wait's client is gone again
  }
}

}  // namespace
}  // namespace scheduler_test
}  // namespace game
