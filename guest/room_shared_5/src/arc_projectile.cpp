// The arcing projectile, one shared source of the rooms with ranged attackers.

#include "room_shared_5/arc_projectile.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "guest/frame.h"
#include "room_shared_5/ranged_attack.h"
#include "script_interpreter/native.h"

namespace game {

namespace arc_projectile {

// Runs one projectile enemy through a cycle of hiding, waiting for a launch request, flying and
// being parked out of sight. The launch word links it to its thrower, which writes 1 there and its
// own NPC id in the thrower word; the projectile answers with 2 in flight and 0 when free.
// launch() places and aims the NPC, fly() tests the coming step, RunArcProjectile makes the
// ordinary move, and park() puts it away. The script call stays blocked throughout, so the cycle
// repeats.
constexpr int32_t kHide = 0, kWait = 1, kFlight = 2;
// The launch word's values (the projectile's enemy word +0x6C).
constexpr int32_t kIdle = 0, kRequested = 1, kInFlight = 2, kFrozen = 5;
constexpr int kOptionWord = 1, kLaunchHeightWord = 2, kLaunchDistanceWord = 3;
constexpr uint32_t kSpinOption = 0x1, kRaiseOption = 0x2;
constexpr float kLaunchBase = 270.0f;
constexpr double kHalf = 0.5;
constexpr float kFloorReach = 1000.0f;
constexpr double kLandingBand = 20.0;  // the landing floor's largest distance from the launch height
constexpr double kTouch = 1.0;
// fly() counts this down before testing it, launch frame included, so a flight that meets nothing
// ends on the 90th test, after 89 moves.
constexpr int16_t kFlightFrames = 90;
constexpr double kSpin = 40.0;
constexpr float kParkedHeight = -1000.0f;
constexpr int32_t kEndEffectVariant = 2;
constexpr uint32_t kOutOfPlay = kEnemyNoTouch | kEnemyNoStomp | kEnemyNoHammer | kEnemyNoTalk | kEnemyNoPartnerContact;
// Set at the start or on a restart; launch() clears the kOutOfPlay part alone, so the three other
// flags stay on through a flight.
constexpr uint32_t kNeverInPlay = kOutOfPlay | kEnemyNeverFights | kEnemyNeverCulled | kEnemyFightsAlone;
constexpr uint32_t kHiddenAndFixed = kNpcNotDrawn | kNpcNoPush | kNpcKeepFacing;

uint32_t options(EnemyRecord enemy) { return static_cast<uint32_t>(enemy.vars(kOptionWord).get()); }

// The projectile beside its thrower, bound toward where the player stands now.
void launch(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc, NpcAiSettings settings) {
  enemy.vars(kProjectileLaunchWord) = kInFlight;
  const NpcRecord thrower = call::find_npc_by_id(rdram, enemy.vars(kProjectileThrowerWord));
  npc.pos().x() = thrower.pos().x().get();
  npc.pos().z() = thrower.pos().z().get();
  // Shifts the copied thrower position in place by the launch distance. A drawn yaw of 90 gives
  // the heading 270 - 90 = 180.
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(),
                              static_cast<float>(enemy.vars(kLaunchDistanceWord).get()),
                              kLaunchBase - thrower.drawn_yaw());
  npc.pos().y() = thrower.pos().y() + static_cast<float>(enemy.vars(kLaunchHeightWord).get());
  enemy.fixed_centre_on() = 1;
  enemy.fixed_centre(0) = static_cast<int16_t>(guest::trunc_w(npc.pos().x().get()));
  enemy.fixed_centre(1) = static_cast<int16_t>(guest::trunc_w(npc.pos().y().get()));
  enemy.fixed_centre(2) = static_cast<int16_t>(guest::trunc_w(npc.pos().z().get()));
  npc.rotation().set(0.0f, 0.0f, 0.0f);
  npc.move_speed() = settings.roam_speed().get();
  const PlayerRecord player = player_record_ptr(rdram);
  // The player's position is read once, here, so the heading is fixed for the flight and the
  // projectile does not home in.
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  npc.vertical_speed() = settings.launch_vertical_speed().get();
  npc.jump_scale() = settings.launch_gravity().get();
  npc.flags() = npc.flags() & ~kNpcNotDrawn;
  // The thrower's own height, without the launch height added above: a thrower at 100 with a
  // launch height of 30 starts the projectile at 130, and a landing counts on floors between 80
  // and 120.
  npc.target().y() = thrower.pos().y().get();  // the launch height, for the landing test
  call::npc_enable_shadow(rdram, npc);
  npc.flags() = npc.flags() | kNpcNoFloorHandling;
  enemy.flags() = enemy.flags() & ~kOutOfPlay;
  npc.state_timer() = kFlightFrames;
}

// One frame of the flight, the tests from where the projectile is; true when it is over.
bool fly(guest::Rdram rdram, NpcRecord npc) {
  guest::Frame frame(rdram);
  const Vec3f probe = frame.alloc<Vec3f>();
  const guest::addr_t reach = frame.bytes(4);
  probe.set(npc.pos().x(),
            static_cast<float>(npc.pos().y().get() + static_cast<double>(npc.collision_height()) * kHalf),
            npc.pos().z());
  // The diameter goes in as the height and the height as the width, as the game has it.
  bool ended = call::npc_test_move_wall_twice(rdram, 0, probe.x().address(), probe.y().address(),
                                              probe.z().address(), npc.move_speed(), npc.yaw(),
                                              static_cast<float>(npc.collision_diameter()),
                                              static_cast<float>(npc.collision_height())) != 0;

  // The wall test took the probe by address at half height, so it is set again, now at the feet,
  // before the floor test.
  probe.set(npc.pos().x(), npc.pos().y(), npc.pos().z());
  // Goes in as the reach of the rays and is read back as the distance to the floor.
  guest::store<float>(rdram, reach, kFloorReach);
  const bool floor = call::test_floor_two_rays(rdram, npc.collision_mask(), probe.x().address(), probe.y().address(),
                                               probe.z().address(), reach) != 0;
  const float below = guest::load<float>(rdram, reach);
  // Landing needs a floor nearer than this frame's vertical step. With a speed of -12, a floor 8
  // below at height 95 and a target height of 100, both 8 < 12 and 5 < 20 hold.
  if (floor && below < std::fabs(npc.vertical_speed().get()) &&
      std::fabs(static_cast<double>(probe.y().get() - npc.target().y().get())) < kLandingBand) {
    ended = true;
    npc.pos().y() = probe.y().get();
    // The caller skips its own move once the flight is over, so the last horizontal step is taken
    // here.
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }
  if (below < kTouch)
    ended = true;
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return ended || npc.state_timer() <= 0;
}

// Out of play: the puff, and the projectile hidden far below until its next launch.
void park(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  // Must come before the position is cleared, since the puff appears where the projectile ended.
  effects::spawn_effect_07(rdram, kEndEffectVariant, npc.pos().x(), npc.pos().y(), npc.pos().z(), 0.0f, 0.0f);
  enemy.vars(kProjectileLaunchWord) = kIdle;
  npc.pos().x() = 0.0f;
  npc.pos().z() = 0.0f;
  npc.vertical_speed() = 0.0f;
  npc.pos().y() = kParkedHeight;
  npc.flags() = npc.flags() | kNpcNotDrawn;
  call::npc_disable_shadow(rdram, npc);
  npc.flags() = npc.flags() & ~kNpcNoFloorHandling;
  enemy.flags() = enemy.flags() | kOutOfPlay;
}

}  // namespace arc_projectile

