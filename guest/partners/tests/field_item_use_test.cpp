// The field item overlay's script functions, called through the lookup with a partner
// overlay resident beside them, each with its argument words.

#include <bit>

#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/partner_overlays.h"
#include "partner_fixture.h"
#include "partners/field_item_use.h"

namespace game::partner_testing {
namespace field_item_use_test {
namespace {

// The field item overlay starts at 0x802C0000, past the end of the partner overlay range
// (0x802BD100 plus 0x2E00 is 0x802BFF00), so both can be resident at once. The tests reach the
// functions only by these addresses, which must match the section.
constexpr addr_t kSparkles = 0x802C0000, kEffect40A = 0x802C00AC, kEffect40B = 0x802C016C, kAddHP = 0x802C022C,
                 kAddFP = 0x802C0288, kFreezeTime = 0x802C02E4, kResumeTime = 0x802C031C, kGetItemValues = 0x802C0358,
                 kRemoveItem = 0x802C03E8;
// Guest memory where call_with lays out the argument words.
constexpr addr_t kArgs = 0x80643000;

class FieldItemUse : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    load_section(kFieldItemSection);
    load_section(kZedivurezSection);
  }
  // Calls `function` with literal argument words; its status.
  int32_t call_with(addr_t function, std::initializer_list<int32_t> args) {
    // Words lie 4 bytes apart: {10, -20, 30} goes to 0x80643000, 0x80643004 and 0x80643008, with a
    // count of 3.
    addr_t at = kArgs;
    for (const int32_t a : args) {
      guest::store<int32_t>(rdram, at, a);
      at += 4;
    }
    // The pointer and count must be set before the call, because the function finds its arguments
    // through the script.
    script().argPointer() = kArgs;
    script().argCount() = static_cast<uint8_t>(args.size());
    return run_script_function(function, true);
  }
  // Recorded calls keep each argument as a raw word, so a float argument has to be read back from
  // its bits: 0x41200000 is 10.0.
  float float_word(uint32_t word) const { return std::bit_cast<float>(word); }
};

TEST_F(FieldItemUse, EffectsSpawnAtTheIntegerPoint) {
  EXPECT_EQ(call_with(kSparkles, {10, -20, 30}), 2);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].address, effects::spawn_sparkles.address);
  EXPECT_EQ(calls()[0].a0, 0u);
  EXPECT_EQ(float_word(calls()[0].a1), 10.0f);
  EXPECT_EQ(float_word(calls()[0].a2), -20.0f);
  EXPECT_EQ(float_word(calls()[0].a3), 30.0f);
  for (const auto& [function, kind] : {std::pair{kEffect40A, 0u}, std::pair{kEffect40B, 1u}}) {
    calls().clear();
    // The fifth argument travels on the stack, at offset 16, past the home space of the four
    // register arguments. It is checked inside the stub, while the caller's frame still holds it.
    results()[effects::spawn_effect_40.address] = [](recomp_context* c) {
      EXPECT_EQ(guest::load<int32_t>(guest::testing::GuestTest::rdram, static_cast<addr_t>(c->r29) + 16), 7);
      return 0u;
    };
    EXPECT_EQ(call_with(function, {1, 2, 3, 7}), 2);
    ASSERT_EQ(calls().size(), 1u);
    // The two functions share one spawn call and differ only in this first argument.
    EXPECT_EQ(calls()[0].a0, kind);
    EXPECT_EQ(float_word(calls()[0].a1), 1.0f);
    EXPECT_EQ(float_word(calls()[0].a3), 3.0f);
  }
}

