// The texture-pan scrollers: every copy registered at its address in its section and
// reached through the lookup with its section resident, the counts of the copies held
// to the data, and both bodies against a small model of the channels written here.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

#include "entities_models/model_colors.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_1/tex_pan_scroll.h"
#include "script_interpreter/native.h"

namespace game {
namespace tex_pan_scroll_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80300000;
constexpr addr_t kRoomAddress = 0x80240000;  // where every room overlay loads

// The address of a family's (first) copy in a section.
addr_t copy_in(Rows rows, size_t section) {
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.section == section; });
  EXPECT_NE(row, rows.end()) << section;
  return row->address;
}

// The channels as the game runs them, apart from the code: four offsets, their
// speeds and intervals, and the call counters of the stepping scroller.
struct Channels {
  int32_t unit = 0;
  std::array<int32_t, 4> speed{}, interval{}, offset{};
  std::array<int32_t, 4> counter{};

  static int32_t fold(int64_t sum) {
    auto offset = static_cast<int32_t>(static_cast<uint32_t>(sum));
    if (offset < 0)
      return offset + 0x20000;
    return offset > 0x20000 ? offset - 0x20000 : offset;
  }
  void call(bool every_step, bool initial) {
    if (initial)
      counter = {};
    for (int c = 0; c < 4; ++c) {
      if (every_step || counter[c] == 0)
        offset[c] = fold(int64_t{offset[c]} + speed[c]);
    }
    if (every_step)
      return;
    for (int c = 0; c < 4; ++c) {
      counter[c] += 1;
      if (counter[c] >= interval[c])
        counter[c] = 0;
    }
  }
};

class TexPanScroll : public guest::testing::GuestTest {
 protected:
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }

  void preset(const Channels& model) {
    for (addr_t a = 0; a < ScriptInstance::kSize; a += 4)
      guest::store<uint32_t>(rdram, kScript + a, 0xDEADBEEF);
    script().localWords(0) = model.unit;
    for (int c = 0; c < 4; ++c) {
      script().localWords(1 + c) = model.speed[c];
      script().localWords(5 + c) = model.interval[c];
      script().localWords(9 + c) = model.offset[c];
    }
    for (int32_t unit = 0; unit < kTexturePanUnits; ++unit) {
      data::texture_pan_u0(rdram, unit) = -1;
      data::texture_pan_v0(rdram, unit) = -1;
      data::texture_pan_u1(rdram, unit) = -1;
      data::texture_pan_v1(rdram, unit) = -1;
    }
  }

  // Calls the copy at `address` through the lookup, as a script's call command does.
  int32_t call(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }

  void expect_unit(const Channels& model, const std::string& where) {
    const std::array<int32_t, 4> written = {
        data::texture_pan_u0(rdram, model.unit), data::texture_pan_v0(rdram, model.unit),
        data::texture_pan_u1(rdram, model.unit), data::texture_pan_v1(rdram, model.unit)};
    EXPECT_EQ(written, model.offset) << where;
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(script().localWords(9 + c).get(), model.offset[c]) << where << " channel " << c;
  }

  static std::map<size_t, addr_t> bind(Rows rows) { return guest::testing::bind_copy_sections(rows); }
  static void make_resident(size_t section, addr_t address) { guest::testing::make_section_resident(section, address); }
};

// Each copy of both families: its entry is the family's one body with the address of
// its own row as its word and the family's size as its size, and called through the
// lookup with its section resident it behaves as its family does (the stepping scroller
// holds a channel with interval 2 on the second call, the other steps it).
TEST_F(TexPanScroll, EveryCopyIsItsFamilysBodyAtItsAddressInItsSection) {
  struct Family {
    Rows rows;
    recomp_func_t* entry;
    uint32_t size;
    bool every_step;
  };
  const Family families[] = {
      {kScrollTexPanOffsetsCopies, &guest::copy_entry<&ScrollTexPanOffsets>, kScrollTexPanOffsetsSize, false},
      {kScrollTexPanOffsetsEveryStepCopies, &guest::copy_entry<&ScrollTexPanOffsetsEveryStep>,
       kScrollTexPanOffsetsEveryStepSize, true},
  };
  EXPECT_CHILD_OK([&] {
    size_t checked = 0;
    for (const Family& family : families) {
      const std::map<size_t, addr_t> addresses = bind(family.rows);
      for (const auto& row : family.rows) {
        const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        ASSERT_TRUE(guest::testing::expect_copy_entry(family.entry, row, addresses, family.size));
        Channels model;
        model.unit = static_cast<int32_t>(checked % kTexturePanUnits);
        model.speed = {0x100, -0x200, 0x300, 0x1000};
        model.interval = {1, 2, 3, 0};
        model.offset = {0x1000, 0x100, 0x1FF00, 0x1F800};
        preset(model);
        for (bool initial : {true, false}) {
          EXPECT_EQ(call(row.address, initial), kScriptBlocked) << where;
          model.call(family.every_step, initial);
          expect_unit(model, where);
        }
        ++checked;
      }
    }
    EXPECT_EQ(checked, 224u);
  });
}

