// The hos rooms' functions with their sections resident: the shimmers' colours against a
// model of the rule on the game's 16-bit sine, the wave's heights, the commands and the
// phases of each callback; hos_s445's turns, points and darkening; the effect tunings.
// The vertex copies and the NPC lookup are recorded stand-ins.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/room_unique_1.h"
#include "game_data/display_list.h"
#include "game_data/effects.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_1/hos_rooms.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace hos_rooms_test {
namespace {

using guest::addr_t;

// Vertices are read at kSource and written at kBuffer, 16 bytes apiece; kList receives the display
// list and kPool holds the matrix slots.
constexpr addr_t kSource = 0x80400000, kBuffer = 0x80410000, kList = 0x80330000, kPool = 0x80500000;
constexpr addr_t kScript = 0x80322000, kArgs = 0x80323000, kNpcs = 0x80420000, kEffect = 0x80430000;
constexpr addr_t kEffectData = 0x80430100;
constexpr addr_t kCopyList = 0x80440000;  // what the flip hands back, + 0x100 x copy

// copy_get reports this number to the callback. SetUp does not reset it, so a test that draws a
// vertex copy sets it first.
int32_t vertex_count = 0;
std::vector<int32_t> gets, flips;
// Answers through three out addresses with the source, the buffer and the count, and notes the
// slot asked for. Source and buffer stay the same for all slots, so the recorded slot is what
// tells the copies apart.
void copy_get(guest::Rdram rdram, int32_t slot, addr_t source, addr_t buffer, addr_t count) {
  gets.push_back(slot);
  guest::store<uint32_t>(rdram, source, kSource);
  guest::store<uint32_t>(rdram, buffer, kBuffer);
  guest::store<int32_t>(rdram, count, vertex_count);
}
// Gives each slot a list address of its own, so the drawn command itself shows which copy was
// flipped.
addr_t copy_flip(guest::Rdram, int32_t slot) {
  flips.push_back(slot);
  return kCopyList + 0x100 * static_cast<addr_t>(slot);
}
// Ids are shifted by 4 so that id -4, used in the hos_s445 test, falls on the first record instead
// of below kNpcs.
NpcRecord npc_by_id(guest::Rdram rdram, int32_t id) {
  return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id + 4) * NpcRecord::kSize);
}

// One display list command as its two 32-bit words; the defaulted comparison lets whole lists be
// checked with one EXPECT_EQ.
struct Command {
  uint32_t w0, w1;
  bool operator==(const Command&) const = default;
};

