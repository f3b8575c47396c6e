// Room omo_09's player-state test, pushing floors and three-wheel scoring with its
// section resident, through the lookup. Stand-ins give the partner's NPC and the
// sideways probe and record the partner's trail resets.

#include <gtest/gtest.h>

#include <vector>

#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/room_unique_2.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/floor_pushes.h"

namespace game {
namespace floor_pushes_test {
namespace {

using guest::addr_t;

constexpr addr_t kPartner = 0x80310000, kPlayer = 0x80316000, kScript = 0x80318000, kArgs = 0x80318400;
constexpr int32_t kColliders[4] = {10, 11, 12, 13};
// Pairs of x and z steps, one pair for each entry of kColliders: entry i uses steps 2i and 2i + 1.
// Collider 12 is entry 2, so it pushes by 3 in x and -3 in z. Every entry has its own size, so a
// result shows which entry was used.
constexpr float kSteps[8] = {1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f, 4.0f, -4.0f};

int resets = 0;
float probe_length = 0.0f;
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, -4);
  return NpcRecord(rdram, kPartner);
}
void reset_trail(guest::Rdram, NpcRecord npc) {
  EXPECT_EQ(npc.address(), kPartner);
  ++resets;
}
// Answers with collider 13, entry 3, whose step is 4 and -4. The coordinates and the length arrive
// as guest addresses, so they are loaded before being checked.
int32_t probe(guest::Rdram rdram, PlayerRecord player, addr_t x, addr_t, addr_t z, addr_t length, addr_t, addr_t,
              addr_t, addr_t) {
  EXPECT_EQ(player.address(), kPlayer);
  EXPECT_EQ(guest::load<float>(rdram, x), 50.0f);
  EXPECT_EQ(guest::load<float>(rdram, z), 70.0f);
  probe_length = guest::load<float>(rdram, length);
  return 13;
}

class Omo09Floors : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kOmo09Section.value));
    for (int i = 0; i < 4; ++i)
      data::omo_09_push_colliders(rdram, i) = kColliders[i];
    for (int i = 0; i < 8; ++i)
      data::omo_09_push_steps(rdram, i) = kSteps[i];
    guest::store<uint32_t>(rdram, player_record_ptr.address, kPlayer);
    player().pos_x() = 50.0f, player().pos_y() = 60.0f, player().pos_z() = 70.0f;
    // -1 is none of the four colliders, so nobody stands on a pushing floor until a test says so.
    player_contact(rdram).floor_collider() = -1;
    player_contact(rdram).takeoff_collider() = -1;
    partner().floor_collider() = -1;
    partner().pos().set(100.0f, 0.0f, 200.0f);
    resets = 0;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::partner_reset_follow_trail.address, &guest::entry<&reset_trail>);
    replace_function(call::player_probe_floor_facing.address, &guest::entry<&probe>);
  }
  PlayerRecord player() { return PlayerRecord(rdram, kPlayer); }
  NpcRecord partner() { return NpcRecord(rdram, kPartner); }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  void ability(uint8_t kind, uint8_t in_use) {
    partner_action(rdram).partner_ability_id() = kind;
    partner_action(rdram).partner_ability_active() = in_use;
  }
  // Local word 0 starts at 5, which is neither of the values the function leaves there (0 or 1),
  // so a test can tell that the call wrote it.
  int32_t push() {
    script().localWords(0) = 5;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::omo_09_ApplyFloorPush.address, script(),
                                                              true);
  }
  int32_t state() { return guest::call_pointer<int32_t()>(rdram, call::omo_09_check_player_state.address); }
};

TEST_F(Omo09Floors, PlayerStateIsOneForFlag20OrAHoldingPartnersAbility) {
  struct Case {
    uint32_t flags;
    uint8_t in_use;
    int8_t partner;
    int32_t result;
  };
  // Flag 0x20 is enough by itself. Without it the ability must be in use and the partner be a
  // holding one: 1 and 7 give 1, 2 gives 0. The last two cases have such a partner with the
  // ability idle, and flag 0x10 does not make up for that.
  for (const Case c : {Case{0x20, 0, 0, 1}, Case{0, 1, 1, 1}, Case{0, 1, 7, 1}, Case{0, 1, 2, 0}, Case{0, 0, 1, 0},
                       Case{0x10, 0, 7, 0}}) {
    player().flags() = c.flags;
    partner_action(rdram).partner_ability_active() = c.in_use;
    player_stats(rdram).current_partner() = c.partner;
    EXPECT_EQ(state(), c.result) << c.flags << " " << int(c.in_use) << " " << int(c.partner);
  }
}

TEST_F(Omo09Floors, AHeldPlayerOnlyClearsLocalZero) {
  player().flags() = 0x20;
  // Both stand on collider 10, which would otherwise push by 1 and -1, so the unchanged values
  // below come from flag 0x20.
  player_contact(rdram).floor_collider() = 10;
  partner().floor_collider() = 10;
  EXPECT_EQ(push(), 2);
  EXPECT_EQ(script().localWords(0), 0);
  EXPECT_EQ(player().push_x(), 0.0f);
  EXPECT_EQ(partner().pos().x(), 100.0f);
}

