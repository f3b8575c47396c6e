// The kzn rooms' own script functions, each with its room's section resident: the model
// list's fade call by call, the centre, the height watch, the flag wait, the distances,
// the effect's position and the entity's shrink, with values worked out by hand.
// Stand-ins find the models and the entity and record the tints and the blend colour.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "game_data/effects.h"
#include "game_data/entities.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/kzn_room_functions.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace kzn_room_functions_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kModels = 0x80330000, kList = 0x80331000,
                 kEntity = 0x80332000, kEffect = 0x80333000, kEffectData = 0x80333100;

std::vector<std::string> calls;
std::string line(const char* format, auto... values) {
  char text[120];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
// Ids and indices are made equal, so model 6 of a list is also the record in slot 6 at kModels.
int32_t index_for_id(guest::Rdram, int32_t id) { return id; }
Model lookup(guest::Rdram rdram, int32_t index) { return Model(rdram, kModels + Model::kSize * index); }
// Works the model's slot back out of its address, so the log names the same number the list held.
void tint(guest::Rdram, Model model, int32_t low, int32_t high) {
  calls.push_back(line("tint %d %d %d", (model.address() - kModels) / Model::kSize, low, high));
}
// The 8-bit parameters are why a blue of 300 is logged as 44 (300 - 256).
void blend(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  calls.push_back(line("blend %d %d %d %d", r, g, b, a));
}
// Writes its results through the six addresses it is given. The centre has fractions of either
// sign, -12.7 and 33.9, so that truncation can be told from rounding or flooring.
void bounds(guest::Rdram rdram, uint16_t id, addr_t cx, addr_t cy, addr_t cz, addr_t sx, addr_t sy, addr_t sz) {
  calls.push_back(line("bounds %d", id));
  guest::store<float>(rdram, cx, -12.7f);
  guest::store<float>(rdram, cy, 5.0f);
  guest::store<float>(rdram, cz, 33.9f);
  for (addr_t a : {sx, sy, sz})
    guest::store<float>(rdram, a, 1.0f);
}
// The id is expected to be 4, the number the shrink test puts in local word 10.
Entity entity(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 4);
  return Entity(rdram, kEntity);
}
float cosine(guest::Rdram, float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

class KznRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::model_index_for_id.address, &guest::entry<&index_for_id>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::model_set_tint_modes.address, &guest::entry<&tint>);
    replace_function(call::set_model_blend_color.address, &guest::entry<&blend>);
    replace_function(call::model_bounds_center_size.address, &guest::entry<&bounds>);
    replace_function(call::entity_lookup.address, &guest::entry<&entity>);
    replace_function(call::cosine_radians.address, &guest::entry<&cosine>);
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
  }
  void room(size_t section) { ASSERT_TRUE(testing::make_room_resident(section)); }
  // Clears the log, stores the words from kArgs and points the script back at them before each
  // call. The initial flag is the caller's choice: a native that runs over several calls gets true
  // on the first and false afterwards, and keeps its progress in between.
  int32_t call(addr_t native, bool initial, std::vector<int32_t> words = {}) {
    calls.clear();
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  // Writes a halfword count followed by the ids: {6, 9} becomes 2, 6, 9 at offsets 0, 2 and 4. It
  // also resets the named models' flags to 0x0003, where bit 0x2 marks a hidden model, so calling
  // it again hides them for the next fade.
  void list(std::vector<uint16_t> ids) {
    guest::store<uint16_t>(rdram, kList, static_cast<uint16_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
      guest::store<uint16_t>(rdram, kList + 2 + 2 * static_cast<addr_t>(i), ids[i]);
      lookup(rdram, ids[i]).flags() = 0x0003;
    }
  }
  uint16_t flags(int32_t id) { return lookup(rdram, id).flags(); }
  const ScriptInstance script{rdram, kScript};
};

// Encodes a number as a script fixed-point word, in steps of 1/1024 from kFixedPointZero: 1.5 adds
// 1536 and -2.0 subtracts 2048. The values used below are exact in this form, which allows exact
// comparison.
constexpr int32_t fx(double v) { return ScriptArgWord::kFixedPointZero + static_cast<int32_t>(v * 1024.0); }

