// The shear families: every copy registered at its address in its section and reached
// through the lookup with its section resident, the counts of the copies held to the
// data, and both bodies against a small model of their matrices written here.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "entities_models/models.h"
#include "game_data/models.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/matrix_product.h"
#include "guest/testing/watched_function.h"
#include "platform/testing/child_process.h"
#include "room_shared_5/shear.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "system_library/matrix.h"

namespace game {
namespace shear_test {
namespace {

using guest::addr_t;
using guest::testing::bind_copy_sections;
using guest::testing::make_section_resident;
using guest::testing::multiply;
using BuilderRows = std::span<const guest::CopyRow<guest::NoCopyValues>>;
using ModelRows = std::span<const guest::CopyRow<ShearModelCopy>>;
using Matrix = std::array<float, 16>;

constexpr addr_t kMatrix = 0x80300000;

// The shear matrix as the game builds it, apart from the code: the identity with
// row 1 = (k·cx, 1, k·cz, 0), each product rounded to single precision.
Matrix shear_model(float k, float cx, float cz) {
  Matrix m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m[4] = k * cx;
  m[6] = k * cz;
  return m;
}

Matrix translation_y(float y) {
  Matrix m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m[13] = y;
  return m;
}
// The model's transform after one shear: T(h), then the shear, then T(-h), each formed
// in front of what the transform holds; a first transform of the frame starts from T(h).
Matrix sheared(const Matrix& before, bool composed, float k, float cx, float h, float cz) {
  Matrix m = composed ? multiply(translation_y(h), before) : translation_y(h);
  m = multiply(shear_model(k, cx, cz), m);
  return multiply(translation_y(-h), m);
}

class Shear : public guest::testing::GuestTest {
 protected:
  FloatMatrix matrix(addr_t at = kMatrix) { return FloatMatrix(rdram, at); }
  void fill(addr_t at, uint32_t bits) {
    for (int i = 0; i < 16; ++i)
      guest::store<uint32_t>(rdram, at + 4 * i, bits);
  }
  Matrix read(addr_t at = kMatrix) {
    Matrix m;
    for (int i = 0; i < 16; ++i)
      m[i] = matrix(at).entry(i);
    return m;
  }
  // Bit for bit, so that a negative zero or a NaN where the model has one counts.
  static void expect_bits(const Matrix& got, const Matrix& want, const std::string& where) {
    for (int i = 0; i < 16; ++i) {
      if (std::isnan(want[i]))
        EXPECT_TRUE(std::isnan(got[i])) << where << " element " << i;
      else
        EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i]))
            << where << " element " << i << ": " << got[i] << " for " << want[i];
    }
  }
  // Calls the builder's copy at `address` through the lookup as guest code does: the
  // matrix in a0 and the three floats as bit patterns in a1 to a3.
  void build_in_registers(addr_t address, float k, float cx, float cz) {
    ctx.r4 = static_cast<int32_t>(kMatrix);
    ctx.r5 = std::bit_cast<int32_t>(k);
    ctx.r6 = std::bit_cast<int32_t>(cx);
    ctx.r7 = std::bit_cast<int32_t>(cz);
    get_function(static_cast<int32_t>(address))(rdram, &ctx);
  }
};

// The scene of ShearModelAboutHeight: a model list with three models (slot 0, id 1; slot
// 3, id 300, past the id map; slot 5, id 42, which the map names) and a script whose
// command carries the five arguments.
class ShearModel : public Shear {
 protected:
  static constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kList = 0x80321000, kIdMap = 0x80321400;
  static constexpr addr_t kModels[] = {0x80322000, 0x80323000, 0x80324000};
  static constexpr int32_t kSlots[] = {0, 3, 5};
  static constexpr uint16_t kIds[] = {1, 300, 42};

  void SetUp() override {
    Shear::SetUp();
    data::current_model_list(rdram) = kList;
    data::current_model_id_map(rdram) = kIdMap;
    for (int32_t i = 0; i < kModelSlots; ++i) {
      guest::store<uint32_t>(rdram, kList + 4 * i, 0);
      guest::store<uint32_t>(rdram, kIdMap + 4 * i, 0xFFFFFFFF);
    }
    for (int m = 0; m < 3; ++m) {
      guest::store<uint32_t>(rdram, kList + 4 * kSlots[m], kModels[m]);
      Model(rdram, kModels[m]).id() = kIds[m];
      Model(rdram, kModels[m]).flags() = 0x0001;
      fill(kModels[m] + 0x58, 0x7F7FFFFF);
    }
    guest::store<uint8_t>(rdram, kIdMap + 4 * 42, 5);
    guest::store<uint8_t>(rdram, kIdMap + 4 * 9, 3);  // the map answers before any search
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t shear(addr_t copy, int32_t id, float k, float cx, float h, float cz) {
    const int32_t words[] = {id, ScriptArgWord::encode(k), ScriptArgWord::encode(cx), ScriptArgWord::encode(h),
                             ScriptArgWord::encode(cz)};
    for (int i = 0; i < 5; ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * i, words[i]);
    script().argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, copy, script(), true);
  }
  Matrix transform(int m) { return read(kModels[m] + 0x58); }
  uint16_t flags(int m) { return Model(rdram, kModels[m]).flags(); }
};

