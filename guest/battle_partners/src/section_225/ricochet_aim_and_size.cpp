#include "battle_partners/ricochet_aim_and_size.h"

#include <array>

#include "boot_core/trigonometry.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "game_data/effects.h"
#include "game_data/turn_effect_counts.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace partner6_aim {

using namespace partner_overlay;

inline constexpr float kStartAboveX = 8.0f, kStartAboveY = 16.0f;
inline constexpr float kLevelTilt = 90.0f, kTiltPerDegree = 0.25f;
inline constexpr float kProjection = 300.0f;
inline constexpr int32_t kRestoreFrames = 6;
inline constexpr double kMeterGrowth = 3.0;
inline constexpr int32_t kPulls = 3;  // the scale moves a third of the way each call
inline constexpr int32_t kMeterFull = 100;

// The power levels of a meter value, by rank: the first level whose bound the value does
// not exceed, from level 3; above the last bound, the rank's top level.
struct RankLevels {
  int32_t bound_count;
  std::array<int32_t, 4> bounds;
};
inline constexpr int32_t kFirstLevel = 3;
inline constexpr std::array<RankLevels, 3> kRankLevels{{{2, {40, 75}}, {3, {35, 60, 80}}, {4, {20, 30, 60, 80}}}};

// The part's aim bytes are signed.
float aim_byte(ActorPartRecord part, int32_t axis) { return static_cast<float>(static_cast<int8_t>(part.extra(axis))); }

// The pull of each scale a third of the way toward `target`.
void pull_scale(BattleActor partner, float target) {
  const Vec3f scale = partner.scale();
  scale.x() = scale.x() + (target - scale.x()) / static_cast<float>(kPulls);
  scale.y() = scale.y() + (target - scale.y()) / static_cast<float>(kPulls);
  scale.z() = scale.z() + (target - scale.z()) / static_cast<float>(kPulls);
}

}  // namespace partner6_aim

int32_t battle_partner6_AimAtTarget(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace partner6_aim;
  const BattleActor p = partner(rdram);
  const ActorMotion m = p.motion();
  call::aim_movement_at_part(rdram, m.address(), p.target_actor(), p.target_part());
  const BattleActor target = call::actor_from_id(rdram, p.target_actor());
  // With no target (or no such part) the goal stays where the aim left it.
  const ActorPartRecord part =
      target ? call::actor_part_by_index(rdram, target, p.target_part()) : ActorPartRecord(rdram, 0);
  if (part) {
    m.goal().x() = m.goal().x() + aim_byte(part, 0);
    m.goal().y() = m.goal().y() + aim_byte(part, 1);
  }
  const Vec3f at = p.position();
  m.position().set(at.x() + kStartAboveX, at.y() + kStartAboveY, at.z());
  m.heading() = call::angle_to_point(rdram, m.position().x(), m.position().y(), m.goal().x(), m.goal().y());
  const float tilt = (m.heading() - kLevelTilt) * kTiltPerDegree;
  p.rotation().z() = tilt < 0.0f ? 0.0f : tilt;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x80238000, battle_partner6_AimAtTarget)

int32_t battle_partner6_PowerFromMeter(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner6_aim;
  const int32_t c = script.localWords(0);
  script.localWords(0) = 0;
  const uint8_t rank = partner(rdram).blueprint().level();
  int32_t level = 0;
  if (rank < kRankLevels.size()) {
    const RankLevels& r = kRankLevels[rank];
    int32_t k = 0;
    while (k < r.bound_count && c > r.bounds[static_cast<size_t>(k)])
      ++k;
    level = kFirstLevel + k;
    if (k == r.bound_count)
      script.localWords(0) = 1;
  }
  script.localWords(15) = level;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x80238114, battle_partner6_PowerFromMeter)

int32_t battle_partner6_RestoreScaleStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner6_aim;
  constexpr int32_t kFramesLeft = 1;
  if (isInitialCall) {
    set_state(script, 0);
    script.scratch(kFramesLeft) = kRestoreFrames;
  }
  const Vec3f scale = partner(rdram).scale();
  for (const guest::Field<float>& s : {scale.x(), scale.y(), scale.z()})
    s = static_cast<float>(static_cast<double>(s) + (1.0 - static_cast<double>(s)) / 3.0);
  if (script.scratch(kFramesLeft) != 0) {
    script.scratch(kFramesLeft) = script.scratch(kFramesLeft) - 1;
    return kScriptBlocked;
  }
  scale.set(1.0f, 1.0f, 1.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x802381EC, battle_partner6_RestoreScaleStep)

int32_t battle_partner6_ProjectAimPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner6_aim;
  const float x0 = static_cast<float>(script.localWords(0)), y0 = static_cast<float>(script.localWords(1));
  const float a = call::angle_to_point(rdram, x0, y0, static_cast<float>(script.localWords(3)),
                                       static_cast<float>(script.localWords(4)));
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  point.x() = x0;
  point.y() = y0;
  call::move_point_by_heading(rdram, point.x().address(), point.y().address(), kProjection, a);
  script.localWords(3) = guest::trunc_w(static_cast<float>(point.x()));
  script.localWords(4) = guest::trunc_w(static_cast<float>(point.y()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x802382A4, battle_partner6_ProjectAimPoint)

int32_t battle_partner6_RecordHitCount(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t v = script.localWords(0);
  script.localWords(0) = v > 0 ? 1 : 0;
  script.localWords(15) = 0;
  script.localWords(10) = v;
  const BattleRecord battle = battle_record(rdram);
  if (battle.player_follow_a_turns() < v) {
    battle.player_follow_a_turns() = static_cast<int8_t>(v);
    battle.player_follow_a_mark() = 1;
    // The display shows the count from the battle's start on; without it nothing shows.
    const EffectObject display(rdram, battle.player_effects_display());
    if (display)
      TurnEffectCounts(rdram, display.data()).first() = static_cast<int8_t>(v);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x80238328, battle_partner6_RecordHitCount)

int32_t battle_partner6_ScaleFromMeter(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner6_aim;
  const double meter = static_cast<double>(script.localWords(0));
  pull_scale(partner(rdram), static_cast<float>(1.0 + meter * kMeterGrowth / static_cast<double>(kMeterFull)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x80238E30, battle_partner6_ScaleFromMeter)

}  // namespace game
