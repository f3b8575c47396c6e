// The hovering spell caster's hover and casting states, every room's copy called through
// the lookup with its section resident. The room's cast test is a stand-in at the address
// the copy's row names; other stand-ins find the NPC and the spell, give sines and moved
// points by rules of the test's own and record the sounds and the effects.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "caster_services.h"
#include "game_data/effect_spawn.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/flying_zizozorad.h"

namespace game {
namespace flying_zizozorad_casting_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::caster_services;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;
using room_npc_6_testing::stand_in_caster_services;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kSpell = 0x80310500;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310F00;
constexpr addr_t kView = 0x80310F80;

// Answers with the record at kNpc whatever the id, so a wrong id shows up only as a failed
// expectation. 30 is the id SetUp gives the owning enemy.
NpcRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 30);
  return NpcRecord(rdram, kNpc);
}
// The spell is looked up under 31, one above the caster's own id.
EnemyRecord find_spell(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 31);
  return EnemyRecord(rdram, kSpell);
}

// Cast is the answer the next cast test gives, 1 to allow and -1 to refuse. Tests counts how often
// a step asked, which tells a refusal apart from a test that was skipped.
struct World {
  int32_t cast = -1;
  int tests = 0;
};
World world;

// The radius and look-ahead expected here are the values SetUp writes to the settings record, so
// the step has to read them from there. The answer comes from the case alone and does not depend
// on the arguments.
int32_t cast_test(guest::Rdram, ScriptInstance script, float radius, float ahead, AiTerritoryView view) {
  EXPECT_EQ(script.address(), kScript);
  EXPECT_EQ(radius, 90.0f);
  EXPECT_EQ(ahead, 12.0f);
  EXPECT_EQ(view.address(), kView);
  ++world.tests;
  return world.cast;
}
// A straight line through 0 at 180 degrees replaces the real sine. Dividing by 8 keeps results
// exact in binary, such as 18.75 at 30 degrees and -21.25 at 350, so heights can be compared with
// plain equality.
float sine(guest::Rdram, float degrees) { return (180.0f - degrees) / 8.0f; }
// fmod keeps the sign of its first argument, so a negative remainder needs 360 added to land in
// the range from 0 up to 360.
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}

// Turns a copy table into a span while deducing its Values type. Passing the array straight to
// for_every_copy would not compile, because template deduction does not look through the
// conversion from array to span.
template <class Values, size_t N>
std::span<const guest::CopyRow<Values>> casting_rows(const guest::CopyRow<Values> (&rows)[N]) {
  return rows;
}

class CasterCasting : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The enemy gets the id 30 that find_caster expects. The cast test is not replaced in this
    // method, since its address differs from row to row and is known only inside for_every_copy.
    own_enemy(rdram, script, enemy, 30, kView + 0x20);
    set_animations(enemy, kAnimations, 0x00A70000);
    const NpcAiSettings settings(rdram, kSettings);
    settings.chase_radius() = 90.0f;
    settings.chase_look_ahead() = 12.0f;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_caster>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_spell>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
  }
  // Puts every record back to a known start before each single step. It also resets world, so a
  // case must set world.cast, and any field it wants different, after this call and not before.
  void lay_out(int32_t state, int16_t timer) {
    ai_state(script) = state;
    npc.state_timer() = timer;
    npc.turn_angle() = 0;
    // A marker outside the 0x00A70000 set planted by SetUp. If it is still there after a step, the
    // step chose no new animation.
    npc.animation() = 0x00E00003;
    npc.collision_height() = 28;
    npc.pos().x() = 10.0f, npc.pos().y() = 50.0f, npc.pos().z() = -20.0f;
    npc.drawn_yaw() = 45.0f;
    enemy.vars(kCasterHoverPhase) = 30;
    enemy.vars(kCasterBaseHeight) = 1000;  // 10.0
    EnemyRecord(rdram, kSpell).vars(0) = 0;
    world = World{};
    // The checks compare whole lists of sounds, emotes, points and glows, so these records must
    // start empty for each case.
    stand_in_caster_services<kNpc>();
  }
  // Body is named by the caller while Values and Check are deduced from the arguments. The ASSERT
  // macros only return from this helper, so a failed one skips the remaining copies but does not
  // stop the calling test.
  template <auto Body, class Values, class Check>
  void for_every_copy(std::span<const guest::CopyRow<Values>> rows, Check check) {
    ASSERT_EQ(rows.size(), 2u);
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      // Only rows of this type carry a can_cast address, and the constexpr branch keeps the member
      // access from being compiled for other row types. The replacement has to be in place before
      // check runs the step.
      if constexpr (std::is_same_v<Values, CasterCastTestCopy>)
        recomp::overlays::replace_function(row.values.can_cast, &guest::entry<&cast_test>);
      check(row, "section " + std::to_string(row.section));
    }
  }
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
  }
  // The bob from phase 30: 10 + 6 x (180 - 30) / 8.
  static constexpr float kBobbed = 122.5f;

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(CasterCasting, HoverWatchesForACastOrRelocates) {
  struct Hover {
    int32_t cast;
    int16_t timer, timer_after;
    int32_t state_after;
  };
  // An allowed cast overrides the countdown: the timer goes from 9 straight to 50 and the state to
  // 20. When refused, 5 counts to 4 and the state stays 11, while a timer of 1 runs out, is
  // reloaded with 5 and leads to state 15, where the relocation plan starts.
  const Hover hovers[] = {{1, 9, 50, 20}, {-1, 5, 4, 11}, {-1, 1, 5, 15}};
  EXPECT_CHILD_OK([&] {
    for_every_copy<&flying_zizozorad_ai_hover_step>(
        casting_rows(kFlyingZizozoradAiHoverStepCopies), [&](const auto& row, const std::string& where) {
          for (const Hover& h : hovers) {
            lay_out(11, h.timer);
            world.cast = h.cast;
            step<&flying_zizozorad_ai_hover_step>(row.address);
            // The height comes from the phase as it was before the step, 30, and only then does
            // the phase move on by 10 to 40. Advancing first would give a different height.
            EXPECT_EQ(npc.pos().y(), kBobbed) << where;
            EXPECT_EQ(enemy.vars(kCasterHoverPhase), 40) << where;
            EXPECT_EQ(world.tests, 1) << where;
            EXPECT_EQ(npc.state_timer(), h.timer_after) << where;
            EXPECT_EQ(ai_state(script), h.state_after) << where;
            const bool noticed = h.cast == 1;
            // The 28 is the collision height set in lay_out, so the emote is placed by the
            // caster's own size.
            EXPECT_EQ(caster_services.emotes, (noticed ? std::vector<std::array<float, 3>>{{0.0f, 28.0f, 15.0f}}
                                                       : std::vector<std::array<float, 3>>{}))
                << where;
            EXPECT_EQ(caster_services.sounds, (noticed ? std::vector<std::array<uint32_t, 2>>{{0x2F4, 0x200000}}
                                                       : std::vector<std::array<uint32_t, 2>>{}))
                << where;
          }
        });
  });
}

