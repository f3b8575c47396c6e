// The attack bonus moves: every copy registered at its address in its move overlay's
// section and called through the lookup with the section brought in; the effects'
// spawns recording stand-ins, the counters, flag word and prior-bonus words in guest
// memory, and each result compared with the rule worked out apart from the code.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle_shared_2/attack_bonus_moves.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace attack_bonus_moves_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
// The two counters: the battle record's bytes +0x96 (A) and +0x97 (B).
constexpr addr_t kCounterA = battle_record.address + 0x96, kCounterB = battle_record.address + 0x97;
// The flag bits that go with counters A and B: a raise sets its own and clears the other.
constexpr uint32_t kPendingA = 0x10000000, kPendingB = 0x20000000;
constexpr int32_t kUntouched = 0x5A5A5A5A;

std::vector<std::string> calls;
// Each number gets a leading space and the six decimals of std::to_string, so 1.5 becomes "
// 1.500000". Expected lines are built with the same helper, so the texts match exactly.
std::string floats(std::initializer_list<float> values) {
  std::string out;
  for (const float v : values)
    out += " " + std::to_string(v);
  return out;
}
void effect_56_stand_in(guest::Rdram, int32_t variant, float x, float y, float z, float scale, int32_t frames) {
  calls.push_back("56 " + std::to_string(variant) + floats({x, y, z, scale}) + " " + std::to_string(frames));
}
// Returns 0 in place of an effect's address; the tests look only at the arguments recorded.
addr_t energy_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float scale, int32_t frames) {
  calls.push_back("energy " + std::to_string(kind) + floats({x, y, z, scale}) + " " + std::to_string(frames));
  return 0;
}
addr_t shimmer_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float scale, int32_t frames) {
  calls.push_back("shimmer " + std::to_string(kind) + floats({x, y, z, scale}) + " " + std::to_string(frames));
  return 0;
}

// Read as signed, so a stored 0xFF counts as -1.
int8_t counter(guest::Rdram rdram, addr_t at) { return guest::load<int8_t>(rdram, at); }

class AttackBonusMoves : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the argument decoding
    recomp::overlays::replace_function(effects::spawn_effect_56.address, &guest::entry<&effect_56_stand_in>);
    recomp::overlays::replace_function(effects::spawn_energy_in_out.address, &guest::entry<&energy_stand_in>);
    recomp::overlays::replace_function(effects::spawn_radial_shimmer.address, &guest::entry<&shimmer_stand_in>);
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t call(addr_t address, const std::vector<int32_t>& args, bool initial = true) {
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = kUntouched;
    script().argPointer() = kArgs;
    // Without this, spawns of earlier calls would still be in the list and the exact comparisons
    // would fail.
    calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

// A raise from `start` by n: the byte (unsigned) + n kept to 8 bits, 99 where it reads
// 100 or more signed.
int8_t raised(int start, int n) {
  // From 98 by 2 the sum 100 becomes 99. From -1, which is 255 unsigned, by 2 the sum 257 wraps to
  // 1 and is not capped.
  const auto sum = static_cast<int8_t>(static_cast<uint8_t>(start) + n);
  return sum >= 100 ? int8_t{99} : sum;
}

// 97, 98 and 99 straddle the cap for raises of 1 to 3, 120 starts beyond it, -1 wraps through
// zero, and 0 is the start with no earlier bonus.
constexpr int kStarts[] = {0, 2, 97, 98, 99, 5, -1, 120};

TEST_F(AttackBonusMoves, EveryRaiseAddsItsIncrementCappedAndHandsTheBonusToItsCounter) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<RaiseAttackBonusCopy>(kRaiseAttackBonusCopies);
    for (const auto& row : kRaiseAttackBonusCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RaiseAttackBonus>(row, sections));
      // Counter A's overlays (273, 275) raise +0x96 with bit 0x10000000, B's the others.
      const bool a = row.section == 273 || row.section == 275;
      // The raised counter and the one that must be cleared swap roles with the section, so one
      // set of checks serves both kinds of overlay.
      const addr_t own = a ? kCounterA : kCounterB, other = a ? kCounterB : kCounterA;
      const uint32_t own_bit = a ? kPendingA : kPendingB, other_bit = a ? kPendingB : kPendingA;
      // Sections up to 274 raise by 2 with effect variant 1, the later ones by 3 with variant 2.
      const int n = row.section <= 274 ? 2 : 3, variant = n - 1;
      for (const int start : kStarts) {
        const std::string where = "section " + std::to_string(row.section) + " from " + std::to_string(start);
        guest::store<int8_t>(rdram, own, static_cast<int8_t>(start));
        // A nonzero start, so that the zero expected afterwards must have been written by the
        // raise.
        guest::store<int8_t>(rdram, other, 7);
        // The marker is neither 0 nor 1, so the raise has to write the word in both cases.
        guest::store<int32_t>(rdram, row.values.prior_bonus, kUntouched);
        // The own bit starts clear and the other set, so both must change; 0x1005 stands for
        // unrelated bits that must survive.
        battle_record(rdram).flags1() = other_bit | 0x1005;
        EXPECT_EQ(call(row.address, {100, 0, -20}), kScriptDoneGoOn) << where;
        EXPECT_EQ(calls, std::vector<std::string>{"56 " + std::to_string(variant) +
                                                  floats({100.0f, 0.0f, -20.0f, 1.0f}) + " 60"})
            << where;
        EXPECT_EQ(counter(rdram, own), raised(start, n)) << where;
        EXPECT_EQ(counter(rdram, other), 0) << where;
        EXPECT_EQ(battle_record(rdram).flags1(), own_bit | 0x1005u) << where;
        // Compares the start as signed and before the raise: -1 and 0 leave 0, while 2 leaves 1.
        EXPECT_EQ(guest::load<int32_t>(rdram, row.values.prior_bonus), start > 0 ? 1 : 0) << where;
      }
    }
  });
}