// Shared ground for several room sections: the tests make the section they need resident, run a
// draw callback or a script native, and compare memory and display list with values worked out
// here.
class HosRoomsTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    gets.clear();
    flips.clear();
    using recomp::overlays::replace_function;
    replace_function(call::model_vertex_copy_get.address, &guest::entry<&copy_get>);
    replace_function(call::model_vertex_copy_flip.address, &guest::entry<&copy_flip>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&npc_by_id>);
    data::display_list_pool(rdram) = kPool;
    // With three matrix slots taken, the next matrix must go into slot 3 and raise the count to 4.
    data::matrix_slot_count(rdram) = 3;
  }
  // Kept out of SetUp because the tests need different sections, and some change the section
  // midway.
  void resident(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  // Points the list head back at kList, calls the callback and collects the 8-byte commands up to
  // where it left the head. A second call overwrites the list of the first, which is why the
  // commands are copied out.
  std::vector<Command> drawn(addr_t callback) {
    data::display_list_head(rdram) = kList;
    guest::call_pointer<void()>(rdram, callback);
    std::vector<Command> list;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 8)
      list.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
    return list;
  }
  // The rule's colours of vertex i at phase p, with the bases added as doubles.
  std::array<uint8_t, 3> shimmer(int32_t i, uint16_t p, double red, double green, double blue) {
    // Vertices fall into three groups by i % 3 that run through the wave at 1, 2 or 3 times the
    // phase; j groups them in pairs instead and matters to blue alone.
    const uint32_t k = static_cast<uint32_t>(i % 3 + 1), j = static_cast<uint32_t>(i / 2 % 3 + 1);
    // Shifts the signed sine to 0..32767; the next step scales that to 0..154, so with a base of
    // 100 the result stays within 100..254.
    const int32_t v = (call::sine_s16(rdram, static_cast<uint16_t>(i + k * p)) + 32768) / 2;
    const int32_t w = v * 155 / 32768;
    // The sum is truncated toward zero first and then cut to its low byte: 77 + 20.75 gives 97,
    // and 88 + 200.5 = 288.5 gives 288 and wraps to 32.
    const auto byte = [](double x) { return static_cast<uint8_t>(static_cast<int32_t>(x) & 0xFF); };
    const uint8_t r = byte(w + red);
    // B is i, or i + half a turn when bit 15 of p is set with j odd, or bit 14 alone.
    const bool half = ((p >> 15 & 1) * j + (p >> 14 & 1)) % 2 == 1;
    const int32_t s = call::sine_s16(rdram, static_cast<uint16_t>(i + (half ? 0x8000 : 0)));
    // Blue scales the finished red byte by its own wave, so a change to the red base shows in blue
    // as well.
    return {r, byte(w + green), byte(((s + 32768) * r >> 16) + blue)};
  }
  // Red, green and blue are bytes 12 to 14 of a 16-byte vertex; the alpha in byte 15 is not
  // compared.
  std::array<uint8_t, 3> colours(int32_t i) const {
    const addr_t v = kBuffer + 16 * static_cast<addr_t>(i);
    return {guest::load<uint8_t>(rdram, v + 12), guest::load<uint8_t>(rdram, v + 13),
            guest::load<uint8_t>(rdram, v + 14)};
  }
  // Runs a script native as an initial call, with the argument pointer set to kArgs first.
  int32_t run(addr_t native) {
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, true);
  }
  NpcRecord npc(int32_t id) const { return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id + 4) * NpcRecord::kSize); }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(HosRoomsTest, TheSwayingShimmerTurnsRecoloursAndDrawsItsCopy) {
  resident(kHos03Section);
  vertex_count = 24;
  // The first four phases cover all combinations of the top two bits, which decide blue's half
  // turn; the last has mixed low bits as well.
  for (const uint16_t phase : {uint16_t{0}, uint16_t{0x4000}, uint16_t{0x8000}, uint16_t{0xC000}, uint16_t{0x9A37}}) {
    data::hos_03_shimmer_phase(rdram) = phase;
    data::hos_03_sway_phase(rdram) = 0x4000;
    // Each draw takes a matrix slot, so without this the second round would write to slot 4 and
    // miss the expected address.
    data::matrix_slot_count(rdram) = 3;
    const std::vector<Command> list = drawn(call::hos_03_draw_swaying_shimmer.address);
    // The turn into slot 3, without a push; no culling; the copy's list.
    EXPECT_EQ(list, (std::vector<Command>{{0xDA380001, kPool + kPoolMatrixSlots + 3 * 64 - 0x80000000},
                                          {0xD9FFF9FF, 0},
                                          {0xDE000000, kCopyList + 0x100}}));
    EXPECT_EQ(data::matrix_slot_count(rdram), 4);
    for (int32_t i = 0; i < 24; ++i) {
      EXPECT_EQ(colours(i), shimmer(i, phase, 100.0, 100.0, 0.0)) << phase << " " << i;
      EXPECT_GE(colours(i)[0], 100);
      EXPECT_LE(colours(i)[0], 254);
    }
    // A step of 1638 out of 65536 makes a full turn in a little over 40 draws; the phase is 16
    // bits and wraps.
    EXPECT_EQ(data::hos_03_shimmer_phase(rdram), static_cast<uint16_t>(phase + 1638));
    EXPECT_EQ(data::hos_03_sway_phase(rdram), 0x4400);
  }
  // At phase 0 both waves stand at the vertex's own index: vertex 0 is 100 + 77, and its
  // blue half of that.
  data::hos_03_shimmer_phase(rdram) = 0;
  drawn(call::hos_03_draw_swaying_shimmer.address);
  // Sine 0 gives 32768 / 2 = 16384, and 16384 * 155 / 32768 = 77. Blue is 32768 * 177 >> 16 = 88.
  EXPECT_EQ(colours(0), (std::array<uint8_t, 3>{177, 177, 88}));
  // The turn at sway 0x4000: 32767 / 32768 x 45 degrees about y, in the slot's fixed form.
  const FloatMatrix turn(rdram, 0x80450000);
  // The matrix is converted back to floats from the slot the last draw used, so this checks what
  // the display list points at.
  call::mtx_fixed_to_f(rdram, turn, FixedMatrix(rdram, kPool + kPoolMatrixSlots + 3 * 64));
  const float degrees = 32767.0f / 32768.0f * 45.0f;
  EXPECT_NEAR(turn.m(0, 0), call::cosine_degrees(rdram, degrees), 2e-3f);  // the game's trigonometry
  EXPECT_NEAR(turn.m(1, 1), 1.0f, 1e-4f);
  // The absolute value leaves the sign of the turn open and checks its size alone.
  EXPECT_NEAR(std::abs(turn.m(0, 2)), call::sine_degrees(rdram, degrees), 2e-3f);
  // Five draws in the loop and one after it, all of them from copy 1.
  EXPECT_EQ(gets, std::vector<int32_t>(6, 1));
}

