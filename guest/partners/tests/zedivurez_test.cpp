// Zedivurez's carry over a small room, frame by frame: the wait for a free player, the
// swoop, the lift and the carry against a timeline worked out from the carry's rules,
// its refusals, the ends it takes at a wall, a hazard floor and the player's buttons,
// and a battle in the middle of it.

#include <cmath>
#include <numbers>

#include "game_data/game_status.h"
#include "partner_fixture.h"
#include "partners/zedivurez.h"

namespace game::partner_testing {
namespace zedivurez_test {
namespace {

constexpr addr_t kInit = 0x802BD100, kUseAbility = 0x802BD660, kPreBattle = 0x802BE90C, kPostBattle = 0x802BE9D0;
constexpr addr_t kWhirlRecord = 0x80650000;
constexpr double kLiftScale = 2.0, kSpeedIncrement = 0.1, kRateDecrement = 0.05;
constexpr float kHeading = 90.0f;

class Zedivurez : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    load_section(kZedivurezSection);
    // The overlay's read-only data, as the cartridge would bring it.
    guest::store<uint32_t>(rdram, data::zedivurez_whirl_record.address, kWhirlRecord);
    guest::store<double>(rdram, data::zedivurez_whirl_step_increment.address, 0.5);
    guest::store<double>(rdram, data::zedivurez_lift_scale.address, kLiftScale);
    guest::store<double>(rdram, data::zedivurez_carry_speed_increment.address, kSpeedIncrement);
    guest::store<double>(rdram, data::zedivurez_wing_rate_decrement.address, kRateDecrement);
    run_npc_function(kInit);
    npc().pos().set(-20.0f, 0.0f, 10.0f);
    player().facing_heading() = kHeading;
    player().collision_height() = 38;
    player().collision_width() = 24;
  }

  void add_floor(uint32_t flags = 0) { world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f, flags); }

  // One frame of the ability script's call.
  int32_t frame(bool first = false) {
    game_status(rdram).step_counter() += 1;
    return run_script_function(kUseAbility, first);
  }
  // Frames until the call reports done (at most `most`); the states after each call.
  std::vector<int32_t> run_until_done(int most, int32_t* result = nullptr) {
    std::vector<int32_t> states;
    for (int i = 0; i < most; ++i) {
      const int32_t r = frame(i == 0);
      states.push_back(data::zedivurez_ability_state(rdram));
      if (r != 0) {
        if (result != nullptr)
          *result = r;
        break;
      }
    }
    return states;
  }
};

// The states after each call of a carry that nothing interrupts, with the distance
// the pair has gone when the carry ends.
std::vector<int32_t> uninterrupted_timeline(float& distance, std::vector<float>& speeds) {
  std::vector<int32_t> states = {41, 41, 41, 31, 31, 31, 31, 1};
  distance = 0.0f;
  for (int t = 20; t >= 0; --t) {
    distance += 0.2f;
    speeds.push_back(0.2f);
    states.push_back(t == 0 ? 2 : 1);
  }
  float speed = 0.2f;
  while (true) {
    speed = std::fmin(static_cast<float>(speed + kSpeedIncrement), 2.0f);
    speeds.push_back(speed);
    distance += speed;
    if (distance >= 100.0f) {
      states.push_back(6);
      break;
    }
    states.push_back(2);
  }
  for (int t = 5; t > 0; --t)
    states.push_back(6);
  states.push_back(21);
  return states;
}

