// Room iwa_01's burrowing thrower: its state handlers and their player test.

#include "room_unique_1/iwa_01.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/room_unique_1.h"
#include "data/game_data.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr uint32_t kAnimIdle = 0x2F0001, kAnimSurface = 0x2F0010, kAnimBurrow = 0x2F0011, kAnimFar = 0x2F0015,
                   kAnimLook = 0x2F0018, kAnimThrow = 0x2F001B;
constexpr int32_t kSoundSurface = 0x321, kSoundBurrow = 0x322;
// Values written to ai_state. A full cycle runs 0, 1, 12, 13, 14, 15, 20, 21 and back to 0; an aim
// that loses the player skips 15 and goes straight to 20.
constexpr int32_t kStateRoamStart = 0, kStateRoam = 1, kStateSurface = 12, kStateSurfacing = 13, kStateAim = 14,
                  kStateThrow = 15, kStateRest = 20, kStateBurrow = 21;
constexpr float kFacingCone = 60.0f, kHeightBand = 40.0f, kThrowReach = 100.0f;
constexpr float kLedgeLift = 1.0f, kLedgeProbeLength = 1000.0f, kLedgeDrop = 5.0f;
constexpr uint8_t kHiddenAbility = 9;  // a partner's ability that hides the player from it
constexpr int32_t kEmoteKind = 2, kEmoteFrames = 15;
constexpr int16_t kSurfaceFrames = 10, kLookFrames = 10, kThrowFrames = 15, kShrugFrames = 30, kAfterThrowFrames = 15,
                  kBurrowFrames = 11;
// Timer values at which something happens partway through a state. They are compared after the
// decrement, so kLaunchAt 13 in a 15 frame throw is the second call, and kUnburyAt 2 in a 10 frame
// surfacing is the eighth.
constexpr int16_t kUnburyAt = 2, kLaunchAt = 13, kRunBelow = 8, kBuryAt = 3;

struct Mole {
  EnemyRecord enemy;
  NpcRecord npc;
};
// The enemy record holds only the NPC's id, so the NPC is looked up again on each handler call.
Mole mole_of(guest::Rdram rdram, ScriptInstance script) {
  const EnemyRecord enemy = ai_enemy(script);
  return {enemy, call::find_npc_by_id(rdram, enemy.npc_id())};
}

// The state timer counted down; its new value.
int16_t count_down(NpcRecord npc) {
  // The decrement comes before the caller's test: a timer set to 10 first reads 9 and reads 0 on
  // the tenth call.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return npc.state_timer();
}

// Changes animation, timer and state together, so the next state's countdown does not inherit what
// was left of the old one.
void enter(ScriptInstance script, NpcRecord npc, uint32_t animation, int16_t frames, int32_t state) {
  npc.animation() = animation;
  npc.state_timer() = frames;
  ai_state(script) = state;
}

}  // namespace

// Starts from the engine's own sight test and then lets each further check veto it; no later check
// can turn a refusal back into a sighting. Roaming and aiming both use it, with different radii.
int32_t iwa_01_mole_sees_player(guest::Rdram rdram, ScriptInstance script, AiTerritoryView view, float radius,
                                float ahead) {
  const Mole m = mole_of(rdram, script);
  const PlayerRecord player = player_record_ptr(rdram);
  bool seen =
      call::enemy_ai_sees_player(
          rdram, view, m.enemy,
          static_cast<float>(static_cast<double>(radius) * data::iwa_01_roam_radius_factor(rdram)), ahead, 0) != 0;
  // The side of the thrower the camera looks at decides the way it faces.
  const float yaw = cameras(rdram, data::active_camera_index(rdram)).yaw();
  // Wrapping to a full turn lets one comparison choose the side. The thrower is then treated as
  // facing 90 or 270, whatever its real yaw is.
  const float turn = call::wrap_angle_360(rdram, call::signed_angle_difference(rdram, yaw, m.npc.yaw()));
  const float facing = static_cast<double>(turn) < data::iwa_01_facing_split(rdram) ? 90.0f : 270.0f;
  const float bearing = call::angle_to_point(rdram, m.npc.pos().x(), m.npc.pos().z(), player.pos_x(), player.pos_z());
  // The cone reaches 60 degrees to either side, so facing 90 accepts bearings from 30 to 150, both
  // ends included.
  if (std::fabs(call::signed_angle_difference(rdram, facing, bearing)) > kFacingCone)
    seen = false;
  // A player closer than the sum of both body sizes is not seen, so the thrower does not come up
  // right beneath them.
  if (call::distance_to_player(rdram, m.npc.pos().x(), m.npc.pos().z()) <
      static_cast<float>(player.collision_width() + m.npc.collision_diameter()))
    seen = false;
  // A height difference of exactly 40 already counts as out of sight.
  if (std::fabs(m.npc.pos().y() - player.pos_y()) >= kHeightBand)
    seen = false;
  if (partner_action(rdram).partner_ability_id() == kHiddenAbility)
    seen = false;
  return seen ? 1 : 0;
}
GUEST_FUNCTION(kIwa01Section, 0x80241414, iwa_01_mole_sees_player)

