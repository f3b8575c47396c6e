// The stage tint, fog and background wave: every copy registered at its address in its
// overlay's section, its section brought in before it is called through the lookup, the
// model system's and the background's services seen in call order by stand-ins, and the
// selectors and the battle camera's backdrop read back.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle_shared_2/stage_tint_and_fog.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/models.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace stage_tint_and_fog_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kSelector = 0x80153221;

// A service's call: its name and its first four argument words.
struct Call {
  std::string name;
  std::array<int32_t, 4> args;
  bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Call& c) {
  return out << c.name << "(" << c.args[0] << ", " << c.args[1] << ", " << c.args[2] << ", " << c.args[3] << ")";
}
std::vector<Call> calls;
// The first `Count` argument words, the others 0.
template <const char* Name, int Count>
void recording(uint8_t*, recomp_context* ctx) {
  const gpr words[4] = {ctx->r4, ctx->r5, ctx->r6, ctx->r7};
  Call call{Name, {}};
  for (int i = 0; i < Count; ++i)
    call.args[i] = static_cast<int32_t>(words[i]);
  calls.push_back(call);
  ctx->r2 = 1;
}
constexpr char kBlend[] = "blend", kTintMode[] = "tint mode", kFogOn[] = "fog on", kFogDistances[] = "fog distances",
               kFogColour[] = "fog colour", kWave[] = "wave";
Call blend(int32_t alpha) { return {kBlend, {0, 0, 0, alpha}}; }

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class StageTintAndFog : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::set_model_blend_color.address, recording<kBlend, 4>);
    replace_function(call::all_models_set_tint_mode.address, recording<kTintMode, 1>);
    replace_function(call::fog_switch_on.address, recording<kFogOn, 0>);
    replace_function(call::fog_distances_set.address, recording<kFogDistances, 2>);
    replace_function(call::fog_color_set.address, recording<kFogColour, 4>);
    replace_function(call::background_wave_on.address, recording<kWave, 0>);
  }
  // Every copy of the rows, each called `times` times (the first an initial call) with
  // the argument word; the results and the calls it made checked.
  void expect_copies(Rows rows, recomp_func_t* entry, int times, std::vector<int32_t> results, std::vector<Call> want,
                     uint8_t selector_before, uint8_t selector_after, int32_t arg = 0) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
      data::current_model_byte(rdram) = kSelector;
      guest::store<uint8_t>(rdram, kSelector, selector_before);
      guest::store<int32_t>(rdram, kArgs, arg);
      script.localWords(3) = 0x1FF;
      script.argPointer() = kArgs;
      script.scratch(0) = 77;
      calls.clear();
      std::vector<int32_t> got;
      for (int i = 0; i < times; ++i)
        got.push_back(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, i == 0));
      EXPECT_EQ(got, results) << where;
      EXPECT_EQ(calls, want) << where;
      EXPECT_EQ(guest::load<uint8_t>(rdram, kSelector), selector_after) << where;
    }
  }

  const ScriptInstance script{rdram, kScript};
};

std::vector<int32_t> ramp_results() {
  std::vector<int32_t> r(19, kScriptBlocked);
  r.push_back(kScriptDoneGoOn);
  return r;
}

TEST_F(StageTintAndFog, TheRampsTintInToAlpha190AndOutTo0OverTwentyCalls) {
  EXPECT_CHILD_OK([&] {
    // In: the selectors and alpha 0 first, then 0, 10, ..., 190 (200 - 10 x 20 down to
    // 200 - 10 x 1).
    std::vector<Call> in{{kTintMode, {1, 0, 0, 0}}, blend(0)};
    for (int a = 0; a <= 190; a += 10)
      in.push_back(blend(a));
    // Out: 200, 190, ..., 10, then 0 on the last call; the selectors stay.
    std::vector<Call> out;
    for (int a = 200; a >= 10; a -= 10)
      out.push_back(blend(a));
    out.push_back(blend(0));
    expect_copies(kRampStageTintCopies, &guest::copy_entry<&RampStageTint>, 20, ramp_results(), in, 0, 1);
    expect_copies(kRampStageTintOutCopies, &guest::copy_entry<&RampStageTintOut>, 20, ramp_results(), out, 2, 2);
  });
}

TEST_F(StageTintAndFog, TheTintIsEnabledAndItsAlphaSetAtOnce) {
  EXPECT_CHILD_OK([&] {
    // Enabling tints with the blend colour at no strength; its results on two calls.
    expect_copies(kEnableStageTintCopies, &guest::copy_entry<&EnableStageTint>, 2, {kScriptDoneGoOn, kScriptDoneGoOn},
                  {{kTintMode, {1, 0, 0, 0}}, blend(0), {kTintMode, {1, 0, 0, 0}}, blend(0)}, 3, 1);
    // The alpha's low byte: 300 gives 44, -1 255, local 3's 0x1FF 255; no selector moves.
    for (const auto& [arg, alpha] : {std::pair{300, 44}, std::pair{-1, 255}, std::pair{local(3), 255}})
      expect_copies(kSetStageTintAlphaCopies, &guest::copy_entry<&SetStageTintAlpha>, 1, {kScriptDoneGoOn},
                    {blend(alpha)}, 3, 3, arg);
  });
}

TEST_F(StageTintAndFog, TheFogDarkensTheBattleBackdropAndTheWaveSwitchesOn) {
  EXPECT_CHILD_OK([&] {
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 3; ++i)
        cameras(rdram, c).background_color(i) = 99;
    expect_copies(kSetStageFogCopies, &guest::copy_entry<&SetStageFog>, 1, {kScriptDoneGoOn},
                  {{kFogOn, {0, 0, 0, 0}}, {kFogDistances, {950, 1000, 0, 0}}, {kFogColour, {16, 16, 16, 255}}}, 3, 3);
    const std::array<int16_t, 3> backdrop{20, 20, 28};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(cameras(rdram, 1).background_color(i), backdrop[i]) << i;
      EXPECT_EQ(cameras(rdram, 0).background_color(i), 99) << i;
      EXPECT_EQ(cameras(rdram, 2).background_color(i), 99) << i;
    }
    expect_copies(kEnableBackgroundWaveCopies, &guest::copy_entry<&EnableBackgroundWave>, 1, {kScriptDone},
                  {{kWave, {0, 0, 0, 0}}}, 3, 3);
  });
}

}  // namespace
}  // namespace stage_tint_and_fog_test
}  // namespace game
