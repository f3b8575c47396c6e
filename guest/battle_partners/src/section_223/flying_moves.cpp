/*
 * Works out the power and success chance of a partner's battle moves, and steps two flights call
 * by call: one carries the target off to the right, the other bounces around the field and then
 * leaves. The number natives exchange values through script locals and finish at once. The flights
 * return blocked until they are done, keeping their stage in script scratch words and their
 * position, heading and timer in the partner's motion record. The motion position is changed first
 * and then copied to the partner, except on a flight's last call, which finishes without that
 * copy.
 */
#include "battle_partners/flying_moves.h"

#include <algorithm>
#include <iterator>

#include "battle_actors/action_command.h"
#include "battle_actors/actor_lookup.h"
#include "battle_partners/move_chances.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"

namespace game {

namespace partner4_flight {

using namespace partner_overlay;

// Two natives write the power local, so the later one decides it. The result local is the chance
// native's output but the meter native's input.
inline constexpr int32_t kPowerLocal = 15, kResultLocal = 0;
// The scratch words besides the state: the carried target, the bounce's end flag, a word the
// bounce clears and never reads, and the bounce sound's toggle.
inline constexpr int32_t kCarriedWord = 1, kBouncingOverWord = 1, kSpareWord = 2, kSoundToggleWord = 3;

// The carry: its speed to the right, the edge it leaves by and its bob.
inline constexpr float kCarrySpeed = 2.0f, kCarryRise = 0.5f, kCarryLeaveX = 240.0f;
// At 6 degrees a call the bob's phase comes round after 60 calls.
inline constexpr int32_t kCarryPhaseStep = 6, kCarrySoundEvery = 10, kCarrySound = 0x2009;
inline constexpr int8_t kCarriedOff = 1;

// The bounce: the field's edges, its speed, how long it bounces and how long it leaves for.
inline constexpr float kBounceSpeed = 48.0f;
inline constexpr float kLeftEdge = -190.0f, kRightEdge = 190.0f, kFloor = -30.0f, kCeiling = 160.0f;
inline constexpr int16_t kBounceFrames = 90, kLeaveFrames = 5;
inline constexpr int32_t kBounceSoundA = 0x200A, kBounceSoundB = 0x200B;
inline constexpr int32_t kSetUp = 0, kBouncing = 1, kLeaving = 2, kLeft = 3;

// The trail effect's data block: the point it is drawn at.
struct TrailEffectData : guest::Record<TrailEffectData, 0x44> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x38);
};

void place_partner(BattleActor partner) { partner.position().set(partner.motion().position()); }

// The toggle must start at 0, as the bounce's setup leaves it: the first edge then plays sound B,
// the next one A, and so on in turn.
void play_bounce_sound(guest::Rdram rdram, ScriptInstance script, Vec3f at) {
  const uint32_t toggle = script.scratch(kSoundToggleWord);
  call::sound_play_positional(rdram, toggle != 0 ? kBounceSoundA : kBounceSoundB, 0, at.x(), at.y(), at.z());
  script.scratch(kSoundToggleWord) = 1 - toggle;
}

// A heading in [lo, hi) of a quadrant pair.
bool within(float a, float lo, float hi) { return a >= lo && a < hi; }

// Tests the edges in order. False once an edge is met after the bouncing is over: then the
// flight leaves.
bool bounce_off_edges(guest::Rdram rdram, ScriptInstance script, BattleActor partner) {
  // These are views of the live motion record, so a later edge sees the heading an earlier one has
  // already turned. In the lower left corner 300 becomes 60 at the left edge and then 120 at the
  // floor, all in one call.
  const ActorMotion m = partner.motion();
  const Vec3f at = m.position();
  const auto reversed = [&] { return call::wrap_angle_360(rdram, m.heading() + 180.0f); };
  // Returning true lets the && chain go on to the next edge; false stops it. The sound plays
  // whenever the point is beyond an edge, even if the heading already points back inside and the
  // mirror changes nothing.
  const auto edge = [&](bool beyond, auto&& mirror) {
    if (!beyond)
      return true;
    if (script.scratch(kBouncingOverWord) != 0) {
      set_state(script, kLeaving);
      return false;
    }
    mirror(m.heading());
    play_bounce_sound(rdram, script, at);
    return true;
  };
  return edge(at.x() < kLeftEdge,
              [&](float a) {
                // Only headings that still lead outwards are turned; otherwise a partner that
                // needs several calls to get back inside would be flipped out again. Here 300
                // reverses to 120 and gives 180 - 120 = 60.
                if (within(a, 270.0f, 360.0f)) {
                  m.heading() = 180.0f - reversed();
                  // The random value bends the path until the left edge is met again: the bounce
                  // step adds half of it to the heading on each call. The other three edges leave
                  // it as it is.
                  m.command_value() = static_cast<float>(call::random_number(rdram, 4) - 2);
                }
                // A heading turned just above now lies between 0 and 90, so it cannot be turned a
                // second time here. A heading of 200 reverses to 20 and becomes 160.
                if (within(m.heading(), 180.0f, 270.0f)) {
                  m.heading() = 180.0f - reversed();
                  m.command_value() = static_cast<float>(call::random_number(rdram, 4) - 2);
                }
              }) &&
         edge(at.x() > kRightEdge,
              [&](float a) {
                // For example, 60 reverses to 240 and becomes 540 - 240 = 300.
                if (within(a, 0.0f, 180.0f))
                  m.heading() = 540.0f - reversed();
              }) &&
         edge(at.y() < kFloor,
              [&](float a) {
                // Downward headings lie on both sides of 0, hence the two ranges. A heading of 60
                // reverses to 240 and becomes 120.
                if (within(a, 270.0f, 360.0f) || within(a, 0.0f, 90.0f))
                  m.heading() = 360.0f - reversed();
              }) &&
         edge(at.y() > kCeiling, [&](float a) {
           // The result can pass 360: 120 reverses to 300 and gives 420, which the caller wraps to
           // 60. This edge has to stay last, since the range tests of the others expect a wrapped
           // heading.
           if (within(a, 90.0f, 270.0f))
             m.heading() = 720.0f - reversed();
         });
}

