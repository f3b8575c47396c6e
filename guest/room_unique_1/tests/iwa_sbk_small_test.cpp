// The one-off functions of the iwa and sbk rooms, each with its room brought in.

#include <gtest/gtest.h>

#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"
#include "room_test.h"
#include "room_unique_1/iwa_sbk_small.h"

namespace game {
namespace iwa_sbk_small_test {
namespace {

using namespace game::testing;

constexpr addr_t kNpc = 0x80323400, kEffect = 0x80323800, kEffectData = 0x80323900;
// Checks that the native asks on behalf of the running script and with id -1, then hands back the
// test's NPC whatever was asked.
addr_t owner(guest::Rdram, ScriptInstance script, int32_t npc) {
  EXPECT_EQ(script.address(), kTestScript);
  EXPECT_EQ(npc, -1);
  return kNpc;
}

using IwaSbk = RoomTest;

TEST_F(IwaSbk, TheOwnerNpcTakesTheHeading) {
  bring_in_field_room(kIwa04Section.value);
  recomp::overlays::replace_function(call::resolve_script_npc.address, &guest::entry<&owner>);
  // The heading is stored as given: -135 stays negative and does not become 225.
  words({-135});
  EXPECT_EQ(run_native(call::iwa_04_SetNpcHeading.address, true), 2);
  EXPECT_EQ(NpcRecord(rdram, kNpc).drawn_yaw(), -135.0f);
}

TEST_F(IwaSbk, SpinAnglesAreTheCountTimesMinus2Point4Wrapped) {
  bring_in_field_room(kIwaS361Section.value);
  struct Case {
    int32_t count;
    float fast, slow;
  };
  // 75: -180 and -108, wrapped to 180 and 252; 150: -360 and -216, 0 and 144.
  for (const Case& c : {Case{75, 180.0f, 252.0f}, Case{150, 0.0f, 144.0f}, Case{-10, 24.0f, 14.4f}}) {
    // The slow angle is the count times -1.44. A negative count turns the other way: -10 gives 24
    // and 14.4, with nothing to wrap.
    SCOPED_TRACE(c.count);
    script.localWords(2) = c.count;
    EXPECT_EQ(run_native(call::iwa_s361_GetSpinAngle.address, true), 2);
    // The local holds the script's fixed-point form.
    EXPECT_NEAR(resolve_float(local_word(0)), c.fast, 0.02);
    // Both natives read local 2 and write local 0, so the first answer has to be checked before
    // this call replaces it.
    EXPECT_EQ(run_native(call::iwa_s361_GetSlowSpinAngle.address, true), 2);
    EXPECT_NEAR(resolve_float(local_word(0)), c.slow, 0.02);
  }
}

TEST_F(IwaSbk, TheStageIsTheLastWhoseThresholdIsAtMostTheValue) {
  bring_in_field_room(kIwaS361Section.value);
  // Thresholds 0, 10, ..., 130; entry i's words 100 i + 1 to 100 i + 6.
  for (int32_t i = 0; i < kIwaS361Stages; ++i) {
    // An entry is seven words, its threshold first. Entry 2 starts at word 14 with 20 and goes on
    // with 201 to 206.
    data::iwa_s361_stage_table(rdram, i * 7) = 10 * i;
    for (int32_t k = 1; k <= 6; ++k)
      data::iwa_s361_stage_table(rdram, i * 7 + k) = 100 * i + k;
  }
  struct Case {
    int32_t value, stage;
  };
  // Below the first threshold the first stage stands.
  for (const Case& c :
       {Case{25, 2}, Case{20, 2}, Case{19, 1}, Case{0, 0}, Case{130, 13}, Case{9999, 13}, Case{-5, 0}}) {
    SCOPED_TRACE(c.value);
    // 25 lies between thresholds 20 and 30 and gives stage 2; 20 itself already counts, while 19
    // is still stage 1. 9999 stays at the last entry, 13.
    script.localWords(0) = c.value;
    EXPECT_EQ(run_native(call::iwa_s361_LookUpStageTable.address, true), 2);
    for (int32_t k = 0; k < 6; ++k)
      EXPECT_EQ(script.localWords(5 + k), 100 * c.stage + k + 1);
    // The six words go to locals 5 to 10; the local after them must stay untouched.
    EXPECT_EQ(script.localWords(11), 0);
  }
}

TEST_F(IwaSbk, TheEffectsWordIsCleared) {
  bring_in_field_room(kSbkS364Section.value);
  EffectObject(rdram, kEffect).data() = kEffectData;
  // Each word carries the low byte of its own address, so a changed or moved word is told from its
  // neighbours.
  for (addr_t a = kEffectData; a < kEffectData + 0x48; a += 4)
    guest::store<uint32_t>(rdram, a, 0xABCD0000 | (a & 0xFF));
  // The native gets to the word in steps: room variable 0 holds the effect's address, the effect
  // holds its data's address, and the word lies 0x3C into that.
  set_var(room_var(0), static_cast<int32_t>(kEffect));
  EXPECT_EQ(run_native(call::sbk_s364_ClearEffectWord.address, true), 2);
  for (addr_t a = kEffectData; a < kEffectData + 0x48; a += 4)
    EXPECT_EQ(guest::load<uint32_t>(rdram, a), a == kEffectData + 0x3C ? 0u : 0xABCD0000 | (a & 0xFF));
}

}  // namespace
}  // namespace iwa_sbk_small_test
}  // namespace game
