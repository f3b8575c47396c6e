// The model orbit functions: every copy registered at its address in its battle area,
// its section brought in before it is called through the lookup; the saved centre of a
// model that stand-ins of the model lookups hand over, and the offsets to the circle
// from the game's own trigonometry, checked against the circle worked out apart.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle_shared_2/model_orbit.h"
#include "boot_core_testing/game_data.h"
#include "calls/entities_models.h"
#include "game_data/models.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace model_orbit_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kModel = 0x80381000;
constexpr int32_t kUntouched = 0x5A5A5A5A;
// The index differs from the id, so a copy that passed the id straight to the model lookup would
// record 27 where 5 is wanted.
constexpr int32_t kModelId = 27, kModelIndex = 5;

// Makes an argument word that names local word n instead of holding a number, which gives a copy
// somewhere to store a result.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

std::vector<int32_t> ids, indices;
addr_t model_there = kModel;
// Gives the same index for any id and records the id, so the test checks the argument afterwards
// and not through the answer.
void index_stand_in(uint8_t*, recomp_context* ctx) {
  ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = kModelIndex;
}
void lookup_stand_in(uint8_t*, recomp_context* ctx) {
  indices.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(model_there);
}

class ModelOrbit : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::model_index_for_id.address, index_stand_in);
    recomp::overlays::replace_function(call::model_lookup.address, lookup_stand_in);
    test_data::install_trigonometry_tables(rdram);  // the true sine, 4096 steps a turn
  }
  // Stores the arguments as consecutive words and points the script at the first one again on
  // every call. An empty list stores nothing and leaves the words of earlier calls in place.
  int32_t call_copy(addr_t address, std::initializer_list<int32_t> args) {
    addr_t at = kArgs;
    for (const int32_t word : args) {
      guest::store<int32_t>(rdram, at, word);
      at += 4;
    }
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, false);
  }

  // The const covers the handle alone; its accessors still write the script's words in guest
  // memory.
  const ScriptInstance script{rdram, kScript};
};

TEST_F(ModelOrbit, EachCentreCopySavesTheModelsCentreTruncated) {
  EXPECT_CHILD_OK([&] {
    const Model model(rdram, kModel);
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSaveModelCenterCopies);
    for (const auto& row : kSaveModelCenterCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SaveModelCenter>(row, sections));
      for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
        script.localWords(i) = kUntouched;
      // The copies take the model's id from local word 10, so it is set after the fill that would
      // overwrite it.
      script.localWords(10) = kModelId;
      // The values tell truncation from other roundings: -12.7 becomes -12 where rounding down
      // gives -13, and 30.9 becomes 30 where rounding to nearest gives 31.
      model.center().set(-12.7f, 30.9f, 0.5f);
      model_there = kModel;
      ids.clear();
      indices.clear();
      EXPECT_EQ(call_copy(row.address, {}), kScriptDoneGoOn) << where;
      EXPECT_EQ(ids, std::vector<int32_t>{kModelId}) << where;
      EXPECT_EQ(indices, std::vector<int32_t>{kModelIndex}) << where;
      EXPECT_EQ(script.localWords(11), -12) << where;
      EXPECT_EQ(script.localWords(12), 30) << where;
      EXPECT_EQ(script.localWords(13), 0) << where;
      // Words 9 and 14 border the three that are written, so a store one place off on either side
      // is caught.
      EXPECT_EQ(script.localWords(9), kUntouched) << where;
      EXPECT_EQ(script.localWords(14), kUntouched) << where;
      // No model at all: the saved centre stays.
      model_there = 0;
      // The centre changes as well, so a copy that wrote despite the missing model would leave 99
      // or some other value in place of the first call's -12, 30 and 0.
      model.center().set(99.0f, 99.0f, 99.0f);
      EXPECT_EQ(call_copy(row.address, {}), kScriptDoneGoOn) << where;
      EXPECT_EQ(script.localWords(11), -12) << where;
      EXPECT_EQ(script.localWords(12), 30) << where;
      EXPECT_EQ(script.localWords(13), 0) << where;
    }
  });
}

TEST_F(ModelOrbit, EachOffsetCopyGoesFromTheSavedCentreToTheCircle) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      // The angle in tenths of a degree: 900 is a quarter turn, 3600 a full one.
      int32_t n;
      int32_t centre[3];
    };
    // Worked example: 900 with centre (10, 20, 30) is the circle's point (150, 0, -252), so the
    // offset is (140, -20, -282). The rest cover a negative angle, a full turn, an angle off the
    // quarter turns and a centre that already has the circle's z, where the z offset is 0.
    const Case cases[] = {{0, {0, 0, 0}},     {0, {10, 20, 30}},  {900, {10, 20, 30}},
                          {1800, {-5, 0, 0}}, {450, {0, -40, 7}}, {2700, {0, 0, -252}},
                          {-900, {1, 2, 3}},  {3600, {0, 0, 0}},  {1234, {3, 4, 5}}};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetOrbitOffsetCopies);
    for (const auto& row : kGetOrbitOffsetCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetOrbitOffset>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::to_string(c.n) + " section " + std::to_string(row.section);
        // Local words 11 to 13 are the ones the centre copies fill, so the test puts the saved
        // centre there directly.
        for (int i = 0; i < 3; ++i)
          script.localWords(11 + i) = c.centre[i];
        script.localWords(4) = kUntouched;
        // The angle goes in as a plain number, while the other three arguments name local words 1
        // to 3 to receive x, y and z.
        EXPECT_EQ(call_copy(row.address, {c.n, local(1), local(2), local(3)}), kScriptDoneGoOn) << where;
        // The circle of radius 150 about (0, 0, -252): x = 150 sin, y = 150 cos at n / 10
        // degrees (within the table's step of 2 pi / 4096); z does not depend on n.
        const double theta = c.n / 10.0 * std::numbers::pi / 180.0;
        // The offsets have fractions, so they are read through evt_resolve_float and not as plain
        // words. One table step moves a point on the circle by at most 150 * 2 pi / 4096, about
        // 0.23, hence the tolerance of 0.25.
        EXPECT_NEAR(evt_resolve_float(rdram, script, local(1)), 150.0 * std::sin(theta) - c.centre[0], 0.25) << where;
        EXPECT_NEAR(evt_resolve_float(rdram, script, local(2)), 150.0 * std::cos(theta) - c.centre[1], 0.25) << where;
        // No sine or cosine enters into z, so the tolerance can be far tighter here.
        EXPECT_NEAR(evt_resolve_float(rdram, script, local(3)), -252.0 - c.centre[2], 0.001) << where;
        EXPECT_EQ(script.localWords(4), kUntouched) << where;
        // The saved centre is input only and must survive the call, so that a script can ask for
        // several angles from one saved centre.
        for (int i = 0; i < 3; ++i)
          EXPECT_EQ(script.localWords(11 + i), c.centre[i]) << where;
      }
    }
  });
}

}  // namespace
}  // namespace model_orbit_test
}  // namespace game