// Hands over the guest addresses of x and y so that the point is moved in place; z takes no part.
void move_along_heading(guest::Rdram rdram, ActorMotion m) {
  call::move_point_by_heading(rdram, m.position().x().address(), m.position().y().address(), m.pace(), m.heading());
}

}  // namespace partner4_flight

int32_t battle_partner4_RankPower(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner4_flight;
  constexpr int32_t kPowerByRank[] = {5, 6, 7};
  const uint32_t rank = partner(rdram).blueprint().level();
  // A rank beyond the table gives power 0 instead of reading past its end.
  script.localWords(kPowerLocal) = rank < std::size(kPowerByRank) ? kPowerByRank[rank] : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner4Section, 0x80238C88, battle_partner4_RankPower)

int32_t battle_partner4_TargetChanceFromHealth(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner4_flight;
  const BattleActor p = partner(rdram);
  const BattleActor target = call::actor_from_id(rdram, p.target_actor());
  const ActorPartRecord part = call::actor_part_by_index(rdram, target, p.target_part());
  // No target, or one without a maximum to judge its health by: it cannot be carried off.
  if (!target || target.max_hp() == 0) {
    script.localWords(kResultLocal) = 0;
    return kScriptDoneGoOn;
  }
  // Whole percent, rounded down; the multiplication comes first, as hp / max_hp alone would be 0
  // for any hurt target.
  const int32_t health = target.hp() * 100 / target.max_hp();
  const int32_t chance = kept_out_of_chance(target, part) ? 0 : target.blueprint().carry_chance();
  int32_t v = chance;
  if (chance > 0) {
    // Lost health raises the chance to at most double, capped at 100, and a status then adds half
    // again. With a base of 40 and 5 of 20 hp, health is 25, so 40 + 40 * 75 / 100 = 70, or 105
    // with a status. A base of 0 skips all this and stays 0.
    v = std::min(chance + chance * (100 - health) / 100, 100);
    if (target.status_key() != 0)
      v = std::min(v * 150 / 100, 150);
  }
  script.localWords(kResultLocal) = v;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner4Section, 0x80238CE0, battle_partner4_TargetChanceFromHealth)

