// The spell casters' watch start and wind-up wait, every room's copy called through the
// lookup with its section resident, against the times and states the casters' rooms give
// each copy (written out here by room and address, apart from the data files).

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <utility>

#include "calls/game_states.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_4/spell_caster.h"

namespace game {
namespace spell_caster_handlers_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr int16_t kCasterId = 30;

NpcRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kCasterId);
  return NpcRecord(rdram, kNpc);
}

class SpellCasterHandlers : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (addr_t a = kScript; a < kNpc + 0x100; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = kCasterId;
    enemy.animations() = kAnimations;
    for (int i = 0; i < 16; ++i)
      enemy.animation(i) = 0x00A40000 + i;
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_caster>);
  }
  void lay_out(int32_t state, int16_t timer) {
    ai_state(script) = state;
    npc.state_timer() = timer;
    npc.animation() = 0x00E00003;
  }
  template <auto Body, class Values>
  void call_it(const guest::CopyRow<Values>& row) {
    guest::call_copy<Body>(rdram, row.address, script, NpcAiSettings(rdram, 0), AiTerritoryView(rdram, 0));
  }
  template <auto Body, class Values, class Check>
  void for_every_copy(std::span<const guest::CopyRow<Values>> rows, Check check) {
    ASSERT_FALSE(rows.empty());
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      check(row, "section " + std::to_string(row.section) + " copy " + std::to_string(row.address));
    }
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// The flying casters' rooms kpa_61 (section 473) and kpa_102 (485) each carry the watch
// start of state 20 (40 frames, state 21) and the shorter one of state 10 (30, state 11).
TEST_F(SpellCasterHandlers, WatchStartLoadsItsCopysTimerAndStateWhateverBothHeld) {
  EXPECT_CHILD_OK([&] {
    const std::map<std::pair<size_t, addr_t>, std::pair<int16_t, int32_t>> expected = {{{473, 0x80241AB4}, {40, 21}},
                                                                                       {{473, 0x802411C4}, {30, 11}},
                                                                                       {{485, 0x80242D00}, {40, 21}},
                                                                                       {{485, 0x80242410}, {30, 11}}};
    ASSERT_EQ(std::size(kSpellCasterWatchStartCopies), expected.size());
    for_every_copy<&spell_caster_watch_start>(
        std::span<const guest::CopyRow<SpellCasterWatchStartCopy>>(kSpellCasterWatchStartCopies),
        [&](const auto& row, const std::string& where) {
          const auto it = expected.find({row.section, row.address});
          ASSERT_NE(it, expected.end()) << where;
          for (const auto& [state, timer] : {std::pair<int32_t, int16_t>{20, 0}, {10, -7}, {22, 400}, {-1, 1}}) {
            lay_out(state, timer);
            call_it<&spell_caster_watch_start>(row);
            EXPECT_EQ(npc.state_timer(), it->second.first) << where;
            EXPECT_EQ(ai_state(script), it->second.second) << where;
            EXPECT_EQ(npc.animation(), 0x00E00003u) << where;
          }
        });
  });
}

// The wind-up wait takes the cast pose on the call that brings the 16-bit timer to 0 or
// below; the flying casters' rooms give the pose 7 frames.
TEST_F(SpellCasterHandlers, WindupWaitTakesTheCastPoseOnceTheTimerRunsOut) {
  EXPECT_CHILD_OK([&] {
    const std::map<size_t, int16_t> pose_frames = {{473, 7}, {485, 7}};
    ASSERT_EQ(std::size(kSpellCasterWindupWaitCopies), pose_frames.size());
    struct Case {
      int16_t timer;
      bool poses;
      int16_t waiting;  // the timer after a call that does not pose
    };
    constexpr Case kCases[] = {{15, false, 14}, {2, false, 1},     {1, true, 0},
                               {0, true, 0},    {-32767, true, 0}, {-32768, false, 32767}};
    for_every_copy<&spell_caster_windup_wait>(
        std::span<const guest::CopyRow<SpellCasterWindupWaitCopy>>(kSpellCasterWindupWaitCopies),
        [&](const auto& row, const std::string& where) {
          ASSERT_EQ(pose_frames.count(row.section), 1u) << where;
          for (const Case& c : kCases) {
            const std::string at = where + " timer " + std::to_string(c.timer);
            lay_out(22, c.timer);
            call_it<&spell_caster_windup_wait>(row);
            EXPECT_EQ(npc.state_timer(), c.poses ? pose_frames.at(row.section) : c.waiting) << at;
            EXPECT_EQ(ai_state(script), c.poses ? 23 : 22) << at;
            EXPECT_EQ(npc.animation(), c.poses ? 0x00A40009u : 0x00E00003u) << at;
          }
        });
  });
}

}  // namespace
}  // namespace spell_caster_handlers_test
}  // namespace game
