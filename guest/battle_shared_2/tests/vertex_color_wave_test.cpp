// The stage vertex colour wave and bob offset: every copy registered at its address in
// its battle area's section, the section brought in just before it is called through the
// lookup. The builder recolours the current buffer of the slot's vertex copy (the
// resident vertex-copy service, the sines from a stand-in that records the angles), which
// is compared with a model of the wave written from the rules; once it is driven by the
// frame's custom display-list pass. The bob is compared with worked values.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "battle_shared_2/vertex_color_wave.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/models.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace vertex_color_wave_test {
namespace {

using guest::addr_t;

constexpr addr_t kCopyTable = 0x80390000, kRecord = 0x80390100, kVertices = 0x803A0000, kList = 0x803B0000;
constexpr addr_t kListCopies[2] = {0x80391000, 0x80392000};
// The rules repeat every 6 vertices, through v mod 3 and (v / 2) mod 3, so 40 vertices cover six
// full rounds and part of a seventh.
constexpr uint32_t kCount = 40;
// A vertex takes 16 bytes, with red, green and blue at bytes 12, 13 and 14, so a buffer is 640
// bytes.
constexpr uint32_t kBufferBytes = 16 * kCount;

// The sine the stand-in gives: any fixed function of the angle serves, and the angles are
// seen.
int16_t sine_of(uint16_t angle) { return static_cast<int16_t>(angle * 37u + 11u); }
bool zero_sine = false;
std::vector<uint16_t> angles;
// Takes the angle from r4, cut to 16 bits, and returns the sine in r2. The angles are kept in the
// order they are asked for, since the order is compared too.
void sine_stand_in(uint8_t*, recomp_context* ctx) {
  const auto angle = static_cast<uint16_t>(ctx->r4);
  angles.push_back(angle);
  ctx->r2 = zero_sine ? 0 : sine_of(angle);
}

using Buffer = std::vector<uint8_t>;

// The recolouring of one buffer as the rules give it, and the angles it asks for.
Buffer recoloured(Buffer b, uint32_t p, std::vector<uint16_t>& asked) {
  for (uint32_t v = 0; v < kCount; ++v) {
    // The phase counts once, twice or three times by the vertex's place in its group of three, and
    // the sum wraps at 16 bits. For p = 0x4000 and v = 5 it is 5 + 3 * 0x4000 = 0xC005.
    const auto a1 = static_cast<uint16_t>((v + ((v % 3) + 1) * p) & 0xFFFF);
    // The half-turn goes in when exactly one holds: bit 14, or bit 15 with (v / 2) mod 3
    // of 0 or 2.
    const bool bit15_turn = (p & 0x8000) != 0 && (v / 2) % 3 != 1;
    const bool bit14 = (p & 0x4000) != 0;
    // With p = 0xC000 bit 14 holds throughout, so vertices 0, 1, 4 and 5 have both conditions and
    // get no turn, while 2 and 3 have just the one and get it.
    const auto a2 = static_cast<uint16_t>(v + (bit15_turn != bit14 ? 0x8000u : 0u));
    asked.push_back(a1);
    asked.push_back(a2);
    const int32_t s1 = zero_sine ? 0 : sine_of(a1), s2 = zero_sine ? 0 : sine_of(a2);
    // The sine is moved up to 0..65535, halved and scaled, so w runs from 0 to 154. Blue then
    // stays within 100..254 and green within 50..204, and neither overflows its byte. A sine of 0
    // gives 16384 * 155 >> 15 = 77.
    const int32_t w = (((s1 + 0x8000) >> 1) * 155) >> 15;
    b[16 * v + 14] = static_cast<uint8_t>(w + 100);
    b[16 * v + 13] = static_cast<uint8_t>(w + 50);
    // Red is scaled from the value already in the buffer, unlike green and blue, which are
    // replaced. The factor is below 1, so a second pass over the same buffer darkens it further,
    // and the model must start from the bytes as they were just before the call.
    b[16 * v + 12] = static_cast<uint8_t>((static_cast<uint32_t>(s2 + 0x8000) * b[16 * v + 12]) >> 16);
  }
  return b;
}

// Keeps the real vertex-copy and custom-list code in its sections and replaces the sine.
// `make_copy` builds the one record the tests use, and `buffer` reads a vertex buffer back out of
// guest memory for comparison with the model.
class VertexColorWave : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the vertex copies and the custom lists
    load_section(guest::kSection3);  // the variable store
    recomp::overlays::replace_function(call::sine_s16.address, sine_stand_in);
  }
  // Vertex copy `slot` with two buffers of random bytes; buffer `current` is current.
  std::array<Buffer, 2> make_copy(int32_t slot, int32_t current, std::mt19937& random) {
    data::current_vertex_copies(rdram) = kCopyTable;
    // Fills just this slot's entry in the table; the others are left as they are.
    guest::store<uint32_t>(rdram, kCopyTable + 4 * static_cast<addr_t>(slot), kRecord);
    const VertexCopyRecord record(rdram, kRecord);
    record.count() = static_cast<int32_t>(kCount);
    record.source() = 0x80300000;
    record.current() = current;
    std::array<Buffer, 2> buffers;
    for (uint32_t i = 0; i < 2; ++i) {
      record.list_copy(i) = kListCopies[i];
      // The buffers lie 0x1000 apart though each uses 640 bytes, so a write running past the end
      // of the first doesn't reach the second.
      record.vertex_copy(i) = kVertices + 0x1000 * i;
      buffers[i].resize(kBufferBytes);
      for (uint32_t b = 0; b < kBufferBytes; ++b) {
        // All 16 bytes of a vertex are random, not just the colour, so a stray write to the
        // position or alpha is likely to show. The fixed seeds in the tests make a failure
        // repeatable.
        buffers[i][b] = static_cast<uint8_t>(random());
        guest::store<uint8_t>(rdram, kVertices + 0x1000 * i + b, buffers[i][b]);
      }
    }
    return buffers;
  }
  Buffer buffer(uint32_t i) {
    Buffer b(kBufferBytes);
    for (uint32_t k = 0; k < kBufferBytes; ++k)
      b[k] = guest::load<uint8_t>(rdram, kVertices + 0x1000 * i + k);
    return b;
  }
};

