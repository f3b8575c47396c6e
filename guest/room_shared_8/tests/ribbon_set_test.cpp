// The ribbon set: every copy of its six functions registered at its address in its
// section with the size of its code and called through the lookup; the set found through
// shared variable 0, its hook, its points and angles and its data loads, and its render
// task's display list (nothing before the start; the preparation with its angle rework
// and the room's own curve sampler; the branch over the vertices, the vertices against a
// model of the ribbon's sides worked out with host trigonometry, the triangles) checked
// against values worked out from the set's rules. The hook's registration and the
// cartridge loads are recording stand-ins.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "data/room_shared_8.h"
#include "data/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_8/ribbon_set.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace ribbon_set_test {
namespace {

using guest::addr_t;

// The display list is written from kHead on, well away from the script's record and its argument
// words.
constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kHead = 0x80500000;
// The script word of the shared variable that publishes the set's address. The tests clear it and
// read it back through the interpreter's own accessors.
constexpr int32_t kSetVariable = -50000000;

// The two arguments of one registration. The defaulted comparison lets a whole vector of them be
// checked in one expectation, which covers the number of calls as well.
struct Hook {
  uint32_t update, draw;
  bool operator==(const Hook&) const = default;
};
std::vector<Hook> hooks;
// Takes the first two arguments from r4 and r5 and returns a value in r2, as the MIPS calling
// convention has it. The casts keep the low 32 bits, so the addresses compare equal to the plain
// constants.
void hook_stand_in(uint8_t*, recomp_context* ctx) {
  hooks.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5)});
  ctx->r2 = 3;
}
struct Load {
  uint32_t start, end, destination;
  bool operator==(const Load&) const = default;
};
std::vector<Load> loads;
// Records the range and the destination but copies nothing, so the tests can use made-up cartridge
// addresses.
void load_stand_in(uint8_t*, recomp_context* ctx) {
  loads.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6)});
  ctx->r2 = 0;
}

// Whether the section registers a function at the address.
bool registered(size_t section, addr_t address) {
  // The function table is searched by offset, so the section's own guest address is taken off the
  // address first.
  const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
  FuncEntry found{};
  return recomp::overlays::find_function_entry(recomp::overlays::section_position(section),
                                               address - range.guest_address, found);
}

class RibbonSetCopiesTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The vertices depend on sines and cosines, so the tables have to be in guest memory before a
    // ribbon is drawn.
    test_data::install_trigonometry_tables(rdram);
    hooks.clear();
    loads.clear();
    // From here on, calls to these two functions reach the recorders, so a test sees what was
    // asked for without a real hook or load.
    recomp::overlays::replace_function(call::render_hook_add_world.address, hook_stand_in);
    recomp::overlays::replace_function(call::load_rom_range.address, load_stand_in);
  }
  template <class Values>
  int32_t run(const guest::CopyRow<Values>& row, const std::vector<int32_t>& words) {
    // With no words nothing is stored, and the function is still handed a valid argument pointer.
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
  }
  // Resolved anew on every call, because each create may publish another block. The variable is
  // shared, so a script instance at address 0 is enough to reach it.
  addr_t block() const { return static_cast<addr_t>(evt_resolve_int(rdram, ScriptInstance(rdram, 0), kSetVariable)); }
  // The four records lie one after another, so ribbon r starts r record sizes into the block; r is
  // not checked here.
  RibbonRecord ribbon(int r) const {
    return RibbonRecord(rdram, block() + RibbonRecord::kSize * static_cast<addr_t>(r));
  }
  // Creates the set in the row's section.
  void create(size_t section) {
    // Only the creator of the wanted section is run. If the section has none, nothing is created
    // and block() keeps its earlier value. A failed ASSERT here leaves this helper only, and the
    // calling test goes on.
    const auto creators = guest::testing::bind_copy_sections<RibbonSetCopy>(kCreateRibbonSetCopies);
    for (const auto& row : kCreateRibbonSetCopies)
      if (row.section == section) {
        ASSERT_TRUE(guest::testing::expect_copy_entry<&CreateRibbonSet>(row, creators, kCreateRibbonSetSize));
        ASSERT_EQ(run(row, {}), kScriptDoneGoOn);
      }
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(RibbonSetCopiesTest, EachCreatorAllocatesTheSetPublishesItAndAddsItsRoomsHook) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : kCreateRibbonSetCopies) {
      const std::string where = "section " + std::to_string(row.section);
      hooks.clear();
      // Cleared first, so a non-zero block afterwards must have been published by this room's
      // creator and not by the one before.
      evt_store_int(rdram, ScriptInstance(rdram, 0), kSetVariable, 0);
      create(row.section);
      EXPECT_NE(block(), 0u) << where;
      EXPECT_EQ(guest::load<int32_t>(rdram, row.values.state_word), kRibbonsCreated) << where;
      // Exactly one hook is expected, with no update function (0) and the room's draw function.
      EXPECT_EQ(hooks, (std::vector<Hook>{{0, row.values.queue_draw}})) << where;
      // The hook's draw function is its room's own.
      EXPECT_TRUE(registered(row.section, row.values.queue_draw)) << where;
      // The block holds the four records: a write to the last word of ribbon 3 stays in it.
      const addr_t other = call::game_alloc(rdram, 16);
      EXPECT_GE(other, block() + 4 * RibbonRecord::kSize) << where;
    }
  });
}

