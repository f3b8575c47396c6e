// The tint fog pulse and the tint selector reset: every copy registered at its address in
// its section with the size of its code and called through the lookup, its room's cycle
// word and scale constant planted in its overlay; the colours set against alphas worked
// out by hand at cycle angles where the true sine table is exact, each mode, the wrap of
// the cycle word and the model selectors.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "data/script_interpreter.h"
#include "entities_models/model_colors.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/tint_fog_pulse.h"
#include "script_interpreter/native.h"

namespace game {
namespace tint_fog_pulse_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kModelList = 0x80381000, kModels = 0x80382000,
                 kIdList = 0x80383000, kSharedWords = 0x80384000;
constexpr int32_t kModelCount = 3;  // slot 1 of the list stays empty
// Differs from every alpha the cases expect (0, 50, 84, 100 and 150), so finding it afterwards
// proves that no colour was written.
constexpr uint8_t kUnsetAlpha = 0xEE;

// Ids are slot numbers plus 100: 100 gives slot 0 and 102 gives slot 2.
void index_stand_in(uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<int32_t>(ctx->r4) - 100; }

class TintFogPulseTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // models and their tint colours
    load_section(guest::kSection3);  // the script interpreter's argument words
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::model_index_for_id.address, index_stand_in);
    data::current_model_list(rdram) = kModelList;
    // The list holds pointers to the records, not the records themselves. Slot 1 is skipped, so a
    // walk over the list has to cope with a gap before it reaches model 2.
    for (int i = 0; i < kModelCount; ++i)
      if (i != 1)
        guest::store<uint32_t>(rdram, kModelList + 4 * static_cast<addr_t>(i), model(i).address());
    // The room variable the pulse reads is word 0 of this block, which set_room_variable writes.
    data::contextWordsPointer(rdram) = kSharedWords;
  }
  // Model 1 has a record here although no list slot points to it, so a test can show that its
  // selectors stay untouched.
  Model model(int i) const { return Model(rdram, kModels + Model::kSize * static_cast<addr_t>(i)); }
  void set_selectors(uint8_t value) const {
    for (int i = 0; i < kModelCount; ++i)
      model(i).selectors() = value;
  }
  // The pulse takes the mode as its first argument word and the address of an id list as its
  // second. Both words and the argument pointer are written anew for each call, so no call depends
  // on where the one before left them.
  int32_t run(addr_t address, int32_t mode, addr_t list, bool initial) {
    guest::store<int32_t>(rdram, kArgs, mode);
    guest::store<uint32_t>(rdram, kArgs + 4, list);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  void set_room_variable(int32_t v) const { guest::store<int32_t>(rdram, kSharedWords, v); }
  uint8_t alpha() const { return data::model_tint_c_prim(rdram, 3); }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(TintFogPulseTest, EachPulseCopySetsTheAlphaAndFogOfItsMode) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int32_t mode, variable;
      // One degree below the angle the alpha is worked out for, since the call advances the cycle
      // before using it: 89 gives T = 90, where sin 3T = -1 and sin 8T = 0. With the default A of
      // 100 that is 100 - 50 = 50.
      float player_x, cycle_before;
      int32_t want_result;
      // Stored as a byte. In mode 1 at x = -75, A is 512 * 2 * 0.25 = 256, which wraps to 0. At x
      // = 100 it is (512 - 175) * 0.5 = 168.5, halved at T = 90 to 84.25 and cut to 84. At x =
      // -700 the distance of 625 exceeds 512, and the expected 0 shows the negative A is held at
      // zero, not wrapped.
      int32_t want_alpha;  // -1: no colour set
      // Both mode 2 cases fit 995 minus the room variable: 25 gives 970 and -3 gives 998.
      int32_t want_fog_start;
    };
    // The alpha is A + A (sin 3T / 2 + sin 8T / 2): at T = 90 A/2, at 180 A, at 270 3A/2.
    const Case cases[] = {
        {"default at 90", 0, 0, 0.0f, 89.0f, 0, 50, 970},
        {"default at 270", 7, 0, 0.0f, 269.0f, 0, 150, 970},
        {"variable fog start", 2, 25, 0.0f, 179.0f, 0, 100, 970},
        {"variable fog start 998", 2, -3, 0.0f, 179.0f, 0, 100, 998},
        {"idle", 10, 5, 0.0f, 179.0f, 0, -1, 0},
        // A = (512 - |-75 - x|) * V * K with K = 0.25.
        {"distance at -75 wraps", 1, 2, -75.0f, 179.0f, 0, 0, 970},
        {"distance at 100", 1, 2, 100.0f, 89.0f, 0, 84, 970},
        {"distance at 437", 1, 2, 437.0f, 179.0f, 0, 0, 970},
        {"distance beyond", 1, 2, -700.0f, 269.0f, 0, 0, 970},
        {"distance ended", 1, 0, 0.0f, 179.0f, 2, -1, 0},
    };
    const auto sections = guest::testing::bind_copy_sections<TintFogPulseCopy>(kAnimateModelTintFogCopies);
    for (const auto& row : kAnimateModelTintFogCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&AnimateModelTintFog>(row, sections, kAnimateModelTintFogSize));
      // Each copy reads the scale from its own overlay, so it is planted per row. 0.25 is exact in
      // binary, which keeps the hand-worked alphas free of rounding.
      guest::store<double>(rdram, row.values.distance_scale, 0.25);
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        // Alpha and fog start are cleared for each case, otherwise a value left by the previous
        // case could pass for this one's.
        data::model_tint_c_prim(rdram, 3) = kUnsetAlpha;
        data::model_tint_c_fog_near(rdram) = 0;
        set_room_variable(c.variable);
        player_record(rdram).pos_x() = c.player_x;
        guest::store<float>(rdram, row.values.cycle_word, c.cycle_before);
        EXPECT_EQ(run(row.address, c.mode, 0, false), c.want_result) << where;
        // The cycle moves on in every case, including the idle mode and the ended distance mode
        // that set no colour.
        EXPECT_EQ(guest::load<float>(rdram, row.values.cycle_word), c.cycle_before + 1.0f) << where;
        if (c.want_alpha < 0) {
          EXPECT_EQ(alpha(), kUnsetAlpha) << where;
          continue;
        }
        EXPECT_EQ(alpha(), c.want_alpha) << where;
        const std::array<uint8_t, 7> colours = {data::model_tint_c_prim(rdram, 0), data::model_tint_c_prim(rdram, 1),
                                                data::model_tint_c_prim(rdram, 2), data::model_tint_c_fog(rdram, 0),
                                                data::model_tint_c_fog(rdram, 1),  data::model_tint_c_fog(rdram, 2)};
        EXPECT_EQ(colours, (std::array<uint8_t, 7>{60, 50, 30, 20, 20, 20})) << where;
        EXPECT_EQ(data::model_tint_c_fog_near(rdram), c.want_fog_start) << where;
        EXPECT_EQ(data::model_tint_c_fog_far(rdram), 1000) << where;
      }
    }
  });
}

