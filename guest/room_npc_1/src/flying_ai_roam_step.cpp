// The flying roam step, one body for the copies of every room that has flying NPCs.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_1/flying_roam.h"

namespace game {

namespace {

// Moves a flying NPC through one call of roaming: it corrects or bobs the height, looks for the
// player, steers back into the territory, moves and counts down the roam. The heights live in the
// enemy's vars as hundredths. The main step judges whether the NPC has sunk too far and hands over
// to keep_height, whose climb lasts over several calls by way of a flag bit and the stored height.
// look_for_player comes next, and a sighting ends the step before any movement.
constexpr float kFloorProbeLength = 1000.0f;
constexpr int32_t kBobStep = 10;  // degrees a step: a whole bob in 36 steps
constexpr int32_t kSightedSound = 0x2F4;
constexpr uint32_t kSightedSoundFlags = 0x200000;
constexpr int32_t kSightedEmoteFrames = 12;
constexpr uint16_t kAlertTurnFirst = 0x1;  // of the enemy's behaviour flags: a sighting turns to the player first

FloorProbe probe_floor(guest::Rdram rdram, NpcRecord npc, float x, float y, float z) {
  return flying_probe_floor(rdram, npc, x, y, z, kFloorProbeLength);
}

// The height step: the climb back while the keep-height and climb-back bits are both
// set, else the bob (with an amplitude above 0).
void keep_height(guest::Rdram rdram, const FlyingRoamCopy& copy, EnemyRecord enemy, NpcRecord npc, float start,
                 float cruise, float amplitude, float level) {
  const bool fixed_level = (npc.flags() & kNpcFlyingFixedLevel) != 0;
  // Read afresh, since flying_ai_roam_step may have set the climb-back bit just before this call;
  // the climb then starts in the same step.
  const int32_t flags = enemy.vars(kFlyingHeightFlags);
  if ((flags & kFlyingKeepHeight) != 0 && (flags & kFlyingClimbBack) != 0) {
    float target;
    double factor;
    if (fixed_level) {
      target = level;
      factor = guest::load<double>(rdram, copy.fixed_level_climb_factor);
    } else {
      // The ray starts at the stored height from which the climb is reckoned, not at the NPC's
      // present y.
      target = probe_floor(rdram, npc, npc.pos().x(), start, npc.pos().z()).height + cruise;
      factor = guest::load<double>(rdram, copy.floor_climb_factor);
    }
    // A fixed share of the remaining gap is covered: from 50 toward 90 with a factor of 0.25, y
    // becomes 60.
    const float y = static_cast<float>(static_cast<double>(start) + static_cast<double>(target - start) * factor);
    npc.pos().y() = y;
    // Shares alone would only creep closer, so within 1 of the target the NPC is put on it and the
    // climb ends. The keep-height bit stays, so a later sinking can start another climb.
    if (static_cast<double>(std::fabs(target - y)) < 1.0) {
      npc.pos().y() = target;
      enemy.vars(kFlyingHeightFlags) = flags & ~kFlyingClimbBack;
    }
    return;
  }
  if (amplitude <= 0.0f)
    return;
  const int32_t phase = enemy.vars(kFlyingBobPhase);
  const float s = call::sine_degrees(rdram, static_cast<float>(phase));
  // A fixed-level NPC gets a made-up miss, which sends the next statement to the level branch, as
  // a real miss does.
  const FloorProbe floor = fixed_level ? FloorProbe{false, 0.0f, 0.0f}
                                       : probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z());
  npc.pos().y() = floor.hit ? (floor.height + cruise) + amplitude * s : amplitude * s + level;
  enemy.vars(kFlyingBobPhase) =
      guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(guest::add32(phase, kBobStep))));
}

// The look for the player; true when the NPC noticed the player and reacted (the step
// ends there).
bool look_for_player(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc,
                     NpcAiSettings settings, AiTerritoryView view) {
  // While the hold-off runs, the interval counter below stands still.
  if (enemy.vars(kFlyingDetectHoldOff) > 0) {
    enemy.vars(kFlyingDetectHoldOff) -= 1;
    return false;
  }
  // A negative interval turns the look off; 0 looks on every call that gets this far.
  if (settings.detect_interval() < 0)
    return false;
  if (ai_counter(script) > 0) {
    ai_counter(script) -= 1;
    return false;
  }
  ai_counter(script) = settings.detect_interval();
  const float top = npc.pos().y() + static_cast<float>(npc.collision_height());
  // The height check comes first and spares the sight test. With y 50 and a height of 20, a player
  // at 80 or higher goes unnoticed.
  if (static_cast<double>(top) + 10.0 > static_cast<double>(player_record_ptr(rdram).pos_y()) &&
      call::enemy_ai_sees_player(rdram, view, enemy, settings.roam_radius(), settings.roam_look_ahead(), 0) != 0) {
    guest::Frame frame(rdram);
    const guest::addr_t emote = frame.bytes(4);
    effects::spawn_effect_10(rdram, 0, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f, -20.0f,
                             kSightedEmoteFrames, emote);
    npc.target().y() = npc.pos().y();
    call::enemy_ai_play_sound(rdram, npc, kSightedSound, kSightedSoundFlags);
    const uint16_t behaviour = EnemySettingsRecord(rdram, enemy.settings()).ai_flags();
    ai_state(script) = (behaviour & kAlertTurnFirst) != 0 ? kAiNoticeBegin : kAiPursueBegin;
    return true;
  }
  // This call counts as one of the interval: with 5 the counter is left at 4, so the next look
  // comes on the fifth call from here.
  ai_counter(script) -= 1;
  return false;
}

}  // namespace

