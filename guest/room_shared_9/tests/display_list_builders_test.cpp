// The rooms' custom display-list builders: every placement registered at its address in
// its section and called through the lookup with its section resident, the sines and the
// scale matrix seen by stand-ins; the frame's display list, matrix slot, vertex colours
// and phase words compared with values worked out from the rules (a model of the wave,
// and hand-worked cases).

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/models.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/display_list_builders.h"

namespace game {
namespace display_list_builders_test {
namespace {

using guest::addr_t;

// Scratch addresses set apart so that nothing written through one region reaches another: the copy
// table takes 0x10 bytes before the record at +0x100, the two lists lie 0x100 apart, and the two
// vertex buffers lie 0x1000 apart, each needing 16 * 30 = 0x1E0 bytes.
constexpr addr_t kList = 0x803B0000, kPool = 0x80400000, kCopyTable = 0x80390000, kRecord = 0x80390100,
                 kVertices = 0x803A0000, kCopyList = 0x80391000;
// A multiple of 6, the period of i % 3 and (i / 2) % 3 taken together, so 30 vertices run through
// the whole pattern five times.
constexpr uint32_t kCount = 30;

// The stand-in sine: a fixed function of the angle, zero at 0.
int16_t sine_of(uint16_t angle) {
  // A full turn is 65536 angle units. The scale of 32767 keeps the result from -32767 to 32767, so
  // the cast to 16 bits cannot overflow.
  return static_cast<int16_t>(std::lround(32767.0 * std::sin(angle * M_PI / 32768.0)));
}
// Takes the angle from the low half of a0 and returns the sine sign-extended in v0. The expected
// values call the same sine_of, so the comparisons can be exact.
void sine_stand_in(uint8_t*, recomp_context* ctx) { ctx->r2 = sine_of(static_cast<uint16_t>(ctx->r4)); }
struct Scaled {
  addr_t matrix;
  float x, y, z;
  bool operator==(const Scaled&) const = default;
};
// Filled by scale_stand_in and shared by all calls, so a test clears it before the call it wants
// to look at.
std::vector<Scaled> scaled;
// The matrix pointer comes first, so the calling convention passes the three floats as raw bits in
// a1 to a3, hence the bit casts. The matrix itself is not written here; its address and factors
// are what the test compares.
void scale_stand_in(uint8_t*, recomp_context* ctx) {
  const auto f = [&](uint64_t r) { return std::bit_cast<float>(static_cast<uint32_t>(r)); };
  scaled.push_back({static_cast<addr_t>(ctx->r4), f(ctx->r5), f(ctx->r6), f(ctx->r7)});
}

class DisplayListBuilders : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the vertex copies
    recomp::overlays::replace_function(call::sine_s16.address, sine_stand_in);
    recomp::overlays::replace_function(call::mtx_scale.address, scale_stand_in);
    data::display_list_pool(rdram) = kPool;
    data::display_list_head(rdram) = kList;
  }
};

TEST_F(DisplayListBuilders, EveryPulseCopyScalesByItsRoomsBaseAndSineAndAdvancesItsPhase) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<PulseScaleCopy>(kPulseScaleBuilderCopies);
    for (const auto& row : kPulseScaleBuilderCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&pulse_scale_builder>(row, sections));
      // Sine zero, peak and trough, an ordinary angle, and a phase whose advance wraps: 0xFFF0 +
      // 409 becomes 0x0189.
      for (const uint16_t phase : {0x0000, 0x4000, 0xC000, 0x1234, 0xFFF0}) {
        // 1.0 and 0.8125 are exact in binary and 2.3 is not, so the last also exercises the
        // rounding to float.
        for (const double base : {1.0, 0.8125, 2.3}) {
          const std::string where = "phase " + std::to_string(phase) + " base " + std::to_string(base) + " section " +
                                    std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          guest::store<uint16_t>(rdram, row.values.phase, phase);
          guest::store<double>(rdram, row.values.pulse_base, base);
          // A count other than 0 shows that the slot is chosen by the count before its increase:
          // the matrix is expected 64 * 7 = 0x1C0 bytes into the slots.
          data::matrix_slot_count(rdram) = 7;
          data::display_list_head(rdram) = kList;
          scaled.clear();
          guest::call_copy<&pulse_scale_builder>(rdram, row.address, 3);
          const float f = static_cast<float>(sine_of(phase)) * (1.0f / 32768.0f);
          // The sum is formed in double and rounded to float once, at the end. The comparison is
          // exact, so adding in float instead could differ in the last bit.
          const auto scale = static_cast<float>(static_cast<double>(f) * 0.25 + base);
          const addr_t matrix = kPool + kPoolMatrixSlots + 64 * 7;
          EXPECT_EQ(scaled, (std::vector<Scaled>{{matrix, scale, scale, scale}})) << where;
          EXPECT_EQ(data::matrix_slot_count(rdram), 8) << where;
          EXPECT_EQ(data::display_list_head(rdram), kList + 8) << where;
          EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xDA380001u) << where;
          EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), matrix) << where;
          EXPECT_EQ(guest::load<uint16_t>(rdram, row.values.phase), static_cast<uint16_t>(phase + 409)) << where;
        }
      }
    }
    // Worked by hand: phase 0 gives the base itself; 0x4000 (the sine's peak, 32767 here)
    // the base and a quarter of 32767 / 32768.
    const auto& row = kPulseScaleBuilderCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    guest::store<double>(rdram, row.values.pulse_base, 1.0);
    for (const auto& [phase, want] : {std::pair<uint16_t, float>{0, 1.0f}, {0x4000, 1.2499924f}}) {
      guest::store<uint16_t>(rdram, row.values.phase, phase);
      // Without this the size check below would also count the calls logged earlier.
      scaled.clear();
      guest::call_copy<&pulse_scale_builder>(rdram, row.address, 0);
      ASSERT_EQ(scaled.size(), 1u);
      EXPECT_EQ(scaled[0].x, want) << "phase " << phase;
    }
  });
}