TEST_F(RibbonSetCopiesTest, PointsAndAnglesGoIntoTheNamedRibbonAndNothingElse) {
  EXPECT_CHILD_OK([&] {
    const auto points = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSetRibbonPointCopies);
    const auto angles = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSetRibbonAngleCopies);
    const auto noops = guest::testing::bind_copy_sections<guest::NoCopyValues>(kRibbonNoOpCopies);
    // The tables are walked by a common index, so row i of each must belong to the same room; the
    // ASSERT below checks this for points and angles.
    for (size_t i = 0; i < 2; ++i) {
      const auto& point = kSetRibbonPointCopies[i];
      const auto& angle = kSetRibbonAngleCopies[i];
      const auto& noop = kRibbonNoOpCopies[i];
      ASSERT_EQ(point.section, angle.section);
      const std::string where = "section " + std::to_string(point.section);
      create(point.section);
      const addr_t set = block();
      // Filled after the creation, so anything the creator wrote is covered and only the calls
      // below can change a word.
      for (addr_t a = 0; a < 4 * RibbonRecord::kSize; a += 4)
        guest::store<uint32_t>(rdram, set + a, 0x5A5A5A5A);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetRibbonPoint>(point, points, kSetRibbonPointSize));
      // Ribbon 2, point 8, the last of its nine. 16777217 is one more than 2^24 and has no exact
      // float, so z is expected as 16777216.
      EXPECT_EQ(run(point, {2, 8, -10, 20, 16777217}), kScriptDoneGoOn) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetRibbonAngle>(angle, angles, kSetRibbonAngleSize));
      // Ribbon 1, angle 3. The third and fourth words are not stored anywhere; 777 and -777 would
      // show up as stray writes if they were.
      EXPECT_EQ(run(angle, {1, 3, 777, -777, 350}), kScriptDoneGoOn) << where;
      // Outside the set: nothing written.
      EXPECT_EQ(run(point, {4, 0, 1, 2, 3}), kScriptDoneGoOn) << where;
      // Point 9 is one past the last, and its place would be the start of the angles, so a missing
      // bound would corrupt angle 0 of ribbon 0.
      EXPECT_EQ(run(point, {0, 9, 1, 2, 3}), kScriptDoneGoOn) << where;
      // Ribbon -1 would lie before the block, so the lower bound matters as much as the upper one.
      EXPECT_EQ(run(angle, {-1, 0, 0, 0, 5}), kScriptDoneGoOn) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RibbonNoOp>(noop, noops, kRibbonNoOpSize));
      // Given words that would name a ribbon and a point, it must still leave the whole set as it
      // was.
      EXPECT_EQ(run(noop, {1, 2, 3, 4, 5}), kScriptDoneGoOn) << where;
      for (addr_t a = 0; a < 4 * RibbonRecord::kSize; a += 4) {
        // A point is three floats, 12 bytes, so point 8 starts at 96. Nine points take 108 bytes,
        // 0x6C, which is where the angles begin.
        const addr_t point_x = set + 2 * RibbonRecord::kSize + 12 * 8;
        // Angles are single floats, so angle 3 lies 12 bytes into the array.
        const addr_t angle_3 = set + RibbonRecord::kSize + 0x6C + 12;
        const uint32_t got = guest::load<uint32_t>(rdram, set + a);
        if (set + a == point_x)
          EXPECT_EQ(std::bit_cast<float>(got), -10.0f) << where;
        else if (set + a == point_x + 4)
          EXPECT_EQ(std::bit_cast<float>(got), 20.0f) << where;
        else if (set + a == point_x + 8)
          EXPECT_EQ(std::bit_cast<float>(got), 16777216.0f) << where;
        else if (set + a == angle_3)
          EXPECT_EQ(std::bit_cast<float>(got), 350.0f) << where;
        else
          EXPECT_EQ(got, 0x5A5A5A5Au) << where << " +" << a;
      }
    }
  });
}

