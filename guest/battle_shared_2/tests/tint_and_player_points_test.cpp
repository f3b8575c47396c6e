// The stage tint ramp and the HP and FP additions: every copy registered at its address
// in its overlay's section, its section brought in before it is called through the
// lookup; the blend colours the ramp sets seen by a stand-in, and the player's points
// checked against the sums worked out by hand.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle_shared_2/tint_and_player_points.h"
#include "calls/entities_models.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace tint_and_player_points_test {
namespace {

using guest::addr_t;
using Colour = std::array<uint32_t, 4>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

std::vector<Colour> colours;
void blend_stand_in(uint8_t*, recomp_context* ctx) {
  colours.push_back({static_cast<uint32_t>(ctx->r4) & 0xFF, static_cast<uint32_t>(ctx->r5) & 0xFF,
                     static_cast<uint32_t>(ctx->r6) & 0xFF, static_cast<uint32_t>(ctx->r7) & 0xFF});
}

class TintAndPlayerPoints : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::set_model_blend_color.address, blend_stand_in);
  }
  int32_t call_copy(addr_t address, bool initial) {
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(TintAndPlayerPoints, EachRampCopyEasesTheAlphaDownFromItsStart) {
  EXPECT_CHILD_OK([&] {
    const auto black = [](uint32_t alpha) { return Colour{0, 0, 0, alpha}; };
    const auto sections = guest::testing::bind_copy_sections<StageTintRampCopy>(kRampStageTintAlphaCopies);
    for (const auto& row : kRampStageTintAlphaCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RampStageTintAlpha>(row, sections));
      // From 230: 230, 225, ..., 205, then 200 on the sixth call, which is done; from
      // 254: 254, 249, ..., 204, then 200 on the eleventh.
      const int calls = row.values.start_alpha == 230 ? 6 : 11;
      ASSERT_TRUE(row.values.start_alpha == 230 || row.values.start_alpha == 254) << where;
      script.scratch(0) = 12345;
      colours.clear();
      for (int i = 1; i <= calls; ++i)
        EXPECT_EQ(call_copy(row.address, i == 1), i < calls ? kScriptBlocked : kScriptDoneGoOn) << where << " " << i;
      std::vector<Colour> want;
      for (int i = 0; i < calls; ++i)
        want.push_back(black(static_cast<uint32_t>(row.values.start_alpha - 5 * i)));
      want.push_back(black(200));
      EXPECT_EQ(colours, want) << where;
      // Called again without a first call it steps on from what it left: 199 here
      // (230 - 35) or 254 - 55, then 200.
      const uint32_t left = static_cast<uint32_t>(row.values.start_alpha - 5 * calls);
      colours.clear();
      EXPECT_EQ(call_copy(row.address, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(colours, (std::vector<Colour>{black(left), black(200)})) << where;
      // A first call starts over.
      colours.clear();
      EXPECT_EQ(call_copy(row.address, true), kScriptBlocked) << where;
      EXPECT_EQ(colours, std::vector<Colour>{black(static_cast<uint32_t>(row.values.start_alpha))}) << where;
    }
  });
}

TEST_F(TintAndPlayerPoints, EachCopyAddsToItsOwnPointsUpToTheMaximum) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int8_t points, maximum;
      int32_t amount;
      int8_t want;
    };
    const Case cases[] = {
        {5, 10, 3, 8},        {5, 10, 10, 10},                             // held to the maximum
        {12, 10, 0, 10},      {5, 10, 0, 5},                               // 0 rewrites it, or lowers it to the maximum
        {5, 10, -20, -15},    {100, 127, 100, 127}, {-100, 50, -100, 56},  // -200 keeps its low byte
        {3, 10, local(4), 7},  // an amount from a variable (local 4 holds 4)
    };
    struct Family {
      const char* name;
      std::span<const guest::CopyRow<guest::NoCopyValues>> rows;
      recomp_func_t* entry;
      bool fp;
    };
    const Family families[] = {{"AddPlayerHP", kAddPlayerHPCopies, &guest::copy_entry<&AddPlayerHP>, false},
                               {"AddPlayerFP", kAddPlayerFPCopies, &guest::copy_entry<&AddPlayerFP>, true}};
    const PlayerStatsRecord stats = player_stats(rdram);
    for (const Family& f : families) {
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections));
        for (const Case& c : cases) {
          const std::string where =
              std::string(f.name) + " section " + std::to_string(row.section) + " amount " + std::to_string(c.amount);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          // The other pair holds values of its own that must stay.
          stats.hp() = f.fp ? 21 : c.points;
          stats.max_hp() = f.fp ? 22 : c.maximum;
          stats.fp() = f.fp ? c.points : 23;
          stats.max_fp() = f.fp ? c.maximum : 24;
          script.localWords(4) = 4;
          guest::store<int32_t>(rdram, kArgs, c.amount);
          for (const bool initial : {true, false}) {
            if (!initial)
              (f.fp ? stats.fp() : stats.hp()) = c.points;
            EXPECT_EQ(call_copy(row.address, initial), kScriptDoneGoOn) << where;
            EXPECT_EQ(f.fp ? stats.fp() : stats.hp(), c.want) << where;
            EXPECT_EQ(f.fp ? stats.max_fp() : stats.max_hp(), c.maximum) << where;
            EXPECT_EQ(f.fp ? stats.hp() : stats.fp(), f.fp ? 21 : 23) << where;
            EXPECT_EQ(f.fp ? stats.max_hp() : stats.max_fp(), f.fp ? 22 : 24) << where;
          }
        }
      }
    }
  });
}

}  // namespace
}  // namespace tint_and_player_points_test
}  // namespace game
