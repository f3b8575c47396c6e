// The town rooms' effect trio: each copy, called through the lookup with its section
// resident, spawns the three effects at the point in the script's array (stand-ins hand
// out prepared instances) and keeps them in its own room's words; fades the lead in and,
// on dismissal, out over the levels' steps of 10, ending the others, freeing the lead and
// removing its room's hook; and the setters write the lead's period and shade and the
// tail's image cycle.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "effect_overlays/posed_figure.h"
#include "effect_overlays/side_image.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/effect_trio.h"
#include "room_shared_4/front_ui_effect_hook.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace effect_trio_test {
namespace {

using guest::addr_t;

// Elements 1, 2 and 3 of the array, at kArray + 4, + 8 and + 12, hold the point's x, y and z.
constexpr addr_t kScript = 0x80380000, kArgs = 0x80381000, kArray = 0x80381100;
// The middle effect has no data block here because the tests look at nothing of it but its flags.
constexpr addr_t kLead = 0x80390000, kLeadData = 0x80390100, kMid = 0x80390200, kTail = 0x80390300,
                 kTailData = 0x80390400;
// Differs from zero and from all three instance addresses, so a write to another room's word
// always shows.
constexpr uint32_t kUntouched = 0x5A5A5A5A;

struct Seen {
  std::vector<std::vector<uint32_t>> spawns;  // the effect id, then the argument words
  std::vector<uint32_t> freed, removed;
};
Seen seen;

// Fetches argument word i as a 32-bit MIPS callee finds it: the first four in r4 to r7, the rest
// on the stack above the 16 bytes the caller reserves for those four. Word 4 is therefore at r29 +
// 16 and word 5 at r29 + 20.
uint32_t arg(recomp_context* ctx, uint8_t* rdram, int i) {
  const uint64_t regs[] = {ctx->r4, ctx->r5, ctx->r6, ctx->r7};
  return i < 4 ? static_cast<uint32_t>(regs[i])
               : guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 16 + 4 * static_cast<addr_t>(i - 4));
}
// The id, the instance and the word count are template arguments so that each spawn gets a plain
// function of its own, which replace_function can take without any captured state.
template <uint32_t kId, addr_t kInstance, int kArgsCount>
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  std::vector<uint32_t> words{kId};
  for (int i = 0; i < kArgsCount; ++i)
    words.push_back(arg(ctx, rdram, i));
  seen.spawns.push_back(words);
  // Going through int32_t sign-extends the address, the form in which a 64-bit register holds a
  // 32-bit MIPS value: 0x80390000 becomes 0xFFFFFFFF80390000.
  ctx->r2 = static_cast<int32_t>(kInstance);
}
void free_stand_in(uint8_t*, recomp_context* ctx) { seen.freed.push_back(static_cast<uint32_t>(ctx->r4)); }
void remove_stand_in(uint8_t*, recomp_context* ctx) { seen.removed.push_back(static_cast<uint32_t>(ctx->r4)); }