using Buffer = std::vector<uint8_t>;
// The recolouring by the rules: red and green by the first wave, blue from the second
// wave and the new red.
Buffer recoloured(Buffer b, uint32_t p) {
  for (uint32_t i = 0; i < kCount; ++i) {
    // The phase counts once, twice or three times by i % 3, and the sum wraps at 16 bits: vertex 5
    // at phase 0x4000 gets 5 + 3 * 0x4000 = 0xC005.
    const int32_t s1 = sine_of(static_cast<uint16_t>(i + p * (i % 3 + 1)));
    // The sine is shifted to be positive and halved before the multiplication, with both divisions
    // truncating. A sine of 0 gives 100 + 16384 * 155 / 32768 = 177; the level stays from 100 to
    // 254 and so fits its byte.
    const int32_t level = 100 + ((s1 + 0x8000) / 2) * 155 / 32768;
    b[16 * i + 12] = b[16 * i + 13] = static_cast<uint8_t>(level);
    // The half-turn goes in when exactly one holds: bit 14, or bit 15 with (i / 2) mod 3
    // of 0 or 2.
    const bool turn = ((p & 0x8000) != 0 && (i / 2) % 3 != 1) != ((p & 0x4000) != 0);
    // The phase reaches this angle through its top two bits alone, by way of the half-turn;
    // otherwise the angle is just the vertex index.
    const int32_t s2 = sine_of(static_cast<uint16_t>(i + (turn ? 0x8000 : 0)));
    // Blue is the level scaled by a fraction below one, so it stays under red: level 177 with a
    // sine of 0 gives 32768 * 177 / 65536 = 88.
    b[16 * i + 14] = static_cast<uint8_t>(static_cast<uint32_t>(s2 + 0x8000) * static_cast<uint32_t>(level) / 65536);
  }
  return b;
}

