// A model's shadow on the ground: every placement registered at its address in its
// section and called through the lookup with its section resident; the model and the
// shadow services stand-ins that log their arguments, and the shadow record, the stop
// variable and the results compared with the rules.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "game_data/models.h"
#include "game_data/shadows.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/model_shadow.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace model_shadow_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kModel = 0x80381000, kShadow = 0x80382000;
constexpr int32_t kModelId = 31, kModelIndex = 4, kShadowId = 6;

// Holds the log of a single call, because call() empties it before entering the guest code.
std::vector<std::string> calls;
void index_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("index " + std::to_string(static_cast<int32_t>(ctx->r4)));
  // The index differs from the id, so "model 4" in the log can only come from handing this result
  // on, not from the script's 31.
  ctx->r2 = kModelIndex;
}
void lookup_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("model " + std::to_string(static_cast<int32_t>(ctx->r4)));
  // The cast to a signed word makes the address sign-extend into the 64-bit register, the form in
  // which MIPS keeps 32-bit values.
  ctx->r2 = static_cast<int32_t>(kModel);
}
void create_stand_in(uint8_t*, recomp_context* ctx) {
  // With an integer as the first argument, the calling convention passes the floats that follow in
  // the integer registers, so their bits are in the low words of r5 to r7.
  const auto f = [&](uint64_t r) { return std::to_string(std::bit_cast<float>(static_cast<uint32_t>(r))); };
  calls.push_back("create " + std::to_string(static_cast<int32_t>(ctx->r4)) + " " + f(ctx->r5) + " " + f(ctx->r6) +
                  " " + f(ctx->r7));
  ctx->r2 = kShadowId;
}
void shadow_lookup_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("shadow " + std::to_string(static_cast<int32_t>(ctx->r4)));
  ctx->r2 = static_cast<int32_t>(kShadow);
}
// The ground 40 below the point, tilted (3, 4).
void ground_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto at = [&](uint64_t r) { return static_cast<addr_t>(r); };
  // The point comes in through three pointers, and the one for y is also an output: the height of
  // the ground replaces the height that was passed in.
  const auto x = guest::load<float>(rdram, at(ctx->r4)), y = guest::load<float>(rdram, at(ctx->r5)),
             z = guest::load<float>(rdram, at(ctx->r6));
  calls.push_back("ground " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
  guest::store<float>(rdram, at(ctx->r5), y - 40.0f);
  guest::store<float>(rdram, at(ctx->r7), 3.0f);
  // The fifth and sixth arguments are on the caller's stack at sp + 16 and sp + 20, above the 16
  // bytes reserved for the four register arguments. Both are pointers to results: the second tilt
  // and the distance to the ground.
  const auto sp = static_cast<addr_t>(ctx->r29);
  guest::store<float>(rdram, guest::load<uint32_t>(rdram, sp + 16), 4.0f);
  guest::store<float>(rdram, guest::load<uint32_t>(rdram, sp + 20), 40.0f);
  ctx->r2 = 1;
}
void scale_stand_in(uint8_t* rdram, recomp_context* ctx) {
  // Logs the pointer as an offset from the shadow record, so "scale 0" means the record itself was
  // passed.
  calls.push_back("scale " + std::to_string(static_cast<uint32_t>(ctx->r4) - kShadow) + " " +
                  std::to_string(std::bit_cast<float>(static_cast<uint32_t>(ctx->r5))));
  const Shadow shadow(rdram, static_cast<addr_t>(ctx->r4));
  // Three different values, so that the test can tell which axes the caller changes afterwards.
  shadow.scale().x() = 1.5f;
  shadow.scale().y() = 0.75f;
  shadow.scale().z() = 2.5f;
}
void free_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("free " + std::to_string(static_cast<int32_t>(ctx->r4)));
}

