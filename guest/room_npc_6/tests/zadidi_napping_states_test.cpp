// The napping guard's sleep, wake tests and waking, every room's copy called through the
// lookup with its section resident. Stand-ins find the NPC, answer the sight test and
// record the sounds and the emote; the player, the partner and its ability are laid out in
// guest memory.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "player_data/partner_npc.h"
#include "room_npc_6/zadidi_napping.h"

namespace game {
namespace zadidi_napping_states_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kPartnerNpc = 0x80310B00;
constexpr addr_t kSettings = 0x80310F00;
constexpr addr_t kView = 0x80310F80;

// Hands back the guard's record whatever the id, so a wrong id is reported as a failure while the
// call under test still has a record to work on. The 12 matches the id given to own_enemy in
// SetUp.
NpcRecord find_guard(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 12);
  return NpcRecord(rdram, kNpc);
}

struct World {
  bool seen = false;
  std::vector<std::array<float, 3>> sights;
  std::vector<std::array<uint32_t, 2>> sounds;
  std::vector<std::array<float, 3>> emotes;
};
World world;

// Logs the arguments as floats, the byte included, so that one array holds all three.
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord enemy, float radius, float ahead, uint8_t along_yaw) {
  EXPECT_EQ(view.address(), kView);
  EXPECT_EQ(enemy.address(), kEnemy);
  world.sights.push_back({radius, ahead, static_cast<float>(along_yaw)});
  return world.seen ? 1 : 0;
}
// Returns the address of the same stats record that the tests write, so a partner set by a case is
// the one the guest code reads.
guest::addr_t stats_at(guest::Rdram) { return player_stats.address; }
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  EXPECT_EQ(npc.address(), kNpc);
  world.sounds.push_back({static_cast<uint32_t>(id), flags});
}
// Keeps only kind, height and frames; the unnamed placement arguments and the final address are
// not checked here.
void emote_at(guest::Rdram, int32_t kind, addr_t npc, int32_t, float height, float, float, float, int32_t frames,
              addr_t) {
  EXPECT_EQ(npc, kNpc);
  world.emotes.push_back({static_cast<float>(kind), height, static_cast<float>(frames)});
}

template <class Values, size_t N>
std::span<const guest::CopyRow<Values>> zadidi_rows(const guest::CopyRow<Values> (&rows)[N]) {
  return rows;
}

class ZadidiNapping : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 12, kView + 0x20);
    // The poses expected below (0x00C1000A to 0x00C1000C) lie just above this base.
    set_animations(enemy, kAnimations, 0x00C10000);
    // Guest code going through the pointer and tests writing the record directly have to meet at
    // the same address.
    player_record_ptr.pointer(rdram) = player_record.address;
    data::partner_npc(rdram) = kPartnerNpc;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_guard>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::player_data_ptr.address, &guest::entry<&stats_at>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote_at>);
  }
  // Puts back everything a step may change or read, since the cases of a test share one guest
  // memory. Call it before a case sets its own values, or they are overwritten.
  void lay_out(int32_t state, int16_t timer) {
    ai_state(script) = state;
    npc.state_timer() = timer;
    // Outside the guard's own animation range, so a step that sets a pose can be told from one
    // that leaves it alone.
    npc.animation() = 0x00E00003;
    // Comes back as the height of the waking emote, 36.0.
    npc.collision_height() = 36;
    // Away from the origin, so a distance measured from zero instead of from the guard would give
    // wrong results.
    npc.pos().x() = 10.0f, npc.pos().z() = -20.0f;
    enemy.vars(kZadidiStateAfterLook) = 0;
    player_record(rdram).action_state() = 0;
    player_stats(rdram).current_partner() = 0;
    partner_action(rdram).partner_ability_active() = 0;
    // Far beyond the 80 units at which a partner can wake the guard, so a case has to bring the
    // partner near on purpose.
    NpcRecord(rdram, kPartnerNpc).pos().x() = 900.0f;
    NpcRecord(rdram, kPartnerNpc).pos().z() = 900.0f;
    world = World{};
  }
  template <auto Body, class Check>
  void for_every_copy(std::span<const guest::CopyRow<guest::NoCopyValues>> rows, Check check) {
    // An empty table would otherwise pass without running a single check.
    ASSERT_FALSE(rows.empty());
    // Held in a local for the whole loop, as each row's entry check needs it.
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      // A failed entry check returns from this helper, so the remaining copies are not run.
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      check(row, "section " + std::to_string(row.section));
    }
  }
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, kView));
  }

  // Views over guest memory: const fixes which record they refer to, while its fields can still be
  // written. They are built with the fixture, before SetUp runs, so rdram must already be usable
  // when the base class has been constructed.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(ZadidiNapping, NapStartSettlesIntoTheSleep) {
  struct Settle {
    int16_t timer, timer_after;
    uint32_t animation;
    int32_t state;
  };
  // The count drops by one per call: 30 gives 29 with nothing else changed, and 2 gives 1 with the
  // doze pose. At 1 it reaches 0, which sets the sleep pose and state 1. Starting from 0 or -3
  // ends the same way, with the timer stored as 0 and not as a negative number.
  const Settle settles[] = {{30, 29, 0x00E00003, 0},
                            {2, 1, 0x00C1000C, 0},
                            {1, 0, 0x00C1000A, 1},
                            {0, 0, 0x00C1000A, 1},
                            {-3, 0, 0x00C1000A, 1}};
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zadidi_ai_nap_start>(
        zadidi_rows(kZadidiAiNapStartCopies), [&](const auto& row, const std::string& where) {
          for (const Settle& s : settles) {
            lay_out(0, s.timer);
            step<&zadidi_ai_nap_start>(row.address);
            EXPECT_EQ(npc.state_timer(), s.timer_after) << where << " timer " << s.timer;
            EXPECT_EQ(npc.animation(), s.animation) << where << " timer " << s.timer;
            EXPECT_EQ(ai_state(script), s.state) << where << " timer " << s.timer;
          }
        });
  });
}