void iwa_01_mole_roam_start(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView) {
  const Mole m = mole_of(rdram, script);
  const int32_t half = settings.roam_frames() / 2;
  // Half the configured time is guaranteed and the rest is drawn: for 30 roam frames this is 15
  // plus a draw bounded by 16.
  m.npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
  // Subtracting 30 from a draw bounded by 60 centres the turn, so the heading wanders to either
  // side of the old one.
  m.npc.yaw() = call::wrap_angle_360(rdram, m.npc.yaw() + static_cast<float>(call::random_number(rdram, 60)) - 30.0f);
  const EnemyTerritoryRecord territory(rdram, m.enemy.territory());
  // A negative override means the territory sets no speed and the AI settings supply it; otherwise
  // the override is an integer scaled down by the divisor.
  m.npc.move_speed() =
      territory.speed_override() < 0
          ? settings.roam_speed().get()
          : static_cast<float>(static_cast<double>(territory.speed_override()) / data::iwa_01_speed_divisor(rdram));
  m.enemy.flags() |= kIwa01BuriedEnemyFlags;
  m.npc.flags() |= kNpcNotDrawn;
  // A zero counter makes the first roam step test for the player at once.
  ai_counter(script) = 0;
  ai_state(script) = kStateRoam;
}
GUEST_FUNCTION(kIwa01Section, 0x802415E0, iwa_01_mole_roam_start)

void iwa_01_mole_roam_step(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  const Mole m = mole_of(rdram, script);
  const NpcRecord npc = m.npc;
  const EnemyTerritoryRecord t(rdram, m.enemy.territory());
  const float cx = static_cast<float>(t.centre(0)), cz = static_cast<float>(t.centre(2));
  // Once outside its territory the thrower is pointed at the centre on every step, replacing the
  // heading drawn at the roam start.
  if (call::is_outside_territory(rdram, t.shape(), cx, cz, npc.pos().x(), npc.pos().z(), static_cast<float>(t.size_x()),
                                 static_cast<float>(t.size_z())) != 0)
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), cx, cz);

  // It moves only where floor lies just ahead of it: a scratch NPC one body ahead probes.
  {
    guest::Frame frame(rdram);
    const NpcRecord ahead = frame.alloc<NpcRecord>();
    const guest::addr_t length = frame.bytes(4);
    ahead.pos().x() = npc.pos().x();
    // Starting the probe one unit up keeps its origin off the floor it is meant to find.
    ahead.pos().y() = npc.pos().y() + kLedgeLift;
    ahead.pos().z() = npc.pos().z();
    call::npc_move_along_heading(rdram, ahead, npc.move_speed() + static_cast<float>(npc.collision_diameter()),
                                 npc.yaw());
    // The length goes in as the reach of the probe and is read back as the distance found. With
    // the start lifted by 1, the limit of 5 accepts floor less than 4 units below the feet.
    guest::store<float>(rdram, length, kLedgeProbeLength);
    if (call::test_floor_two_rays(rdram, 0, ahead.pos().x().address(), ahead.pos().y().address(),
                                  ahead.pos().z().address(), length) != 0 &&
        guest::load<float>(rdram, length) < kLedgeDrop)
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }
  // A new roam start draws another heading. A sighting further down still wins, because it
  // overwrites this state.
  if ((npc.flags() & kNpcFrontWallHit) != 0)
    ai_state(script) = kStateRoamStart;

  // A negative interval turns detection off altogether.
  if (settings.detect_interval() >= 0) {
    if (ai_counter(script) <= 0) {
      // The decrement below runs in this same call, so an interval of 5 leaves 4 and the next test
      // comes five calls later.
      ai_counter(script) = settings.detect_interval();
      if (call::iwa_01_mole_sees_player(rdram, script, view, settings.roam_radius(), settings.roam_look_ahead()) == 1) {
        npc.state_timer() = 0;
        ai_state(script) = kStateSurface;
        // Leaving here skips the countdown, which would otherwise take the zeroed timer to -1.
        return;
      }
    }
    ai_counter(script) -= 1;
  }
  if ((npc.flags() & (kNpcOnFloor | kNpcNoDropToFloor)) == 0) {
    // The home position follows the roaming NPC in whole units, the fraction being dropped.
    npc.home_pos(0) = static_cast<int16_t>(npc.pos().x());
    npc.home_pos(2) = static_cast<int16_t>(npc.pos().z());
  }
  if (count_down(npc) == 0)
    ai_state(script) = kStateRoamStart;
}
GUEST_FUNCTION(kIwa01Section, 0x802416F0, iwa_01_mole_roam_step)

