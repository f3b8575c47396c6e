// The ground spell casters' rooms' two script functions, every room's copy called through
// the lookup with its section resident; stand-ins find the NPC and record the image effect.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/zizozorad_script_functions.h"
#include "script_interpreter/native.h"

namespace game {
namespace zizozorad_script_functions_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;

// Fails the test on any id but 21, the one SetUp gives own_enemy, and answers with the record at
// kNpc, so what a copy writes to its NPC can be read through the fixture's npc.
NpcRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 21);
  return NpcRecord(rdram, kNpc);
}
// Kept at namespace scope because apply_effect is a plain function, entered through a function
// pointer, and cannot reach the fixture. lay_out empties it before each copy, so a check sees the
// calls of one copy only.
std::vector<std::array<int32_t, 7>> effects_applied;
void apply_effect(guest::Rdram, int32_t instance, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                  int32_t flags) {
  effects_applied.push_back({instance, kind, p1, p2, p3, p4, flags});
}

class ZizozoradScriptFunctions : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 21, kNpc + 0x100);
    set_animations(enemy, kAnimations, 0x00A40000);
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_caster>);
    recomp::overlays::replace_function(call::npc_sprite_apply_imgfx_simple.address, &guest::entry<&apply_effect>);
  }
  // The start values differ from the results the tests expect (alpha 40 against 255, timer 17
  // against 0, state 23 against 0), so a write that never happens shows up. It has to run before
  // each copy, since the copy before it has already changed the same records.
  void lay_out() {
    ai_state(script) = 23;
    ai_counter(script) = 6;
    npc.flags() = 0x00200002;
    npc.base_alpha() = 40;
    npc.state_timer() = 17;
    npc.animation() = 0x00E00003;
    npc.sprite_instance() = 5;
    npc.scale().x() = 0.5f;
    enemy.flags() = 0x1F100000;
    effects_applied.clear();
  }
  // Body is a template parameter because both the entry check and the call need the function at
  // compile time. The checks common to both functions are made here, and `check` adds those of one
  // function, with the section's name for its failure messages.
  template <auto Body>
  void for_every_copy(std::span<const guest::CopyRow<guest::NoCopyValues>> rows, bool initial, auto check) {
    // With no rows the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(rows.empty());
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      lay_out();
      EXPECT_EQ(guest::call_copy<Body>(rdram, row.address, script, initial), kScriptDoneGoOn) << row.section;
      // Neither touches the flags, the scale or the saved state.
      EXPECT_EQ(npc.flags(), 0x00200002u) << row.section;
      EXPECT_EQ(npc.scale().x(), 0.5f) << row.section;
      EXPECT_EQ(enemy.flags(), 0x1F100000u) << row.section;
      EXPECT_EQ(ai_counter(script), 6) << row.section;
      EXPECT_EQ(npc.base_alpha(), 255) << row.section;
      check("section " + std::to_string(row.section));
    }
  }

  // These are views of guest memory, not copies: const fixes the address each one looks at, while
  // the fields behind it can still be written and show what the copies wrote.
  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(ZizozoradScriptFunctions, RestartPutsTheCasterBackAtTheStartOfItsCycle) {
  EXPECT_CHILD_OK([&] {
    // The same results are expected for both values, so the restart must not depend on being the
    // command's first call.
    for (const bool initial : {true, false}) {
      for_every_copy<&ZizozoradAI_Restart>(kZizozoradAIRestartCopies, initial, [&](const std::string& where) {
        EXPECT_EQ(npc.state_timer(), 0) << where;
        // The base 0x00A40000 handed to set_animations in SetUp, plus 2; lay_out's 0x00E00003
        // would mean that no animation was set.
        EXPECT_EQ(npc.animation(), 0x00A40002u) << where;
        EXPECT_EQ(ai_state(script), 0) << where;
        EXPECT_TRUE(effects_applied.empty()) << where;
      });
    }
  });
}

TEST_F(ZizozoradScriptFunctions, ResetAppearanceClearsTheSpritesImageEffect) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&ZizozoradAI_ResetAppearance>(kZizozoradAIResetAppearanceCopies, true,
                                                 [&](const std::string& where) {
                                                   // Comparing the whole list demands exactly one call:
                                                   // instance 5 comes from lay_out's sprite_instance,
                                                   // and the kind, the four parameters and the flags
                                                   // are all 0.
                                                   EXPECT_EQ(effects_applied,
                                                             (std::vector<std::array<int32_t, 7>>{{5, 0, 0, 0, 0, 0, 0}}))
                                                       << where;
                                                   // Unlike the restart, this function must leave the
                                                   // timer, the animation and the state as lay_out set
                                                   // them.
                                                   EXPECT_EQ(npc.state_timer(), 17) << where;
                                                   EXPECT_EQ(npc.animation(), 0x00E00003u) << where;
                                                   EXPECT_EQ(ai_state(script), 23) << where;
                                                 });
  });
}

}  // namespace
}  // namespace zizozorad_script_functions_test
}  // namespace game