// Each copy of the builder: its entry is the family's one body with the address of its
// own row as its word, and called through the lookup with its section resident (its
// arguments in the registers) it overwrites a filled block with the model's matrix.
TEST_F(Shear, EveryBuilderCopyIsTheBodyAtItsAddressInItsSection) {
  EXPECT_CHILD_OK([&] {
    const BuilderRows rows = kShearBuilderCopies;
    const std::map<size_t, addr_t> addresses = bind_copy_sections(rows);
    std::mt19937 random(52);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&mtx_f_shear_xz_by_y>(row, addresses, kShearBuilderSize));
      const float k = value(random), cx = value(random), cz = value(random);
      fill(kMatrix, 0x7F7FFFFF);
      build_in_registers(row.address, k, cx, cz);
      expect_bits(read(), shear_model(k, cx, cz), where);
    }
  });
}

// The edge cases of the shear, through the typed call of one copy.
TEST_F(Shear, TheBuilderWritesEveryElementAndOnlyRowOneDiffers) {
  EXPECT_CHILD_OK([&] {
    const BuilderRows rows = kShearBuilderCopies;
    const std::map<size_t, addr_t> addresses = bind_copy_sections(rows);
    make_section_resident(179, addresses.at(179));
    const addr_t copy = rows.front().address;
    ASSERT_EQ(rows.front().section, 179u);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
      float k, cx, cz;
      std::array<float, 4> row1;
    };
    const Case cases[] = {
        {0.5f, 1.0f, -2.0f, {0.5f, 1.0f, -1.0f, 0.0f}},
        {0.0f, 3.0f, -2.0f, {0.0f, 1.0f, -0.0f, 0.0f}},  // a negative coefficient gives -0
        {kInf, 0.0f, 2.0f, {std::numeric_limits<float>::quiet_NaN(), 1.0f, kInf, 0.0f}},
        {2.0f,
         std::numeric_limits<float>::quiet_NaN(),
         1.0f,
         {std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f, 0.0f}},
    };
    for (const Case& c : cases) {
      // The block held a translation a step earlier: nothing of it survives.
      mtx_f_translate(rdram, matrix(), 7.0f, 8.0f, 9.0f);
      guest::call_copy<&mtx_f_shear_xz_by_y>(rdram, copy, matrix(), c.k, c.cx, c.cz);
      Matrix want{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      std::copy(c.row1.begin(), c.row1.end(), want.begin() + 4);
      expect_bits(read(), want, "k " + std::to_string(c.k) + " cx " + std::to_string(c.cx));
    }
    // (0, 10, 0) goes to (5, 10, -10) and (3, 0, 4) stays where it is.
    guest::call_copy<&mtx_f_shear_xz_by_y>(rdram, copy, matrix(), 0.5f, 1.0f, -2.0f);
    const Matrix m = read();
    const auto apply = [&](float x, float y, float z) {
      return std::array<float, 3>{x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                                  x * m[2] + y * m[6] + z * m[10] + m[14]};
    };
    EXPECT_EQ(apply(0, 10, 0), (std::array<float, 3>{5, 10, -10}));
    EXPECT_EQ(apply(3, 0, 4), (std::array<float, 3>{3, 0, 4}));
  });
}

// Each copy of ShearModelAboutHeight: the family's body with its own row, reached
// through the lookup with its section resident; it shears the model its id names as
// the model of the transform says, through its own section's builder.
TEST_F(ShearModel, EveryCopyShearsTheModelThroughItsSectionsBuilder) {
  EXPECT_CHILD_OK([&] {
    const ModelRows rows = kShearModelCopies;
    bind_copy_sections(rows);
    const std::map<size_t, addr_t> addresses = bind_copy_sections(BuilderRows(kShearBuilderCopies));
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ShearModelAboutHeight>(row, addresses, kShearModelSize));
      Model(rdram, kModels[2]).flags() = 0x0001;
      EXPECT_EQ(shear(row.address, 42, 0.5f, 1.0f, 10.0f, -2.0f), kScriptDoneGoOn) << where;
      expect_bits(transform(2), sheared({}, false, 0.5f, 1.0f, 10.0f, -2.0f), where);
      EXPECT_EQ(flags(2), 0x1401) << where;
    }
  });
}