TEST_F(VertexColorWave, EveryBuilderCopyRecoloursTheCurrentBufferCallsItsListFlipsAndAdvancesItsPhase) {
  EXPECT_CHILD_OK([&] {
    std::mt19937 random(7);
    struct Case {
      const char* name;
      int32_t slot;
      uint16_t phase;
      int32_t current;
      bool zero_sine;
    };
    // Between them the cases cover the four settings of bits 14 and 15, both buffers as the
    // current one, the first and last slots, and a phase that passes 65535.
    const Case cases[] = {
        {"phase 0, sine 0", 3, 0, 0, true},      {"phase 0", 3, 0, 1, false},
        {"bit 14", 0, 0x4000, 0, false},         {"bit 15", 15, 0x8000, 1, false},
        {"bits 15 and 14", 7, 0xC000, 0, false}, {"wraps", 9, 65000, 1, false},
        {"any phase", 12, 0x1234, 0, false},
    };
    const auto sections = guest::testing::bind_copy_sections<VertexColorWaveCopy>(kAppendGfxVertexColorWaveCopies);
    for (const auto& row : kAppendGfxVertexColorWaveCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&appendGfx_vertex_color_wave>(row, sections));
      for (const Case& c : cases) {
        const std::string where =
            std::string(c.name) + " section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        // Brought in before the phases are stored, so that loading the section can't overwrite
        // them.
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        const std::array<Buffer, 2> before = make_copy(c.slot, c.current, random);
        // Every slot gets a different phase, so advancing the wrong one is noticed. The slot under
        // test then gets the phase of the case.
        for (addr_t i = 0; i < 16; ++i)
          guest::store<uint16_t>(rdram, row.values.phase_array + 2 * i, static_cast<uint16_t>(1000 + i));
        guest::store<uint16_t>(rdram, row.values.phase_array + 2 * static_cast<addr_t>(c.slot), c.phase);
        data::display_list_head(rdram) = kList;
        zero_sine = c.zero_sine;
        angles.clear();
        guest::call_copy<&appendGfx_vertex_color_wave>(rdram, row.address, c.slot);
        std::vector<uint16_t> asked;
        const auto current = static_cast<uint32_t>(c.current);
        // This comparison also fills `asked` as the model runs, so it has to come before the
        // angles are compared.
        EXPECT_EQ(buffer(current), recoloured(before[current], c.phase, asked)) << where;
        EXPECT_EQ(angles, asked) << where;
        EXPECT_EQ(buffer(1 - current), before[1 - current]) << where << ": the other buffer";
        // Exactly one 8-byte command is added: 0xDE000000 is the display-list call, and its second
        // word is the list copy with the same index as the buffer just recoloured.
        EXPECT_EQ(data::display_list_head(rdram), kList + 8) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xDE000000u) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), kListCopies[current]) << where;
        // The flip comes after the list is chosen, so the next call works on the other buffer.
        EXPECT_EQ(VertexCopyRecord(rdram, kRecord).current(), 1 - c.current) << where;
        // Adds 595 to the slot's phase modulo 65536; the other fifteen must keep their 1000 + i.
        for (addr_t i = 0; i < 16; ++i)
          EXPECT_EQ(guest::load<uint16_t>(rdram, row.values.phase_array + 2 * i),
                    static_cast<int32_t>(i) == c.slot ? static_cast<uint16_t>(c.phase + 595) : 1000 + i)
              << where << " phase " << i;
      }
    }
    // Worked by hand: sine 0 gives blue 177 and green 127 and halves red; 65000 wraps to 59.
    zero_sine = true;
    // These results are written as plain numbers and don't go through `recoloured`, so a mistake
    // made in both the model and the builder would still be caught.
    const auto& row = kAppendGfxVertexColorWaveCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    make_copy(2, 0, random);
    guest::store<uint8_t>(rdram, kVertices + 12, 201);
    // Slot 2 of an array of 16-bit phases, hence 4 bytes in. 65000 + 595 = 65595, which is 59
    // after the wrap.
    guest::store<uint16_t>(rdram, row.values.phase_array + 4, 65000);
    data::display_list_head(rdram) = kList;
    guest::call_copy<&appendGfx_vertex_color_wave>(rdram, row.address, 2);
    // Red is 201 * 0x8000 >> 16, that is 100.5 cut to 100.
    EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 12), 100);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 13), 127);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kVertices + 14), 177);
    EXPECT_EQ(guest::load<uint16_t>(rdram, row.values.phase_array + 4), 59);
  });
}

