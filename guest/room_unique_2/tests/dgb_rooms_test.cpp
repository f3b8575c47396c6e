// The dgb rooms' own script functions with their rooms resident: the block load, the
// waits on the player's height, NPC 9's territory and flag, the owner's sound and NPC 0's
// chase, against stand-ins that record what they are asked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/dgb_rooms.h"

namespace game {
namespace dgb_rooms_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kEnemy = 0x80321000, kTerritory = 0x80322000, kNpcs = 0x80330000;

struct World {
  std::vector<std::string> calls;
  // Turned off by a test to make the lookup of NPC 9's enemy give a record at address 0.
  bool npc9 = true;
  int aims = 0;
};
World world;
uint32_t load_rom(guest::Rdram, uint32_t start, uint32_t end, addr_t to) {
  char text[64];
  std::snprintf(text, sizeof text, "rom %X %X %X", start, end, to);
  world.calls.push_back(text);
  return end - start;
}
EnemyRecord enemy_or_null(guest::Rdram rdram, int32_t id) {
  return EnemyRecord(rdram, id == 9 && world.npc9 ? kEnemy : 0);
}
NpcRecord find(guest::Rdram rdram, int32_t id) {
  return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id) * NpcRecord::kSize);
}
void enemy_sound(guest::Rdram, NpcRecord npc, int32_t sound, uint32_t flags) {
  char text[64];
  std::snprintf(text, sizeof text, "sound %X %X %u", npc.address(), static_cast<uint32_t>(sound), flags);
  world.calls.push_back(text);
}
// Gives 10, 20, 30 on successive calls, so a yaw tells which aim it came from.
float aim(guest::Rdram, float, float, float, float) { return static_cast<float>(++world.aims) * 10.0f; }
void move_along(guest::Rdram, NpcRecord npc, float d, float yaw) {
  char text[64];
  std::snprintf(text, sizeof text, "move %X %.1f %.1f", npc.address(), d, yaw);
  world.calls.push_back(text);
}

class DgbRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    world = World{};
    using recomp::overlays::replace_function;
    replace_function(call::load_rom_range.address, &guest::entry<&load_rom>);
    replace_function(call::find_enemy_by_npc_id_or_null.address, &guest::entry<&enemy_or_null>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&enemy_sound>);
    replace_function(call::angle_to_point.address, &guest::entry<&aim>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_along>);
  }
  void bring_in(guest::SectionNumber section) {
    // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  int32_t run_native(addr_t address, bool initial = true) {
    return testing::call_room_native(rdram, address, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(DgbRooms, TheBlockLoadsAndTheWaitsReadThePlayersHeight) {
  bring_in(kDgb01Section);
  EXPECT_EQ(run_native(call::dgb_01_LoadRomBlock.address), 2);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"rom C20F40 C2EBA0 80200000"}));
  bring_in(kDgb05Section);
  // The limit itself still waits: -210 gives 0, while -210.5 is below it and gives 2.
  for (const auto& [y, status] : {std::pair{-210.0f, 0}, std::pair{-210.5f, 2}, std::pair{0.0f, 0}}) {
    player_record(rdram).pos_y() = y;
    EXPECT_EQ(run_native(call::dgb_05_WaitPlayerBelow.address), status) << y;
  }
  bring_in(kDgbX578Section);
  struct Fall {
    float x, y, z;
    int32_t status, where;
  };
  // At height 0 the native waits and local word 0 keeps the -5 put there. At -1, x of 439.9 gives
  // 3; from 440 on z decides, with -170.1 giving 2 and -170 giving 1.
  const Fall falls[] = {{0, 0.0f, 0, 0, -5},   {439.9f, -1, 0, 2, 3}, {440, -1, -170.1f, 2, 2},
                        {440, -1, -170, 2, 1}, {900, -1, 50, 2, 1}};
  for (const Fall& f : falls) {
    script.localWords(0) = -5;
    player_record(rdram).pos_x() = f.x;
    player_record(rdram).pos_y() = f.y;
    player_record(rdram).pos_z() = f.z;
    EXPECT_EQ(run_native(call::dgb_x578_ClassifyPlayerFall.address), f.status) << f.x << " " << f.z;
    EXPECT_EQ(script.localWords(0).get(), f.where) << f.x << " " << f.z;
  }
}

