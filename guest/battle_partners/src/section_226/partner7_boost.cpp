/*
 * Turns a meter value into a power level and manages the effect that follows the player, with a
 * burst of particles above the partner beside it. The battle record ties the steps together
 * through the address of the following effect and its count of turns. Freeing clears both, growing
 * spawns a new effect and enlarges it frame by frame, and recording raises the count. Freeing
 * belongs before growing, because the spawn is handed the address of the same record field.
 */
#include "battle_partners/partner7_boost.h"

#include <iterator>

#include "battle_actors/actor_drawing.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/turn_effect_counts.h"

namespace game {

namespace partner7_boost {

using namespace partner_overlay;

inline constexpr int32_t kFullMeter = 100;
inline constexpr int8_t kBoostEvadeChance = 50;
inline constexpr float kStartSize = 0.1f, kFullSize = 1.0f;
inline constexpr float kBurstOffsetX = 5.0f, kBurstLift = 20.0f, kBurstSize = 20.0f, kBurstScale = 1.5f;
inline constexpr int32_t kBurstSpreadX = 140, kBurstSpreadY = 80, kBurstSpreadBase = 10, kBurstFrames = 30;

// The level a meter value gives: rank 0 has two levels, rank 1 three and rank 2 four,
// each band's last value inclusive; the top level is a full meter.
struct RankBands {
  // Places past `count` are filler zeros that the search does not reach.
  int32_t last[3];  // the highest value of levels 1, 2 and 3 below the top one
  int32_t count;
};
inline constexpr RankBands kRankBands[] = {{{99, 0, 0}, 1}, {{70, 99, 0}, 2}, {{40, 70, 99}, 3}};

// At rank 1 a value of 70 gives level 1, 71 to 99 give level 2 and 100 gives level 3. At rank 2 a
// value of 41 is already level 2. A rank beyond the table gives level 0.
int32_t level_at_rank(uint8_t rank, int32_t value) {
  if (rank >= std::size(kRankBands))
    return 0;
  const RankBands& bands = kRankBands[rank];
  for (int32_t i = 0; i < bands.count; ++i)
    if (value <= bands.last[i])
      return i + 1;
  // Past the last band, which ends at 99 for each rank, so a value of 100 or more gets the top
  // level.
  return bands.count + 1;
}

}  // namespace partner7_boost

int32_t battle_partner7_SpawnRandomEffect(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace partner7_boost;
  const BattleActor p = partner(rdram);
  // The base of 10 added to both random spreads below keeps the burst from shrinking to a point.
  // Its height follows the partner's size, with 20 more on top.
  const int32_t spread_x = call::random_number(rdram, kBurstSpreadX);
  const int32_t spread_y = call::random_number(rdram, kBurstSpreadY);
  const Vec3f at = p.position();
  effects::spawn_effect_64(rdram, 0, at.x() + kBurstOffsetX, at.y() + static_cast<float>(p.size_y()) + kBurstLift,
                           at.z(), static_cast<float>(spread_x + kBurstSpreadBase),
                           static_cast<float>(spread_y + kBurstSpreadBase), kBurstSize, kBurstScale, kBurstFrames);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80238A6C, battle_partner7_SpawnRandomEffect)

int32_t battle_partner7_PowerFromMeter(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner7_boost;
  const int32_t value = script.localWords(kPartner7ValueLocal);
  // The flag and the level agree at the boundary: at rank 0 a value of 99 gives flag 0 and level
  // 1, while 100 gives flag 1 and level 2.
  script.localWords(kPartner7FullLocal) = value >= kFullMeter ? 1 : 0;
  script.localWords(kPartner7LevelLocal) = level_at_rank(partner(rdram).blueprint().level(), value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80238B50, battle_partner7_PowerFromMeter)

int32_t battle_partner7_FreeBattleEffect(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  // A zero address means there is no effect, so a repeated call does nothing.
  if (battle.player_follow_b() != 0) {
    call::free_effect_instance(rdram, EffectObject(rdram, battle.player_follow_b()));
    // The address must go with the effect, or later steps would work on a freed instance. Clearing
    // the turns lets the next count be recorded, since recording accepts just a larger one.
    battle.player_follow_b() = 0;
    battle.player_follow_b_turns() = 0;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80238C14, battle_partner7_FreeBattleEffect)

int32_t battle_partner7_GrowEffectStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner7_boost;
  const BattleRecord battle = battle_record(rdram);
  begin(script, isInitialCall);
  if (state(script) == 0) {
    const Vec3f at = BattleActor(rdram, battle.player_actor()).position();
    // The last argument is the address of the record's own field, the one the growing below reads
    // the effect from.
    effects::spawn_effect_34(rdram, 0, at.x(), at.y(), at.z(), kStartSize, battle.player_follow_b().address());
    // This shared size runs beside the effect's own scale and decides when the growth ends, so the
    // script is released even if no effect exists.
    data::partner7_growth_size(rdram) = kStartSize;
    set_state(script, 1);
    return kScriptBlocked;
  }
  const float size = data::partner7_growth_size(rdram);
  // Tested before the step is added, so the final size can pass 1.0 by less than one step. A step
  // of 0.25 would run 0.1, 0.35, 0.6, 0.85, 1.1 and then stop.
  if (size >= kFullSize)
    return kScriptDoneGoOn;
  const double step = data::partner7_growth_step(rdram);
  data::partner7_growth_size(rdram) = static_cast<float>(static_cast<double>(size) + step);
  // The effect keeps its own size; an effect that was not made has none to grow.
  if (const EffectObject effect(rdram, battle.player_follow_b()); effect && effect.data() != 0) {
    const FollowingEffectData data(rdram, effect.data());
    data.follow_scale() = static_cast<float>(static_cast<double>(data.follow_scale()) + step);
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80238C58, battle_partner7_GrowEffectStep)

int32_t battle_partner7_RecordBestCount(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner7_boost;
  const BattleRecord battle = battle_record(rdram);
  const int32_t value = script.localWords(kPartner7ValueLocal);
  // With 2 turns stored, a value of 3 replaces them, while 2 or 1 changes nothing, the evade
  // chance included.
  if (battle.player_follow_b_turns() < value) {
    battle.player_evade_chance() = kBoostEvadeChance;
    // The count is stored in a signed byte, so the value has to stay at 127 or below.
    battle.player_follow_b_turns() = static_cast<int8_t>(value);
    // The display of the player's effects shows the count, once it exists.
    if (const EffectObject display(rdram, battle.player_effects_display()); display && display.data() != 0)
      TurnEffectCounts(rdram, display.data()).second() = static_cast<int8_t>(value);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80238D48, battle_partner7_RecordBestCount)

}  // namespace game