// With an integer as first argument, the calling convention passes the floats after it in integer
// registers, so the recorded coordinates are compared as bit patterns.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class EffectTrio : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(effects::spawn_effect_4e.address, spawn_stand_in<0x4e, kLead, 4>);
    replace_function(effects::spawn_effect_54.address, spawn_stand_in<0x54, kMid, 4>);
    // This spawn takes six words, so its last two come off the stack; the other two spawns fit in
    // the registers.
    replace_function(effects::spawn_effect_80.address, spawn_stand_in<0x80, kTail, 6>);
    replace_function(call::free_effect_instance.address, free_stand_in);
    replace_function(call::render_hook_remove.address, remove_stand_in);
    seen = {};
    // The instances as their spawns leave them: live, levels 255, period 15.
    for (const addr_t effect : {kLead, kMid, kTail})
      EffectObject(rdram, effect).flags() = kEffectLive;
    EffectObject(rdram, kLead).data() = kLeadData;
    EffectObject(rdram, kTail).data() = kTailData;
    // Starting from full levels makes the fade-in prove that it clears them first: after one call
    // they must be 10, not 265.
    for (int i = 0; i < 5; ++i)
      lead().levels(i) = 255;
    lead().scroll_period() = 15;
    lead().shade() = 0;
    tail().frame_mode() = 0;
    script.arrayAddress() = kArray;
  }
  // Runs one call of a copy. `initial` marks the first call of a command, and a blocked answer
  // means the script would call again. The instance built here views the same guest memory as
  // `script`, so locals and arguments set there are what the copy sees.
  int32_t run(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
  // A view of guest memory made afresh on each use; assigning through the temporary still changes
  // the record itself.
  Effect4EData lead() { return Effect4EData(rdram, kLeadData); }
  Effect80Part tail() { return Effect80Part(rdram, kTailData); }
  std::array<int32_t, 5> levels() {
    std::array<int32_t, 5> out{};
    for (int i = 0; i < 5; ++i)
      out[i] = lead().levels(i);
    return out;
  }
  // The first level is set apart from the rest because a finished fade-in leaves them unequal, 255
  // against 260.
  void set_levels(int32_t first, int32_t rest) {
    lead().levels(0) = first;
    for (int i = 1; i < 5; ++i)
      lead().levels(i) = rest;
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(EffectTrio, EachSpawnCopyPlacesTheThreeAtTheArraysPointAndFadesTheLeadInOverTwentySixCalls) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<TrioSpawnCopy>(kSpawnEffectTrioCopies);
    for (const auto& row : kSpawnEffectTrioCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnEffectTrio>(row, sections, kSpawnEffectTrioSize));
      // Done again for every row, so that addresses stored by the previous room's copy can't pass
      // for this one's.
      for (const auto& other : kSpawnEffectTrioCopies)
        for (const addr_t word : {other.values.lead, other.values.mid, other.values.tail})
          guest::store<uint32_t>(rdram, word, kUntouched);
      // Three different values, one negative, so that swapped coordinates or a lost sign would
      // show once they are converted to floats.
      guest::store<int32_t>(rdram, kArray + 4, 10);
      guest::store<int32_t>(rdram, kArray + 8, -20);
      guest::store<int32_t>(rdram, kArray + 12, 30);
      seen = {};
      // 25 steps of 10 bring the levels to 250, still short of 255; the 26th reaches 260 and ends
      // the fade.
      for (int n = 1; n <= 26; ++n) {
        EXPECT_EQ(run(row.address, n == 1), n == 26 ? kScriptDoneGoOn : kScriptBlocked) << where << " call " << n;
        if (n < 26) {
          EXPECT_EQ(levels(), (std::array<int32_t, 5>{10 * n, 10 * n, 10 * n, 10 * n, 10 * n})) << where << n;
        }
      }
      // 260 clamped to 255 in the first level alone.
      EXPECT_EQ(levels(), (std::array<int32_t, 5>{255, 260, 260, 260, 260})) << where;
      const uint32_t x = bits(10.0f), y = bits(-20.0f), z = bits(30.0f);
      // The list covers all 26 calls, so exactly three entries, in this order, also show that the
      // later calls spawn nothing more.
      EXPECT_EQ(seen.spawns, (std::vector<std::vector<uint32_t>>{
                                 {0x4e, 0, x, y, z}, {0x54, 0, x, y, z}, {0x80, 0, x, y, z, bits(1.0f), 0}}))
          << where;
      for (const auto& other : kSpawnEffectTrioCopies) {
        const bool own = other.section == row.section;
        EXPECT_EQ(guest::load<uint32_t>(rdram, other.values.lead), own ? kLead : kUntouched) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, other.values.mid), own ? kMid : kUntouched) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, other.values.tail), own ? kTail : kUntouched) << where;
      }
      // Puts back the full levels, so the next room's copy has to clear them as well.
      for (int i = 0; i < 5; ++i)
        lead().levels(i) = 255;
    }
  });
}