class ModelShadow : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the variable store
    using recomp::overlays::replace_function;
    replace_function(call::model_index_for_id.address, index_stand_in);
    replace_function(call::model_lookup.address, lookup_stand_in);
    replace_function(call::create_shadow_type.address, create_stand_in);
    replace_function(call::shadow_lookup.address, shadow_lookup_stand_in);
    replace_function(call::shadow_find_ground.address, ground_stand_in);
    replace_function(call::shadow_scale_by_height.address, scale_stand_in);
    replace_function(call::shadow_free.address, free_stand_in);
    const Model model(rdram, kModel);
    model.center().x() = 12.5f;
    model.center().y() = 30.0f;
    model.center().z() = -7.0f;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t call(addr_t address, bool initial) {
    // Set before every call, so each one reads its arguments from kArgs wherever the last one left
    // the pointer.
    script().argPointer() = kArgs;
    calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

TEST_F(ModelShadow, EveryCopyKeepsAShadowUnderTheModelUntilItsVariableSaysStop) {
  EXPECT_CHILD_OK([&] {
    // The second argument is a reference to local word 4, not its value, so the script can raise
    // the stop after the shadow has been attached.
    const int32_t stop = ScriptArgWord::variable(VarSpace::LocalWords, 4).word;
    // The part common to the initial and the later calls. "shadow 6" is the id that create
    // returned, and the 40 given to scale is the distance reported by the ground search.
    const std::vector<std::string> follow = {"shadow 6", "ground 12.500000 30.000000 -7.000000", "scale 0 40.000000"};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kAttachShadowToModelCopies);
    for (const auto& row : kAttachShadowToModelCopies) {
      const std::string where = "section " + std::to_string(row.section);
      // A failed assertion returns from the lambda, so the remaining placements are not run.
      ASSERT_TRUE(guest::testing::expect_copy_entry<&AttachShadowToModel>(row, sections));
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      guest::store<int32_t>(rdram, kArgs, kModelId);
      guest::store<int32_t>(rdram, kArgs + 4, stop);
      script().localWords(4) = 1;  // set up anew by the initial call
      // The shadow is created at height 0; the ground search that follows in the same call gives
      // it its real height.
      std::vector<std::string> first = {"index 31", "model 4", "create 0 12.500000 0.000000 -7.000000"};
      first.insert(first.end(), follow.begin(), follow.end());
      EXPECT_EQ(call(row.address, true), kScriptBlocked) << where;
      EXPECT_EQ(calls, first) << where;
      EXPECT_EQ(script().localWords(4), 0) << where;
      const Shadow shadow(rdram, kShadow);
      EXPECT_EQ(shadow.pos().x(), 12.5f) << where;
      // The model's height of 30 less the 40 down to the ground.
      EXPECT_EQ(shadow.pos().y(), -10.0f) << where;
      EXPECT_EQ(shadow.pos().z(), -7.0f) << where;
      EXPECT_EQ(shadow.rotation().x(), 3.0f) << where;
      EXPECT_EQ(shadow.rotation().y(), 0.0f) << where;
      EXPECT_EQ(shadow.rotation().z(), 4.0f) << where;
      EXPECT_EQ(shadow.scale().x(), 3.0f) << where;
      EXPECT_EQ(shadow.scale().y(), 0.75f) << where;
      EXPECT_EQ(shadow.scale().z(), 5.0f) << where;
      // The model moves; the shadow follows on the next call.
      Model(rdram, kModel).center().x() = 20.0f;
      EXPECT_EQ(call(row.address, false), kScriptBlocked) << where;
      // No index or model lookup this time, yet the new x of 20 is seen: the position is read
      // again from the model found by the initial call.
      EXPECT_EQ(calls,
                (std::vector<std::string>{"shadow 6", "ground 20.000000 30.000000 -7.000000", "scale 0 40.000000"}))
          << where;
      EXPECT_EQ(shadow.pos().x(), 20.0f) << where;
      // Puts the model back for the next placement, whose initial call expects 12.5.
      Model(rdram, kModel).center().x() = 12.5f;
      script().localWords(4) = 1;
      EXPECT_EQ(call(row.address, false), kScriptDoneGoOn) << where;
      // Once stopped, the call only frees the shadow; it does not look it up or move it again.
      EXPECT_EQ(calls, std::vector<std::string>{"free 6"}) << where;
    }
  });
}

}  // namespace
}  // namespace model_shadow_test
}  // namespace game