TEST_F(HosRoomsTest, ACopyWithoutVerticesStillDrawsAndAdvances) {
  resident(kHos03Section);
  vertex_count = 0;
  data::hos_03_shimmer_phase(rdram) = 0xFFFF;
  EXPECT_EQ(drawn(call::hos_03_draw_swaying_shimmer.address).size(), 3u);
  // 65535 + 1638 - 65536 = 1637: the phase wraps and moves on even though no vertex was coloured.
  EXPECT_EQ(data::hos_03_shimmer_phase(rdram), 1637);
  data::hos_03_wave_phase(rdram) = 0xFFF0;
  // The wave emits a single command, the list of copy 0, with no matrix or culling change.
  EXPECT_EQ(drawn(call::hos_03_draw_vertex_wave.address), (std::vector<Command>{{0xDE000000, kCopyList}}));
  EXPECT_EQ(data::hos_03_wave_phase(rdram), 0xFFF0 + 163 - 0x10000);
  // The second room's callback and its phase belong to another section, so that section must be
  // resident before either is used.
  resident(kHos02Section);
  EXPECT_EQ(drawn(call::hos_02_draw_shimmer_2.address), (std::vector<Command>{{0xDE000000, kCopyList + 0x200}}));
  EXPECT_EQ(data::hos_02_shimmer_phases(rdram, 1), 595);
}

TEST_F(HosRoomsTest, TheWaveMovesEachHeightBySineOfItsOwnPhase) {
  resident(kHos03Section);
  vertex_count = 9;
  for (uint32_t i = 0; i < 9; ++i) {
    // The heights go into the source at offset 2 of each vertex. The wave is added to these and
    // not to the buffer's old heights, so the offsets do not pile up from draw to draw.
    guest::store<int16_t>(rdram, kSource + 16 * i + 2, static_cast<int16_t>(100 * i - 300));
    guest::store<uint32_t>(rdram, kBuffer + 16 * i + 4, 0xABCD0000 + i);  // not touched
    // Marks x in the buffer, like the word at offset 4 above, to show that the height is the one
    // field written.
    guest::store<int16_t>(rdram, kBuffer + 16 * i, 7);
  }
  const uint16_t p = 0x1234;
  data::hos_03_wave_phase(rdram) = p;
  drawn(call::hos_03_draw_vertex_wave.address);
  for (uint32_t i = 0; i < 9; ++i) {
    // Neighbours are 0x2AAA apart, about a sixth of a turn. For i = 4 the speed is 2, so the angle
    // is 2 * 0x1234 + 4 * 0x2AAA = 0xCF10.
    const uint16_t angle = static_cast<uint16_t>((i % 3 + 1) * p + 0x2AAA * i);
    const int32_t d = call::sine_s16(rdram, angle) * 50 / 32768;  // toward zero
    ASSERT_GE(d, -50);
    ASSERT_LE(d, 50);
    EXPECT_EQ(guest::load<int16_t>(rdram, kBuffer + 16 * i + 2), static_cast<int16_t>(100 * i - 300 + d)) << i;
    EXPECT_EQ(guest::load<uint32_t>(rdram, kBuffer + 16 * i + 4), 0xABCD0000 + i);
    EXPECT_EQ(guest::load<int16_t>(rdram, kBuffer + 16 * i), 7);
  }
  EXPECT_EQ(gets, std::vector<int32_t>{0});
  EXPECT_EQ(data::hos_03_wave_phase(rdram), p + 163);
}

