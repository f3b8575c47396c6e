// The generic state handlers of the base AI: roam inside the territory, pause and look
// around, notice the player with an alert hop, pursue in legs, and give up.

#include <cmath>

#include "boot_core/random.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "game_states/npc_motion.h"
#include "game_states/npc_record.h"
#include "game_states/npc_surface_fx.h"
#include "guest/frame.h"
#include "player_movement/collision_probes.h"
#include "player_movement/player_frame.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// Each handler ends by leaving the next state in ai_state. Sight leads from roam or pause to the
// notice hop or straight to pursuit, the hop ends in pursuit, and lost sight leads through
// lose-track back to roam begin.
constexpr int32_t kNoticeSound = 0x2F4;
// Reaches the sound call intact, because enemy_ai_play_sound keeps the upper half of the flags and
// adds bit 0x2 itself.
constexpr uint32_t kNoticeSoundFlags = 0x200000;
constexpr int32_t kHopSound = 0x3E1;
constexpr int32_t kRunSound = 0x20C1;
constexpr int32_t kEmoteNotice = 0;
constexpr int32_t kEmoteLost = 2;

// The records are handles on guest memory, so handlers change the live NPC and enemy even through
// a const Ai. The behaviour field is a copy, read once when the Ai is built.
struct Ai {
  EnemyRecord enemy;
  NpcRecord npc;
  EnemyTerritoryRecord territory;
  uint16_t behaviour;
};
Ai ai_of(guest::Rdram rdram, ScriptInstance script) {
  const EnemyRecord enemy = ai_enemy(script);
  return {enemy, call::find_npc_by_id(rdram, enemy.npc_id()), EnemyTerritoryRecord(rdram, enemy.territory()),
          EnemySettingsRecord(rdram, enemy.settings()).ai_flags()};
}

// A timer of half the frames plus a random share of the other half.
int16_t half_and_random(guest::Rdram rdram, int32_t frames) {
  // With 30 frames this is 15 plus random_number(16). The added 1 keeps the random argument at 1
  // when frames is 0 or 1.
  return static_cast<int16_t>(frames / 2 + call::random_number(rdram, frames / 2 + 1));
}

void emote(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t frames) {
  guest::Frame frame(rdram);
  // The effect call takes a guest address as its last argument. This word serves for that call,
  // and nothing here reads it back.
  const guest::addr_t out = frame.bytes(4);
  effects::spawn_effect_10(rdram, kind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f,
                           -20.0f, frames, out);
}

bool wall_ahead(guest::Rdram rdram, NpcRecord npc, float length, float heading) {
  guest::Frame frame(rdram);
  // The probe takes its position by guest address, so it gets copies in the frame and the NPC's
  // own position is not handed over. Hit or miss is all that is used here.
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4), z = frame.bytes(4);
  guest::store<float>(rdram, x, npc.pos().x());
  guest::store<float>(rdram, y, npc.pos().y());
  guest::store<float>(rdram, z, npc.pos().z());
  return call::npc_test_move_wall(rdram, npc.collision_mask(), x, y, z, length, heading,
                                  static_cast<float>(npc.collision_height()),
                                  static_cast<float>(npc.collision_diameter())) != 0;
}

PlayerRecord player(guest::Rdram rdram) { return player_record_ptr(rdram); }
float angle_to_player(guest::Rdram rdram, NpcRecord npc) {
  return call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player(rdram).pos_x(), player(rdram).pos_z());
}
float distance_to_player(guest::Rdram rdram, NpcRecord npc) {
  return call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player(rdram).pos_x(), player(rdram).pos_z());
}

// The reaction to a player just seen: turn, sound, emote, then the alert hop or the
// chase. False when a wall stands between them.
bool react_to_player(guest::Rdram rdram, ScriptInstance script, const Ai& ai, NpcAiSettings settings) {
  const float a = angle_to_player(rdram, ai.npc);
  // The probe is one pursuit step long and aims at the player, not along the current yaw. On a hit
  // nothing has been changed yet, so the caller can carry on with its own state as if the player
  // had not been seen.
  if (wall_ahead(rdram, ai.npc, settings.pursue_speed(), a))
    return false;
  ai.npc.yaw() = a;
  call::enemy_ai_play_sound(rdram, ai.npc, kNoticeSound, kNoticeSoundFlags);
  emote(rdram, ai.npc, kEmoteNotice, 15);
  ai_state(script) = (ai.behaviour & kAiAlertHop) != 0 ? kAiNoticeBegin : kAiPursueBegin;
  return true;
}

float territory_f(int32_t word) { return static_cast<float>(word); }

}  // namespace

