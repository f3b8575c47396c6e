// The fifth partner overlay's flashes: the shimmer and its dismissal, the short and long
// flashes with their levels, the fade toward a level of the table over ten frames, and the
// effect held at the anchor point for its frames.

#include "data/battle_partners.h"
#include "glow_fixture.h"

namespace game::battle_testing {
namespace glow_flashes_test {
namespace {

class GlowFlashesTest : public GlowTest {
 protected:
  // Reads the signed 32-bit level at offset 0x30 of the instance's data block, which the spawn
  // arguments do not carry.
  int32_t level_of(addr_t instance) { return guest::load<int32_t>(rdram, EffectObject(rdram, instance).data() + 0x30); }
};

TEST_F(GlowFlashesTest, TheShimmerIsKeptUntilItIsDismissed) {
  EXPECT_EQ(call::battle_partner5_SpawnShimmer(rdram, script_with({10, -20, 30}), true), kScriptDoneGoOn);
  const auto s = calls_to(effects::spawn_radial_shimmer.address);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].arg(0), 8);
  EXPECT_FLOAT_EQ(s[0].farg(1), 10.0f);
  EXPECT_FLOAT_EQ(s[0].farg(2), -20.0f);
  EXPECT_FLOAT_EQ(s[0].farg(3), 30.0f);
  EXPECT_FLOAT_EQ(s[0].farg(4), 1.3f);
  EXPECT_EQ(s[0].arg(5), 55);
  // The wrapper is taken while the word still names the instance, because the dismissal zeroes
  // that word and the flags must be readable afterwards.
  const EffectObject shimmer(rdram, data::partner5_shimmer_effect(rdram));
  ASSERT_TRUE(shimmer);
  EXPECT_EQ(call::battle_partner5_DismissShimmer(rdram, script_with({}), true), kScriptDoneGoOn);
  EXPECT_NE(shimmer.flags() & kEffectEndRequest, 0u);
  EXPECT_EQ(data::partner5_shimmer_effect(rdram), 0u);
  // A second dismissal has nothing left to end.
  shimmer.flags() = 0;
  EXPECT_EQ(call::battle_partner5_DismissShimmer(rdram, script_with({}), true), kScriptDoneGoOn);
  EXPECT_EQ(shimmer.flags(), 0u);
}

TEST_F(GlowFlashesTest, TheShortAndLongFlashesLastAndShineAsTheyShould) {
  const struct {
    bool long_flash;
    int32_t time, level;
  } cases[] = {{false, 10, 3}, {true, 60, 2}};
  for (const auto& c : cases) {
    // Spawns of the previous case would otherwise be counted in the size check below.
    recorded().clear();
    const ScriptInstance script = script_with({-7, 8, 9});
    EXPECT_EQ(c.long_flash ? call::battle_partner5_SpawnFlashLong(rdram, script, true)
                           : call::battle_partner5_SpawnFlashShort(rdram, script, true),
              kScriptDoneGoOn);
    const auto s = calls_to(effects::spawn_effect_58.address);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].arg(0), 0);
    EXPECT_FLOAT_EQ(s[0].farg(1), -7.0f);
    EXPECT_FLOAT_EQ(s[0].farg(2), 8.0f);
    EXPECT_FLOAT_EQ(s[0].farg(3), 9.0f);
    EXPECT_FLOAT_EQ(s[0].farg(4), 1.0f);
    EXPECT_EQ(s[0].arg(5), c.time);
    EXPECT_EQ(level_of(data::partner5_flash_effect(rdram)), c.level);
  }
}

