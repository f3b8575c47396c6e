// The kpa rooms' script functions through the lookup, each with its room resident: the
// player, the partner (a stand-in lookup) and the variables are the game's records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "data/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "player_movement/player_actions.h"
#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace kpa_rooms_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kPartner = 0x80324000, kFollower = 0x80325000;

bool partner_present = true;
// Installed for both find_npc_by_id_or_null and find_npc_by_id, so a native may use either. A
// request for an id other than -4 fails the test instead of quietly receiving the partner.
NpcRecord find_partner(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, -4);
  return NpcRecord(rdram, partner_present ? kPartner : 0);
}
// SetUp does not empty this list, so a test that compares it has to clear it first.
std::vector<float> fronts;
void front(guest::Rdram, int32_t type, float amount) {
  EXPECT_EQ(type, 0);
  fronts.push_back(amount);
}

// Gives the encoded script word that names context variable n, not its value; value() and
// evt_store_int turn it into the stored number.
int32_t room_var(int32_t n) { return ScriptArgWord::variable(VarSpace::ContextWords, n).word; }
int32_t local(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

// Prepares the script record and the lookups but leaves the room out: a test calls resident() with
// its section before it runs that room's native.
class KpaRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);
    data::contextWordsPointer(rdram) = data::kFieldContextWords;  // the field's room variables
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_partner>);
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_partner>);
    recomp::overlays::replace_function(call::screen_overlay_set_front.address, &guest::entry<&front>);
    script.argPointer() = kArgs;
    partner_present = true;
  }
  // A failed assertion here returns from this helper alone; the test that called it is marked as
  // failed but carries on.
  void resident(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  // Stores the words 4 bytes apart from kArgs and calls the native with its bool set. Memory past
  // the given words keeps what an earlier call stored, so the list must hold each argument the
  // native reads.
  int32_t run_native(addr_t native, std::initializer_list<int32_t> words) {
    addr_t a = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, a, w);
      a += 4;
    }
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, true);
  }
  int32_t value(int32_t word) { return call::evt_resolve_int(rdram, script, word); }
  const ScriptInstance script{rdram, kScript};
  const PlayerRecord player = player_record(rdram);
  const NpcRecord partner{rdram, kPartner};
};

TEST_F(KpaRooms, Kpa03SetsItsRoomVariableAtZeroAndBelowMinus279Only) {
  resident(kKpa03Section);
  struct Case {
    int16_t h;
    int32_t before, after;
  };
  // The starting 5 is a value the native does not write, so a 5 afterwards means the variable was
  // left alone. The cases sit on both edges: -1 and -279 leave it, while 0 clears it and -280 sets
  // it to 1.
  for (const Case c : {Case{0, 5, 0}, Case{100, 5, 0}, Case{-1, 5, 5}, Case{-279, 5, 5}, Case{-280, 5, 1}}) {
    call::evt_store_int(rdram, script, room_var(0), c.before);
    player.safe_pos_y() = c.h;
    EXPECT_EQ(run_native(call::kpa_03_WatchPlayerHalfword18.address, {}), 0);
    EXPECT_EQ(value(room_var(0)), c.after) << c.h;
  }
}

// The arguments are the push (-6), the collider id (33) and an exemption flag. The player's push
// is set to -6 and the partner's x is moved by -6, each decided on its own conditions.
TEST_F(KpaRooms, KpaX463PushesThePlayerAndThePartnerOnTheCollider) {
  resident(kKpaX463Section);
  struct Case {
    const char* name;
    int16_t floor, takeoff;
    int8_t action;
    int32_t exempt;
    int8_t partner_byte;
    int16_t partner_floor;
    // A push of 99 means the native left the player's value as the loop set it; a partner x of 4
    // is 10 - 6, and 10 means the partner was not moved.
    float push, partner_x;
  };
  // The player counts as on the collider through either the floor or the takeoff id. The two jumps
  // and the exemption spare the player but not the partner, who still goes to 4. In the last case
  // the partner stands on 33 yet stays at 10, because the current partner byte is 0.
  const Case cases[] = {
      {"on it", 33, -1, kActionWalking, 0, 1, 33, -6.0f, 4.0f},
      {"second id", -1, 33, kActionStanding, 0, 1, 5, -6.0f, 10.0f},
      {"spin jump", 33, 33, kActionSpinJump, 0, 1, 33, 99.0f, 4.0f},
      {"tornado jump", 33, 33, kActionTornadoJump, 0, 1, 33, 99.0f, 4.0f},
      {"exempt", 33, 33, kActionWalking, 1, 1, 33, 99.0f, 4.0f},
      {"elsewhere, no partner", 5, 6, kActionWalking, 0, 0, 33, 99.0f, 10.0f},
  };
  for (const Case& c : cases) {
    player_contact(rdram).floor_collider() = c.floor;
    player_contact(rdram).takeoff_collider() = c.takeoff;
    player.action_state() = c.action;
    player.push_x() = 99.0f;
    player_stats(rdram).current_partner() = c.partner_byte;
    partner.floor_collider() = c.partner_floor;
    partner.pos().x() = 10.0f;
    EXPECT_EQ(run_native(call::kpa_x463_PushOnCollider.address, {-6, 33, c.exempt}), 2);
    EXPECT_EQ(player.push_x(), c.push) << c.name;
    EXPECT_EQ(partner.pos().x(), c.partner_x) << c.name;
  }
}