TEST_F(Zedivurez, TheCarryRunsItsTimelineAndLeavesThePlayerFalling) {
  add_floor();
  world->install();
  float distance = 0.0f;
  std::vector<float> speeds;
  const std::vector<int32_t> expected = uninterrupted_timeline(distance, speeds);
  std::vector<int32_t> states;
  float rise = 0.0f;
  int lift_call = 0;
  int32_t result = 0;
  for (size_t i = 0; i < expected.size() + 5 && result == 0; ++i) {
    const int32_t before = data::zedivurez_ability_state(rdram);
    const int32_t timer = data::zedivurez_ability_timer(rdram);
    result = frame(i == 0);
    states.push_back(data::zedivurez_ability_state(rdram));
    if (i == 7) {  // the swoop's last frame: beside the player, 32 above it
      EXPECT_NEAR(npc().pos().x(), 0.0f, 0.01);
      EXPECT_NEAR(npc().pos().y(), 32.0f, 0.01);
      EXPECT_NEAR(npc().pos().z(), 5.0f, 0.01);
      EXPECT_EQ(npc().move_speed(), 0.2f);
      EXPECT_EQ(player().input_lock_count(), 1);
      EXPECT_EQ(player().action_lock_count(), 1);
      EXPECT_EQ(partner_action(rdram).partner_ability_active(), 1);
      EXPECT_EQ(partner_action(rdram).partner_ability_id(), 4);
    }
    if (before == 1 && i >= 8) {
      const double angle = (20 - timer) * 18 * 6.28318 / 360.0;
      rise += static_cast<float>(std::fabs(std::sin(angle)) * kLiftScale);
      EXPECT_NEAR(player().pos_y(), rise, 0.05) << "lift call " << lift_call;
      EXPECT_NEAR(npc().pos().y() - player().pos_y(), 32.0f, 0.05) << "lift call " << lift_call;
      ++lift_call;
    }
    if (result == 0 && i >= 8) {
      const Vec3f focus = cameras(rdram, 0).focus();
      EXPECT_EQ(focus.x(), player().pos_x()) << i;
      EXPECT_EQ(focus.y(), player().pos_y()) << i;
    }
  }
  EXPECT_EQ(lift_call, 21);
  EXPECT_EQ(states, expected);
  EXPECT_EQ(result, 2);
  // The pair went the carry's distance along the player's heading (+x).
  float gone = 0.0f;
  for (const float s : speeds)
    gone += s;
  EXPECT_NEAR(player().pos_x(), gone, gone * 0.005f);
  EXPECT_NEAR(player().pos_z(), 0.0f, 0.05);
  // Down from the lift by 0.49, 0.48, ... a frame, never up again.
  EXPECT_NEAR(player().pos_y(), rise - 12.25f, 0.1);
  EXPECT_EQ(npc().vertical_speed(), 0.0f);
  EXPECT_EQ(npc().animation(), 0x40001u);
  EXPECT_EQ(data::zedivurez_carrying(rdram), 0);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(player().action_lock_count(), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  EXPECT_NE(player().flags() & 0x800000u, 0u);
  // The finish's calls, in order, after the last hover frame.
  std::vector<uint32_t> tail;
  const std::vector<uint32_t> all = called_addresses();
  for (auto it = all.rbegin(); it != all.rend() && *it != call::partner_reset_follow_trail.address; ++it)
    tail.insert(tail.begin(), *it);
  EXPECT_EQ(tail,
            (std::vector<uint32_t>{call::partner_resume_following.address, call::sound_halt.address,
                                   call::player_end_input_lock.address, call::player_end_action_lock.address,
                                   call::player_start_fall_curve.address, call::player_init_jump_integrator.address}));
}

TEST_F(Zedivurez, RefusalsReturnAtOnceAndTakeNoLock) {
  struct Case {
    const char* name;
    uint32_t flags2;
    int locks_at_start;
    int lock_taken_at;    // call after which another system locks the player (-1 none)
    int refuse_start_at;  // call after which the player may not start the ability (-1 none)
    size_t calls;         // calls until the refusal
  };
  for (const Case c : {Case{"refusing flag", 0x100000, 0, -1, -1, 1}, Case{"cannot start", 0, 0, -1, 0, 1},
                       Case{"locked at the start", 0, 1, -1, -1, 1}, Case{"locked meanwhile", 0, 0, 1, -1, 4},
                       Case{"cannot start after the wait", 0, 0, -1, 2, 4}}) {
    SetUp();
    add_floor();
    world->install();
    player().flags2() = c.flags2;
    player().input_lock_count() = static_cast<uint8_t>(c.locks_at_start);
    int call_number = 0;
    results()[call::partner_can_start_ability.address] = [&](recomp_context* ctx) {
      EXPECT_EQ(ctx->r4, 4u);
      return c.refuse_start_at >= 0 && call_number >= c.refuse_start_at ? 0u : 1u;
    };
    std::vector<int32_t> results_seen;
    for (int i = 0; i < 8; ++i) {
      const int32_t r = frame(i == 0);
      results_seen.push_back(r);
      ++call_number;
      if (call_number == c.lock_taken_at)
        player().input_lock_count() += 1;
      if (r != 0)
        break;
    }
    EXPECT_EQ(results_seen.size(), c.calls) << c.name;
    EXPECT_EQ(results_seen.back(), 2) << c.name;
    EXPECT_EQ(count_calls(call::player_begin_input_lock.address), 0u) << c.name;
    EXPECT_EQ(count_calls(call::player_change_action.address), 0u) << c.name;
    EXPECT_EQ(data::zedivurez_carrying(rdram), 0) << c.name;
    TearDown();
  }
}

// Where the carry ends early and how the player leaves it.
TEST_F(Zedivurez, EarlyEndsLeaveThePlayerAsTheirCauseAsks) {
  struct Case {
    const char* name;
    bool wall, hazard;
    uint32_t buttons;     // pressed in the tenth carry frame
    uint32_t leave_call;  // how the player leaves
  };
  for (const Case c : {Case{"wall ahead", true, false, 0, call::player_start_fall_curve.address},
                       Case{"hazard floor", false, true, 0, call::player_change_action.address},
                       Case{"jump button", false, false, 0x8000, call::player_start_partner_hop.address},
                       Case{"other button", false, false, 0x4000, call::player_start_fall_curve.address}}) {
    SetUp();
    add_floor(c.hazard ? 2u : 0u);
    // A low lift, so that the descent of the carry reaches the floor.
    guest::store<double>(rdram, data::zedivurez_lift_scale.address, c.hazard ? 0.5 : kLiftScale);
    if (c.wall)
      world->add_wall_x(30.0f, -100.0f, 100.0f, -100.0f, 200.0f, true);
    world->install();
    int32_t result = 0;
    int carry_frames = 0;
    for (int i = 0; i < 200 && result == 0; ++i) {
      if (data::zedivurez_ability_state(rdram) == 2 && ++carry_frames == 10)
        partner_action(rdram).pressed_buttons() = c.buttons;
      result = frame(i == 0);
      partner_action(rdram).pressed_buttons() = 0;
    }
    EXPECT_EQ(result, 2) << c.name;
    size_t leaves = 0;  // the take-hold's change to the carried action aside
    for (const Call& made : calls())
      leaves += made.address == c.leave_call && made.a0 != 33 ? 1 : 0;
    EXPECT_EQ(leaves, 1u) << c.name;
    EXPECT_EQ(player().input_lock_count(), 0) << c.name;
    EXPECT_EQ(player().action_lock_count(), 0) << c.name;
    if (c.wall) {
      EXPECT_LT(player().pos_x(), 30.0f) << c.name;
      EXPECT_GT(player().pos_x(), 5.0f) << c.name;
    }
    if (c.hazard) {
      // The carry came down onto the hazard.
      EXPECT_LT(player().pos_y(), 1.0f) << c.name;
      EXPECT_EQ(player().hazard_kind(), 2) << c.name;
      EXPECT_NE(player().flags() & 0x800u, 0u) << c.name;
      EXPECT_EQ(calls().back().address, call::player_change_action.address);
      EXPECT_EQ(calls().back().a0, 23u);
    }
    if (c.buttons != 0) {
      EXPECT_EQ(carry_frames, 10) << c.name;
    }
    TearDown();
  }
}

TEST_F(Zedivurez, ABattleKeepsTheCarryAndResumesItWhereItStopped) {
  add_floor();
  world->install();
  int i = 0;
  while (data::zedivurez_ability_state(rdram) != 2)
    frame(i++ == 0);
  frame();
  frame();
  const float x = npc().pos().x(), y = npc().pos().y();
  std::vector<uint32_t> before(NpcRecord::kSize / 4);
  for (uint32_t w = 0; w < before.size(); ++w)
    before[w] = guest::load<uint32_t>(rdram, kNpc + 4 * w);
  calls().clear();
  run_npc_function(kPreBattle);
  EXPECT_EQ(called_addresses(),
            (std::vector<uint32_t>{call::player_end_action_lock.address, call::player_end_input_lock.address,
                                   call::player_change_action.address, call::partner_reset_follow_trail.address}));
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 1);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 4);
  for (uint32_t w = 0; w < before.size(); ++w)
    EXPECT_EQ(partner_action(rdram).saved_npc_words(static_cast<int32_t>(w)), before[w]) << w;
  // The battle moves the NPC elsewhere.
  npc().pos().set(0.0f, -1000.0f, 0.0f);
  calls().clear();
  run_npc_function(kPostBattle);
  EXPECT_EQ(called_addresses(),
            (std::vector<uint32_t>{call::player_begin_action_lock.address, call::player_begin_input_lock.address,
                                   call::player_change_action.address, call::partner_reset_follow_trail.address,
                                   call::partner_try_use_ability.address}));
  EXPECT_EQ(calls()[2].a0, 33u);
  EXPECT_EQ(npc().pos().x(), x);
  EXPECT_EQ(npc().pos().y(), y);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  // The ability script starts again: its first call goes on carrying.
  calls().clear();
  EXPECT_EQ(frame(true), 0);
  EXPECT_EQ(data::zedivurez_ability_state(rdram), 2);
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 1);
  EXPECT_EQ(npc().animation(), 0x40009u) << "the resumed carry's animation";
  EXPECT_GT(npc().pos().x(), x);
  EXPECT_EQ(count_calls(call::partner_can_start_ability.address), 0u);
}

TEST_F(Zedivurez, PreBattleWithoutACarryOnlyNamesTheAbility) {
  run_npc_function(kPreBattle);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 4);
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 0);
  run_npc_function(kPostBattle);
  EXPECT_TRUE(calls().empty());
}

TEST_F(Zedivurez, NothingRunsWhileAnEncounterIsBeingDecided) {
  encounter_status(rdram).battle_done() = 0xFF;
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(frame(i == 0), 0);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(data::zedivurez_ability_state(rdram), 0);
}

}  // namespace
}  // namespace zedivurez_test
}  // namespace game::partner_testing