TEST_F(CasterCasting, WatchAimsWhenTheTestAllowsOrGivesUp) {
  struct Watch {
    std::string name;
    int32_t cast;
    int16_t turn, timer, timer_after;
    int32_t state_after;
    int tests;
    bool aims, gives_up;
  };
  // A sprite still turning blocks an allowed cast, although the test is asked all the same.
  // Running out of time comes first: a timer of 1 gives up without asking, even though the cast
  // would be allowed. A timer already at 0 does not count as running out, so that case still asks
  // and aims.
  const std::vector<Watch> watches = {
      {"refused", -1, 0, 10, 9, 21, 1, false, false},
      {"allowed, the sprite turning", 1, 40, 10, 9, 21, 1, false, false},
      {"allowed", 1, 0, 10, 15, 22, 1, true, false},
      {"a timer from 0 goes on testing", 1, 0, 0, 15, 22, 1, true, false},
      {"the time is up", 1, 0, 1, 15, 50, 0, false, true},
  };
  EXPECT_CHILD_OK([&] {
    for_every_copy<&flying_zizozorad_ai_cast_watch>(
        casting_rows(kFlyingZizozoradAiCastWatchCopies), [&](const auto& row, const std::string& where) {
          for (const Watch& w : watches) {
            const std::string at = where + ": " + w.name;
            lay_out(21, w.timer);
            npc.turn_angle() = w.turn;
            world.cast = w.cast;
            step<&flying_zizozorad_ai_cast_watch>(row.address);
            EXPECT_EQ(world.tests, w.tests) << at;
            EXPECT_EQ(npc.state_timer(), w.timer_after) << at;
            EXPECT_EQ(ai_state(script), w.state_after) << at;
            EXPECT_EQ(npc.pos().y(), 50.0f) << at;  // no bob while aiming
            if (w.aims) {
              EXPECT_EQ(caster_services.sounds, (std::vector<std::array<uint32_t, 2>>{{0x20D4, 0}})) << at;
              // 30 ahead along 270 minus the drawn heading, from 1 past the caster on z.
              EXPECT_EQ(caster_services.points, (std::vector<std::array<float, 2>>{{30.0f, 225.0f}})) << at;
              EXPECT_EQ(caster_services.glows,
                        (std::vector<std::array<float, 6>>{{0.0f, 40.0f, 79.0f, -17.0f, 0.1f, 13.0f}}))
                  << at;
              EXPECT_EQ(npc.animation(), 0x00A70008u) << at;
            } else {
              // Giving up also takes this branch, so it must stay as silent as an ordinary waiting
              // frame.
              EXPECT_TRUE(caster_services.sounds.empty() && caster_services.glows.empty()) << at;
            }
            if (w.gives_up) {
              EXPECT_EQ(caster_services.emotes, (std::vector<std::array<float, 3>>{{2.0f, 28.0f, 12.0f}})) << at;
              EXPECT_EQ(npc.animation(), 0x00A70000u) << at;
            } else {
              EXPECT_TRUE(caster_services.emotes.empty()) << at;
            }
          }
        });
  });
}