void enemy_ai_roam_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView) {
  const Ai ai = ai_of(rdram, script);
  // This timer is the length of the walk; enemy_ai_roam counts it down and skips the count when
  // roam_frames is 0 or less.
  ai.npc.state_timer() = half_and_random(rdram, settings.roam_frames());
  // The random turn is offset by 30 so that it can go to either side; the wrap keeps a yaw such as
  // 350 plus 20 at 10.
  ai.npc.yaw() = call::wrap_angle_360(rdram, ai.npc.yaw() + static_cast<float>(call::random_number(rdram, 60) - 30));
  ai.npc.animation() = static_cast<uint32_t>(ai.enemy.animation(1).get());
  // Zero makes the first roam call test for the player at once instead of waiting out an interval.
  ai_counter(script) = 0;
  // A negative override means the settings' roam speed applies. Zero or more is a scaled integer,
  // divided in double precision before it is narrowed to float.
  ai.npc.move_speed() = ai.territory.speed_override() < 0
                            ? settings.roam_speed().get()
                            : static_cast<float>(static_cast<double>(ai.territory.speed_override()) /
                                                 data::territory_speed_divisor(rdram));
  ai.enemy.ai_flags() &= ~(kEnemyAiReturning | kEnemyAiFaceHomeDue);
  ai_state(script) = kAiRoam;
}
GUEST_FUNCTION(guest::kMainSection, 0x800495A0, enemy_ai_roam_begin)

void enemy_ai_roam(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  const Ai ai = ai_of(rdram, script);
  const NpcRecord npc = ai.npc;
  // A negative interval turns detection off while roaming.
  if (settings.detect_interval() >= 0) {
    if (ai_counter(script) > 0) {
      ai_counter(script) -= 1;
    } else {
      // The reload is followed by a decrement below, so an interval of 5 goes 5, 4, 3, 2, 1, 0 and
      // tests on every fifth call. Intervals of 0 and 1 both test on each call.
      ai_counter(script) = settings.detect_interval();
      if (call::enemy_ai_sees_player(rdram, view, ai.enemy, settings.roam_radius(), settings.roam_look_ahead(), 0) !=
          0) {
        if (react_to_player(rdram, script, ai, settings)) {
          ai.enemy.ai_flags() &= ~(kEnemyAiReturning | kEnemyAiFaceHomeDue);
          return;
        }
      }
      ai_counter(script) -= 1;
    }
  }
  const EnemyTerritoryRecord t = ai.territory;
  const float cx = territory_f(t.centre(0)), cz = territory_f(t.centre(2));
  bool outside = false;
  // Being within one step of the centre counts as home even if the shape test says outside. In a
  // territory of size 0 at speed 2, an NPC 1.5 from the centre is left alone; without this it
  // would keep overshooting the point.
  if (call::is_outside_territory(rdram, t.shape(), cx, cz, npc.pos().x(), npc.pos().z(), territory_f(t.size_x()),
                                 territory_f(t.size_z())) != 0 &&
      call::planar_distance(rdram, cx, cz, npc.pos().x(), npc.pos().z()) > npc.move_speed()) {
    // Both flags are raised once per excursion. The turn towards home then happens a single time,
    // and a heading picked later to get round a wall is not overwritten on the next call.
    if ((ai.enemy.ai_flags() & kEnemyAiReturning) == 0)
      ai.enemy.ai_flags() |= kEnemyAiReturning | kEnemyAiFaceHomeDue;
    if ((ai.enemy.ai_flags() & kEnemyAiFaceHomeDue) != 0) {
      npc.yaw() = call::wrap_angle_360(rdram, call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), cx, cz));
      ai.enemy.ai_flags() &= ~kEnemyAiFaceHomeDue;
    }
    outside = true;
    // Two steps of free room are required on the way home. Otherwise the home heading is offered
    // to npc_steer_around_wall, which probes five steps along it and writes back the heading to
    // take; the three zero addresses decline its distance results.
    if (wall_ahead(rdram, npc, 2.0f * npc.move_speed(), npc.yaw())) {
      guest::Frame frame(rdram);
      const guest::addr_t h = frame.bytes(4);
      guest::store<float>(
          rdram, h, call::wrap_angle_360(rdram, call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), cx, cz)));
      ai.enemy.ai_flags() &= ~kEnemyAiFaceHomeDue;
      call::npc_steer_around_wall(rdram, npc, 5.0f, h, 0, 0, 0);
      npc.yaw() = guest::load<float>(rdram, h);
    }
  } else if ((ai.enemy.ai_flags() & kEnemyAiReturning) != 0) {
    // Back inside, the flags are dropped so that the next excursion starts with a fresh turn
    // towards home.
    ai.enemy.ai_flags() &= ~(kEnemyAiReturning | kEnemyAiFaceHomeDue);
  }
  // A territory of size 0 both ways marks an NPC that stands at its centre. It walks here only
  // when it has been found outside and must return.
  if (t.size_x() != 0 || t.size_z() != 0 || outside) {
    // While a turn is in progress the NPC neither walks nor uses up roam time.
    if (npc.turn_angle() != 0)
      return;
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }
  if (settings.roam_frames() > 0) {
    npc.state_timer() -= 1;
    if (npc.state_timer() <= 0) {
      ai_state(script) = kAiPauseBegin;
      // The remainder 0, 1 or 2 gives 2, 3 or 4 looks for enemy_ai_pause to count down.
      ai_counter(script) = call::random_number(rdram, 1000) % 3 + 2;
      // Without a usable pause the state is overwritten and a new walk begins; enemy_ai_roam_begin
      // then resets the look counter.
      if (settings.pause_after_roam() <= 0 || settings.pause_frames() <= 0)
        ai_state(script) = kAiRoamBegin;
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800496B8, enemy_ai_roam)

void enemy_ai_pause_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView) {
  const Ai ai = ai_of(rdram, script);
  // The counter is left alone here, since it already holds the number of looks chosen at the end
  // of the roam.
  ai.npc.state_timer() = half_and_random(rdram, settings.pause_frames());
  ai.npc.yaw() = call::wrap_angle_360(rdram, ai.npc.yaw() + static_cast<float>(call::random_number(rdram, 180) - 90));
  ai.npc.animation() = static_cast<uint32_t>(ai.enemy.animation(0).get());
  ai_state(script) = kAiPause;
}
GUEST_FUNCTION(guest::kMainSection, 0x80049B44, enemy_ai_pause_begin)

