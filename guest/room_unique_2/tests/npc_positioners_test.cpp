// Rooms omo_13 and omo_x677's NPC positioners, each room's section resident, through the
// lookup, with the game's trigonometry: the circle's point that faces the player, the
// placing and animations, the ring slot, the step and its heading choice, the still count.
// Stand-ins give the NPCs and record each move along a heading.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/npc_positioners.h"

namespace game {
namespace npc_positioners_test {
namespace {

using guest::addr_t;

constexpr addr_t kNpc = 0x80310000, kEnemy = 0x80312000, kPlayer = 0x80316000, kScript = 0x80318000,
                 kArgs = 0x80318400;

struct Move {
  float distance, heading;
};
std::vector<Move> moves;
NpcRecord npc_or_null(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 0);
  return NpcRecord(rdram, kNpc);
}
NpcRecord npc_by_id(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 7);  // the owner enemy's NPC id
  return NpcRecord(rdram, kNpc);
}
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  moves.push_back({distance, heading});
}

class NpcPositioners : public guest::testing::GuestTest {
 protected:
  void set_up_room(size_t section) {
    ASSERT_TRUE(testing::make_room_resident(section));
    test_data::install_trigonometry_tables(rdram);
    guest::store<uint32_t>(rdram, player_record_ptr.address, kPlayer);
    script().ownerActorId() = static_cast<int32_t>(kEnemy);
    EnemyRecord(rdram, kEnemy).npc_id() = 7;
    moves.clear();
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&npc_or_null>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&npc_by_id>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
  }
  PlayerRecord player() { return PlayerRecord(rdram, kPlayer); }
  NpcRecord npc() { return NpcRecord(rdram, kNpc); }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t run(uint32_t function) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, function, script(), true);
  }
  guest::Field<float> local_float(int n) { return guest::Field<float>(rdram, script().localWords(n).address()); }
};

TEST_F(NpcPositioners, CircleNpcIsPlacedFacingThePlayerThenStands) {
  set_up_room(kOmo13Section.value);
  // The player straight toward +z from the circle's centre: the point is (110, -15).
  player().pos_x() = 110.0f, player().pos_y() = 0.0f, player().pos_z() = 100.0f;
  npc().animation() = 0x3B0501;
  EXPECT_EQ(run(call::omo_13_PlaceNpcOnCircle.address), 2);
  EXPECT_NEAR(npc().pos().x(), 110.0f, 0.05f);
  EXPECT_NEAR(npc().pos().z(), -15.0f, 0.05f);
  EXPECT_EQ(npc().previous_pos().x(), npc().pos().x());
  EXPECT_EQ(npc().previous_pos().z(), npc().pos().z());
  EXPECT_EQ(npc().flags() & 0x10000, 0x10000u);
  EXPECT_EQ(script().localWords(10), 1);
  EXPECT_NEAR(npc().yaw(), 180.0f, 0.5f);  // facing the player, toward +z
  // In place the next frame: the standing animation, the count kept.
  npc().animation() = 0x3B0502;
  run(call::omo_13_PlaceNpcOnCircle.address);
  EXPECT_EQ(npc().animation(), 0x3B0501u);
  EXPECT_EQ(script().localWords(10), 1);
}

TEST_F(NpcPositioners, FollowingThePlayersHeightItMovesAfterSevenFrames) {
  set_up_room(kOmo13Section.value);
  player().pos_x() = 200.0f, player().pos_y() = 10.0f, player().pos_z() = -45.0f;
  npc().pos().y() = 5.0f;  // never 0.7 x 10 = 7: placed every frame
  npc().animation() = 0x3B0501;
  script().localWords(11) = 1;
  const int32_t counts[7] = {1, 2, 3, 4, 5, 6, 0};
  for (int frame = 0; frame < 7; ++frame) {
    run(call::omo_13_PlaceNpcOnCircle.address);
    EXPECT_EQ(script().localWords(10), counts[frame]) << frame;
    EXPECT_EQ(npc().animation(), frame < 6 ? 0x3B0501u : 0x3B0502u) << frame;
  }
  EXPECT_EQ(npc().pos().y(), 5.0f);  // the height is never written
  EXPECT_EQ(script().localWords(11), 1);
  // Once its y reads 0.0 the flag clears, and that call still compares with 0.7 x y.
  npc().pos().y() = 0.0f;
  run(call::omo_13_PlaceNpcOnCircle.address);
  EXPECT_EQ(script().localWords(11), 0);
  EXPECT_EQ(script().localWords(10), 0);
}

