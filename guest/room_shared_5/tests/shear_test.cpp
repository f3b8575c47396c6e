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

#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_5/shear.h"

namespace game {
namespace {

using guest::addr_t;
using guest::testing::bind_copy_sections;
using guest::testing::make_section_resident;
using BuilderRows = std::span<const guest::CopyRow<guest::NoCopyValues>>;
using Matrix = std::array<float, 16>;

constexpr addr_t kMatrix = 0x80300000;

// The shear matrix as the descriptions give it, apart from the code: the identity with
// row 1 = (k·cx, 1, k·cz, 0), each product rounded to single precision.
Matrix shear_model(float k, float cx, float cz) {
  Matrix m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m[4] = k * cx;
  m[6] = k * cz;
  return m;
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
      FuncEntry entry{};
      ASSERT_TRUE(recomp::overlays::find_function_entry(recomp::overlays::section_position(row.section),
                                                        row.address - addresses.at(row.section), entry))
          << where;
      EXPECT_EQ(entry.function, &guest::copy_entry<&mtx_f_shear_xz_by_y>) << where;
      EXPECT_EQ(entry.data, reinterpret_cast<uintptr_t>(&row.values)) << where;
      EXPECT_EQ(entry.size, kShearBuilderSize) << where;

      make_section_resident(row.section, addresses.at(row.section));
      const float k = value(random), cx = value(random), cz = value(random);
      fill(kMatrix, 0x7F7FFFFF);
      build_in_registers(row.address, k, cx, cz);
      expect_bits(read(), shear_model(k, cx, cz), where);
    }
  });
}

// The cases the descriptions single out, through the typed call of one copy.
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
      {"moved", moved, {kSections, kSectionsWithSeveral}},
      {"twice", twice, {kCopies, kInSection, kSectionsWithSeveral}},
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
}  // namespace game
