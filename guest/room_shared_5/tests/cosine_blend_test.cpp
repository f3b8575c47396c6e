// The cosine blend: every copy registered at its address in its section, its section
// brought in just before it is called through the lookup, the angle it hands the cosine
// seen by a stand-in (which answers with a value of the test's choosing), and the result
// and the counter's clamp checked against worked values.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_5/cosine_blend.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace cosine_blend_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
constexpr int32_t kUntouched = 0x5A5A5A5A;
constexpr float kGamePi = 3.141592f;  // 0x40490FD8

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// An argument word of the fixed-point value x / 1024.
constexpr int32_t fixed(int32_t x) { return -230000000 + x; }

float cosine = 0.0f;
std::vector<float> angles;
void cosine_stand_in(uint8_t*, recomp_context* ctx) {
  angles.push_back(ctx->f12.fl);
  ctx->f0.fl = cosine;
}

class CosineBlend : public guest::testing::GuestTest {};

TEST_F(CosineBlend, EachCopyBlendsAlongHalfACosineAndClampsTheCounterToThePeriod) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::cosine_radians.address, cosine_stand_in);
    ASSERT_EQ(std::bit_cast<uint32_t>(kGamePi), 0x40490FD8u);
    struct Case {
      const char* name;
      int32_t counter_word, counter;  // the first argument, and local word 1 when it names it
      int32_t period, clamp;
      int32_t phase;  // whole degrees
      float cosine;
      float angle;             // what the cosine is asked for
      float result;            // in local word 2
      int32_t counter_after;   // local word 1
    };
    // Start 10, end 30: half range 10, so the result is 20 - 10 c.
    const Case cases[] = {
        {"half-way", local(1), 5, 10, 0, 0, 0.25f, 5.0f * kGamePi / 10.0f, 17.5f, 5},
        {"clamped", local(1), 15, 10, 1, 0, -1.0f, 10.0f * kGamePi / 10.0f, 30.0f, 10},
        {"at the period", local(1), 10, 10, 1, 0, -1.0f, 10.0f * kGamePi / 10.0f, 30.0f, 10},
        {"unclamped past", local(1), 20, 10, 0, 0, 1.0f, 20.0f * kGamePi / 10.0f, 10.0f, 20},
        // A literal counter is held at the period without a store.
        {"literal clamped", 15, 3, 10, 1, 0, 0.5f, 10.0f * kGamePi / 10.0f, 15.0f, 3},
        {"phase 180", local(1), 0, 10, 0, 180, -1.0f, 0.0f * kGamePi / 10.0f + 180.0f / 180.0f * kGamePi, 30.0f, 0},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kCosineBlendValueCopies);
    const ScriptInstance script(rdram, kScript);
    for (const Row& row : kCosineBlendValueCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&CosineBlendValue>(row, sections));
      for (const Case& c : cases) {
        for (const bool initial : {true, false}) {
          const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            script.localWords(i) = kUntouched;
          script.localWords(1) = c.counter;
          const std::array<int32_t, 7> args = {c.counter_word, local(2),      fixed(10 * 1024), fixed(30 * 1024),
                                               c.period,       c.clamp,       fixed(c.phase * 1024)};
          for (size_t i = 0; i < args.size(); ++i)
            guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
          script.argPointer() = kArgs;
          cosine = c.cosine;
          angles.clear();
          EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial),
                    kScriptDoneGoOn)
              << where;
          EXPECT_EQ(angles, std::vector<float>{c.angle}) << where;
          EXPECT_EQ(ScriptArgWord::decode(script.localWords(2)), c.result) << where;
          EXPECT_EQ(script.localWords(1), c.counter_after) << where;
          for (int i = 3; i < ScriptInstance::kLocalWords; ++i)
            EXPECT_EQ(script.localWords(i), kUntouched) << where;
        }
      }
    }
    // Equal ends give that value whatever the cosine says.
    const Row& row = kCosineBlendValueCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    const std::array<int32_t, 7> args = {7, local(2), fixed(5 * 1024), fixed(5 * 1024), 3, 0, fixed(45 * 1024)};
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script.argPointer() = kArgs;
    cosine = 0.123f;
    guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
    EXPECT_EQ(ScriptArgWord::decode(script.localWords(2)), 5.0f);
  });
}

}  // namespace
}  // namespace cosine_blend_test
}  // namespace game
