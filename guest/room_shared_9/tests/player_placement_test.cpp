// Player and partner placement: every placement run by a script through the lookup with
// its section resident; the player record and the partner read back where the game keeps
// them, the floor probe and the action change seen by stand-ins at their addresses.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boot_core/trigonometry.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "player_data/partner_follow.h"
#include "player_data/partner_npc.h"
#include "room_shared_9/player_placement.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace player_placement_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kPartner = 0x80450000, kSegment = 0x80450400, kArray = 0x80450500;

addr_t partner_found = kPartner;
std::vector<int32_t> npc_lookups, actions;
struct Probe {
  uint32_t mask;
  float x, y, z, length;
};
std::vector<Probe> probes;
bool floor_found = true;

void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  npc_lookups.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(partner_found);
}
void change_action_stand_in(uint8_t*, recomp_context* ctx) { actions.push_back(static_cast<int32_t>(ctx->r4)); }
// A floor at height 7.5 below any probe, or none.
void floor_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto at = [&](gpr r) { return static_cast<addr_t>(r); };
  const addr_t length = guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 16);
  probes.push_back({static_cast<uint32_t>(ctx->r4), guest::load<float>(rdram, at(ctx->r5)),
                    guest::load<float>(rdram, at(ctx->r6)), guest::load<float>(rdram, at(ctx->r7)),
                    guest::load<float>(rdram, length)});
  if (floor_found)
    guest::store<float>(rdram, at(ctx->r6), 7.5f);
  ctx->r2 = floor_found ? 1 : 0;
}

class PlayerPlacement : public ScriptTest {
 protected:
  void stand_in() {
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, find_npc_stand_in);
    recomp::overlays::replace_function(call::player_change_action.address, change_action_stand_in);
    recomp::overlays::replace_function(call::test_floor_two_rays.address, floor_stand_in);
    npc_lookups.clear();
    actions.clear();
    probes.clear();
  }
  PlayerRecord player() { return player_record(rdram); }
  Vec3f partner() { return NpcRecord(rdram, kPartner).pos(); }
  // Runs the copy with `args` after setting the local words given, the script's array
  // word 0 naming the segment.
  ScriptInstance run(const guest::CopyRow<guest::NoCopyValues>& row, const std::vector<std::pair<int, int32_t>>& locals,
                     std::vector<int32_t> args = {}) {
    Bytecode code = bytecode();
    for (const auto& [word, value] : locals)
      code.op(op::ASSIGN, LW(word), value);
    if (args.empty())
      code.op(op::CALL_NATIVE, ADDR(row.address));
    else
      code.op(op::CALL_NATIVE, ADDR(row.address), args[0]);
    const ScriptInstance script = start(code.op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
    guest::store<uint32_t>(rdram, kArray, kSegment);
    script.arrayAddress() = kArray;
    frames(1);
    EXPECT_EQ(script.localWords(8), 7) << "returned 2";
    return script;
  }
  void segment(float x0, float y0, float z0, float x1, float y1, float z1) {
    const float v[] = {x0, y0, z0, x1, y1, z1};
    for (addr_t i = 0; i < 6; ++i)
      guest::store<float>(rdram, kSegment + 4 * i, v[i]);
  }
};

TEST_F(PlayerPlacement, TheSegmentCarriesThePlayerAndThePartner) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(Rows(kMovePlayerAlongSegmentCopies));
    for (const auto& row : kMovePlayerAlongSegmentCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&MovePlayerAlongSegment>(row, sections));
      segment(0, 0, 0, 100, 0, -50);
      partner_found = kPartner;
      partner().set(-1, -1, -1);
      npc_lookups.clear();
      ScriptInstance script = run(row, {{0, 500}, {2, 10}, {3, 20}, {4, 30}}, {0});
      EXPECT_EQ(script.localWords(5), 50) << where;
      EXPECT_EQ(script.localWords(6), 0) << where;
      EXPECT_EQ(script.localWords(7), -25) << where;
      EXPECT_EQ(player().pos_x(), 60.0f) << where;
      EXPECT_EQ(player().pos_y(), 20.0f) << where;
      EXPECT_EQ(player().pos_z(), 5.0f) << where;
      EXPECT_EQ(player().facing_heading(), angle_to_point(rdram, 0, 0, 100, -50)) << where;
      EXPECT_NE(player().facing_heading(), angle_to_point(rdram, 0, 100, 0, -50)) << where;  // x and z in order
      EXPECT_EQ(npc_lookups, std::vector<int32_t>{-4}) << where;
      EXPECT_EQ(partner().x(), 60.0f);
      EXPECT_EQ(partner().y(), 10.0f);
      EXPECT_EQ(partner().z(), 0.0f);
      reset_game_state();
    }
    const auto& row = kMovePlayerAlongSegmentCopies[0];
    // An offset of -0.9 is truncated to 0; any mode but 0 leaves the player and partner.
    segment(0, 0, 0, -9, 19, 1000);
    player().pos_x() = 3.0f;
    npc_lookups.clear();
    ScriptInstance script = run(row, {{0, 100}}, {1});
    EXPECT_EQ(script.localWords(5), 0);
    EXPECT_EQ(script.localWords(6), 1);
    EXPECT_EQ(script.localWords(7), 100);
    EXPECT_EQ(player().pos_x(), 3.0f);
    EXPECT_TRUE(npc_lookups.empty());
    reset_game_state();
    // Without a partner the player is still placed.
    partner_found = 0;
    segment(0, 0, 0, 10, 0, 0);
    run(row, {{0, 1000}, {2, 1}, {3, 2}, {4, 3}}, {0});
    EXPECT_EQ(player().pos_x(), 11.0f);
    EXPECT_EQ(player().pos_z(), 3.0f);
  });
}

