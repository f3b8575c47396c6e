// Room mgm_x684's opening game with its section resident, through the lookup: the
// entities appear one every third call over a shuffled layout and are cleared, the tries
// text, the light over the player, and the prizes' rise, wait and flight worked out from
// the easing rules. The game's easing and variable stores are used; stand-ins hold the
// enemy and record the entities, effects, sounds and texts.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/script_api.h"
#include "game_data/effect_spawn.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/sprite_shading.h"
#include "room_section.h"
#include "room_unique_2/mgm_x684.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace mgm_x684_game_test {
namespace {

using guest::addr_t;

// Each block is a separate part of guest memory. Script arguments are at kArgs, apart from the
// script instance, and kEntities is the base from which lookup finds the created entities.
constexpr addr_t kEnemy = 0x80320000, kGame = 0x80321000, kScript = 0x80322000, kArgs = 0x80322400,
                 kEntities = 0x80324000, kPlayer = 0x80326000, kProfile = 0x80328000;

// The position given to one create call. The place of an entry in the list also fixes the entity's
// index, which is 20 plus that place.
struct Made {
  int32_t x, y, z;
};
std::vector<Made> made;
std::vector<int32_t> destroyed, sounds, effects_seen;
std::vector<std::pair<int32_t, int32_t>> texts;  // (value or text address, variable)

EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 0);
  return EnemyRecord(rdram, kEnemy);
}
// The position is pushed before the index is worked out, hence the - 1: the first entity is 20,
// the second 21, up to 30 for the eleventh.
int32_t create(guest::Rdram, EntityKindDescriptor blueprint, int32_t x, int32_t y, int32_t z, int32_t yaw,
               guest::VarArgs) {
  EXPECT_EQ(blueprint.address(), data::mgm_x684_entity_blueprint);
  EXPECT_EQ(yaw, 0);
  made.push_back({x, y, z});
  return 20 + static_cast<int32_t>(made.size()) - 1;
}
// The reverse of create's numbering: index 20 is the first record at kEntities and 23 the fourth.
// An index below 20 would point before the table.
Entity lookup(guest::Rdram rdram, int32_t index) { return Entity(rdram, kEntities + Entity::kSize * (index - 20)); }
void destroy(guest::Rdram, int32_t index) { destroyed.push_back(index); }
void sound(guest::Rdram, int32_t id) { sounds.push_back(id); }
// Both sound calls add to the same list, so a test sees the ids in the order they were started,
// whichever call was used.
void sound_ex(guest::Rdram, int32_t id, int32_t volume, int32_t, int32_t) {
  EXPECT_EQ(volume, 80);
  sounds.push_back(id);
}
// The two effects share one list and are told apart by the number pushed: 0x11 for the sparkles of
// an appearing entity and 7 for the puff of a cleared one.
void sparkles(guest::Rdram, int32_t kind, float, float, float, float spread) {
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(spread, 23.0f);
  effects_seen.push_back(0x11);
}
void puff(guest::Rdram, int32_t, float, float, float, float, float) { effects_seen.push_back(7); }
// Random: 1 for the layout (layout 1), then i = j for every swap but the first (0 <-> 1).
int random_calls = 0;
// The choice depends on the count of calls, so the order is fixed: the layout is asked for first
// with n of 1000, then calls 2 and 3 give the pair 0 and 1. Every later pair is 5 and 5, a swap
// that changes nothing.
int32_t scripted_random(guest::Rdram, int32_t n) {
  ++random_calls;
  if (n == 1000)
    return 1;
  return random_calls == 2 ? 0 : random_calls == 3 ? 1 : 5;
}
void number(guest::Rdram, int32_t value, int32_t n) { texts.emplace_back(value, n); }
void text(guest::Rdram, int32_t message, int32_t n) { texts.emplace_back(message, n); }