// A copy at one address is the resident section's: loading another section that has a
// copy of the same family there gives the lookup that copy's word.
TEST_F(TexPanScroll, TheResidentSectionsCopyAnswersAtASharedAddress) {
  EXPECT_CHILD_OK([&] {
    bind(kScrollTexPanOffsetsEveryStepCopies);
    const Rows rows = kScrollTexPanOffsetsEveryStepCopies;
    ASSERT_EQ(copy_in(rows, 312), copy_in(rows, 313));
    for (size_t section : {312u, 313u, 312u}) {
      make_resident(section, kRoomAddress);
      get_function(static_cast<int32_t>(copy_in(rows, section)));
      const uintptr_t word = recomp::overlays::take_lookup_data();
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.section == section; });
      EXPECT_EQ(word, reinterpret_cast<uintptr_t>(&row->values)) << section;
    }
  });
}

// Both bodies against the model over many calls with drawn speeds, intervals, presets
// and units, the command restarted now and then.
TEST_F(TexPanScroll, BothScrollersFollowTheModelOfTheirChannels) {
  EXPECT_CHILD_OK([&] {
    bind(kScrollTexPanOffsetsCopies);
    bind(kScrollTexPanOffsetsEveryStepCopies);
    make_resident(312, kRoomAddress);
    const addr_t stepping = copy_in(kScrollTexPanOffsetsCopies, 312);
    const addr_t every_call = copy_in(kScrollTexPanOffsetsEveryStepCopies, 312);
    std::mt19937 random(63);
    std::uniform_int_distribution<int32_t> speed(-0x30000, 0x30000), interval(-2, 6), offset(-0x1000, 0x22000),
        unit(0, kTexturePanUnits - 1), restart(0, 9);
    for (const auto& [address, every_step] : {std::pair{stepping, false}, std::pair{every_call, true}}) {
      for (int round = 0; round < 20; ++round) {
        Channels model;
        model.unit = unit(random);
        for (int c = 0; c < 4; ++c) {
          model.speed[c] = speed(random);
          model.interval[c] = interval(random);
          model.offset[c] = offset(random);
        }
        preset(model);
        for (int n = 0; n < 30; ++n) {
          const bool initial = n == 0 || restart(random) == 0;
          ASSERT_EQ(call(address, initial), kScriptBlocked);
          model.call(every_step, initial);
          expect_unit(model, "round " + std::to_string(round) + " call " + std::to_string(n));
          if (!every_step) {
            for (int c = 0; c < 4; ++c)
              EXPECT_EQ(static_cast<int32_t>(script().scratch(c).get()), model.counter[c]);
          }
        }
      }
    }
  });
}

// The edge cases of the scrolling, on the stepping scroller's copy in room 312.
TEST_F(TexPanScroll, OffsetsFoldOnceAndIntervalsPaceEachChannel) {
  EXPECT_CHILD_OK([&] {
    bind(kScrollTexPanOffsetsCopies);
    make_resident(312, kRoomAddress);
    const addr_t stepping = copy_in(kScrollTexPanOffsetsCopies, 312);
    struct Case {
      int32_t offset, speed;
      std::vector<int32_t> written;  // channel 0 after each call, interval 1
    };
    const Case cases[] = {
        {0x1F000, 0x1000, {0x20000, 0x1000}},
        {0, -0x100, {0x1FF00}},
        {0, 0x30000, {0x10000, 0x20000, 0x30000}},
        {0x5000, 0, {0x5000, 0x5000}},
    };
    for (const Case& c : cases) {
      Channels model;
      model.speed[0] = c.speed;
      model.offset[0] = c.offset;
      preset(model);
      for (size_t n = 0; n < c.written.size(); ++n) {
        call(stepping, n == 0);
        EXPECT_EQ(data::texture_pan_u0(rdram, 0).get(), c.written[n]) << c.offset << " + " << c.speed << " call " << n;
      }
    }
    // Intervals 1 to 4: over 12 calls the channels step 12, 6, 4 and 3 times.
    Channels model;
    model.speed = {1, 1, 1, 1};
    model.interval = {1, 2, 3, 4};
    preset(model);
    for (int n = 0; n < 12; ++n)
      call(stepping, n == 0);
    const int32_t steps[] = {12, 6, 4, 3};
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(script().localWords(9 + c).get(), steps[c]) << "channel " << c;
  });
}

