// The star-power moves' shared block: every copy of its seven functions registered at
// its address in each move overlay's section with the size of its code, its section
// brought in just before it is called through the lookup, and the services it calls seen
// by stand-ins that read their arguments where the guest's calling convention puts them
// (a0-a3, then the stack from sp+0x10).

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "battle_shared_1/star_power_block.h"
#include "calls/battle_actors.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "data/battle_shared_1.h"
#include "data/game_data.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace star_power_block_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Call = std::vector<uint32_t>;  // the callee's number, then its argument words

// The script's argument words, the NPC record and the selector byte sit at separate guest
// addresses; kSelector ends in 3 because it addresses a single byte, while the others are word
// aligned.
constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kNpc = 0x80381000, kSelector = 0x80382003;

// Encodes a reference to local word n as an argument word, so the function under test has to look
// the variable up instead of taking the word as a literal.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

std::vector<Call> calls;
uint32_t word(uint8_t* rdram, recomp_context* ctx, addr_t offset) {
  return guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + offset);
}
// Indexes from r4 as an array, which relies on a0 to a3 lying next to each other in the context,
// so count may be 4 at most. Float arguments passed in these registers are recorded as their raw
// bits.
Call registers(uint32_t number, recomp_context* ctx, int count) {
  Call c{number};
  for (int i = 0; i < count; ++i)
    c.push_back(static_cast<uint32_t>((&ctx->r4)[i]));
  return c;
}
// Stack is the number of words after the first four. The convention keeps 16 bytes of the stack
// for a0 to a3, so spawn_stand_in<1, 4> reads sp+0x10 to sp+0x1C and records nine words, its
// number included.
template <uint32_t Number, int Stack>
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  Call c = registers(Number, ctx, 4);
  for (int i = 0; i < Stack; ++i)
    c.push_back(word(rdram, ctx, 0x10 + 4 * static_cast<addr_t>(i)));
  calls.push_back(c);
  // Gives the caller a definite result instead of whatever r2 held before.
  ctx->r2 = 0;
}
// Numbers 4 to 7 keep these services apart from the effect spawns' 0 to 2 in the same list.
void tint_mode_stand_in(uint8_t*, recomp_context* ctx) { calls.push_back(registers(4, ctx, 1)); }
void blend_stand_in(uint8_t*, recomp_context* ctx) { calls.push_back(registers(5, ctx, 4)); }
void anim_stand_in(uint8_t*, recomp_context* ctx) { calls.push_back(registers(6, ctx, 3)); }
void npc_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back(registers(7, ctx, 1));
  // The signed cast sign-extends the address into the 64-bit register, the form in which a 32-bit
  // value is held there.
  ctx->r2 = static_cast<int32_t>(kNpc);
}

class StarPowerBlock : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(effect_spawn_address(0x11), spawn_stand_in<0, 1>);
    replace_function(effect_spawn_address(0x22), spawn_stand_in<1, 4>);
    replace_function(effect_spawn_address(0x72), spawn_stand_in<2, 5>);
    replace_function(call::all_models_set_tint_mode.address, tint_mode_stand_in);
    replace_function(call::set_model_blend_color.address, blend_stand_in);
    replace_function(call::change_actor_part_anim.address, anim_stand_in);
    replace_function(call::find_npc_by_id.address, npc_stand_in);
    // The game's word holds a pointer to the selector byte, so it is aimed at kSelector, where the
    // tint test can see what is written through it.
    data::current_model_byte(rdram) = kSelector;
  }
  // Runs one copy by its guest address, so the lookup picks the code that is registered there. The
  // section must be in bind_copy_sections' map, or at() throws.
  int32_t run(const Row& row, const std::map<size_t, addr_t>& sections, std::span<const int32_t> args,
              bool initial) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    // Set on every run, so a function that moves the pointer while reading its arguments cannot
    // shift those of the next call.
    script.argPointer() = kArgs;
    calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }
  // The handle is const but its fields live in guest memory, so the tests can still write locals
  // and scratch words through it.
  const ScriptInstance script{rdram, kScript};
};

