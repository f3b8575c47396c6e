// The swaying stage model: both copies registered at their addresses in their battle
// areas, their sections brought in before they are called through the lookup; the
// record's allocation and the model lookups seen by stand-ins, the game's own
// trigonometry and matrices, and the model's transform checked by the points it moves,
// worked out from the swing's rule apart from the code.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle_shared_2/swaying_stage_model.h"
#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace swaying_stage_model_test {
namespace {

using guest::addr_t;
using Point = std::array<double, 3>;

constexpr addr_t kScript = 0x80380000, kModel = 0x80381000, kRecord = 0x80382000;
constexpr int32_t kModelId = 41, kModelIndex = 7, kSecondWord = 0x1234;

std::vector<uint32_t> allocations;
addr_t allocated = kRecord;
void alloc_stand_in(uint8_t*, recomp_context* ctx) {
  allocations.push_back(static_cast<uint32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(allocated);
}
std::vector<int32_t> ids;
addr_t model_there = kModel;
void index_stand_in(uint8_t*, recomp_context* ctx) {
  ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = kModelIndex;
}
void lookup_stand_in(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<int32_t>(static_cast<int32_t>(ctx->r4) == kModelIndex ? model_there : 0);
}

class SwayingStageModel : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::game_alloc.address, alloc_stand_in);
    recomp::overlays::replace_function(call::model_index_for_id.address, index_stand_in);
    recomp::overlays::replace_function(call::model_lookup.address, lookup_stand_in);
    test_data::install_trigonometry_tables(rdram);  // the true sine, 4096 steps a turn
  }
  int32_t call_copy(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  // A point moved by the model's transform, as a row vector.
  Point moved(Point p) const {
    const FloatMatrix m = model.transform();
    Point out{};
    for (int c = 0; c < 3; ++c)
      out[c] = p[0] * m.m(0, c) + p[1] * m.m(1, c) + p[2] * m.m(2, c) + m.m(3, c);
    return out;
  }
  // The swing at an angle: tilt = 20 sin(angle x 3.14 / 180) degrees about z through the
  // pivot, then up by tilt^2 / 90: (1, 0) turns to (cos, sin) of the tilt.
  void expect_swing(float angle, double px, double pz, const std::string& where) const {
    const double tilt = 20.0 * std::sin(angle * 3.14 / 180.0);
    const double lift = tilt * tilt / 90.0, t = tilt * std::numbers::pi / 180.0;
    const Point pivot = moved({px, 0.0, pz});
    EXPECT_NEAR(pivot[0], px, 0.01) << where;
    EXPECT_NEAR(pivot[1], lift, 0.01) << where;
    EXPECT_NEAR(pivot[2], pz, 0.01) << where;
    const Point arm = moved({px + 10.0, 0.0, pz});
    EXPECT_NEAR(arm[0], px + 10.0 * std::cos(t), 0.05) << where;
    EXPECT_NEAR(arm[1], lift + 10.0 * std::sin(t), 0.05) << where;
    EXPECT_NEAR(arm[2], pz, 0.01) << where;
    const Point deep = moved({px, 0.0, pz + 3.0});
    EXPECT_NEAR(deep[2], pz + 3.0, 0.01) << where;
  }

  const ScriptInstance script{rdram, kScript};
  const Model model{rdram, kModel};
};

TEST_F(SwayingStageModel, EachCopyRocksItsAreasModelEveryCall) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<SwayStageModelCopy>(kSwayStageModelCopies);
    const SwayModelState state(rdram, kRecord);
    for (const auto& row : kSwayStageModelCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SwayStageModel>(row, sections));
      guest::store<int32_t>(rdram, row.values.model_id, kModelId);
      guest::store<int32_t>(rdram, row.values.second_word, kSecondWord);
      allocations.clear();
      ids.clear();
      allocated = kRecord;
      model_there = kModel;
      model.flags() = kModelInUse;
      script.scratch(0) = 0;
      // The first call makes the record and takes its first step: 3.5 degrees, a tilt of
      // about 1.2204 and a lift of about 0.0165.
      EXPECT_EQ(call_copy(row.address, true), kScriptBlocked) << where;
      EXPECT_EQ(allocations, std::vector<uint32_t>{0x18}) << where;
      EXPECT_EQ(script.scratch(0), kRecord) << where;
      EXPECT_EQ(state.model_id(), kModelId) << where;
      EXPECT_EQ(state.second_word(), kSecondWord) << where;
      EXPECT_EQ(state.angle_step(), 3.5f) << where;
      EXPECT_EQ(state.angle(), 3.5f) << where;
      EXPECT_EQ(ids, (std::vector<int32_t>{kModelId, kModelId})) << where;
      EXPECT_EQ(model.flags(), kModelInUse | kModelUserTransform | kModelTransformChanged) << where;
      expect_swing(3.5f, 0.0, 0.0, where);
      EXPECT_NEAR(moved({0.0, 0.0, 0.0})[1], 0.0165, 0.002) << where;
      // The transform is rebuilt, not accumulated, and the flags set again each call.
      for (int i = 0; i < 16; ++i)
        model.transform().entry(i) = 7.0f;
      model.flags() = kModelInUse;
      EXPECT_EQ(call_copy(row.address, false), kScriptBlocked) << where;
      EXPECT_EQ(state.angle(), 7.0f) << where;
      EXPECT_EQ(model.flags(), kModelInUse | kModelUserTransform | kModelTransformChanged) << where;
      expect_swing(7.0f, 0.0, 0.0, where);
      // 103 calls wrap the angle once, to 0.5.
      for (int i = 2; i < 103; ++i)
        call_copy(row.address, false);
      EXPECT_EQ(state.angle(), 0.5f) << where;
      EXPECT_EQ(allocations.size(), 1u) << where;
      // A pivot of the record's own: the pivot point only rises.
      state.pivot_x() = 12.0f;
      state.pivot_z() = -30.0f;
      call_copy(row.address, false);
      EXPECT_EQ(state.angle(), 4.0f) << where;
      expect_swing(4.0f, 12.0, -30.0, where);
      // No model, then no record: nothing changes but the angle.
      model_there = 0;
      model.transform().entry(0) = 7.0f;
      call_copy(row.address, false);
      EXPECT_EQ(state.angle(), 7.5f) << where;
      EXPECT_EQ(model.transform().entry(0), 7.0f) << where;
      allocated = 0;
      EXPECT_EQ(call_copy(row.address, true), kScriptBlocked) << where;
      EXPECT_EQ(script.scratch(0), 0u) << where;
      EXPECT_EQ(call_copy(row.address, false), kScriptBlocked) << where;
      EXPECT_EQ(state.angle(), 7.5f) << where;
    }
  });
}

}  // namespace
}  // namespace swaying_stage_model_test
}  // namespace game
