// Model shear: every copy of the builder and of ShearModel reached through the lookup
// with its room's section resident and the room's K at the address its row names,
// ShearModel run by a script, and the transform against a small model of the shear and
// of the matrix product written here.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>

#include "game_data/models.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/matrix_product.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/model_shear.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace model_shear_test {
namespace {

using guest::addr_t;
using guest::testing::multiply;
using namespace game::testing;
using Matrix = std::array<float, 16>;

constexpr addr_t kMatrix = 0x80430000;
constexpr addr_t kList = 0x80431000, kIdMap = 0x80431400, kModel = 0x80432000;
constexpr uint16_t kModelId = 42;
constexpr int32_t kSlot = 5;

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The shear as the game builds it: the identity with [1][0] = amount × K, formed
// in double precision and rounded once.
Matrix shear_of(float amount, double k) {
  Matrix m = kIdentity;
  m[4] = static_cast<float>(static_cast<double>(amount) * k);
  return m;
}

class ModelShear : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    data::current_model_list(rdram) = kList;
    data::current_model_id_map(rdram) = kIdMap;
    for (int32_t i = 0; i < kModelSlots; ++i) {
      guest::store<uint32_t>(rdram, kList + 4 * static_cast<addr_t>(i), 0);
      guest::store<uint32_t>(rdram, kIdMap + 4 * static_cast<addr_t>(i), 0xFFFFFFFF);
    }
    guest::store<uint32_t>(rdram, kList + 4 * kSlot, kModel);
    guest::store<uint8_t>(rdram, kIdMap + 4 * kModelId, kSlot);
    model().id() = kModelId;
    reset_model(0x0001);
  }
  Model model() { return Model(rdram, kModel); }
  void reset_model(uint16_t flags) {
    model().flags() = flags;
    fill(kModel + 0x58, 0x7F7FFFFF);
  }
  void fill(addr_t at, uint32_t bits) {
    for (addr_t i = 0; i < 16; ++i)
      guest::store<uint32_t>(rdram, at + 4 * i, bits);
  }
  void write(addr_t at, const Matrix& m) {
    for (addr_t i = 0; i < 16; ++i)
      guest::store<float>(rdram, at + 4 * i, m[i]);
  }
  Matrix read(addr_t at) {
    Matrix m;
    for (addr_t i = 0; i < 16; ++i)
      m[i] = guest::load<float>(rdram, at + 4 * i);
    return m;
  }
  Matrix transform() { return read(kModel + 0x58); }
  static void expect_bits(const Matrix& got, const Matrix& want, const std::string& where) {
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i]))
          << where << " element " << i << ": " << got[i] << " for " << want[i];
  }
  // Binds every room of both families and makes `section` resident with its K set.
  void bind() {
    addresses = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<ShearBuilderCopy>>(kShearXByYCopies));
    guest::testing::bind_copy_sections(std::span<const guest::CopyRow<RoomShearCopy>>(kRoomShearCopies));
  }
  void make_resident(size_t section, double k) {
    guest::testing::make_section_resident(section, addresses.at(section));
    for (const auto& builder : kShearXByYCopies) {
      if (builder.section == section)
        guest::store<double>(rdram, builder.values.k, k);
    }
  }
  // One script that calls the copy with (id, amount) `calls` times in one frame.
  int32_t shear(addr_t copy, int32_t id, float amount, int calls = 1) {
    Bytecode code = bytecode();
    for (int i = 0; i < calls; ++i)
      code.op(op::CALL_NATIVE, ADDR(copy), id, FX(amount));
    const ScriptInstance script = start(code.op(op::ASSIGN, LW(1), 7).op(op::PAUSE_FRAMES, 100).end());
    frames(1);
    return script.localWords(1);
  }

  std::map<size_t, addr_t> addresses;
};

// Each builder copy: the family's one body with its own row, through the lookup with
// its room resident; it overwrites a filled block and scales the amount by its own K.
TEST_F(ModelShear, EveryBuilderCopyScalesByItsRoomsFactor) {
  EXPECT_CHILD_OK([&] {
    bind();
    for (const auto& row : kShearXByYCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&mtx_shear_x_by_y>(row, addresses));
      const double k = 0.1 * static_cast<double>(row.section);  // a factor of the room's own
      make_resident(row.section, k);
      fill(kMatrix, 0x7F7FFFFF);
      guest::call_copy<&mtx_shear_x_by_y>(rdram, row.address, FloatMatrix(rdram, kMatrix), 1.7f);
      expect_bits(read(kMatrix), shear_of(1.7f, k), where);
      // The product is formed in double and rounded once: 3 × (1 + 2^-24 + 2^-26) gives
      // 3 + 2^-22; narrowing K first would give 3 + 2^-21.
      make_resident(row.section, 1.0 + 0x1p-24 + 0x1p-26);
      guest::call_copy<&mtx_shear_x_by_y>(rdram, row.address, FloatMatrix(rdram, kMatrix), 3.0f);
      EXPECT_EQ(read(kMatrix)[4], 3.0f + 0x1p-22f) << where;
    }
  });
}