TEST_F(NpcPositioners, RingNpcStepsTowardItsSlotOrFacesThePlayerInPlace) {
  set_up_room(kOmoX677Section.value);
  player().pos_x() = 0.0f, player().pos_y() = 3.0f, player().pos_z() = 0.0f;
  player().collision_width() = 20;
  npc().collision_diameter() = 10;
  npc().move_speed() = 4.0f;
  npc().npc_id() = 0;
  // Id 0's slot lies r = 15 toward -z; the NPC is there: it turns to the player (+z).
  npc().pos().set(0.0f, 0.0f, -15.0f);
  local_float(11) = 0.0f, local_float(13) = 0.0f;
  script().localWords(14) = 4;
  EXPECT_EQ(run(call::omo_x677_KeepNpcBesidePlayer.address), 2);
  EXPECT_TRUE(moves.empty());
  EXPECT_NEAR(npc().yaw(), 180.0f, 0.5f);
  EXPECT_EQ(script().localWords(14), 5);
  EXPECT_EQ(local_float(12), 3.0f);
  // Far from its slot it steps at its speed toward it; the still count restarts at 0.
  npc().pos().set(100.0f, 0.0f, -15.0f);
  run(call::omo_x677_KeepNpcBesidePlayer.address);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].distance, 4.0f);
  EXPECT_NEAR(moves[0].heading, 270.0f, 0.5f);  // toward -x
  EXPECT_EQ(script().localWords(14), 0);
  // The player moved: the count keeps its value.
  script().localWords(14) = 9;
  player().pos_x() = 1.0f;
  run(call::omo_x677_KeepNpcBesidePlayer.address);
  EXPECT_EQ(script().localWords(14), 9);
  EXPECT_EQ(local_float(11), 1.0f);
}

TEST_F(NpcPositioners, RingSlotsLie36DegreesApart) {
  set_up_room(kOmoX677Section.value);
  player().collision_width() = 20;
  npc().collision_diameter() = 20;
  npc().move_speed() = 1.0f;
  npc().npc_id() = 5;  // 180 degrees: the slot is 20 toward +z, (0, 20)
  npc().pos().set(0.0f, 0.0f, 19.5f);
  run(call::omo_x677_KeepNpcBesidePlayer.address);
  EXPECT_TRUE(moves.empty());  // within a step of (0, 20)
  npc().pos().set(0.0f, 0.0f, 18.0f);
  run(call::omo_x677_KeepNpcBesidePlayer.address);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0].heading, 180.0f, 0.5f);
}

TEST_F(NpcPositioners, StepTowardAPointTakesADiagonalUnderFlag2000) {
  set_up_room(kOmoX677Section.value);
  script().argPointer() = kArgs;
  guest::store<int32_t>(rdram, kArgs, 30);
  guest::store<int32_t>(rdram, kArgs + 4, -40);
  npc().move_speed() = 2.0f;
  struct Case {
    float yaw, z, heading;
  };
  npc().flags() = 0x2000;
  for (const Case c : {Case{90.0f, 5.0f, 45.0f}, Case{90.0f, 0.0f, 135.0f}, Case{180.0f, 5.0f, 315.0f},
                       Case{270.0f, -1.0f, 225.0f}}) {
    moves.clear();
    npc().yaw() = c.yaw;
    npc().pos().set(0.0f, 0.0f, c.z);
    EXPECT_EQ(run(call::omo_x677_StepNpcToward.address), 2);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].heading, c.heading) << c.yaw << " " << c.z;
    EXPECT_EQ(npc().yaw(), c.heading);
  }
  // Within one step of the point it neither moves nor turns.
  moves.clear();
  npc().flags() = 0;
  npc().yaw() = 10.0f;
  npc().pos().set(30.0f, 0.0f, -39.0f);
  run(call::omo_x677_StepNpcToward.address);
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(npc().yaw(), 10.0f);
}

}  // namespace
}  // namespace npc_positioners_test
}  // namespace game