TEST_F(GlowFlashesTest, TheFadeMovesToTheTablesLevelOverTenFramesAndEndsOnTheTwentyFirst) {
  const int32_t levels[] = {7, 13, 250};
  for (int i = 0; i < 3; ++i)
    guest::store<int32_t>(rdram, data::kPartner5FlashLevels + 4 * i, levels[i]);
  // The index picks a table entry in steps of 16: 0 and 15 give entry 0, 16 gives entry 1, and 47
  // / 16 = 2 gives the last.
  const struct { int32_t index, level; } cases[] = {{0, 7}, {15, 7}, {16, 13}, {47, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    recorded().clear();
    // Here the table index comes first, so the position starts at the second argument and z is the
    // fourth.
    const ScriptInstance script = script_with({c.index, 1, 2, 3});
    EXPECT_EQ(call::battle_partner5_FlashFadeStep(rdram, script, true), kScriptBlocked);
    const auto s = calls_to(effects::spawn_effect_58.address);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_FLOAT_EQ(s[0].farg(3), 3.0f);
    EXPECT_EQ(s[0].arg(5), 30);
    const EffectObject flash(rdram, data::partner5_flash_effect(rdram));
    EXPECT_EQ(level_of(flash.address()), 3);
    for (int call = 1; call <= 21; ++call) {
      SCOPED_TRACE(call);
      const int32_t status = call::battle_partner5_FlashFadeStep(rdram, script, false);
      // The weight is 10 on the first call after the start and stops at 0 from the eleventh on.
      // Toward level 13, call 2 gives (3 * 9 + 1 * 13) / 10 = 4, with integer division; calls 11
      // to 21 hold 13 itself.
      const int c10 = std::max(10 - (call - 1), 0);  // the fade's counter before this call
      EXPECT_EQ(level_of(flash.address()), (3 * c10 + (10 - c10) * c.level) / 10);
      EXPECT_EQ(status, call == 21 ? kScriptDoneGoOn : kScriptBlocked);
      EXPECT_EQ((flash.flags() & kEffectEndRequest) != 0, call == 21);
    }
  }
}

TEST_F(GlowFlashesTest, TheHeldEffectSitsOnTheAnchorForItsFrames) {
  // A nonzero bob makes its share of the height visible: the anchor is (-58, 5 + 20 - 2 + 12 = 35,
  // -11).
  partner.extra_height() = -2;
  const struct {
    int32_t frames;
    int calls;  // until it returns 2
  } cases[] = {{1, 1}, {4, 4}, {0, 1}, {-5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    recorded().clear();
    const ScriptInstance script = script_with({c.frames});
    int call = 1;
    // The bound keeps a countdown that never finishes from hanging the test; call would then be 11
    // and fail the comparison below.
    for (; call <= 10; ++call) {
      const int32_t status = call::battle_partner5_AnchoredEffectCountdown(rdram, script, call == 1);
      if (status == kScriptDoneGoOn)
        break;
      ASSERT_EQ(status, kScriptBlocked);
      const EffectObject held(rdram, data::partner5_anchored_effect(rdram));
      // Still the zero of the fresh data block: the 5 checked after the loop is written only on
      // the finishing call.
      EXPECT_EQ(guest::load<int32_t>(rdram, held.data() + 0x14), 0);
    }
    EXPECT_EQ(call, c.calls);
    const auto s = calls_to(effects::spawn_effect_3c.address);
    ASSERT_EQ(s.size(), 1u);
    const auto a = anchor();
    EXPECT_EQ(s[0].arg(0), 0);
    EXPECT_FLOAT_EQ(s[0].farg(1), a[0]);
    EXPECT_FLOAT_EQ(s[0].farg(2), a[1]);
    EXPECT_FLOAT_EQ(s[0].farg(3), a[2]);
    EXPECT_FLOAT_EQ(s[0].farg(4), 1.0f);
    EXPECT_EQ(s[0].word[5], data::partner5_anchored_effect.address);
    const EffectObject held(rdram, data::partner5_anchored_effect(rdram));
    EXPECT_EQ(guest::load<int32_t>(rdram, held.data() + 0x14), 5);
  }
}

}  // namespace
}  // namespace glow_flashes_test
}  // namespace game::battle_testing
