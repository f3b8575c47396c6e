// The patrol's alert hop start (state 10) and give-up wait (state 14), every room's copy
// called through the lookup with its section resident. The whole hop runs the room's own
// copy of the hop step after the start and is compared with the heights the hop's
// constants give, worked out here. A stand-in finds the NPC.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_shared_8/ai_states.h"

namespace game {
namespace patrol_alert_hop_and_give_up_test {
namespace {

using guest::addr_t;

// Runs the hop start and the give-up wait of each table row on a script, enemy and NPC laid out in
// guest memory. The fixture clears that memory, links the records and replaces the NPC lookup;
// step() then calls one copy by address. Each test works in a child process, where the sections
// are bound before an entry is checked and called. The outcome is read back from the NPC's fields
// and the script's state word.
constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;

// Checks that the id asked for is the one SetUp gave the enemy, so a handler that looks up another
// NPC fails here.
NpcRecord find_hopper(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 21);
  return NpcRecord(rdram, kNpc);
}

class PatrolAlertAndGiveUp : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // Clears 0x900 bytes, from the script to 0x100 past the NPC's start, so fields a test leaves
    // unset read as zero.
    for (addr_t a = kScript; a < kNpc + 0x100; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.npc_id() = 21;
    enemy.animations() = kAnimations;
    // Each slot holds a different value, so the animation word shows which slot was taken:
    // 0x00C20004 is slot 4.
    for (int i = 0; i < 16; ++i)
      enemy.animation(i) = 0x00C20000 + i;
    recomp::overlays::replace_function(call::find_npc_by_id.address, &guest::entry<&find_hopper>);
  }
  // Settings and view both lie at guest address 0, so this suits only handlers that need neither.
  template <auto Body>
  void step(addr_t address) {
    guest::call_copy<Body>(rdram, address, script, NpcAiSettings(rdram, 0), AiTerritoryView(rdram, 0));
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(PatrolAlertAndGiveUp, HopStartSetsUpTheHopOnTheSpot) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kAiAlertHopStartCopies));
    // Without the count, a table that lost rows would still pass, since the loop would just run
    // fewer times.
    ASSERT_EQ(std::size(kAiAlertHopStartCopies), 30u);
    struct Before {
      uint32_t flags;
      float y, velocity, gravity;
    };
    // Bit 0x800 is clear, already set, then clear in an empty word: 0x00040001 must become
    // 0x00040801, and 0x00040801 must stay as it is. No speed or gravity here equals the 10 and 2
    // expected afterwards.
    const Before befores[] = {
        {0x00040001, 12.5f, -3.0f, 0.5f}, {0x00040801, -7.25f, 0.0f, 9.0f}, {0, 0.0f, 1.0f, 1.0f}};
    for (const auto& row : kAiAlertHopStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_alert_hop_start>(row, sections));
      for (const Before& b : befores) {
        const std::string where = "section " + std::to_string(row.section) + " y " + std::to_string(b.y);
        npc.flags() = b.flags;
        npc.pos().x() = 4.0f, npc.pos().y() = b.y, npc.pos().z() = -9.0f;
        npc.vertical_speed() = b.velocity;
        npc.jump_scale() = b.gravity;
        // Unlike any starting height used, so the later check proves that the start stored the
        // NPC's own y here.
        npc.target().y() = 1000.0f;
        npc.yaw() = 270.0f;
        npc.move_speed() = 3.5f;
        npc.state_timer() = 17;
        ai_state(script) = 10;
        step<&ai_alert_hop_start>(row.address);
        EXPECT_EQ(npc.vertical_speed(), 10.0f) << where;
        EXPECT_EQ(npc.jump_scale(), 2.0f) << where;
        EXPECT_EQ(npc.target().y(), b.y) << where;
        EXPECT_EQ(npc.flags(), b.flags | 0x800u) << where;
        EXPECT_EQ(npc.animation(), 0x00C20004u) << where;
        EXPECT_EQ(ai_state(script), 11) << where;
        EXPECT_EQ(npc.pos().x(), 4.0f) << where;
        EXPECT_EQ(npc.pos().y(), b.y) << where;
        EXPECT_EQ(npc.pos().z(), -9.0f) << where;
        EXPECT_EQ(npc.yaw(), 270.0f) << where;
        EXPECT_EQ(npc.move_speed(), 3.5f) << where;
        EXPECT_EQ(npc.state_timer(), 17) << where;
      }
    }
  });
}

