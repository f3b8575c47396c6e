// Battle area s182's vertex colour builders, with its section resident: each recolours
// the current buffer of its slot's vertex copy (the resident vertex-copy service, the
// sines from a stand-in that records the angles), compared with the waves worked out
// apart from the code, calls the buffer's list, flips the copy and advances its phase.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "battle_area_test.h"
#include "battle_unique/s182_vertex_colors.h"
#include "calls/battle_unique.h"
#include "calls/boot_core.h"
#include "data/battle_unique.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/models.h"

namespace game {
namespace s182_vertex_colors_test {
namespace {

using guest::addr_t;
using Buffer = std::vector<uint8_t>;

constexpr addr_t kCopyTable = 0x80390000, kRecord = 0x80390100, kVertices = 0x803A0000, kHead = 0x803B0000;
constexpr addr_t kListCopies[2] = {0x80391000, 0x80392000};

// Any fixed function of the angle serves as the sine, and the angles are seen.
bool zero_sine = false;
int16_t sine_of(uint16_t angle) { return zero_sine ? 0 : static_cast<int16_t>(angle * 41u + 5u); }
std::vector<uint16_t> angles;
void sine_stand_in(uint8_t*, recomp_context* ctx) {
  const auto angle = static_cast<uint16_t>(ctx->r4);
  angles.push_back(angle);
  ctx->r2 = sine_of(angle);
}

// A builder's base colours: < 0 for the plain one (its blue has no base).
struct Bases {
  double red, green, blue;
};
uint8_t to_byte(double v) { return static_cast<uint8_t>(static_cast<int64_t>(std::trunc(v))); }

// The recolouring of one buffer of `count` vertices, worked out apart from the code.
Buffer recoloured(Buffer b, uint32_t count, uint32_t ph, const Bases* bases, std::vector<uint16_t>& asked) {
  for (uint32_t i = 0; i < count; ++i) {
    const auto a1 = static_cast<uint16_t>((((i % 3) + 1) * ph + i) & 0xFFFF);
    // Half a turn more when exactly one holds: bit 15 with (i / 2) mod 3 of 0 or 2, bit 14.
    const bool bit15 = (ph & 0x8000) != 0 && (i / 2) % 3 != 1;
    const bool bit14 = (ph & 0x4000) != 0;
    const auto a2 = static_cast<uint16_t>(i + (bit15 != bit14 ? 0x8000u : 0u));
    asked.push_back(a1);
    asked.push_back(a2);
    const int32_t w = (sine_of(a1) + 0x8000) / 2;
    const int32_t v = w * 155 / 32768;
    if (bases == nullptr) {
      b[16 * i + 12] = b[16 * i + 13] = static_cast<uint8_t>(100 + v);
      b[16 * i + 14] = static_cast<uint8_t>((0x8000 + sine_of(a2)) * (100 + v) / 65536);
    } else {
      b[16 * i + 12] = to_byte(v + bases->red);
      b[16 * i + 13] = to_byte(v + bases->green);
      b[16 * i + 14] = to_byte((0x8000 + sine_of(a2)) * b[16 * i + 12] / 65536 + bases->blue);
    }
  }
  return b;
}

class S182VertexColors : public testing::BattleAreaTest {
 protected:
  void SetUp() override {
    BattleAreaTest::SetUp();
    load_section(guest::kSection2);  // the vertex copies
    bring_in(kS182AreaSection.value);
    recomp::overlays::replace_function(call::sine_s16.address, sine_stand_in);
    data::display_list_head(rdram) = kHead;
  }
  // Vertex copy `copy` of `count` vertices of random bytes in two buffers, `current` current.
  std::array<Buffer, 2> make_copy(int32_t copy, uint32_t count, int32_t current, std::mt19937& random) {
    data::current_vertex_copies(rdram) = kCopyTable;
    guest::store<uint32_t>(rdram, kCopyTable + 4 * static_cast<addr_t>(copy), kRecord);
    const VertexCopyRecord record(rdram, kRecord);
    record.count() = static_cast<int32_t>(count);
    record.source() = 0x80300000;
    record.current() = current;
    std::array<Buffer, 2> buffers;
    for (uint32_t i = 0; i < 2; ++i) {
      record.list_copy(i) = kListCopies[i];
      record.vertex_copy(i) = kVertices + 0x1000 * i;
      buffers[i].resize(16 * count);
      for (uint32_t k = 0; k < 16 * count; ++k) {
        buffers[i][k] = static_cast<uint8_t>(random());
        guest::store<uint8_t>(rdram, kVertices + 0x1000 * i + k, buffers[i][k]);
      }
    }
    return buffers;
  }
  Buffer buffer(uint32_t i, uint32_t count) {
    Buffer b(16 * count);
    for (uint32_t k = 0; k < 16 * count; ++k)
      b[k] = guest::load<uint8_t>(rdram, kVertices + 0x1000 * i + k);
    return b;
  }
};

TEST_F(S182VertexColors, EachBuilderRecoloursTheCurrentBufferCallsItsListFlipsAndAdvancesThePhase) {
  std::mt19937 random(3);
  // The overlay's base colours, as a test image holds them.
  const Bases a = {20.5, 60.0, 3.25}, b = {90.0, 100.0, 7.5}, c = {100.0, 101.0, 200.0};
  data::s182_wave_a_red(rdram) = a.red;
  data::s182_wave_a_green(rdram) = a.green;
  data::s182_wave_a_blue(rdram) = a.blue;
  data::s182_wave_b_red(rdram) = b.red;
  data::s182_wave_b_blue(rdram) = b.blue;
  data::s182_wave_c_green(rdram) = c.green;
  data::s182_wave_c_blue(rdram) = c.blue;
  struct Builder {
    const char* name;
    addr_t address;
    const Bases* bases;
  };
  const Builder builders[] = {{"plain", call::b_area_s182_animate_vertex_colors.address, nullptr},
                              {"a", call::vertex_colour_wave_a.address, &a},
                              {"b", call::vertex_colour_wave_b.address, &b},
                              {"c", call::vertex_colour_wave_c.address, &c}};
  struct Case {
    const char* name;
    int32_t slot;
    uint16_t phase;
    uint32_t count;
    int32_t current;
    bool zero_sine;
  };
  const Case cases[] = {
      {"phase 0, sine 0", 1, 0, 12, 0, true},  {"phase 0", 2, 0, 12, 1, false},
      {"bit 14", 3, 0x4000, 12, 0, false},     {"bit 15", 4, 0x8000, 12, 1, false},
      {"both bits", 5, 0xC000, 12, 0, false},  {"wraps", 6, 0xFFB0, 12, 1, false},
      {"no vertices", 7, 0x1234, 0, 0, false},
  };
  for (const Builder& builder : builders) {
    for (const Case& k : cases) {
      const std::string where = std::string(builder.name) + ", " + k.name;
      zero_sine = k.zero_sine;
      const int32_t copy = k.slot - 1;
      const auto before = make_copy(copy, k.count, k.current, random);
      data::s182_vertex_wave_phases(rdram, copy) = k.phase;
      data::display_list_head(rdram) = kHead;
      angles.clear();
      guest::call_pointer<void(int32_t)>(rdram, builder.address, k.slot);
      std::vector<uint16_t> asked;
      const Buffer want = recoloured(before[static_cast<size_t>(k.current)], k.count, k.phase, builder.bases, asked);
      EXPECT_EQ(buffer(static_cast<uint32_t>(k.current), k.count), want) << where;
      EXPECT_EQ(buffer(static_cast<uint32_t>(1 - k.current), k.count), before[static_cast<size_t>(1 - k.current)])
          << where;
      EXPECT_EQ(angles, asked) << where;
      // The call of the recoloured buffer's list, then the copy's other buffer current.
      EXPECT_EQ(data::display_list_head(rdram), kHead + 8) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kHead), 0xDE000000u) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kHead + 4), kListCopies[k.current]) << where;
      EXPECT_EQ(VertexCopyRecord(rdram, kRecord).current(), 1 - k.current) << where;
      EXPECT_EQ(data::s182_vertex_wave_phases(rdram, copy), static_cast<uint16_t>(k.phase + 595)) << where;
    }
  }
}

