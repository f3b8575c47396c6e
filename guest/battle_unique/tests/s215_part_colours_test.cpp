// Battle area s215's colour cycles and small script functions with the area resident: the
// image-effect calls of the cycles decoded (the colour list set up, then 20 entries on ten
// components a frame) with their colours worked from the sines, and the small functions'
// values stored into the script's variables, at every copy.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "area_fixture.h"
#include "battle_unique/s215_effects.h"
#include "battle_unique/s215_part_colours.h"
#include "calls/battle_unique.h"
#include "game_data/player_stats.h"
#include "script_interpreter_testing/bytecode.h"

namespace game {
namespace s215_part_colours_test {
namespace {

using battle_testing::AreaTest;
using battle_testing::calls_to;
using battle_testing::Recorded;
using guest::addr_t;
using testing::LW;

// Runs s215's script functions at their listed addresses and checks what they leave behind. The
// colour cycles are judged by the image-effect calls recorded for the owner's first part, with the
// phase kept in the script's scratch word 1; a test that reads colours back goes through
// painted(), which looks only at the last frame's calls. The small functions are judged by the
// script variables, actor fields and effect data they change. Recorded calls pile up until
// cleared, so loops that count calls clear them on each pass. The last test swaps the area out.
constexpr int32_t kSprite = 7;

class S215PartColours : public AreaTest {
 protected:
  S215PartColours() : AreaTest(kS215AreaSection.value) {}
  void SetUp() override {
    AreaTest::SetUp();
    // The cycles take the sprite instance from the owner's first part, so this number must come
    // back as argument 0 of each image-effect call.
    own.first_part().sprite_instance() = kSprite;
  }
  // The colour of entry `i` as the last frame painted it, checked on all ten components.
  uint32_t painted(const std::vector<Recorded>& calls, int32_t i) {
    // One frame is 20 entries of 10 calls, so the last 200 records are the last frame, and entry 1
    // starts 190 from the end. The list must hold at least 200 records, as the subtraction is
    // unsigned.
    const size_t first = calls.size() - 200 + 10 * static_cast<size_t>(i);
    for (int32_t c = 0; c < 10; ++c) {
      const Recorded& r = calls[first + static_cast<size_t>(c)];
      // Argument 4 is left out here because it carries the colour, which the caller compares
      // itself.
      EXPECT_EQ((std::vector<int32_t>{r.arg(0), r.arg(1), r.arg(2), r.arg(3), r.arg(5), r.arg(6), r.arg(7)}),
                (std::vector<int32_t>{kSprite, c, 12, i, 0, 255, 0}));
    }
    // The raw word is returned rather than a signed argument, so it compares directly with an
    // unsigned RRGGBBAA constant.
    return calls[first].word[4];
  }
};

// Phase 10 on the first frame: entry 0 = ((sin 130 + 1) 56, (sin 70 + 1) 56, (sin 190 + 1)
// 56) = (98, 108, 46); entry 1 (25 on) = (sin 155, sin 95, sin 215) -> (79, 111, 23).
TEST_F(S215PartColours, TheCyclesSetUpTheirListThenPaintTheHueWhileTheirFlagIsSet) {
  // Pairs a copy with the bit of the part's flags3 that switches it on; the two kinds of cycle
  // listen to different bits.
  struct Case {
    addr_t function;
    uint32_t flag;
  };
  const Case cases[] = {
      {kCyclePartRainbowCopies[0].address, 0x40000},
      {kCyclePartRainbowCopies[1].address, 0x40000},
      {kCycleOwnerPartColorsCopies[0].address, 0x80000},
      {kCycleOwnerPartColorsCopies[1].address, 0x80000},
  };
  for (const Case& c : cases) {
    battle_testing::recorded().clear();
    own.first_part().flags3() = c.flag;
    // A stale phase: the initial call must drop it and start from 0, so 10 is left after one step.
    // Had it been kept, the result would be 210.
    script.scratch(1) = 200;
    EXPECT_EQ(call(c.function, true), kScriptBlocked);
    const std::vector<Recorded> calls = calls_to(call::npc_sprite_apply_imgfx.address);
    // 10 calls set up the list, one per component, then 20 entries on 10 components make 200.
    ASSERT_EQ(calls.size(), 210u) << std::hex << c.function;
    for (int32_t comp = 0; comp < 10; ++comp) {
      const Recorded& r = calls[static_cast<size_t>(comp)];
      EXPECT_EQ((std::vector<int32_t>{r.arg(0), r.arg(1), r.arg(2), r.arg(3), r.arg(4), r.arg(5), r.arg(6), r.arg(7)}),
                (std::vector<int32_t>{kSprite, comp, 17, 20, 0, 0, 255, 0}));
    }
    // Each channel is cut to a whole number, not rounded: (sin 130 + 1) x 56 = 98.9 gives 98, or
    // 0x62. The low byte is a full alpha.
    EXPECT_EQ(painted(calls, 0), 0x626C2EFFu);
    EXPECT_EQ(painted(calls, 1), 0x4F6F17FFu);
    EXPECT_EQ(script.scratch(1), 10u);
  }
}

// 350 + 10 wraps to 0: entry 1 = (sin 145, sin 85, sin 205) -> (88, 111, 32).
TEST_F(S215PartColours, ThePhaseWrapsAndAClearFlagPaintsBlackAndHoldsThePhaseAtZero) {
  const addr_t rainbow = kCyclePartRainbowCopies[0].address;
  own.first_part().flags3() = 0x40000;
  script.scratch(1) = 350;
  // Passing false keeps the phase set above; an initial call would reset it and the wrap would not
  // be reached.
  call(rainbow, false);
  EXPECT_EQ(script.scratch(1), 0u);
  EXPECT_EQ(painted(calls_to(call::npc_sprite_apply_imgfx.address), 1), 0x586F20FFu);
  // The other kind's flag does not switch this copy on.
  own.first_part().flags3() = 0x80000;
  // Nonzero values in all three scratch words, so the zeros expected below can only come from the
  // call.
  script.scratch(0) = 4;
  script.scratch(1) = 120;
  script.scratch(2) = 5;
  battle_testing::recorded().clear();
  EXPECT_EQ(call(rainbow, false), kScriptBlocked);
  const std::vector<Recorded> calls = calls_to(call::npc_sprite_apply_imgfx.address);
  // No list set-up this time, as this is not an initial call: just the 200 painting calls.
  ASSERT_EQ(calls.size(), 200u);
  for (int32_t i = 0; i < 20; ++i)
    EXPECT_EQ(painted(calls, i), 0x000000FFu);
  // The cycle stays blocked with its flag clear, so it keeps running and can start again from
  // phase 0 when the flag returns.
  EXPECT_EQ((std::vector<uint32_t>{script.scratch(0), script.scratch(1), script.scratch(2)}),
            (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(S215PartColours, WithoutItsOwnerACycleEndsAndPaintsNothing) {
  script.ownerActorId() = 0x203;
  // Even on the initial call the owner is looked up before the list is set up, so not one call is
  // recorded.
  EXPECT_EQ(call(kCycleOwnerPartColorsCopies[0].address, true), kScriptDoneGoOn);
  EXPECT_TRUE(battle_testing::recorded().empty());
}

TEST_F(S215PartColours, ThePresetWritesItsFourNumbersIntoTheEffectsData) {
  for (const addr_t function : {kTuneEffectDataCopies[0].address, kTuneEffectDataCopies[1].address,
                                kSetEffectDataPresetCopies[0].address, kSetEffectDataPresetCopies[1].address}) {
    // A fresh instance per function, so values written by the previous one cannot make this pass.
    const EffectObject instance(rdram, battle_testing::make_effect(rdram));
    args({static_cast<int32_t>(instance.address())});
    EXPECT_EQ(call(function, true), kScriptDoneGoOn);
    const PresetEffectData data(rdram, instance.data());
    // Compared as bit patterns, which demands the exact floats and prints them in the same form as
    // the constants.
    EXPECT_EQ((std::vector<uint32_t>{
                  std::bit_cast<uint32_t>(data.value_30().get()), std::bit_cast<uint32_t>(data.value_34().get()),
                  std::bit_cast<uint32_t>(data.value_38().get()), std::bit_cast<uint32_t>(data.value_3c().get())}),
              (std::vector<uint32_t>{0x3D23D70A, 0x3FF00000, 0x3D23D70A, 0x3D4CCCCD}))
        << std::hex << function;
  }
}

TEST_F(S215PartColours, TheStatusIconEndClearsTheTwoBytesAndEndsGroupDOfTheOwnersIcon) {
  for (const auto& copy : kEndOwnerStatusIconCopies) {
    battle_testing::recorded().clear();
    // Set again for each copy, since the copy before has already cleared two of them. The 5 must
    // survive: it shows that the clearing stops at the bytes meant.
    own.status_icons() = 41;
    own.icon_group_d() = 3;
    own.bonus_companion() = 4;
    own.defence_bonus() = 5;
    EXPECT_EQ(call(copy.address, true), kScriptDoneGoOn);
    EXPECT_EQ(own.icon_group_d(), 0);
    EXPECT_EQ(own.bonus_companion(), 0);
    EXPECT_EQ(own.defence_bonus(), 5);
    const std::vector<Recorded> ends = calls_to(call::status_icon_end_group_d.address);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].arg(0), 41);
  }
}

TEST_F(S215PartColours, TheCounterReadersStoreTheSecondCounterFirst) {
  const addr_t readers[] = {kGetBattleBytePairCopies[0].address, kGetBattleBytePairCopies[1].address,
                            call::GetBattleMoveCounters.address};
  for (const addr_t reader : readers) {
    for (const auto& [f, e] : {std::pair<int8_t, int8_t>{12, 7}, {0, 0}}) {
      battle().player_effect_f_turns() = f;
      battle().player_effect_e_turns() = e;
      // Neither counter is ever -99, so even the pair of zeros proves that both variables were
      // written.
      script.localWords(0) = -99;
      script.localWords(1) = -99;
      args({LW(0), LW(1)});
      EXPECT_EQ(call(reader, true), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(0), e) << "+0x97";
      EXPECT_EQ(script.localWords(1), f) << "+0x96";
    }
  }
}

TEST_F(S215PartColours, TheHpReaderStoresTheTruncatedPercentage) {
  for (const auto& copy : kGetPlayerHpPercentCopies) {
    // 1 of 3 is 33.3 and is stored as 33; 7 of 10 and 10 of 10 come out whole.
    for (const auto& [hp, max, want] : {std::tuple<int8_t, int8_t, int32_t>{7, 10, 70}, {1, 3, 33}, {10, 10, 100}}) {
      player_stats(rdram).hp() = hp;
      player_stats(rdram).max_hp() = max;
      args({LW(2)});
      EXPECT_EQ(call(copy.address, true), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(2), want) << int{hp} << " of " << int{max};
    }
  }
}

TEST_F(S215PartColours, TheSlotTestHoldsUnderStatusTenOrWithAllThreeCountdownsRunning) {
  struct Case {
    int8_t status;
    int8_t countdowns[3];
    int32_t want;
  };
  // A countdown of 0 still counts as running, while a single -1 fails the test. Status 10 passes
  // whatever the countdowns hold, and status 5 gets no such pass. The answer is -1 for yes and 0
  // for no.
  const Case cases[] = {
      {0, {0, 1, 2}, -1}, {0, {3, -1, 2}, 0}, {0, {-1, -1, -1}, 0}, {10, {-1, 2, -1}, -1}, {5, {1, 1, -1}, 0},
  };
  const addr_t tests[] = {call::b_area_s215_CheckSlotsFilled.address, kTestOwnerStatusOrTimersCopies[0].address,
                          kTestOwnerStatusOrTimersCopies[1].address};
  for (const addr_t test : tests) {
    for (const Case& c : cases) {
      own.status_key() = c.status;
      for (int32_t i = 0; i < 3; ++i)
        battle().script_countdowns(i) = c.countdowns[i];
      // 77 is neither answer, so a call that stored nothing would show.
      script.localWords(3) = 77;
      args({LW(3)});
      EXPECT_EQ(call(test, true), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(3), c.want) << std::hex << test << std::dec << " status " << int{c.status};
    }
  }
}

// The owner and the instance are not checked by the game's callers; without them these
// functions change nothing they cannot reach.
TEST_F(S215PartColours, WithoutAnOwnerOrAnInstanceTheSmallFunctionsTouchNothingBeyond) {
  script.ownerActorId() = 0x203;
  EXPECT_EQ(call(kEndOwnerStatusIconCopies[0].address, true), kScriptDoneGoOn);
  EXPECT_TRUE(battle_testing::recorded().empty());
  // 0, 1 and 2 all count as running, so with no owner to give a status the countdowns alone still
  // yield -1.
  for (int32_t i = 0; i < 3; ++i)
    battle().script_countdowns(i) = static_cast<int8_t>(i);
  args({LW(3)});
  EXPECT_EQ(call(call::b_area_s215_CheckSlotsFilled.address, true), kScriptDoneGoOn);
  EXPECT_EQ(script.localWords(3), -1);
  // An instance address of 0: the function has to return as usual without writing the preset.
  args({0});
  EXPECT_EQ(call(kTuneEffectDataCopies[0].address, true), kScriptDoneGoOn);
}

// One area's functions leave the lookup when another area is loaded in its place.
TEST_F(S215PartColours, TheAreasCopiesLeaveTheLookupWhenTheDemoAreaTakesItsPlace) {
  // Checked first, so that the inequality after the swap shows a real change and not a function
  // that was never found.
  ASSERT_EQ(recomp::overlays::find_function(kCyclePartRainbowCopies[0].address),
            &guest::copy_entry<&b_area_s215_CyclePartRainbow>);
  ASSERT_TRUE(guest::testing::make_bound_section_resident(219));
  // Only inequality is asked for, because the area now resident may have a function of its own at
  // the same address.
  EXPECT_NE(recomp::overlays::find_function(kCyclePartRainbowCopies[0].address),
            &guest::copy_entry<&b_area_s215_CyclePartRainbow>);
  EXPECT_NE(recomp::overlays::find_function(call::b_area_s215_CheckSlotsFilled.address),
            &guest::entry<&b_area_s215_CheckSlotsFilled>);
}

}  // namespace
}  // namespace s215_part_colours_test
}  // namespace game