TEST_F(HosRoomsTest, TheThreeShimmersOfHos02AddTheirOwnBases) {
  resident(kHos02Section);
  vertex_count = 12;
  // The bases are written into the section's data as doubles, with fractions that disappear only
  // when the sum is truncated.
  data::hos_02_shimmer_1_red(rdram) = 20.75;
  data::hos_02_shimmer_1_green(rdram) = 60.5;
  data::hos_02_shimmer_1_blue(rdram) = 3.9;
  data::hos_02_shimmer_2_red(rdram) = 90.0;
  data::hos_02_shimmer_2_blue(rdram) = 120.25;
  data::hos_02_shimmer_3_green(rdram) = 150.0;
  data::hos_02_shimmer_3_blue(rdram) = 200.5;  // past 255 with the wave: its low byte
  const struct {
    addr_t callback;
    int32_t copy;
    double red, green, blue;
  } members[] = {{call::hos_02_draw_shimmer_1.address, 1, 20.75, 60.5, 3.9},
                 {call::hos_02_draw_shimmer_2.address, 2, 90.0, 100.0, 120.25},
                 {call::hos_02_draw_shimmer_3.address, 3, 100.0, 150.0, 200.5}};
  // The second shimmer's green and the third's red have no base written above; for these the
  // callbacks are expected to add 100.
  for (const auto& m : members) {
    // A different phase for each shimmer, so one that used its neighbour's phase would give other
    // colours.
    const uint16_t phase = static_cast<uint16_t>(0x2100 * m.copy);
    // Copies count from 1 but the phases from 0, so copy 3 uses phase 2.
    data::hos_02_shimmer_phases(rdram, m.copy - 1) = phase;
    EXPECT_EQ(drawn(m.callback), (std::vector<Command>{{0xDE000000, kCopyList + 0x100 * static_cast<addr_t>(m.copy)}}));
    for (int32_t i = 0; i < 12; ++i)
      EXPECT_EQ(colours(i), shimmer(i, phase, m.red, m.green, m.blue)) << m.copy << " " << i;
    EXPECT_EQ(data::hos_02_shimmer_phases(rdram, m.copy - 1), phase + 595);
  }
  EXPECT_EQ(flips, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(HosRoomsTest, TheEffectsAreTunedByTheirBitPatterns) {
  EffectObject(rdram, kEffect).data() = kEffectData;
  guest::store<int32_t>(rdram, kArgs, static_cast<int32_t>(kEffect));
  // The values are compared as raw words, which demands the exact bits and not a nearby float.
  const struct {
    guest::SectionNumber section;
    addr_t native;
    uint32_t w78, w7c, w68, w38;
  } cases[] = {{kHosS446Section, call::hos_s446_TuneEffectA.address, 0x433E0000, 0x435C0000, 0x3F333333, 7},
               {kHosS446Section, call::hos_s446_TuneEffectB.address, 0x432A0000, 0x432A0000, 0x40000000, 7},
               {kHos02Section, call::hos_02_TuneEffectA.address, 0x433E0000, 0x435C0000, 0x3F333333, 255},
               {kHos02Section, call::hos_02_TuneEffectB.address, 0x432A0000, 0x432A0000, 0x40000000, 255}};
  for (const auto& c : cases) {
    resident(c.section);
    // Offset 0x38 starts at 7 in every round. The two hos_s446 natives must leave it so, while the
    // two of hos_02 must set it to 255.
    guest::store<uint32_t>(rdram, kEffectData + 0x38, 7);
    EXPECT_EQ(run(c.native), 2);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kEffectData + 0x78), c.w78);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kEffectData + 0x7C), c.w7c);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kEffectData + 0x68), c.w68);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kEffectData + 0x38), c.w38);
  }
  resident(kHos03Section);
  EXPECT_EQ(run(call::hos_03_Done.address), 2);
}

TEST_F(HosRoomsTest, Hos445TurnsThePartnerThePlayerAndNpcZero) {
  resident(kHosS445Section);
  npc(-4).pos().set(0.0f, 0.0f, 0.0f);
  npc(0).pos().set(30.0f, 5.0f, -40.0f);
  player_record(rdram).pos_x() = 30.0f;
  player_record(rdram).pos_z() = 10.0f;
  // The last place is seeded apart from NPC 0's present one, so the NPC has moved from (30, 0) to
  // (30, -40) as far as the native can tell.
  data::hos_s445_npc0_last_x(rdram) = 30.0f;
  data::hos_s445_npc0_last_z(rdram) = 0.0f;
  EXPECT_EQ(run(call::hos_s445_TurnTowardNpc0.address), 2);
  EXPECT_EQ(npc(-4).yaw(), call::angle_to_point(rdram, 0.0f, 0.0f, 30.0f, -40.0f));
  EXPECT_EQ(player_record(rdram).facing_heading(), call::angle_to_point(rdram, 30.0f, 10.0f, 30.0f, -40.0f));
  EXPECT_EQ(npc(0).yaw(), call::angle_to_point(rdram, 30.0f, 0.0f, 30.0f, -40.0f));  // the way it moved
  // The native notes the present place after using the old one; in the opposite order the
  // direction of movement would be lost.
  EXPECT_EQ(data::hos_s445_npc0_last_z(rdram), -40.0f);
  // Again without moving: the angle between two equal points.
  EXPECT_EQ(run(call::hos_s445_TurnTowardNpc0.address), 2);
  // With no movement the yaw is still written, from the angle function's answer for equal points,
  // and the earlier direction is not kept.
  EXPECT_EQ(npc(0).yaw(), call::angle_to_point(rdram, 30.0f, -40.0f, 30.0f, -40.0f));
}