// The wrap subtracts 360 and does not reset to zero: 359.5 steps to 360.5 and is stored as 0.5.
// Exactly 360 is kept, and the next step takes it to 361 and so to 1. Mode 10 is used because it
// sets no colours.
TEST_F(TintFogPulseTest, TheCycleWrapsOnlyPast360) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kAnimateModelTintFogCopies[0];
    const auto sections = guest::testing::bind_copy_sections<TintFogPulseCopy>(kAnimateModelTintFogCopies);
    ASSERT_TRUE(guest::testing::expect_copy_entry<&AnimateModelTintFog>(row, sections));
    guest::store<float>(rdram, row.values.cycle_word, 359.5f);
    run(row.address, 10, 0, false);
    EXPECT_EQ(guest::load<float>(rdram, row.values.cycle_word), 0.5f);
    guest::store<float>(rdram, row.values.cycle_word, 359.0f);
    run(row.address, 10, 0, false);
    EXPECT_EQ(guest::load<float>(rdram, row.values.cycle_word), 360.0f);
    run(row.address, 10, 0, false);
    EXPECT_EQ(guest::load<float>(rdram, row.values.cycle_word), 1.0f);
  });
}

TEST_F(TintFogPulseTest, SelectorsChangeOnTheInitialCallAndOnEveryReset) {
  EXPECT_CHILD_OK([&] {
    // Models 100 + i by id: a list of model 2 then model 0.
    guest::store<uint16_t>(rdram, kIdList, 2);
    // A list is a halfword count followed by that many halfword ids. Its order differs from the
    // slot order, so the ids must really be looked up.
    guest::store<uint16_t>(rdram, kIdList + 2, 102);
    guest::store<uint16_t>(rdram, kIdList + 4, 100);
    guest::store<uint16_t>(rdram, kIdList + 8, 0);  // an empty list
    struct Case {
      const char* name;
      addr_t list;
      bool initial;
      std::array<uint8_t, kModelCount> want;
    };
    // The pulse replaces only the high four bits with 2, so 0xF7 becomes 0x27 and 0x03 becomes
    // 0x23. A null list address means every model in the current list, while a list with a count
    // of zero means none. A later call leaves the selectors alone.
    const Case pulse_cases[] = {
        {"every model", 0, true, {0x27, 0xF1, 0x23}},
        {"listed models", kIdList, true, {0x27, 0xF1, 0x23}},
        {"listed models, later call", kIdList, false, {0xF7, 0xF1, 0x03}},
        {"empty list", kIdList + 8, true, {0xF7, 0xF1, 0x03}},
    };
    const auto pulses = guest::testing::bind_copy_sections<TintFogPulseCopy>(kAnimateModelTintFogCopies);
    for (const auto& row : kAnimateModelTintFogCopies) {
      // The code size is left out here because the colour test already checks it for each copy.
      ASSERT_TRUE(guest::testing::expect_copy_entry<&AnimateModelTintFog>(row, pulses));
      for (const Case& c : pulse_cases) {
        // Reloaded for each case, since the one before may have changed them.
        model(0).selectors() = 0xF7;
        model(1).selectors() = 0xF1;  // not in the current list
        model(2).selectors() = 0x03;
        // Makes the gap in slot 1 an explicit null pointer, which the walk over every model must
        // skip.
        guest::store<uint32_t>(rdram, kModelList + 4, 0);
        run(row.address, 10, c.list, c.initial);
        for (int i = 0; i < kModelCount; ++i)
          EXPECT_EQ(model(i).selectors(), c.want[static_cast<size_t>(i)])
              << c.name << " section " << row.section << " model " << i;
      }
    }
    // The reset clears the high four bits and keeps the low ones: 0xF7 becomes 0x07 and 0x23
    // becomes 0x03. Unlike the pulse, it also acts when the call is not the initial one, as the
    // listed case shows.
    const Case reset_cases[] = {
        {"every model", 0, true, {0x07, 0xF1, 0x03}},
        {"listed models", kIdList, false, {0x07, 0xF1, 0x03}},
        {"empty list", kIdList + 8, false, {0xF7, 0xF1, 0x23}},
    };
    const auto resets = guest::testing::bind_copy_sections<guest::NoCopyValues>(kResetModelTintSelectorCopies);
    for (const auto& row : kResetModelTintSelectorCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ResetModelTintSelector>(row, resets, kResetModelTintSelectorSize));
      for (const Case& c : reset_cases) {
        model(0).selectors() = 0xF7;
        model(1).selectors() = 0xF1;
        model(2).selectors() = 0x23;
        // The reset takes no mode, so the list address is its first argument word, not its second.
        guest::store<uint32_t>(rdram, kArgs, c.list);
        script.argPointer() = kArgs;
        // The result is the same even when the list is empty and nothing changes.
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, c.initial),
                  kScriptDoneGoOn);
        for (int i = 0; i < kModelCount; ++i)
          EXPECT_EQ(model(i).selectors(), c.want[static_cast<size_t>(i)])
              << c.name << " section " << row.section << " model " << i;
      }
    }
  });
}

}  // namespace
}  // namespace tint_fog_pulse_test
}  // namespace game
