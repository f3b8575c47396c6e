// The hovering spell caster's relocation flight, one body each for every room's copy, and
// their registration in the rooms.

#include "room_npc_6/flying_zizozorad_relocation.h"

#include <array>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Moves the caster to a new spot with three handlers that the root can run in a single frame. The
// plan picks a heading, a distance and a target; the start bobs until the turn is done; the step
// flies a dipping path and goes back to hovering. They hand on their results through npc.target()
// and the enemy's vars, where positions are in hundredths. The NPC's timer first counts down the
// delay before the plan, then, set to zero by it, counts up the flight.
constexpr int32_t kCasterRelocateStart = 16;
constexpr int32_t kCasterRelocateFly = 17;
constexpr int32_t kCasterHover = 10;
constexpr int32_t kDistanceDraw = 30;
constexpr int32_t kHeadingDraw = 10;
constexpr double kHeadingOffset = 5.0;
constexpr float kFarWall = 160.0f;
// The headings tried, after the first, in turn: 5 degrees more to either side each time,
// and last 35 to the one side.
constexpr std::array<float, 14> kCandidateTurns = {0.0f,   -5.0f, 5.0f,   -10.0f, 10.0f,  -15.0f, 15.0f,
                                                   -20.0f, 20.0f, -25.0f, 25.0f,  -30.0f, 30.0f,  -35.0f};
constexpr int32_t kFlightFramesDraw = 10;
constexpr int32_t kLeastFlightFrames = 35;
constexpr float kFlightSpeed = 3.0f;
constexpr float kFlightRise = 1.4f;
constexpr float kFlightRiseStep = 0.2f;
constexpr double kHundredths = 100.0;
constexpr double kBobAmplitude = 6.0;
constexpr int32_t kPhaseStep = 10;
constexpr int32_t kEaseSine = 11;
constexpr int32_t kDipBase = 180;
constexpr double kDipDepth = 25.0;
constexpr int32_t kFacePlayerBeforeEnd = 8;
constexpr float kMirrorPhase = 540.0f;

// The vars are whole-number words, so lengths are scaled by 100 and cut toward zero: 12.349 is
// kept as 1234 and comes back as 12.34.
float hundredths(int32_t word) { return static_cast<float>(static_cast<double>(word) / kHundredths); }
int32_t to_hundredths(float value) { return guest::trunc_w(static_cast<double>(value) * kHundredths); }

// The hover phase advanced a step, wrapped, as a whole number of degrees.
int32_t next_phase(guest::Rdram rdram, int32_t phase) {
  return guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(phase + kPhaseStep)));
}

}  // namespace