class MgmX684Game : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The tests read results back through the game's own variable code, which is in this section
    // and so must be loaded as well as the room's.
    load_section(guest::kSection3);  // the variable stores
    ASSERT_TRUE(testing::make_room_resident(kMgmX684Section.value));
    // In this room the game record is reached through the enemy's variable 5.
    EnemyRecord(rdram, kEnemy).vars(5) = static_cast<int32_t>(kGame);
    // The tables get values that reveal their index: spot 6 is at (10, 6, -6), tray 2 at x 40, and
    // layout 1 holds 10 to 20. With eleven spots, x runs from -50 to 50 and fits the signed byte.
    for (int32_t k = 0; k < kMgmX684Spots; ++k) {
      data::mgm_x684_spot_x(rdram, k) = static_cast<int8_t>(10 * k - 50);
      data::mgm_x684_spot_y(rdram, k) = static_cast<int8_t>(k);
      data::mgm_x684_spot_z(rdram, k) = static_cast<int8_t>(-k);
      data::mgm_x684_tray_x(rdram, k) = 20.0f * static_cast<float>(k);
      data::mgm_x684_tray_y(rdram, k) = 150.0f;
      data::mgm_x684_entity_scripts(rdram, k) = 0x80243000 + 0x10 * k;
      for (int32_t layout = 0; layout < 4; ++layout)
        data::mgm_x684_content_layouts(rdram, layout * kMgmX684Spots + k) = 10 * layout + k;
    }
    made.clear(), destroyed.clear(), sounds.clear(), effects_seen.clear(), texts.clear();
    // scripted_random answers by call number, so the count must start at 0 or the expected swap
    // would not happen.
    random_calls = 0;
    using recomp::overlays::replace_function;
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::create_entity.address, &guest::entry<&create>);
    replace_function(call::entity_lookup.address, &guest::entry<&lookup>);
    replace_function(call::entity_destroy.address, &guest::entry<&destroy>);
    replace_function(call::sound_start.address, &guest::entry<&sound>);
    replace_function(call::sound_start_ex.address, &guest::entry<&sound_ex>);
    replace_function(effects::spawn_sparkles.address, &guest::entry<&sparkles>);
    replace_function(effects::spawn_effect_07.address, &guest::entry<&puff>);
    replace_function(call::random_number.address, &guest::entry<&scripted_random>);
    replace_function(call::msg_var_store_number.address, &guest::entry<&number>);
    replace_function(call::msg_var_store_text.address, &guest::entry<&text>);
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  MgmX684GameRecord game() { return MgmX684GameRecord(rdram, kGame); }
  // The arguments are stored as consecutive words and the pointer is set back to kArgs on every
  // call, so nothing depends on how far an earlier function read. Calls count as initial unless
  // the test says otherwise.
  int32_t run(uint32_t function, std::initializer_list<int32_t> args = {}, bool initial = true) {
    script().argPointer() = kArgs;
    addr_t at = kArgs;
    for (const int32_t a : args) {
      guest::store<int32_t>(rdram, at, a);
      at += 4;
    }
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, function, script(), initial);
  }
  // A float in a local word: the variable stores keep it as a fixed-point word.
  float local_float(int n) {
    return call::evt_resolve_float(rdram, script(), ScriptArgWord::variable(VarSpace::LocalWords, n).word);
  }
};