TEST_F(Omo09Floors, FloorsStepThePlayerAndThePartnerStandingOnThem) {
  // The player on floor 2 through its second collider id, the partner on floor 0.
  player_contact(rdram).takeoff_collider() = 12;
  partner().floor_collider() = 10;
  EXPECT_EQ(push(), 2);
  EXPECT_EQ(script().localWords(0), 0);
  EXPECT_EQ(player().push_x(), 3.0f);
  EXPECT_EQ(player().push_z(), -3.0f);
  // The partner's position itself is moved, 100 + 1 and 200 - 1, where the player only gets the
  // step in the push fields. The trail is reset once for that move.
  EXPECT_EQ(partner().pos().x(), 101.0f);
  EXPECT_EQ(partner().pos().z(), 199.0f);
  EXPECT_EQ(resets, 1);
  // The ability of kind 2 keeps the partner in place; the player is still pushed.
  ability(2, 1);
  // Cleared so that the 3 below must come from the second call. The partner's 101 and the single
  // reset are still those of the first call.
  player().push_x() = 0.0f;
  push();
  EXPECT_EQ(player().push_x(), 3.0f);
  EXPECT_EQ(partner().pos().x(), 101.0f);
  EXPECT_EQ(resets, 1);
  // Kind 8 in use pushes nobody.
  ability(8, 1);
  player().push_x() = 0.0f;
  push();
  EXPECT_EQ(player().push_x(), 0.0f);
}

TEST_F(Omo09Floors, TwoEntriesOfOneColliderTheLaterWinsForThePlayerBothMoveThePartner) {
  // Collider 11 now stands at entries 1 and 3, with x steps 2 and 4. The player's push is
  // assigned, so 4 replaces 2; the partner's position is added to, giving 106, with one trail
  // reset for each matching entry.
  data::omo_09_push_colliders(rdram, 3) = 11;
  player_contact(rdram).floor_collider() = 11;
  partner().floor_collider() = 11;
  push();
  EXPECT_EQ(player().push_x(), 4.0f);
  EXPECT_EQ(partner().pos().x(), 100.0f + 2.0f + 4.0f);
  EXPECT_EQ(resets, 2);
}

TEST_F(Omo09Floors, TheCarryingAbilityPushesAlongItsProbe) {
  ability(9, 1);
  // Kind 9 takes the probing path only together with this alpha; 0xFF below, with the same ability
  // still in use, does not.
  player().alpha() = 0x80;
  player_contact(rdram).floor_collider() = 10;  // not looked at on this path
  EXPECT_EQ(push(), 2);
  EXPECT_EQ(probe_length, 1000.0f);
  EXPECT_EQ(player().push_x(), 4.0f);
  EXPECT_EQ(player().push_z(), -4.0f);
  // The probing path leaves 1 here, the ordinary one 0.
  EXPECT_EQ(script().localWords(0), 1);
  // Another pose takes the ordinary path.
  player().alpha() = 0xFF;
  push();
  // Collider 10 counts again, and its step of 1 replaces the 4 left by the probing call.
  EXPECT_EQ(player().push_x(), 1.0f);
  EXPECT_EQ(script().localWords(0), 0);
}

TEST_F(Omo09Floors, WheelsScoreByMatchingSymbols) {
  // Wheel k's symbol at position p is 10 k + p, except where a case plants its own.
  struct Case {
    int32_t angles[3];
    int32_t plant[3];  // symbol planted at position 0 of each wheel, -1 none
    int32_t matches, middle;
  };
  // A wheel's position is its angle in whole steps of 45 degrees, wrapped at 8: 44 gives 0, 45
  // gives 1, 135 gives 3 and 360 gives 0 again. The middle value is the second wheel's symbol,
  // whether or not it is part of a match.
  const Case cases[] = {
      {{0, 0, 0}, {5, 5, 5}, 3, 5},          // all equal
      {{360, 44, 0}, {5, 5, 6}, 2, 5},       // 360 and 44 score like 0
      {{45, 90, 135}, {-1, -1, -1}, 0, 12},  // 1, 12, 23: all differ
      {{-1, -1, -1}, {-1, -1, -1}, 3, 0},    // no wheel: symbol 0 each
      {{-1, 0, 90}, {-1, 0, -1}, 2, 0},      // a table symbol 0 matches a wheel at -1
  };
  for (const Case& c : cases) {
    // The tables are refilled for each case, which removes the symbols planted by the one before.
    // Their ranges 0 to 7, 10 to 17 and 20 to 27 do not overlap, so wheels match only through a
    // planted symbol or an angle of -1.
    for (int p = 0; p < 8; ++p) {
      data::omo_09_wheel_symbols_0(rdram, p) = p;
      data::omo_09_wheel_symbols_1(rdram, p) = 10 + p;
      data::omo_09_wheel_symbols_2(rdram, p) = 20 + p;
    }
    // Zero is a symbol that can be planted, as the last case does on the second wheel, so only
    // negative values mean none.
    if (c.plant[0] >= 0)
      data::omo_09_wheel_symbols_0(rdram, 0) = c.plant[0];
    if (c.plant[1] >= 0)
      data::omo_09_wheel_symbols_1(rdram, 0) = c.plant[1];
    if (c.plant[2] >= 0)
      data::omo_09_wheel_symbols_2(rdram, 0) = c.plant[2];
    // The script's arguments are three consecutive 32-bit words, one angle per wheel.
    script().argPointer() = kArgs;
    for (int k = 0; k < 3; ++k)
      guest::store<int32_t>(rdram, kArgs + 4 * k, c.angles[k]);
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::omo_09_ScoreThreeWheels.address,
                                                                 script(), true),
              2);
    EXPECT_EQ(script().localWords(10), c.matches) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
    EXPECT_EQ(script().localWords(11), c.middle) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
  }
}

}  // namespace
}  // namespace floor_pushes_test
}  // namespace game
