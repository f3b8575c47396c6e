// The third overlay's blast by move and command outcome, and its three power converters
// against the levels table written out by rank and meter band.

#include <array>

#include "battle_partners/blast_power.h"
#include "game_data/effect_spawn.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace blast_power_test {
namespace {

using testing::FX;

// Gives the partner an empty blueprint, so its rank is 0 until a test sets it, and records the two
// effects instead of spawning them.
class BlastPowerTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    load_overlay(3);
    stand_in(effects::spawn_effect_17.address, record_only<effects::spawn_effect_17.address>);
    stand_in(effects::spawn_effect_19.address, record_only<effects::spawn_effect_19.address>);
    partner = add_actor(actor_id::kPartner);
    partner.blueprint_ptr() = alloc(ActorBlueprint::kSize);
    clear(partner.blueprint_ptr(), ActorBlueprint::kSize);
  }

  BattleActor partner{nullptr, 0};
};

TEST_F(BlastPowerTest, TheBlastsVariantAndSoundFollowTheMoveAndTheCommand) {
  const struct {
    int16_t move;
    // A positive local 10 raises the variant by one for moves 146 to 148, and 148 starts one
    // higher than the others. Zero and negative values count alike, and moves 145 and 0 stay at
    // variant 0. The sound depends on the move alone.
    int32_t local10, variant, sound;
  } cases[] = {{147, 1, 1, 0x2017}, {147, 0, 0, 0x2017}, {148, 3, 2, 0x2017}, {148, 0, 1, 0x2017}, {148, -1, 1, 0x2017},
               {146, 1, 1, 0x2016}, {146, 0, 0, 0x2016}, {145, 1, 0, 0x2016}, {0, 5, 0, 0x2016}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.move << " " << c.local10);
    // Each case expects exactly one burst, blast and sound, so earlier calls must be gone.
    recorded().clear();
    battle().selected_move() = c.move;
    // The fraction in the third argument must be dropped: the effects get 30, not 30.5.
    const ScriptInstance script = script_with({12, -7, FX(30.5)});
    script.localWords(10) = c.local10;
    EXPECT_EQ(call::battle_partner3_SpawnBlastEffects(rdram, script, true), kScriptDoneGoOn);
    const auto burst = calls_to(effects::spawn_effect_17.address);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0].arg(0), 0);
    EXPECT_FLOAT_EQ(burst[0].farg(1), 12.0f);
    EXPECT_FLOAT_EQ(burst[0].farg(2), -7.0f);
    EXPECT_FLOAT_EQ(burst[0].farg(3), 30.0f);
    const auto blast = calls_to(effects::spawn_effect_19.address);
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0].arg(0), c.variant);
    EXPECT_FLOAT_EQ(blast[0].farg(1), 12.0f);
    EXPECT_FLOAT_EQ(blast[0].farg(2), 13.0f);  // 20 higher
    EXPECT_FLOAT_EQ(blast[0].farg(3), 30.0f);
    const auto sounds = calls_to(call::sound_start.address);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].arg(0), c.sound);
  }
}

TEST_F(BlastPowerTest, EachConverterGivesItsLevelByRankAndNothingBelowTheMovesRank) {
  using Converter = guest::Callee<ScriptNative>;
  // The levels by meter band (below 36, to 60, to 80, to 99, 100 on), per rank 0, 1, 2.
  using Levels = std::array<std::array<int32_t, 5>, 3>;
  // A rank below the converter's own has a row of zeros; from there up the rows match the first
  // converter's. Value 61 at rank 1 falls in band 2 and gives 4 from the first two converters, 0
  // from the third.
  const struct {
    Converter convert;
    Levels levels;
  } converters[] = {
      {call::battle_partner3_PowerFromMeterAnyRank, {{{1, 2, 3, 4, 5}, {1, 3, 4, 5, 6}, {1, 3, 5, 6, 7}}}},
      {call::battle_partner3_PowerFromMeterRank1, {{{0, 0, 0, 0, 0}, {1, 3, 4, 5, 6}, {1, 3, 5, 6, 7}}}},
      {call::battle_partner3_PowerFromMeterRank2, {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 3, 5, 6, 7}}}},
  };
  const struct {
    // Both sides of each band edge are tried, such as 35 and 36; 130 shows that the last band has
    // no upper end.
    int32_t value, band;
  } values[] = {{0, 0}, {35, 0}, {36, 1}, {60, 1}, {61, 2}, {80, 2}, {81, 3}, {99, 3}, {100, 4}, {130, 4}};
  for (size_t k = 0; k < std::size(converters); ++k) {
    // Rank 3 lies past the table and must give level 0, so the expectation below avoids indexing
    // with it.
    for (uint8_t rank = 0; rank <= 3; ++rank) {
      partner.blueprint().level() = rank;
      for (const auto& v : values) {
        SCOPED_TRACE(::testing::Message() << "converter " << k << " rank " << int(rank) << " value " << v.value);
        const ScriptInstance script = script_with({v.value});
        // Presetting both locals to -9, which no case expects, shows that the converter writes
        // them even when the result is 0.
        script.localWords(0) = -9;
        script.localWords(15) = -9;
        EXPECT_EQ(converters[k].convert(rdram, script, true), kScriptDoneGoOn);
        EXPECT_EQ(script.localWords(0), v.value >= 100 ? 1 : 0);  // whatever the rank
        EXPECT_EQ(script.localWords(15), rank < 3 ? converters[k].levels[rank][static_cast<size_t>(v.band)] : 0);
      }
    }
  }
  // A partner without a blueprint has no rank: level 0.
  partner.blueprint_ptr() = 0;
  // The flag for a full meter needs no rank, so 100 still sets local 0 to 1.
  const ScriptInstance script = script_with({100});
  call::battle_partner3_PowerFromMeterAnyRank(rdram, script, true);
  EXPECT_EQ(script.localWords(0), 1);
  EXPECT_EQ(script.localWords(15), 0);
}

}  // namespace
}  // namespace blast_power_test
}  // namespace game::battle_testing