TEST_F(VertexColorWave, TheFramesCustomListPassDrivesTheBuilderOnItsBuffersInTurn) {
  EXPECT_CHILD_OK([&] {
    std::mt19937 random(9);
    const auto& row = kAppendGfxVertexColorWaveCopies[4];
    const auto sections = guest::testing::bind_copy_sections<VertexColorWaveCopy>(kAppendGfxVertexColorWaveCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    constexpr int32_t kSlot = 5;
    make_copy(kSlot, 0, random);
    constexpr addr_t kBuilders = 0x80394000, kLists = 0x80395000;
    data::current_custom_gfx_builders(rdram) = kBuilders;
    data::current_custom_gfx(rdram) = kLists;
    // Cleared so that the slot set below is the only one with a builder, and the pass adds nothing
    // for the others.
    for (addr_t i = 0; i < 2 * kCustomGfxUnits; ++i) {
      guest::store<uint32_t>(rdram, kBuilders + 4 * i, 0);
      guest::store<uint32_t>(rdram, kLists + 4 * i, 0);
    }
    call::set_custom_gfx_builders(rdram, kSlot, row.address, 0);
    guest::store<uint16_t>(rdram, row.values.phase_array + 2 * kSlot, 100);
    zero_sine = false;
    // Each build flips the current buffer, so the frames use 0, 1 and 0 again, with phases 100,
    // 695 and 1290. The third frame recolours a buffer that has been recoloured before.
    for (const uint32_t frame : {0u, 1u, 2u}) {
      const std::string where = "frame " + std::to_string(frame);
      // Read from memory on every frame, because the red of frame 2 builds on what frame 0 left.
      const Buffer before = buffer(frame % 2);
      const Buffer other = buffer(1 - frame % 2);
      const auto phase = static_cast<uint16_t>(100 + 595 * frame);
      // Starting each frame at the same place keeps the offsets checked below the same.
      data::display_list_head(rdram) = kList;
      call::custom_gfx_build_all(rdram);
      // The branch over the slot's list, the list (the call) and its end.
      EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xDE010000u) << where;
      // The branch jumps over itself, the call and the end command, 8 bytes each, so the main list
      // goes on at 24.
      EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), kList + 24) << where;
      // The slot's entry points just past the branch, at the call. The tables hold two words per
      // slot, hence the step of 8.
      EXPECT_EQ(guest::load<uint32_t>(rdram, kLists + 8 * kSlot), kList + 8) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 8), 0xDE000000u) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 12), kListCopies[frame % 2]) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 16), 0xDF000000u) << where;
      std::vector<uint16_t> asked;
      EXPECT_EQ(buffer(frame % 2), recoloured(before, phase, asked)) << where;
      EXPECT_EQ(buffer(1 - frame % 2), other) << where;
    }
  });
}

