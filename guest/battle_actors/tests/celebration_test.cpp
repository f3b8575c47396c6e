// The victory celebration: the boxes around the three choice icons and the texts of its
// windows against recording stand-ins of the box, position and message services, and
// its script functions run from battle scripts written with the bytecode assembler.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <utility>
#include <vector>

#include "battle_actors/celebration_choice.h"
#include "battle_actors/celebration_natives.h"
#include "calls/battle_actors.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "entities_models/entity_models.h"
#include "game_data/battle_launch.h"
#include "game_data/effect_spawn.h"
#include "script_api/virtual_entities.h"
#include "target_list_fixture.h"

namespace game::battle_testing {
namespace celebration_test {
namespace {

using testing::Bytecode;
using testing::LW;
namespace op = ::game::op;

struct CelebrationWorld {
  static inline std::map<int32_t, std::pair<int32_t, int32_t>> icon_positions;
  static inline std::vector<std::vector<uint32_t>> boxes;  // the 20 argument words
  static inline std::vector<std::vector<int32_t>> messages;
  static inline std::vector<std::vector<float>> confetti;  // variant, x, y, z, scale, duration
};

// Here x and y are guest addresses to write through, not coordinates. For an unknown id both words
// keep what the caller had put there, which the test with the erased icon depends on.
void stand_in_screen_pos(guest::Rdram rdram, int32_t id, addr_t x, addr_t y) {
  const auto it = CelebrationWorld::icon_positions.find(id);
  if (it == CelebrationWorld::icon_positions.end())
    return;  // an element that is gone writes nothing
  guest::store<int32_t>(rdram, x, it->second.first);
  guest::store<int32_t>(rdram, y, it->second.second);
}
int32_t stand_in_box(guest::Rdram, int32_t flags, int32_t style, int32_t x, int32_t y, int32_t z, int32_t width,
                     int32_t height, int32_t opacity, int32_t darkening, float scale_x, float scale_y, float rotation_x,
                     float rotation_y, float rotation_z, addr_t draw, uint32_t draw_argument, addr_t parent_matrix,
                     int32_t clip_width, int32_t clip_height, addr_t out_matrix) {
  // Integers, floats and addresses share one row as raw 32-bit words, so floats compare by bit
  // pattern: 1.0f is 0x3F800000, and -0.0f would not equal 0.0f. The order must stay that of
  // box_words.
  const auto w = [](auto v) { return std::bit_cast<uint32_t>(v); };
  CelebrationWorld::boxes.push_back({w(flags),      w(style),      w(x),          w(y),           w(z),
                                     w(width),      w(height),     w(opacity),    w(darkening),   w(scale_x),
                                     w(scale_y),    w(rotation_x), w(rotation_y), w(rotation_z),  draw,
                                     draw_argument, parent_matrix, w(clip_width), w(clip_height), out_matrix});
  return 0;
}
void stand_in_message(guest::Rdram, int32_t message, int32_t x, int32_t y, int32_t opacity, int32_t palette,
                      int32_t flags) {
  CelebrationWorld::messages.push_back({message, x, y, opacity, palette, flags});
}
void stand_in_confetti(guest::Rdram, int32_t variant, float x, float y, float z, float scale, int32_t duration) {
  CelebrationWorld::confetti.push_back({static_cast<float>(variant), x, y, z, scale, static_cast<float>(duration)});
}

// The 0x100 bytes between list and records hold 64 four-byte slots; the records have 0x1F00 bytes
// before the models begin.
constexpr addr_t kEntityList = 0x80720000, kEntities = 0x80720100, kModels = 0x80722000;
EntityModel stand_in_model_lookup(guest::Rdram rdram, int32_t id) {
  return EntityModel(rdram, kModels + EntityModel::kSize * static_cast<uint32_t>(id));
}

class CelebrationTest : public TargetListTest {
 protected:
  void SetUp() override {
    TargetListTest::SetUp();
    CelebrationWorld::icon_positions = {{11, {100, 50}}, {12, {160, 60}}, {13, {220, 70}}};
    CelebrationWorld::boxes.clear();
    CelebrationWorld::messages.clear();
    CelebrationWorld::confetti.clear();
    stand_in(call::hud_element_get_screen_pos.address, guest::entry<&stand_in_screen_pos>);
    stand_in(call::ui_box_render.address, guest::entry<&stand_in_box>);
    stand_in(call::msg_draw_immediate.address, guest::entry<&stand_in_message>);
    stand_in(effects::spawn_confetti.address, guest::entry<&stand_in_confetti>);
    stand_in(call::entity_model_lookup.address, guest::entry<&stand_in_model_lookup>);
    // Choices 0, 1 and 2 take their icons from header indices 0, 3 and 2, in that order, so
    // elements 11, 12 and 13 give the first, second and third expected box.
    data::btl_levelup_headers(rdram, 0) = 11;
    data::btl_levelup_headers(rdram, 3) = 12;
    data::btl_levelup_headers(rdram, 2) = 13;
    for (int i = 0; i < kCelebrationChoices; ++i)
      data::btl_celebration_second_text(rdram, i) = 0;
    // Each entry gets a value that names it: a result of 0x1007 can come from entry 7 alone, and
    // 0x2000 from the blank.
    for (int i = 0; i < kRewardDigitEntries; ++i)
      data::btl_reward_digit_table(rdram, i) = i == kRewardDigitBlank ? 0x2000 : 0x1000 + i;
  }