TEST_F(StarPowerBlock, EachPointEffectCopySpawnsItsEffectAtTheScriptsPoint) {
  EXPECT_CHILD_OK([&] {
    // A negative value held in a variable checks both the lookup and the signed conversion to
    // float: -20 must arrive as 0xC1A00000.
    script.localWords(1) = -20;
    // (0, 50, local 1 = -20): the point (0.0, 50.0, -20.0).
    const int32_t args[] = {0, 50, local(1)};
    const uint32_t x = bits(0), y = bits(50), z = bits(-20);
    // want is the whole expected record: the callee's number, then its words, with floats as bits
    // and integers as they are.
    struct Family {
      std::span<const Row> rows;
      uint32_t size;
      recomp_func_t* entry;
      Call want;
    };
    const Family families[] = {
        {kSpawnSparklesAtCopies, kSpawnSparklesAtSize, &guest::copy_entry<&SpawnSparklesAt>,
         {0, 0, x, y, z, bits(30.0f)}},
        {kSpawnLargeSparklesAtCopies, kSpawnLargeSparklesAtSize, &guest::copy_entry<&SpawnLargeSparklesAt>,
         {0, 0, x, y, z, bits(40.0f)}},
        {kSpawnStarsShimmerAtCopies, kSpawnStarsShimmerAtSize, &guest::copy_entry<&SpawnStarsShimmerAt>,
         {1, 5, x, y, z, bits(50.0f), bits(50.0f), 40, 30}},
        {kSpawnEffect72AtCopies, kSpawnEffect72AtSize, &guest::copy_entry<&SpawnEffect72At>,
         {2, 4, x, y, z, bits(20.0f), bits(20.0f), bits(1.0f), 10, 15}},
    };
    for (const Family& f : families) {
      const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(f.rows);
      for (const Row& row : f.rows) {
        // A failed ASSERT returns from the lambda, so the remaining copies are not run.
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections, f.size));
        const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        EXPECT_EQ(run(row, sections, args, false), kScriptDoneGoOn) << where;
        // Comparing the whole list also proves that the copy made exactly one service call.
        EXPECT_EQ(calls, std::vector<Call>{f.want}) << where;
      }
    }
  });
}

