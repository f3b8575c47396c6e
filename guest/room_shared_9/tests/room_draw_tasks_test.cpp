// Room draw tasks: every copy called through the lookup with its section resident pushes
// one render request, {mode 45 or 13, distance 0, argument 0, its room's draw function},
// each time it runs.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "entities_models/render_queue.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_9/room_draw_tasks.h"

namespace game {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<RoomDrawTaskCopy>>;

struct Request {
  int32_t render_mode, distance;
  uint32_t argument, draw_function;
  bool operator==(const Request&) const = default;
};
std::vector<Request> pushed;
void push_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const DrawQueueRequest request(rdram, static_cast<addr_t>(ctx->r4));
  pushed.push_back({request.render_mode(), request.distance(), request.argument(), request.draw_function()});
}

class RoomDrawTasks : public guest::testing::GuestTest {};

TEST_F(RoomDrawTasks, EveryCopyQueuesItsRoomsDrawFunctionEachTime) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::render_queue_push.address, push_stand_in);
    const auto each_copy = [&]<auto Body>(Rows rows, int32_t mode) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      for (const auto& row : rows) {
        const std::string where = "section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections)) << where;
        pushed.clear();
        guest::call_copy<Body>(rdram, row.address);
        guest::call_copy<Body>(rdram, row.address);
        const Request expected{mode, 0, 0, row.values.draw_function};
        EXPECT_EQ(pushed, std::vector<Request>(2, expected)) << where;
      }
    };
    each_copy.operator()<&queue_room_draw_task>(kQueueRoomDrawTaskCopies, 45);
    each_copy.operator()<&queue_room_draw_task_mode13>(kQueueRoomDrawTaskMode13Copies, 13);
  });
}

}  // namespace
}  // namespace game