void flying_zizozorad_ai_relocate_plan(guest::Rdram rdram, const CasterRelocatePlanCopy& copy, ScriptInstance script,
                                       NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  // A delay of 5 set by the hover makes the first four calls return here and the fifth do the
  // planning.
  if (npc.state_timer() > 0)
    return;
  // This one value from the room's copy is both the least distance and, further down, the bearing
  // that splits the two headings, so changing it alters both.
  const double least = guest::load<double>(rdram, copy.least_distance);
  float distance = static_cast<float>(static_cast<double>(call::random_number(rdram, kDistanceDraw)) + least);
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const float cx = static_cast<float>(territory.centre(0).get());
  const float cz = static_cast<float>(territory.centre(2).get());
  const float x = npc.pos().x(), z = npc.pos().z();
  if (call::is_outside_territory(rdram, territory.shape(), cx, cz, x, z, static_cast<float>(territory.size_x().get()),
                                 static_cast<float>(territory.size_z().get())) != 0) {
    // Outside the territory the caster heads straight for the centre with no wall test, and the
    // distance is capped so that it can't fly past it.
    npc.yaw() = call::angle_to_point(rdram, x, z, cx, cz);
    const float to_centre = call::planar_distance(rdram, x, z, cx, cz);
    if (distance > to_centre)
      distance = to_centre;
  } else {
    const PlayerRecord player = player_record_ptr(rdram);
    const float bearing = call::angle_to_point(rdram, x, z, player.pos_x(), player.pos_z());
    // The bearing to the player picks one of the room's two headings, so the flight's direction
    // depends on which side the player is on.
    const double side = least > static_cast<double>(bearing) ? guest::load<double>(rdram, copy.low_heading)
                                                             : guest::load<double>(rdram, copy.high_heading);
    const float base =
        static_cast<float>(static_cast<double>(call::random_number(rdram, kHeadingDraw)) + side - kHeadingOffset);
    guest::Frame frame(rdram);
    const guest::addr_t probe = frame.bytes(12);
    for (const float turn : kCandidateTurns) {
      const float heading = base + turn;
      npc.yaw() = heading;
      // The wall test moves the probe, so each heading must start again from the NPC's position.
      guest::store<float>(rdram, probe, npc.pos().x());
      guest::store<float>(rdram, probe + 4, npc.pos().y());
      guest::store<float>(rdram, probe + 8, npc.pos().z());
      // Zero means nothing was hit, and the full distance stands with this heading.
      if (call::npc_test_move_wall_twice(rdram, 0, probe, probe + 4, probe + 8, distance, heading,
                                         static_cast<float>(npc.collision_height().get()),
                                         static_cast<float>(npc.collision_diameter().get())) == 0)
        break;
      const float reach =
          call::planar_distance(rdram, x, z, guest::load<float>(rdram, probe), guest::load<float>(rdram, probe + 8));
      // A blocked heading still serves if the probe got more than 160 units: with 190 drawn, a
      // wall at 170 shortens the flight to 170, while one at 150 moves on to the next heading. If
      // none serves, the last heading and the drawn distance stand.
      if (reach > kFarWall) {
        if (distance > reach)
          distance = reach;
        break;
      }
    }
  }
  {
    guest::Frame frame(rdram);
    const guest::addr_t point = frame.bytes(8);
    guest::store<float>(rdram, point, npc.pos().x());
    guest::store<float>(rdram, point + 4, npc.pos().z());
    // Only x and z are moved along the heading; the target keeps the present height, since the
    // flight works out its own.
    call::move_point_by_heading(rdram, point, point + 4, distance, npc.yaw());
    npc.target().x() = guest::load<float>(rdram, point);
    npc.target().y() = npc.pos().y().get();
    npc.target().z() = guest::load<float>(rdram, point + 4);
  }
  enemy.vars(kCasterStartX) = to_hundredths(npc.pos().x());
  enemy.vars(kCasterStartZ) = to_hundredths(npc.pos().z());
  enemy.vars(kCasterFlightFrames) = call::random_number(rdram, kFlightFramesDraw) + kLeastFlightFrames;
  // From here the timer is the flight's elapsed frames, and the start state must leave it at zero.
  npc.state_timer() = 0;
  npc.move_speed() = kFlightSpeed;
  npc.vertical_speed() = kFlightRise;
  npc.jump_scale() = kFlightRiseStep;
  ai_state(script) = kCasterRelocateStart;
}

void flying_zizozorad_ai_relocate_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                        NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // Advances the phase before using it, whereas caster_hover_bob uses it first. The phase stored
  // there is therefore the next one due, and the stored value here is the one on show.
  const int32_t phase = next_phase(rdram, enemy.vars(kCasterHoverPhase));
  enemy.vars(kCasterHoverPhase) = phase;
  const float height =
      static_cast<float>(static_cast<double>(hundredths(enemy.vars(kCasterBaseHeight))) +
                         static_cast<double>(call::sine_degrees(rdram, static_cast<float>(phase))) * kBobAmplitude);
  npc.pos().y() = height;
  // The plan changed the yaw, so the flight waits for the turn to finish. The height is saved at
  // that moment because the dip is measured from it.
  if (npc.turn_angle() == 0) {
    enemy.vars(kCasterStartHeight) = to_hundredths(height);
    ai_state(script) = kCasterRelocateFly;
  }
}