TEST_F(KznRooms, TheModelListFadesInOrOutOverDurationPlusOneCalls) {
  room(kKznX589Section.value);
  list({6, 9});
  // Appear over 1: alpha 255 then 0; shown from the start, tints put back at the end.
  EXPECT_EQ(call(call::kzn_x589_FadeModelList.address, true, {int32_t(kList), 10, 20, 300, 1, 1}), 0);
  // On the first call the tint modes are changed before the first blend colour is set; on the last
  // call the order is reversed, blend first and then the tints.
  EXPECT_EQ(calls, (std::vector<std::string>{"tint 6 -1 3", "tint 9 -1 3", "blend 10 20 44 255"}));
  EXPECT_EQ(flags(6), 0x0001);
  EXPECT_EQ(call(call::kzn_x589_FadeModelList.address, false, {int32_t(kList), 10, 20, 300, 1, 1}), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"blend 10 20 44 0", "tint 6 -1 0", "tint 9 -1 0"}));
  EXPECT_EQ(flags(9), 0x0001);
  // Disappear over 4: alpha ~(t 255 / 4): 0, 64, 128, 192, 255, hidden at the end.
  list({6, 9});
  // The fractions go upward: 63.75, 127.5 and 191.25 become 64, 128 and 192. Truncating t 255 / 4
  // directly would give 63, 127 and 191 and fail here.
  const int32_t alphas[] = {0, 64, 128, 192, 255};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(call(call::kzn_x589_FadeModelList.address, i == 0, {int32_t(kList), 1, 2, 3, 4, 0}), i < 4 ? 0 : 1);
    // On the first call the two tint lines come before the blend line, so it is at index 2; on
    // later calls it is the first line.
    EXPECT_EQ(calls[i == 0 ? 2 : 0], line("blend 1 2 3 %d", alphas[i])) << i;
  }
  // A shown model stays shown until the fade out ends.
  list({6});
  lookup(rdram, 6).flags() = 0x0001;
  for (int i = 0; i < 5; ++i) {
    // Checked before each call, the fifth included, so the hiding seen after the loop can come
    // from that last call alone.
    EXPECT_EQ(flags(6), 0x0001) << i;
    call(call::kzn_x589_FadeModelList.address, i == 0, {int32_t(kList), 1, 2, 3, 4, 0});
  }
  EXPECT_EQ(flags(6), 0x0003);
  // An empty list still fades; a fade of no length ends on its first call at its end.
  list({});
  EXPECT_EQ(call(call::kzn_x589_FadeModelList.address, true, {int32_t(kList), 0, 0, 0, 2, 1}), 0);
  EXPECT_EQ(call(call::kzn_x589_FadeModelList.address, false, {int32_t(kList), 0, 0, 0, 2, 1}), 0);
  EXPECT_EQ(call(call::kzn_x589_FadeModelList.address, false, {int32_t(kList), 0, 0, 0, 2, 1}), 1);
  EXPECT_EQ(call(call::kzn_x589_FadeModelList.address, true, {int32_t(kList), 0, 0, 0, 0, 1}), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"blend 0 0 0 0"}));
  EXPECT_EQ(call(call::kzn_x589_FadeModelList.address, true, {int32_t(kList), 0, 0, 0, 0, 0}), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"blend 0 0 0 255"}));
}

TEST_F(KznRooms, CentreHeightWatchAndFlagWait) {
  room(kKzn02Section.value);
  // The model id reaches the bounds call as a halfword, so the upper part of 0x10005 drops out and
  // 5 is logged.
  EXPECT_EQ(call(call::kzn_02_GetModelCenterXZ.address, true, {0x10005}), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"bounds 5"});
  EXPECT_EQ(script.localWords(7), -12);  // truncated toward zero
  EXPECT_EQ(script.localWords(8), 33);

  room(kKzn03Section.value);
  data::kzn_03_low_bound(rdram) = 100.0;
  struct Watch {
    int16_t height;
    int32_t var9;  // 7: left as it was
  };
  // Both limits are strict: 801 clears the variable but 800 does not, and 99 sets it to 1 but the
  // low bound of 100 itself does not.
  for (const Watch w : {Watch{801, 0}, Watch{800, 7}, Watch{300, 7}, Watch{100, 7}, Watch{99, 1}, Watch{-5, 1}}) {
    // Offset 36 is context word 9. It is put back to 7 for each height, since the native writes 0
    // or 1 and a 7 left over proves it wrote nothing.
    guest::store<int32_t>(rdram, data::kFieldContextWords + 36, 7);
    player_record(rdram).safe_pos_y() = w.height;
    EXPECT_EQ(call(call::kzn_03_WatchPlayerHalfword.address, true), 0);
    EXPECT_EQ(guest::load<int32_t>(rdram, data::kFieldContextWords + 36), w.var9) << w.height;
  }

  room(kKznX593Section.value);
  // Bit 0x04000000 holds the script at 0. The low bit stays set in the second call to show that it
  // does not hold up the wait.
  player_record(rdram).flags() = 0x04000001;
  EXPECT_EQ(call(call::kzn_x593_WaitPlayerFlagClear.address, true), 0);
  player_record(rdram).flags() = 0x00000001;
  EXPECT_EQ(call(call::kzn_x593_WaitPlayerFlagClear.address, false), 2);
}

