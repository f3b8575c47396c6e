// Room flo_14's deforming models with its section resident: the pulse's vertices and
// phase steps, the wobble's matrix and commands, and the partner flags kept and put
// back. Stand-ins hand out the vertex copies, take the fixed-point conversion and find
// the partner NPC; the host's sine and cosine stand in for the game's tables.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/flo_14_deforming_models.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace flo_14_deforming_models_test {
namespace {

using gbi::Command;
using guest::addr_t;

// Builds the pulse and wobble graphics against small buffers and checks the vertices, the matrix
// and the display list commands they produce. The pulse reads the source vertices, writes the
// copy, appends a call to the flipped list and steps its phase; the wobble hands a float matrix to
// the conversion, then appends the matrix and its list and steps its time. Phase, time, list head
// and matrix count live in guest data and carry over from one call to the next within a test. The
// partner functions pass their state through local word 14 and room word 0.
constexpr addr_t kList = 0x80320000, kSource = 0x80321000, kCopy = 0x80322000, kPool = 0x80330000, kNpc = 0x80340000,
                 kScript = 0x80341000;
constexpr addr_t kCopyList0 = 0x80350000, kCopyList1 = 0x80351000;
constexpr int32_t kVertices = 4;
constexpr double kPi = 3.14159265358979323846;

std::vector<int32_t> flips;
std::vector<float> converted;
addr_t converted_to = 0;
// The last three arguments are guest addresses to be filled in: the source array, the array to
// write and the vertex count.
void vertex_copy(guest::Rdram rdram, int32_t slot, addr_t source, addr_t copy, addr_t count) {
  EXPECT_EQ(slot, 1);
  guest::store<uint32_t>(rdram, source, kSource);
  guest::store<uint32_t>(rdram, copy, kCopy);
  guest::store<int32_t>(rdram, count, kVertices);
}
// The two slots return different lists, so the address in the recorded command also shows which
// slot was flipped.
addr_t flip(guest::Rdram, int32_t slot) {
  flips.push_back(slot);
  return slot == 0 ? kCopyList0 : kCopyList1;
}
float sine(guest::Rdram, float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cosine(guest::Rdram, float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
// Keeps the 16 floats and the destination but writes nothing there, so the test can compare the
// matrix before any fixed-point rounding.
void to_fixed(guest::Rdram, FloatMatrix m, FixedMatrix out) {
  converted.clear();
  for (int i = 0; i < 16; ++i)
    converted.push_back(m.entry(i));
  converted_to = out.address();
}
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, -4);
  return NpcRecord(rdram, kNpc);
}

class Flo14Models : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kFlo14Section.value));
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::model_vertex_copy_get.address, &guest::entry<&vertex_copy>);
    replace_function(call::model_vertex_copy_flip.address, &guest::entry<&flip>);
    replace_function(call::sine_radians.address, &guest::entry<&sine>);
    replace_function(call::cosine_radians.address, &guest::entry<&cosine>);
    replace_function(call::mtx_f_to_fixed.address, &guest::entry<&to_fixed>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    flips.clear();
    data::display_list_head(rdram) = kList;
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
    // theta = phase / 180 * pi; k = 0.25 sin + 1; d = 0.5 - 0.5 sin.
    data::flo_14_phase_to_radians(rdram) = kPi;
    // Round values replace the room's own constants, so results can be worked out by hand: sin 0
    // gives k 1 and d 0.5, sin 1 gives k 1.25 and d 0, sin -1 gives k 0.75 and d 1.
    data::flo_14_pulse_shift(rdram) = 0.5;
    data::flo_14_pulse_scale(rdram) = 0.25;
    data::flo_14_pulse_base(rdram) = 1.0;
    data::flo_14_wobble_amplitude(rdram) = 0.5;
    data::flo_14_wobble_diagonal(rdram) = 1.0;
  }
  void vertex(addr_t base, int i, int16_t x, int16_t y, int16_t z) {
    const ListVertex v = ListVertex(rdram, base).at(i);
    v.x() = x;
    v.y() = y;
    v.z() = z;
  }
  std::vector<int16_t> copy(int i) {
    const ListVertex v = ListVertex(rdram, kCopy).at(i);
    return {v.x(), v.y(), v.z()};
  }
  void pulse() { guest::call_pointer<void(int32_t)>(rdram, call::flo_14_build_pulsing_gfx.address, 3); }
  // Sets the save flag that switches the phase from running freely to climbing and holding. The
  // script instance is at address 0, as the flag is not one of a script's own words.
  void hold(bool on) {
    call::evt_store_int(rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::SaveFlagsB, 36).word,
                        on ? 1 : 0);
  }
  int32_t run(addr_t native) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, ScriptInstance(rdram, kScript), true);
  }
  // Room word 0 is the first context word, where the partner's flags are kept.
  int32_t room0() { return guest::load<int32_t>(rdram, data::kFieldContextWords); }
};