int32_t RunArcProjectile(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace arc_projectile;
  const EnemyRecord enemy = ai_enemy(script);
  // A frozen projectile is left as it stands, its state and timer kept until the word changes.
  if (!call::find_enemy_by_npc_id_or_null(rdram, enemy.npc_id()) || enemy.vars(kProjectileLaunchWord) == kFrozen)
    return kScriptBlocked;
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if ((options(enemy) & kRaiseOption) != 0)
    npc.draw_offset_y() = static_cast<int8_t>(npc.collision_height() / 2);

  const bool start_over = (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0;
  if (isInitialCall || start_over) {
    ai_state(script) = kHide;
    npc.state_timer() = 0;
    npc.flags() = npc.flags() | kHiddenAndFixed;
    call::npc_disable_shadow(rdram, npc);
    npc.flags() = npc.flags() & ~kNpcNoFloorHandling;
    enemy.flags() = enemy.flags() | kNeverInPlay;
    enemy.vars(kProjectileLaunchWord) = kIdle;
    if (start_over)
      enemy.ai_flags() = enemy.ai_flags() & ~kEnemyAiRestartWaiting;
  }

  switch (ai_state(script)) {
    case kHide:
      npc.flags() = npc.flags() | kNpcNotDrawn;
      call::npc_disable_shadow(rdram, npc);
      // Also drops a request written since park() ran; one has to arrive after this step to
      // launch.
      enemy.vars(kProjectileLaunchWord) = kIdle;
      ai_state(script) = kWait;
      [[fallthrough]];
    case kWait:
      if (enemy.vars(kProjectileLaunchWord) != kRequested)
        return kScriptBlocked;
      launch(rdram, enemy, npc, settings);
      ai_state(script) = kFlight;
      [[fallthrough]];
    case kFlight:
      break;
    default:
      return kScriptBlocked;
  }

  // The launch frame gets here too, so the first tests are made from the launch point.
  if (fly(rdram, npc)) {
    park(rdram, enemy, npc);
    ai_state(script) = kHide;
    return kScriptBlocked;
  }
  if ((options(enemy) & kSpinOption) != 0)
    npc.rotation().z() = static_cast<float>(npc.rotation().z().get() + kSpin);
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  // Height takes the old speed and gravity is applied after: a speed of 10 with a gravity of 2
  // climbs 10, then 8, then 6.
  npc.pos().y() = npc.pos().y() + npc.vertical_speed();
  npc.vertical_speed() = npc.vertical_speed() - npc.jump_scale();
  return kScriptBlocked;
}

}  // namespace game