TEST_F(KpaRooms, KpaX465SetsTheFrontOverlay) {
  resident(kKpaX465Section);
  fronts.clear();
  EXPECT_EQ(run_native(call::kpa_x465_SetFrontOverlayAmount.address, {128}), 2);
  EXPECT_EQ(fronts, std::vector<float>{128.0f});
}

// With K = 0.5: x = trunc((trunc(player x) - 700) 0.5) + 765.
TEST_F(KpaRooms, KpaX471FollowsThePlayerAlongXAndShowsItsSpeed) {
  resident(kKpaX471Section);
  data::kpa_x471_follow_scale(rdram) = 0.5;
  struct Case {
    float x, speed, facing;
    float want_x;
    uint32_t animation;
    int32_t facing_var;
  };
  // The speeds bracket the animation choice: 0 gives the first, 1.99 the second, and exactly 2
  // already gives the third. The heading loses its fraction toward zero, so 271.9 is stored as 271
  // and -0.5 as 0.
  const Case cases[] = {
      {903.9f, 0.0f, 271.9f, 866.0f, 0x000A0001, 271},   // 903 - 700 = 203: 101 + 765
      {600.5f, 1.99f, -0.5f, 715.0f, 0x000A0002, 0},     // -100: -50 + 765
      {699.0f, 2.0f, 45.0f, 765.0f, 0x000A0003, 45},     // -1: -0.5 truncates to 0
  };
  for (const Case& c : cases) {
    player.pos_x() = c.x;
    player.speed() = c.speed;
    player.facing_heading() = c.facing;
    // The first word is the follower's guest address itself and the second names local word 4,
    // where the native stores the whole-number heading.
    EXPECT_EQ(run_native(call::kpa_x471_FollowPlayerX.address, {static_cast<int32_t>(kFollower), local(4)}), 2);
    const NpcRecord npc(rdram, kFollower);
    EXPECT_EQ(npc.pos().x(), c.want_x) << c.x;
    EXPECT_EQ(npc.animation(), c.animation) << c.x;
    EXPECT_EQ(script.localWords(4), c.facing_var) << c.x;
  }
}

// The first argument selects who is placed: 0 the player, 1 the partner, 2 neither. The calls
// build on one another, so their order matters.
TEST_F(KpaRooms, KpaX475PlacesThePlayerOrThePartner) {
  resident(kKpaX475Section);
  EXPECT_EQ(run_native(call::kpa_x475_PlacePlayerOrPartner.address, {0, 40, 77}), 2);
  EXPECT_EQ(player.pos_x(), -120.0f);
  EXPECT_EQ(player.pos_y(), 29.0f);
  EXPECT_EQ(player.pos_z(), 225.0f);
  EXPECT_EQ(run_native(call::kpa_x475_PlacePlayerOrPartner.address, {1, 11, 90}), 2);
  // Both the current and the previous position must be written.
  for (const Vec3f p : {partner.pos(), partner.previous_pos()}) {
    EXPECT_NEAR(p.x(), -115.0f, 0.01f);
    EXPECT_EQ(p.y(), 0.0f);
    EXPECT_NEAR(p.z(), 225.0f, 0.01f);
  }
  EXPECT_EQ(partner.flags(), 0x10000u);
  // A position neither placement produces, so finding 3 afterwards shows that selector 2 left the
  // partner alone. The player's x is still the -120 from the first call.
  partner.pos().x() = 3.0f;
  EXPECT_EQ(run_native(call::kpa_x475_PlacePlayerOrPartner.address, {2, 11, 90}), 2);
  EXPECT_EQ(partner.pos().x(), 3.0f);
  EXPECT_EQ(player.pos_x(), -120.0f);
  // With no partner to place, selector 1 must still finish with 2.
  partner_present = false;
  EXPECT_EQ(run_native(call::kpa_x475_PlacePlayerOrPartner.address, {1, 11, 90}), 2);
}

TEST_F(KpaRooms, TheSmallOnesFinish) {
  resident(kKpa91Section);
  EXPECT_EQ(run_native(call::kpa_91_Done.address, {}), 2);
  resident(kKpa95Section);
  EXPECT_EQ(run_native(call::kpa_95_Done.address, {}), 2);
  resident(kKpaX482Section);
  // The -3 shows that the check is for zero or less, not for exactly zero.
  for (const int16_t coins : {0, -3, 1}) {
    player_stats(rdram).coins() = coins;
    EXPECT_EQ(run_native(call::kpa_x482_CheckNoCoins.address, {}), 2);
    EXPECT_EQ(script.localWords(0), coins <= 0 ? 1 : 0) << coins;
  }
}

}  // namespace
}  // namespace kpa_rooms_test
}  // namespace game