TEST_F(EffectTrio, EachDismissCopyEndsTheOthersFadesTheLeadOutAndFreesItWithItsRoomsHook) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<TrioDismissCopy>(kDismissEffectTrioCopies);
    // An assertion that stops the test, because k indexes both tables below.
    ASSERT_EQ(std::size(kDismissEffectTrioCopies), std::size(kAddFrontUiEffectHookCopies));
    struct Case {
      int32_t first, rest;
      int calls;  // the call that returns 2: ceil(first / 10), at least 1
    };
    for (size_t k = 0; k < std::size(kDismissEffectTrioCopies); ++k) {
      const auto& row = kDismissEffectTrioCopies[k];
      const std::string where = "section " + std::to_string(row.section);
      // The hook's word is the one the room's registration keeps its id in.
      EXPECT_EQ(row.values.hook_id, kAddFrontUiEffectHookCopies[k].values.hook_id_word) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&DismissEffectTrio>(row, sections, kDismissEffectTrioSize));
      // The first case is the state a finished fade-in leaves: 25 steps take 255 to 5, and the
      // 26th takes it below zero, where it is held at 0. From 10 the single step lands on 0
      // exactly and already ends the fade.
      for (const Case& c : std::vector<Case>{{255, 260, 26}, {35, 35, 4}, {10, 10, 1}, {1, 1, 1}}) {
        const std::string what = where + " from " + std::to_string(c.first);
        // The copy gets no arguments for these: it reaches the three instances and the hook id
        // through its room's words.
        guest::store<uint32_t>(rdram, row.values.lead, kLead);
        guest::store<uint32_t>(rdram, row.values.mid, kMid);
        guest::store<uint32_t>(rdram, row.values.tail, kTail);
        guest::store<int32_t>(rdram, row.values.hook_id, 0x803);
        // The previous case left the end request set; without this reset the check after the first
        // call could pass on that old bit.
        for (const addr_t effect : {kMid, kTail})
          EffectObject(rdram, effect).flags() = kEffectLive;
        set_levels(c.first, c.rest);
        seen = {};
        for (int n = 1; n <= c.calls; ++n) {
          EXPECT_EQ(run(row.address, n == 1), n == c.calls ? kScriptDoneGoOn : kScriptBlocked) << what << " call " << n;
          // The request is added beside the live bit, which must stay. These two are not freed by
          // the dismissal: the list of freed instances ends up holding the lead alone.
          if (n == 1) {
            for (const addr_t effect : {kMid, kTail})
              EXPECT_EQ(EffectObject(rdram, effect).flags(), kEffectLive | kEffectEndRequest) << what;
          }
          // The lead and the hook must last until the first level has reached 0, so neither may go
          // on a blocked call.
          if (n < c.calls) {
            EXPECT_TRUE(seen.freed.empty() && seen.removed.empty()) << what;
          }
        }
        EXPECT_EQ(lead().levels(0), 0) << what;
        // The other levels aren't held at 0: 35 after 4 calls is -5, and 1 after one call is -9.
        EXPECT_EQ(lead().levels(1), c.rest - 10 * c.calls) << what;
        EXPECT_EQ(seen.freed, std::vector<uint32_t>{kLead}) << what;
        EXPECT_EQ(seen.removed, std::vector<uint32_t>{0x803}) << what;
      }
    }
  });
}

