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

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "entities_models/entity_models.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/render_queue.h"
#include "game_data/shadows.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_9/room_draw_tasks.h"

namespace game {
namespace room_draw_tasks_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<RoomDrawTaskCopy>>;

// Host-side copy of a queued request's four fields, compared as a whole. Mode and distance are
// signed, so the negative values in the reflection tests compare as they are.
struct Request {
  int32_t render_mode, distance;
  uint32_t argument, draw_function;
  bool operator==(const Request&) const = default;
};
// Shared by the tests below and filled by push_stand_in. It is cleared before each case, so it
// holds only the requests of that case.
std::vector<Request> pushed;
// Takes the request's guest address from the first argument register and copies the fields out
// during the call, so a later write to the same guest memory can't change what was recorded.
void push_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const DrawQueueRequest request(rdram, static_cast<addr_t>(ctx->r4));
  pushed.push_back({request.render_mode(), request.distance(), request.argument(), request.draw_function()});
}

class RoomDrawTasks : public guest::testing::GuestTest {};

TEST_F(RoomDrawTasks, EveryCopyQueuesItsRoomsDrawFunctionEachTime) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::render_queue_push.address, push_stand_in);
    // The body is a template parameter of the lambda and can't be deduced from the arguments,
    // hence the explicit operator() calls below.
    const auto each_copy = [&]<auto Body>(Rows rows, int32_t mode) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      for (const auto& row : rows) {
        const std::string where = "section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections)) << where;
        pushed.clear();
        guest::call_copy<Body>(rdram, row.address);
        // The second call shows that a copy queues again on every run instead of only on its
        // first.
        guest::call_copy<Body>(rdram, row.address);
        const Request expected{mode, 0, 0, row.values.draw_function};
        // Built with parentheses, this is two equal requests; a missing, extra or differing one
        // fails the comparison.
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
// Records the id asked for and answers with the NPC's address, or 0 for no NPC. The cast to
// int32_t sign-extends the address when it is widened into the register, as a 32-bit value is held
// there.
void npc_stand_in(uint8_t*, recomp_context* ctx) {
  looked_up.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = npc_exists ? static_cast<int32_t>(kNpc) : 0;
}
// Keeps the camera index and the position's three floats as raw bits: after an integer first
// argument, floats travel in the integer registers.
void project_stand_in(uint8_t* rdram, recomp_context* ctx) {
  projected.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                       static_cast<uint32_t>(ctx->r7)});
  // Stack arguments start at offset 16, so offset 24 is the seventh argument: the pointer through
  // which the depth goes back. The two stack arguments before it are left alone.
  guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 24), kDepth);
}

