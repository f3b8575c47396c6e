// The stage darkening script functions frame by frame: the blend colour each call sets,
// the tint mode and blend-mode byte the darkening switches on, the camera lock the slow
// undarkening releases, the step on which each one lets its script go on, and a first
// call that starts from its own count whatever the scratch word held.

#include <vector>

#include "battle_core/battle_camera.h"
#include "battle_native_fixture.h"
#include "calls/entities_models.h"
#include "game_data/models.h"

namespace game::battle_testing {
namespace stage_darkening_test {
namespace {

constexpr addr_t kBlendModeByte = 0x80650000;

class StageDarkeningTest : public BattleNativeTest {
 protected:
  void SetUp() override {
    BattleNativeTest::SetUp();
    stand_in(call::set_model_blend_color.address, record_only<call::set_model_blend_color.address>);
    stand_in(call::all_models_set_tint_mode.address, record_only<call::all_models_set_tint_mode.address>);
    data::current_model_byte(rdram) = kBlendModeByte;
    guest::store<uint32_t>(rdram, kBlendModeByte, 0);
  }
};

struct Darkening {
  const char* name;
  addr_t native;
  std::vector<int32_t> alphas;  // set by the calls in turn
  bool darkens;                 // switches the tint on; otherwise ends on (0, 0, 0, 0)
  bool unlocks;
};

std::vector<int32_t> steps_of(int32_t first, int32_t step, int32_t count) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < count; ++i)
    out.push_back(first + step * i);
  return out;
}

TEST_F(StageDarkeningTest, EachCallSetsItsStepsAlphaUntilTheLastLetsTheScriptGoOn) {
  const Darkening cases[] = {
      {"darken", call::DarkenStage.address, steps_of(0, 12, 20), true, false},
      {"undarken", call::UndarkenStage.address, steps_of(240, -12, 20), false, true},
      {"darken slowly", call::DarkenStageSlow.address, steps_of(0, 10, 25), true, false},
      {"undarken quickly", call::UndarkenStageQuick.address, {250, 200, 150, 100, 50}, false, false},
  };
  for (const Darkening& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    data::btl_cam_locked(rdram) = 1;
    guest::store<uint8_t>(rdram, kBlendModeByte, 0);
    const ScriptInstance script = call_script(c.native);
    script.scratch(0) = 3;  // left by an earlier command
    for (size_t frame = 0; frame < c.alphas.size(); ++frame) {
      SCOPED_TRACE(::testing::Message() << "call " << frame + 1);
      recorded().clear();
      frames(1);
      std::vector<int32_t> alphas;
      for (const Recorded& r : calls_to(call::set_model_blend_color.address)) {
        EXPECT_EQ(r.arg(0) | r.arg(1) | r.arg(2), 0);  // black
        alphas.push_back(r.arg(3));
      }
      std::vector<int32_t> expected;
      if (frame == 0 && c.darkens)
        expected.push_back(0);
      expected.push_back(c.alphas[frame]);
      const bool last = frame + 1 == c.alphas.size();
      if (last && !c.darkens)
        expected.push_back(0);
      EXPECT_EQ(alphas, expected);
      EXPECT_EQ(passed(script), last);
      const auto tints = calls_to(call::all_models_set_tint_mode.address);
      if (frame == 0 && c.darkens) {
        ASSERT_EQ(tints.size(), 1u);
        EXPECT_EQ(tints[0].arg(0), 1);
      } else {
        EXPECT_TRUE(tints.empty());
      }
    }
    EXPECT_EQ(guest::load<uint8_t>(rdram, kBlendModeByte), c.darkens ? 1 : 0);
    EXPECT_EQ(data::btl_cam_locked(rdram), c.unlocks ? 0 : 1);
    // Past the call the script does not call it again.
    recorded().clear();
    frames(3);
    EXPECT_TRUE(calls_to(call::set_model_blend_color.address).empty());
  }
}

}  // namespace
}  // namespace stage_darkening_test
}  // namespace game::battle_testing