// What wakes the guard: the player noticed in one of the listed action states, partner 2's
// ability with the player noticed, or partners 1 and 3 using theirs within 80 units.
TEST_F(ZadidiNapping, OnlyTheListedActionsAndPartnersWakeTheGuard) {
  struct Wake {
    std::string name;
    bool seen;
    int8_t action, partner;
    uint8_t ability;
    float partner_x, partner_z;  // relative to the guard
    bool wakes;
  };
  // The reach includes its edge: offsets 48 and 64 are exactly 80 apart, while 48.5 and 64 give
  // about 80.3 and fail. Partner 3 needs an ability value of 2, and 1 is not enough. For partner 2
  // distance plays no part: it wakes the guard from (500, 500) when the player is noticed, and not
  // from (1, 1) when the player is not.
  const std::vector<Wake> wakes = {
      {"noticed, standing", true, 0, 0, 0, 0, 0, false},
      {"noticed, action 3", true, 3, 0, 0, 0, 0, true},
      {"noticed, action 37", true, 37, 0, 0, 0, 0, true},
      {"noticed, action 36", true, 36, 0, 0, 0, 0, false},
      {"not noticed, action 3", false, 3, 0, 0, 0, 0, false},
      {"partner 1 at 80", false, 0, 1, 5, 48.0f, 64.0f, true},
      {"partner 1 past 80", false, 0, 1, 5, 48.5f, 64.0f, false},
      {"partner 1 idle", false, 0, 1, 0, 1.0f, 1.0f, false},
      {"partner 3 with 2", false, 0, 3, 2, 1.0f, 1.0f, true},
      {"partner 3 with 1", false, 0, 3, 1, 1.0f, 1.0f, false},
      {"partner 2 noticed", true, 0, 2, 2, 500.0f, 500.0f, true},
      {"partner 2 not noticed", false, 0, 2, 2, 1.0f, 1.0f, false},
  };
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zadidi_ai_nap_step>(
        zadidi_rows(kZadidiAiNapStepCopies), [&](const auto& row, const std::string& where) {
          for (const Wake& w : wakes) {
            const std::string at = where + ": " + w.name;
            // A count of 6 is clear of the snore and pose cues at 27, 57, 59 and 60, so any sound
            // or pose change comes from waking.
            lay_out(1, 6);
            world.seen = w.seen;
            player_record(rdram).action_state() = w.action;
            player_stats(rdram).current_partner() = w.partner;
            partner_action(rdram).partner_ability_active() = w.ability;
            // Offsets are added to the guard's position from lay_out, (10, -20); the 80-unit case
            // puts the partner at (58, 44).
            NpcRecord(rdram, kPartnerNpc).pos().x() = 10.0f + w.partner_x;
            NpcRecord(rdram, kPartnerNpc).pos().z() = -20.0f + w.partner_z;
            step<&zadidi_ai_nap_step>(row.address);
            // The sight test is expected exactly once in each case, also where a partner alone
            // decides the outcome.
            EXPECT_EQ(world.sights, (std::vector<std::array<float, 3>>{{80.0f, 0.0f, 0.0f}})) << at;
            if (w.wakes) {
              // Order matters in this comparison: the sound with no flags comes first, then the
              // one with 0x200000.
              EXPECT_EQ(world.sounds, (std::vector<std::array<uint32_t, 2>>{{0xB000000E, 0}, {0x2F4, 0x200000}})) << at;
              EXPECT_EQ(world.emotes, (std::vector<std::array<float, 3>>{{0.0f, 36.0f, 15.0f}})) << at;
              EXPECT_EQ(npc.state_timer(), 11) << at;  // 10, then the snore count
              EXPECT_EQ(npc.animation(), 0x00C1000Bu) << at;
              EXPECT_EQ(ai_state(script), 2) << at;
            } else {
              EXPECT_TRUE(world.sounds.empty() && world.emotes.empty()) << at;
              // Not woken, the guard only counts on, from 6 to 7.
              EXPECT_EQ(npc.state_timer(), 7) << at;
              EXPECT_EQ(npc.animation(), 0x00E00003u) << at;
              EXPECT_EQ(ai_state(script), 1) << at;
            }
          }
        });
  });
}