// The hop from height 0 with the room's own hop step: 30 units up, down on the eleventh step.
TEST_F(PatrolAlertAndGiveUp, TheHopRisesThirtyAndLandsOnTheEleventhStep) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kAiAlertHopStartCopies));
    const auto step_sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<guest::NoCopyValues>>(kAiAlertHopStepCopies));
    // The speed is added first and then lowered by 2: 10, then 8 more makes 18, and so on to 30.
    // The sixth step adds 0, which is why 30 stands twice, and the eleventh adds -10.
    const float heights[] = {10, 18, 24, 28, 30, 30, 28, 24, 18, 10, 0};
    for (const auto& row : kAiAlertHopStartCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_alert_hop_start>(row, sections));
      const guest::CopyRow<guest::NoCopyValues>* hop_step = nullptr;
      // Takes the section's first hop step in table order, so hop starts that share a section run
      // with the same step copy.
      for (const auto& candidate : kAiAlertHopStepCopies)
        if (candidate.section == row.section && hop_step == nullptr)
          hop_step = &candidate;
      ASSERT_NE(hop_step, nullptr) << "section " << row.section;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_alert_hop_step>(*hop_step, step_sections));
      npc.flags() = 0x00040001;
      npc.pos().y() = 0.0f;
      // The previous row's hop left the state at 12, so each row sets it back to 10.
      ai_state(script) = 10;
      step<&ai_alert_hop_start>(row.address);
      for (size_t i = 0; i < std::size(heights); ++i) {
        const std::string where = "section " + std::to_string(row.section) + " step " + std::to_string(i + 1);
        step<&ai_alert_hop_step>(hop_step->address);
        EXPECT_EQ(npc.pos().y(), heights[i]) << where;
        EXPECT_EQ(ai_state(script), i + 1 == std::size(heights) ? 12 : 11) << where;
      }
      // Landing must also stop the fall and take away the 0x800 bit that the start set, giving
      // back the flags from before the hop.
      EXPECT_EQ(npc.vertical_speed(), 0.0f) << row.section;
      EXPECT_EQ(npc.flags(), 0x00040001u) << row.section;
    }
  });
}

TEST_F(PatrolAlertAndGiveUp, GiveUpWaitEndsOnExactlyZero) {
  EXPECT_CHILD_OK([&] {
    const auto sections =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<guest::NoCopyValues>>(kAiGiveUpWaitCopies));
    ASSERT_EQ(std::size(kAiGiveUpWaitCopies), 30u);
    // `calls` is how many steps to run, `left` the timer after them and `state` the state after
    // them.
    struct Wait {
      int16_t timer;
      uint32_t ai_flags;
      int32_t calls;
      int16_t left;
      int32_t state;
    };
    // From 25, 24 calls leave 1 and state 14; the 25th ends the wait. Bit 0x80 alone picks 15 over
    // 0, as the case with all other bits set shows. From 0, the first call gives -1, the 32768th
    // -32768, the next 32767, and the 65536th 0.
    const Wait waits[] = {
        {25, 0x80, 24, 1, 14}, {25, 0x80, 25, 0, 15}, {25, 0x0, 25, 0, 0},     {1, ~0x80u, 1, 0, 0},
        {1, 0x80, 1, 0, 15},   {0, 0x80, 1, -1, 14},  {0, 0x80, 65536, 0, 15},  // a timer at 0 wraps before it ends
    };
    for (const auto& row : kAiGiveUpWaitCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_give_up_wait>(row, sections));
      for (const Wait& w : waits) {
        const std::string where = "section " + std::to_string(row.section) + " timer " + std::to_string(w.timer) +
                                  " calls " + std::to_string(w.calls);
        npc.state_timer() = w.timer;
        npc.animation() = 0x00C20000;
        npc.yaw() = 90.0f;
        enemy.ai_flags() = w.ai_flags;
        ai_state(script) = 14;
        int32_t ended = 0;
        // Stops once the state leaves 14, so a wait that ends early leaves `ended` below `calls`;
        // one that ends late fails the state check.
        for (int32_t i = 0; i < w.calls && ai_state(script) == 14; ++i, ++ended)
          step<&ai_give_up_wait>(row.address);
        EXPECT_EQ(ended, w.calls) << where;
        EXPECT_EQ(npc.state_timer(), w.left) << where;
        EXPECT_EQ(ai_state(script), w.state) << where;
        EXPECT_EQ(npc.animation(), 0x00C20000u) << where;
        EXPECT_EQ(npc.yaw(), 90.0f) << where;
        EXPECT_EQ(enemy.ai_flags(), w.ai_flags) << where;
      }
    }
  });
}

}  // namespace
}  // namespace patrol_alert_hop_and_give_up_test
}  // namespace game
