// The small functions of the tik rooms s316, s317, s326 and s328 and of the kmr rooms
// s340 and s341, each with its section in. The partner's follow services, the models
// and shadows, the enemy and entity lookups and the player's distance stand in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/room_unique_1.h"
#include "data/player_data.h"
#include "data/room_unique_1.h"
#include "game_data/encounter_records.h"
#include "game_data/entities.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/shadows.h"
#include "room_test.h"
#include "room_unique_1/kmr_small_rooms.h"
#include "room_unique_1/tik_rooms.h"

namespace game {
namespace tik_and_kmr_rooms_test {
namespace {

using testing::local_word;
using testing::RoomTest;

// Calls small room script functions through run_native and checks their return value and what they
// leave in guest records and script variables. Each test first brings in the section of its room;
// where the function needs other game services, the test puts fakes at their addresses before the
// call. Several fakes write a line to this shared log, so its order is the order of the calls. The
// log outlives a test, which is why the tests that read it clear it first.
std::vector<std::string> log_lines;
void note(const std::string& line) { log_lines.push_back(line); }

// The record's address goes into the line, so a call with some other NPC would show up in the
// comparison.
void reset_trail(guest::Rdram, NpcRecord npc) { note("trail " + std::to_string(npc.address())); }
void follow_target(guest::Rdram, int32_t x, int32_t z) {
  note("target " + std::to_string(x) + " " + std::to_string(z));
}
void follow_substate(guest::Rdram, int16_t v) { note("substate " + std::to_string(v)); }

// Three calls return 0 and log nothing; the fourth resets and returns 2. The fifth shows that the
// delay does not start over: it resets at once, so the expected log holds the same three lines
// twice.
TEST_F(RoomTest, TikS316ResetsThePartnersFollowingOnTheFourthCall) {
  bring_in(kTikS316Section.value);
  log_lines.clear();
  using recomp::overlays::replace_function;
  replace_function(call::partner_reset_follow_trail.address, &guest::entry<&reset_trail>);
  replace_function(call::partner_set_follow_target.address, &guest::entry<&follow_target>);
  replace_function(call::partner_set_follow_substate.address, &guest::entry<&follow_substate>);
  const NpcRecord partner = add_npc(-4);
  data::partner_npc(rdram) = partner.address();
  const PlayerRecord player = player_record(rdram);
  // Fractions on both sides of zero pin down the conversion to whole numbers: 12.7 becomes 12 and
  // -3.9 becomes -3. Rounding down would give -4, rounding to nearest 13 and -4.
  player.pos_x() = 12.7f;
  player.pos_z() = -3.9f;
  for (const int32_t want : {0, 0, 0, 2, 2})
    EXPECT_EQ(run_native(call::tik_s316_ResetPartnerFollowAfterDelay.address), want);
  const std::string trail = "trail " + std::to_string(partner.address());
  EXPECT_EQ(log_lines,
            (std::vector<std::string>{trail, "target 12 -3", "substate 0", trail, "target 12 -3", "substate 0"}));
  // Partner and player both end turned to 270, the player in its heading as well as its yaw, while
  // sprite_rotation has its own value, 180.
  EXPECT_EQ(partner.yaw(), 270.0f);
  EXPECT_EQ(player.facing_heading(), 270.0f);
  EXPECT_EQ(player.yaw(), 270.0f);
  EXPECT_EQ(player.sprite_rotation(), 180.0f);
}

constexpr guest::addr_t kModels = 0x80340000, kShadows = 0x80341000, kArray = 0x80342000;
// Handing the id back as the index lets model_at tell the models apart by id: 18 gets the first
// record, any other id the second.
int32_t index_of(guest::Rdram, int32_t id) { return id; }
Model model_at(guest::Rdram rdram, int32_t index) {
  return Model(rdram, kModels + Model::kSize * (index == 18 ? 0 : 1));
}
// The line is noted before the size is read, so the first shadow after a clear gets id 41 and the
// next 42. Any other line in the log would shift the ids, and shadow_at would then point
// elsewhere.
int32_t new_shadow(guest::Rdram, int32_t kind, float x, float y, float z) {
  note("shadow " + std::to_string(kind) + " " + std::to_string(static_cast<int>(x)) + " " +
       std::to_string(static_cast<int>(y)) + " " + std::to_string(static_cast<int>(z)));
  return static_cast<int32_t>(log_lines.size()) + 40;
}
// Id 41 maps to kShadows and 42 to kShadows + 0x100. An id below 41 has no record here, as the
// subtraction would wrap.
Shadow shadow_at(guest::Rdram rdram, int32_t id) {
  return Shadow(rdram, kShadows + 0x100 * static_cast<uint32_t>(id - 41));
}
// The ground 25 below the point, tilted by (3, -4).
int32_t ground(guest::Rdram rdram, guest::addr_t, guest::addr_t y, guest::addr_t, guest::addr_t tilt_a,
               guest::addr_t tilt_b, guest::addr_t distance) {
  // The distance word works both ways: the caller puts in its search range, 1000, and gets back
  // the drop that was found. The height is likewise changed in place, so the caller has to pass
  // addresses of its own copies.
  EXPECT_EQ(guest::load<float>(rdram, distance), 1000.0f);
  guest::store<float>(rdram, y, guest::load<float>(rdram, y) - 25.0f);
  guest::store<float>(rdram, tilt_a, 3.0f);
  guest::store<float>(rdram, tilt_b, -4.0f);
  guest::store<float>(rdram, distance, 25.0f);
  return 1;
}
void scale_by_height(guest::Rdram, Shadow shadow, float height) {
  note("scale " + std::to_string(shadow.address()) + " " + std::to_string(static_cast<int>(height)));
  // Three different factors show which axes the caller changes afterwards; its own factor has to
  // be applied after this call, since set overwrites all three.
  shadow.scale().set(0.5f, 1.0f, 0.25f);
}

// Creation and update share the script's array: the first stores the two shadow ids there, the
// second finds the shadows through them, so creation has to run first.
TEST_F(RoomTest, TikS317ShadowsFollowTheGroundBelowTheirModels) {
  bring_in(kTikS317Section.value);
  log_lines.clear();
  using recomp::overlays::replace_function;
  replace_function(call::model_index_for_id.address, &guest::entry<&index_of>);
  replace_function(call::model_lookup.address, &guest::entry<&model_at>);
  replace_function(call::create_shadow_type.address, &guest::entry<&new_shadow>);
  replace_function(call::shadow_lookup.address, &guest::entry<&shadow_at>);
  replace_function(call::shadow_find_ground.address, &guest::entry<&ground>);
  replace_function(call::shadow_scale_by_height.address, &guest::entry<&scale_by_height>);
  script.arrayAddress() = kArray;
  Model(rdram, kModels).center().set(10.0f, 200.0f, 30.0f);
  Model(rdram, kModels + Model::kSize).center().set(-5.0f, 50.0f, 7.0f);
  EXPECT_EQ(run_native(call::tik_s317_CreateModelShadows.address), 2);
  // Each shadow starts 100 below its model's centre: 200 gives 100, and 50 gives -50.
  EXPECT_EQ(log_lines, (std::vector<std::string>{"shadow 1 10 100 30", "shadow 1 -5 -50 7"}));
  EXPECT_EQ(guest::load<int32_t>(rdram, kArray), 41);
  EXPECT_EQ(guest::load<int32_t>(rdram, kArray + 4), 42);
  // Clearing here leaves only the lines of the update to compare. The ids 41 and 42 are already
  // stored, so restarting the count does no harm.
  log_lines.clear();
  const Shadow second = shadow_at(rdram, 42);
  // A turn left over from before, to show that the update writes 0 over it rather than keeping it.
  second.rotation().y() = 9.0f;
  EXPECT_EQ(run_native(call::tik_s317_UpdateModelShadows.address), 2);
  EXPECT_EQ(log_lines, (std::vector<std::string>{"scale " + std::to_string(kShadows) + " 25",
                                                 "scale " + std::to_string(kShadows + 0x100) + " 25"}));
  EXPECT_EQ(second.pos().x(), -5.0f);
  // The search starts at the centre itself, not 100 below it as in creation: 50 - 25 = 25.
  EXPECT_EQ(second.pos().y(), 25.0f);
  EXPECT_EQ(second.pos().z(), 7.0f);
  EXPECT_EQ(second.rotation().x(), 3.0f);
  EXPECT_EQ(second.rotation().y(), 0.0f);
  EXPECT_EQ(second.rotation().z(), -4.0f);
  // The fake's width factors are multiplied by 4.5, giving 2.25 and 1.125, while the y factor
  // stays as the fake set it.
  EXPECT_EQ(second.scale().x(), 0.5f * 4.5f);
  EXPECT_EQ(second.scale().y(), 1.0f);
  EXPECT_EQ(second.scale().z(), 0.25f * 4.5f);
}

// Waiting, result 0, needs both halves of the condition: collider 9 or 11 underfoot and action 14
// or 16. Action 15 lies between the two and ends the wait, as does collider 10 between 9 and 11,
// so neither test may become a range. Collider -1 ends it too.
TEST_F(RoomTest, TikS317WaitsWhileThePlayerActsOnTheTwoColliders) {
  bring_in(kTikS317Section.value);
  struct Case {
    int16_t collider;
    int8_t action;
    int32_t want;
  };
  for (const Case c :
       {Case{9, 14, 0}, Case{11, 16, 0}, Case{9, 16, 0}, Case{9, 15, 2}, Case{10, 14, 2}, Case{-1, 14, 2}}) {
    player_contact(rdram).floor_collider() = c.collider;
    player_record(rdram).action_state() = c.action;
    EXPECT_EQ(run_native(call::tik_s317_WaitWhilePlayerActsOnColliders.address), c.want)
        << c.collider << " " << int{c.action};
  }
}

TEST_F(RoomTest, TikS326PairsAndCoins) {
  bring_in(kTikS326Section.value);
  // Pair n takes entries 2n and 2n + 1, so pair 3 is read from 6 and 7. The negative second value
  // shows that the sign survives the copy into the script variable.
  data::tik_s326_pairs(rdram, 6) = 111;
  data::tik_s326_pairs(rdram, 7) = -222;
  script.localWords(0) = 3;
  EXPECT_EQ(run_native(call::tik_s326_LoadPairFromTable.address), 2);
  EXPECT_EQ(script.localWords(10), 111);
  EXPECT_EQ(script.localWords(11), -222);
  args({local_word(4)});
  // 63 and 64 sit on either side of the limit, which itself counts as enough. The answer goes to
  // the variable named by the argument; the return value is 2 either way.
  for (const auto& [coins, want] : {std::pair{63, 0}, std::pair{64, 1}, std::pair{999, 1}, std::pair{0, 0}}) {
    player_stats(rdram).coins() = static_cast<int16_t>(coins);
    EXPECT_EQ(run_native(call::tik_s326_HasAtLeast64Coins.address), 2);
    EXPECT_EQ(script.localWords(4), want) << coins;
  }
}

constexpr guest::addr_t kEnemy = 0x80343000;
// The test switches this between 0, for no enemy, and a real record, so one fake serves both
// cases.
guest::addr_t enemy_address = 0;
EnemyRecord enemy_of(guest::Rdram rdram, int32_t npc) {
  EXPECT_EQ(npc, 1);
  return EnemyRecord(rdram, enemy_address);
}

TEST_F(RoomTest, TikS328FlagsTheEnemyOfNpcOneWhenThereIsOne) {
  bring_in(kTikS328Section.value);
  recomp::overlays::replace_function(call::find_enemy_by_npc_id_or_null.address, &guest::entry<&enemy_of>);
  // Without an enemy the function still has to finish with 2, so the script goes on; only the
  // second run, with a record, sets variable 0.
  enemy_address = 0;
  EXPECT_EQ(run_native(call::tik_s328_FlagEnemyOfNpcOne.address), 2);
  enemy_address = kEnemy;
  EXPECT_EQ(run_native(call::tik_s328_FlagEnemyOfNpcOne.address), 2);
  EXPECT_EQ(EnemyRecord(rdram, kEnemy).vars(0), 1);
}

float distance_now = 0.0f;
// Ignores the point it is given, so the estimate depends on distance_now and the NPC's speed
// alone.
float distance(guest::Rdram, float, float) { return distance_now; }

TEST_F(RoomTest, KmrS340EstimatesNpcZerosTravelTime) {
  bring_in(kKmrS340Section.value);
  recomp::overlays::replace_function(call::distance_to_player.address, &guest::entry<&distance>);
  add_npc(0).move_speed() = 4.0f;
  // trunc(100 / 4 x 0.8) = 20, trunc(99 / 4 x 0.8) = trunc(19.8) = 19.
  for (const auto& [d, want] : {std::pair{100.0f, 20}, std::pair{99.0f, 19}}) {
    // The second distance is the one that tells truncation from rounding, as 19.8 would round to
    // 20.
    distance_now = d;
    EXPECT_EQ(run_native(call::kmr_s340_GetNpcZeroTravelTime.address), 2);
    EXPECT_EQ(script.localWords(1), want) << d;
  }
}

void run_commands(guest::Rdram, Entity entity) { note("run " + std::to_string(entity.address())); }
Entity entity_at(guest::Rdram rdram, int32_t index) {
  return Entity(rdram, 0x80344000 + 0x100 * static_cast<uint32_t>(index));
}

TEST_F(RoomTest, KmrS341ReadsTheHpAndRunsAnEntitysCommands) {
  bring_in(kKmrS341Section.value);
  // A negative value shows that the hp is read as signed.
  player_stats(rdram).hp() = -3;
  EXPECT_EQ(run_native(call::kmr_s341_GetPlayerHp.address), 2);
  EXPECT_EQ(script.localWords(0), -3);
  log_lines.clear();
  using recomp::overlays::replace_function;
  replace_function(call::entity_lookup.address, &guest::entry<&entity_at>);
  replace_function(call::run_entity_commandlist.address, &guest::entry<&run_commands>);
  // The hp read left -3 in this same variable, so the entity index has to be set anew. Index 2
  // leads to 0x80344000 + 2 x 0x100, the address in the expected line.
  script.localWords(0) = 2;
  EXPECT_EQ(run_native(call::kmr_s341_RunEntityCommands.address), 2);
  EXPECT_EQ(log_lines, (std::vector<std::string>{"run " + std::to_string(0x80344200u)}));
}

}  // namespace
}  // namespace tik_and_kmr_rooms_test
}  // namespace game
