// The sentinels' state 14 of rooms dgb_01 and dgb_08, called through the lookup with the
// room's section resident: stand-ins find the sentinel's NPC and the other sentinels'
// enemy records and record the capture sound.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/player_record.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"
#include "room_section.h"
#include "room_unique_2/dgb_sentinel_grab.h"

namespace game {
namespace dgb_sentinel_grab_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kEnemy = 0x80320400, kNpc = 0x80320800, kOthers = 0x80330000;

struct World {
  std::vector<int32_t> looked_up;
  std::vector<std::array<float, 5>> sounds;  // id, flags, x, y, z
};
World world;

NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, NpcRecord(rdram, kNpc).npc_id());
  return NpcRecord(rdram, kNpc);
}
// Records lie 0x100 apart by NPC id, so id 3 is at 0x80330300.
addr_t other(int32_t id) { return kOthers + 0x100u * static_cast<uint32_t>(id); }
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  // The order is kept as well as the ids, which lets a case prove where the search stopped.
  world.looked_up.push_back(id);
  return EnemyRecord(rdram, other(id));
}
void sound(guest::Rdram, int32_t id, uint32_t flags, float x, float y, float z) {
  // Just the low half of the id is kept; a float holds any 16-bit value exactly, so the later
  // equality test is sound.
  world.sounds.push_back({static_cast<float>(static_cast<uint32_t>(id) & 0xFFFF), static_cast<float>(flags), x, y, z});
}

class DgbSentinelGrab : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::sound_play_positional.address, &guest::entry<&sound>);
  }
  // Must run before the holders are marked, since it zeroes the records that carry their marks.
  void reset() {
    for (addr_t a = kScript; a < kNpc + 0x100; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The end is exclusive: ids 0 to 8 are cleared, which covers both rooms' sentinels and the ids
    // past dgb_01's range.
    for (addr_t a = kOthers; a < other(9); a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The field takes the guest address of the enemy record, not a small id.
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    // The start differs from the player's position on all three axes, and the timer is not zero,
    // so a write to any of them shows. The heights 50 and 0 tell a kept height from a copied one.
    npc.pos().x() = 1.0f, npc.pos().y() = 50.0f, npc.pos().z() = 2.0f;
    npc.state_timer() = 9;
    player_record(rdram).pos_x() = -30.0f;
    player_record(rdram).pos_y() = 0.0f;
    player_record(rdram).pos_z() = 45.5f;
    world = World{};
  }
  // The room's section resident, its handler called as the root calls it.
  void grab(size_t section, addr_t handler, int8_t own_id) {
    ASSERT_TRUE(testing::make_room_resident(section));
    // The enemy and the NPC share one id; find_npc fails the test if the handler asks for another.
    enemy.npc_id() = own_id;
    npc.npc_id() = own_id;
    ai_state(script) = 14;
    using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);
    guest::call_pointer<Handler>(rdram, handler, script, NpcAiSettings(rdram, 0x80321000),
                                 AiTerritoryView(rdram, 0x80321100));
  }
  // A refused grab must leave no trace. The zero in variable 0 holds because no waiting case lists
  // the sentinel itself as a holder.
  void expect_waiting(const std::string& where) {
    EXPECT_EQ(ai_state(script), 14) << where;
    EXPECT_EQ(enemy.vars(0), 0) << where;
    EXPECT_EQ(npc.pos().x(), 1.0f) << where;
    EXPECT_EQ(npc.state_timer(), 9) << where;
    EXPECT_TRUE(world.sounds.empty()) << where;
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(DgbSentinelGrab, ASentinelGrabsThePlayerWhenNoOtherOfItsRoomHoldsIt) {
  struct Case {
    std::string name;
    size_t section;
    addr_t handler;
    int8_t own;
    // The ids whose variable 0 has 0x100 set beforehand, followed by the ids the handler should
    // look up, in order and ending at the first holder.
    std::vector<int32_t> holders;
    std::vector<int32_t> looked_up;
    bool grabs;
  };
  const std::vector<Case> cases = {
      {"dgb_08's 7 checks 8 only", 576, call::dgb_08_sentinel_grab_player.address, 7, {}, {8}, true},
      {"dgb_08's 8 checks 7 only", 576, call::dgb_08_sentinel_grab_player.address, 8, {}, {7}, true},
      {"dgb_08's 7 while 8 holds", 576, call::dgb_08_sentinel_grab_player.address, 7, {8}, {8}, false},
      {"dgb_08: its own hold is not another's", 576, call::dgb_08_sentinel_grab_player.address, 8, {8}, {7}, true},
      {"dgb_01's 2 checks 0, 1 and 3", 569, call::dgb_01_sentinel_grab_player.address, 2, {}, {0, 1, 3}, true},
      {"dgb_01's 2 stops at the first holder",
       569,
       call::dgb_01_sentinel_grab_player.address,
       2,
       {1, 3},
       {0, 1},
       false},
      {"dgb_01's 0 while 3 holds", 569, call::dgb_01_sentinel_grab_player.address, 0, {3}, {1, 2, 3}, false},
      {"dgb_01: ids past its range are not its sentinels",
       569,
       call::dgb_01_sentinel_grab_player.address,
       0,
       {4, 7},
       {1, 2, 3},
       true},
  };
  for (const Case& c : cases) {
    reset();
    for (const int32_t id : c.holders)
      EnemyRecord(rdram, id == c.own ? kEnemy : other(id)).vars(0) = 0x100;
    // Read before the handler runs. It is 0, or 0x100 where the sentinel is its own holder; OR
    // with 0x1100 gives 0x1100 either way.
    const int32_t own_before = enemy.vars(0);
    grab(c.section, c.handler, c.own);
    EXPECT_EQ(world.looked_up, c.looked_up) << c.name;
    if (!c.grabs) {
      expect_waiting(c.name);
      continue;
    }
    EXPECT_EQ(enemy.vars(0), own_before | 0x1100) << c.name;
    EXPECT_EQ(npc.pos().x(), -30.0f) << c.name;
    EXPECT_EQ(npc.pos().y(), 50.0f) << c.name;  // its height stays
    EXPECT_EQ(npc.pos().z(), 45.5f) << c.name;
    // One sound, placed at the NPC's position after the move: the player's x and z with the NPC's
    // own height of 50.
    EXPECT_EQ(world.sounds, (std::vector<std::array<float, 5>>{{0x0011, 2.0f, -30.0f, 50.0f, 45.5f}})) << c.name;
    EXPECT_EQ(npc.state_timer(), 0) << c.name;
    EXPECT_EQ(ai_state(script), 15) << c.name;
  }
}

}  // namespace
}  // namespace dgb_sentinel_grab_test
}  // namespace game