TEST_F(Flo14Models, ThePulseScalesAndShiftsTheNearVerticesOnly) {
  // x = 600 is the last value that still moves and 601 the first that does not, so these two
  // vertices pin the limit.
  vertex(kSource, 0, 600, 44, 113);
  vertex(kSource, 1, 601, 10, 10);
  vertex(kSource, 2, 0, 0, 0);
  vertex(kSource, 3, -100, 100, -50);
  for (int i = 0; i < kVertices; ++i)
    vertex(kCopy, i, 7, 7, 7);
  // Phase 90: sin 1, k 1.25, d 0: about (616, 44, 113) only.
  data::flo_14_pulse_phase(rdram) = 90;
  pulse();
  EXPECT_EQ(copy(0), (std::vector<int16_t>{596, 44, 113}));    // (600 - 616) 1.25 + 616
  EXPECT_EQ(copy(1), (std::vector<int16_t>{7, 7, 7}));         // x 601: left alone
  // Fractions are cut toward zero, not rounded down: -28.25 is stored as -28, and the next
  // vertex's -90.75 as -90.
  EXPECT_EQ(copy(2), (std::vector<int16_t>{-154, -11, -28}));  // -113 1.25 + 113 = -28.25
  EXPECT_EQ(copy(3), (std::vector<int16_t>{-279, 114, -90}));  // -163 1.25 + 113 = -90.75
  // A command is two 32-bit words, here the display list opcode and the list's address; the head
  // then moves on by 8.
  const Command call{guest::load<uint32_t>(rdram, kList), guest::load<uint32_t>(rdram, kList + 4)};
  EXPECT_EQ(call, (Command{0xDE000000, kCopyList1}));
  EXPECT_EQ(data::display_list_head(rdram), kList + 8);
  EXPECT_EQ(flips, std::vector<int32_t>{1});
  EXPECT_EQ(data::flo_14_pulse_phase(rdram), 95);
  // Phase 270: sin -1, k 0.75, d 1: scaled and moved by (-48, 25, -87).
  data::flo_14_pulse_phase(rdram) = 270;
  pulse();
  // The 26 is 113 - 87, and -84.75 + 26 = -58.75 is cut to -58.
  EXPECT_EQ(copy(2), (std::vector<int16_t>{106, 36, -58}));  // -462 + 616 - 48, -33 + 44 + 25, -84.75 + 26
}