// Sixty calls of an undisturbed sleep: the snores on the 27th and 57th, the doze pose on
// the 59th, the sleep pose and a new cycle on the 60th.
TEST_F(ZadidiNapping, TheSnoreCycleRepeatsEverySixtyCalls) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zadidi_ai_nap_step>(zadidi_rows(kZadidiAiNapStepCopies),
                                        [&](const auto& row, const std::string& where) {
                                          lay_out(1, 0);
                                          // The step writes a pose only at its cues, so the sleep
                                          // pose must be in place beforehand; with lay_out's value
                                          // the early calls would not match.
                                          npc.animation() = 0x00C1000A;
                                          // No new lay_out inside the loop: the timer carries over
                                          // from call to call, and that is what makes the cycle.
                                          for (int call = 1; call <= 60; ++call) {
                                            const std::string at = where + " call " + std::to_string(call);
                                            // Cleared before each step, so the log holds this
                                            // call's sounds alone and a snore on a wrong call
                                            // shows up there.
                                            world.sounds.clear();
                                            step<&zadidi_ai_nap_step>(row.address);
                                            std::vector<std::array<uint32_t, 2>> sounds;
                                            if (call == 27)
                                              sounds.push_back({0xB000000C, 0});
                                            if (call == 57)
                                              sounds.push_back({0xB000000D, 0});
                                            EXPECT_EQ(world.sounds, sounds) << at;
                                            // The count equals the call number until the 60th,
                                            // which wraps it to 0, the value the cycle began with.
                                            EXPECT_EQ(npc.state_timer(), call == 60 ? 0 : call) << at;
                                            EXPECT_EQ(npc.animation(), call == 59 ? 0x00C1000Cu : 0x00C1000Au) << at;
                                            EXPECT_EQ(ai_state(script), 1) << at;
                                          }
                                        });
  });
}

TEST_F(ZadidiNapping, WakingEndsInTheLookAround) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zadidi_ai_wake_step>(zadidi_rows(kZadidiAiWakeStepCopies),
                                         [&](const auto& row, const std::string& where) {
                                           // 11 is the count the nap step leaves on waking; 1 and
                                           // 0 are both sides of the point where the count runs
                                           // out.
                                           for (const int16_t timer : {11, 1, 0}) {
                                             lay_out(2, timer);
                                             step<&zadidi_ai_wake_step>(row.address);
                                             // The step counts down first, so 1 already ends the
                                             // waking in this call, and 0 is treated the same way.
                                             const bool ends = timer <= 1;
                                             // At the end the timer is left at 1, not 0; before
                                             // that it just drops, 11 to 10.
                                             EXPECT_EQ(npc.state_timer(), ends ? 1 : timer - 1) << where;
                                             EXPECT_EQ(ai_state(script), ends ? 3 : 2) << where;
                                             // lay_out zeroed this word, so the 0 expected at
                                             // timer 11 shows that 40 is stored only when the
                                             // waking ends.
                                             EXPECT_EQ(enemy.vars(kZadidiStateAfterLook), ends ? 40 : 0) << where;
                                           }
                                         });
  });
}

}  // namespace
}  // namespace zadidi_napping_states_test
}  // namespace game
