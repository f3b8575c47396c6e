// The flying behaviour's set-up on the first call and its state 0, the start of a roam leg.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "guest/arith.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"

namespace game {

namespace {

// The set-up prepares the NPC for flight on the root's first call: it chooses the flags, measures
// the floor below and stores the cruise height and base level that the pause later hovers by. It
// leaves the state at the start of a roam leg, which the root can then run in the same call. That
// start draws the leg's length, heading and speed, stores the present height and passes on to the
// roam step.
constexpr float kSetupProbeLength = 1000.0f;
constexpr int32_t kRoamAnimation = 1;
constexpr int32_t kRoamTurnDraw = 60;     // a whole number of degrees from 0 to 60 ...
constexpr float kRoamTurnOffset = 30.0f;  // ... less 30

// A height in hundredths, rounded with halves going up (toward zero below 0).
int32_t setup_height_word(float height) { return guest::trunc_w(static_cast<double>(height) * 100.0 + 0.5); }

}  // namespace

void flying_ai_init(guest::Rdram rdram, const guest::NoCopyValues&, NpcRecord npc, EnemyRecord enemy,
                    ScriptInstance script, NpcAiSettings settings) {
  ai_state(script) = kAiRoamBegin;
  npc.state_timer() = 0;
  // The flags are built up in a local and written once, with the unrelated bits kept.
  uint32_t flags = (npc.flags() & ~kNpcGravity) | kNpcNoFloorHandling;
  if (EnemyTerritoryRecord(rdram, enemy.territory()).airborne() != 0)
    flags |= kNpcFlyingFixedLevel;
  else
    flags &= ~kNpcFlyingFixedLevel;
  npc.flags() = flags;
  const FloorProbe floor =
      flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z(), kSetupProbeLength);
  // The cruise height is the measured distance to the floor and the base level is the floor's own
  // height; 3.456 is stored as 346.
  enemy.vars(kFlyingCruiseHeight) = setup_height_word(floor.length);
  enemy.vars(kFlyingBaseLevel) = setup_height_word(floor.height);
  enemy.vars(kFlyingBobPhase) = 0;
  enemy.vars(kFlyingDetectHoldOff) = 0;
  ai_counter(script) = settings.detect_interval();
  enemy.ai_flags() |= kEnemyAiNoResetAnimation;
}

void flying_ai_roam_start(guest::Rdram rdram, const FlyingRoamStartCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int32_t half = settings.roam_frames() / 2;
  // Half the set length is certain and the rest is drawn: for 60 the timer is 30 plus a draw with
  // the bound 31.
  npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const float cx = static_cast<float>(territory.centre(0).get());
  const float cz = static_cast<float>(territory.centre(2).get());
  if (call::is_outside_territory(rdram, territory.shape(), cx, cz, npc.pos().x(), npc.pos().z(),
                                 static_cast<float>(territory.size_x().get()),
                                 static_cast<float>(territory.size_z().get())) != 0) {
    // An NPC that has left its territory heads straight for the centre instead of turning at
    // random.
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), cx, cz);
  } else {
    // A yaw of 10 with a draw of 5 gives -15 after the offset, which wraps to 345.
    const float turned = static_cast<float>(call::random_number(rdram, kRoamTurnDraw)) + npc.yaw();
    npc.yaw() = call::wrap_angle_360(rdram, turned - kRoamTurnOffset);
  }
  npc.animation() = static_cast<uint32_t>(enemy.animation(kRoamAnimation).get());
  ai_counter(script) = 0;
  const int32_t speed = territory.speed_override();
  // A negative override means the setting's speed. An override of 0 counts as a speed, and the
  // division is done in double before it is narrowed.
  npc.move_speed() =
      speed < 0 ? settings.roam_speed().get()
                : static_cast<float>(static_cast<double>(speed) / guest::load<double>(rdram, copy.speed_divisor));
  enemy.vars(kFlyingStoredHeight) = flying_height_word(npc.pos().y());
  ai_state(script) = kAiRoam;
}

}  // namespace game