// The edge cases of the shear, one call after another on one copy, each
// against the model of the transform.
TEST_F(ShearModel, AFirstShearReplacesTheTransformAndALaterOneComposes) {
  EXPECT_CHILD_OK([&] {
    const std::map<size_t, addr_t> addresses = bind_copy_sections(ModelRows(kShearModelCopies));
    bind_copy_sections(BuilderRows(kShearBuilderCopies));
    make_section_resident(349, addresses.at(349));
    const addr_t copy = 0x802410D0;  // the third of section 349's four
    struct Case {
      const char* what;
      int32_t id;
      int model;
      uint16_t flags_before;
      float k, cx, h, cz;
      std::array<float, 4> row1, row3;  // where the game's outcome is known outright
    };
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"first of the frame", 42, 2, 0x0001, 0.5f, 1.0f, 10.0f, -2.0f, {0.5f, 1, -1, 0}, {-5, 0, 10, 1}},
        {"second of the frame", 42, 2, 0x1401, 0.5f, 0.5f, 10.0f, -1.0f, {0.75f, 1, -1.5f, 0}, {-7.5f, 0, 15, 1}},
        {"pivot 0", 42, 2, 0x0001, 2.0f, 1.0f, 0.0f, 1.0f, {2, 1, 2, 0}, {-0.0f * 2, 0, -0.0f * 2, 1}},
        {"id the map alone names", 9, 1, 0x0001, 1.0f, 0.5f, 2.0f, 0.5f, {0.5f, 1, 0.5f, 0}, {-1, 0, -1, 1}},
        {"id past the map", 300, 1, 0x0001, 1.0f, 1.0f, 1.0f, 1.0f, {1, 1, 1, 0}, {-1, 0, -1, 1}},
        {"negative id", -1, 0, 0x0001, 1.0f, 1.0f, 1.0f, 1.0f, {1, 1, 1, 0}, {-1, 0, -1, 1}},  // in no map
        {"id no model bears", 99, 0, 0x0401, 1.0f, 2.0f, 3.0f, 4.0f, {kNone}, {kNone}},
    };
    for (const Case& c : cases) {
      const Matrix before = transform(c.model);
      Model(rdram, kModels[c.model]).flags() = c.flags_before;
      const bool composed = (c.flags_before & 0x0400) != 0;
      EXPECT_EQ(shear(copy, c.id, c.k, c.cx, c.h, c.cz), kScriptDoneGoOn) << c.what;
      const Matrix after = transform(c.model);
      expect_bits(after, sheared(before, composed, c.k, c.cx, c.h, c.cz), c.what);
      EXPECT_EQ(flags(c.model), composed ? c.flags_before : c.flags_before | 0x1400) << c.what;
      if (!std::isnan(c.row1[0])) {
        EXPECT_EQ(std::vector(after.begin() + 4, after.begin() + 8), std::vector(c.row1.begin(), c.row1.end()))
            << c.what;
        EXPECT_EQ(std::vector(after.begin() + 12, after.end()), std::vector(c.row3.begin(), c.row3.end())) << c.what;
      }
    }
    // A translation by (7, 0, 0) set earlier in the frame: the shear goes in front of it.
    mtx_f_translate(rdram, FloatMatrix(rdram, kModels[2] + 0x58), 7.0f, 0.0f, 0.0f);
    Model(rdram, kModels[2]).flags() = 0x1401;
    shear(copy, 42, 0.5f, 1.0f, 10.0f, -2.0f);
    const Matrix m = transform(2);
    EXPECT_EQ(std::vector(m.begin() + 12, m.end()), (std::vector<float>{2, 0, 10, 1}));
  });
}