TEST_F(MgmX684Game, EntitiesAppearEveryThirdCallOverAShuffledLayout) {
  std::vector<int> appeared;
  // The limit of 40 ends the test if the function never reports that it is done. Only the first
  // call is initial; the later ones must carry on from state kept between calls.
  for (int call = 1; call <= 40; ++call) {
    // An appearance is noticed by the list growing, so the call numbers come from outside the
    // function: 1, then every third, with the eleventh entity on call 31, the same call that
    // returns 2.
    const size_t before = made.size();
    const int32_t result = run(call::mgm_x684_SpawnEntities.address, {}, call == 1);
    if (made.size() > before)
      appeared.push_back(call);
    if (result == 2) {
      EXPECT_EQ(call, 31);
      break;
    }
    ASSERT_EQ(result, 0) << call;
  }
  EXPECT_EQ(appeared, (std::vector<int>{1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31}));
  // Layout 1, its first two contents swapped once.
  EXPECT_EQ(game().contents(0), 11);
  EXPECT_EQ(game().contents(1), 10);
  EXPECT_EQ(game().contents(2), 12);
  ASSERT_EQ(made.size(), 11u);
  // Spot 3 is at x 10 x 3 - 50 = -20, y 3 and z -3. The same number leads to entity 23 and to
  // script 0x80243000 + 0x30.
  EXPECT_EQ(made[3].x, -20);
  EXPECT_EQ(made[3].y, 3);
  EXPECT_EQ(made[3].z, -3);
  EXPECT_EQ(game().prize(3).entity_index(), 23);
  EXPECT_EQ(lookup(rdram, 23).bound_script_source(), 0x80243030u);
  EXPECT_EQ(sounds, std::vector<int32_t>(11, 0x213));
  EXPECT_EQ(effects_seen, std::vector<int32_t>(11, 0x11));
  // The opened ones (-1) stay; the others go with a puff, then one sound.
  sounds.clear(), effects_seen.clear();
  // An entity index of -1 means that nothing stands on that spot any more, so the clearing must
  // pass over it.
  game().prize(2).entity_index() = -1;
  game().prize(7).entity_index() = -1;
  EXPECT_EQ(run(call::mgm_x684_ClearEntities.address), 2);
  // Entities 22 and 27 are missing because they belonged to spots 2 and 7. Nine are left, which is
  // also the number of puffs.
  EXPECT_EQ(destroyed, (std::vector<int32_t>{20, 21, 23, 24, 25, 26, 28, 29, 30}));
  EXPECT_EQ(effects_seen, std::vector<int32_t>(9, 7));
  EXPECT_EQ(sounds, std::vector<int32_t>{0x283});
}

TEST_F(MgmX684Game, TriesTextTakesTheUnitOfOneOrOfMany) {
  const EnemyRecord keeper(rdram, kEnemy);
  // The number shown is variable 4 less variable 2, plus 1: 5 and 5 give 1, while 5 and 2 give 4.
  // The number goes to message variable 0 and the unit's text address to variable 1.
  keeper.vars(4) = 5;
  keeper.vars(2) = 5;
  run(call::mgm_x684_SetTriesText.address);
  keeper.vars(2) = 2;
  run(call::mgm_x684_SetTriesText.address);
  EXPECT_EQ(texts, (std::vector<std::pair<int32_t, int32_t>>{
                       {1, 0},
                       {static_cast<int32_t>(data::message_text_buffer_index.address), 1},
                       {4, 0},
                       {static_cast<int32_t>(data::kUnitTextMany), 1}}));
}

