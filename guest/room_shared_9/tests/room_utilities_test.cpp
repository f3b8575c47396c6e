// Room utility functions and effect and room-record setters: every placement reached
// through the lookup with its section resident and run by a script where it is a script
// function; the capped step against a reference written from the rule, the effect setters
// through an effect object laid out by the test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/room_utilities.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_utilities_test {
namespace {

using guest::addr_t;
using namespace game::testing;

// Checks room helpers by calling their guest copies and reading back the floats and words they
// store. The fixture binds the sections of a family, confirms each copy's entry and remembers the
// addresses, which later calls need to load the right section. The capped step is called directly
// with a result address, while the other functions are run by a script for one frame. Expected
// values come from fixed cases, a reference function or the formula written out in the test, and
// sentinel words show where some writes must stop.
constexpr addr_t kEffect = 0x80425000, kEffectData = 0x80426000;
constexpr addr_t kOut = 0x80427000;

class RoomUtilities : public ScriptTest {
 protected:
  // Body is the host function that each row's entry is checked against. The rows come back as a
  // vector, so a test can loop over them or take the first with at(0). Call it before run(), which
  // looks sections up in the addresses stored here.
  template <auto Body, class Values, size_t N>
  std::vector<guest::CopyRow<Values>> placed(const guest::CopyRow<Values> (&rows)[N]) {
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
    for (const auto& [section, address] : sections)
      addresses[section] = address;
    return {std::begin(rows), std::end(rows)};
  }
  template <class Values, class... Words>
  ScriptInstance run(const guest::CopyRow<Values>& row, Words... args) {
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    // The words in args follow the function address in the native call and so become its
    // arguments. The pause keeps the script from ending straight after the call.
    const ScriptInstance script =
        start(bytecode().op(op::CALL_NATIVE, ADDR(row.address), args...).op(op::PAUSE_FRAMES, 100).end());
    frames(1);
    return script;
  }
  float data_float(uint32_t at) { return guest::load<float>(rdram, kEffectData + at); }

  std::map<size_t, addr_t> addresses;
};

// The game's rule, for the reference.
float capped_step(float start, float target, float value, float step) {
  const float remaining = target - value;
  // The direction comes from start to target, not from the current value. Equal start and target
  // fall to the second branch and count as descending, so 5, 5 with value 8 and step 2 gives 6,
  // but value 4 jumps straight to 5.
  if (target - start > 0.0f)
    return remaining < 0.0f ? target : remaining > step ? value + step : value + remaining;
  // Going from 700 to 300 by 1.2, value 500 has -200 remaining and moves to 498.8. Value 301 has
  // -1 remaining, less than a step, and lands on 300; value 299 is already past and is put back to
  // 300.
  return remaining > 0.0f ? target : remaining < -step ? value - step : value + remaining;
}

TEST_F(RoomUtilities, CappedStepLandsOnTheTarget) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      float start, target, value, step, want;
    };
    const Case cases[] = {{700, 300, 301, 1.2f, 300}, {700, 300, 299, 1.2f, 300}, {700, 300, 500, 1.2f, 498.8f},
                          {0, 10, 3, 2, 5},           {0, 10, 9, 2, 10},          {0, 10, 11, 2, 10},
                          {5, 5, 8, 2, 6},            {5, 5, 4, 2, 5},            {5, 5, 5.5f, 2, 5}};
    for (const auto& row : placed<&step_toward_target_capped>(kStepTowardTargetCappedCopies)) {
      guest::testing::make_section_resident(row.section, addresses.at(row.section));
      for (const Case& c : cases) {
        guest::store<float>(rdram, kOut, c.value);
        guest::call_copy<&step_toward_target_capped>(rdram, row.address, c.start, c.target, c.value, c.step, kOut);
        // The literal is compared with a small tolerance because 498.8 is rounded; the next check
        // demands the reference's exact bits of arithmetic.
        EXPECT_FLOAT_EQ(guest::load<float>(rdram, kOut), c.want) << "section " << row.section << " from " << c.value;
        EXPECT_EQ(guest::load<float>(rdram, kOut), capped_step(c.start, c.target, c.value, c.step));
      }
      // A glide from 700 to 300 by 1.2 a step ends exactly on 300.
      guest::store<float>(rdram, kOut, 700.0f);
      // The distance of 400 takes about 334 steps of 1.2, so the remaining calls also show that
      // the value stays on the target once it is there.
      for (int i = 0; i < 400; ++i)
        guest::call_copy<&step_toward_target_capped>(rdram, row.address, 700.0f, 300.0f,
                                                    guest::load<float>(rdram, kOut), 1.2f, kOut);
      EXPECT_EQ(guest::load<float>(rdram, kOut), 300.0f);
    }
  });
}

