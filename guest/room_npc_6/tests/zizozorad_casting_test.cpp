// The ground spell caster's watch, release and recovery. The watch and the release are
// run on a laid-out record whose cast test is a stand-in of the test's own at an address
// of the test's, so that both answers are seen; every room's copy, called through the
// lookup with its section resident, asks the room's stand-in test, which answers that the
// caster cannot cast and says so once in the room. Other stand-ins find the NPC and the
// spell, move the cast point by a rule of the test's own and record the sounds and the
// effects. The rooms and addresses are written out here apart from the data files.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "caster_services.h"
#include "game_data/effect_spawn.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/zizozorad_casting.h"

namespace game {
namespace zizozorad_casting_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::caster_services;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;
using room_npc_6_testing::stand_in_caster_services;

// Guest addresses chosen by the test for the records it lays out; the bodies reach them through
// their arguments and the lookups replaced in SetUp.
constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSpell = 0x80310A00;
constexpr addr_t kSettings = 0x80310C00;
constexpr addr_t kView = 0x80310C80;
constexpr addr_t kCastTest = 0x80311000;  // the test's own cast test

// Hands back the laid-out caster whatever the id, so a wrong id is reported while the body still
// has a record to work on. A gtest ASSERT cannot be used here, since it needs a function returning
// void.
NpcRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 21);
  return NpcRecord(rdram, kNpc);
}
EnemyRecord find_spell(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 22);
  return EnemyRecord(rdram, kSpell);
}

struct World {
  int32_t cast = -1;
  int tests = 0;
};
World world;

// Reports wrong arguments, then answers world.cast. The radius 75 and the distance ahead 20 are
// the two chase settings written in SetUp, both exact as floats, so plain equality shows that the
// body passes them on unchanged.
int32_t cast_test(guest::Rdram, ScriptInstance script, float radius, float ahead, AiTerritoryView view) {
  EXPECT_EQ(script.address(), kScript);
  EXPECT_EQ(radius, 75.0f);
  EXPECT_EQ(ahead, 20.0f);
  EXPECT_EQ(view.address(), kView);
  ++world.tests;
  return world.cast;
}