TEST_F(MgmX684Game, TheLightFollowsThePlayerWithinItsBounds) {
  // The function reaches the player and the shading profile through pointers in guest memory, so
  // both must be set before it runs.
  guest::store<uint32_t>(rdram, player_record_ptr.address, kPlayer);
  guest::store<uint32_t>(rdram, shading_profile_current.address, kProfile);
  // The limits and factors are room data set here to simple values. Their products are exact in
  // binary, which lets the checks below compare with EXPECT_EQ.
  data::mgm_x684_light_x_lower(rdram) = -90.0;
  data::mgm_x684_light_x_upper(rdram) = 90.0;
  data::mgm_x684_light_z_factor_a(rdram) = 0.5;
  data::mgm_x684_light_z_factor_b(rdram) = 0.25;
  data::mgm_x684_light_x_factor(rdram) = 2.0;
  data::mgm_x684_light_factor(rdram) = 0.75;
  const PlayerRecord player(rdram, kPlayer);
  player.pos_x() = 120.0f, player.pos_z() = -100.0f;
  EXPECT_EQ(run(call::mgm_x684_TrackPlayerLight.address), 2);
  // x above 90: 95; z below -80: -80; -80 x 0.5 x 0.25 = -10; 95 x 2 = 190.
  EXPECT_EQ(local_float(0), 95.0f);
  EXPECT_EQ(local_float(1), -80.0f);
  EXPECT_EQ(local_float(2), -10.0f);
  EXPECT_EQ(local_float(3), 190.0f);
  // The light from the unbounded place: 120 x 0.75, 80, -100 + 50.
  const ShadingLight light = ShadingProfile(rdram, kProfile).light(0);
  EXPECT_EQ(light.position(0), 90.0f);
  EXPECT_EQ(light.position(1), 80.0f);
  EXPECT_EQ(light.position(2), -50.0f);
  // The lower side mirrors the upper: past the limit of -90 the value becomes -95, 5 beyond the
  // limit and not the limit itself.
  player.pos_x() = -91.0f;
  run(call::mgm_x684_TrackPlayerLight.address);
  EXPECT_EQ(local_float(0), -95.0f);
}

TEST_F(MgmX684Game, APrizeRisesWaitsAndFliesToItsTray) {
  data::mgm_x684_prize_rise(rdram) = 20.0;
  // p is a view of entry 4 in guest memory, so the checks below read what each step left there
  // without fetching it again.
  const MgmX684Prize p = game().prize(4);
  p.kind() = 1;
  p.origin() = 6;  // spot 6: (10, 6, -6)
  p.tray() = 2;    // tray 2: (40, 150)
  p.id() = 77;
  p.state() = 2;
  run(call::mgm_x684_GetPrizeInfo.address, {4});
  EXPECT_EQ(script().localWords(0), 2);
  EXPECT_EQ(script().localWords(1), 77);
  EXPECT_EQ(script().localWords(2), 1);
  EXPECT_EQ(script().localWords(3), 2);
  run(call::mgm_x684_StartPrizeRise.address, {4});
  EXPECT_EQ(p.pos().y(), 21.0f);  // 6 + 15
  EXPECT_EQ(p.pos().z(), 6.0f);   // -6 + 12
  // The end of the rise is the raised start plus the rise set above: 21 + 20 = 41.
  EXPECT_EQ(p.end().y(), 41.0f);
  // Five steps of the ease-out, each before the count moves: counts 0 to 4 of 5, so the
  // last is 41 - 20 (1/5)^2 = 40.2 and the scale 1 + 4/5.
  for (int step = 0; step < 5; ++step) {
    // Local word 3 tells the script when the motion is over: 0 while steps are left and 1 on the
    // last. The wait and the flight report in the same way.
    run(call::mgm_x684_StepPrizeRise.address, {4});
    EXPECT_EQ(script().localWords(3), step == 4 ? 1 : 0) << step;
  }
  EXPECT_NEAR(p.pos().y(), 40.2f, 1e-4f);
  EXPECT_NEAR(p.scale(), 1.8f, 1e-5f);
  run(call::mgm_x684_StartPrizeWait.address, {4});
  for (int step = 1; step <= 10; ++step) {
    // The wait is ten calls long, and the tenth is the one that reports the end.
    run(call::mgm_x684_StepPrizeWait.address, {4});
    EXPECT_EQ(script().localWords(3), step == 10 ? 1 : 0) << step;
  }
  // The flight: from (10, 40.2, 6) to (40, 150, 110), distance 154.46, x 0.125 + 0.5:
  // 19 frames; each step after the count moves, ending exactly at the end values.
  run(call::mgm_x684_StartPrizeFlight.address, {4});
  // The expected length is worked out again from the start and end places. The squares add up to
  // about 23772, the distance is about 154.2, and 154.2 x 0.125 + 0.5 is about 19.8, cut to 19
  // frames.
  const double d = std::sqrt(30.0 * 30.0 + (150.0 - 40.2) * (150.0 - 40.2) + 104.0 * 104.0);
  EXPECT_EQ(p.duration(), static_cast<int32_t>(d * 0.125 + 0.5));
  // The flight starts from the scale the rise ended with, 1.8, so the prize does not jump in size,
  // and it shrinks to 1 on the way.
  EXPECT_NEAR(p.start_scale(), 1.8f, 1e-5f);
  EXPECT_EQ(p.end_spin(), 360.0f);
  for (int step = 1; step <= p.duration(); ++step) {
    run(call::mgm_x684_StepPrizeFlight.address, {4});
    EXPECT_EQ(script().localWords(3), step == p.duration() ? 1 : 0);
  }
  EXPECT_NEAR(p.pos().x(), 40.0f, 1e-4f);
  EXPECT_NEAR(p.pos().y(), 150.0f, 1e-3f);
  EXPECT_NEAR(p.pos().z(), 110.0f, 1e-4f);
  EXPECT_NEAR(p.spin(), 360.0f, 1e-3f);
  EXPECT_NEAR(p.scale(), 1.0f, 1e-5f);
  // The transform is copied to the locals before the spin is cleared, so local 8 still gets the
  // full turn of 360.
  run(call::mgm_x684_GetPrizeTransform.address, {4});
  EXPECT_NEAR(local_float(5), 40.0f, 1e-4f);
  EXPECT_NEAR(local_float(8), 360.0f, 1e-3f);
  run(call::mgm_x684_ClearPrizeSpin.address, {4});
  EXPECT_EQ(p.spin(), 0.0f);
  run(call::mgm_x684_SetPrizeState.address, {4, 9});
  EXPECT_EQ(p.state(), 9);
}