TEST_F(RoomUtilities, RoomListEffectColoursAndSetters) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&FillRoomListWith128To218>(kFillRoomListWith128To218Copies)) {
      // A second pass after a reset must produce the same list as the first.
      for (int pass = 0; pass < 2; ++pass) {
        run(row);
        // The 91 entries run from 128 to 128 + 90 = 218, and the word after them must be 0.
        for (int i = 0; i < 91; ++i)
          EXPECT_EQ(guest::load<int32_t>(rdram, row.values.list + 4 * static_cast<addr_t>(i)), 128 + i);
        EXPECT_EQ(guest::load<int32_t>(rdram, row.values.list + 4 * 91), 0) << "section " << row.section;
        reset_game_state();
      }
    }
    // The setters reach their data through the pointer at offset 0x0C of the effect object.
    guest::store<uint32_t>(rdram, kEffect + 0x0C, kEffectData);
    for (const auto& row : placed<&SetLocalEffectColors>(kSetLocalEffectColorsCopies)) {
      // With -1 in every word, the checks can tell the stored colour words from those left alone.
      for (addr_t a = kEffectData; a < kEffectData + 0x50; a += 4)
        guest::store<int32_t>(rdram, a, -1);
      guest::testing::make_section_resident(row.section, addresses.at(row.section));
      // This function takes its effect from local word 15 instead of an argument, so the script is
      // built here and not by run().
      start(bytecode()
                .op(op::ASSIGN, LW(15), ADDR(kEffect))
                .op(op::CALL_NATIVE, ADDR(row.address))
                .op(op::PAUSE_FRAMES, 100)
                .end());
      frames(1);
      // Two groups of three words are written, at 0x30 and 0x40; the fourth word of each group
      // keeps its -1.
      const std::map<uint32_t, int32_t> want = {{0x30, 85}, {0x34, 42}, {0x38, 255}, {0x3C, -1},
                                                {0x40, 255}, {0x44, 175}, {0x48, 239}, {0x4C, -1}};
      for (const auto& [at, value] : want)
        EXPECT_EQ(guest::load<int32_t>(rdram, kEffectData + at), value) << "section " << row.section << " +" << at;
      reset_game_state();
    }
    run(placed<&SetEffectDataPosition04>(kSetEffectDataPosition04Copies).at(0), ADDR(kEffect), 3, -4, 5);
    EXPECT_EQ(data_float(0x04), 3.0f);
    EXPECT_EQ(data_float(0x08), -4.0f);
    EXPECT_EQ(data_float(0x0C), 5.0f);
    // 16777217 is 2^24 + 1, the first whole number that a float cannot hold, so it shows how the
    // integer is rounded.
    run(placed<&SetEffectDataPosition38>(kSetEffectDataPosition38Copies).at(0), ADDR(kEffect), 16777217, 0, -1);
    EXPECT_EQ(data_float(0x38), 16777216.0f);  // to single precision, to nearest
    EXPECT_EQ(data_float(0x40), -1.0f);
    // The word setters store the integer itself, so these results are read back as int32_t and not
    // as floats.
    run(placed<&SetEffectDataWord18>(kSetEffectDataWord18Copies).at(0), ADDR(kEffect), -9);
    EXPECT_EQ(guest::load<int32_t>(rdram, kEffectData + 0x18), -9);
    run(placed<&SetEffectDataWord38>(kSetEffectDataWord38Copies).at(0), ADDR(kEffect), 77);
    EXPECT_EQ(guest::load<int32_t>(rdram, kEffectData + 0x38), 77);
    run(placed<&SetEffectDataFloat10>(kSetEffectDataFloat10Copies).at(0), ADDR(kEffect), FX(-2.5));
    EXPECT_EQ(data_float(0x10), -2.5f);
    for (const auto& row : placed<&SetRoomRecordVector>(kSetRoomRecordVectorCopies)) {
      // x and y lose their fraction toward zero, -2.7 to -2 and 3.9 to 3, while z keeps it to
      // within the script's fixed-point precision.
      run(row, FX(-2.7), FX(3.9), FX(-2.7));
      EXPECT_EQ(guest::load<float>(rdram, row.values.x), -2.0f) << "section " << row.section;
      EXPECT_EQ(guest::load<float>(rdram, row.values.y), 3.0f);
      EXPECT_NEAR(guest::load<float>(rdram, row.values.z), -2.7f, 1.0f / 1024.0f);
      reset_game_state();
    }
    // Each copy's own record, scale and K, with sentinels around them; the lift in double
    // precision (0.1 is no single-precision value, so a float K or S x K would differ).
    for (const auto& row : placed<&SetRoomRecordPositionLifted>(kSetRoomRecordPositionLiftedCopies)) {
      const std::string where = "section " + std::to_string(row.section);
      const RoomRecordLiftCopy& c = row.values;
      // The lift is scale * K * 0.5 on top of the truncated y of 10: 3 and 0.1 give 10.15, a zero
      // scale gives 10 whatever K is, and -1.5 with 7.25 lowers it to 4.5625.
      for (const auto& [scale, k] : {std::pair{3.0f, 0.1}, std::pair{0.0f, 12345.0}, std::pair{-1.5f, 7.25}}) {
        for (addr_t a = 0; a < 0x50; a += 4)
          guest::store<uint32_t>(rdram, c.record + a, 0xDEADBEEF);
        // Written after the fill, which could otherwise overwrite the scale inside the record.
        guest::store<float>(rdram, c.record + c.scale, scale);
        guest::store<double>(rdram, c.lift_constant, k);
        run(row, FX(-2.7), FX(10.9), FX(99.5));
        const addr_t at = c.record + c.position;
        EXPECT_EQ(guest::load<float>(rdram, at), -2.0f) << where;
        // The sum is formed in double and rounded to float once, at the end; rounding earlier
        // could change the last bit and fail this exact comparison.
        EXPECT_EQ(guest::load<float>(rdram, at + 4), static_cast<float>(10.0 + static_cast<double>(scale) * k * 0.5))
            << where << " scale " << scale;
        EXPECT_EQ(guest::load<float>(rdram, at + 8), 99.0f) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, at - 4), 0xDEADBEEFu) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, at + 12), 0xDEADBEEFu) << where;
        // The scale is only an input, so the call must leave it as it was.
        EXPECT_EQ(guest::load<float>(rdram, c.record + c.scale), scale) << where;
        reset_game_state();
      }
    }
  });
}

}  // namespace
}  // namespace room_utilities_test
}  // namespace game