TEST_F(VertexColorWave, ASlotOutsideTheSixteenOrACopyWithoutBuffersGetsNothing) {
  EXPECT_CHILD_OK([&] {
    std::mt19937 random(11);
    const auto& row = kAppendGfxVertexColorWaveCopies[0];
    const auto sections = guest::testing::bind_copy_sections<VertexColorWaveCopy>(kAppendGfxVertexColorWaveCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    make_copy(1, 0, random);
    // Slot 1 has a record, but its current buffer has no address. Slots 16 and -1 are the nearest
    // ones outside the range.
    VertexCopyRecord(rdram, kRecord).vertex_copy(0) = 0;
    for (const int32_t slot : {1, 16, -1}) {
      data::display_list_head(rdram) = kList;
      angles.clear();
      guest::call_copy<&appendGfx_vertex_color_wave>(rdram, row.address, slot);
      EXPECT_EQ(data::display_list_head(rdram), kList) << "slot " << slot;
      EXPECT_TRUE(angles.empty()) << "slot " << slot;
    }
    // The current buffer must not flip either when nothing was drawn.
    EXPECT_EQ(VertexCopyRecord(rdram, kRecord).current(), 0);
  });
}

std::vector<float> thetas;
void sine_radians_stand_in(uint8_t*, recomp_context* ctx) {
  thetas.push_back(ctx->f12.fl);
  ctx->f0.fl = std::sin(ctx->f12.fl);
}

TEST_F(VertexColorWave, EveryBobCopyStoresTheBobOfItsCounterInTenCountSteps) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::sine_radians.address, sine_radians_stand_in);
    const auto local = [](int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; };
    constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
    constexpr int32_t kUntouched = 0x5A5A5A5A;
    struct Case {
      int32_t counter;
      int32_t q;  // the step the angle is taken at
      int32_t y;
    };
    // Steps of 8 degrees: q 1 is 8 (sine 0.139), 11 is 88, 34 is 272.
    const Case cases[] = {{0, 0, 0},     {9, 0, 0},    {-9, 0, 0},      {10, 1, 1},    {19, 1, 1},
                          {-15, -1, -1}, {110, 11, 9}, {-119, -11, -9}, {345, 34, -9}, {450, 45, 0}};
    const ScriptInstance script(rdram, kScript);
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetBobOffsetCopies);
    for (size_t n = 0; n < std::size(kGetBobOffsetCopies); ++n) {
      const auto& row = kGetBobOffsetCopies[n];
      // Pairs the two tables row by row, so both must list the areas in the same order: each bob
      // copy lies 0x21C bytes after the wave builder of its area.
      EXPECT_EQ(row.address, kAppendGfxVertexColorWaveCopies[n].address + 0x21C) << "section " << row.section;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetBobOffset>(row, sections));
      for (const Case& c : cases) {
        // The result depends on the counter alone, so a first call and a later one must agree.
        for (const bool initial : {true, false}) {
          const std::string where = "counter " + std::to_string(c.counter) + " section " + std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          // The counter goes in as a plain number; the other three words name the local variables
          // that receive x, y and z.
          const int32_t args[4] = {c.counter, local(1), local(2), local(3)};
          for (addr_t i = 0; i < 4; ++i)
            guest::store<int32_t>(rdram, kArgs + 4 * i, args[i]);
          // All the locals are filled, so the check below also finds a write to a variable that
          // wasn't named.
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            script.localWords(i) = kUntouched;
          script.argPointer() = kArgs;
          thetas.clear();
          EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial),
                    kScriptDoneGoOn)
              << where;
          // The floats are compared exactly, so the operations must be done in this order; another
          // order could round differently. Comparing the whole list also requires exactly one sine
          // call.
          const float theta = static_cast<float>(c.q) * 6.28318f / 360.0f * 8.0f;
          EXPECT_EQ(thetas, std::vector<float>{theta}) << where;
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            EXPECT_EQ(script.localWords(i), i == 2             ? c.y
                                            : i == 1 || i == 3 ? 0
                                                               : kUntouched)
                << where << " local " << i;
        }
      }
    }
    // The angle in the order the rules give: (q x 6.28318) / 360, then x 8, for a sweep of
    // counters on one copy.
    const auto& row = kGetBobOffsetCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    // A step of 7 doesn't divide 10, so the sweep meets every remainder, for negative and positive
    // counters alike.
    for (int32_t counter = -4000; counter <= 4000; counter += 7) {
      const int32_t args[4] = {counter, local(1), local(2), local(3)};
      for (addr_t i = 0; i < 4; ++i)
        guest::store<int32_t>(rdram, kArgs + 4 * i, args[i]);
      script.argPointer() = kArgs;
      thetas.clear();
      guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
      // The counter is divided as an integer before it becomes a float, so 3994 gives 399 and not
      // 399.4.
      const float theta = ((static_cast<float>(counter / 10) * 6.28318f) / 360.0f) * 8.0f;
      ASSERT_EQ(thetas, std::vector<float>{theta}) << "counter " << counter;
      // Truncation matters below zero: counter -15 gives about -1.39, which must become -1, where
      // rounding down would give -2.
      ASSERT_EQ(script.localWords(2), static_cast<int32_t>(std::trunc(std::sin(theta) * 10.0f)))
          << "counter " << counter;
    }
  });
}

}  // namespace
}  // namespace vertex_color_wave_test
}  // namespace game