int32_t battle_partner4_CarryTargetAwayStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner4_flight;
  const BattleActor p = partner(rdram);
  const ActorMotion m = p.motion();
  if (isInitialCall) {
    // The target is looked up once and kept by address, so the whole carry moves the same actor
    // even if the partner's target changes meanwhile.
    script.scratch(kCarriedWord) = call::actor_from_id(rdram, p.target_actor()).address();
    set_state(script, 0);
  }
  const BattleActor target(rdram, script.scratch(kCarriedWord));
  if (state(script) == 0) {
    // Without a target the partner flies off alone.
    const Vec3f from = p.position(), to = target ? target.position() : from;
    // The goal field serves here as the target's offset from the partner, not as a destination.
    // Adding it back each call keeps the two in formation. The flight itself starts from the
    // motion position, which this step does not set, so that must already match the partner's.
    m.goal().set(to.x() - from.x(), to.y() - from.y(), to.z() - from.z());
    m.pace() = kCarrySpeed;
    m.move_time() = 0;
    set_state(script, 1);
  } else {
    // Writing through this view moves the motion record itself; the partner and target follow at
    // the end of the call.
    const Vec3f at = m.position();
    at.x() = at.x() + m.pace();
    p.first_part().anim_rate() = 1.0f;
    const float phase = static_cast<float>(m.move_time());
    // A sine of a sine makes the bob uneven instead of a plain wave. The constant rise is added on
    // top, so the pair climbs as it bobs.
    const float wave = call::sine_radians(rdram, kTwoPiBelow * call::sine_radians(rdram, degrees_to_radians(phase)));
    at.y() = static_cast<float>(static_cast<double>(at.y()) +
                                (static_cast<double>(kCarryRise) + data::partner4_carry_bob_amplitude(rdram) * wave));
    m.move_time() = static_cast<int16_t>(call::wrap_angle_360(rdram, phase + static_cast<float>(kCarryPhaseStep)));
    if (game_status(rdram).step_counter() % kCarrySoundEvery == 0)
      call::sound_play_positional(rdram, kCarrySound, 0, at.x(), at.y(), at.z());
    if (at.x() > kCarryLeaveX) {
      // Reports through the action level that the carry is complete. Returning here leaves both
      // actors where the previous call put them.
      battle_record(rdram).action_level() = kCarriedOff;
      return kScriptDoneGoOn;
    }
  }
  const Vec3f at = m.position(), offset = m.goal();
  p.position().set(at);
  if (target)
    target.position().set(at.x() + offset.x(), at.y() + offset.y(), at.z() + offset.z());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattlePartner4Section, 0x80238E24, battle_partner4_CarryTargetAwayStep)

int32_t battle_partner4_BounceFlightStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner4_flight;
  const BattleActor p = partner(rdram);
  const ActorMotion m = p.motion();
  begin(script, isInitialCall);
  switch (state(script)) {
    case kSetUp: {
      // The motion record takes over from the partner's own position, so the flight starts without
      // a jump.
      m.position().set(p.position());
      m.heading() = static_cast<float>(60 - call::random_number(rdram, 10));
      m.command_value() = 0.0f;
      m.move_time() = kBounceFrames;
      m.pace() = kBounceSpeed;
      script.scratch(kBouncingOverWord) = 0;
      script.scratch(kSpareWord) = 0;
      script.scratch(kSoundToggleWord) = 0;
      const Vec3f at = m.position();
      data::partner4_bounce_effect(rdram) = effects::spawn_effect_65(rdram, 0, at.x(), at.y(), at.z(), 1.0f, 0);
      set_state(script, kBouncing);
      place_partner(p);
      return kScriptBlocked;
    }
    case kBouncing: {
      // The trail is moved right after the point and before the edge test, so it also reaches the
      // spot where the partner turns.
      move_along_heading(rdram, m);
      const EffectObject effect(rdram, data::partner4_bounce_effect(rdram));
      if (effect && effect.data() != 0)
        TrailEffectData(rdram, effect.data()).position().set(m.position());
      if (bounce_off_edges(rdram, script, p)) {
        m.heading() = call::wrap_angle_360(rdram, m.heading() + m.command_value() * 0.5f);
        // The timer does not end the flight by itself. Once it has run out, the flag is raised,
        // and the partner flies on until the next edge it meets sends it away.
        if (m.move_time() != 0)
          m.move_time() = static_cast<int16_t>(m.move_time() - 1);
        else
          script.scratch(kBouncingOverWord) = 1;
        place_partner(p);
        return kScriptBlocked;
      }
      [[fallthrough]];
    }
    // Reached by falling through in the same call that met the edge, so the partner moves twice in
    // that call. The timer is used afresh: five calls block, and the sixth finds 0 and finishes.
    case kLeaving: {
      m.move_time() = kLeaveFrames;
      set_state(script, kLeft);
      const EffectObject effect(rdram, data::partner4_bounce_effect(rdram));
      if (effect)
        effect.flags() |= kEffectEndRequest;
      [[fallthrough]];
    }
    default:
      move_along_heading(rdram, m);
      if (m.move_time() == 0) {
        // Clears the tilt about z before the script goes on.
        p.rotation().z() = 0.0f;
        return kScriptDoneGoOn;
      }
      m.move_time() = static_cast<int16_t>(m.move_time() - 1);
      place_partner(p);
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kBattlePartner4Section, 0x802390B4, battle_partner4_BounceFlightStep)

int32_t battle_partner4_PowerFromMeter(guest::Rdram, ScriptInstance script, bool) {
  using namespace partner4_flight;
  // Integer division drops the fraction: 0 gives 2, 1250 gives 50 + 2 = 52 and 2499 gives 102.
  script.localWords(kPowerLocal) = script.localWords(kResultLocal) * 100 / 2499 + 2;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner4Section, 0x802397C8, battle_partner4_PowerFromMeter)

}  // namespace game