TEST_F(RoomDrawTasks, EveryNpcReflectionCopyQueuesTheRoomsDrawAtTheNpcsMirrorImage) {
  EXPECT_CHILD_OK([&] {
    using recomp::overlays::replace_function;
    replace_function(call::render_queue_push.address, push_stand_in);
    replace_function(call::find_npc_by_id_or_null.address, npc_stand_in);
    replace_function(call::project_to_screen.address, project_stand_in);
    // The copies under test reach the player through this pointer, so the flags set below must go
    // into the record at kPlayer.
    guest::store<uint32_t>(rdram, kPlayerPointer, kPlayer);
    data::active_camera_index(rdram) = 2;
    const NpcRecord npc(rdram, kNpc);
    npc.pos().x() = 4.0f;
    npc.pos().y() = 5.0f;
    // A negative mode shows that the sign survives the way from the record into the request.
    npc.render_mode() = -3;
    const auto each_copy = [&]<auto Body>(Rows rows, int32_t id) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      for (const auto& row : rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
        // Bit 0 of the flags decides: 0x1 and 0x3 queue, 0x2 doesn't, and neither does 0x1 without
        // an NPC. The case with z = 0 checks the sign of the mirrored zero.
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
          // Expected in all four cases: the lookup takes place even when the player's flag is
          // clear, and only the projection and the push depend on it.
          EXPECT_EQ(looked_up, std::vector<int32_t>{id}) << where;
          const bool queued = (flags & 1) != 0 && exists;
          std::vector<std::array<uint32_t, 4>> want_projected;
          std::vector<Request> want_pushed;
          if (queued) {
            // Compared as bits, so z = 0 must arrive as -0.0, which an ordinary float comparison
            // would not tell from 0.0.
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

// The player's mirror hooks of the two rooms: while the player's reflection flag is set,
// the player's shadow's model marked mirrored and the room's draw queued at the player's
// mirror image (behind the wall or below the floor) with the player's own render mode
// and the player record as argument.
constexpr addr_t kShadow = 0x80383000, kShadowModel = 0x80384000;
// This test fills the player record at its fixed address and stores no pointer to it, unlike the
// NPC test above.
constexpr addr_t kPlayerRecord = 0x8010EFC8;
std::vector<int32_t> shadows_looked_up, models_looked_up;
// First step of the chain from player to model: shadow index 6 gives the shadow at kShadow, whose
// model field, 21, is then looked up by model_stand_in.
void shadow_stand_in(uint8_t*, recomp_context* ctx) {
  shadows_looked_up.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kShadow);
}
void model_stand_in(uint8_t*, recomp_context* ctx) {
  models_looked_up.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kShadowModel);
}

TEST_F(RoomDrawTasks, EveryPlayerMirrorCopyQueuesTheRoomsDrawAtThePlayersMirrorImage) {
  EXPECT_CHILD_OK([&] {
    using recomp::overlays::replace_function;
    replace_function(call::render_queue_push.address, push_stand_in);
    replace_function(call::project_to_screen.address, project_stand_in);
    replace_function(call::shadow_lookup.address, shadow_stand_in);
    replace_function(call::entity_model_lookup.address, model_stand_in);
    data::active_camera_index(rdram) = 1;
    const PlayerRecord player(rdram, kPlayerRecord);
    player.pos_x() = 3.0f;
    player.pos_y() = 0.0f;
    player.pos_z() = 10.0f;
    player.render_mode() = 0xF3;  // -13: sign-extended into the request
    player.shadow_index() = 6;
    Shadow(rdram, kShadow).model() = 21;
    // The mirrored argument is the position the projection must receive, which is where the wall
    // and floor copies differ.
    const auto each_copy = [&]<auto Body>(Rows rows, std::array<float, 3> mirrored) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      for (const auto& row : rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
        // Only bit 0 counts: 0x80000003 queues in spite of its other bits, the top one included,
        // and 0x2 does not.
        for (const uint32_t flags : {0x1u, 0x80000003u, 0x2u}) {
          const std::string where = "section " + std::to_string(row.section) + " flags " + std::to_string(flags);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          player.flags() = flags;
          // Reset for each case because a queued reflection changes the flags. Without it the last
          // case would start from 0x211 and not from the 0x11 it expects to find untouched.
          EntityModel(rdram, kShadowModel).flags() = 0x11;
          pushed.clear();
          projected.clear();
          shadows_looked_up.clear();
          models_looked_up.clear();
          guest::call_copy<Body>(rdram, row.address);
          const bool queued = (flags & 1) != 0;
          EXPECT_EQ(shadows_looked_up, queued ? std::vector<int32_t>{6} : std::vector<int32_t>{}) << where;
          EXPECT_EQ(models_looked_up, queued ? std::vector<int32_t>{21} : std::vector<int32_t>{}) << where;
          // Marking the model adds bit 0x200 and keeps the bits already there: 0x11 becomes 0x211.
          EXPECT_EQ(EntityModel(rdram, kShadowModel).flags(), queued ? 0x211u : 0x11u) << where;
          std::vector<std::array<uint32_t, 4>> want_projected;
          std::vector<Request> want_pushed;
          if (queued) {
            want_projected.push_back({1, std::bit_cast<uint32_t>(mirrored[0]), std::bit_cast<uint32_t>(mirrored[1]),
                                      std::bit_cast<uint32_t>(mirrored[2])});
            want_pushed.push_back({-13, -kDepth, kPlayerRecord, row.values.draw_function});
          }
          EXPECT_EQ(projected, want_projected) << where;
          EXPECT_EQ(pushed, want_pushed) << where;
        }
      }
    };
    // At z = 10, y = 0: the wall mirrors z to -10, the floor keeps z and mirrors y (to -0).
    each_copy.operator()<&queue_player_wall_reflection_task>(kQueuePlayerWallReflectionTaskCopies,
                                                             {3.0f, 0.0f, -10.0f});
    // The -0.0f matters: the positions are compared as bits, so a y left at plain 0.0 would fail.
    each_copy.operator()<&queue_player_floor_reflection_task>(kQueuePlayerFloorReflectionTaskCopies,
                                                              {3.0f, -0.0f, 10.0f});
  });
}

// The player's sprite drawn at an NPC: the NPC's facing brought up to date first, then
// slot 2 on the NPC's animation under the NPC's drawn yaw plus the camera's (not wrapped),
// 5/7 of the size, at the NPC.
std::vector<addr_t> facing_updated;
// Writes the yaw into the record and also returns it. The test itself never sets drawn_yaw, so the
// 90 in the expected turn shows that the facing was updated before the yaw was used.
void facing_stand_in(uint8_t* rdram, recomp_context* ctx) {
  facing_updated.push_back(static_cast<addr_t>(ctx->r4));
  NpcRecord(rdram, static_cast<addr_t>(ctx->r4)).drawn_yaw() = 90.0f;
  ctx->f0.fl = 90.0f;
}
std::vector<std::array<uint32_t, 4>> turns;
// Not a true rotation (0.5² + 0.75² is 0.8125, not 1). The two 0.75 entries differ in sign, so a
// transposed matrix would show up.
constexpr std::array<float, 16> kTurn = {0.5f, 0, -0.75f, 0, 0, 1, 0, 0, 0.75f, 0, 0.5f, 0, 0, 0, 0, 1};
// Records the angle and the axis, whose third part is the fifth argument, on the stack at 0x10.
// The output matrix in the first argument is filled with kTurn, so the later steps work on known
// numbers.
void turn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  turns.push_back({static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7),
                   guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 0x10)});
  for (uint32_t i = 0; i < 16; ++i)
    guest::store<float>(rdram, static_cast<addr_t>(ctx->r4) + 4 * i, kTurn[i]);
}
std::vector<std::array<uint32_t, 3>> animated;
void animate_stand_in(uint8_t*, recomp_context* ctx) {
  animated.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6)});
}
std::vector<std::array<uint32_t, 4>> rendered;
std::array<float, 16> rendered_matrix{};
// The matrix pointer is the fifth argument, on the stack. Its 16 floats are copied during the
// call, as the caller may reuse that memory afterwards.
void render_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const addr_t sp = static_cast<addr_t>(ctx->r29);
  rendered.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                      static_cast<uint32_t>(ctx->r7)});
  const addr_t matrix = guest::load<uint32_t>(rdram, sp + 0x10);
  for (uint32_t i = 0; i < 16; ++i)
    rendered_matrix[i] = guest::load<float>(rdram, matrix + 4 * i);
}