TEST_F(PlayerPlacement, SnappingProbesFromTenAboveAndKeepsXAndZ) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = guest::testing::bind_copy_sections(Rows(kSnapPlayerToFloorCopies));
    for (const auto& row : kSnapPlayerToFloorCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SnapPlayerToFloor>(row, sections));
      for (const bool on_z : {false, true}) {
        for (const bool found : {true, false}) {
          floor_found = found;
          probes.clear();
          player().pos_x() = 1.0f;
          player().pos_y() = 50.0f;
          player().pos_z() = 2.0f;
          run(row, {{0, 33}, {5, on_z ? 1 : 0}});
          const float x = on_z ? 1.0f : 33.0f, z = on_z ? 33.0f : 2.0f;
          ASSERT_EQ(probes.size(), 1u) << where;
          EXPECT_EQ(probes[0].mask, 0u);
          EXPECT_EQ(probes[0].x, x);
          EXPECT_EQ(probes[0].y, 60.0f);
          EXPECT_EQ(probes[0].z, z);
          EXPECT_EQ(probes[0].length, 40.0f);
          EXPECT_EQ(player().pos_x(), x) << where;
          EXPECT_EQ(player().pos_y(), found ? 7.5f : 60.0f) << where;  // 10 higher without a floor
          EXPECT_EQ(player().pos_z(), z) << where;
          reset_game_state();
        }
      }
    }
  });
}

TEST_F(PlayerPlacement, PushingAColliderCountsOnlyUnhinderedMoves) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    struct Case {
      const char* what;
      int16_t pushing;
      int32_t collider;
      int8_t action;
      uint8_t lock;
      uint32_t flags2;
      int32_t result;
      bool stopped;
    };
    const Case cases[] = {
        {"pushing another wall", 5, 7, 20, 0, 0, 0, true}, {"standing at the wall", 7, 7, 0, 0, 0, 0, false},
        {"locked at the wall", 7, 7, 1, 1, 0, 0, true},    {"walking into it", 7, 7, 1, 0, 0, 1, false},
        {"running into it", 7, 7, 2, 0, 0, 1, false},      {"pushing it", 7, 7, 20, 0, 0, 1, false},
        {"running, carrying", 7, 7, 2, 0, 0x1, 0, false},  {"walking elsewhere", 5, 7, 1, 0, 0, 0, false},
    };
    const auto sections = guest::testing::bind_copy_sections(Rows(kTestPlayerPushingColliderCopies));
    for (const auto& row : kTestPlayerPushingColliderCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&TestPlayerPushingCollider>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::string(c.what) + " in section " + std::to_string(row.section);
        actions.clear();
        player_contact(rdram).pushing_wall() = c.pushing;
        player().action_state() = c.action;
        player().action_lock_count() = 0;
        player().input_lock_count() = c.lock;
        player().flags2() = c.flags2;
        const ScriptInstance script = run(row, {{0, 9}}, {c.collider});
        EXPECT_EQ(script.localWords(0), c.result) << where;
        EXPECT_EQ(actions, c.stopped ? std::vector<int32_t>{0} : std::vector<int32_t>{}) << where;
        reset_game_state();
      }
    }
  });
}

std::vector<addr_t> trails_reset;
void trail_stand_in(uint8_t*, recomp_context* ctx) { trails_reset.push_back(static_cast<addr_t>(ctx->r4)); }

