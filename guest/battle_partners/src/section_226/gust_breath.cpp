#include <algorithm>

#include "battle_partners/gust_move.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace partner7_gust {

using namespace partner_overlay;

inline constexpr int32_t kSetUp = 0, kBlowing = 1;
inline constexpr int32_t kLeanWord = 1, kSoundWord = 2;  // scratch words
inline constexpr int16_t kGustFrames = 165;
inline constexpr int32_t kCharging = 1, kReleasing = -1, kTurning = 0;
inline constexpr float kParkedY = -1000.0f;
inline constexpr float kHalfTurn = 3.14159f, kQuarterTurn = 1.570795f;
inline constexpr int16_t kRestLevel = 5000, kMostForce = 750;
inline constexpr int16_t kMostFill = 10000;
inline constexpr int32_t kFirstMargin = 2000, kChargeMargin = 1000, kMarginStep = 1000, kMostMargin = 5000;
inline constexpr int32_t kLeastRelease = 200;
inline constexpr uint8_t kTurnMarker = 5;
inline constexpr int32_t kMostStrength = 10;
inline constexpr int32_t kChargeSound = 0x201F, kReleaseSound = 0x201E;
inline constexpr int32_t kChargeAnim = 0x100017, kReleaseAnim = 0x100016;
inline constexpr int32_t kAllParts = -1;
inline constexpr float kEffectLift = 15.0f, kEffectReach = 12.0f, kEffectDepth = 5.0f;
inline constexpr float kFlowIn = 2.0f, kFlowOut = -2.0f;
inline constexpr float kStreakFromX = -220.0f, kStreakToX = 220.0f, kNearStreakZ = 50.0f, kFarStreakZ = -50.0f;

// The charge effect's data block.
struct ChargeEffectData : guest::Record<ChargeEffectData, 0x50> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x04);
  GUEST_ARRAY(int32_t, colour, 0x18, 3);
  GUEST_ARRAY(int32_t, second_colour, 0x28, 3);
  GUEST_FIELD(float, direction, 0x3C);  // 2.0 drawing in, -2.0 blowing out
  GUEST_FIELD(float, size, 0x4C);
};
inline constexpr int32_t kColour[] = {20, 80, 255}, kSecondColour[] = {200, 240, 240};

GustBreathRecord breath(guest::Rdram rdram) { return GustBreathRecord(rdram, data::partner7_breath_record(rdram)); }

ChargeEffectData charge_data(guest::Rdram rdram) {
  return ChargeEffectData(rdram, EffectObject(rdram, data::partner7_charge_effect(rdram)).data());
}

// The breath's pace: fast while the force is low, slower as it nears its top.
int32_t pace_for(guest::Rdram rdram, int32_t force) {
  const float a = static_cast<float>(force) * kHalfTurn * 0.5f / static_cast<float>(kMostForce);
  return guest::trunc_w(13.0f + 8.0f * (1.0f - call::sine_radians(rdram, a)));
}

// The targets the gust may blow away spin while it lasts.
template <class F>
void for_each_candidate(guest::Rdram rdram, BattleActor partner, F&& f) {
  const int32_t n = std::clamp<int32_t>(partner.target_count(), 0, BattleActor::kTargets);
  for (int32_t j = 0; j < n; ++j) {
    const int32_t chance = data::partner7_target_chances(rdram, j);
    if (chance == kPartner7Excluded || chance == kPartner7NoChance)
      continue;
    if (const BattleActor target = call::actor_from_id(rdram, partner.target(j).actor()))
      f(target);
  }
}

void set_up(guest::Rdram rdram, ScriptInstance script, BattleActor partner) {
  const ActorMotion m = partner.motion();
  m.heading() = 0.0f;
  m.move_time() = kGustFrames;
  m.jump_kind() = 0;
  data::partner7_gust_running(rdram) = 1;
  data::partner7_charge_effect(rdram) = effects::spawn_effect_6e(rdram, 0, 0.0f, kParkedY, 0.0f, 0, kFlowOut, 0.6f, 0);
  const ChargeEffectData d = charge_data(rdram);
  if (d) {
    for (int32_t i = 0; i < 3; ++i) {
      d.colour(i) = kColour[i];
      d.second_colour(i) = kSecondColour[i];
    }
  }
  const GustBreathRecord r = breath(rdram);
  r.phase() = GustBreathRecord::kCharging;
  r.word_54() = 177;
  r.fill() = 0;
  r.spare_46() = 0;
  r.force() = 0;
  r.level() = kRestLevel;
  r.charge_start_level() = -1;
  data::partner7_breath_mode(rdram) = kReleasing;
  data::partner7_lean(rdram) = 0;
  data::partner7_strength(rdram) = 0;
  data::partner7_fill_percent(rdram) = 0;
  data::partner7_breath_margin(rdram) = kFirstMargin;
  data::partner7_breath_pace(rdram) = pace_for(rdram, r.force());
  script.scratch(kLeanWord) = static_cast<uint32_t>(call::random_number(rdram, 10) + 11);
  script.scratch(kSoundWord) = 0;
}

