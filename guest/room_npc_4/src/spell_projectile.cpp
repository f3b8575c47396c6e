// The spell projectile, one body for every room's copy, and the script function that
// stops its flight.

#include <algorithm>
#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_4/spell_projectile.h"
#include "script_interpreter/native.h"

namespace game {

namespace spell_projectile {

constexpr uint32_t kSpellNpcFlags = 0x00240102;
constexpr uint32_t kSpellEnemyFlags = 0x16200000 | 0x40;
constexpr float kSpellScale = 0.4f;
constexpr float kParkedHeight = -1000.0f;
// Both the collision size at rest and the base from which the burst grows.
constexpr int16_t kParkedSize = 20;
constexpr float kFlightSpeed = 3.6f;
constexpr double kAimAbovePlayer = 10.0;
constexpr float kBoltAbove = 14.0f;
constexpr int kPhaseWord = 0;     // the spell's phase, which the caster reads and writes 1 into
constexpr int kHeightWord = 1;    // the launch height above the caster
constexpr int kDistanceWord = 2;  // the launch distance beside it
constexpr int kBoltWord = 3;      // the bolt's effect instance
constexpr int16_t kBurstGrowthFrames = 6;
constexpr int16_t kBurstParkFrame = 7;
constexpr int16_t kBurstReadyFrame = 16;
constexpr double kBurstSink = 3.5;
constexpr double kBurstGrowth = 7.0;

// The order is the life of a spell, from kPark round to kPark again. Flight calls burst_start
// itself and goes on to kBurst, without storing kBurstStart.
enum State : int32_t { kPark = 0, kWait = 1, kFlight = 2, kBurstStart = 3, kBurst = 4 };

// Gathers the handles one call needs. The copy is held by reference, so a Spell must not outlive
// the call that built it.
struct Spell {
  guest::Rdram rdram;
  const SpellProjectileCopy& copy;
  ScriptInstance script;
  EnemyRecord enemy;
  NpcRecord npc;
  NpcRecord caster;
};

void set_size(NpcRecord npc, int16_t size) {
  npc.collision_diameter() = size;
  npc.collision_height() = size;
}

int16_t low_half_of_truncated(float value) { return static_cast<int16_t>(guest::trunc_w(value)); }

// The launch: the point beside the caster, the aim at the player, the bolt, the flight
// frames.
void launch(const Spell& s) {
  // Replacing the cast phase at once marks the request as taken, and StopSpellFlight acts only
  // while this value is here.
  s.enemy.vars(kPhaseWord) = kSpellFlying;
  guest::Frame frame(s.rdram);
  // The mover takes an NPC record, so a temporary one in the guest frame stands for the launch
  // point; only its position is filled in.
  const NpcRecord point = frame.alloc<NpcRecord>();
  point.pos().set(s.caster.pos().x(), s.caster.pos().y(), s.caster.pos().z());
  call::npc_move_along_heading(s.rdram, point, static_cast<float>(s.enemy.vars(kDistanceWord).get()),
                               270.0f - s.caster.drawn_yaw());
  s.npc.pos().x() = point.pos().x();
  s.npc.pos().z() = point.pos().z();
  s.npc.pos().y() = s.caster.pos().y() + static_cast<float>(s.enemy.vars(kHeightWord).get());
  s.enemy.fixed_centre_on() = 1;
  s.enemy.fixed_centre(0) = low_half_of_truncated(s.npc.pos().x());
  s.enemy.fixed_centre(1) = low_half_of_truncated(s.npc.pos().y());
  s.enemy.fixed_centre(2) = low_half_of_truncated(s.npc.pos().z());
  // Set first, because the vertical speed and the flight frames below are both computed from it.
  s.npc.move_speed() = kFlightSpeed;
  const PlayerRecord player = player_record_ptr(s.rdram);
  const auto target_y = static_cast<float>(static_cast<double>(player.pos_y()) + kAimAbovePlayer);
  const Vec3f pos = s.npc.pos();
  // The climb is solved as a flat problem: the x distance to the player runs across and the height
  // runs up, starting from x 0 at the spell's own y.
  const float pitch = call::angle_to_point(s.rdram, 0.0f, pos.y(), std::fabs(pos.x() - player.pos_x()), target_y);
  const auto tilt = static_cast<float>(static_cast<double>(pitch) - guest::load<double>(s.rdram, s.copy.pitch_offset));
  // The angle is cut to whole degrees before the sine. A tilt of 30.9 becomes 30, whose sine of
  // 0.5 times 3.6 gives a rise of 1.8 a frame.
  s.npc.vertical_speed() =
      call::sine_of_int_degrees(s.rdram, static_cast<int16_t>(guest::trunc_w(tilt))) * s.npc.move_speed();
  s.npc.yaw() = call::angle_to_point(s.rdram, pos.x(), pos.z(), player.pos_x(), player.pos_z());
  const float distance =
      call::spatial_distance(s.rdram, pos.x(), pos.y(), pos.z(), player.pos_x(), target_y, player.pos_z());
  // A distance of 100 at speed 3.6 gives 27.8, cut to 27 frames. A distance of 2 would give 0 and
  // is raised to 1.
  const int32_t frames = std::max(guest::trunc_w(distance / s.npc.move_speed()), 1);
  // The bolt effect gets the same frame count as the NPC's timer, and both its ends are lifted by
  // 14, so the visible bolt and the moving NPC keep the same time.
  s.enemy.vars(kBoltWord) = static_cast<int32_t>(effects::spawn_effect_12(
      s.rdram, 0, pos.x(), pos.y() + kBoltAbove, pos.z(), player.pos_x(),
      (player.pos_y() + static_cast<float>(kAimAbovePlayer)) + kBoltAbove, player.pos_z(), frames));
  s.npc.state_timer() = static_cast<int16_t>(frames);
  ai_state(s.script) = kFlight;
}

// Returns every per-flight value to rest. The caller falls through to the wait, and the ready
// phase stored here keeps that same call from launching.
void park(const Spell& s) {
  s.enemy.vars(kBoltWord) = 0;
  set_size(s.npc, kParkedSize);
  s.npc.pos().set(0.0f, kParkedHeight, 0.0f);
  s.enemy.vars(kPhaseWord) = kSpellReady;
  ai_state(s.script) = kWait;
}

void burst_start(const Spell& s) {
  // Lowers the spell by half its height: with the size of 20 set when parking, by 10 units.
  s.npc.pos().y() = static_cast<float>(static_cast<double>(s.npc.pos().y()) -
                                       0.5 * static_cast<double>(s.npc.collision_height().get()));
  s.npc.vertical_speed() = 0.0f;
  s.npc.move_speed() = 0.0f;
  s.enemy.vars(kPhaseWord) = kSpellBursting;
  s.npc.state_timer() = 0;
  ai_state(s.script) = kBurst;
}

// Frames 1 to 6 grow the size by 7 and sink the spell by 3.5, half the growth: size 27 on frame 1,
// and size 62 after 21 units of sinking on frame 6. Frame 7 hides it, frames 8 to 15 only wait,
// and frame 16 makes it ready.
void burst(const Spell& s) {
  s.npc.state_timer() = static_cast<int16_t>(s.npc.state_timer() + 1);
  const int16_t t = s.npc.state_timer();
  if (t <= kBurstGrowthFrames) {
    s.npc.pos().y() = static_cast<float>(static_cast<double>(s.npc.pos().y()) - kBurstSink);
    set_size(s.npc, static_cast<int16_t>(guest::trunc_w(kParkedSize + kBurstGrowth * t)));
  } else if (t == kBurstParkFrame) {
    // Hidden, but still in the bursting phase, so the caster does not see a ready spell for
    // another nine frames.
    s.npc.pos().set(0.0f, kParkedHeight, 0.0f);
    set_size(s.npc, kParkedSize);
  } else if (t >= kBurstReadyFrame) {
    s.enemy.vars(kPhaseWord) = kSpellReady;
    ai_state(s.script) = kPark;
  }
}

}  // namespace spell_projectile

// Finds the caster at the NPC id one lower, serves a first call or restart, then runs the current
// state. The caster starts a flight by writing the cast phase into the spell's word, which is read
// only in the wait.
int32_t ZizozoradAI_SpellMain(guest::Rdram rdram, const SpellProjectileCopy& copy, ScriptInstance script,
                              bool isInitialCall) {
  using namespace spell_projectile;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const EnemyRecord caster_enemy = call::find_enemy_by_npc_id(rdram, enemy.npc_id() - 1);
  const Spell s{rdram, copy, script, enemy, npc, call::find_npc_by_id(rdram, caster_enemy.npc_id())};
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kPark;
    npc.state_timer() = 0;
    npc.flags() |= kSpellNpcFlags;
    enemy.flags() |= kSpellEnemyFlags;
    npc.scale().x() = kSpellScale;
    npc.scale().y() = kSpellScale;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }
  switch (ai_state(script)) {
    case kPark:
      park(s);
      [[fallthrough]];
    case kWait:
      if (enemy.vars(kPhaseWord) == kSpellCast)
        launch(s);
      break;
    case kFlight:
      // The count comes before the move, so 27 frames give 26 moves and the burst starts on the
      // 27th call. A count of 1 bursts without moving at all.
      npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
      if (npc.state_timer() > 0) {
        call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
        npc.pos().y() = npc.pos().y() + npc.vertical_speed();
        break;
      }
      burst_start(s);
      break;
    case kBurstStart:
      burst_start(s);
      break;
    case kBurst:
      burst(s);
      break;
    default:
      break;
  }
  return kScriptBlocked;
}

// Must run in the spell's own script, since it acts on that script's enemy. It zeroes the speeds
// but leaves timer and state alone: the spell hangs where it is until its flight frames run out,
// then bursts as usual. In any other phase it changes nothing.
int32_t StopSpellFlight(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using spell_projectile::kPhaseWord;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (enemy.vars(kPhaseWord) == kSpellFlying) {
    npc.move_speed() = 0.0f;
    npc.vertical_speed() = 0.0f;
  }
  return kScriptDoneGoOn;
}

}  // namespace game
