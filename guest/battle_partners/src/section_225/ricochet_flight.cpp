#include "battle_partners/ricochet_flight.h"

#include <array>

#include "battle_script_api/battle_script_args.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/frame.h"

namespace game {

namespace partner6_flight {

using namespace partner_overlay;

// The flight's states and its scratch words besides the state.
inline constexpr int32_t kSetUp = 0, kBouncing = 1, kExitSetUp = 2, kExit = 3;
inline constexpr int32_t kTimeUp = 1, kSoundPhase = 2;

inline constexpr int16_t kBounceFrames = 90, kExitFrames = 5, kCueFrame = 70;
inline constexpr float kStartHeading = 315.0f, kSpeed = 32.0f;
inline constexpr float kTiltBase = 315.0f;  // the heading at which the partner is level
inline constexpr float kBodyBehind = -15.0f, kBodyDepth = 5.0f;
inline constexpr int32_t kBodyVariant = 1, kPuffVariant = 3, kPuffTime = 10;
inline constexpr int32_t kBounceSound = 0x29C, kBounceSoundOther = 0x29B, kCueSound = 0x29D;
inline constexpr int32_t kCueVariant = 0, kCueTime = 120;
inline constexpr float kCueX = -50.0f, kCueY = 20.0f;
inline constexpr int32_t kTurnRange = 4, kTurnBias = 2;
inline constexpr float kTurnShare = 0.5f;

// One edge of the field: crossed when the position's x (or y) is below (or above) the
// bound; a heading in either range, tested in turn, is mirrored to `base` minus the
// opposite heading.
struct Edge {
  bool along_y;
  bool below;
  float bound;
  std::array<std::array<float, 2>, 2> ranges;
  float base;
  bool sounds;
};
inline constexpr std::array<Edge, 4> kEdges{{
    {false, true, kRicochetLeft, {{{270.0f, 360.0f}, {180.0f, 270.0f}}}, 180.0f, false},
    {false, false, kRicochetRight, {{{0.0f, 90.0f}, {90.0f, 180.0f}}}, 540.0f, true},
    {true, true, kRicochetFloor, {{{270.0f, 360.0f}, {0.0f, 90.0f}}}, 360.0f, true},
    {true, false, kRicochetCeiling, {{{90.0f, 180.0f}, {180.0f, 270.0f}}}, 720.0f, true},
}};

RicochetBodyData body(guest::Rdram rdram) {
  const EffectObject e(rdram, data::partner6_effect(rdram));
  return RicochetBodyData(rdram, e ? e.data() : 0);
}

// The body turned and sized with the partner.
void turn_body(guest::Rdram rdram, BattleActor p) {
  const RicochetBodyData d = body(rdram);
  if (!d)
    return;
  d.heading() = p.motion().heading();
  d.scale_x() = p.scale().x();
  d.scale_y() = p.scale().x();
}

// The body at (x, y, z), turned and sized with the partner.
void place_body(guest::Rdram rdram, BattleActor p, float x, float y, float z) {
  const RicochetBodyData d = body(rdram);
  if (d)
    d.position().set(x, y, z);
  turn_body(rdram, p);
}

void advance(guest::Rdram rdram, ActorMotion m) {
  call::move_point_by_heading(rdram, m.position().x().address(), m.position().y().address(), m.pace(), m.heading());
}

// The partner where the movement put it, and a puff behind it.
int32_t leave_puff(guest::Rdram rdram, BattleActor p) {
  const Vec3f at = p.position();
  at.set(p.motion().position());
  effects::spawn_effect_5f(rdram, kPuffVariant, at.x(), at.y(), at.z(), 1.0f, kPuffTime);
  return kScriptBlocked;
}

void set_up(guest::Rdram rdram, ScriptInstance script, BattleActor p) {
  const ActorMotion m = p.motion();
  m.position().set(p.position());
  m.command_value() = 0.0f;  // the turn rate
  m.move_time() = kBounceFrames;
  m.heading() = kStartHeading;
  m.pace() = kSpeed;
  script.scratch(kTimeUp) = 0;
  script.scratch(kSoundPhase) = 0;
  const Vec3f at = m.position();
  data::partner6_effect(rdram) = effects::spawn_effect_5c(rdram, kBodyVariant, at.x(), at.y(), at.z(), 1.0f, 0);
  turn_body(rdram, p);
}

// The mirrors off the edges the moved partner crossed, each change of heading with a new
// turn rate; false when an edge is reached after the bouncing time is up.
bool bounce_off_edges(guest::Rdram rdram, ScriptInstance script, ActorMotion m) {
  const float x = m.position().x(), y = m.position().y();
  for (const Edge& e : kEdges) {
    const float v = e.along_y ? y : x;
    if (e.below ? !(v < e.bound) : !(v > e.bound))
      continue;
    if (script.scratch(kTimeUp) != 0)
      return false;
    for (const auto& [low, high] : e.ranges) {
      const float h = m.heading();
      if (h < low || h >= high)
        continue;
      m.heading() = e.base - call::wrap_angle_360(rdram, h + 180.0f);
      m.command_value() = static_cast<float>(call::random_number(rdram, kTurnRange) - kTurnBias);
    }
    if (!e.sounds)
      continue;
    const uint32_t phase = script.scratch(kSoundPhase);
    const Vec3f at = m.position();
    call::sound_play_positional(rdram, phase == 0 ? kBounceSound : kBounceSoundOther, 0, at.x(), at.y(), at.z());
    script.scratch(kSoundPhase) = 1 - phase;
  }
  return true;
}

// One frame of the bouncing; false when it is over.
bool bounce(guest::Rdram rdram, ScriptInstance script, BattleActor p) {
  const ActorMotion m = p.motion();
  advance(rdram, m);
  if (!bounce_off_edges(rdram, script, m))
    return false;
  m.heading() = call::wrap_angle_360(
      rdram, static_cast<float>(static_cast<double>(m.heading()) +
                                static_cast<double>(m.command_value()) * static_cast<double>(kTurnShare)));
  p.rotation().z() = call::wrap_angle_360(rdram, m.heading() - kTiltBase);
  float s = static_cast<float>(static_cast<double>(p.scale().x()) - data::partner6_flight_shrink(rdram));
  if (s < 1.0f)
    s = 1.0f;
  p.scale().set(s, s, s);
  {
    // The body sits behind the partner, the farther the bigger it is.
    guest::Frame frame(rdram);
    const Vec3f offset = frame.alloc<Vec3f>();
    offset.x() = 0.0f;
    offset.y() = 0.0f;
    call::move_point_by_heading(rdram, offset.x().address(), offset.y().address(), kBodyBehind * p.scale().x(),
                                m.heading());
    const Vec3f at = m.position();
    place_body(rdram, p, at.x() + offset.x(), at.y() + offset.y(), at.z() + kBodyDepth);
  }
  if (m.move_time() == kCueFrame) {
    call::sound_play_positional(rdram, kCueSound, 0, 0.0f, 0.0f, 0.0f);
    effects::spawn_effect_5d(rdram, kCueVariant, kCueX, kCueY, 0.0f, 1.0f, kCueTime);
  }
  if (m.move_time() != 0)
    m.move_time() = static_cast<int16_t>(m.move_time() - 1);
  else
    script.scratch(kTimeUp) = 1;
  return true;
}

}  // namespace partner6_flight

int32_t battle_partner6_SpawnTrailEffect(guest::Rdram rdram, ScriptInstance, bool) {
  constexpr int32_t kSizeSteps = 10, kTrailVariant = 1, kTrailTime = 30;
  const BattleRecord battle = battle_record(rdram);
  const Vec3f at = partner_overlay::partner(rdram).position();
  const Vec3f player = BattleActor(rdram, battle.player_actor()).position();
  const int32_t r = call::random_number(rdram, kSizeSteps);
  const float size = static_cast<float>(1.0 + static_cast<double>(r) * data::partner6_trail_size_step(rdram));
  data::partner6_effect(rdram) =
      effects::spawn_effect_59(rdram, kTrailVariant, at.x() - 5.5f, at.y() + 15.5f, at.z() + 5.0f, player.x(),
                               player.y(), player.z(), size, kTrailTime);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x80238388, battle_partner6_SpawnTrailEffect)

int32_t battle_partner6_ReplaceBattleEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  const BattleRecord battle = battle_record(rdram);
  if (battle.player_follow_a() != 0)
    call::free_effect_instance(rdram, EffectObject(rdram, battle.player_follow_a()));
  battle.player_follow_a() = effects::spawn_effect_5a(rdram, 0, x, y, z, 1.5f, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x80238480, battle_partner6_ReplaceBattleEffect)

int32_t battle_partner6_BounceStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner6_flight;
  begin(script, isInitialCall);
  const BattleActor p = partner(rdram);
  const ActorMotion m = p.motion();
  switch (state(script)) {
    case kSetUp:
      set_up(rdram, script, p);
      set_state(script, kBouncing);
      return leave_puff(rdram, p);
    case kBouncing:
      if (bounce(rdram, script, p))
        return leave_puff(rdram, p);
      set_state(script, kExitSetUp);
      [[fallthrough]];
    case kExitSetUp:
      m.move_time() = kExitFrames;
      set_state(script, kExit);
      [[fallthrough]];
    case kExit: {
      advance(rdram, m);
      const Vec3f at = m.position();
      place_body(rdram, p, at.x(), at.y(), at.z());
      if (m.move_time() != 0) {
        m.move_time() = static_cast<int16_t>(m.move_time() - 1);
        return leave_puff(rdram, p);
      }
      p.rotation().z() = 0.0f;
      const EffectObject e(rdram, data::partner6_effect(rdram));
      if (e)
        e.flags() |= kEffectEndRequest;
      return kScriptDoneGoOn;
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kBattlePartner6Section, 0x80238540, battle_partner6_BounceStep)

}  // namespace game