// The partner leans with the breath's level and the candidates spin; false once the
// gust is over.
bool blow(guest::Rdram rdram, BattleActor partner) {
  const ActorMotion m = partner.motion();
  m.heading() = static_cast<float>(data::partner7_lean(rdram) * 150 / 100 - 75);
  const float spin = 13.0f + static_cast<float>(4 * data::partner7_strength(rdram));
  for_each_candidate(rdram, partner, [&](BattleActor t) { t.yaw() = call::wrap_angle_360(rdram, t.yaw() + spin); });
  if (m.move_time() == 0) {
    for_each_candidate(rdram, partner, [](BattleActor t) { t.yaw() = 0.0f; });
    data::partner7_gust_running(rdram) = 0;
    if (const EffectObject effect(rdram, data::partner7_charge_effect(rdram)); effect)
      call::free_effect_instance(rdram, effect);
    return false;
  }
  m.move_time() = static_cast<int16_t>(m.move_time() - 1);
  return true;
}

void park(ChargeEffectData d) {
  if (d)
    d.position().set(0.0f, kParkedY, 0.0f);
}

// The charge effect, the sounds and the animation follow the mode the breath was left in.
void show_mode(guest::Rdram rdram, ScriptInstance script, BattleActor partner) {
  const ChargeEffectData d = charge_data(rdram);
  const ActorMotion m = partner.motion();
  const Vec3f at = partner.position();
  switch (data::partner7_breath_mode(rdram)) {
    case kTurning:
      park(d);
      break;
    case kCharging: {
      guest::Frame frame(rdram);
      const guest::addr_t point = frame.bytes(8);
      guest::store<float>(rdram, point, at.x());
      guest::store<float>(rdram, point + 4, at.y() + kEffectLift);
      call::move_point_by_heading(rdram, point, point + 4, kEffectReach, 90.0f);
      if (d) {
        d.position().set(guest::load<float>(rdram, point), guest::load<float>(rdram, point + 4), at.z() + kEffectDepth);
        d.direction() = kFlowIn;
      }
      if (script.scratch(kSoundWord) == 0)
        call::sound_play_positional(rdram, kChargeSound, 0, at.x(), at.y(), at.z());
      script.scratch(kSoundWord) = 1;
      if (m.jump_kind() == 0)
        script.scratch(kLeanWord) = 1;
      m.jump_kind() = 1;
      call::change_actor_part_anim(rdram, actor_id::kPartner, kAllParts, kChargeAnim);
      break;
    }
    case kReleasing:
      if (d)
        d.direction() = kFlowOut;
      park(d);
      if (script.scratch(kSoundWord) != 0)
        call::sound_play_positional(rdram, kReleaseSound, 0, at.x(), at.y(), at.z());
      script.scratch(kSoundWord) = 0;
      m.jump_kind() = 0;
      call::change_actor_part_anim(rdram, actor_id::kPartner, kAllParts, kReleaseAnim);
      break;
    default:
      break;
  }
}

// Two streaks, near and far, every few frames; the stronger the gust, the more often
// and the faster.
void spawn_streaks(guest::Rdram rdram) {
  const int32_t strength = data::partner7_strength(rdram);
  const int32_t interval = 7 - strength / 2;
  if (interval <= 0 || game_status(rdram).step_counter() % interval != 0)
    return;
  {
    const int32_t y0 = 176 - call::random_number(rdram, 100);
    const int32_t y1 = y0 - (call::random_number(rdram, 100) + 100);
    const double size = call::random_number(rdram, 1000) / 3000.0 + 0.5;
    const double speed = strength + call::random_number(rdram, 1000) / 300.0 + 5.75;
    effects::spawn_effect_74(rdram, 1, kStreakFromX, static_cast<float>(y0), kNearStreakZ, kStreakToX,
                             static_cast<float>(y1), kNearStreakZ, static_cast<float>(speed), static_cast<float>(size));
  }
  const int32_t y0 = 176 - call::random_number(rdram, 100);
  const int32_t y1 = y0 - (call::random_number(rdram, 100) + 100);
  const double size = call::random_number(rdram, 1000) / 4000.0 + data::partner7_slow_streak_size(rdram);
  const double speed = call::random_number(rdram, 1000) / 300.0 + 2.75 + strength / 2;
  effects::spawn_effect_74(rdram, 1, kStreakFromX, static_cast<float>(y0), kFarStreakZ, kStreakToX,
                           static_cast<float>(y1), kFarStreakZ, static_cast<float>(speed), static_cast<float>(size));
}

