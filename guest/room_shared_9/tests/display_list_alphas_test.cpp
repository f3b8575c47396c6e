// Display-list alpha routines: every copy reached through the lookup with its room
// resident appends its two commands with the low byte of its own room word; the fades
// step frame by frame against the phases' lengths and append their four commands.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "game_data/display_list.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/display_list_alphas.h"

namespace game {
namespace display_list_alphas_test {
namespace {

using guest::addr_t;
using Words = std::vector<uint32_t>;

constexpr addr_t kList = 0x80500000;

class DisplayListAlphas : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    data::display_list_head(rdram) = kList;
  }
  // The words appended since the head was set to kList.
  Words appended() {
    Words words;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 4)
      words.push_back(guest::load<uint32_t>(rdram, at));
    return words;
  }
  template <class Values>
  std::map<size_t, addr_t> bind(std::span<const guest::CopyRow<Values>> rows) {
    return guest::testing::bind_copy_sections(rows);
  }
  // Each copy of one routine: its two commands, with the low byte of its room's word.
  template <auto Body>
  void expect_copies(std::span<const guest::CopyRow<PrimAlphaCopy>> rows, uint32_t combine_high, uint32_t combine_low) {
    const std::map<size_t, addr_t> addresses = bind(rows);
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, addresses)) << where;
      for (const uint32_t word : {0x1FFu, 0x12345640u}) {
        guest::store<uint32_t>(rdram, row.values.alpha_word, word);
        data::display_list_head(rdram) = kList;
        guest::call_copy<Body>(rdram, row.address);
        EXPECT_EQ(appended(), (Words{combine_high, combine_low, 0xFA000000, word & 0xFF})) << where;
      }
    }
  }
};

// Each copy of each routine, with its room's word holding 0x1FF: only the low byte
// reaches the primitive colour, as the whole second word (black with that alpha).
TEST_F(DisplayListAlphas, EveryCopyAppendsItsCombinerAndTheLowByteOfItsRoomsWord) {
  EXPECT_CHILD_OK([&] {
    expect_copies<&dl_prim_alpha_combine_a>(kPrimAlphaCombineACopies, 0xFC124624, 0xFF8FFFFF);
    expect_copies<&dl_prim_alpha_combine_b>(kPrimAlphaCombineBCopies, 0xFC121624, 0xFF2FFFFF);
    expect_copies<&dl_prim_alpha_combine_c>(kPrimAlphaCombineCCopies, 0xFCFFC7FF, 0xFF8F7FBF);
    // The shared form reads the byte its room's script writes.
    const auto shared = bind(std::span<const guest::CopyRow<guest::NoCopyValues>>(kPrimAlphaCombineBSharedCopies));
    for (const auto& row : kPrimAlphaCombineBSharedCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&dl_prim_alpha_combine_b_shared>(row, shared));
      guest::store<uint16_t>(rdram, 0x802D9D72, 0x0177);
      data::display_list_head(rdram) = kList;
      guest::call_copy<&dl_prim_alpha_combine_b_shared>(rdram, row.address);
      EXPECT_EQ(appended(), (Words{0xFC121624, 0xFF2FFFFF, 0xFA000000, 0x77}));
    }
  });
}

// A fade from its start: alpha 0 on the first call, 25 rises of 10 and the clamp to 255,
// the hold for its frames and one more call, then the fall by its step until below 0,
// after which it rests (and still appends its commands, with alpha 0). Every call
// appends the two-cycle mode, the alpha, the combiner and the render mode.
TEST_F(DisplayListAlphas, EachFadeRunsItsPhasesForTheirCallsAndAppendsItsFourCommands) {
  EXPECT_CHILD_OK([&] {
    struct Fade {
      std::span<const guest::CopyRow<DlFadeCopy>> rows;
      bool hold50;
      int hold_calls, fall_calls;
    };
    for (const Fade& fade : {Fade{kDlFadeHold50Copies, true, 51, 37}, Fade{kDlFadeHold20Copies, false, 21, 26}}) {
      const std::map<size_t, addr_t> addresses = bind(fade.rows);
      for (const auto& row : fade.rows) {
        const std::string where = "section " + std::to_string(row.section);
        if (fade.hold50)
          ASSERT_TRUE(guest::testing::expect_copy_entry<&fade_step_and_set_dl_hold50>(row, addresses)) << where;
        else
          ASSERT_TRUE(guest::testing::expect_copy_entry<&fade_step_and_set_dl_hold20>(row, addresses)) << where;
        const DlFadeRecord record(rdram, row.values.fade);
        record.state() = 1;
        record.alpha() = 99;
        std::map<int32_t, int> calls_in;  // calls that ended in each state
        std::vector<int32_t> alphas;
        for (int call = 0; call < 1 + 26 + fade.hold_calls + fade.fall_calls + 3; ++call) {
          data::display_list_head(rdram) = kList;
          if (fade.hold50)
            guest::call_copy<&fade_step_and_set_dl_hold50>(rdram, row.address);
          else
            guest::call_copy<&fade_step_and_set_dl_hold20>(rdram, row.address);
          calls_in[record.state()]++;
          alphas.push_back(record.alpha());
          ASSERT_EQ(appended(), (Words{0xE3000A01, 0x00100000, 0xFA000000, static_cast<uint32_t>(record.alpha() & 0xFF),
                                       0xFC12160A, 0xFFFFFFF8, 0xE200001C, 0xC8104DD8}))
              << where << " call " << call;
        }
        EXPECT_EQ(alphas[0], 0) << where;
        EXPECT_EQ(alphas[25], 250) << where;
        EXPECT_EQ(alphas[26], 255) << where;
        EXPECT_EQ(calls_in[kDlFadeIn], 26) << where;  // the start's call and 25 rises
        EXPECT_EQ(calls_in[kDlFadeHolding], fade.hold_calls) << where;
        EXPECT_EQ(calls_in[kDlFadeOut], fade.fall_calls) << where;
        EXPECT_EQ(alphas.back(), 0) << where;
        EXPECT_EQ(record.state(), kDlFadeResting) << where;
        // A restart while it rests begins again from alpha 0.
        record.state() = kDlFadeStart;
        data::display_list_head(rdram) = kList;
        fade.hold50 ? fade_step_and_set_dl_hold50(rdram, row.values) : fade_step_and_set_dl_hold20(rdram, row.values);
        EXPECT_EQ(record.alpha(), 0) << where;
        EXPECT_EQ(record.state(), kDlFadeIn) << where;
      }
    }
  });
}

}  // namespace
}  // namespace display_list_alphas_test
}  // namespace game