TEST_F(DisplayListBuilders, EveryWaveCopyRecoloursItsVertexCopyCallsItsListAndAdvancesItsPhase) {
  EXPECT_CHILD_OK([&] {
    std::mt19937 random(5);
    struct Family {
      std::span<const guest::CopyRow<VertexColourWaveCopy>> rows;
      recomp_func_t* entry;
      int32_t vertex_copy;
    };
    const Family families[] = {
        {kVertexColourWaveCopy0Copies, &guest::copy_entry<&vertex_colour_wave_copy0>, 0},
        {kVertexColourWaveCopy2Copies, &guest::copy_entry<&vertex_colour_wave_copy2>, 2},
    };
    data::current_vertex_copies(rdram) = kCopyTable;
    for (const Family& f : families) {
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections));
        // These cover the four settings of bits 14 and 15, the last value before bit 14 is set,
        // and a phase that wraps when advanced.
        for (const uint16_t phase : {0x0000, 0x3FFF, 0x4000, 0x8000, 0xC000, 0xFFB0, 0x2468}) {
          for (const int32_t current : {0, 1}) {
            const std::string where = "phase " + std::to_string(phase) + " section " + std::to_string(row.section);
            guest::testing::make_section_resident(row.section, sections.at(row.section));
            // Clearing the table leaves the family's own entry as the one that leads to the
            // record, so a copy reading another index would not find it.
            for (addr_t i = 0; i < 4; ++i)
              guest::store<uint32_t>(rdram, kCopyTable + 4 * i, 0);
            guest::store<uint32_t>(rdram, kCopyTable + 4 * static_cast<addr_t>(f.vertex_copy), kRecord);
            const VertexCopyRecord record(rdram, kRecord);
            record.count() = kCount;
            record.current() = current;
            std::array<Buffer, 2> before;
            for (uint32_t b = 0; b < 2; ++b) {
              record.vertex_copy(b) = kVertices + 0x1000 * b;
              record.list_copy(b) = kCopyList + 0x100 * b;
              before[b].resize(16 * kCount);
              for (uint32_t k = 0; k < 16 * kCount; ++k) {
                // Random bytes throughout, from a fixed seed, make a stray write to a position,
                // another vertex field or the other buffer show up in the whole-buffer
                // comparisons.
                before[b][k] = static_cast<uint8_t>(random());
                guest::store<uint8_t>(rdram, kVertices + 0x1000 * b + k, before[b][k]);
              }
            }
            guest::store<uint16_t>(rdram, row.values.phase, phase);
            data::display_list_head(rdram) = kList;
            // The template argument is the same for both families; row.address is what tells their
            // calls apart.
            guest::call_copy<&vertex_colour_wave_copy0>(rdram, row.address, 9);
            const auto buffer = [&](uint32_t b) {
              Buffer out(16 * kCount);
              for (uint32_t k = 0; k < 16 * kCount; ++k)
                out[k] = guest::load<uint8_t>(rdram, kVertices + 0x1000 * b + k);
              return out;
            };
            const auto c = static_cast<uint32_t>(current);
            // The buffer that was current before the call is recoloured and its list called; the
            // flip of current comes afterwards, leaving the other buffer for the next call.
            EXPECT_EQ(buffer(c), recoloured(before[c], phase)) << where;
            EXPECT_EQ(buffer(1 - c), before[1 - c]) << where;
            EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xDE000000u) << where;
            EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), kCopyList + 0x100 * c) << where;
            EXPECT_EQ(data::display_list_head(rdram), kList + 8) << where;
            EXPECT_EQ(record.current(), 1 - current) << where;
            EXPECT_EQ(guest::load<uint16_t>(rdram, row.values.phase), static_cast<uint16_t>(phase + 595)) << where;
          }
        }
      }
    }
    // Worked by hand: phase 0, vertex 0 gets red = green = 177 and blue 88; 0xFFB0 becomes 0x0203.
    const auto& row = kVertexColourWaveCopy0Copies[0];
    const auto sections = guest::testing::bind_copy_sections<VertexColourWaveCopy>(kVertexColourWaveCopy0Copies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    // The last family pointed entry 2 at the record and cleared entry 0, so entry 0 is set again.
    // The record's count and buffer addresses remain from the loops.
    guest::store<uint32_t>(rdram, kCopyTable, kRecord);
    VertexCopyRecord(rdram, kRecord).current() = 0;
    guest::store<uint16_t>(rdram, row.values.phase, 0);
    guest::call_copy<&vertex_colour_wave_copy0>(rdram, row.address, 0);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 12), 177);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 13), 177);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 14), 88);
    guest::store<uint16_t>(rdram, row.values.phase, 0xFFB0);
    // The previous call flipped current, so this one recolours the second buffer; the phase is all
    // that is checked: 65456 + 595 - 65536 = 515, or 0x0203.
    guest::call_copy<&vertex_colour_wave_copy0>(rdram, row.address, 0);
    EXPECT_EQ(guest::load<uint16_t>(rdram, row.values.phase), 0x0203);
  });
}

}  // namespace
}  // namespace display_list_builders_test
}  // namespace game