void charge(guest::Rdram rdram, GustBreathRecord r) {
  data::partner7_breath_mode(rdram) = kCharging;
  if (r.charge_start_level() < 0)
    r.charge_start_level() = r.level();
  const float a = std::min(static_cast<float>(r.level().get()), static_cast<float>(kRestLevel)) * kHalfTurn * 0.5f /
                      static_cast<float>(kRestLevel) +
                  kQuarterTurn;
  const double pace = data::partner7_breath_pace(rdram);
  const float inc = static_cast<float>(pace + 1.5 * pace * (1.0 - static_cast<double>(call::sine_radians(rdram, a))));
  int32_t force = guest::trunc_w(static_cast<float>(r.force()) + inc);
  if (force < 0)
    force = 0;
  force = guest::trunc_w(static_cast<float>(force) + inc);
  r.force() = static_cast<int16_t>(std::min<int32_t>(force, kMostForce));
  if (data::partner7_breath_margin(rdram) > kChargeMargin)
    data::partner7_breath_margin(rdram) = kChargeMargin;
  r.level() = static_cast<int16_t>(r.level() + r.force());
  const int32_t margin = data::partner7_breath_margin(rdram);
  if (r.level() > margin + kRestLevel) {
    r.phase() = GustBreathRecord::kTurningToRelease;
    r.level() = static_cast<int16_t>(margin + kRestLevel);
    r.turn_marker() = kTurnMarker;
    r.force() = static_cast<int16_t>(margin);
  }
}

void release(guest::Rdram rdram, GustBreathRecord r) {
  const int32_t force = r.force();
  data::partner7_breath_mode(rdram) = kReleasing;
  const float dec = std::max(static_cast<float>(force + force / 3), static_cast<float>(kLeastRelease));
  r.level() = static_cast<int16_t>(guest::trunc_w(static_cast<float>(r.level().get()) - dec));
  const int32_t margin = data::partner7_breath_margin(rdram);
  if (r.level() < kRestLevel - margin) {
    r.phase() = GustBreathRecord::kTurningToCharge;
    r.level() = static_cast<int16_t>(kRestLevel - margin);
    r.turn_marker() = kTurnMarker;
    r.charge_start_level() = -1;
    data::partner7_breath_margin(rdram) = std::min(margin + kMarginStep, kMostMargin);
  }
}

// One frame of the breath: a pass looks at the phase twice, and a turn to charging
// starts a second pass so that the charge begins in the same frame.
void breathe(guest::Rdram rdram) {
  const GustBreathRecord r = breath(rdram);
  for (int32_t pass = 0; pass < 2; ++pass) {
    if (r.phase() == GustBreathRecord::kCharging) {
      charge(rdram, r);
    } else if (r.phase() == GustBreathRecord::kTurningToRelease) {
      data::partner7_breath_mode(rdram) = kTurning;
      r.phase() = GustBreathRecord::kReleasing;
    }
    if (r.phase() == GustBreathRecord::kReleasing) {
      release(rdram, r);
      return;
    }
    if (r.phase() != GustBreathRecord::kTurningToCharge)
      return;
    data::partner7_breath_mode(rdram) = kTurning;
    r.phase() = GustBreathRecord::kCharging;
    const double force = r.force();
    r.force() = static_cast<int16_t>(guest::trunc_w(force - force / data::partner7_force_decay(rdram)));
    data::partner7_breath_pace(rdram) = pace_for(rdram, r.force());
  }
}

int32_t step(guest::Rdram rdram, ScriptInstance script, BattleActor partner) {
  const ChargeEffectData d = charge_data(rdram);
  if (d)
    d.size() = 1.0f + static_cast<float>(data::partner7_fill_percent(rdram).get()) / 50.0f;
  call::random_number(rdram, 1000);  // drawn and left unused
  show_mode(rdram, script, partner);
  spawn_streaks(rdram);
  breathe(rdram);
  const GustBreathRecord r = breath(rdram);
  if (r.phase() == GustBreathRecord::kCharging)
    r.fill() = static_cast<int16_t>(std::min<int32_t>(r.fill() + r.force() / 4, kMostFill));
  data::partner7_lean(rdram) = r.level() / 100;
  data::partner7_strength(rdram) = std::min<int32_t>(r.force() / 100, kMostStrength);
  data::partner7_fill_percent(rdram) = r.fill() / 100;
  return kScriptBlocked;
}

}  // namespace partner7_gust

int32_t battle_partner7_GustAttackStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner7_gust;
  const BattleActor p = partner(rdram);
  begin(script, isInitialCall);
  if (state(script) == kSetUp) {
    set_up(rdram, script, p);
    set_state(script, kBlowing);
  } else if (!blow(rdram, p)) {
    return kScriptDoneGoOn;
  }
  return step(rdram, script, p);
}
GUEST_SCRIPT_NATIVE(kBattlePartner7Section, 0x80239140, battle_partner7_GustAttackStep)

}  // namespace game
