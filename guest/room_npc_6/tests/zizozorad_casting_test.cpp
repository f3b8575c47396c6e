// The ground spell caster's recovery after a cast, every room's copy called through the
// lookup with its section resident; the rooms and addresses are written out here apart
// from the data files.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <utility>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/zizozorad_casting.h"

namespace game {
namespace zizozorad_casting_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;

NpcRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 21);
  return NpcRecord(rdram, kNpc);
}

class ZizozoradCasting : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 21, kNpc + 0x100);
    set_animations(enemy, kAnimations, 0x00A40000);
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_caster>);
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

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