void iwa_01_mole_surface_start(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const Mole m = mole_of(rdram, script);
  const PlayerRecord player = player_record_ptr(rdram);
  // Only the drawing flag is lifted here; the buried enemy flags stay until the surfacing
  // countdown reaches kUnburyAt.
  m.npc.flags() &= ~kNpcNotDrawn;
  call::enemy_ai_play_sound(rdram, m.npc, kSoundSurface, 0);
  // The heading is set once, on surfacing; the aim and throw handlers do not turn it again.
  m.npc.yaw() = call::angle_to_point(rdram, m.npc.pos().x(), m.npc.pos().z(), player.pos_x(), player.pos_z());
  enter(script, m.npc, kAnimSurface, kSurfaceFrames, kStateSurfacing);
}
GUEST_FUNCTION(kIwa01Section, 0x8024192C, iwa_01_mole_surface_start)

void iwa_01_mole_surface_step(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const Mole m = mole_of(rdram, script);
  const int16_t timer = count_down(m.npc);
  if (timer == kUnburyAt)
    m.enemy.flags() &= ~kIwa01BuriedEnemyFlags;
  if (timer <= 0)
    enter(script, m.npc, kAnimLook, kLookFrames, kStateAim);
}
GUEST_FUNCTION(kIwa01Section, 0x802419C0, iwa_01_mole_surface_step)

void iwa_01_mole_aim(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  const Mole m = mole_of(rdram, script);
  if (count_down(m.npc) > 0)
    return;
  // The sight test multiplies the radius it is given by the roam factor, so an aiming radius
  // carries both factors.
  const float radius =
      static_cast<float>(static_cast<double>(settings.roam_radius()) * data::iwa_01_aim_radius_factor(rdram));
  if (call::iwa_01_mole_sees_player(rdram, script, view, radius, settings.roam_look_ahead()) != 0) {
    enter(script, m.npc, kAnimThrow, kThrowFrames, kStateThrow);
    return;
  }
  guest::Frame frame(rdram);
  // Room for the address the effect call takes as its last argument; nothing here reads it
  // afterwards.
  const guest::addr_t emote = frame.bytes(4);
  effects::spawn_effect_10(rdram, kEmoteKind, m.npc.address(), 0, static_cast<float>(m.npc.collision_height()), 1.0f,
                           2.0f, -20.0f, kEmoteFrames, emote);
  enter(script, m.npc, kAnimIdle, kShrugFrames, kStateRest);
}
GUEST_FUNCTION(kIwa01Section, 0x80241A4C, iwa_01_mole_aim)

void iwa_01_mole_throw(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const Mole m = mole_of(rdram, script);
  const int16_t timer = count_down(m.npc);
  if (timer == kLaunchAt) {
    // Its projectile is the enemy one NPC id up; the word it waits on, and who threw it.
    const EnemyRecord projectile = call::find_enemy_by_npc_id(rdram, m.enemy.npc_id() + 1);
    projectile.vars(0) = 1;
    projectile.vars(4) = m.enemy.npc_id();
  }
  // Checked on each call from timer 7 down. Once the player has been beyond 100 units the far
  // animation stays, even if they come back.
  if (timer < kRunBelow) {
    const PlayerRecord player = player_record_ptr(rdram);
    if (call::planar_distance(rdram, m.npc.pos().x(), m.npc.pos().z(), player.pos_x(), player.pos_z()) > kThrowReach)
      m.npc.animation() = kAnimFar;
  }
  // The far animation carries over into the rest, while an ordinary throw falls back to idle.
  if (timer <= 0)
    enter(script, m.npc, m.npc.animation() == kAnimFar ? kAnimFar : kAnimIdle, kAfterThrowFrames, kStateRest);
}
GUEST_FUNCTION(kIwa01Section, 0x80241B74, iwa_01_mole_throw)

void iwa_01_mole_rest(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const Mole m = mole_of(rdram, script);
  // The wait depends on who entered this state: 15 frames after a throw, 30 after a failed aim.
  if (count_down(m.npc) > 0)
    return;
  call::enemy_ai_play_sound(rdram, m.npc, kSoundBurrow, 0);
  enter(script, m.npc, kAnimBurrow, kBurrowFrames, kStateBurrow);
}
GUEST_FUNCTION(kIwa01Section, 0x80241C78, iwa_01_mole_rest)

void iwa_01_mole_burrow(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const Mole m = mole_of(rdram, script);
  const int16_t timer = count_down(m.npc);
  // The enemy counts as buried three frames before the NPC stops being drawn.
  if (timer == kBuryAt)
    m.enemy.flags() |= kIwa01BuriedEnemyFlags;
  if (timer <= 0) {
    m.npc.flags() |= kNpcNotDrawn;
    // The state is set without enter() because the roam start draws its own timer.
    ai_state(script) = kStateRoamStart;
  }
}
GUEST_FUNCTION(kIwa01Section, 0x80241CF0, iwa_01_mole_burrow)

}  // namespace game
