// The partner-NPC spin and timed move: each copy, called through the lookup with its
// section resident, acts on the NPC that the lookup of id -4 gives (a stand-in), the
// spin for 61 calls of 30 degrees, the move for 60 calls of a sixtieth of the offset in
// locals 0, 5 and 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/partner_npc_spin.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace partner_npc_spin_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kNpc = 0x80381000;

// The ids asked for; every one gets the test's NPC.
std::vector<int32_t> asked;
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  asked.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kNpc);
}

class PartnerNpcSpin : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    asked.clear();
  }
  int32_t run(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
  const NpcRecord npc{rdram, kNpc};
  const ScriptInstance script{rdram, kScript};
};

TEST_F(PartnerNpcSpin, EachSpinCopyTurnsThePartnerNpcOnSixtyOneCalls) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpinPartnerNpcCopies);
    for (const auto& row : kSpinPartnerNpcCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpinPartnerNpc>(row, sections, kSpinPartnerNpcSize));
      npc.yaw() = 0.0f;
      asked.clear();
      for (int n = 1; n <= 61; ++n) {
        EXPECT_EQ(run(row.address, n == 1), n == 61 ? kScriptDoneGoOn : kScriptBlocked) << where << " call " << n;
        // 30 degrees a call, 360 taken off once it is reached: 0 again after every twelfth.
        EXPECT_EQ(npc.yaw(), static_cast<float>((30 * n) % 360)) << where << " call " << n;
      }
      EXPECT_EQ(asked, std::vector<int32_t>(61, -4)) << where;
      EXPECT_EQ(static_cast<int32_t>(script.scratch(0).get()), -1) << where;
    }
  });
}

TEST_F(PartnerNpcSpin, TheSpinTakesOffOneTurnACallAndNeverAddsOne) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kSpinPartnerNpcCopies[5];
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpinPartnerNpcCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    struct Case {
      float start;
      std::vector<float> want;  // after each call
    };
    for (const Case& c : std::vector<Case>{
             {345.0f, {15.0f}}, {330.0f, {0.0f}}, {800.0f, {470.0f, 140.0f}}, {-45.0f, {-15.0f, 15.0f}}}) {
      npc.yaw() = c.start;
      for (size_t n = 0; n < c.want.size(); ++n) {
        EXPECT_EQ(run(row.address, n == 0), kScriptBlocked) << c.start;
        EXPECT_EQ(npc.yaw(), c.want[n]) << c.start << " call " << n + 1;
      }
    }
  });
}

TEST_F(PartnerNpcSpin, EachMoveCopySlidesThePartnerNpcByLocalsZeroFiveAndOneOverSixtyCalls) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int32_t x, y, z;  // locals 0, 5 and 1
      float step_x, step_y, step_z;
      float end_x, end_y, end_z;  // from (10, 20, 30)
    };
    const std::vector<Case> cases = {
        {"integers", 120, 0, -60, 2.0f, 0.0f, -1.0f, 130.0f, 20.0f, -30.0f},
        // -229,992,320 is the fixed-point word of 7.5: 7.5 / 60 = 0.125.
        {"fixed point", -229992320, 30, 0, 0.125f, 0.5f, 0.0f, 17.5f, 50.0f, 30.0f},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kMovePartnerNpcByCopies);
    for (const auto& row : kMovePartnerNpcByCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&MovePartnerNpcBy>(row, sections, kMovePartnerNpcBySize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        npc.pos().set(10.0f, 20.0f, 30.0f);
        for (int k = 0; k < 16; ++k)
          script.localWords(k) = 1000 + k;  // locals 2, 3 and 4 and the rest are not read
        script.localWords(0) = c.x;
        script.localWords(5) = c.y;
        script.localWords(1) = c.z;
        asked.clear();
        for (int n = 1; n <= 60; ++n) {
          EXPECT_EQ(run(row.address, n == 1), n == 60 ? kScriptDoneGoOn : kScriptBlocked) << where << " call " << n;
          if (n == 1) {
            EXPECT_EQ(npc.pos().x(), 10.0f + c.step_x) << where;
            EXPECT_EQ(npc.pos().y(), 20.0f + c.step_y) << where;
            EXPECT_EQ(npc.pos().z(), 30.0f + c.step_z) << where;
            // Later changes of the locals no longer count.
            script.localWords(0) = 6000;
            script.localWords(5) = 6000;
            script.localWords(1) = 6000;
          }
        }
        EXPECT_EQ(npc.pos().x(), c.end_x) << where;
        EXPECT_EQ(npc.pos().y(), c.end_y) << where;
        EXPECT_EQ(npc.pos().z(), c.end_z) << where;
        EXPECT_EQ(script.scratchFloats(1), c.step_x) << where;
        EXPECT_EQ(script.scratchFloats(2), c.step_y) << where;
        EXPECT_EQ(script.scratchFloats(3), c.step_z) << where;
        EXPECT_EQ(script.scratch(0), 0u) << where;
        EXPECT_EQ(asked, std::vector<int32_t>(60, -4)) << where;
      }
    }
  });
}

}  // namespace
}  // namespace partner_npc_spin_test
}  // namespace game
