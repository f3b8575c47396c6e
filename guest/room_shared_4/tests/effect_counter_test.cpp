// The effect counter: each copy, called through the lookup with its section resident,
// adds 1 to the counter word of the data of the instance its argument names (resolved
// first), wrapping, and changes nothing else of that record or of another instance's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/effect_counter.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace effect_counter_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80381000;
constexpr addr_t kEffect = 0x80390000, kData = 0x80390100, kOther = 0x80390200, kOtherData = 0x80390300;

class EffectCounter : public testing::ScriptTest {};

TEST_F(EffectCounter, EachCopyCountsOneUpInTheNamedInstancesDataAlone) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kIncrementEffectCounterCopies);
    const ScriptInstance script(rdram, kScript);
    EffectObject(rdram, kEffect).data() = kData;
    EffectObject(rdram, kOther).data() = kOtherData;
    for (const auto& row : kIncrementEffectCounterCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&IncrementEffectCounter>(row, sections, kIncrementEffectCounterSize));
      struct Case {
        int32_t before, after;
      };
      for (const Case& c : std::vector<Case>{{0, 1}, {41, 42}, {-1, 0}, {0x7FFFFFFF, INT32_MIN}}) {
        const std::string where = "section " + std::to_string(row.section) + " from " + std::to_string(c.before);
        for (addr_t a = 0; a < 0x50; a += 4) {
          guest::store<uint32_t>(rdram, kData + a, 0x1100 + a);
          guest::store<uint32_t>(rdram, kOtherData + a, 0x2200 + a);
        }
        OrbitedEffectData(rdram, kData).counter() = c.before;
        // The instance comes through local 6.
        script.localWords(6) = static_cast<int32_t>(kEffect);
        guest::store<int32_t>(rdram, kArgs, ScriptArgWord::variable(VarSpace::LocalWords, 6).word);
        script.argPointer() = kArgs;
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true), kScriptDoneGoOn)
            << where;
        EXPECT_EQ(OrbitedEffectData(rdram, kData).counter(), c.after) << where;
        for (addr_t a = 0; a < 0x50; a += 4) {
          if (a != 0x1C) {
            EXPECT_EQ(guest::load<uint32_t>(rdram, kData + a), 0x1100 + a) << where << " +" << a;
          }
          EXPECT_EQ(guest::load<uint32_t>(rdram, kOtherData + a), 0x2200 + a) << where << " other +" << a;
        }
      }
    }
  });
}

}  // namespace
}  // namespace effect_counter_test
}  // namespace game