TEST_F(EffectTrio, EachSetterWritesItsEffectsWordInItsOwnRoomsTrio) {
  EXPECT_CHILD_OK([&] {
    const int32_t local_2 = ScriptArgWord::variable(VarSpace::LocalWords, 2).word;
    const auto period = guest::testing::bind_copy_sections<TrioLeadCopy>(kSetTrioLeadPeriodCopies);
    const auto shade = guest::testing::bind_copy_sections<TrioLeadCopy>(kSetTrioLeadShadeCopies);
    const auto still = guest::testing::bind_copy_sections<TrioTailCopy>(kSetTrioTailStillCopies);
    const auto five = guest::testing::bind_copy_sections<TrioTailCopy>(kSetTrioTailCycleFiveCopies);
    const auto four = guest::testing::bind_copy_sections<TrioTailCopy>(kSetTrioTailCycleFourCopies);
    const size_t rooms = std::size(kSpawnEffectTrioCopies);
    // k stands for the same room in all six tables; the comparisons of the lead and tail words
    // below check that pairing.
    for (size_t k = 0; k < rooms; ++k) {
      const auto& spawn = kSpawnEffectTrioCopies[k];
      const std::string where = "section " + std::to_string(spawn.section);
      // A setter finds its effect through the word the spawn filled, so both copies of a room must
      // name the same one.
      EXPECT_EQ(kSetTrioLeadPeriodCopies[k].values.lead, spawn.values.lead) << where;
      EXPECT_EQ(kSetTrioLeadShadeCopies[k].values.lead, spawn.values.lead) << where;
      for (const auto* tail_rows :
           {&kSetTrioTailStillCopies, &kSetTrioTailCycleFiveCopies, &kSetTrioTailCycleFourCopies})
        EXPECT_EQ((*tail_rows)[k].values.tail, spawn.values.tail) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetTrioLeadPeriod>(kSetTrioLeadPeriodCopies[k], period,
                                                                        kSetTrioLeadPeriodSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetTrioLeadShade>(kSetTrioLeadShadeCopies[k], shade,
                                                                       kSetTrioLeadShadeSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetTrioTailStill>(kSetTrioTailStillCopies[k], still,
                                                                       kSetTrioTailStillSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetTrioTailCycleFive>(kSetTrioTailCycleFiveCopies[k], five,
                                                                           kSetTrioTailCycleFiveSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetTrioTailCycleFour>(kSetTrioTailCycleFourCopies[k], four,
                                                                           kSetTrioTailCycleFourSize));
      guest::testing::make_section_resident(spawn.section, period.at(spawn.section));
      guest::store<uint32_t>(rdram, spawn.values.lead, kLead);
      guest::store<uint32_t>(rdram, spawn.values.tail, kTail);
      // Set once for all the runs below, which relies on the setters leaving the argument position
      // where it is.
      script.argPointer() = kArgs;
      // The period, resolved from local 2 first.
      script.localWords(2) = 30;
      // The argument is a reference to local 2, not the number 30, so storing it unresolved would
      // fail the check.
      guest::store<int32_t>(rdram, kArgs, local_2);
      EXPECT_EQ(run(kSetTrioLeadPeriodCopies[k].address, true), kScriptDoneGoOn) << where;
      EXPECT_EQ(lead().scroll_period(), 30) << where;
      struct Shade {
        int32_t n, want;
      };
      // 0, 1 and 2 step down by 64 from 192. Other values give 0, including -1, which the same
      // steps would have made 256.
      for (const Shade& s : std::vector<Shade>{{0, 192}, {1, 128}, {2, 64}, {3, 0}, {-1, 0}}) {
        // 77 is none of the expected shades, so an expected 0 has to be written by this run and
        // can't be left from the one before.
        lead().shade() = 77;
        guest::store<int32_t>(rdram, kArgs, s.n);
        EXPECT_EQ(run(kSetTrioLeadShadeCopies[k].address, false), kScriptDoneGoOn) << where;
        EXPECT_EQ(lead().shade(), s.want) << where << " shade " << s.n;
      }
      EXPECT_EQ(lead().scroll_period(), 30) << where << ": the shade leaves the period";
      struct Cycle {
        addr_t address;
        int32_t mode;
      };
      // The still setter comes between the two cycles so that its 0 has to replace a nonzero mode.
      for (const Cycle& c : std::vector<Cycle>{{kSetTrioTailCycleFiveCopies[k].address, 1},
                                               {kSetTrioTailStillCopies[k].address, 0},
                                               {kSetTrioTailCycleFourCopies[k].address, 2}}) {
        EXPECT_EQ(run(c.address, true), kScriptDoneGoOn) << where;
        EXPECT_EQ(tail().frame_mode(), c.mode) << where;
      }
      EXPECT_EQ(levels(), (std::array<int32_t, 5>{255, 255, 255, 255, 255})) << where << ": the setters leave them";
    }
  });
}

}  // namespace
}  // namespace effect_trio_test
}  // namespace game