TEST_F(HosRoomsTest, Hos445PlacesPointsBesideNpcOneAndRoundALocalPoint) {
  resident(kHosS445Section);
  npc(1).pos().set(10.5f, 20.25f, -7.75f);
  // Below 180 degrees the point lies 40 to the left, 10.5 - 40 = -29.5, cut to -29; from 180 on it
  // lies 40 to the right, 50.5, cut to 50.
  for (const auto& [yaw, x] : {std::pair{179.0f, -29}, std::pair{180.0f, 50}, std::pair{300.0f, 50}}) {
    // The yaw is both input and output: it picks the side and is then replaced by the turn away
    // from the local point, so each round sets it again.
    npc(1).yaw() = yaw;
    script.localWords(6) = 10;
    script.localWords(8) = 100;
    EXPECT_EQ(run(call::hos_s445_PointBesideNpc1.address), 2);
    EXPECT_EQ(script.localWords(0), x) << yaw;
    // The height is 10 above the NPC, 30.25 cut to 30, and z loses its fraction toward zero, -7.75
    // to -7.
    EXPECT_EQ(script.localWords(1), 30);
    EXPECT_EQ(script.localWords(2), -7);
    EXPECT_EQ(npc(1).yaw(), call::angle_to_point(rdram, 10.0f, 100.0f, 10.5f, -7.75f));  // away from (10, 100)
  }
  // Words 0 and 2 hold the centre's x and z on the way in. On the way out words 0 and 1 are the
  // first point and words 2 and 3 the second, so the centre is overwritten.
  script.localWords(0) = 500;
  script.localWords(2) = -200;
  EXPECT_EQ(run(call::hos_s445_PointsAroundLocalPoint.address), 2);
  // 100 units along 310 and 130 degrees: (500 - 76.6, -200 - 64.3) and (500 + 76.6, -200 + 64.3).
  EXPECT_NEAR(script.localWords(0), 423, 1);
  EXPECT_NEAR(script.localWords(1), -264, 1);
  EXPECT_NEAR(script.localWords(2), 576, 1);
  EXPECT_NEAR(script.localWords(3), -135, 1);
  EXPECT_EQ(script.localWords(0) + script.localWords(2), 999);  // both truncated toward zero
}

TEST_F(HosRoomsTest, Hos445ScalesASineAndDarkensByThePlayersX) {
  resident(kHosS445Section);
  guest::store<int32_t>(rdram, kArgs, testing::FX(2.0));
  guest::store<int32_t>(rdram, kArgs + 4, testing::FX(30.0));
  // The third argument names local word 5 as the destination; 2 times the sine of 30 degrees
  // should arrive there as 1, within the sine's precision.
  guest::store<int32_t>(rdram, kArgs + 8, testing::LW(5));
  EXPECT_EQ(run(call::hos_s445_ScaledSine.address), 2);
  EXPECT_NEAR(call::evt_resolve_float(rdram, script, testing::LW(5)), 1.0f, 2e-3f);
  // Alpha 0 up to x 200, 216 from 700, linear between.
  for (const auto& [x, alpha] : {std::pair{-50.0f, 0u}, std::pair{200.0f, 0u}, std::pair{450.0f, 108u},
                                 std::pair{700.0f, 216u}, std::pair{2000.0f, 216u}}) {
    // The slope is 216 over 500 units: at x = 450 it is 250 * 216 / 500 = 108. The cases at -50
    // and 2000 show that the alpha is held at its ends.
    player_record(rdram).pos_x() = x;
    // Of the three commands just the low byte of the last word, the alpha, changes with x; the
    // others set up the mode and stay the same.
    EXPECT_EQ(drawn(call::hos_s445_draw_darkening_by_player_x.address),
              (std::vector<Command>{{0xE3000A01, 0}, {0xFCFFC7FF, 0xFF8E7F3F}, {0xFA000000, alpha}}))
        << x;
  }
}

}  // namespace
}  // namespace hos_rooms_test
}  // namespace game