void enemy_ai_pause(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  const Ai ai = ai_of(rdram, script);
  // The player is tested on each call, because the counter is busy counting looks and cannot space
  // out the tests. The chase radius and look-ahead apply here, not the roam pair. The order
  // matters: react_to_player changes state, so it may run only after a sighting.
  if (settings.detect_interval() >= 0 &&
      call::enemy_ai_sees_player(rdram, view, ai.enemy, settings.chase_radius(), settings.chase_look_ahead(), 0) != 0 &&
      react_to_player(rdram, script, ai, settings))
    return;
  // The look timer starts to run once the turn is finished, so slow turning does not shorten a
  // look.
  if (ai.npc.turn_angle() != 0)
    return;
  ai.npc.state_timer() -= 1;
  if (ai.npc.state_timer() > 0)
    return;
  // With 3 looks, the first two expiries turn the NPC and reload the timer, and the third brings
  // the counter to 0 and starts a walk.
  ai_counter(script) -= 1;
  if (ai_counter(script) == 0) {
    ai_state(script) = kAiRoamBegin;
    return;
  }
  if ((ai.behaviour & kAiNoTurnBetweenLooks) == 0)
    ai.npc.yaw() = call::wrap_angle_360(rdram, ai.npc.yaw() + 180.0f);
  ai.npc.state_timer() = half_and_random(rdram, settings.pause_frames());
}
GUEST_FUNCTION(guest::kMainSection, 0x80049C04, enemy_ai_pause)

void enemy_ai_notice_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const Ai ai = ai_of(rdram, script);
  call::enemy_ai_play_sound(rdram, ai.npc, kHopSound, 0);
  // Rising by 10 and slowing by 2.5 per call, the NPC gains 10, 17.5, 22.5 and 25, hangs for one
  // call, and is back at its start height after nine moves; the tenth call of enemy_ai_notice ends
  // the hop.
  ai.npc.vertical_speed() = 10.0f;
  ai.npc.jump_scale() = 2.5f;
  // The take-off height is kept in the target, where enemy_ai_notice reads it as the landing
  // level.
  ai.npc.target().y() = ai.npc.pos().y();
  // Stays set for the whole hop and is cleared by enemy_ai_notice on landing.
  ai.npc.flags() |= kNpcNoFloorHandling;
  ai.npc.animation() = static_cast<uint32_t>(ai.enemy.animation(4).get());
  ai_state(script) = kAiNotice;
}
GUEST_FUNCTION(guest::kMainSection, 0x80049E3C, enemy_ai_notice_begin)