TEST_F(S182VertexColors, WorkedValuesOfThePlainWaveAndTheWrap) {
  std::mt19937 random(5);
  zero_sine = true;
  // A sine of 0: w = 0x4000, the wave 77; red and green 177, blue 0x8000 * 177 / 65536 = 88.
  make_copy(0, 3, 0, random);
  guest::store<uint8_t>(rdram, kVertices + 15, 0x3C);
  data::s182_vertex_wave_phases(rdram, 0) = 0xFFB0;
  guest::call_pointer<void(int32_t)>(rdram, call::b_area_s182_animate_vertex_colors.address, 1);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 12), 177);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 13), 177);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 14), 88);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 15), 0x3C);  // alpha kept
  // 0xFFB0 + 595 = 0x10203, kept modulo 0x10000.
  EXPECT_EQ(data::s182_vertex_wave_phases(rdram, 0), 0x0203);
  // Base colours past 2^31 are taken unsigned, negative sums keep their low byte: with the
  // wave 77, red 0xFFFFFF00 + 77 gives 0x4D, green -100 + 77 = -23 gives 0xE9, blue
  // 0x8000 * 0x4D / 65536 = 38 plus 1.5 gives 39.
  data::s182_wave_a_red(rdram) = 4294967040.0;
  data::s182_wave_a_green(rdram) = -100.0;
  data::s182_wave_a_blue(rdram) = 1.5;
  guest::call_pointer<void(int32_t)>(rdram, call::vertex_colour_wave_a.address, 1);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 0x1000 + 12), 0x4D);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 0x1000 + 13), 0xE9);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 0x1000 + 14), 39);
}

}  // namespace
}  // namespace s182_vertex_colors_test
}  // namespace game