TEST_F(StarPowerBlock, EachTintCopyRisesBy10AFrameTo230) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kRaiseStageTintCopies);
    for (const Row& row : kRaiseStageTintCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RaiseStageTint>(row, sections, kRaiseStageTintSize));
      const std::string where = "section " + std::to_string(row.section);
      // Any value but 1 would do here; it shows that the first call really writes the selector.
      guest::store<uint8_t>(rdram, kSelector, 7);
      // A stale counter: if the initial call did not reset it, the first amount would be 0xF4 and
      // not 0.
      script.scratch(0) = 500;
      // Call 1: the mode, the selector, the colour cleared, then amount 0.
      EXPECT_EQ(run(row, sections, {}, true), kScriptBlocked) << where;
      EXPECT_EQ(calls, (std::vector<Call>{{4, 1}, {5, 0, 0, 0, 0}, {5, 0, 0, 0, 0}})) << where;
      EXPECT_EQ(guest::load<uint8_t>(rdram, kSelector), 1) << where;
      // Calls 2 to 22: amounts 10 to 210; call 23: 220, then 230.
      for (uint32_t n = 2; n <= 22; ++n) {
        EXPECT_EQ(run(row, sections, {}, false), kScriptBlocked) << where << " call " << n;
        EXPECT_EQ(calls, (std::vector<Call>{{5, 0, 0, 0, 10 * (n - 1)}})) << where << " call " << n;
      }
      // Call 22 leaves the counter at 220. This call blends 220, reaches 230, and blends that too
      // before it reports done, so the last step takes no frame of its own.
      EXPECT_EQ(run(row, sections, {}, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(calls, (std::vector<Call>{{5, 0, 0, 0, 220}, {5, 0, 0, 0, 230}})) << where;
      // A repeat call on a counter of 225: 225, then 230, and done; the mode is not set.
      script.scratch(0) = 225;
      // A step of 10 from 225 would give 235, but the closing blend is 230 exactly.
      EXPECT_EQ(run(row, sections, {}, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(calls, (std::vector<Call>{{5, 0, 0, 0, 225}, {5, 0, 0, 0, 230}})) << where;
      // The amount is the counter's low byte: 0x1F4 gives 0xF4.
      script.scratch(0) = 0x1F4;
      // The counter of 500 is already past 230, so one call blends 0xF4 (244) and then finishes at
      // 230.
      EXPECT_EQ(run(row, sections, {}, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(calls, (std::vector<Call>{{5, 0, 0, 0, 0xF4}, {5, 0, 0, 0, 230}})) << where;
    }
  });
}

TEST_F(StarPowerBlock, EachPartnerAnimCopyReadsTheCurrentPartnersRow) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSetPartnerAnimFromTableCopies);
    for (const Row& row : kSetPartnerAnimFromTableCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&SetPartnerAnimFromTable>(row, sections, kSetPartnerAnimFromTableSize));
      // Ten rows of five words, each word with a value of its own, so the animation passed on
      // tells which word was read.
      for (addr_t i = 0; i < 5 * 10; ++i)
        guest::store<int32_t>(rdram, data::partner_anim_table + 4 * i, static_cast<int32_t>(0x10000 + i));
      // Partner 3, column 2: the word 20 * 3 + 4 * 2 = 0x44 into the table.
      player_stats(rdram).current_partner() = 3;
      script.localWords(0) = 2;
      const int32_t args[] = {local(0)};
      EXPECT_EQ(run(row, sections, args, true), kScriptDoneGoOn) << row.section;
      // 0x44 / 4 is word 17, which is row 3 times 5 plus column 2, so the animation is 0x10011.
      EXPECT_EQ(calls, (std::vector<Call>{{6, 0x100, 0, 0x10000 + 0x44 / 4}})) << row.section;
      player_stats(rdram).current_partner() = 0;
      // A literal column this time, the last one of row 0, with the initial flag off to show that
      // the result does not depend on it.
      const int32_t first[] = {4};
      EXPECT_EQ(run(row, sections, first, false), kScriptDoneGoOn) << row.section;
      EXPECT_EQ(calls, (std::vector<Call>{{6, 0x100, 0, 0x10004}})) << row.section;
    }
  });
}

TEST_F(StarPowerBlock, EachNpcSizeCopySetsNpc100To32) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSetNpc100CollisionSizeCopies);
    for (const Row& row : kSetNpc100CollisionSizeCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&SetNpc100CollisionSize>(row, sections, kSetNpc100CollisionSizeSize));
      // Lies over the address that npc_stand_in returns, so the function's writes show up here.
      const NpcRecord npc(rdram, kNpc);
      // Both sizes are put back to values other than 32 for each copy; otherwise a later copy that
      // wrote nothing would pass on an earlier one's result. The mask is there to catch a write
      // outside the two sizes.
      npc.collision_diameter() = 24;
      npc.collision_height() = 64;
      npc.collision_mask() = 0x1234;
      EXPECT_EQ(run(row, sections, {}, true), kScriptDoneGoOn) << row.section;
      EXPECT_EQ(calls, (std::vector<Call>{{7, 100}})) << row.section;
      EXPECT_EQ(npc.collision_diameter(), 32) << row.section;
      EXPECT_EQ(npc.collision_height(), 32) << row.section;
      EXPECT_EQ(npc.collision_mask(), 0x1234u) << row.section;
    }
  });
}

}  // namespace
}  // namespace star_power_block_test
}  // namespace game