// A unit past the 16 there are is not written; the offsets still step.
TEST_F(TexPanScroll, AUnitOutsideTheTablesWritesNothing) {
  EXPECT_CHILD_OK([&] {
    bind(kScrollTexPanOffsetsEveryStepCopies);
    make_resident(312, kRoomAddress);
    for (int32_t unit : {16, -1}) {
      Channels model;
      model.unit = unit;
      model.speed = {0x10, 0x20, 0x30, 0x40};
      preset(model);
      const uint32_t after = guest::load<uint32_t>(rdram, data::texture_pan_v1.address + 4 * kTexturePanUnits);
      const uint32_t before = guest::load<uint32_t>(rdram, data::texture_pan_u0.address - 4);
      EXPECT_EQ(call(copy_in(kScrollTexPanOffsetsEveryStepCopies, 312), true), kScriptBlocked);
      for (int32_t u = 0; u < kTexturePanUnits; ++u)
        EXPECT_EQ(data::texture_pan_u0(rdram, u).get(), -1) << unit;
      EXPECT_EQ(guest::load<uint32_t>(rdram, data::texture_pan_v1.address + 4 * kTexturePanUnits), after);
      EXPECT_EQ(guest::load<uint32_t>(rdram, data::texture_pan_u0.address - 4), before);
      EXPECT_EQ(script().localWords(12).get(), 0x40);
    }
  });
}

// The build's count check on altered copies of the real data: a copy missing, one moved
// to another address, one placed twice; each names the statement it breaks.
TEST(TexPanCopyCounts, AChangedDataSetFailsTheCheck) {
  const Rows rows = kScrollTexPanOffsetsCopies;
  const std::span<const guest::CopyCount> counts = kScrollTexPanOffsetsCounts;
  EXPECT_TRUE(guest::copy_counts_agree(rows, counts));
  EXPECT_TRUE(guest::copy_count_errors("ScrollTexPanOffsets", rows, counts).empty());

  std::vector<guest::CopyRow<guest::NoCopyValues>> missing(rows.begin() + 1, rows.end());
  auto moved = std::vector(rows.begin(), rows.end());
  moved[3].address = 0x80240124;  // section 307's copy, listed at 0x80240404
  auto twice = std::vector(rows.begin(), rows.end());
  twice.push_back(twice.back());
  struct Case {
    const char* what;
    std::vector<guest::CopyRow<guest::NoCopyValues>> rows;
    std::vector<std::string> broken;
  };
  const Case cases[] = {
      {"missing", missing, {"\"112 copies\"", "\"110 sections hold a copy\"", "\"3 copies in sections 178 to 219\""}},
      {"moved", moved, {"\"60 copies at 0x80240124\"", "\"16 copies at 0x80240404\""}},
      {"twice",
       twice,
       {"\"112 copies\"", "\"109 copies in sections 306 to 686\"", "\"16 copies at 0x80240404\"",
        "two copies at one place"}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(guest::copy_counts_agree(Rows(c.rows), counts)) << c.what;
    const std::vector<std::string> errors = guest::copy_count_errors("ScrollTexPanOffsets", Rows(c.rows), counts);
    ASSERT_EQ(errors.size(), c.broken.size()) << c.what << ": " << (errors.empty() ? "" : errors.front());
    for (size_t i = 0; i < errors.size(); ++i)
      EXPECT_NE(errors[i].find(c.broken[i]), std::string::npos) << c.what << ": " << errors[i];
  }
}

}  // namespace
}  // namespace tex_pan_scroll_test
}  // namespace game
