// Rooms' functions reached as the rooms' scripts reach them: the room's section brought
// in at its load address, a script run by the game's interpreter calling the functions
// through its call opcode and the lookup, with the game's own script variables.

#include <gtest/gtest.h>

#include "calls/room_unique_1.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_1/mac_00.h"
#include "room_unique_1/mac_02.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter_testing/bytecode.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace room_scripts_test {
namespace {

class RoomScripts : public ScriptTest {
 protected:
  int32_t read(int32_t word) { return evt_resolve_int(rdram, ScriptInstance(rdram, 0), word); }
};

TEST_F(RoomScripts, Mac00sScriptUnlocksPicksAndCountsItsTopics) {
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kMac00Section.value));
  // Row r: threshold 2 r; its variables save flags 500 + r, 600 + r and 700 + r.
  for (int32_t row = 0; row < kMac00Topics; ++row) {
    const Mac00Topic t = mac_00_topic(rdram, row);
    t.result() = 0x40 + row;
    t.threshold() = 2 * row;
    t.unlocked_var() = SF(500 + row);
    t.told_once_var() = SF(600 + row);
    t.told_in_cycle_var() = SF(700 + row);
  }
  Bytecode code = bytecode();
  code.op(op::ASSIGN, SB(0), 8)  // rows 0 to 4 unlock
      .op(op::CALL_NATIVE, ADDR(call::mac_00_UnlockTopicsByProgress.address))
      .op(op::CALL_NATIVE, ADDR(call::mac_00_PickTopic.address))
      .op(op::ASSIGN, LW(10), LW(1))
      .op(op::CALL_NATIVE, ADDR(call::mac_00_PickTopic.address))
      .op(op::CALL_NATIVE, ADDR(call::mac_00_CountUntoldTopics.address))
      .op(op::PAUSE_FRAMES, 100000)
      .end();
  const ScriptInstance script = start(code);
  frames(1);
  EXPECT_EQ(script.localWords(10), 0x40);  // the first pick: new row 0
  EXPECT_EQ(script.localWords(1), 0x41);   // the second: new row 1
  EXPECT_EQ(script.localWords(2), 1);
  EXPECT_EQ(script.localWords(0), 3);  // rows 2, 3 and 4 untold
  for (int32_t row = 0; row < 6; ++row) {
    EXPECT_EQ(read(SF(500 + row)), row <= 4 ? 1 : 0) << row;
    EXPECT_EQ(read(SF(600 + row)), row <= 1 ? 1 : 0) << row;
    EXPECT_EQ(read(SF(700 + row)), row <= 1 ? 1 : 0) << row;
  }
}

TEST_F(RoomScripts, Mac02sScriptGetsAPairsResultIntoItsVariables) {
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kMac02Section.value));
  data::mac_02_item_ids(rdram, 2) = 106;
  data::mac_02_item_ids(rdram, 5) = 115;
  data::mac_02_pair_grid(rdram, 29 * 2 + 5) = 7;
  mac_02_result(rdram, 7).first() = 123;
  mac_02_result(rdram, 7).second() = 4;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(call::mac_02_GetItemPairResult.address), LW(1), CW(3), 115, 106)
      .op(op::PAUSE_FRAMES, 100000)
      .end();
  const ScriptInstance script = start(code);
  frames(1);
  EXPECT_EQ(script.localWords(1), 123);
  EXPECT_EQ(read(CW(3)), 4);
}

}  // namespace
}  // namespace room_scripts_test
}  // namespace game::testing