TEST_F(KznRooms, NegatedDistancesFromEachRoomsPoint) {
  // Local words 0 and 2 are the x and z measured from, and word 3 receives the result. With x at
  // 13 against 10 and a z difference of 4, the distance is 5 and the stored word is -5.
  room(kKznX593Section.value);
  data::kzn_x593_point_x(rdram) = 10.0;
  script.localWords(0) = 13;
  script.localWords(2) = 50;
  EXPECT_EQ(call(call::kzn_x593_GetNegDistance.address, true), 2);
  EXPECT_EQ(script.localWords(3), -5);  // (-3, -4)

  room(kKzn17Section.value);
  data::kzn_17_point_x(rdram) = -1.5;
  data::kzn_17_point_z(rdram) = 2.5;
  script.localWords(0) = 1;
  script.localWords(2) = -3;
  EXPECT_EQ(call(call::kzn_17_GetNegDistance.address, true), 2);
  // The negated 6.04 is cut toward zero to -6; flooring it would give -7.
  EXPECT_EQ(script.localWords(3), -6);  // sqrt(2.5^2 + 5.5^2) = 6.04
}

TEST_F(KznRooms, TheEffectIsPlacedAndTheEntityShrinksIn61Calls) {
  room(kKznX600Section.value);
  // The position goes to the block behind the effect's data pointer, which the native reaches
  // through the effect address in local word 14. Both links have to be set before the call.
  EffectObject(rdram, kEffect).data() = kEffectData;
  script.localWords(14) = static_cast<int32_t>(kEffect);
  EXPECT_EQ(call(call::kzn_x600_SetEffectPosition.address, true, {fx(1.5), fx(-2.0), fx(100.25)}), 2);
  const KznX600EffectData d(rdram, kEffectData);
  EXPECT_EQ(d.x(), 1.5f);
  EXPECT_EQ(d.y(), -2.0f);
  EXPECT_EQ(d.z(), 100.25f);

  data::kzn_x600_shrink_turn(rdram) = 90.0;
  script.localWords(10) = 4;
  const Entity e(rdram, kEntity);
  // The count runs from 60 down to 0, which makes 61 calls: scale 1 on the first, 0 on the last.
  // At i = 15, t is 45 and s is 0.75, so the turn is 45 (1 + 0.7071), about 76.8 degrees.
  for (int i = 0; i <= 60; ++i) {
    const int32_t t = 60 - i;
    ASSERT_EQ(call(call::kzn_x600_ShrinkEntity.address, i == 0), t == 0 ? 2 : 0) << i;
    const float s = static_cast<float>(t) / 60.0f;
    EXPECT_EQ(e.scale().x(), s);
    EXPECT_EQ(e.scale().z(), s);
    // 0.5 (1 - cos(pi s)) 90: 90 at the start, 45 half-way, 0 at the end.
    EXPECT_NEAR(e.rotation().y(), 45.0 * (1.0 - std::cos(3.141592 * s)), 1e-4) << i;
  }
  // The end has to be exactly zero, not merely within the tolerance used in the loop: at s = 0 the
  // cosine is 1 and the product vanishes.
  EXPECT_EQ(e.rotation().y(), 0.0f);
}

}  // namespace
}  // namespace kzn_room_functions_test
}  // namespace game
