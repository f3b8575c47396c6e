// Switches: the trigger test over a table of contacts and player states, settling onto
// the collision fixture's floor, the squash-and-stretch animations against a model of
// their phase tables, the press switch's countdown, the save flag and the two set-up
// variants.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/entity_kinds.h"
#include "entity_kinds/switches.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace switches_test {
namespace {

// Drives the switch step functions one call at a time and compares scale, height, flags and list
// progress with expected values. The helper builds a switch whose list waits, calls
// test_function(1), waits again and calls test_function(2), so the recorded calls tell how far a
// step has let the list go. Tests plant constants that the guest reads from its data, and
// ModelAxis repeats the scale animation in the same precision to allow exact comparison. Some
// tests carry state from one call to the next, so the order of their calls matters.
class Switches : public KindTest {
 protected:
  // The number picks both the list and the blueprint, so switches that are alive together are
  // given different ones.
  Entity make_switch(int n, uint32_t init, int32_t y = 0, uint32_t argument = 0x80000000u) {
    const addr_t commands = list(n, {kWait, 0, 0, kCall, test_function(1), kWait, 0, 0, kCall, test_function(2)});
    const Entity e = create(blueprint(n, {.type = 5, .init = init, .commands = commands}), 0, y, 0, argument);
    start(e);
    return e;
  }
  void plant(addr_t at, double value) { guest::store<double>(rdram, at, value); }
};

TEST_F(Switches, TheIdleTriggersOnContactsThePlayerStateAllows) {
  floor_at(0.0f);
  // The hammer contact 0x40 counts in action 18 with hammer level 0; in that action with level -1
  // even standing on the switch fails. Ability 4 blocks standing and forced hits alike, but not
  // when it is merely chosen.
  struct Case {
    const char* what;
    uint32_t contact;
    int8_t action, hammer;
    uint8_t ability_active, ability_kind;
    bool triggered;
  } const cases[] = {
      {"stood on", 0x01, 1, -1, 0, 0, true},
      {"forced hit", 0x80, 0, -1, 0, 0, true},
      {"hammer", 0x40, 18, 0, 0, 0, true},
      {"hammer without a hammer, also stood on", 0x41, 18, -1, 0, 0, false},
      {"hammer contact in another action", 0x40, 1, 2, 0, 0, false},
      {"stood on in action 13", 0x01, 13, 0, 0, 0, false},
      {"stood on, ability 4 in use", 0x01, 1, 0, 1, 4, false},
      {"forced, ability 4 in use", 0x80, 1, 0, 1, 4, false},
      {"stood on, ability 4 chosen, not in use", 0x01, 1, 0, 0, 4, true},
      {"stood on, ability 3 in use", 0x01, 1, 0, 1, 3, true},
      {"touched", 0x10, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    entities_init(rdram, 0);
    recorded().clear();
    const Entity linked = make_switch(1, call::entity_switch_init_common.address);
    const Entity e = make_switch(0, call::entity_switch_init_common.address);
    switch_data(rdram, e).linked_switch() = linked.address();
    recorded().clear();
    e.contact_set() = static_cast<uint8_t>(c.contact);
    player().action_state() = c.action;
    stats().hammer_level() = c.hammer;
    partner_action(rdram).partner_ability_active() = c.ability_active;
    partner_action(rdram).partner_ability_id() = c.ability_kind;
    call::entity_switch_idle(rdram, e);
    const std::vector<Recorded> resumed = calls_to(test_function(1));
    if (c.triggered) {
      // A trigger moves the switch's own list on first, then that of its linked switch.
      ASSERT_EQ(resumed.size(), 2u) << c.what;
      EXPECT_EQ(resumed[0].a[0], e.address()) << c.what;
      EXPECT_EQ(resumed[1].a[0], linked.address()) << c.what;
    } else {
      EXPECT_TRUE(resumed.empty()) << c.what;
    }
  }
  EXPECT_NE(player().flags2() & kPlayerFlag2SwitchesPlaced, 0u);
}

TEST_F(Switches, ASwitchFallsOntoTheGroundFasterEachFrame) {
  floor_at(0.0f);
  const Entity e = make_switch(0, call::entity_switch_init_scale_state.address, 10);
  const SwitchData d = switch_data(rdram, e);
  EXPECT_EQ(d.fall_speed(), 1.0f);
  EXPECT_EQ(d.across_velocity(), 0.1f);
  EXPECT_EQ(d.vertical_velocity(), -0.1f);
  // The speed grows by 0.5 before each move: 10 - 1.5 = 8.5, then 8.5 - 2 = 6.5. The fifth move
  // would reach -2.5 and stops on the floor at 0, after which the speed stays at 3.5.
  const float heights[] = {8.5f, 6.5f, 4.0f, 1.0f, 0.0f, 0.0f};
  const float speeds[] = {1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 3.5f};
  for (int i = 0; i < 6; ++i) {
    call::entity_switch_settle_on_ground(rdram, e);
    EXPECT_EQ(e.pos().y(), heights[i]) << i;
    EXPECT_EQ(d.fall_speed(), speeds[i]) << i;
  }
}

// A model of one animation: per axis a list of phases {target, step rule, direction,
// threshold}, stepped as a spring toward the target.
struct ModelPhase {
  float target;
  double divisor;  // 0: a quarter
  bool rising;
  // Compared with the step, not with the scale: a rising step below it becomes 0.01, a falling
  // step above it -0.01.
  double threshold;
  bool snap;
};
struct ModelAxis {
  std::vector<ModelPhase> phases;
  size_t phase = 0;
  float scale = 1.0f, velocity = 0.0f;
  // Steps add up in the velocity, so the scale can pass its target. From 3 toward 4.2 by a quarter
  // of the gap, the velocities are 0.3, 0.525 and about 0.619, and the scale goes 3.3, 3.825,
  // 4.444, which ends the phase.
  void step() {
    if (phase >= phases.size())
      return;
    const ModelPhase& p = phases[phase];
    const double gap = static_cast<double>(p.target - scale);
    // Narrowed to float before the threshold test, since the rounded value is what gets compared
    // and added.
    float d = static_cast<float>(p.divisor == 0 ? gap * 0.25 : gap / p.divisor);
    if (p.rising && p.threshold > d)
      d = 0.01f;
    if (!p.rising && d > p.threshold)
      d = -0.01f;
    velocity += d;
    scale += velocity;
    if (p.rising ? scale >= p.target : p.target >= scale) {
      // Without a snap the overshoot stays and is where the next phase starts; the last phase of
      // each axis snaps, so that the animation ends exactly on the base scale.
      if (p.snap)
        scale = p.target;
      velocity = 0.0f;
      ++phase;
    }
  }
};

TEST_F(Switches, TheRedSwitchSquashesAndStretchesThroughItsPhases) {
  floor_at(0.0f);
  const double across_k[] = {0.4, -0.3, 0.2, -0.1}, across_t[] = {0.02, -0.02, 0.03, -0.01, 0.02};
  const addr_t across_k_at[] = {0x802EB028, 0x802EB038, 0x802EB048, 0x802EB058};
  const addr_t across_t_at[] = {0x802EB030, 0x802EB040, 0x802EB050, 0x802EB060, 0x802EB068};
  const double vertical_k[] = {0.3, -0.2};
  const addr_t vertical_k_at[] = {0x802EB090, 0x802EB0A0};
  const double vertical_t[] = {-0.02, 0.02, -0.03, 0.01, -0.02};
  const addr_t vertical_t_at[] = {0x802EB088, 0x802EB098, 0x802EB0A8, 0x802EB0B0, 0x802EB0B8};
  for (int i = 0; i < 4; ++i)
    plant(across_k_at[i], across_k[i]);
  for (int i = 0; i < 5; ++i) {
    plant(across_t_at[i], across_t[i]);
    plant(vertical_t_at[i], vertical_t[i]);
  }
  for (int i = 0; i < 2; ++i)
    plant(vertical_k_at[i], vertical_k[i]);

  const Entity e = make_switch(0, call::entity_large_switch_init.address);
  const float b = 3.0f, f = 3.0f;  // the large switch: base and amplitude 3
  // The product is rounded to float before the base is added, which the exact comparison depends
  // on. The first target across is 3 + 3 * 0.4 = 4.2.
  const auto t = [&](double k) { return b + static_cast<float>(f * k); };
  ModelAxis across{{{t(0.4), 0, true, 0.02, false}, {t(-0.3), 6, false, -0.02, false},
                    {t(0.2), 0, true, 0.03, false}, {t(-0.1), 6, false, -0.01, false}, {b, 0, true, 0.02, true}},
                   0, 3.0f, 0.0f};
  ModelAxis vertical{{{t(-0.5), 5, false, -0.02, false}, {t(0.3), 10, true, 0.02, false},
                      {t(-0.2), 5, false, -0.03, false}, {t(0.0), 10, true, 0.01, false}, {b, 5, false, -0.02, true}},
                     0, 3.0f, 0.0f};
  int frames = 0;
  // The cap of 500 turns a list that never resumes into a failed check below instead of an endless
  // loop.
  while (count(test_function(1)) == 0 && frames < 500) {
    call::entity_RedSwitch_animate_scale(rdram, e);
    across.step();
    vertical.step();
    ++frames;
    ASSERT_EQ(e.scale().x(), across.scale) << frames;
    ASSERT_EQ(e.scale().z(), across.scale) << frames;
    ASSERT_EQ(e.scale().y(), vertical.scale) << frames;
  }
  ASSERT_EQ(count(test_function(1)), 1u) << "the list resumes once both axes are done";
  EXPECT_EQ(across.phase, 5u);
  EXPECT_EQ(vertical.phase, 5u);
  EXPECT_EQ(e.scale().x(), b);
  EXPECT_EQ(e.scale().y(), b);
  EXPECT_EQ(switch_data(rdram, e).across_phase(), 0);
  EXPECT_EQ(switch_data(rdram, e).vertical_phase(), 0);
}

TEST_F(Switches, AStepBelowTheThresholdIsAHundredth) {
  floor_at(0.0f);
  // The target is 1.5, so from scale 1 the step would be 0.5 / 4 = 0.125; that is below the
  // planted threshold of 10 and becomes 0.01.
  plant(0x802EB028, 0.5);
  plant(0x802EB030, 10.0);  // every computed step is below it
  plant(0x802EB088, -0.05);
  const Entity e = make_switch(0, call::entity_switch_init_common.address);
  const SwitchData d = switch_data(rdram, e);
  d.across_velocity() = 0.25f;
  d.vertical_velocity() = 0.0f;
  call::entity_RedSwitch_animate_scale(rdram, e);
  EXPECT_EQ(d.across_velocity(), 0.25f + 0.01f);
  EXPECT_EQ(e.scale().x(), 1.0f + (0.25f + 0.01f));
  // Falling toward 1 - 0.5 with the gap over 5 = -0.1, beyond the threshold -0.05: kept.
  EXPECT_EQ(d.vertical_velocity(), static_cast<float>(-0.5 / 5.0));
}

TEST_F(Switches, TheBaseSwitchSpawnsItsEffectOnTheTenthCallUnlessLinked) {
  floor_at(0.0f);
  for (const bool linked : {false, true}) {
    entities_init(rdram, 0);
    recorded().clear();
    const Entity e = make_switch(0, call::entity_switch_init_common.address);
    // A nonzero link is enough to hold the effect back; the calls are still counted.
    if (linked)
      switch_data(rdram, e).linked_switch() = 0x80470000;
    for (int call_number = 1; call_number <= 12; ++call_number) {
      call::entity_base_switch_animate_scale(rdram, e);
      EXPECT_EQ(count(kEffect6F), !linked && call_number >= 10 ? 1u : 0u) << call_number;
    }
    EXPECT_EQ(switch_data(rdram, e).animation_calls(), 12);
  }
}

TEST_F(Switches, ThePressSwitchMovesForItsCountdownAndResumesOnTheNinthFrame) {
  floor_at(0.0f);
  plant(0x802EB000, 0.75);
  plant(0x802EB008, 0.5);
  const Entity e = make_switch(0, call::entity_switch_init_common.address, 0);
  e.bound_script_source() = 0x80470000;
  e.contact_set() = 0x01;
  player().action_state() = 13;
  call::entity_press_switch_check_landing(rdram, e);
  EXPECT_EQ(count(test_function(1)), 0u) << "a spin jump without its impact is no heavy landing";
  player().action_state() = 16;
  call::entity_press_switch_check_landing(rdram, e);
  EXPECT_EQ(count(test_function(1)), 1u);
  EXPECT_EQ(switch_data(rdram, e).press_countdown(), 8);

  // Eight calls move the switch by 0.75 each, down to -6. The ninth finds the countdown used up,
  // moves the list on and leaves the countdown at 8 again for the rise.
  for (int frame = 1; frame <= 8; ++frame) {
    call::entity_press_switch_sink(rdram, e);
    EXPECT_EQ(e.pos().y(), static_cast<float>(-0.75 * frame)) << frame;
  }
  EXPECT_EQ(e.flags() & kEntityStartScript, 0u);
  call::entity_press_switch_sink(rdram, e);
  EXPECT_EQ(count(test_function(2)), 1u);
  EXPECT_NE(e.flags() & kEntityStartScript, 0u);
  EXPECT_EQ(switch_data(rdram, e).press_countdown(), 8);

  // Cleared so that the check after the rise can tell that rising does not mark the script,
  // although one is bound.
  e.flags() &= ~kEntityStartScript;
  call::entity_start_commandlist(rdram, e, list(4, {kWait, 0, 0, kCall, test_function(0), kWait, 0, 0}));
  start(e);
  const float bottom = e.pos().y();
  for (int frame = 1; frame <= 9; ++frame)
    call::entity_press_switch_rise(rdram, e);
  // Nine calls give eight moves of 0.5, relying on the countdown that the sink left at 8.
  EXPECT_EQ(e.pos().y(), bottom + 8 * 0.5f);
  EXPECT_EQ(count(test_function(0)), 1u);
  EXPECT_EQ(e.flags() & kEntityStartScript, 0u);

  // Stepping off resumes the release wait; a heavy landing resumes the landing wait.
  call::entity_start_commandlist(rdram, e, list(5, {kWait, 0, 0, kCall, test_function(3), kWait, 0, 0, kCall,
                                                    test_function(3), kWait, 0, 0}));
  start(e);
  call::entity_press_switch_await_release(rdram, e);
  EXPECT_EQ(count(test_function(3)), 0u);
  e.contact_set() = 0;
  call::entity_press_switch_await_release(rdram, e);
  EXPECT_EQ(count(test_function(3)), 1u);
  call::entity_press_switch_await_landing(rdram, e);
  e.contact_set() = 0x01;
  player().action_state() = 1;
  call::entity_press_switch_await_landing(rdram, e);
  EXPECT_EQ(count(test_function(3)), 1u);
  // Action 14 counts as a heavy landing, as 16 did above, while action 1 with the same contact did
  // not.
  player().action_state() = 14;
  call::entity_press_switch_await_landing(rdram, e);
  EXPECT_EQ(count(test_function(3)), 2u);
}

TEST_F(Switches, SettingTheSaveFlagMarksABoundScript) {
  const Entity e = make_switch(0, call::entity_switch_init_common.address);
  switch_data(rdram, e).save_flag() = 37;
  e.bound_script_source() = 0x80470000;
  call::entity_switch_set_save_flag(rdram, e);
  // Flag 37 is bit 37 - 32 = 5 of the second 32-bit word, hence the offset of 4.
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x800DBF70 + 4), 1u << 5);
  EXPECT_NE(e.flags() & kEntityStartScript, 0u);
}