// Each copy waits three calls on its own room word, then points the partner's follow at
// the player (truncated), turns partner and player to 90 and goes on; without a partner
// out only the follow and the player are set; a counter outside 0..3 never lets go.
TEST_F(PlayerPlacement, RestartingThePartnerWaitsThreeCallsOnItsRoomsCounter) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::partner_reset_follow_trail.address, trail_stand_in);
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<PartnerRestartCopy>>(kRestartPartnerFollowCopies));
    for (const auto& row : kRestartPartnerFollowCopies) {
      for (const addr_t partner : {kPartner, addr_t{0}}) {
        const std::string where = "section " + std::to_string(row.section) + (partner ? "" : " without a partner");
        ASSERT_TRUE(guest::testing::expect_copy_entry<&RestartPartnerFollow>(row, sections)) << where;
        const addr_t counter = row.values.counter_word;
        // Every counter of the room starts at 0; the copy counts on its own.
        for (const auto& other : kRestartPartnerFollowCopies)
          if (other.section == row.section) {
            guest::store<int32_t>(rdram, other.values.counter_word, 0);
          }
        data::partner_npc(rdram) = partner;
        NpcRecord(rdram, kPartner).yaw() = 0.0f;
        player().pos_x() = -12.75f;
        player().pos_z() = 30.5f;
        player().facing_heading() = player().yaw() = player().sprite_rotation() = 45.0f;
        data::partner_target_x(rdram) = data::partner_target_z(rdram) = 99;
        data::partner_follow_substate(rdram) = 4;
        trails_reset.clear();
        const ScriptInstance script = start(
            bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
        for (int32_t call = 1; call <= 3; ++call) {
          frames(1);
          EXPECT_EQ(guest::load<int32_t>(rdram, counter), call) << where;
          EXPECT_NE(script.localWords(8), 7) << where << ": waits at call " << call;
        }
        EXPECT_EQ(data::partner_follow_substate(rdram), 4) << where << ": nothing set while waiting";
        frames(1);
        EXPECT_EQ(script.localWords(8), 7) << where << ": the fourth call goes on";
        EXPECT_EQ(guest::load<int32_t>(rdram, counter), 3) << where;
        for (const auto& other : kRestartPartnerFollowCopies)
          if (other.section == row.section && other.address != row.address) {
            EXPECT_EQ(guest::load<int32_t>(rdram, other.values.counter_word), 0) << where;
          }
        EXPECT_EQ(data::partner_target_x(rdram), -12) << where;
        EXPECT_EQ(data::partner_target_z(rdram), 30) << where;
        EXPECT_EQ(data::partner_follow_substate(rdram), 0) << where;
        EXPECT_EQ(trails_reset, partner ? std::vector<addr_t>{kPartner} : std::vector<addr_t>{}) << where;
        EXPECT_EQ(NpcRecord(rdram, kPartner).yaw(), partner ? 90.0f : 0.0f) << where;
        EXPECT_EQ(player().facing_heading(), 90.0f) << where;
        EXPECT_EQ(player().yaw(), 90.0f) << where;
        EXPECT_EQ(player().sprite_rotation(), 0.0f) << where;
        reset_game_state();  // the script ends with the room
      }
    }
    // A counter the room set outside the wait stays, and the script never goes on.
    const auto& row = kRestartPartnerFollowCopies[0];
    for (const int32_t stuck : {-1, 4}) {
      guest::store<int32_t>(rdram, row.values.counter_word, stuck);
      const ScriptInstance script = start(
          bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
      frames(5);
      EXPECT_NE(script.localWords(8), 7) << stuck;
      EXPECT_EQ(guest::load<int32_t>(rdram, row.values.counter_word), stuck);
      reset_game_state();
    }
  });
}