TEST_F(FieldItemUse, GainsStopAtTheMaximumAndNeverLeaveLessThanOne) {
  struct Case {
    int8_t value, most;
    int32_t amount;
    int8_t result;
  };
  // Traced: 10 + 5 stops at the maximum of 10; 3 - 5 gives -2 and is raised to 1; 0 + 0 is raised
  // to 1 too. In the last case 130 does not fit a signed byte and becomes -126, so the result is 1
  // and not 127.
  for (const Case c : {Case{10, 10, 5, 10}, Case{3, 10, -5, 1}, Case{0, 5, 0, 1}, Case{4, 10, 3, 7}, Case{5, 10, -5, 1},
                       Case{120, 127, 10, 1}}) {
    for (const bool hp : {true, false}) {
      const PlayerStatsRecord stats = player_stats(rdram);
      (hp ? stats.hp() : stats.fp()) = c.value;
      (hp ? stats.max_hp() : stats.max_fp()) = c.most;
      (hp ? stats.fp() : stats.hp()) = 55;
      EXPECT_EQ(call_with(hp ? kAddHP : kAddFP, {c.amount}), 2);
      EXPECT_EQ(hp ? stats.hp() : stats.fp(), c.result) << (hp ? "HP " : "FP ") << int{c.value} << " + " << c.amount;
      EXPECT_EQ(hp ? stats.fp() : stats.hp(), 55) << "the other counter is kept";
    }
  }
}

TEST_F(FieldItemUse, ItemValuesGoToTheLocals) {
  struct Case {
    int8_t hp, fp;
    uint16_t flags;
    int32_t later, loses;
  };
  // The third value is bit 0x100 of the flags alone: 0xFEFF has every other bit set and gives 0.
  // For the last value the sign of hp decides, and fp counts only where hp is 0: (0, -3) loses,
  // (5, -3) does not.
  for (const Case c : {Case{0, -3, 0, 0, 1}, Case{5, -3, 0, 0, 0}, Case{-2, 4, 0x100, 1, 1}, Case{0, 0, 0x1FF, 1, 0},
                       Case{10, 5, 0xFEFF, 0, 0}}) {
    // Item records are 32 bytes long, so item 0x90 begins 0x1200 into the table.
    const addr_t item = data::kItemTable + 32 * 0x90;
    guest::store<int8_t>(rdram, item + 0x1B, c.hp);
    guest::store<int8_t>(rdram, item + 0x1C, c.fp);
    guest::store<uint16_t>(rdram, item + 0x18, c.flags);
    // Filling the locals with 77 shows up any write to a word that should be left alone, such as
    // 10 and 14.
    for (int i = 0; i < 16; ++i)
      script().localWords(i) = 77;
    EXPECT_EQ(call_with(kGetItemValues, {0x90}), 2);
    EXPECT_EQ(script().localWords(11), c.hp);
    EXPECT_EQ(script().localWords(12), c.fp);
    EXPECT_EQ(script().localWords(13), c.later);
    EXPECT_EQ(script().localWords(15), c.loses) << int{c.hp} << " " << int{c.fp};
    EXPECT_EQ(script().localWords(14), 77);
    EXPECT_EQ(script().localWords(10), 77);
  }
}

TEST_F(FieldItemUse, TimeFreezesAndResumesWithOnlyItsFlag) {
  // Bits at both ends of the word are set to show that freezing adds 0x200000 and disturbs nothing
  // else.
  data::game_flags(rdram) = 0x80000001u;
  EXPECT_EQ(call_with(kFreezeTime, {}), 2);
  EXPECT_EQ(data::game_flags(rdram), 0x80200001u);
  EXPECT_EQ(call_with(kResumeTime, {}), 2);
  EXPECT_EQ(data::game_flags(rdram), 0x80000001u);
  // With all bits set, resuming may clear only 0x200000, which leaves 0xFFDFFFFF.
  data::game_flags(rdram) = 0xFFFFFFFFu;
  EXPECT_EQ(call_with(kResumeTime, {}), 2);
  EXPECT_EQ(data::game_flags(rdram), 0xFFDFFFFFu);
  // One freeze and two resumes make three calls, each passing a mode: 2 to freeze, 0 to resume.
  ASSERT_EQ(calls().size(), 3u);
  EXPECT_EQ(calls()[0].address, call::set_time_freeze_mode.address);
  EXPECT_EQ(calls()[0].a0, 2u);
  EXPECT_EQ(calls()[1].a0, 0u);
  EXPECT_EQ(call_with(kRemoveItem, {}), 2);
  EXPECT_EQ(calls().back().address, call::player_remove_used_item.address);
}

}  // namespace
}  // namespace field_item_use_test
}  // namespace game::partner_testing
