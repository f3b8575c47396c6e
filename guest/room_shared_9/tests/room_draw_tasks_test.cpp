// Room draw tasks: every copy called through the lookup with its section resident pushes
// one render request, {mode 45 or 13, distance 0, argument 0, its room's draw function},
// each time it runs; the NPC reflections queue the room's draw at an NPC's mirror image.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "boot_core/camera.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "entities_models/render_queue.h"
#include "game_states/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "player_movement/player_record.h"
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

// The NPC reflections: the NPC looked up by its id, its mirror image behind z = 0
// projected with the drawn camera, and the room's draw queued with the NPC's mode and the
// NPC as argument, while the player's reflection flag is set and the NPC exists.
constexpr addr_t kNpc = 0x80381000, kPlayerPointer = 0x800F7B30, kPlayer = 0x80382000;
constexpr int32_t kDepth = 7000;
std::vector<int32_t> looked_up;
bool npc_exists = true;
std::vector<std::array<uint32_t, 4>> projected;
void npc_stand_in(uint8_t*, recomp_context* ctx) {
  looked_up.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = npc_exists ? static_cast<int32_t>(kNpc) : 0;
}
void project_stand_in(uint8_t* rdram, recomp_context* ctx) {
  projected.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                       static_cast<uint32_t>(ctx->r7)});
  guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 24), kDepth);
}

TEST_F(RoomDrawTasks, EveryNpcReflectionCopyQueuesTheRoomsDrawAtTheNpcsMirrorImage) {
  EXPECT_CHILD_OK([&] {
    using recomp::overlays::replace_function;
    replace_function(call::render_queue_push.address, push_stand_in);
    replace_function(call::find_npc_by_id_or_null.address, npc_stand_in);
    replace_function(call::project_to_screen.address, project_stand_in);
    guest::store<uint32_t>(rdram, kPlayerPointer, kPlayer);
    active_camera_index(rdram) = 2;
    const NpcRecord npc(rdram, kNpc);
    npc.pos().x() = 4.0f;
    npc.pos().y() = 5.0f;
    npc.render_mode() = -3;
    const auto each_copy = [&]<auto Body>(Rows rows, int32_t id) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      for (const auto& row : rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
        for (const auto& [flags, exists, z] : {std::tuple{0x1u, true, 10.0f}, std::tuple{0x3u, true, 0.0f},
                                               std::tuple{0x2u, true, 10.0f}, std::tuple{0x1u, false, 10.0f}}) {
          const std::string where = "section " + std::to_string(row.section) + " flags " + std::to_string(flags) +
                                    (exists ? "" : " no NPC") + " z " + std::to_string(z);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          PlayerRecord(rdram, kPlayer).flags() = flags;
          npc_exists = exists;
          npc.pos().z() = z;
          pushed.clear();
          looked_up.clear();
          projected.clear();
          guest::call_copy<Body>(rdram, row.address);
          EXPECT_EQ(looked_up, std::vector<int32_t>{id}) << where;
          const bool queued = (flags & 1) != 0 && exists;
          std::vector<std::array<uint32_t, 4>> want_projected;
          std::vector<Request> want_pushed;
          if (queued) {
            want_projected.push_back(
                {2, std::bit_cast<uint32_t>(4.0f), std::bit_cast<uint32_t>(5.0f), std::bit_cast<uint32_t>(-z)});
            want_pushed.push_back({-3, -kDepth, kNpc, row.values.draw_function});
          }
          EXPECT_EQ(projected, want_projected) << where;
          EXPECT_EQ(pushed, want_pushed) << where;
        }
      }
    };
    each_copy.operator()<&queue_npc0_wall_reflection>(kQueueNpc0WallReflectionCopies, 0);
    each_copy.operator()<&queue_npc5_wall_reflection>(kQueueNpc5WallReflectionCopies, 5);
  });
}

}  // namespace
}  // namespace game