TEST_F(RibbonSetCopiesTest, EachLoaderCopiesItsRoomsRangeIntoTheSlotsBuffer) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<RibbonDataCopy>(kLoadRibbonDataCopies);
    // Listed in slot order: the slot number alone chooses the destination.
    const std::array<uint32_t, 4> kBuffers = {data::kBackgroundImage, data::ribbon_data_buffer_1,
                                              data::ribbon_data_buffer_2, data::ribbon_data_buffer_3};
    for (const auto& row : kLoadRibbonDataCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&LoadRibbonData>(row, sections, kLoadRibbonDataSize));
      // Table entries are 12 bytes apart, and only the start and end words are filled in. Every
      // entry gets a different range, so a load shows which entry it came from.
      for (addr_t i = 0; i < 4; ++i) {
        guest::store<uint32_t>(rdram, row.values.range_table + 12 * i, 0x01000000 + 0x1000 * i);
        guest::store<uint32_t>(rdram, row.values.range_table + 12 * i + 4, 0x01000800 + 0x1000 * i);
      }
      // Slots 4 and 5 have no buffer and must load nothing.
      for (int32_t slot = 0; slot < 6; ++slot) {
        loads.clear();
        // The entry runs against the slot, so the two never agree and swapping them would show.
        // For slots 4 and 5 it is still a valid entry (3 and 2), which leaves the slot as the only
        // reason for not loading.
        EXPECT_EQ(run(row, {slot, 3 - slot % 4}), kScriptDoneGoOn);
        if (slot >= 4) {
          EXPECT_TRUE(loads.empty()) << row.section << " slot " << slot;
          continue;
        }
        // For slot 1 this is entry 2: the range 0x01002000 to 0x01002800, expected in the second
        // buffer.
        const uint32_t entry = static_cast<uint32_t>(3 - slot);
        EXPECT_EQ(loads, (std::vector<Load>{{0x01000000 + 0x1000 * entry, 0x01000800 + 0x1000 * entry,
                                             kBuffers[static_cast<size_t>(slot)]}}))
            << row.section << " slot " << slot;
      }
    }
  });
}

// One vertex as the model of the ribbon's side gives it.
struct SideVertex {
  // The model works in doubles and drops no fraction, so the rounding of the drawn vertices has to
  // be allowed for where the two are compared.
  double x, y, z;
  int32_t s, t, i;
};

// The angle at sample i of n over angles a (count m), as the draw interpolates them.
double model_angle(const std::vector<double>& a, int32_t i, int32_t n) {
  // With n = 3 m, as the ribbons have it, t is i / 3: sample 4 lies a third of the way from angle
  // 1 to angle 2.
  const auto m = static_cast<int32_t>(a.size());
  const double t = static_cast<double>(i) * m / n;
  const auto k = static_cast<int32_t>(t);
  // The last angle has no successor, so it is held: with n = 3 m that covers the last three
  // samples.
  if (k + 1 >= m)
    return a[static_cast<size_t>(m - 1)];
  // The next angle is shifted by a full turn where that makes the way shorter: from 350 to 10 the
  // difference is -340, so 10 becomes 370 and a third of the way is about 356.7.
  double b = a[static_cast<size_t>(k) + 1];
  if (b - a[static_cast<size_t>(k)] > 180)
    b -= 360;
  // This sees the value the first test may have changed. A difference of 340 has become -20 by
  // now, so it is not shifted back.
  if (b - a[static_cast<size_t>(k)] < -180)
    b += 360;
  return a[static_cast<size_t>(k)] + (b - a[static_cast<size_t>(k)]) * (t - k);
}

