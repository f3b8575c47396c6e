// Model tint and blend colours: every placement run by a script through the call command
// with its section resident; the blend, clear and tint colours read back at the guest
// addresses the game keeps them at, over sequences of the game's worked out by hand.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/entities_models.h"
#include "game_data/models.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/model_tints.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace model_tints_test {
namespace {

using guest::addr_t;
using namespace game::testing;

// Checks the room-darkening, fading and tint-setting natives by what they leave in guest memory
// after each frame. placed() binds the sections of a family of copies and records their addresses,
// which start_call() needs to make a section resident before it starts a short script around the
// copy. That script sets local word 14 once the native lets it go on, so the tests can count the
// calls a fade takes. lay_out_models() provides one model inside the group and one outside it, and
// reset_game_state() separates one run from the next.
constexpr addr_t kBlendAmount = data::model_blend_amount.address, kBlendColour = data::model_blend_color.address;
constexpr addr_t kTintC = data::model_tint_c_prim.address, kTintB = data::model_tint_b_prim.address;
constexpr addr_t kClearColour = 0x800B1D80 + 0x2C;
constexpr addr_t kList = 0x80423000, kModels = 0x80424000, kModelStride = 0x100, kIdMap = 0x80428000;

class ModelTints : public ScriptTest {
 protected:
  // Body is the shared function that every row has to resolve to. The check is an EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  template <auto Body, class Values, size_t N>
  std::vector<guest::CopyRow<Values>> placed(const guest::CopyRow<Values> (&rows)[N]) {
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
    // Merged into the fixture's map rather than replacing it, since a test may place several
    // families before it runs any of them.
    for (const auto& [section, address] : sections)
      addresses[section] = address;
    return {std::begin(rows), std::end(rows)};
  }
  template <class Values, class... Words>
  ScriptInstance start_call(const guest::CopyRow<Values>& row, const std::map<int, int32_t>& locals, Words... args) {
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    // The assignment is reached only when the native stops blocking, so word 14 marks the end of a
    // fade. The long pause after it keeps the script from ending while the test still reads its
    // local words.
    const ScriptInstance script = start(bytecode()
                                            .op(op::CALL_NATIVE, ADDR(row.address), args...)
                                            .op(op::ASSIGN, LW(14), 1)
                                            .op(op::PAUSE_FRAMES, 100)
                                            .end());
    // Written after start, which provides the instance, and before the first frame, so the native
    // finds them on its first call.
    for (const auto& [i, v] : locals)
      script.localWords(i) = v;
    return script;
  }
  // Two models, list entries 0 and 2; the tree's group positions are leaves of model 0.
  void lay_out_models() {
    for (addr_t a = kList; a < kList + 0x400; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    guest::store<uint32_t>(rdram, kList, kModels);
    // List entries are 4-byte pointers, so offset 8 is entry 2; entry 1 stays null and has to be
    // skipped.
    guest::store<uint32_t>(rdram, kList + 8, kModels + kModelStride);
    data::current_model_list(rdram) = kList;
    // An id map of leaves of model 0: each group's range is model 0 alone.
    for (addr_t a = kIdMap; a < kIdMap + 4 * 0x200; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    data::current_model_id_map(rdram) = kIdMap;
    // The low digits differ (2 and 5) and the tint mode in the high digit starts at 0, so a change
    // of mode can be told from damage to the low selector.
    model(0).selectors() = 0x02;
    model(2).selectors() = 0x05;
  }
  Model model(int i) { return Model(rdram, kModels + (i == 0 ? 0 : kModelStride)); }
  std::vector<int> blend_and_clear() {
    // The blend colour is three bytes, but the clear colour is three 16-bit values, hence the
    // different loads and offsets.
    return {guest::load<uint8_t>(rdram, kBlendColour),     guest::load<uint8_t>(rdram, kBlendColour + 1),
            guest::load<uint8_t>(rdram, kBlendColour + 2), guest::load<int16_t>(rdram, kClearColour),
            guest::load<int16_t>(rdram, kClearColour + 2), guest::load<int16_t>(rdram, kClearColour + 4)};
  }
  // Fills both colours with values other than zero, so that the zeros read back later must have
  // been written by the native.
  void colour_the_world() {
    for (int i = 0; i < 3; ++i) {
      guest::store<uint8_t>(rdram, kBlendColour + static_cast<addr_t>(i), 200);
      guest::store<int16_t>(rdram, kClearColour + 2 * static_cast<addr_t>(i), 99);
    }
  }

  // Filled by placed() and read by start_call() with at(), which throws for a section that has not
  // been placed.
  std::map<size_t, addr_t> addresses;
};

TEST_F(ModelTints, DarkeningLeavesTheGroupAndBlackensTheRest) {
  EXPECT_CHILD_OK([&] {
    const std::vector<std::vector<guest::CopyRow<guest::NoCopyValues>>> all = {
        placed<&DarkenRoomExceptGroup269>(kDarkenRoomExceptGroup269Copies),
        placed<&DarkenRoomExceptGroup156>(kDarkenRoomExceptGroup156Copies),
        placed<&DarkenRoomExceptGroup158>(kDarkenRoomExceptGroup158Copies),
        placed<&DarkenRoomExceptGroup138>(kDarkenRoomExceptGroup138Copies)};
    for (const auto& rows : all) {
      for (const auto& row : rows) {
        lay_out_models();
        colour_the_world();
        start_call(row, {});
        // One frame is enough: this darkening does not fade but reaches its full amount of 255 in
        // a single call.
        frames(1);
        EXPECT_EQ(blend_and_clear(), (std::vector<int>{0, 0, 0, 0, 0, 0})) << "section " << row.section;
        EXPECT_EQ(guest::load<uint8_t>(rdram, kBlendAmount), 255);
        EXPECT_EQ(model(0).selectors(), 0x02) << "the group's model keeps its tint mode";
        EXPECT_EQ(model(2).selectors(), 0x15) << "the others take tint mode 1, their low selector kept";
        reset_game_state();
      }
    }
  });
}

// The amount moves by 32 a call and the eighth call lands on the limit: 224 goes to 255 rather
// than 256, and 31 goes to 0 rather than below it.
TEST_F(ModelTints, DarknessFadesOverEightCalls) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&FadeRoomDarknessExceptGroup>(kFadeRoomDarknessExceptGroupCopies)) {
      struct Fade {
        int32_t direction;
        std::vector<int> amounts;
        uint8_t far_selector_after;  // model 2, outside the group
      };
      const Fade fades[] = {{0, {32, 64, 96, 128, 160, 192, 224, 255}, 0x15},
                            {1, {223, 191, 159, 127, 95, 63, 31, 0}, 0x05},
                            {3, {223, 191, 159, 127, 95, 63, 31, 0}, 0x05}};
      for (const Fade& f : fades) {
        lay_out_models();
        // Direction 3 starts with the outside model already in tint mode 1, so ending at 0x05
        // shows that the mode was taken off again.
        if (f.direction == 3)
          model(2).selectors() = 0x15;
        const ScriptInstance script = start_call(row, {{0, f.direction}, {15, 0x10000 + 269}});
        std::vector<int> amounts;
        // The limit of 12 frames leaves room beyond the eight expected, so a fade that ran on
        // would add amounts and fail the comparison instead of looping forever.
        for (int frame = 0; frame < 12 && script.localWords(14) == 0; ++frame) {
          // Coloured again before each frame, so the zeros show that every call of the fade
          // blackens both colours, not just the first.
          colour_the_world();
          frames(1);
          amounts.push_back(guest::load<uint8_t>(rdram, kBlendAmount));
          EXPECT_EQ(blend_and_clear(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
        }
        EXPECT_EQ(amounts, f.amounts) << "section " << row.section << " direction " << f.direction;
        EXPECT_EQ(model(2).selectors(), f.far_selector_after) << "direction " << f.direction;
        EXPECT_EQ(model(0).selectors(), 0x02);
        reset_game_state();
      }
    }
  });
}

TEST_F(ModelTints, TintColourFadesAndSets) {
  EXPECT_CHILD_OK([&] {
    const auto tint_b = [&] {
      std::vector<int> out;
      for (addr_t i = 0; i < 6; ++i)
        out.push_back(guest::load<uint8_t>(rdram, kTintB + i));
      return out;
    };
    for (const auto& row : placed<&FadeModelTintColorB>(kFadeModelTintColorBCopies)) {
      struct Case {
        std::vector<int> start;
        std::vector<int32_t> targets;
        int32_t duration;
        std::vector<std::vector<int>> frames;  // the colours after each call until done
      };
      // The change since the start is cut toward zero before it is added. A quarter of 255 is
      // 63.75, so rising from 0 gives 63 and falling from 255 gives 255 - 63 = 192. Durations 1
      // and 0 both reach the target in one call, and targets are kept as their low byte: 300
      // becomes 44 and -1 becomes 255.
      const Case cases[] = {
          {{255, 255, 255, 0, 0, 0},
           {0, 0, 0, 255, 255, 255},
           4,
           {{192, 192, 192, 63, 63, 63},
            {128, 128, 128, 127, 127, 127},
            {64, 64, 64, 191, 191, 191},
            {0, 0, 0, 255, 255, 255}}},
          {{10, 20, 30, 40, 50, 60}, {1, 2, 3, 4, 5, 6}, 1, {{1, 2, 3, 4, 5, 6}}},
          {{10, 20, 30, 40, 50, 60}, {300, -1, 7, 8, 9, 10}, 0, {{44, 255, 7, 8, 9, 10}}},
      };
      for (const Case& c : cases) {
        for (addr_t i = 0; i < 6; ++i)
          guest::store<uint8_t>(rdram, kTintB + i, static_cast<uint8_t>(c.start[i]));
        const ScriptInstance script = start_call(row, {}, c.targets[0], c.targets[1], c.targets[2], c.targets[3],
                                                 c.targets[4], c.targets[5], c.duration);
        std::vector<std::vector<int>> seen;
        // Stops in the frame in which the script goes on, so seen holds one entry for each call,
        // the last one included.
        for (int frame = 0; frame < 10 && script.localWords(14) == 0; ++frame) {
          frames(1);
          seen.push_back(tint_b());
        }
        EXPECT_EQ(seen, c.frames) << "section " << row.section << " duration " << c.duration;
        reset_game_state();
      }
    }
    for (const auto& row : placed<&SetModelTintColorC>(kSetModelTintColorCCopies)) {
      // The first seven arguments are stored as bytes, so 0x101 is read back as 1 and 0x207 as 7.
      // The last two are kept as whole signed words at offsets 8 and 12, which 900 and -1000 show
      // because neither fits in a byte.
      start_call(row, {}, 0x101, 2, 3, 4, 5, 6, 0x207, 900, -1000);
      frames(1);
      std::vector<int> bytes;
      for (addr_t i = 0; i < 7; ++i)
        bytes.push_back(guest::load<uint8_t>(rdram, kTintC + i));
      EXPECT_EQ(bytes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "section " << row.section;
      EXPECT_EQ(guest::load<int32_t>(rdram, kTintC + 8), 900);
      EXPECT_EQ(guest::load<int32_t>(rdram, kTintC + 12), -1000);
      reset_game_state();
    }
  });
}

}  // namespace
}  // namespace model_tints_test
}  // namespace game