TEST_F(AttackBonusMoves, EveryRaiseByOneHasNoPriorWordAndVariantZero) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<RaiseAttackBonusByOneCopy>(kRaiseAttackBonusByOneCopies);
    for (const auto& row : kRaiseAttackBonusByOneCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RaiseAttackBonusByOne>(row, sections));
      const bool a = row.section == 270;  // 269 raises counter B
      const addr_t own = a ? kCounterA : kCounterB, other = a ? kCounterB : kCounterA;
      for (const int start : kStarts) {
        const std::string where = "section " + std::to_string(row.section) + " from " + std::to_string(start);
        guest::store<int8_t>(rdram, own, static_cast<int8_t>(start));
        guest::store<int8_t>(rdram, other, 5);
        // With every bit set beforehand, the result must lack the other counter's bit and nothing
        // else.
        battle_record(rdram).flags1() = 0xFFFFFFFFu;
        EXPECT_EQ(call(row.address, {1, 2, 3}), kScriptDoneGoOn) << where;
        EXPECT_EQ(calls, std::vector<std::string>{"56 0" + floats({1.0f, 2.0f, 3.0f, 1.0f}) + " 60"}) << where;
        EXPECT_EQ(counter(rdram, own), raised(start, 1)) << where;
        EXPECT_EQ(counter(rdram, other), 0) << where;
        EXPECT_EQ(battle_record(rdram).flags1(), ~(a ? kPendingB : kPendingA)) << where;
      }
    }
  });
}

TEST_F(AttackBonusMoves, EveryFullTestAndRaiseKindReadsItsOwnCounterAndWord) {
  EXPECT_CHILD_OK([&] {
    const auto full = guest::testing::bind_copy_sections<IsAttackBonusFullCopy>(kIsAttackBonusFullCopies);
    for (const auto& row : kIsAttackBonusFullCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&IsAttackBonusFull>(row, full));
      // Takes in section 270 as well, whose raise goes by one and which has no row among the raise
      // kinds below.
      const bool a = row.section == 270 || row.section == 273 || row.section == 275;
      // Full means 99 or more: 98 is not, 100 is, and -1 is not because the byte is signed.
      for (const auto& [value, want] : {std::pair{98, 0}, {99, 1}, {100, 1}, {0, 0}, {-1, 0}}) {
        guest::store<int8_t>(rdram, a ? kCounterA : kCounterB, static_cast<int8_t>(value));
        guest::store<int8_t>(rdram, a ? kCounterB : kCounterA, 99);  // the other counter does not count
        EXPECT_EQ(call(row.address, {}), kScriptDoneGoOn);
        EXPECT_EQ(script().localWords(0), want) << row.section << " " << value;
        EXPECT_EQ(script().localWords(1), kUntouched);
      }
    }
    const auto kinds = guest::testing::bind_copy_sections<GetAttackBonusRaiseKindCopy>(kGetAttackBonusRaiseKindCopies);
    for (const auto& row : kGetAttackBonusRaiseKindCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetAttackBonusRaiseKind>(row, kinds));
      // Counter A's overlays give 4 or 5 and the others 6 or 7, the higher when the prior-bonus
      // word is not zero. -7 shows that any nonzero word counts, not just 1.
      const int32_t base = row.section == 273 || row.section == 275 ? 4 : 6;
      for (const auto& [word, want] : {std::pair{0, base}, {1, base + 1}, {-7, base + 1}}) {
        guest::store<int32_t>(rdram, row.values.prior_bonus, word);
        EXPECT_EQ(call(row.address, {}), kScriptDoneGoOn);
        EXPECT_EQ(script().localWords(0), want) << row.section << " " << word;
      }
    }
  });
}