// The restart beside the player, in isk_04 (section 414) and its other room (434): after
// the room's load three calls wait, the fourth puts the partner 30 to the player's -x and
// +z and restarts its follow there, and every later call of the same visit restarts at
// once. The count is the program's own for each load of the room: whatever the room's
// image holds (a word of its code, a count outside the wait) leaves the wait three calls
// long, and the room entered again or a save state loaded waits three calls again.
TEST_F(PlayerPlacement, RestartingThePartnerBesideThePlayerWaitsThreeCallsAfterEachLoad) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::partner_reset_follow_trail.address, trail_stand_in);
    const std::span<const guest::CopyRow<PartnerRestartAtOffsetCopy>> rows(kRestartPartnerFollowAtOffsetCopies);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].section, 414u);
    EXPECT_EQ(rows[0].address, 0x8024095Cu);
    EXPECT_EQ(rows[1].section, 434u);
    EXPECT_EQ(rows[1].address, 0x802400C0u);
    // Words of the rooms' images that once held the count (one inside the copy's own code),
    // and what an image may hold there.
    const std::pair<size_t, addr_t> image_words[] = {{414, 0x80240A00}, {434, 0x80240200}};
    const uint32_t image_values[] = {0x27BDFFE8, 0xFFFFFFFF, 7};
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      for (const addr_t partner : {kPartner, addr_t{0}}) {
        const std::string where = "section " + std::to_string(row.section) + (partner ? "" : " without a partner");
        ASSERT_TRUE(guest::testing::expect_copy_entry<&RestartPartnerFollowAtOffset>(row, sections)) << where;
        for (const auto& [section, word] : image_words)
          if (section == row.section) {
            guest::store<uint32_t>(rdram, word, image_values[partner ? 0 : 1]);
          }
        data::partner_npc(rdram) = partner;
        NpcRecord(rdram, kPartner).pos().set(1.0f, 2.0f, 3.0f);
        NpcRecord(rdram, kPartner).yaw() = 0.0f;
        player().pos_x() = -12.75f;
        player().pos_z() = 30.5f;
        player().facing_heading() = player().yaw() = player().sprite_rotation() = 45.0f;
        data::partner_target_x(rdram) = data::partner_target_z(rdram) = 99;
        data::partner_follow_substate(rdram) = 4;
        trails_reset.clear();
        const Bytecode code =
            bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end();
        const ScriptInstance script = start(code);
        for (int32_t call = 1; call <= 3; ++call) {
          frames(1);
          EXPECT_NE(script.localWords(8), 7) << where << ": waits at call " << call;
        }
        EXPECT_EQ(NpcRecord(rdram, kPartner).pos().x(), 1.0f) << where << ": nothing moved while waiting";
        frames(1);
        EXPECT_EQ(script.localWords(8), 7) << where << ": the fourth call goes on";
        EXPECT_EQ(NpcRecord(rdram, kPartner).pos().x(), partner ? -42.75f : 1.0f) << where;
        EXPECT_EQ(NpcRecord(rdram, kPartner).pos().y(), 2.0f) << where;
        EXPECT_EQ(NpcRecord(rdram, kPartner).pos().z(), partner ? 60.5f : 3.0f) << where;
        EXPECT_EQ(data::partner_target_x(rdram), -12) << where;
        EXPECT_EQ(data::partner_target_z(rdram), 30) << where;
        EXPECT_EQ(data::partner_follow_substate(rdram), 0) << where;
        EXPECT_EQ(trails_reset, partner ? std::vector<addr_t>{kPartner} : std::vector<addr_t>{}) << where;
        EXPECT_EQ(NpcRecord(rdram, kPartner).yaw(), partner ? 90.0f : 0.0f) << where;
        EXPECT_EQ(player().facing_heading(), 90.0f) << where;
        EXPECT_EQ(player().yaw(), 90.0f) << where;
        EXPECT_EQ(player().sprite_rotation(), 0.0f) << where;
        // Later in the same visit it restarts at once.
        data::partner_follow_substate(rdram) = 4;
        const ScriptInstance again = start(code);
        frames(1);
        EXPECT_EQ(again.localWords(8), 7) << where << ": no wait the second time";
        EXPECT_EQ(data::partner_follow_substate(rdram), 0) << where;
        reset_game_state();  // the script ends with the room

        // A new load of the room, then a save state loaded during the wait: each waits its
        // three calls again, whatever the image holds.
        for (const bool restore : {false, true}) {
          const std::string how = where + (restore ? ", a save state loaded" : ", the room entered again");
          for (const auto& [section, word] : image_words)
            if (section == row.section) {
              guest::store<uint32_t>(rdram, word, image_values[2]);
            }
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          const ScriptInstance waiting = start(code);
          frames(restore ? 2 : 0);
          if (restore)
            recomp::overlays::restore_loaded_sections(recomp::overlays::loaded_sections());
          for (int32_t call = 1; call <= 3; ++call) {
            frames(1);
            EXPECT_NE(waiting.localWords(8), 7) << how << ": waits at call " << call;
          }
          frames(1);
          EXPECT_EQ(waiting.localWords(8), 7) << how << ": the fourth call goes on";
          reset_game_state();
        }
      }
    }
  });
}

}  // namespace
}  // namespace player_placement_test
}  // namespace game
