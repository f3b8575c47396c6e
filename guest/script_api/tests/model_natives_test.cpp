// The model natives on a model list of the tests' own: the transform step (replace and
// mark, then multiply in front), the flag natives, the selectors, the pan tables, the
// centre in local words and the calls they hand on.

#include "script_api/model_natives.h"

#include <gtest/gtest.h>

#include "calls/system_library.h"
#include "entities_models/models.h"
#include "guest/frame.h"
#include "guest/testing/matrix_product.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace model_natives_test {
namespace {

// The three blocks must not overlap. The list clear covers 0x400 bytes and stops where the id map
// starts, and the map fill covers 0x800 bytes and ends at 0x80720C00, short of the first model
// record.
constexpr addr_t kModelList = 0x80720000, kIdMap = 0x80720400, kModels = 0x80721000;
constexpr uint16_t kModelId = 7, kOtherId = 300;

// Element 4 * row + column of the result is the matrix entry at that row and column, so a
// translation sits in elements 12 to 14.
std::array<float, 16> read_matrix(guest::Rdram rdram, addr_t m) {
  std::array<float, 16> out{};
  for (int i = 0; i < 16; ++i)
    out[i] = guest::load<float>(rdram, m + 4 * static_cast<addr_t>(i));
  return out;
}

class ModelNativesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    // A zero word is an empty slot. The copy test relies on this, since it expects slot 1 to be
    // the first free one.
    zero(kModelList, 0x400);
    // At four bytes an entry this blanks ids 0 to 511, which takes in both 7 and 300 (300 * 4 =
    // 0x4B0). No entry leads to a list slot.
    for (addr_t i = 0; i < 0x800; i += 4)
      guest::store<uint32_t>(rdram, kIdMap + i, 0xFFFFFFFF);
    data::current_model_list(rdram) = kModelList;
    data::current_model_id_map(rdram) = kIdMap;
    // List slot 0 holds model 300, slot 2 model 7 (found through a scan).
    model = add_model(2, kModelId);
    other = add_model(0, kOtherId);
  }
  // The slot picks both the record's address and the list word that points to it. Zeroing has to
  // come before the fields are set. The returned Model refers to guest memory, so the tests see
  // what a native later writes through it.
  Model add_model(int32_t slot, uint16_t id) {
    const Model m(rdram, kModels + Model::kSize * static_cast<addr_t>(slot));
    zero(m.address(), Model::kSize);
    m.flags() = kModelInUse;
    m.id() = id;
    guest::store<uint32_t>(rdram, kModelList + 4 * static_cast<addr_t>(slot), m.address());
    return m;
  }
  // Finishes the caller's bytecode, so each Bytecode object should be passed here once. All the
  // natives of a test run in the single frame, and the long pause then keeps the script from
  // ending.
  void run(Bytecode& code) {
    code.op(op::PAUSE_FRAMES, 99).end();
    start(code);
    frames(1);
  }
  Model model{nullptr, 0}, other{nullptr, 0};
};

TEST_F(ModelNativesTest, TheFirstTransformReplacesAndLaterOnesMultiplyInFront) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802C8B60), kModelId, FX(1.0), FX(2.0), FX(3.0));
  run(code);
  // The record's matrix starts as all zeros, so multiplying would have left zeros. Ones on the
  // diagonal show that the matrix was replaced.
  std::array<float, 16> translation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  EXPECT_EQ(read_matrix(rdram, model.transform().address()), translation);
  EXPECT_EQ(model.flags(), kModelInUse | kModelUserTransform | kModelTransformChanged);

  // A second translation adds to the first; the flags stay as they are.
  model.flags() = kModelInUse | kModelUserTransform;
  Bytecode more = bytecode(0x100);
  // Plain integers work as well as FX values: 10, 20, 30 on top of 1, 2, 3 gives the 11, 22, 33
  // expected below.
  more.op(op::CALL_NATIVE, ADDR(0x802C8B60), kModelId, 10, 20, 30)
      .op(op::CALL_NATIVE, ADDR(0x802C8C64), kModelId, 90, 0, 1, 0);
  run(more);
  translation[12] = 11, translation[13] = 22, translation[14] = 33;
  guest::Frame frame(rdram);
  const FloatMatrix rotation = frame.alloc<FloatMatrix>();
  // The comparison below is exact, so the expected rotation comes from the library call and not
  // from sines worked out by hand.
  call::mtx_f_rotate_axis(rdram, rotation, 90.0f, 0.0f, 1.0f, 0.0f);
  // Rotation x translation: the model turns about its own origin, then moves.
  EXPECT_EQ(read_matrix(rdram, model.transform().address()),
            guest::testing::multiply(read_matrix(rdram, rotation.address()), translation));
  // The changed bit was left out when the flags were set by hand, so this would fail if a
  // multiplying step marked the model again.
  EXPECT_EQ(model.flags(), kModelInUse | kModelUserTransform);
}