  // Runs one frame of a script that calls the natives in order, then finishes.
  ScriptInstance run(std::initializer_list<guest::addr_t> natives) {
    Bytecode code = bytecode();
    for (const guest::addr_t native : natives)
      code.op(op::CALL_NATIVE, static_cast<int32_t>(native));
    code.op(op::FINISH).end();
    const ScriptInstance script = start(code);
    // One frame is enough as long as none of the natives holds the script; the waiting native
    // therefore has its own frame loop further down.
    frames(1);
    return script;
  }
};

// The expected row for a 44 by 44 box centred on the icon: an icon at (100, 50) gives a corner at
// (78, 28). An icon at the origin gives -22, stored as 0xFFFFFFEA.
std::vector<uint32_t> box_words(int32_t x, int32_t y, int32_t shade) {
  const auto w = [](auto v) { return std::bit_cast<uint32_t>(v); };
  return {0,       15,      w(x - 22), w(y - 22), 0, 44, 44, 255, w(shade), w(1.0f),
          w(1.0f), w(0.0f), w(0.0f),   w(0.0f),   0, 0,  0,  320, 240,      0};
}

TEST_F(CelebrationTest, TheCurrentChoiceBoxIsSetApartWhenMarked) {
  struct Case {
    int32_t mark;
    int8_t choice;
    int32_t shades[3];
  };
  // A shade of 0 sets the current box apart from the others at 100. The mark has to be exactly 1,
  // since 2 leaves all three at 100. Choices 5 and -1 both light the third box, so whatever is
  // neither 0 nor 1 counts as the last choice.
  const Case cases[] = {
      {1, 0, {0, 100, 100}},  {1, 1, {100, 0, 100}},   {1, 2, {100, 100, 0}},   {1, 5, {100, 100, 0}},
      {1, -1, {100, 100, 0}}, {0, 0, {100, 100, 100}}, {2, 1, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mark << " " << int{c.choice});
    CelebrationWorld::boxes.clear();
    battle().celebration_choice() = c.choice;
    call::btl_draw_celebration_choice_boxes(rdram, c.mark);
    EXPECT_EQ(CelebrationWorld::boxes,
              (std::vector<std::vector<uint32_t>>{box_words(100, 50, c.shades[0]), box_words(160, 60, c.shades[1]),
                                                  box_words(220, 70, c.shades[2])}));
  }
}

TEST_F(CelebrationTest, AnIconThatIsGoneLeavesItsBoxAtTheOrigin) {
  // With 12 erased the position service writes nothing for the second icon, so the box can land at
  // (-22, -22) only if both words were 0 before the call. The box is still drawn, and the other
  // two keep their places in the order.
  CelebrationWorld::icon_positions.erase(12);
  call::btl_draw_celebration_choice_boxes(rdram, 0);
  ASSERT_EQ(CelebrationWorld::boxes.size(), 3u);
  EXPECT_EQ(CelebrationWorld::boxes[1], box_words(0, 0, 100));
}

TEST_F(CelebrationTest, TheChoiceTextFollowsTheChoiceAndItsSecondTextWord) {
  struct Case {
    int32_t substate;
    int8_t choice;
    int second;    // the choice whose second-text word is set, -1 none
    int32_t text;  // 0: nothing drawn
  };
  // Text is drawn in substates 8, 15 and 16 and not in 0, 7, 9 or 17. The id is 0x1D00A5 plus the
  // choice, plus 3 when that choice's own second-text word is set: choice 1 with its word gives
  // 0x1D00A5 + 1 + 3 = 0x1D00A9. A word set for another choice changes nothing, and choice 7 reads
  // as the third.
  const Case cases[] = {
      {8, 0, -1, 0x1D00A5}, {15, 1, -1, 0x1D00A6}, {16, 2, -1, 0x1D00A7}, {8, 7, -1, 0x1D00A7},
      {8, 0, 0, 0x1D00A8},  {8, 1, 1, 0x1D00A9},   {8, 2, 2, 0x1D00AA},   {8, 0, 1, 0x1D00A5},
      {9, 0, -1, 0},        {0, 1, -1, 0},         {7, 2, -1, 0},         {17, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.substate << " " << int{c.choice} << " " << c.second);
    CelebrationWorld::messages.clear();
    data::battle_substate(rdram) = c.substate;
    battle().celebration_choice() = c.choice;
    // All the words are rewritten for each case; one left over from the case before would move the
    // expected id by 3.
    for (int i = 0; i < kCelebrationChoices; ++i)
      data::btl_celebration_second_text(rdram, i) = i == c.second ? 1 : 0;
    call::btl_celebration_choice_text_draw(rdram, 0x1234, 40, 90);
    using Messages = std::vector<std::vector<int32_t>>;
    EXPECT_EQ(CelebrationWorld::messages, (c.text == 0 ? Messages{} : Messages{{c.text, 66, 90, 255, 10, 0}}));
  }
  CelebrationWorld::messages.clear();
  // The substate is still 17 from the last case, where no choice text appears, yet the caption is
  // drawn. It sits at 40 + 11 and 90 + 6, while the choice text sits at 40 + 26 and 90.
  call::btl_celebration_caption_draw(rdram, 0x1234, 40, 90);
  EXPECT_EQ(CelebrationWorld::messages, (std::vector<std::vector<int32_t>>{{0x1D00AB, 51, 96, 255, 15, 0}}));
}

TEST_F(CelebrationTest, ScriptsGetTheRewardCountAndItsDigits) {
  constexpr int32_t B = 0x2000;
  const auto D = [](int32_t d) { return 0x1000 + d; };
  struct Case {
    int8_t count;
    int32_t hundreds, tens, units;
  };
  // Leading zeros become blanks but inner and final ones stay: 40 gives blank, 4, 0 and 105 gives
  // 1, 0, 5. A count of 0 still shows its units digit. Negative counts are blank throughout,
  // though the count itself reaches local 0 with its sign.
  const Case cases[] = {
      {5, B, B, D(5)},         {105, D(1), D(0), D(5)}, {40, B, D(4), D(0)}, {0, B, B, D(0)},
      {100, D(1), D(0), D(0)}, {127, D(1), D(2), D(7)}, {99, B, D(9), D(9)}, {10, B, D(1), D(0)},
      {-5, B, B, B},           {-128, B, B, B},  // no digit is read from before the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.count});
    battle().reward_count() = c.count;
    const ScriptInstance script = run({call::GetRewardCount.address, call::GetRewardDigits.address});
    EXPECT_EQ(script.localWords(0).get(), c.count);
    EXPECT_EQ(script.localWords(10).get(), c.hundreds);
    EXPECT_EQ(script.localWords(11).get(), c.tens);
    EXPECT_EQ(script.localWords(12).get(), c.units);
  }
}

TEST_F(CelebrationTest, AScriptWaitsForTheCelebrationSignal) {
  data::btl_celebration_signal(rdram) = 0;
  Bytecode code = bytecode();
  // The assignment after the call is the probe: local 1 can turn 1 only once the native lets the
  // script go on.
  code.op(op::CALL_NATIVE, static_cast<int32_t>(call::WaitForCelebrationSignal.address))
      .op(op::ASSIGN, LW(1), 1)
      .op(op::FINISH)
      .end();
  const ScriptInstance script = start(code);
  for (int frame = 0; frame < 5; ++frame) {
    frames(1);
    ASSERT_EQ(script.localWords(1).get(), 0) << frame;
  }
  data::btl_celebration_signal(rdram) = 1;
  // A single frame has to cover both the call that sees the signal and the assignment behind it.
  frames(1);
  EXPECT_EQ(script.localWords(1).get(), 1);
}

TEST_F(CelebrationTest, RewardModelsGetTheirMark) {
  // Entities 0..5 of the current list, each showing model 2 + index.
  data::current_virtual_entities(rdram) = kEntityList;
  // Empties every slot before the six are filled, so that a lookup in an unused slot finds no
  // stale record address.
  for (uint32_t i = 0; i < kVirtualEntitySlots; ++i)
    guest::store<uint32_t>(rdram, kEntityList + 4 * i, 0);
  for (int32_t i = 0; i < 6; ++i) {
    const VirtualEntityRecord record(rdram, kEntities + VirtualEntityRecord::kSize * static_cast<uint32_t>(i));
    // Model ids differ from entity indices by 2, so code that took the entity number for a model
    // id would mark the wrong record.
    record.modelId() = 2 + i;
    guest::store<uint32_t>(rdram, kEntityList + 4 * static_cast<uint32_t>(i), record.address());
  }
  const auto model_flags = [&](int32_t entity) { return stand_in_model_lookup(rdram, 2 + entity).flags(); };
  struct Case {
    guest::addr_t native;
    int32_t locals[4];  // locals 6 to 9
    std::vector<int32_t> marked;
  };
  // The plural native marks the entities in locals 6 to 9, the singular one just that in local 9,
  // which is 5 here.
  const Case cases[] = {
      {call::MarkRewardModels.address, {0, 3, 4, 5}, {0, 3, 4, 5}},
      {call::MarkRewardModel.address, {0, 3, 4, 5}, {5}},
      {call::MarkRewardModels.address, {1, 70, -1, 2}, {1, 2}},  // no entity at 70 or -1
  };
  for (const Case& c : cases) {
    for (int32_t i = 0; i < 6; ++i)
      model_flags(i) = 0xABCDEFF7u;
    Bytecode code = bytecode();
    for (int i = 0; i < 4; ++i)
      code.op(op::ASSIGN, LW(6 + i), c.locals[i]);
    code.op(op::CALL_NATIVE, static_cast<int32_t>(c.native)).op(op::FINISH).end();
    start(code);
    frames(1);
    for (int32_t i = 0; i < 6; ++i) {
      const bool marked = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
      // A marked model keeps the upper half of its flags, while the lower half goes from 0xEFF7 to
      // 0x000F: bit 3 is set and the bits above it in that half are cleared.
      EXPECT_EQ(model_flags(i).get(), marked ? 0xABCD000Fu : 0xABCDEFF7u) << i;
    }
  }
}

TEST_F(CelebrationTest, ConfettiFallsOnce) {
  run({call::SpawnCelebrationConfetti.address});
  EXPECT_EQ(CelebrationWorld::confetti, (std::vector<std::vector<float>>{{3.0f, 0.0f, 100.0f, 0.0f, 1.0f, 120.0f}}));
}

}  // namespace
}  // namespace celebration_test
}  // namespace game::battle_testing
