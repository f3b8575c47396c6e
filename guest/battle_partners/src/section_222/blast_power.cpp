/*
 * Shows the blast for the selected move and turns a meter value into an attack power that depends
 * on the partner's rank. Three script steps share one converter and differ only in the table they
 * pass, where a rank that lacks the move has a row of zeros. The slide step reuses the shared
 * braking slide. The blast step takes the command's result from a local word, so the script must
 * fill that before the call.
 */
#include "battle_partners/blast_power.h"

#include <array>

#include "battle_partners/slide_spin.h"
#include "calls/audio_engine.h"
#include "game_data/effect_spawn.h"

namespace game {

namespace partner3_blast {

using namespace partner_overlay;

inline constexpr float kBurstRise = 20.0f;
inline constexpr int32_t kSmallBlastSound = 0x2016, kLargeBlastSound = 0x2017;
inline constexpr int32_t kFullMeter = 100;

// The blast of each move: its variant after a failed and after a succeeded command, and
// its sound. Any other move blasts as the first row's variant 0.
struct BlastMove {
  int16_t move;
  int32_t failed, succeeded, sound;
};
inline constexpr BlastMove kBlastMoves[] = {
    {146, 0, 1, kSmallBlastSound}, {147, 0, 1, kLargeBlastSound}, {148, 1, 2, kLargeBlastSound}};

// The lowest meter value of each band.
inline constexpr std::array<int32_t, 5> kBandStarts = {0, 36, 61, 81, 100};
using LevelsByBand = std::array<int32_t, 5>;
inline constexpr LevelsByBand kNoMove{0, 0, 0, 0, 0};
inline constexpr LevelsByBand kRank0Levels{1, 2, 3, 4, 5}, kRank1Levels{1, 3, 4, 5, 6}, kRank2Levels{1, 3, 5, 6, 7};
// The levels of each converter by rank 0, 1 and 2.
using LevelsByRank = std::array<LevelsByBand, 3>;
inline constexpr LevelsByRank kAnyRank{kRank0Levels, kRank1Levels, kRank2Levels};
inline constexpr LevelsByRank kFromRank1{kNoMove, kRank1Levels, kRank2Levels};
inline constexpr LevelsByRank kFromRank2{kNoMove, kNoMove, kRank2Levels};

int32_t power_from_meter(guest::Rdram rdram, ScriptInstance script, const LevelsByRank& levels) {
  ScriptArgs args(script);
  const int32_t d = args.next_int();
  size_t band = 0;
  // For d = 85 the starts 36, 61 and 81 are reached and 100 is not, so the band is 3. Rank 1 then
  // gets power 5 and rank 2 gets 6.
  while (band + 1 < kBandStarts.size() && d >= kBandStarts[band + 1])
    ++band;
  // A partner without a blueprint has no rank that brings a move.
  const BattleActor p = partner(rdram);
  const uint32_t rank = p.blueprint_ptr() != 0 ? p.blueprint().level() : static_cast<uint32_t>(levels.size());
  // Word 0 tells the script whether the meter was full, whatever the rank.
  script.localWords(0) = d >= kFullMeter ? 1 : 0;
  // The rank is checked before it is used as an index, so any rank above 2 also gives 0.
  script.localWords(15) = rank < levels.size() ? levels[rank][band] : 0;
  return kScriptDoneGoOn;
}

}  // namespace partner3_blast

int32_t battle_partner3_SpawnBlastEffects(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner3_blast;
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
  effects::spawn_effect_17(rdram, 0, fx, fy, fz);
  // Any value above zero in word 10 counts as success; zero and negatives are failures.
  const bool succeeded = script.localWords(10) > 0;
  const int16_t move = battle_record(rdram).selected_move();
  int32_t variant = 0, sound = kSmallBlastSound;
  // The defaults above stand when no row matches. Move 148 shows variant 1 after a failure and 2
  // after a success, with the large sound both times.
  for (const BlastMove& b : kBlastMoves) {
    if (b.move == move) {
      variant = succeeded ? b.succeeded : b.failed;
      sound = b.sound;
    }
  }
  // The burst sits 20 above the given point, while the first effect is at the point itself.
  effects::spawn_effect_19(rdram, variant, fx, fy + kBurstRise, fz);
  call::sound_start(rdram, sound);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner3Section, 0x80238000, battle_partner3_SpawnBlastEffects)

int32_t battle_partner3_SlideStep(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return partner_braking_slide_step(rdram, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattlePartner3Section, 0x80238244, battle_partner3_SlideStep)

int32_t battle_partner3_PowerFromMeterAnyRank(guest::Rdram rdram, ScriptInstance script, bool) {
  return partner3_blast::power_from_meter(rdram, script, partner3_blast::kAnyRank);
}
GUEST_SCRIPT_NATIVE(kBattlePartner3Section, 0x80238358, battle_partner3_PowerFromMeterAnyRank)

int32_t battle_partner3_PowerFromMeterRank1(guest::Rdram rdram, ScriptInstance script, bool) {
  // Rank 0 always gets power 0 from this table.
  return partner3_blast::power_from_meter(rdram, script, partner3_blast::kFromRank1);
}
GUEST_SCRIPT_NATIVE(kBattlePartner3Section, 0x8023849C, battle_partner3_PowerFromMeterRank1)

int32_t battle_partner3_PowerFromMeterRank2(guest::Rdram rdram, ScriptInstance script, bool) {
  return partner3_blast::power_from_meter(rdram, script, partner3_blast::kFromRank2);
}
GUEST_SCRIPT_NATIVE(kBattlePartner3Section, 0x80238590, battle_partner3_PowerFromMeterRank2)

}  // namespace game