void enemy_ai_notice(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const NpcRecord npc = ai_of(rdram, script).npc;
  // The speed test is needed because the hop starts exactly at the target height; height alone
  // would end it on the first call.
  if (npc.vertical_speed() <= 0.0f && npc.pos().y() <= npc.target().y()) {
    npc.pos().y() = npc.target().y();
    npc.vertical_speed() = 0.0f;
    npc.flags() &= ~kNpcNoFloorHandling;
    ai_state(script) = kAiPursueBegin;
    return;
  }
  npc.pos().y() += npc.vertical_speed();
  npc.vertical_speed() -= npc.jump_scale();
}
GUEST_FUNCTION(guest::kMainSection, 0x80049ECC, enemy_ai_notice)

void enemy_ai_pursue_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView) {
  const Ai ai = ai_of(rdram, script);
  const NpcRecord npc = ai.npc;
  const int8_t action = player(rdram).action_state();
  const uint8_t unsigned_action = static_cast<uint8_t>(action);
  // Close to a player in one of these action states the NPC does not aim again. It keeps its yaw,
  // and the zero timer makes enemy_ai_pursue take one step before coming back here. The unsigned
  // copy puts negative actions above the range 3 to 5.
  if (((unsigned_action >= 3 && unsigned_action <= 5) || action == 8) &&
      distance_to_player(rdram, npc) < static_cast<float>(npc.collision_diameter())) {
    npc.state_timer() = 0;
  } else {
    float a = angle_to_player(rdram, npc);
    const float d = call::signed_angle_difference(rdram, npc.yaw(), a);
    const float turn = static_cast<float>(settings.pursue_turn());
    // A leg may turn by pursue_turn degrees at most. With a limit of 45, a yaw of 350 and a player
    // 100 degrees to the plus side, the new yaw is 395, wrapped to 35; the rest of the turn is
    // left to later legs.
    if (std::fabs(d) > turn)
      a = d < 0.0f ? npc.yaw() - turn : npc.yaw() + turn;
    npc.yaw() = call::wrap_angle_360(rdram, a);
    npc.state_timer() = half_and_random(rdram, settings.pursue_frames());
  }
  npc.animation() = static_cast<uint32_t>(ai.enemy.animation(3).get());
  npc.move_speed() = settings.pursue_speed();
  ai_state(script) = kAiPursue;
}
GUEST_FUNCTION(guest::kMainSection, 0x80049F7C, enemy_ai_pursue_begin)

void enemy_ai_pursue(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  const Ai ai = ai_of(rdram, script);
  const NpcRecord npc = ai.npc;
  // The wait must be above 0, because enemy_ai_lose_track decrements first and then tests for
  // exactly 0.
  const auto lose_track = [&](int32_t emote_frames, int16_t wait) {
    emote(rdram, npc, kEmoteLost, emote_frames);
    npc.state_timer() = wait;
    npc.animation() = static_cast<uint32_t>(ai.enemy.animation(0).get());
    ai_state(script) = kAiLoseTrack;
  };
  // Sight is tested before each step, with the look-ahead laid along the yaw being walked instead
  // of the drawn yaw.
  if (call::enemy_ai_sees_player(rdram, view, ai.enemy, settings.chase_radius(), settings.chase_look_ahead(), 1) == 0) {
    lose_track(15, 20);
    return;
  }
  // A wall ends the chase only while the player is more than five steps away: at speed 4, beyond
  // 20. Nearer than that the NPC keeps pressing on.
  if ((ai.behaviour & kAiStopAtWalls) != 0 &&
      static_cast<double>(distance_to_player(rdram, npc)) > 5.0 * static_cast<double>(npc.move_speed()) &&
      wall_ahead(rdram, npc, 1.0f, npc.yaw())) {
    lose_track(12, 15);
    return;
  }
  call::npc_surface_spawn_fx(rdram, npc, 1);
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  if (npc.move_speed() > 8.0f && game_status(rdram).step_counter() % 5 == 0)
    call::enemy_ai_play_sound(rdram, npc, kRunSound, 0);
  // The step is taken before the timer is looked at, so a timer of 2 gives three steps and a timer
  // of 0 gives one.
  if (npc.state_timer() > 0)
    npc.state_timer() -= 1;
  else
    ai_state(script) = kAiPursueBegin;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004A124, enemy_ai_pursue)

void enemy_ai_lose_track(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const Ai ai = ai_of(rdram, script);
  ai.npc.state_timer() -= 1;
  if (ai.npc.state_timer() == 0) {
    // enemy_ai_roam_begin adds its random turn to this yaw, so the next walk heads roughly towards
    // the centre of the territory.
    ai.npc.yaw() = call::wrap_angle_360(
        rdram, call::angle_to_point(rdram, ai.npc.pos().x(), ai.npc.pos().z(), territory_f(ai.territory.centre(0)),
                                    territory_f(ai.territory.centre(2))));
    ai_state(script) = kAiRoamBegin;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8004A3E8, enemy_ai_lose_track)

}  // namespace game