TEST_F(ModelNativesTest, ScalingReplacesTheMatrixOfAClearedModel) {
  // With the user-transform bit already set, a scale alone would multiply into the zeroed matrix
  // and give zeros. Only the clearing native called first makes the scale replace it.
  model.flags() = kModelInUse | kModelUserTransform;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802C8EE4), kModelId).op(op::CALL_NATIVE, ADDR(0x802C8D88), kModelId, 2, 3, 4);
  run(code);
  const std::array<float, 16> scale{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
  EXPECT_EQ(read_matrix(rdram, model.transform().address()), scale);
  EXPECT_EQ(model.flags(), kModelInUse | kModelUserTransform | kModelTransformChanged);
}

TEST_F(ModelNativesTest, FlagNativesSetAndClearTheirBits) {
  struct Case {
    uint32_t native;
    int32_t value;
    uint16_t before, after;
  };
  const Case cases[] = {
      {0x802C9288, -1, kModelHidden, 0},     // any non-zero value shows
      {0x802C9288, 0, 0, kModelHidden},      // 0 hides
      {0x802C9208, 1, 0, kModelTexturePan},  // panning on
      {0x802C9208, 0, kModelTexturePan, 0},  // and off
      {0x802C907C, 5, 0, kModelCustomGfx},   // the display-list pair
      {0x802C907C, 0, kModelCustomGfx | kModelHidden, kModelHidden},
  };
  for (const Case& c : cases) {
    reset_game_state();
    model.flags() = static_cast<uint16_t>(kModelInUse | c.before);
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(c.native), kModelId, c.value);
    run(code);
    // The whole flag word is compared, so a native that disturbs another bit fails too. The last
    // case checks this with kModelHidden, which must outlast the clearing of kModelCustomGfx.
    EXPECT_EQ(model.flags(), kModelInUse | c.after) << std::hex << c.native << " " << c.value;
  }
}

TEST_F(ModelNativesTest, TheFlagMaskIsTakenAsWritten) {
  // A mask word in the local-word range is a mask, not a variable; 16 bits are kept.
  const int32_t mask = LW(0x20);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802C9518), kModelId, mask, 1);
  run(code);
  EXPECT_EQ(model.flags(), static_cast<uint16_t>(kModelInUse | static_cast<uint16_t>(mask)));
}

TEST_F(ModelNativesTest, SelectorsKeepANibbleForMinusOneAndMarkTheLowOne) {
  struct Case {
    int32_t low, high;
    uint8_t selectors;
    uint16_t flags;
  };
  // Each case starts from 0x11. Low 3 and high 5 give 0x53; low -1 keeps the 1 and gives 0x91 with
  // no mark; high -1 keeps the upper 1 and gives 0x14.
  const Case cases[] = {{3, 5, 0x53, kModelCustomGfx}, {-1, 9, 0x91, 0}, {4, -1, 0x14, kModelCustomGfx}};
  for (const Case& c : cases) {
    model.flags() = kModelInUse;
    model.selectors() = 0x11;
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(0x802C90FC), kModelId, c.low, c.high);
    run(code);
    EXPECT_EQ(model.selectors(), c.selectors) << c.low << " " << c.high;
    EXPECT_EQ(model.flags(), kModelInUse | c.flags) << c.low << " " << c.high;
  }
}

TEST_F(ModelNativesTest, BytesPanUnitsAndTheUnknownIdNamingSlotZero) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802C91A4), kModelId, 0x1FE)  // variation: the low byte
      .op(op::CALL_NATIVE, ADDR(0x802CA4F4), kModelId, 0x10D)  // render mode
      .op(op::CALL_NATIVE, ADDR(0x802C9000), kModelId, 0x10B)  // pan unit 11
      .op(op::CALL_NATIVE, ADDR(0x802C9364), 11, 0, 100, 200)  // first offsets
      .op(op::CALL_NATIVE, ADDR(0x802C9364), 11, 1, -5, 6)     // second offsets
      .op(op::CALL_NATIVE, ADDR(0x802C9288), 999, 0)           // no model 999: slot 0
      .op(op::CALL_NATIVE, ADDR(0x802C8E8C), kModelId, LW(4));
  run(code);
  // The low byte of 0x1FE is 0xFE, which reads as -2 because the field is signed. 0x10D and 0x10B
  // lose their upper part the same way and leave 13 and 11.
  EXPECT_EQ(model.texture_variant(), -2);
  EXPECT_EQ(model.render_mode(), 13);
  EXPECT_EQ(model.texture_pan_unit(), 11);
  // The panning bit is set although the on/off native 0x802C9208 was not called. The hide aimed at
  // id 999 has not touched this model.
  EXPECT_EQ(model.flags(), kModelInUse | kModelTexturePan);
  EXPECT_EQ(data::texture_pan_u0(rdram, 11), 100);
  EXPECT_EQ(data::texture_pan_v0(rdram, 11), 200);
  EXPECT_EQ(data::texture_pan_u1(rdram, 11), -5);
  EXPECT_EQ(data::texture_pan_v1(rdram, 11), 6);
  // Model 300 sits in slot 0, so it takes the hide meant for the unknown id.
  EXPECT_EQ(other.flags(), kModelInUse | kModelHidden);
}