TEST_F(RibbonSetCopiesTest, EachDrawPreparesOnceAfterTheStartThenWritesTheRibbonsEveryFrame) {
  EXPECT_CHILD_OK([&] {
    const auto draws = guest::testing::bind_copy_sections<RibbonDrawCopy>(kDrawRibbonsCopies);
    // The control points each ribbon uses; the records have room for nine, so only ribbon 0 is
    // full.
    constexpr std::array<int32_t, 4> kCounts = {9, 7, 7, 5};
    constexpr std::array<float, 4> kWidths = {10.0f, 8.0f, 8.0f, 8.0f};
    for (const auto& row : kDrawRibbonsCopies) {
      const std::string where = "section " + std::to_string(row.section);
      // A new set for every room, so no sampled points or reworked angles are carried over from
      // the room before.
      create(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&draw_ribbons>(row, draws, kDrawRibbonsSize));
      // The room's sampler is registered beside it.
      EXPECT_TRUE(registered(row.section, row.values.sample_path)) << where;
      // An offset of 5 that differs from the other terms makes it visible which angles receive it
      // and which do not.
      guest::store<double>(rdram, row.values.angle_offset, 5.0);
      guest::store<int32_t>(rdram, row.values.state_word, kRibbonsCreated);
      for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 9; ++j) {
          // All nine places are filled even where a ribbon uses fewer. The points run along x in
          // steps of 10, y tells the ribbons apart and z stays constant, so a sample from the
          // wrong ribbon or one past the count would stand out.
          const RibbonRecord rib = ribbon(r);
          rib.control(3 * j) = 10.0f * static_cast<float>(j);
          rib.control(3 * j + 1) = 100.0f * static_cast<float>(r);
          rib.control(3 * j + 2) = -20.0f;
          rib.control_angle(j) = 0.0f;
        }
      // Ribbon 1: neighbouring 350 and 10 meet the short way.
      ribbon(1).control_angle(0) = 350.0f;
      ribbon(1).control_angle(1) = 10.0f;
      ribbon(1).control_angle(2) = 30.0f;
      data::display_list_head(rdram) = kHead;
      // Drawn once while the set is merely created: the list's head must not move.
      guest::call_copy<&draw_ribbons>(rdram, row.address, 0);
      EXPECT_EQ(data::display_list_head(rdram), kHead) << where << ": nothing before the start";
      // The start state asks for the preparation; the draw then moves the state on to running,
      // which keeps the preparation from happening again.
      guest::store<int32_t>(rdram, row.values.state_word, kRibbonsStart);
      guest::call_copy<&draw_ribbons>(rdram, row.address, 0);
      EXPECT_EQ(guest::load<int32_t>(rdram, row.values.state_word), kRibbonsRunning) << where;
      // The angles reworked once: (a + b) / 2 + 5, the last a quarter turn on.
      EXPECT_FLOAT_EQ(ribbon(1).control_angle(0), 365.0f) << where;  // 350 and 370
      // (10 + 30) / 2 + 5. Each angle is averaged with its neighbour's value from before the
      // rework: angle 0 above used the old 10, not this 25.
      EXPECT_FLOAT_EQ(ribbon(1).control_angle(1), 25.0f) << where;
      // (30 + 0) / 2 + 5.
      EXPECT_FLOAT_EQ(ribbon(1).control_angle(2), 20.0f) << where;
      // The last angle has no neighbour to average with: it becomes 0 + 90, and the offset of 5 is
      // not added.
      EXPECT_FLOAT_EQ(ribbon(0).control_angle(8), 90.0f) << where;
      EXPECT_FLOAT_EQ(ribbon(3).control_angle(4), 90.0f) << where;
      EXPECT_FLOAT_EQ(ribbon(3).control_angle(5), 0.0f) << where;  // past its count
      // Walk the list.
      addr_t at = kHead;
      // Reads one command of two words and steps past it. It shares `at` with the code below,
      // which also moves it directly to jump over the vertices.
      auto next = [&] {
        const std::pair<uint32_t, uint32_t> c = {guest::load<uint32_t>(rdram, at),
                                                 guest::load<uint32_t>(rdram, at + 4)};
        at += 8;
        return c;
      };
      EXPECT_EQ(next(), std::make_pair(0xE7000000u, 0u)) << where;
      // The second word is the room's own setup list, so each copy must refer to its own data.
      EXPECT_EQ(next(), std::make_pair(0xDE000000u, row.values.setup_list)) << where;
      for (int r = 0; r < 4; ++r) {
        const RibbonRecord rib = ribbon(r);
        const std::string which = where + " ribbon " + std::to_string(r);
        // The test never writes the count or the half width, so both must come from the code under
        // test.
        EXPECT_EQ(rib.control_count(), kCounts[static_cast<size_t>(r)]) << which;
        EXPECT_EQ(rib.half_width(), kWidths[static_cast<size_t>(r)]) << which;
        // Taken from the record and checked before it is used to walk the list: 27, 21, 21 and 15
        // samples.
        const int32_t n = rib.sample_count();
        // 3 x count samples, from the first control point to the last.
        EXPECT_EQ(n, 3 * kCounts[static_cast<size_t>(r)]) << which;
        EXPECT_NEAR(rib.sample(0), 0.0f, 1.0 / 64) << which;
        // Samples are stored as x, y, z in a row, so index 3 * (n - 1) is the last x: 80 for
        // ribbon 0 and 40 for ribbon 3.
        EXPECT_NEAR(rib.sample(3 * (n - 1)), 10.0f * static_cast<float>(kCounts[static_cast<size_t>(r)] - 1), 1.0 / 64)
            << which;
        // Worked out before next() moves on: the vertices follow directly after the 8 bytes of the
        // branch.
        const addr_t vertices = at + 8;
        // The vertices lie inside the list itself, so the branch must lead past all of them or
        // they would be read as commands. Two vertices of 16 bytes per sample make 27 * 32 = 864
        // bytes for ribbon 0.
        EXPECT_EQ(next(), std::make_pair(0xDE010000u, vertices + 32 * static_cast<addr_t>(n))) << which;
        // The model starts from the reworked angles in the record, whose values were checked in
        // part above.
        std::vector<double> angles;
        for (int j = 0; j < rib.control_count(); ++j)
          angles.push_back(rib.control_angle(j));
        for (int32_t i = 0; i < n; ++i) {
          const double theta = model_angle(angles, i, n) * std::numbers::pi / 180.0;
          const double w = kWidths[static_cast<size_t>(r)];
          // The middle of the ribbon is taken from the stored samples, so this loop tests the
          // widening into two sides and not the curve itself.
          const double x = rib.sample(3 * i), y = rib.sample(3 * i + 1), z = rib.sample(3 * i + 2);
          // The two sides lie a half width either way from the middle, at right angles to the
          // direction (cos, sin). At 0 degrees the first side is at y - w, at 90 degrees at x + w.
          // t is 0 along one side and 1024 along the other, and s grows by 320 per sample.
          const SideVertex want[2] = {{x + std::sin(theta) * w, y - std::cos(theta) * w, z, 320 * i, 0, i},
                                      {x - std::sin(theta) * w, y + std::cos(theta) * w, z, 320 * i, 1024, i}};
          for (int side = 0; side < 2; ++side) {
            const ListVertex v(rdram, vertices + 32 * static_cast<addr_t>(i) + 16 * static_cast<addr_t>(side));
            const std::string vertex = which + " sample " + std::to_string(i) + " side " + std::to_string(side);
            // The tolerance of just over one unit allows for the fraction dropped in the stored
            // coordinate and for small differences between the guest's tables and the host's
            // functions.
            EXPECT_NEAR(v.x(), want[side].x, 1.01) << vertex;
            EXPECT_NEAR(v.y(), want[side].y, 1.01) << vertex;
            // No trigonometry enters z, so it can be compared exactly, with the fraction cut off
            // towards zero.
            EXPECT_EQ(v.z(), static_cast<int16_t>(std::trunc(want[side].z))) << vertex;
            EXPECT_EQ(v.s(), static_cast<int16_t>(want[side].s)) << vertex;
            EXPECT_EQ(v.t(), want[side].t) << vertex;
            // The colours keep only their low byte and so wrap along the ribbon: at sample 6 the
            // first is 300 - 256 = 44.
            EXPECT_EQ(v.colour(0), static_cast<uint8_t>(50 * i)) << vertex;
            EXPECT_EQ(v.colour(1), static_cast<uint8_t>(120 * i)) << vertex;
            EXPECT_EQ(v.colour(2), static_cast<uint8_t>(30 * i)) << vertex;
          }
        }
        at = vertices + 32 * static_cast<addr_t>(n);
        // Neighbouring samples form one piece of the strip, so n samples need n - 1 pairs of
        // commands, 26 for ribbon 0. The vertex address moves on by one sample, 32 bytes, so each
        // piece shares two vertices with the one before.
        for (int32_t k = 0; k + 1 < n; ++k) {
          EXPECT_EQ(next(), std::make_pair(0x01004008u, vertices + 32 * static_cast<addr_t>(k))) << which;
          EXPECT_EQ(next(), std::make_pair(0x06020004u, 0x00020406u)) << which;
        }
      }
      EXPECT_EQ(next(), std::make_pair(0xE7000000u, 0u)) << where;
      // The head must stand exactly behind the last command read, so nothing more was appended.
      EXPECT_EQ(data::display_list_head(rdram), at) << where;
      // The next frame draws again without preparing: the angles stay.
      data::display_list_head(rdram) = kHead;
      guest::call_copy<&draw_ribbons>(rdram, row.address, 0);
      // With the head put back to the same start, ending at the same address means a list of the
      // same length.
      EXPECT_EQ(data::display_list_head(rdram), at) << where;
      // A second rework would have turned 365 and 25 (taken as 385) into 375 + 5 = 380.
      EXPECT_FLOAT_EQ(ribbon(1).control_angle(0), 365.0f) << where;
    }
  });
}

}  // namespace
}  // namespace ribbon_set_test
}  // namespace game