int32_t flying_height_word(float height) { return guest::trunc_w(static_cast<double>(height) * 100.0); }

// The ray test takes pointers, so the values go into guest memory, and height and length are read
// back from the same words while the frame still exists.
FloorProbe flying_probe_floor(guest::Rdram rdram, NpcRecord npc, float x, float y, float z, float length) {
  guest::Frame frame(rdram);
  const guest::addr_t words = frame.bytes(16);
  guest::store<float>(rdram, words, x);
  guest::store<float>(rdram, words + 4, y);
  guest::store<float>(rdram, words + 8, z);
  guest::store<float>(rdram, words + 12, length);
  const bool hit = call::test_floor_two_rays(rdram, npc.collision_mask(), words, words + 4, words + 8, words + 12) != 0;
  return {hit, guest::load<float>(rdram, words + 4), guest::load<float>(rdram, words + 12)};
}

void flying_ai_roam_step(guest::Rdram rdram, const FlyingRoamCopy& copy, ScriptInstance script, NpcAiSettings settings,
                         AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // Must be read before the next line overwrites the same word.
  const float start = flying_height(enemy.vars(kFlyingStoredHeight));
  enemy.vars(kFlyingStoredHeight) = flying_height_word(npc.pos().y());
  const float base = flying_height(enemy.vars(kFlyingBaseLevel));
  const float cruise = flying_height(enemy.vars(kFlyingCruiseHeight));
  const float amplitude = flying_height(enemy.vars(kFlyingBobAmplitude));
  const float level = base + cruise;

  // Sinking: only while the height is kept and no climb is under way.
  const int32_t flags = enemy.vars(kFlyingHeightFlags);
  // Sinking up to the bob's amplitude is tolerated. With a cruise height of 60, an amplitude of 8
  // and a floor 50 below, 10 is missing and the climb begins.
  if ((flags & kFlyingKeepHeight) != 0 && (flags & kFlyingClimbBack) == 0) {
    bool sunk;
    if ((npc.flags() & kNpcFlyingFixedLevel) != 0)
      sunk = level - npc.pos().y() > amplitude;
    else
      sunk = cruise - probe_floor(rdram, npc, npc.pos().x(), npc.pos().y(), npc.pos().z()).length > amplitude;
    if (sunk)
      enemy.vars(kFlyingHeightFlags) = flags | kFlyingClimbBack;
  }

  keep_height(rdram, copy, enemy, npc, start, cruise, amplitude, level);
  if (look_for_player(rdram, script, enemy, npc, settings, view))
    return;

  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const float cx = static_cast<float>(territory.centre(0).get());
  const float cz = static_cast<float>(territory.centre(2).get());
  bool turned = false;
  // The turn home also needs more than one step's distance to the centre, since a shorter way
  // would carry the NPC past it.
  if (call::is_outside_territory(rdram, territory.shape(), cx, cz, npc.pos().x(), npc.pos().z(),
                                 static_cast<float>(territory.size_x().get()),
                                 static_cast<float>(territory.size_z().get())) != 0 &&
      call::planar_distance(rdram, cx, cz, npc.pos().x(), npc.pos().z()) > npc.move_speed()) {
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), cx, cz);
    turned = true;
  }
  if ((territory.size_x() | territory.size_z()) != 0 || turned) {
    // A turn still under way holds back the move and the roam countdown alike.
    if (npc.turn_angle() != 0)
      return;
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }
  enemy.vars(kFlyingStoredHeight) = flying_height_word(npc.pos().y());

  if (settings.roam_frames() <= 0)
    return;
  // A timer of 1 drops to 0 and ends the roam in this call; one already at 0 or below ends it at
  // once.
  if (npc.state_timer() > 0) {
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
    if (npc.state_timer() > 0)
      return;
  }
  ai_state(script) = kAiPauseBegin;
  // A draw of 0 or more gives 2, 3 or 4; a 2 skips the pause and roams again.
  ai_counter(script) = call::random_number(rdram, 1000) % 3 + 2;
  if (settings.pause_after_roam() <= 0 || settings.pause_frames() <= 0 || ai_counter(script) < 3)
    ai_state(script) = kAiRoamBegin;
}

}  // namespace game