TEST_F(DgbRooms, Npc9GetsItsTerritoryAndFlagOnlyWhenItHasAnEnemy) {
  bring_in(kDgb08Section);
  const EnemyRecord enemy(rdram, kEnemy);
  enemy.territory() = kTerritory;
  // Bits set beforehand show that the flag is added to them: 0x3 becomes 0x83.
  enemy.ai_flags() = 0x3;
  EXPECT_EQ(run_native(call::dgb_08_SetNpc9Territory.address), 2);
  const int32_t want[] = {2, -450, 0, 175, 300, 0, 175};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(guest::load<int32_t>(rdram, kTerritory + 4 * i), want[i]) << i;
  EXPECT_EQ(run_native(call::dgb_08_SetNpc9Flag80.address), 2);
  EXPECT_EQ(enemy.ai_flags().get(), 0x83u);
  world.npc9 = false;
  // 99 differs from the 2 the native writes here, so finding it afterwards shows that nothing was
  // stored.
  guest::store<int32_t>(rdram, kTerritory, 99);
  enemy.ai_flags() = 0;
  EXPECT_EQ(run_native(call::dgb_08_SetNpc9Territory.address), 2);
  EXPECT_EQ(run_native(call::dgb_08_SetNpc9Flag80.address), 2);
  EXPECT_EQ(guest::load<int32_t>(rdram, kTerritory), 99);
  EXPECT_EQ(enemy.ai_flags().get(), 0u);
  enemy.npc_id() = 4;
  // The owner word holds the enemy record's address. The sound then goes to the NPC with that
  // enemy's id, 4, and needs no lookup of NPC 9.
  script.ownerActorId() = static_cast<int32_t>(kEnemy);
  EXPECT_EQ(run_native(call::dgb_08_PlayOwnerSound.address), 2);
  char want_sound[64];
  std::snprintf(want_sound, sizeof want_sound, "sound %X 32F 0", kNpcs + 4 * NpcRecord::kSize);
  EXPECT_EQ(world.calls, (std::vector<std::string>{want_sound}));
}

TEST_F(DgbRooms, Npc0ReAimsEveryFifteenFramesUnlessTheScriptSaysOtherwise) {
  bring_in(kDgb18Section);
  const NpcRecord npc = find(rdram, 0);
  EXPECT_EQ(run_native(call::dgb_18_ChasePlayerWithNpc0.address, true), 0);
  EXPECT_EQ(npc.move_speed().get(), 3.7f);
  EXPECT_EQ(world.aims, 1);
  EXPECT_EQ(npc.state_timer().get(), 14);
  // The first call leaves the timer at 14, so these 14 calls bring it to 0 without a new aim, and
  // the call after them aims again.
  for (int i = 0; i < 14; ++i)
    run_native(call::dgb_18_ChasePlayerWithNpc0.address, false);
  EXPECT_EQ(world.aims, 1);
  run_native(call::dgb_18_ChasePlayerWithNpc0.address, false);  // the timer was 0: aimed again
  EXPECT_EQ(world.aims, 2);
  EXPECT_EQ(npc.yaw().get(), 20.0f);
  char want[64];
  std::snprintf(want, sizeof want, "move %X 3.7 20.0", npc.address());
  EXPECT_EQ(world.calls.back(), want);
  // One move for each call, whether it aimed or not: 1 + 14 + 1.
  EXPECT_EQ(world.calls.size(), 16u);
  // With the timer at 0 the next call would aim; scratch word 1 set to 1 prevents that, and the
  // timer stays at 0 through all 20 calls.
  script.scratch(1) = 1;
  npc.state_timer() = 0;
  for (int i = 0; i < 20; ++i)
    run_native(call::dgb_18_ChasePlayerWithNpc0.address, false);
  EXPECT_EQ(world.aims, 2);
  EXPECT_EQ(npc.state_timer().get(), 0);
}

}  // namespace
}  // namespace dgb_rooms_test
}  // namespace game