class ZizozoradCasting : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 21, kView + 0x40);
    // A changed animation is recognised by value: the tests look for 0x00A40000 or 0x00A40008
    // after a change, and for the laid-out 0x00E00003 when none was made.
    set_animations(enemy, kAnimations, 0x00A40000);
    const NpcAiSettings settings(rdram, kSettings);
    settings.chase_radius() = 75.0f;
    settings.chase_look_ahead() = 20.0f;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_caster>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_spell>);
    // Puts the test's function at the address that kAnswered carries, so a body calling the cast
    // test through its record ends up in cast_test.
    replace_function(kCastTest, &guest::entry<&cast_test>);
  }
  // Starts a case afresh. It replaces world, so world.cast has to be written after this call, not
  // before it.
  void lay_out(int32_t state, int16_t timer) {
    ai_state(script) = state;
    npc.state_timer() = timer;
    npc.animation() = 0x00E00003;
    npc.collision_height() = 26;
    // The expected cast point follows from these: x 10 + 17 gives the glow's 27, y 50 + 32 its 82,
    // and 270 - 60 the heading 210.
    npc.pos().x() = 10.0f, npc.pos().y() = 50.0f, npc.pos().z() = -20.0f;
    npc.drawn_yaw() = 60.0f;
    EnemyRecord(rdram, kSpell).vars(0) = 0;
    world = World{};
    // Repeated for each case because the checks compare whole lists of sounds, glows and emotes,
    // which must not hold entries from the case before.
    stand_in_caster_services<kNpc>();
  }
  // Calls the body directly with the given copy's values, without the lookup by address, so no
  // room section has to be resident. The tests of the rooms' copies go through guest::call_copy
  // instead.
  template <auto Body, class Values>
  void step(const Values& copy) {
    Body(rdram, copy, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// A room's record whose cast test the test answers.
constexpr ZizozoradCastTestCopy kAnswered{455, kCastTest};

// The body counts the timer down first and gives up only when the result is exactly 0. From 10 it
// goes to 9 and asks; from 2 it goes to 1 and may still cast; from 1 it reaches 0 and gives up
// without asking, even though the answer would be 1; from 0 it goes to -1 and keeps asking. Both
// ways out set the timer to 15, in state 22 for a cast and in state 0 for giving up.
TEST_F(ZizozoradCasting, WatchAimsWhenTheTestAllowsOrGivesUpWhenItsTimeIsUp) {
  struct Watch {
    std::string name;
    int32_t cast;
    int16_t timer, timer_after;
    int32_t state_after;
    int tests;
    bool aims, gives_up;
  };
  const std::vector<Watch> watches = {
      {"refused", -1, 10, 9, 21, 1, false, false},
      {"allowed", 1, 10, 15, 22, 1, true, false},
      {"allowed on the last test", 1, 2, 15, 22, 1, true, false},
      {"a timer from 0 goes on testing", -1, 0, -1, 21, 1, false, false},
      {"the time is up", 1, 1, 15, 0, 0, false, true},
  };
  for (const Watch& w : watches) {
    lay_out(21, w.timer);
    world.cast = w.cast;
    step<&zizozorad_ai_cast_watch>(kAnswered);
    EXPECT_EQ(world.tests, w.tests) << w.name;
    EXPECT_EQ(npc.state_timer(), w.timer_after) << w.name;
    EXPECT_EQ(ai_state(script), w.state_after) << w.name;
    if (w.aims) {
      EXPECT_EQ(caster_services.sounds, (std::vector<std::array<uint32_t, 2>>{{0x20D4, 0}})) << w.name;
      // 17 ahead along 270 minus the drawn heading, from 1 past the caster on z, 32 above.
      EXPECT_EQ(caster_services.points, (std::vector<std::array<float, 2>>{{17.0f, 210.0f}})) << w.name;
      EXPECT_EQ(caster_services.glows, (std::vector<std::array<float, 6>>{{0.0f, 27.0f, 82.0f, -17.0f, 0.1f, 13.0f}}))
          << w.name;
      EXPECT_EQ(npc.animation(), 0x00A40008u) << w.name;
    } else {
      EXPECT_TRUE(caster_services.sounds.empty() && caster_services.glows.empty()) << w.name;
    }
    if (w.gives_up) {
      EXPECT_EQ(caster_services.emotes, (std::vector<std::array<float, 3>>{{2.0f, 26.0f, 12.0f}})) << w.name;
      EXPECT_EQ(npc.animation(), 0x00A40000u) << w.name;
    } else {
      EXPECT_TRUE(caster_services.emotes.empty()) << w.name;
    }
    if (!w.aims && !w.gives_up) {
      EXPECT_EQ(npc.animation(), 0x00E00003u) << w.name;
    }
  }
}

// Unlike the watch, the release acts on a count of 0 or below, so a timer of -2 releases as well.
// The cast test is asked only at that moment: 5 goes to 4 with no test. An allowed cast sets the
// spell's word to 1 and the timer to 20 in state 24; a refusal leaves the word at 0 and goes to
// state 0 with 15.
TEST_F(ZizozoradCasting, ReleaseLaunchesTheSpellOrGivesUp) {
  struct Release {
    int32_t cast;
    int16_t timer, timer_after;
    int32_t state_after;
    int tests;
    int32_t spell_word;
  };
  const Release releases[] = {{1, 5, 4, 23, 0, 0}, {1, 1, 20, 24, 1, 1}, {1, -2, 20, 24, 1, 1}, {-1, 1, 15, 0, 1, 0}};
  for (const Release& r : releases) {
    const std::string where = "cast " + std::to_string(r.cast) + " timer " + std::to_string(r.timer);
    lay_out(23, r.timer);
    world.cast = r.cast;
    step<&zizozorad_ai_cast_release>(kAnswered);
    EXPECT_EQ(world.tests, r.tests) << where;
    EXPECT_EQ(npc.state_timer(), r.timer_after) << where;
    EXPECT_EQ(ai_state(script), r.state_after) << where;
    EXPECT_EQ(EnemyRecord(rdram, kSpell).vars(0), r.spell_word) << where;
    const bool released = r.state_after == 24, refused = r.state_after == 0;
    EXPECT_EQ(caster_services.sounds,
              (released ? std::vector<std::array<uint32_t, 2>>{{0x20D5, 0}} : std::vector<std::array<uint32_t, 2>>{}))
        << where;
    EXPECT_EQ(caster_services.emotes,
              (refused ? std::vector<std::array<float, 3>>{{2.0f, 26.0f, 12.0f}} : std::vector<std::array<float, 3>>{}))
        << where;
    EXPECT_EQ(npc.animation(), refused ? 0x00A40000u : 0x00E00003u) << where;
  }
}

// kpa_03 (section 455) and kpa_51 (469) carry the watch and the release; kpa_08's section
// is not known. Each room's copies ask the room's stand-in test: the watch goes on
// watching, the release gives the cast up, and the stand-in says so once in the room.
TEST_F(ZizozoradCasting, EveryRoomsWatchAndReleaseAskTheStandInTest) {
  EXPECT_CHILD_OK([&] {
    using Rows = std::span<const guest::CopyRow<ZizozoradCastTestCopy>>;
    const std::set<std::pair<size_t, addr_t>> watch_places = {{455, 0x802416EC}, {469, 0x80240CF4}};
    const std::set<std::pair<size_t, addr_t>> release_places = {{455, 0x80241918}, {469, 0x80240F20}};
    std::set<std::pair<size_t, addr_t>> watches, releases;
    // Bound from the watch rows alone, yet used for the release rows too. That holds because one
    // index walks both tables and the sections of each pair are required to match.
    const auto sections = guest::testing::bind_copy_sections(Rows(kZizozoradAiCastWatchCopies));
    for (size_t i = 0; i < std::size(kZizozoradAiCastWatchCopies); ++i) {
      const auto& watch = kZizozoradAiCastWatchCopies[i];
      const auto& release = kZizozoradAiCastReleaseCopies[i];
      const std::string where = "section " + std::to_string(watch.section);
      ASSERT_EQ(release.section, watch.section) << where;
      EXPECT_EQ(watch.values.section, watch.section) << where;
      EXPECT_EQ(watch.values.can_cast, 0u) << where << ": the room's test is at a place not known";
      watches.insert({watch.section, watch.address});
      releases.insert({release.section, release.address});
      ASSERT_TRUE(guest::testing::expect_copy_entry<&zizozorad_ai_cast_watch>(watch, sections)) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&zizozorad_ai_cast_release>(release, sections)) << where;
      ::testing::internal::CaptureStderr();
      // Three watches and one release make four refusals in the room, so a warning given at each
      // call would appear four times in the captured text. lay_out puts the timer back to 10
      // before each watch, hence 9 each time.
      for (int frame = 0; frame < 3; ++frame) {
        lay_out(21, 10);
        guest::call_copy<&zizozorad_ai_cast_watch>(rdram, watch.address, script, NpcAiSettings(rdram, kSettings),
                                                   AiTerritoryView(rdram, kView));
        EXPECT_EQ(ai_state(script), 21) << where;
        EXPECT_EQ(npc.state_timer(), 9) << where;
        EXPECT_TRUE(caster_services.sounds.empty() && caster_services.glows.empty()) << where;
      }
      // A timer of 1 runs out in this call, which is what makes the release ask.
      lay_out(23, 1);
      guest::call_copy<&zizozorad_ai_cast_release>(rdram, release.address, script, NpcAiSettings(rdram, kSettings),
                                                   AiTerritoryView(rdram, kView));
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(ai_state(script), 0) << where;
      EXPECT_EQ(caster_services.emotes, (std::vector<std::array<float, 3>>{{2.0f, 26.0f, 12.0f}})) << where;
      EXPECT_EQ(EnemyRecord(rdram, kSpell).vars(0), 0) << where;
      EXPECT_EQ(world.tests, 0) << where << ": the test's own stand-in is not the room's";
      const std::string warning = "zizozorad_ai_can_cast of the room in section " + std::to_string(watch.section);
      EXPECT_NE(said.find(warning), std::string::npos) << where << ": " << said;
      // The first and the last occurrence are at the same place only when there is just one.
      EXPECT_EQ(said.find(warning), said.rfind(warning)) << where << ": said once";
    }
    EXPECT_EQ(watches, watch_places);
    EXPECT_EQ(releases, release_places);
  });
}

// kpa_03 (section 455) and kpa_51 (469) carry it; kpa_08's section is not known.
TEST_F(ZizozoradCasting, RecoveryWaitsOutItsTimerThenSendsTheCasterBackToItsWait) {
  EXPECT_CHILD_OK([&] {
    const std::set<std::pair<size_t, addr_t>> expected = {{455, 0x80241A4C}, {469, 0x80241054}};
    const std::span<const guest::CopyRow<guest::NoCopyValues>> rows(kZizozoradAiCastRecoverCopies);
    ASSERT_EQ(rows.size(), expected.size());
    const auto sections = guest::testing::bind_copy_sections(rows);
    struct Case {
      int16_t timer;
      bool recovers;
    };
    // Counting to 0 or below ends the recovery: 20 and 2 stay above it, while 1 goes to 0, 0 to -1
    // and -5 to -6, and these three recover. The timer is then set to 3 in state 0.
    constexpr Case kCases[] = {{20, false}, {2, false}, {1, true}, {0, true}, {-5, true}};
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_EQ(expected.count({row.section, row.address}), 1u) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&zizozorad_ai_cast_recover>(row, sections));
      for (const Case& c : kCases) {
        const std::string at = where + " timer " + std::to_string(c.timer);
        ai_state(script) = 24;
        npc.state_timer() = c.timer;
        npc.animation() = 0x00E00003;
        // Settings and view are given address 0, as the result expected here depends on neither.
        guest::call_copy<&zizozorad_ai_cast_recover>(rdram, row.address, script, NpcAiSettings(rdram, 0),
                                                     AiTerritoryView(rdram, 0));
        EXPECT_EQ(npc.state_timer(), c.recovers ? 3 : c.timer - 1) << at;
        EXPECT_EQ(ai_state(script), c.recovers ? 0 : 24) << at;
        EXPECT_EQ(npc.animation(), c.recovers ? 0x00A40000u : 0x00E00003u) << at;
      }
    }
  });
}

}  // namespace
}  // namespace zizozorad_casting_test
}  // namespace game