// A copy calls the builder at its own record's address through the lookup: with one
// builder copy of section 349 replaced, its caller reaches the replacement with the
// three floats, and the section's other callers keep the shared body.
TEST_F(ShearModel, ACopyCallsItsOwnBuilderCopy) {
  static std::vector<std::array<uint32_t, 3>> calls;
  calls.clear();
  EXPECT_CHILD_OK([&] {
    const std::map<size_t, addr_t> addresses = bind_copy_sections(ModelRows(kShearModelCopies));
    bind_copy_sections(BuilderRows(kShearBuilderCopies));
    make_section_resident(349, addresses.at(349));
    recomp_func_t* const stand_in = [](uint8_t*, recomp_context* call) {
      calls.push_back(
          {static_cast<uint32_t>(call->r5), static_cast<uint32_t>(call->r6), static_cast<uint32_t>(call->r7)});
    };
    ASSERT_TRUE(recomp::overlays::replace_section_function(recomp::overlays::section_position(349),
                                                           0x80241060 - addresses.at(349), stand_in));
    shear(0x802410D0, 42, 0.5f, 1.0f, 10.0f, -2.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::array<uint32_t, 3>{std::bit_cast<uint32_t>(0.5f), std::bit_cast<uint32_t>(1.0f),
                                                 std::bit_cast<uint32_t>(-2.0f)}));
    for (const addr_t other : {0x802403F0u, 0x80240E90u, 0x80241AD0u}) {
      Model(rdram, kModels[2]).flags() = 0x0001;
      shear(other, 42, 0.5f, 1.0f, 10.0f, -2.0f);
      expect_bits(transform(2), sheared({}, false, 0.5f, 1.0f, 10.0f, -2.0f), std::to_string(other));
    }
    EXPECT_EQ(calls.size(), 1u);
    recomp::overlays::restore_section_functions();
  });
}

// The model is found through the lookup at the model system's addresses (its index for
// the id, its record for the index), where a mod's replacement would sit.
TEST_F(ShearModel, TheModelIsFoundThroughTheLookup) {
  EXPECT_CHILD_OK([&] {
    const std::map<size_t, addr_t> addresses = bind_copy_sections(ModelRows(kShearModelCopies));
    bind_copy_sections(BuilderRows(kShearBuilderCopies));
    make_section_resident(349, addresses.at(349));
    using guest::testing::watch, guest::testing::watched_calls;
    watch<&model_index_for_id>(call::model_index_for_id.address);
    watch<&model_lookup>(call::model_lookup.address);
    shear(0x802410D0, 42, 0.5f, 1.0f, 10.0f, -2.0f);
    EXPECT_EQ(watched_calls<&model_index_for_id>(), 1);
    EXPECT_EQ(watched_calls<&model_lookup>(), 1);
    expect_bits(transform(2), sheared({}, false, 0.5f, 1.0f, 10.0f, -2.0f), "the model of id 42");
  });
}

// The build's count check on altered copies of the real data: a copy moved to a section
// of its own, and one placed twice; each names the statement it breaks.
TEST(ShearCopyCounts, AChangedDataSetFailsTheCheck) {
  const BuilderRows rows = kShearBuilderCopies;
  const std::span<const guest::CopyCount> counts = kShearBuilderCounts;
  EXPECT_TRUE(guest::copy_count_errors("mtx_f_shear_xz_by_y", rows, counts).empty());

  auto moved = std::vector(rows.begin(), rows.end());
  const auto second_of_347 = std::find_if(moved.begin(), moved.end(),
                                          [](const auto& r) { return r.section == 347 && r.address == 0x80240F20; });
  ASSERT_NE(second_of_347, moved.end());
  second_of_347->section = 348;  // 347 then holds one copy, 348 one more section
  auto twice = std::vector(rows.begin(), rows.end());
  twice.push_back(twice.front());
  auto battle = std::vector(rows.begin(), rows.end());
  battle[1].section = 180;  // section 308's copy in a second battle area
  struct Case {
    const char* what;
    std::vector<guest::CopyRow<guest::NoCopyValues>> rows;
    std::vector<guest::CopyCountKind> broken;
  };
  using enum guest::CopyCountKind;
  const Case cases[] = {
      {"moved", moved, {kSections, kSectionsHolding}},
      {"twice", twice, {kCopies, kInSection, kSectionsHolding}},
      {"battle", battle, {kInSections}},
  };
  for (const Case& c : cases) {
    std::vector<guest::CopyCountKind> broken;
    for (const guest::CopyCount& count : counts) {
      if (guest::counted(BuilderRows(c.rows), count) != count.count)
        broken.push_back(count.kind);
    }
    EXPECT_EQ(broken, c.broken) << c.what;
    EXPECT_FALSE(guest::copy_counts_agree(BuilderRows(c.rows), counts)) << c.what;
  }
}

}  // namespace
}  // namespace shear_test
}  // namespace game