TEST_F(Flo14Models, ThePhaseRunsFreeOrClimbsToItsPeakAndHolds) {
  // 355 + 5 reaches 360, which is stored as 0. The window word stays 0 since 355 lies outside 141
  // to 259.
  data::flo_14_pulse_phase(rdram) = 355;
  pulse();
  EXPECT_EQ(data::flo_14_pulse_phase(rdram), 0);
  EXPECT_EQ(data::flo_14_pulse_window(rdram), 0);
  // The window word from the phase before the step: 1 for 141 to 259.
  struct Window {
    int32_t phase, word;
  };
  // The phase before the step decides: 140 gives 0 although the phase is 145 afterwards, and 259
  // still gives 1.
  for (const Window w : {Window{140, 0}, Window{141, 1}, Window{259, 1}, Window{260, 0}}) {
    data::flo_14_pulse_phase(rdram) = w.phase;
    pulse();
    EXPECT_EQ(data::flo_14_pulse_window(rdram), w.word) << w.phase;
    EXPECT_EQ(data::flo_14_pulse_phase(rdram), w.phase + 5);
  }
  // Held: from 100 to -240 (100 - 360 + 20), up by 20 while below -90, then by 5 to 90.
  hold(true);
  // Free running stores 0 or 1 here, so a 5 that survives proves the held branch leaves the word
  // alone.
  data::flo_14_pulse_window(rdram) = 5;
  data::flo_14_pulse_phase(rdram) = 100;
  std::vector<int32_t> want;
  // The step is chosen from the phase before it: -100 is below -90 and still moves by 20, to -80,
  // after which the steps are 5.
  for (int32_t p = -240; p <= -80; p += 20)
    want.push_back(p);
  for (int32_t p = -75; p <= 90; p += 5)
    want.push_back(p);
  // Two more calls at the peak show that 90 is held and not passed.
  want.push_back(90);
  want.push_back(90);
  std::vector<int32_t> got;
  for (size_t i = 0; i < want.size(); ++i) {
    pulse();
    got.push_back(data::flo_14_pulse_phase(rdram));
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(data::flo_14_pulse_window(rdram), 5);  // not touched while held
}

TEST_F(Flo14Models, TheWobbleMatrixIsMultipliedInAndTheTimeRuns) {
  data::display_list_pool(rdram) = kPool;
  // Three matrices are already in use, so the new one must go to index 3 and the count must become
  // 4.
  data::matrix_slot_count(rdram) = 3;
  data::flo_14_wobble_time(rdram) = 12.0f;
  guest::call_pointer<void(int32_t)>(rdram, call::flo_14_build_wobble_gfx.address, 0);
  const float t = 12.0f;
  const auto s = [](float a) { return static_cast<float>(std::sin(static_cast<double>(a))); };
  const auto c = [](float a) { return static_cast<float>(std::cos(static_cast<double>(a))); };
  // The product and sum are done in double and narrowed once at the end; float arithmetic
  // throughout could differ in the last bit.
  const auto f = [](float v, double add) { return static_cast<float>(static_cast<double>(v) * 0.5 + add); };
  // Entries 0, 5 and 10 are the diagonal and have 1.0 added; the others in the upper 3 by 3 swing
  // about 0. The fourth row and column stay those of an identity matrix. Entry 0 is 0.5 sin(12 /
  // 11) + 1, about 1.44.
  const std::vector<float> want = {f(s(t / 11), 1.0),
                                   f(s(t / 12), 0),
                                   f(c(t / 13), 0),
                                   0.0f,
                                   f(s(t / 14), 0),
                                   f(s(1.0f + t / 7), 1.0),
                                   f(c(t / 15), 0),
                                   0.0f,
                                   f(s(t / 16), 0),
                                   f(c(t / 17), 0),
                                   f(s(t / 4 + 2.0f), 1.0),
                                   0.0f,
                                   0.0f,
                                   0.0f,
                                   0.0f,
                                   1.0f};
  EXPECT_EQ(converted, want);
  // The matrix array starts 0x11630 into the pool, with 64 bytes to a matrix, so index 3 is at
  // 0x803416F0.
  const addr_t slot = kPool + 0x11630 + 3 * 64;
  EXPECT_EQ(converted_to, slot);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  const Command m{guest::load<uint32_t>(rdram, kList), guest::load<uint32_t>(rdram, kList + 4)};
  const Command list{guest::load<uint32_t>(rdram, kList + 8), guest::load<uint32_t>(rdram, kList + 12)};
  // The matrix command must come before the list's, or the list would be drawn without the wobble.
  EXPECT_EQ(m, (Command{0xDA380001, slot}));
  EXPECT_EQ(list, (Command{0xDE000000, kCopyList0}));
  EXPECT_EQ(data::display_list_head(rdram), kList + 16);
  // The time moves on by 1 after its use: the matrix above was built from 12, not 13.
  EXPECT_EQ(data::flo_14_wobble_time(rdram), 13.0f);
}

TEST_F(Flo14Models, ThePartnersFlagsAreKeptWhileAPartnerIsOut) {
  const NpcRecord npc(rdram, kNpc);
  const ScriptInstance script(rdram, kScript);
  npc.flags() = 0x00A40001;
  // The 77 and the 9 are fillers: without a partner the first must survive, while the second must
  // be overwritten with 0.
  guest::store<int32_t>(rdram, data::kFieldContextWords, 77);
  script.localWords(14) = 9;
  player_stats(rdram).current_partner() = 0;
  EXPECT_EQ(run(call::flo_14_SaveNpcFlags.address), 2);
  EXPECT_EQ(script.localWords(14), 0);
  EXPECT_EQ(room0(), 77);  // left alone
  player_stats(rdram).current_partner() = 3;
  EXPECT_EQ(run(call::flo_14_SaveNpcFlags.address), 2);
  EXPECT_EQ(script.localWords(14), 1);
  EXPECT_EQ(room0(), 0x00A40001);
  // The flags are changed between saving and restoring, so the restore has something to undo. It
  // relies on the second save, which left local word 14 at 1 and the flags in room word 0, so the
  // order of these calls matters.
  npc.flags() = 0x5;
  player_stats(rdram).current_partner() = 0;  // not looked at
  EXPECT_EQ(run(call::flo_14_RestoreNpcFlags.address), 2);
  EXPECT_EQ(npc.flags(), 0x00A40001u);
}

}  // namespace
}  // namespace flo_14_deforming_models_test
}  // namespace game