TEST_F(AttackBonusMoves, ARaiseThenItsKindInOneOverlay) {
  EXPECT_CHILD_OK([&] {
    // Section 275 (counter A, level 3): from 2 the counter becomes 5 and the kind is 4 + 1;
    // from 0 it becomes 3 and the kind is 4.
    const auto raises = guest::testing::bind_copy_sections<RaiseAttackBonusCopy>(kRaiseAttackBonusCopies);
    const auto& raise = kRaiseAttackBonusCopies[2];
    const auto& kind = kGetAttackBonusRaiseKindCopies[2];
    // The rows are picked by position, so these two checks stop the test if a table's order
    // changes; both must be in section 275 to share one prior-bonus word.
    ASSERT_EQ(raise.section, 275u);
    ASSERT_EQ(kind.section, 275u);
    guest::testing::make_section_resident(raise.section, raises.at(raise.section));
    // Each case gives the start, the counter after a raise by 3 and the kind. The kind is read
    // from the word the raise has just written, so the order of the two calls matters.
    for (const auto& [start, after, want] : {std::tuple{2, 5, 5}, {0, 3, 4}}) {
      guest::store<int8_t>(rdram, kCounterA, static_cast<int8_t>(start));
      call(raise.address, {0, 0, 0});
      EXPECT_EQ(counter(rdram, kCounterA), after);
      call(kind.address, {});
      EXPECT_EQ(script().localWords(0), want) << start;
    }
  });
}

TEST_F(AttackBonusMoves, EveryEnergySpawnStandsAtTheOffsetPointWithItsShimmer) {
  EXPECT_CHILD_OK([&] {
    // Shared by both families: the point (100, 0, -20) moved by 10 in x and 18 in y, with the
    // scale passed through and 45 frames.
    const std::string energy = "energy 6" + floats({110.0f, 18.0f, -20.0f, 1.5f}) + " 45";
    const auto both =
        guest::testing::bind_copy_sections<SpawnEnergyInOutAndShimmerCopy>(kSpawnEnergyInOutAndShimmerCopies);
    for (const auto& row : kSpawnEnergyInOutAndShimmerCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnEnergyInOutAndShimmer>(row, both));
      const int kind = row.section <= 274 ? 12 : 13;
      // The scale must be encoded as a script word, since the arguments are stored as integers and
      // the function decodes them.
      EXPECT_EQ(call(row.address, {100, 0, -20, ScriptArgWord::encode(1.5f)}), kScriptDoneGoOn);
      // Comparing whole lists fixes the order too: energy first, then the shimmer at the same
      // point and scale for 30 frames.
      EXPECT_EQ(calls, (std::vector<std::string>{
                           energy, "shimmer " + std::to_string(kind) + floats({110.0f, 18.0f, -20.0f, 1.5f}) + " 30"}))
          << row.section;
    }
    const auto alone = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpawnEnergyInOutEffectCopies);
    for (const auto& row : kSpawnEnergyInOutEffectCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnEnergyInOutEffect>(row, alone));
      EXPECT_EQ(call(row.address, {100, 0, -20, ScriptArgWord::encode(1.5f)}), kScriptDoneGoOn);
      // One entry exactly, so a shimmer spawned here as well would fail.
      EXPECT_EQ(calls, std::vector<std::string>{energy}) << row.section;
    }
  });
}

}  // namespace
}  // namespace attack_bonus_moves_test
}  // namespace game
