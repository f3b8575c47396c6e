// The stand-in of the spell casters' cast test, every placement called through the lookup
// with its section resident: it answers that the caster cannot cast and says once in its
// room that it stands in; the flying caster's states of the same rooms ask it and go on
// without casting. The rooms and addresses are written out here apart from the data
// files.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <utility>

#include "behaviour_test_setup.h"
#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/flying_zizozorad.h"
#include "room_npc_6/zizozorad_stand_ins.h"

namespace game {
namespace zizozorad_stand_ins_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;
using Rows = std::span<const guest::CopyRow<guest::StandInCopy>>;
using Places = std::set<std::pair<size_t, addr_t>>;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSpell = 0x80310C00;
constexpr addr_t kView = 0x80310E00;

NpcRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 21);
  return NpcRecord(rdram, kNpc);
}

class ZizozoradStandIns : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 21, kView + 0x100);
    set_animations(enemy, kAnimations, 0x00A40000);
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_caster>);
  }
  void lay_out(int32_t state, int16_t timer) {
    ai_state(script) = state;
    npc.state_timer() = timer;
    npc.animation() = 0x00E00003;
    npc.flags() = 0x00000801;
    npc.base_alpha() = 40;
    npc.scale().set(0.5f, 0.25f, 0.5f);
    npc.pos().set(10.0f, 50.0f, -20.0f);
    npc.move_speed() = 0.8f;
    enemy.flags() = 0;
    enemy.ai_flags() = 0;
    EnemyRecord(rdram, kSpell).vars(0) = 0;
  }
  // Every row's entry is checked and its section brought in; `check` runs each row, and
  // the stand-in `function` says once in the row's room that it stands in.
  template <class Check>
  void for_every_row(Rows rows, recomp_func_t* entry, const char* function, const Places& expected, Check check) {
    Places placed;
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      const std::string where = std::string(function) + " in section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections)) << where;
      placed.insert({row.section, row.address});
      ::testing::internal::CaptureStderr();
      check(row, where);
      const std::string said = ::testing::internal::GetCapturedStderr();
      const std::string warning = std::string(function) + " of the room in section " + std::to_string(row.section);
      EXPECT_NE(said.find(warning), std::string::npos) << where << ": " << said;
      EXPECT_EQ(said.find(warning), said.rfind(warning)) << where << ": said once";
    }
    EXPECT_EQ(placed, expected);
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// kpa_61 (473) and kpa_102 (485): the cast test answers -1, and the flying caster's hover,
// watch and release of the same room name it as their cast test.
TEST_F(ZizozoradStandIns, FlyingCastersCastTestAnswersThatItCannotCast) {
  EXPECT_CHILD_OK([&] {
    for_every_row(kZizozoradAiCanCastStandIns, &guest::copy_entry<&zizozorad_ai_can_cast_stand_in>,
                  "zizozorad_ai_can_cast", {{473, 0x80240AE4}, {485, 0x80241D30}},
                  [&](const auto& row, const std::string& where) {
                    lay_out(11, 9);
                    for (int call = 0; call < 3; ++call) {
                      EXPECT_EQ((guest::call_pointer<int32_t(ScriptInstance, float, float, AiTerritoryView)>(
                                    rdram, row.address, script, 90.0f, 12.0f, AiTerritoryView(rdram, kView))),
                                -1)
                          << where;
                    }
                    EXPECT_EQ(ai_state(script), 11) << where;
                    EXPECT_EQ(npc.state_timer(), 9) << where;
                    const auto asked_here = [&](auto rows) {
                      for (const auto& caller : rows)
                        if (caller.section == row.section)
                          return caller.values.can_cast == row.address;
                      return false;
                    };
                    EXPECT_TRUE(asked_here(std::span(kFlyingZizozoradAiHoverStepCopies))) << where;
                    EXPECT_TRUE(asked_here(std::span(kFlyingZizozoradAiCastWatchCopies))) << where;
                    EXPECT_TRUE(asked_here(std::span(kFlyingZizozoradAiCastReleaseCopies))) << where;
                  });
  });
}

// The flying caster's own hover and watch of each room, through the lookup, ask the
// stand-in in their section and go on as when the player is out of reach: the hover counts
// its timer down in state 11, the watch in state 21, and nothing casts.
TEST_F(ZizozoradStandIns, FlyingCastersStatesGoOnWithoutCasting) {
  EXPECT_CHILD_OK([&] {
    test_data::install_trigonometry_tables(rdram);
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<CasterCastTestCopy>>(kFlyingZizozoradAiHoverStepCopies));
    for (const auto& row : kFlyingZizozoradAiHoverStepCopies) {
      const std::string where = "section " + std::to_string(row.section);
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      const auto step = [&](addr_t address) {
        guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(
            rdram, address, script, NpcAiSettings(rdram, kView + 0x40), AiTerritoryView(rdram, kView));
      };
      lay_out(11, 5);
      step(row.address);
      EXPECT_EQ(ai_state(script), 11) << where;
      EXPECT_EQ(npc.state_timer(), 4) << where;
      for (const auto& watch : kFlyingZizozoradAiCastWatchCopies) {
        if (watch.section != row.section)
          continue;
        lay_out(21, 10);
        step(watch.address);
        EXPECT_EQ(ai_state(script), 21) << where;
        EXPECT_EQ(npc.state_timer(), 9) << where;
      }
      EXPECT_EQ(EnemyRecord(rdram, kSpell).vars(0), 0) << where;
    }
  });
}

}  // namespace
}  // namespace zizozorad_stand_ins_test
}  // namespace game