TEST_F(MgmX684Game, AResetPrizeFliesToTheMiddleAndIsParkedAtItsTray) {
  // Kind 3 is the reset prize. It flies to (0, 100, 120) instead of its tray, turns 720 and grows
  // to 4, and its frames are the distance / 5 + 0.5, cut.
  const MgmX684Prize p = game().prize(8);
  p.kind() = 3;
  p.tray() = 5;
  p.id() = 99;
  p.pos().set(0.0f, 100.0f, 119.0f);  // 1 from the middle: 1 / 5 + 0.5 gives 0 frames
  p.scale() = 2.0f;
  run(call::mgm_x684_StartPrizeFlight.address, {8});
  EXPECT_EQ(p.duration(), 0);
  EXPECT_EQ(p.end_spin(), 720.0f);
  EXPECT_EQ(p.end_scale(), 4.0f);
  // With a length of 0 frames the first step must already finish: it reports 1 and leaves the
  // exact end values.
  run(call::mgm_x684_StepPrizeFlight.address, {8});
  EXPECT_EQ(script().localWords(3), 1);
  EXPECT_EQ(p.pos().z(), 120.0f);
  EXPECT_EQ(p.scale(), 4.0f);
  // Parked: the first kind-3 entry in state 9 goes to its tray, 110 deep.
  game().prize(2).kind() = 3;
  // Entry 2 has the right kind and comes first, but its state is 8, so the search must go on to
  // entry 8.
  game().prize(2).state() = 8;
  p.state() = 9;
  run(call::mgm_x684_ParkResetPrize.address);
  EXPECT_EQ(script().localWords(1), 99);
  // Tray 5 is at x 20 x 5 = 100 and y 150. The place goes both to locals 5 to 7 for the script and
  // into the prize's own position.
  EXPECT_EQ(local_float(5), 100.0f);
  EXPECT_EQ(local_float(6), 150.0f);
  EXPECT_EQ(local_float(7), 110.0f);
  EXPECT_EQ(p.pos().x(), 100.0f);
}

}  // namespace
}  // namespace mgm_x684_game_test
}  // namespace game