TEST_F(CasterCasting, ReleaseLaunchesTheSpellOrGivesUp) {
  struct Release {
    int32_t cast;
    int16_t timer, timer_after;
    int32_t state_after;
    int tests;
    int32_t spell_word;
  };
  // The cast test is asked only on the frame the timer runs out: 5 counts to 4 with no test. On
  // that last frame an allowed cast goes to state 24 with a timer of 20, and a refused one to
  // state 50 with 15, the same ending as giving up the watch.
  const Release releases[] = {{1, 5, 4, 23, 0, 0}, {1, 1, 20, 24, 1, 1}, {-1, 1, 15, 50, 1, 0}};
  EXPECT_CHILD_OK([&] {
    for_every_copy<&flying_zizozorad_ai_cast_release>(
        casting_rows(kFlyingZizozoradAiCastReleaseCopies), [&](const auto& row, const std::string& where) {
          for (const Release& r : releases) {
            lay_out(23, r.timer);
            world.cast = r.cast;
            step<&flying_zizozorad_ai_cast_release>(row.address);
            EXPECT_EQ(world.tests, r.tests) << where;
            EXPECT_EQ(npc.state_timer(), r.timer_after) << where;
            EXPECT_EQ(ai_state(script), r.state_after) << where;
            // The spell is launched by setting the first word of its own enemy record to 1.
            // lay_out clears that word, so a 0 here proves that waiting and refusal leave the
            // spell alone.
            EXPECT_EQ(EnemyRecord(rdram, kSpell).vars(0), r.spell_word) << where;
            const bool released = r.state_after == 24, refused = r.state_after == 50;
            EXPECT_EQ(caster_services.sounds, (released ? std::vector<std::array<uint32_t, 2>>{{0x20D5, 0}}
                                                        : std::vector<std::array<uint32_t, 2>>{}))
                << where;
            EXPECT_EQ(caster_services.emotes, (refused ? std::vector<std::array<float, 3>>{{2.0f, 28.0f, 12.0f}}
                                                       : std::vector<std::array<float, 3>>{}))
                << where;
            // Only a refusal returns to the first planted animation. A release keeps the current
            // one, which recovery replaces later when its timer ends.
            EXPECT_EQ(npc.animation(), refused ? 0x00A70000u : 0x00E00003u) << where;
          }
        });
  });
}

TEST_F(CasterCasting, RecoverAndCooldownHoverThenMoveOn) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&flying_zizozorad_ai_cast_recover>(
        casting_rows(kFlyingZizozoradAiCastRecoverCopies), [&](const auto& row, const std::string& where) {
          // Recovery counts 20 to 19 in state 24. From 1 it goes to state 50 with a timer of 3, a
          // shorter cooldown than the 15 left by a refused cast.
          for (const int16_t timer : {20, 1}) {
            lay_out(24, timer);
            step<&flying_zizozorad_ai_cast_recover>(row.address);
            EXPECT_EQ(npc.pos().y(), kBobbed) << where;
            EXPECT_EQ(enemy.vars(kCasterHoverPhase), 40) << where;
            EXPECT_EQ(npc.state_timer(), timer == 1 ? 3 : 19) << where;
            EXPECT_EQ(ai_state(script), timer == 1 ? 50 : 24) << where;
            EXPECT_EQ(npc.animation(), timer == 1 ? 0x00A70000u : 0x00E00003u) << where;
          }
        });
    for_every_copy<&flying_zizozorad_ai_cooldown_step>(
        casting_rows(kFlyingZizozoradAiCooldownStepCopies), [&](const auto& row, const std::string& where) {
          // The cooldown starts from the 3 that recovery leaves. It reaches state 10 when 1 counts
          // to 0, and the timer is left at 0 with no reload.
          for (const int16_t timer : {3, 1}) {
            lay_out(50, timer);
            enemy.vars(kCasterHoverPhase) = 350;  // wraps to 0
            step<&flying_zizozorad_ai_cooldown_step>(row.address);
            EXPECT_EQ(npc.pos().y(), -117.5f) << where;  // 10 + 6 x (180 - 350) / 8, then the phase wraps
            EXPECT_EQ(enemy.vars(kCasterHoverPhase), 0) << where;
            EXPECT_EQ(npc.state_timer(), timer - 1) << where;
            EXPECT_EQ(ai_state(script), timer == 1 ? 10 : 50) << where;
          }
        });
  });
}

}  // namespace
}  // namespace flying_zizozorad_casting_test
}  // namespace game
