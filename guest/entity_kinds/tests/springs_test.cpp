// Springs: what a landing does to the player and the spring for each kind, the launch
// height from the creation word, and the launch and release calls.

#include <gtest/gtest.h>

#include "calls/entity_kinds.h"
#include "entity_kinds/springs.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace springs_test {
namespace {

class Springs : public KindTest {
 protected:
  // The height goes in as the creation word and comes back as the launch height. The three
  // coordinates differ, so a swapped sound argument would show.
  Entity spring(uint32_t height) {
    const Entity e = create(blueprint(0, {.type = 40, .init = call::entity_Spring_setup.address,
                                          .commands = list(0, {kWait, 0, 0, kCall, test_function(1), kWait, 0, 0})}),
                            3, 9, 27, height);
    start(e);
    e.model_id() = 6;
    return e;
  }
};

TEST_F(Springs, ALandingBouncesTheSpringAndActsOnThePlayerByKind) {
  // Heights 69 and 70 lie on either side of the point from which the hold spring sets 5 camera
  // hold frames; the launch spring sets them even at 40.
  struct Case {
    const char* what;
    addr_t idle;
    uint32_t height;
    uint8_t contact;
    int8_t action;
    bool bound;
    bool reacts;
    uint8_t camera_hold;
    bool launch_action, holds;
  } const cases[] = {
      {"launch spring, landed", call::entity_LaunchSpring_idle_step.address, 40, 0x01, 8, false, true, 5, false, false},
      {"launch spring, bound script", call::entity_LaunchSpring_idle_step.address, 40, 0x01, 8, true, true, 5, true,
       false},
      {"launch spring, partner ability", call::entity_LaunchSpring_idle_step.address, 40, 0x01, 0x21, true, false, 0,
       false, false},
      {"launch spring, not on it", call::entity_LaunchSpring_idle_step.address, 40, 0x40, 8, false, false, 0, false,
       false},
      {"hold spring, low", call::entity_HoldSpring_idle_step.address, 69, 0x01, 8, true, true, 0, false, true},
      {"hold spring, high", call::entity_HoldSpring_idle_step.address, 70, 0x01, 8, false, true, 5, false, true},
      {"hold spring, partner ability", call::entity_HoldSpring_idle_step.address, 90, 0x01, 0x21, false, false, 0,
       false, false},
  };
  for (const Case& c : cases) {
    entities_init(rdram, 0);
    recorded().clear();
    const Entity e = spring(c.height);
    EXPECT_EQ(SpringData(rdram, e.data_buffer()).launch_height(), static_cast<int32_t>(c.height));
    if (c.bound)
      e.bound_script_source() = 0x80470000;
    e.contact_set() = c.contact;
    player().action_state() = c.action;
    // Seeded so that a change shows: the launch spring is expected to clear 0x4 and set
    // 0x00800000, the hold spring to leave 0x4 alone.
    player().flags() = 0x4;
    player().camera_hold_frames() = 0;
    player().input_lock_count() = 0;
    player().speed() = 2.5f;
    // The case picks the idle step by address, so one blueprint serves both kinds.
    guest::call_pointer<void(Entity)>(rdram, c.idle, e);

    EXPECT_EQ(count(test_function(1)), c.reacts ? 1u : 0u) << c.what;
    EXPECT_EQ(player().camera_hold_frames(), c.camera_hold) << c.what;
    ASSERT_EQ(count(kAnimatorScript), c.reacts ? 1u : 0u) << c.what;
    ASSERT_EQ(count(kSoundPositional), c.reacts ? 1u : 0u) << c.what;
    // A bound script alone is not enough: the launch spring's partner-ability case has one and
    // must leave the flag clear.
    EXPECT_EQ((e.flags() & kEntityStartScript) != 0, c.reacts && c.bound) << c.what;
    EXPECT_EQ(count(kChangeAction), c.launch_action ? 1u : 0u) << c.what;
    if (c.launch_action) {
      EXPECT_EQ(calls_to(kChangeAction)[0].ia(0), 0x26);
    }
    const bool launch_flags = c.reacts && c.idle == call::entity_LaunchSpring_idle_step.address;
    EXPECT_EQ(player().flags() & ~0x2000u, launch_flags ? 0x00800000u : 0x4u) << c.what;  // less the input lock
    EXPECT_EQ(player().input_lock_count(), c.holds ? 1 : 0) << c.what;
    EXPECT_EQ(player().speed(), c.holds ? 0.0f : 2.5f) << c.what;
    // Without a reaction there is no recorded call for the [0] reads below.
    if (!c.reacts)
      continue;
    const Recorded script = calls_to(kAnimatorScript)[0];
    EXPECT_EQ(script.ia(0), 6);
    EXPECT_EQ(script.a[1], 0x1E4u);
    const Recorded sound = calls_to(kSoundPositional)[0];
    EXPECT_EQ(sound.ia(0), 0x2086);
    EXPECT_EQ(sound.a[1], 0u);
    EXPECT_EQ(sound.fa(2), 3.0f);
    EXPECT_EQ(sound.fa(3), 9.0f);
    EXPECT_EQ(sound.fs(0), 27.0f);
  }
}

TEST_F(Springs, TheLaunchLoadsThePlayersJumpAndTheReleaseUnlocks) {
  const Entity e = spring(120);
  // Nonzero beforehand, so the 0 expected below has to come from the launch.
  player().jump_v1() = 3.0f;
  call::entity_Spring_launch_player(rdram, e);
  ASSERT_EQ(count(kChangeAction), 1u);
  EXPECT_EQ(calls_to(kChangeAction)[0].ia(0), 6);
  EXPECT_EQ(player().jump_v0(), 15.0f);
  EXPECT_EQ(player().jump_v1(), 0.0f);
  EXPECT_EQ(player().jump_v2(), 120.0f);
  EXPECT_EQ(player().jump_v3(), 9.0f);
  // The test takes the lock itself, as no idle step ran here, so that the release has one to give
  // back.
  call::player_begin_input_lock(rdram);
  call::entity_Spring_release_player(rdram, e);
  EXPECT_EQ(player().input_lock_count(), 0);
  recorded().clear();
  call::entity_Spring_no_op(rdram, e);
  EXPECT_TRUE(recorded().empty());
}

}  // namespace
}  // namespace springs_test
}  // namespace game::kind_testing
