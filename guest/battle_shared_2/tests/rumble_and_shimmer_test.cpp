// The rumble and shimmer-burst script functions: every copy registered at its address in
// its section, its section brought in just before it is called through the lookup, and
// the one service request it makes seen by a stand-in that reads the arguments where the
// guest's calling convention puts them (a0 and a1; f12, f14, a2 and a3).

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "battle_shared_2/rumble_and_shimmer.h"
#include "calls/boot_core.h"
#include "calls/script_api.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace rumble_and_shimmer_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;
using Args = std::array<int32_t, 4>;
using Request = std::array<uint32_t, 5>;  // the service, then its four argument words

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// An argument word of the fixed-point value x / 1024.
constexpr int32_t fixed(int32_t x) { return -230000000 + x; }
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

std::vector<Request> requests;
void rumble_stand_in(uint8_t*, recomp_context* ctx) {
  requests.push_back({0, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), 0, 0});
}
template <uint32_t Mode>
void burst_stand_in(uint8_t*, recomp_context* ctx) {
  requests.push_back({Mode, bits(ctx->f12.fl), bits(ctx->f14.fl), static_cast<uint32_t>(ctx->r6),
                      static_cast<uint32_t>(ctx->r7)});
}

class RumbleAndShimmer : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::request_vibration.address, rumble_stand_in);
    recomp::overlays::replace_function(call::spawn_stars_shimmer_burst.address, burst_stand_in<1>);
    recomp::overlays::replace_function(call::spawn_stars_shimmer_burst_alt.address, burst_stand_in<2>);
  }
};

TEST_F(RumbleAndShimmer, EachCopyHandsItsResolvedArgumentsToItsOneService) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      Args args;
      Request want;
    };
    struct Family {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      std::vector<Case> cases;
    };
    const Family families[] = {
        {"TriggerRumble",
         kTriggerRumbleCopies,
         &guest::copy_entry<&TriggerRumble>,
         {{"full strength", {256, 30, 9, 9}, {0, 256, 30, 0, 0}},
          // A long duration reaches the service unchanged.
          {"long", {128, 1000, 9, 9}, {0, 128, 1000, 0, 0}},
          {"variable and fixed point", {local(2), fixed(2816), 9, 9}, {0, 77, 2, 0, 0}}}},
        {"SpawnStarsShimmerBurst",
         kSpawnStarsShimmerBurstCopies,
         &guest::copy_entry<&SpawnStarsShimmerBurst>,
         {{"point", {10, 20, 30, 20}, {1, bits(10.0f), bits(20.0f), bits(30.0f), 20}},
          {"negative size", {-5, local(2), 0, -3}, {1, bits(-5.0f), bits(77.0f), bits(0.0f), static_cast<uint32_t>(-3)}},
          // Past 2^24 the nearest float.
          {"large", {16777217, 0, 0, 1}, {1, bits(16777216.0f), 0, 0, 1}}}},
        {"SpawnStarsShimmerBurstAlt",
         kSpawnStarsShimmerBurstAltCopies,
         &guest::copy_entry<&SpawnStarsShimmerBurstAlt>,
         {{"point", {10, 20, 30, 20}, {2, bits(10.0f), bits(20.0f), bits(30.0f), 20}},
          {"fixed point", {fixed(-1792), 0, 0, 7}, {2, bits(-1.0f), 0, 0, 7}}}},
    };
    const ScriptInstance script(rdram, kScript);
    for (const Family& f : families) {
      const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(f.rows);
      for (const Row& row : f.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections));
        for (const Case& c : f.cases) {
          const std::string where =
              std::string(f.name) + " " + c.name + " section " + std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          script.localWords(2) = 77;
          for (size_t i = 0; i < c.args.size(); ++i)
            guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), c.args[i]);
          script.argPointer() = kArgs;
          requests.clear();
          // A repeat does the work again.
          for (const bool initial : {true, false})
            EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial),
                      kScriptDoneGoOn)
                << where;
          EXPECT_EQ(requests, (std::vector<Request>{c.want, c.want})) << where;
          EXPECT_EQ(script.localWords(2), 77) << where;
        }
      }
    }
  });
}

// The shimmer functions come as a pair, the second 0xB4 bytes after the first.
TEST_F(RumbleAndShimmer, TheShimmerPairsLieTogetherInEachBattleArea) {
  ASSERT_EQ(std::size(kSpawnStarsShimmerBurstCopies), std::size(kSpawnStarsShimmerBurstAltCopies));
  for (size_t i = 0; i < std::size(kSpawnStarsShimmerBurstCopies); ++i) {
    EXPECT_EQ(kSpawnStarsShimmerBurstAltCopies[i].section, kSpawnStarsShimmerBurstCopies[i].section);
    EXPECT_EQ(kSpawnStarsShimmerBurstAltCopies[i].address, kSpawnStarsShimmerBurstCopies[i].address + 0xB4);
  }
}

}  // namespace
}  // namespace rumble_and_shimmer_test
}  // namespace game