TEST_F(RoomDrawTasks, EveryNpcSpriteCopyDrawsThePlayersSpriteTurnedScaledAndMovedToTheNpc) {
  EXPECT_CHILD_OK([&] {
    using recomp::overlays::replace_function;
    replace_function(call::npc_compute_facing_yaw.address, facing_stand_in);
    replace_function(call::mtx_f_rotate_axis.address, turn_stand_in);
    replace_function(call::player_sprite_animate.address, animate_stand_in);
    replace_function(call::player_sprite_render.address, render_stand_in);
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kDrawPlayerSpriteAtNpcCopies);
    const NpcRecord npc(rdram, kNpc);
    npc.pos().x() = 8.0f;
    npc.pos().y() = -2.0f;
    npc.pos().z() = 30.0f;
    npc.animation() = 0x00090004;
    data::active_camera_index(rdram) = 3;
    cameras(rdram, 3).yaw() = 270.0f;
    for (const auto& row : kDrawPlayerSpriteAtNpcCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&draw_player_sprite_at_npc>(row, sections));
      facing_updated.clear();
      turns.clear();
      animated.clear();
      rendered.clear();
      guest::call_copy<&draw_player_sprite_at_npc>(rdram, row.address, npc);
      EXPECT_EQ(facing_updated, std::vector<addr_t>{kNpc}) << where;
      // 90 + 270: 360, passed on as it is.
      EXPECT_EQ(turns, (std::vector<std::array<uint32_t, 4>>{
                           {std::bit_cast<uint32_t>(360.0f), 0, std::bit_cast<uint32_t>(1.0f), 0}}))
          << where;
      // Slot 2, the NPC's whole animation word and a 1.0 passed as float bits.
      EXPECT_EQ(animated, (std::vector<std::array<uint32_t, 3>>{{2, 0x00090004, std::bit_cast<uint32_t>(1.0f)}}))
          << where;
      EXPECT_EQ(rendered, (std::vector<std::array<uint32_t, 4>>{{2, 0, 0, 0}})) << where;
      // The turn, scaled by 5/7 on every axis, then moved to the NPC.
      const float s = 5.0f / 7.0f;
      // The last row holds the move and is not scaled: x stays 8, where scaling after the move
      // would give about 5.71. Element 0 is 0.5 * 5/7, about 0.357.
      const std::array<float, 16> want = {0.5f * s,  0, -0.75f * s, 0, 0,    s,     0,     0,
                                          0.75f * s, 0, 0.5f * s,   0, 8.0f, -2.0f, 30.0f, 1};
      // Compared with a small rounding tolerance, since the products with 5/7 are not exact in
      // float.
      for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(rendered_matrix[i], want[i]) << where << " element " << i;
    }
  });
}

}  // namespace
}  // namespace room_draw_tasks_test
}  // namespace game