// Each ShearModel copy, run by a script: on a model whose transform is not in use it
// writes its room's shear as the transform and marks the transform in use and changed.
TEST_F(ModelShear, EveryCopyShearsThroughItsRoomsBuilder) {
  EXPECT_CHILD_OK([&] {
    bind();
    for (const auto& row : kRoomShearCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ShearModel>(row, addresses));
      const double k = 1.0 + 0.01 * static_cast<double>(row.section);
      make_resident(row.section, k);
      reset_model(0x0001);
      EXPECT_EQ(shear(row.address, kModelId, 0.75f), 7) << where;  // returned 2: the script went on
      expect_bits(transform(), shear_of(0.75f, k), where);
      EXPECT_EQ(model().flags(), 0x1401) << where;
      reset_game_state();
    }
  });
}

// The edge cases of the shear, on the copy of section 540 with K = 2.
TEST_F(ModelShear, AFirstShearReplacesTheTransformAndALaterOneGoesInFront) {
  EXPECT_CHILD_OK([&] {
    bind();
    make_resident(540, 2.0);
    const addr_t copy = 0x80241668;
    // Amount 0 on a fresh model: the identity, flags 0x1400 set.
    EXPECT_EQ(shear(copy, kModelId, 0.0f), 7);
    expect_bits(transform(), kIdentity, "amount 0");
    EXPECT_EQ(model().flags(), 0x1401);
    reset_game_state();

    // Two calls in one frame after a reset: the shears add up in [1][0].
    reset_model(0x0001);
    shear(copy, kModelId, 0.5f, 2);
    expect_bits(transform(), shear_of(2.0f, 1.0), "two shears");
    EXPECT_EQ(model().flags(), 0x1401);
    reset_game_state();

    // A transform already in use (a translation and a scale): the shear is the left
    // factor, and the flags stay as they were.
    Matrix before = kIdentity;
    before[0] = 3.0f;
    before[12] = 7.0f;
    before[13] = -2.0f;
    write(kModel + 0x58, before);
    model().flags() = 0x0401;
    shear(copy, kModelId, -0.25f);
    const Matrix want = multiply(shear_of(-0.25f, 2.0), before);
    expect_bits(transform(), want, "composed");
    EXPECT_NE(want, multiply(before, shear_of(-0.25f, 2.0)));  // the order shows
    EXPECT_EQ(model().flags(), 0x0401);
    // (0, 4, 0) is sheared first (x = -2), then scaled (x = -6) and moved (x = 1).
    EXPECT_EQ(4.0f * transform()[4] + transform()[12], 1.0f);
  });
}

// A copy reaches the builder at its own row's address through the lookup: with the
// builder of section 533 replaced there, section 533's ShearModel calls the stand-in
// and section 535's copy at the same address keeps the shared body.
TEST_F(ModelShear, ACopyCallsItsOwnRoomsBuilder) {
  static int calls = 0;
  calls = 0;
  EXPECT_CHILD_OK([&] {
    bind();
    make_resident(533, 1.0);
    recomp_func_t* const stand_in = [](uint8_t*, recomp_context*) { ++calls; };
    ASSERT_TRUE(recomp::overlays::replace_section_function(recomp::overlays::section_position(533),
                                                           0x80240170 - addresses.at(533), stand_in));
    reset_model(0x0001);
    shear(0x802401CC, kModelId, 0.5f);
    EXPECT_EQ(calls, 1);
    reset_game_state();
    make_resident(535, 4.0);
    reset_model(0x0001);
    shear(0x802401CC, kModelId, 0.5f);
    EXPECT_EQ(calls, 1);
    expect_bits(transform(), shear_of(0.5f, 4.0), "section 535");
    recomp::overlays::restore_section_functions();
  });
}

}  // namespace
}  // namespace model_shear_test
}  // namespace game
