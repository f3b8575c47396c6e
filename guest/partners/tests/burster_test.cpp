// The burster's ability over a small room, frame by frame: the climb, the ride, the run
// and the burst against a timeline worked out from the ability's rules, the burst's
// window for enemies, the sound by rank, the ends at a hazard and on a second request,
// and a battle in the middle of it.

#include <cmath>

#include "game_data/game_status.h"
#include "partner_fixture.h"
#include "partners/burster.h"

namespace game::partner_testing {
namespace burster_test {
namespace {

// Runs the burster's guest functions one call at a time in a small room and compares the results
// with rules worked out by hand. The fixture writes the overlay's constants into guest memory,
// runs init and then places partner, player and enemy, so each test starts from known numbers. A
// test advances the ability with frame, reads its state and timer from the script's scratch words,
// and checks the recorded calls for sounds and effects.
constexpr addr_t kInit = 0x802BD2D8, kUseAbility = 0x802BD758, kCanUse = 0x802BD720, kCanAct = 0x802BD748,
                 kEnemyTest = 0x802BE520, kPreBattle = 0x802BE6E8;
constexpr addr_t kWhirlRecord = 0x80650000, kEnemy = 0x80644000;

class Burster : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    load_section(kBursterSection);
    guest::store<uint32_t>(rdram, data::burster_whirl_record.address, kWhirlRecord);
    guest::store<double>(rdram, data::burster_whirl_step_increment.address, 0.5);
    guest::store<double>(rdram, data::burster_landing_tolerance.address, 40.0);
    guest::store<double>(rdram, data::burster_enemy_size_factor.address, 0.5);
    // Init runs before the flags and position are set below, so the values the tests rely on are
    // the last ones written.
    run_npc_function(kInit);
    npc().flags() = kNpcOnFloor;
    npc().pos().set(-20.0f, 0.0f, 10.0f);
    player().facing_heading() = 90.0f;
    player().collision_height() = 38;
    player().collision_width() = 24;
    // A fixed random number keeps the timeline the same on each run.
    results()[call::random_number.address] = [](recomp_context*) { return 90u; };
    // An enemy 20 units ahead of where the burst happens is placed by the tests.
    for (addr_t a = 0; a < NpcRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, kEnemy + a, 0);
    enemy().collision_height() = 20;
    enemy().collision_diameter() = 20;
  }
  NpcRecord enemy() const { return NpcRecord(rdram, kEnemy); }
  int32_t state() const { return static_cast<int32_t>(script().scratch(0).get()); }
  int32_t timer() const { return static_cast<int32_t>(script().scratch(1).get()); }
  // The step counter moves on before the call, so each call sees a new frame number.
  int32_t frame(bool first = false) {
    game_status(rdram).step_counter() += 1;
    return run_script_function(kUseAbility, first);
  }
  int32_t enemy_hit() {
    // Arguments go in r4 and r5, sign-extended because the guest's registers are wider than its
    // 32-bit addresses.
    ctx.r4 = recomp::sign_extend32(kNpc);
    ctx.r5 = recomp::sign_extend32(kEnemy);
    return static_cast<int32_t>(run(kEnemyTest));
  }
};

// The states after each call of an ability that nothing interrupts, to the landing.
std::vector<int32_t> expected_until_drop() {
  // One entry per call, holding the state after it. The list has 100 entries, and the burst's
  // state 4 first appears at index 3 + 10 + 50 + 1 + 20 = 84.
  std::vector<int32_t> states = {21, 21, 21};
  for (int t = 10; t >= 1; --t)  // the climb's last call is the ride's first
    states.push_back(1);
  for (int t = 50; t >= 1; --t)  // the ride's last call is the run's first
    states.push_back(2);
  states.push_back(3);  // t 0: the stop
  for (int t = 20; t >= 1; --t)
    states.push_back(3);
  states.push_back(4);  // the burst
  for (int t = 3; t >= 1; --t)
    states.push_back(4);
  states.push_back(5);
  for (int t = 10; t >= 1; --t)
    states.push_back(5);
  states.push_back(6);
  return states;
}

TEST_F(Burster, TheAbilityRunsBurstsAndComesBackBesideThePlayer) {
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  world->install();
  // Partner 3 at rank 1 is what makes 0x2017 the expected burst sound further down.
  player_stats(rdram).current_partner() = 3;
  player_stats(rdram).partner_level(3) = 1;
  const std::vector<int32_t> expected = expected_until_drop();
  std::vector<int32_t> states;
  std::vector<int> hit_frames;
  int32_t result = 0;
  float run_start_x = 0.0f;
  int frame_number = 0;
  // The limit of 300 calls ends the loop even if the ability never reports a result.
  for (; frame_number < 300 && result == 0; ++frame_number) {
    // State and timer are taken before the call, so the checks below speak of the frame about to
    // run, not of what it left behind.
    const int32_t before = state(), t = timer();
    result = frame(frame_number == 0);
    states.push_back(state());
    if (before == 1 && state() == 2)
      run_start_x = npc().pos().x();
    if (before == 2 && t > 44) {
      EXPECT_EQ(npc().pos().x(), run_start_x) << "no step while t is " << t;
    }
    if (before == 2 && t == 40) {
      EXPECT_EQ(player().input_lock_count(), 0) << "the player is free ten frames into the run";
    }
    // The enemy waits where the partner bursts, 20 units ahead of it.
    enemy().pos().set(npc().pos().x() + 20.0f, npc().pos().y(), npc().pos().z());
    // The enemy is moved along with the partner on each frame, so distance stays constant and only
    // the burst's window decides which frames count as hits.
    if (enemy_hit() != 0)
      hit_frames.push_back(frame_number);
  }
  // Must stop the test when too few states were recorded, since the next line builds a range of
  // expected.size() entries from the start.
  ASSERT_GE(states.size(), expected.size());
  EXPECT_EQ(std::vector<int32_t>(states.begin(), states.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(states.back(), kBursterLandedBeside);
  // 45 steps of 1.0 along +x.
  EXPECT_NEAR(npc().pos().x() - player().pos_x(), 0.0f, 0.01);
  const size_t burst_call = 3 + 10 + 50 + 1 + 20;  // the call that bursts
  // The window covers calls 84 to 87, the four that end in state 4. Call 88 ends in state 5 and
  // must no longer hit.
  EXPECT_EQ(hit_frames, (std::vector<int>{static_cast<int>(burst_call), static_cast<int>(burst_call) + 1,
                                          static_cast<int>(burst_call) + 2, static_cast<int>(burst_call) + 3}));
  EXPECT_EQ(count_calls(effects::spawn_effect_19.address), 1u);
  std::vector<uint32_t> sounds;
  // Other sounds are played during the ability too, so only ids from 0x2000 to 0x2FFF are
  // compared.
  for (const Call& c : calls())
    if (c.address == call::sound_start_at_npc.address && c.a0 >= 0x2000 && c.a0 < 0x3000)
      sounds.push_back(c.a0);
  EXPECT_EQ(sounds, (std::vector<uint32_t>{0x2017}));
  EXPECT_EQ(count_calls(call::launch_builtin_script_3i.address), 1u);
  EXPECT_EQ(count_calls(call::sound_halt.address), 1u) << "the run sound stops once";
  // Beside the player: a quarter of its width across its heading.
  EXPECT_NEAR(npc().pos().z(), player().pos_z() + 6.0f, 0.05);
  EXPECT_EQ(npc().pos().y(), player().pos_y());
  EXPECT_EQ(npc().animation(), 0x30003u);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(data::burster_burst(rdram), 0);
}

TEST_F(Burster, TheBurstSoundFollowsTheRank) {
  // A sound of 0 stands for no sound at all: rank 5 must still spawn the effect with its rank but
  // stay silent.
  for (const auto& [rank, sound] :
       {std::pair{0, 0x2016u}, std::pair{1, 0x2017u}, std::pair{2, 0x2018u}, std::pair{5, 0u}}) {
    player_stats(rdram).current_partner() = 3;
    player_stats(rdram).partner_level(3) = static_cast<int8_t>(rank);
    // Placing the script in the burst state with its timer at 0 makes the very next frame burst,
    // without playing the climb, ride and run for each rank.
    script().scratch(0) = kBursterBurst;
    script().scratch(1) = 0;
    calls().clear();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(state(), kBursterAfterBurst);
    ASSERT_GE(calls().size(), 1u);
    EXPECT_EQ(calls()[0].address, effects::spawn_effect_19.address);
    EXPECT_EQ(calls()[0].a0, static_cast<uint32_t>(rank));
    // The size is tested first, so a silent rank with a single recorded call does not read past
    // the end.
    const bool sounded = calls().size() > 1 && calls()[1].address == call::sound_start_at_npc.address;
    EXPECT_EQ(sounded, sound != 0) << rank;
    if (sounded) {
      EXPECT_EQ(calls()[1].a0, sound);
    }
  }
}

TEST_F(Burster, ItRefusesALockedOrAirbornePlayerAndAPartnerOffTheFloor) {
  struct Case {
    const char* name;
    uint8_t locks;
    uint32_t player_flags, npc_flags;
  };
  // Each row breaks one condition and leaves the others met, so a refusal can only come from the
  // condition it names.
  for (const Case c : {Case{"locked", 1, 0, kNpcOnFloor}, Case{"player flag", 0, 0x2, kNpcOnFloor},
                       Case{"partner off the floor", 0, 0, 0}}) {
    player().input_lock_count() = c.locks;
    player().flags() = c.player_flags;
    npc().flags() = c.npc_flags;
    calls().clear();
    EXPECT_EQ(frame(true), 2) << c.name;
    EXPECT_TRUE(calls().empty()) << c.name;
    EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0) << c.name;
  }
}

TEST_F(Burster, AHazardFloorOrASecondRequestBurstsAtOnce) {
  for (const bool hazard : {true, false}) {
    SetUp();
    // The two rounds differ only in the floor's last argument, 3 for the hazard and 0 for plain
    // ground.
    world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f, hazard ? 3u : 0u);
    world->install();
    // The call is marked as the initial one for as long as nothing has been recorded, which the
    // first frame's own calls bring to an end.
    while (state() != kBursterRun)
      frame(calls().empty());
    // The partner's own gravity has brought it down to the floor ahead of the player.
    npc().pos().y() = 0.0f;
    if (!hazard) {
      for (int i = 0; i < 10; ++i)
        frame();
      EXPECT_EQ(run_npc_function(kCanAct), 0);
      EXPECT_EQ(run_npc_function(kCanUse), 0) << "asked again while it runs";
      // Asking again is refused and also leaves a stop request behind, which the next frame turns
      // into the burst state.
      EXPECT_EQ(data::burster_stop_request(rdram), 1);
      frame();
      EXPECT_EQ(state(), kBursterBurst);
      EXPECT_EQ(timer(), 20);
    } else {
      frame();
      EXPECT_EQ(state(), kBursterBurst);
      EXPECT_EQ(timer(), 2);
      EXPECT_EQ(player().input_lock_count(), 0) << "the hazard frees the player";
      EXPECT_EQ(data::burster_input_locked(rdram), 0);
      for (int i = 0; i < 3; ++i)
        frame();
      // The timer of 2 needs two frames to count down, and the third frame bursts.
      EXPECT_EQ(state(), kBursterAfterBurst) << "burst two frames after the hazard";
    }
    TearDown();
  }
}

TEST_F(Burster, PreBattleEndsTheAbilityBesideThePlayer) {
  // With no ability running the battle hook must leave everything alone, so it is tried before the
  // first frame.
  run_npc_function(kPreBattle);
  EXPECT_TRUE(calls().empty()) << "nothing runs";
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  world->install();
  // The first 13 calls are the start and the climb and ride, so after 20 calls the run has begun
  // while the player is still locked. The battle therefore breaks in with a lock left to release.
  for (int i = 0; i < 20; ++i)
    frame(i == 0);
  ASSERT_EQ(state(), kBursterRun);
  EXPECT_EQ(player().input_lock_count(), 1);
  calls().clear();
  run_npc_function(kPreBattle);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  EXPECT_EQ(count_calls(call::partner_reset_follow_trail.address), 2u);
  EXPECT_EQ(count_calls(call::sound_halt.address), 1u);
  // A quarter of the player's width of 24 is 6, laid along z because the heading of 90 runs along
  // x.
  EXPECT_NEAR(npc().pos().z(), player().pos_z() + 6.0f, 0.05);
  EXPECT_EQ(npc().pos().y(), player().pos_y());
  EXPECT_EQ(run_npc_function(kCanUse), 1);
}

}  // namespace
}  // namespace burster_test
}  // namespace game::partner_testing
