// The hopping behaviour's roaming states: 0, the launch of a roaming hop, and 1, its
// frames in the air up to the landing.

#include "behaviour_steps.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "guest/frame.h"
#include "room_npc_5/hopping_behaviour.h"

namespace game {

namespace {

constexpr int32_t kRoamLaunchDraw = 45;  // the launch speed: 8.0 + a draw of 0 to 45 tenths
constexpr double kRoamLaunchBase = 8.0;
constexpr double kRoamLaunchTenths = 10.0;
constexpr int32_t kTurnDraw = 60;     // a whole number of degrees from 0 to 60 ...
constexpr float kTurnOffset = 30.0f;  // ... less 30
constexpr float kHomeProbeLength = 25.0f;
constexpr double kHomeProbeTurn = 30.0;
constexpr int kHomeProbes = 6;
constexpr int32_t kLooksDraw = 1000;  // the pause's looks: a draw by 3, plus 2
constexpr int32_t kLooksSpread = 3;
constexpr int32_t kLeastLooks = 2;

// The NPC's position in three words of the frame, for a probe that moves them.
guest::addr_t position_words(guest::Rdram rdram, guest::Frame& frame, NpcRecord npc) {
  // The words belong to the caller's frame, which must stay alive for as long as the probe uses
  // them.
  const guest::addr_t words = frame.bytes(12);
  guest::store<float>(rdram, words, npc.pos().x());
  guest::store<float>(rdram, words + 4, npc.pos().y());
  guest::store<float>(rdram, words + 8, npc.pos().z());
  return words;
}

}  // namespace

// Launches a roaming hop and picks its heading: a small random turn while the NPC is inside its
// territory, or a way back towards the centre once it is outside.
void hopping_ai_roam_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  call::enemy_ai_roam_begin(rdram, script, settings, view);
  npc.flags() |= kNpcNoFloorHandling;
  const int32_t launch = call::random_number(rdram, kRoamLaunchDraw);
  // The draw is divided as a double to keep the tenths: 23 gives 8.0 + 2.3 = 10.3, and the range
  // is 8.0 to 12.5.
  npc.vertical_speed() = static_cast<float>(kRoamLaunchBase + static_cast<double>(launch) / kRoamLaunchTenths);
  npc.jump_scale() = steps::kHopGravity;
  steps::play_hop_sound(rdram, npc);

  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const float cx = static_cast<float>(territory.centre(0).get());
  const float cz = static_cast<float>(territory.centre(2).get());
  if (call::is_outside_territory(rdram, territory.shape(), cx, cz, npc.pos().x(), npc.pos().z(),
                                 static_cast<float>(territory.size_x().get()),
                                 static_cast<float>(territory.size_z().get())) == 0) {
    // The turn lies between 30 degrees to one side and 30 to the other. A yaw of 10 with a draw of
    // 5 gives -15, which the wrap makes 345.
    const float turned = npc.yaw() + static_cast<float>(call::random_number(rdram, kTurnDraw));
    npc.yaw() = call::wrap_angle_360(rdram, turned - kTurnOffset);
    return;
  }
  // Home: the first of six directions, 30 degrees apart from the centre's, that no wall
  // blocks; each probe goes on from where the last one's wall test left it.
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), cx, cz);
  guest::Frame frame(rdram);
  const guest::addr_t probe = position_words(rdram, frame, npc);
  // The headings tested are 0, 30, 60, 90, 120 and 150 degrees on from the centre's. If all six
  // are blocked, the yaw has been turned once more and the hop leaves at 180.
  for (int probes = 1;; ++probes) {
    if (call::npc_test_move_wall(rdram, npc.collision_mask(), probe, probe + 4, probe + 8, kHomeProbeLength, npc.yaw(),
                                 static_cast<float>(npc.collision_height()),
                                 static_cast<float>(npc.collision_diameter())) == 0)
      return;
    npc.yaw() = static_cast<float>(static_cast<double>(npc.yaw()) + kHomeProbeTurn);
    if (probes == kHomeProbes)
      return;
  }
}

// Plays one frame of the hop: a look for the player when one is due, the sideways move, then
// either the landing or the next bit of flight.
void hopping_ai_roam_step(guest::Rdram rdram, const HoppingRoamStepCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int32_t interval = settings.detect_interval();
  // A negative interval switches the looking off and leaves the counter untouched.
  if (interval >= 0) {
    // With an interval of 4, a look sets the counter to 4 and the decrement below makes it 3, so
    // the next look comes four frames later. An interval of 0 or 1 looks on every frame.
    if (ai_counter(script) <= 0) {
      ai_counter(script) = interval;
      if (call::enemy_ai_sees_player(rdram, view, enemy, settings.roam_radius(), settings.roam_look_ahead(), 0) != 0) {
        steps::notice_player(rdram, npc);
        ai_state(script) = kAiPursueBegin;
        // Leaving here skips the move and the flight, so the NPC hangs for this frame and the
        // chase's launch takes over from mid-air.
        return;
      }
    }
    ai_counter(script) -= 1;
  }

  if (static_cast<double>(npc.move_speed()) > 0.0) {
    guest::Frame frame(rdram);
    const guest::addr_t probe = position_words(rdram, frame, npc);
    // The width used for the wall test is the diameter scaled by a factor read from the room's own
    // copy; the chase tests with the full diameter.
    const float size = static_cast<float>(static_cast<double>(static_cast<float>(npc.collision_diameter())) *
                                          guest::load<double>(rdram, copy.wall_size_factor));
    if (call::npc_test_move_wall(rdram, npc.collision_mask(), probe, probe + 4, probe + 8, npc.move_speed(), npc.yaw(),
                                 static_cast<float>(npc.collision_height()), size) != 0)
      npc.move_speed() = 0.0f;
    else
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }

  if (steps::land_hop(rdram, npc)) {
    ai_state(script) = kAiPauseBegin;
    // During the hop this counter timed the looks; from here it holds how many looks the pause
    // has. A draw of 500 leaves 2 after the division by 3, so 4 looks; the range is 2 to 4.
    ai_counter(script) = call::random_number(rdram, kLooksDraw) % kLooksSpread + kLeastLooks;
    // If either setting is 0 or less there is no pause, and the next hop is launched straight from
    // the landing.
    if (settings.pause_after_roam() <= 0 || settings.roam_frames() <= 0)
      ai_state(script) = kAiRoamBegin;
    return;
  }
  steps::fly_hop(npc);
}

}  // namespace game