void flying_zizozorad_ai_relocate_step(guest::Rdram rdram, const CasterRelocateStepCopy& copy, ScriptInstance script,
                                       NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // Positions use the count before it is advanced, so the first step is at elapsed 0, exactly at
  // the stored start.
  const int16_t elapsed = npc.state_timer();
  const int32_t frames = enemy.vars(kCasterFlightFrames);
  npc.pos().x() =
      call::update_lerp(rdram, kEaseSine, hundredths(enemy.vars(kCasterStartX)), npc.target().x(), elapsed, frames);
  npc.pos().z() =
      call::update_lerp(rdram, kEaseSine, hundredths(enemy.vars(kCasterStartZ)), npc.target().z(), elapsed, frames);
  const double sweep = guest::load<double>(rdram, copy.dip_sweep);
  // The angle starts at 180 degrees, where the sine is zero, and grows in proportion to elapsed
  // time. Past 180 the sine is negative, so the caster sinks: at 210 it is 12.5 below its start
  // height, at 270 the full 25.
  const int32_t dip = guest::trunc_w(static_cast<double>(elapsed) * (sweep / static_cast<double>(frames))) + kDipBase;
  npc.pos().y() =
      static_cast<float>(static_cast<double>(hundredths(enemy.vars(kCasterStartHeight))) +
                         static_cast<double>(call::sine_degrees(rdram, static_cast<float>(dip))) * kDipDepth);
  npc.state_timer() = static_cast<int16_t>(elapsed + 1);
  // An equality test, so the turn to the player is made once: in a 40-frame flight, when the count
  // reaches 32.
  if (npc.state_timer() == frames - kFacePlayerBeforeEnd) {
    const PlayerRecord player = player_record_ptr(rdram);
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  }
  const float base = hundredths(enemy.vars(kCasterBaseHeight));
  // Reaching the base height ends the flight even with frames left. Phase 0 matches that height,
  // so the bob resumes without a jump.
  if (npc.pos().y() >= base) {
    npc.pos().y() = base;
    enemy.vars(kCasterHoverPhase) = 0;
    ai_state(script) = kCasterHover;
  } else if (npc.state_timer() >= frames) {
    const double phase = static_cast<double>(enemy.vars(kCasterHoverPhase).get());
    // Replacing the phase with 540 minus itself keeps its sine, and so the bob's height, but
    // reverses its direction: 200 becomes 340, both about 2 units below the base, the first
    // sinking and the second rising.
    if (sweep <= phase && phase < guest::load<double>(rdram, copy.mirror_below))
      enemy.vars(kCasterHoverPhase) = guest::trunc_w(
          call::wrap_angle_360(rdram, kMirrorPhase - static_cast<float>(enemy.vars(kCasterHoverPhase).get())));
    ai_state(script) = kCasterHover;
  }
}

GUEST_COPY_COUNTS(kFlyingZizozoradAiRelocatePlanCopies, kFlyingZizozoradAiRelocatePlanCounts);
GUEST_COPY_FAMILY(kFlyingZizozoradAiRelocatePlanCopies, flying_zizozorad_ai_relocate_plan)
GUEST_COPY_COUNTS(kFlyingZizozoradAiRelocateStartCopies, kFlyingZizozoradAiRelocateStartCounts);
GUEST_COPY_FAMILY(kFlyingZizozoradAiRelocateStartCopies, flying_zizozorad_ai_relocate_start)
GUEST_COPY_COUNTS(kFlyingZizozoradAiRelocateStepCopies, kFlyingZizozoradAiRelocateStepCounts);
// The step's copy carries the dip sweep and the mirror limit, so each room's values reach the one
// body through this table.
GUEST_COPY_FAMILY(kFlyingZizozoradAiRelocateStepCopies, flying_zizozorad_ai_relocate_step)

}  // namespace game