TEST_F(ModelNativesTest, TheCentreIsTruncatedIntoLocalsAndSoundsPlayThere) {
  answers().model_centre[0] = 10.75f, answers().model_centre[1] = -3.5f, answers().model_centre[2] = 0.2f;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802C8F80), 0x10000 + kModelId)
      .op(op::CALL_NATIVE, ADDR(0x802CA558), kModelId, 0x2A1, 4)
      .op(op::CALL_NATIVE, ADDR(0x802C8E8C), kModelId, LW(4));
  // The ending is written out here instead of using run(), because the checks need the script
  // instance to read its local words.
  code.op(op::PAUSE_FRAMES, 99).end();
  const ScriptInstance script = start(code);
  frames(1);
  EXPECT_EQ(script.localWords(0), 10);
  // Truncation goes toward zero: -3.5 becomes -3, where rounding down would give -4.
  EXPECT_EQ(script.localWords(1), -3);
  EXPECT_EQ(script.localWords(2), 0);
  // The lookup stores the list slot of model 7, not its id.
  EXPECT_EQ(script.localWords(4), 2);
  const auto centres = calls_to(at::model_bounds_center_size);
  // One call comes from the centre native and one from the sound native, which asks for the centre
  // itself.
  ASSERT_EQ(centres.size(), 2u);
  EXPECT_EQ(centres[0].arg(0), kModelId);  // the id's low 16 bits
  const auto sounds = calls_to(at::sound_play_positional);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].arg(0), 0x2A1);
  EXPECT_EQ(sounds[0].arg(1), 4);
  // The sound gets the centre as floats with their fractions, unlike the local words.
  EXPECT_EQ(sounds[0].farg(2), 10.75f);
  EXPECT_EQ(sounds[0].farg(3), -3.5f);
  EXPECT_EQ(sounds[0].farg(4), 0.2f);
}

TEST_F(ModelNativesTest, TableAndGroupNativesHandTheirArgumentsOn) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802C9308), 0x10000 + 12, 2)
      .op(op::CALL_NATIVE, ADDR(0x802C9428), 3, ADDR(0x80400000), 0)
      .op(op::CALL_NATIVE, ADDR(0x802C94A0), 4, 0, ADDR(0x80401000))
      .op(op::CALL_NATIVE, ADDR(0x802C9C70), 1, 0x10000 + kModelId, 1)
      .op(op::CALL_NATIVE, ADDR(0x802C8F28), kModelId, 0x10000 + 40);
  run(code);
  // Takes the first n recorded argument words, so that a whole argument list can be compared at
  // once.
  const auto words = [](const Recorded& c, int n) { return std::vector<uint32_t>(c.word.begin(), c.word.begin() + n); };
  ASSERT_EQ(calls_to(at::model_group_set_flags).size(), 1u);
  // The script passes only the group and the 2. The native puts kModelHidden between them and cuts
  // 0x10000 + 12 down to 12.
  EXPECT_EQ(words(calls_to(at::model_group_set_flags)[0], 3), (std::vector<uint32_t>{12, kModelHidden, 2}));
  EXPECT_EQ(words(calls_to(at::custom_gfx_set)[0], 3), (std::vector<uint32_t>{3, 0x80400000, 0}));
  EXPECT_EQ(words(calls_to(at::set_custom_gfx_builders)[0], 3), (std::vector<uint32_t>{4, 0, 0x80401000}));
  EXPECT_EQ(words(calls_to(at::model_vertex_copy_make)[0], 3), (std::vector<uint32_t>{1, kModelId, 1}));
  // The copy of model 7 as model 40 in the first free slot.
  const Model copy(rdram, guest::load<uint32_t>(rdram, kModelList + 4));
  // Slots 0 and 2 are taken by the fixture, so the copy must land in slot 1. Stopping here on an
  // empty slot keeps the checks below from reading through a null model.
  ASSERT_FALSE(copy.is_null());
  EXPECT_EQ(copy.id(), 40);
  EXPECT_EQ(copy.flags(), model.flags());
}

}  // namespace
}  // namespace model_natives_test
}  // namespace game::testing
