#include "battle_partners/glow_support.h"

#include "battle_actors/actor_lookup.h"
#include "battle_partners/move_chances.h"
#include "boot_core/trigonometry.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/effects.h"
#include "game_data/turn_effect_counts.h"

namespace game {

namespace partner5_support {

using namespace partner_overlay;

inline constexpr int32_t kStarting = 0, kAccelerating = 1, kCoasting = 2, kStopping = 3;
inline constexpr int32_t kSpinWord = 1, kNoSpinWord = 2;
inline constexpr float kCentreLift = 36.0f, kStartAngle = 90.0f, kStartSpeed = 5.0f, kAcceleration = 0.5f;
inline constexpr int16_t kAcceleratingFrames = 90;
inline constexpr int32_t kFirstSpin = 10;
inline constexpr float kStopAngle = 45.0f, kFacingTurn = 180.0f;

// The status whose chance the partner's moves judge.
inline constexpr uint32_t kStatusKey = 5;

inline constexpr uint32_t kTurnMarkCounted = 0x02, kTurnMarkBest = 0x100;  // battle flags 2

// The target's chance for the status; 0 for no target or one kept out of the move.
int32_t status_chance(guest::Rdram rdram, int32_t id, int32_t part_index) {
  const BattleActor target = call::actor_from_id(rdram, id);
  if (!target)
    return 0;
  const ActorPartRecord part = call::actor_part_by_index(rdram, target, part_index);
  if (kept_out_of_chance(target, part))
    return 0;
  return static_cast<int32_t>(call::table_lookup_or_key2(rdram, target.status_table(), kStatusKey));
}

void orbit_point(guest::Rdram rdram, ActorMotion m) {
  const float radians = degrees_to_radians(m.heading());
  const float s = call::sine_radians(rdram, radians), c = call::cosine_radians(rdram, radians);
  m.position().x() = m.goal().x() + m.distance() * s;
  m.position().y() = m.goal().y() - m.distance() * c;
}

void face_front(BattleActor player, BattleActor partner) {
  player.yaw() = 0.0f;
  partner.yaw() = 0.0f;
}

}  // namespace partner5_support

int32_t battle_partner5_OrbitPlayerStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner5_support;
  const BattleActor p = partner(rdram);
  const BattleActor player(rdram, battle_record(rdram).player_actor());
  const ActorMotion m = p.motion();
  begin(script, isInitialCall);
  switch (state(script)) {
    case kStarting: {
      ScriptArgs args(script);
      script.scratch(kNoSpinWord) = static_cast<uint32_t>(args.next_int());
      const Vec3f centre = player.position(), at = p.position();
      m.distance() = call::planar_distance(rdram, centre.x(), centre.y(), at.x(), at.y());
      m.goal().set(centre.x(), centre.y() + kCentreLift, centre.z());
      m.position().set(at);
      m.heading() = kStartAngle;
      m.vertical_velocity() = kStartSpeed;
      m.gravity() = kAcceleration;
      m.move_time() = kAcceleratingFrames;
      script.scratch(kSpinWord) = kFirstSpin;
      set_state(script, kAccelerating);
      break;
    }
    case kAccelerating:
      orbit_point(rdram, m);
      m.vertical_velocity() = m.vertical_velocity() + m.gravity();
      m.heading() = call::wrap_angle_360(rdram, m.heading() + m.vertical_velocity());
      m.move_time() = static_cast<int16_t>(m.move_time() - 1);
      if (m.move_time() == 0)
        set_state(script, kCoasting);
      break;
    case kCoasting:
      orbit_point(rdram, m);
      m.heading() = call::wrap_angle_360(rdram, m.heading() + m.vertical_velocity());
      if (m.heading() >= kStopAngle) {
        face_front(player, p);
        return kScriptDoneGoOn;
      }
      set_state(script, kStopping);
      break;
    default:
      face_front(player, p);
      return kScriptDoneGoOn;
  }
  p.yaw() = m.heading() > kFacingTurn ? 0.0f : kFacingTurn;
  p.position().set(m.position());
  if (script.scratch(kNoSpinWord) == 0) {
    const int32_t spin = static_cast<int32_t>(script.scratch(kSpinWord));
    player.yaw() = player.yaw() + static_cast<float>(spin);
    script.scratch(kSpinWord) = static_cast<uint32_t>(spin + 1);
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238810, battle_partner5_OrbitPlayerStep)

int32_t battle_partner5_TargetStatusChance(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner5_support;
  const BattleActor p = partner(rdram);
  script.localWords(0) = status_chance(rdram, p.target_actor(), p.target_part());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238784, battle_partner5_TargetStatusChance)

int32_t battle_partner5_AverageTargetChance(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner5_support;
  const BattleActor p = partner(rdram);
  int32_t sum = 0, counted = 0;
  for (int32_t i = 0; i < p.target_count(); ++i) {
    const TargetEntry entry = p.target(i);
    const int32_t chance = status_chance(rdram, entry.actor(), entry.part_index());
    if (chance >= 1) {
      sum += chance;
      ++counted;
    }
  }
  script.localWords(0) = counted > 0 ? sum / counted : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238E5C, battle_partner5_AverageTargetChance)

int32_t battle_partner5_RecordHitCount(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner5_support;
  const BattleRecord battle = battle_record(rdram);
  const int32_t hits = script.localWords(0);
  script.localWords(0) = hits > 0 ? 1 : 0;
  script.localWords(15) = 0;
  script.localWords(10) = hits;
  if (battle.player_effect_11_turns() < hits) {
    battle.player_effect_11_turns() = static_cast<int8_t>(hits);
    battle.player_effect_11_mark() = 1;
    const EffectObject display(rdram, battle.player_effects_display());
    if (display && display.data() != 0)
      TurnEffectCounts(rdram, display.data()).third() = static_cast<int8_t>(hits);
  }
  if ((battle.flags2() & kTurnMarkCounted) != 0)
    battle.flags2() |= kTurnMarkBest;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner5Section, 0x80238C08, battle_partner5_RecordHitCount)

}  // namespace game