// The creation argument decides: 2 makes the switch the remembered one, 1 links the new switch to
// the remembered one and hides it, and 0 forgets the remembered one. With nothing remembered, 1
// leaves the switch visible and unlinked, so the order of creation matters.
TEST_F(Switches, LinkedSwitchesPairWithTheRememberedOne) {
  const uint32_t link = call::entity_base_switch_link_init.address;
  data::remembered_switch(rdram) = 0;
  const Entity alone = make_switch(0, link, 0, 1);
  EXPECT_EQ(switch_data(rdram, alone).linked_switch(), 0u);
  EXPECT_EQ(alone.flags() & kEntityHidden, 0u);
  const Entity first = make_switch(1, link, 0, 2);
  EXPECT_EQ(data::remembered_switch(rdram), first.address());
  const Entity second = make_switch(2, link, 0, 1), third = make_switch(3, link, 0, 1);
  for (const Entity& e : {second, third}) {
    EXPECT_EQ(switch_data(rdram, e).linked_switch(), first.address());
    EXPECT_NE(e.flags() & kEntityHidden, 0u);
    EXPECT_EQ(switch_data(rdram, e).base_across_scale(), 1.0f);
  }
  EXPECT_EQ(data::remembered_switch(rdram), first.address());
  make_switch(4, link, 0, 0);
  EXPECT_EQ(data::remembered_switch(rdram), 0u);
}

}  // namespace
}  // namespace switches_test
}  // namespace game::kind_testing
