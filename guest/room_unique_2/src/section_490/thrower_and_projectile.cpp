// Room x490's thrower and thrown projectile, which talk only through the projectile's
// enemy working words.

#include "room_unique_2/x490_thrower.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace x490 {

// The projectile's working words.
constexpr int kHandshake = 0, kThrowerId = 1, kLimitX = 2;
// The thrower's: the projectile it reserved, the x limit it hands on.
constexpr int kReserved = 0, kOwnLimitX = 1;
// Values of the projectile's word 0, which carries the whole exchange. The thrower writes 1 to
// reserve a projectile and 2 when its wind-up ends; the projectile answers with 3 as it launches
// and 100 when the flight is over, and its own next call turns 100 back into 0.
enum Handshake : int32_t { kIdle = 0, kReservedByThrower = 1, kThrowNow = 2, kInFlight = 3, kDone = 100 };

// The thrower goes round these in order; when no projectile is free, kChoose returns straight to
// kWaiting.
enum ThrowerState : int32_t { kWaiting = 0, kChoose = 10, kWindUp = 11, kRecover = 12 };
// These fall through within one call, so the call that launches the projectile also makes its
// first flight step.
enum ProjectileState : int32_t { kHide = 0, kWait = 1, kFlight = 2, kAfterHit = 3 };

constexpr uint32_t kEnemyFlagAiActive = 0x200000;
constexpr uint32_t kAiSuspendRequest = 0x4, kAiProjectileFlag = 0x8;
constexpr uint32_t kNpcHidden = 0x2, kNpcFlying = 0x400, kNpcFlightFlags = 0x10400, kNpcStart = 0x40000;
constexpr int kIdleAnim = 0, kWindUpAnim = 8, kFlyingAnim = 3, kHitAnim = 7;
constexpr int32_t kThrowSound = 0x328, kHitSound = static_cast<int32_t>(0xB0000018);
constexpr uint32_t kThrowSoundFlags = 0x200000;
constexpr float kThrowerLowest = -80.0f, kProjectileLowest = -120.0f;
constexpr float kStartAhead = 25.0f, kStartAbove = 11.0f, kStartNearer = 1.0f, kHiddenY = -1000.0f;
constexpr int16_t kFirstWait = 30, kWindUpFrames = 10, kRecoverFrames = 5, kFlightFrames = 300;

// The room's copy of the shared pool lookup (the first free of the enemies 50 to 59,
// or -1), which lies in the room's code before these two.
#define COPY_ROW(section, address, ...) {section, address, {}},
constexpr guest::CopyPlace kPoolLookups[] = {
#include "copies/find_free_enemy_50_to_59.inc"
};
#undef COPY_ROW
// Resolved at compile time for this room's section. The assertion stops the build on a 0, because
// kChoose calls this address as a function.
constexpr guest::addr_t kFindIdleProjectile = guest::copy_address_in(kPoolLookups, kX490Section.value);
static_assert(kFindIdleProjectile != 0);

struct Owner {
  EnemyRecord enemy;
  NpcRecord npc;
  NpcAiSettings settings;
};
// Both AI functions depend on the script passing the address of the AI settings as the first
// argument; the NPC comes from the enemy's own npc_id.
Owner owner(guest::Rdram rdram, ScriptInstance script) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  return {enemy, npc, NpcAiSettings(rdram, static_cast<guest::addr_t>(args.next_int()))};
}

// The animation value comes from the enemy's own table, so `entry` is an index into that table and
// not an animation id.
void show(NpcRecord npc, EnemyRecord enemy, int entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

// Returns the value after the subtraction, so a timer set to 10 reaches 0 on the tenth call.
int16_t count_down(NpcRecord npc) {
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return npc.state_timer();
}

// True while the suspension holds; a request with no suspension left is cleared.
bool suspended(EnemyRecord enemy) {
  if ((enemy.ai_flags() & kAiSuspendRequest) == 0)
    return false;
  if (enemy.suspend_countdown() != 0)
    return true;
  enemy.ai_flags() &= ~kAiSuspendRequest;
  return false;
}

// Positive when the NPC is above the player. Both AIs test it against an upper limit from room
// data and a negative lower limit, and a height exactly on a limit still counts as inside.
float height_above_player(guest::Rdram rdram, NpcRecord npc) {
  return npc.pos().y() - player_record_ptr(rdram).pos_y();
}

// Sets a wait of 40 to 99 calls for a random number of 0 or more: 75 leaves 15, so the wait is 55.
void wait_again(guest::Rdram rdram, ScriptInstance script, NpcRecord npc) {
  const int32_t r = call::random_number(rdram, 1000);
  npc.state_timer() = static_cast<int16_t>(r % 60 + 40);
  ai_state(script) = kWaiting;
}

// Out of the flight's height band, or blocked at the x limit: the flight is over.
enum class Flight { kGoesOn, kDone, kHit };
Flight fly(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  const float dy = height_above_player(rdram, npc);
  if (static_cast<double>(dy) > data::x490_projectile_height_limit(rdram) || dy < kProjectileLowest)
    return Flight::kDone;
  // The step is tried on a copy of x and z in guest memory, which move_point_by_heading changes
  // through addresses. The NPC itself stays put until the limit test has passed.
  guest::Frame frame(rdram);
  const guest::addr_t next = frame.bytes(8);
  guest::store<float>(rdram, next, npc.pos().x());
  guest::store<float>(rdram, next + 4, npc.pos().z());
  call::move_point_by_heading(rdram, next, next + 4, npc.move_speed(), npc.yaw());
  const float next_x = guest::load<float>(rdram, next);
  const float limit = static_cast<float>(enemy.vars(kLimitX).get());
  const bool toward_plus_x = npc.yaw() < 180.0f;
  // Reaching the limit exactly already counts as a hit. With a limit of 300 and a yaw of 90, a
  // next x of 299 goes on and 300 hits; for yaws of 180 and up the test is mirrored.
  if (!(toward_plus_x ? next_x >= limit : next_x <= limit)) {
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
    return Flight::kGoesOn;
  }
  show(npc, enemy, kHitAnim);
  call::enemy_ai_play_sound(rdram, npc, kHitSound, 0);
  const float x = npc.pos().x(), y = npc.pos().y() + 5.0f, z = npc.pos().z();
  effects::spawn_effect_24(rdram, 0, x, y, z + 1.0f, 0.05f, 20);
  effects::spawn_effect_27(rdram, 0, x, y, z, 1.2f, 25);
  // kAfterHit runs in the same call by fallthrough and counts this 1 down to 0, so the flight is
  // reported as done on the call that hits.
  npc.state_timer() = 1;
  return Flight::kHit;
}

// Needs the thrower's id in word 1, which the thrower writes when it reserves the projectile, well
// before kThrowNow.
void fire(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc, NpcAiSettings settings) {
  enemy.vars(kHandshake) = kInFlight;
  const EnemyRecord thrower = call::find_enemy_by_npc_id(rdram, enemy.vars(kThrowerId));
  const NpcRecord from = call::find_npc_by_id(rdram, thrower.npc_id());
  npc.flags() &= ~kNpcHidden;
  npc.pos().x() = from.pos().x();
  npc.pos().y() = from.pos().y() + kStartAbove;
  npc.pos().z() = from.pos().z() + kStartNearer;
  npc.yaw() = from.yaw();
  npc.move_speed() = settings.pursue_speed();
  // Shifts the start point 25 units ahead in place, so position and yaw must already have been
  // copied from the thrower.
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), kStartAhead, npc.yaw());
  // The drawn yaw takes just two values, whatever the exact heading: a yaw of 90 is drawn at 180,
  // one of 270 at 0.
  npc.drawn_yaw() = npc.yaw() < 180.0f ? 180.0f : 0.0f;
  npc.state_timer() = kFlightFrames;
  // 0x10400 includes the kNpcFlying bit, which kHide clears again.
  npc.flags() |= kNpcFlightFlags;
  show(npc, enemy, kFlyingAnim);
  call::npc_enable_shadow(rdram, npc);
}

}  // namespace x490

// Returns blocked on each path, so the script stays on this function; the end of a flight is told
// through word 0 and not by the return value.
int32_t x490_ProjectileAI_Main(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x490;
  const auto [enemy, npc, settings] = owner(rdram, script);
  // kDone works as a restart request: the call after a finished flight repeats the set-up, and
  // kHide then puts the projectile away. This comes before the suspension test, so the reset
  // happens even while suspended.
  if (isInitialCall || enemy.vars(kHandshake) == kDone) {
    ai_state(script) = kHide;
    npc.state_timer() = 0;
    enemy.ai_flags() |= kAiProjectileFlag;
    enemy.flags() |= kEnemyFlagAiActive;
    npc.flags() |= kNpcStart;
    enemy.vars(kHandshake) = kIdle;
    enemy.vars(kThrowerId) = -1;
  }
  if (suspended(enemy))
    return kScriptBlocked;
  bool done = false;
  switch (ai_state(script)) {
    case kHide:
      npc.pos().x() = 0.0f;
      npc.pos().z() = 0.0f;
      npc.rotation().y() = 0.0f;
      npc.state_timer() = 0;
      npc.pos().y() = kHiddenY;
      npc.flags() = (npc.flags() | kNpcHidden) & ~kNpcFlying;
      call::npc_disable_shadow(rdram, npc);
      enemy.vars(kHandshake) = kIdle;
      ai_state(script) = kWait;
      [[fallthrough]];
    case kWait:
      // A reservation alone isn't enough; the projectile stays hidden until the thrower writes
      // kThrowNow.
      if (enemy.vars(kHandshake) != kThrowNow)
        break;
      fire(rdram, enemy, npc, settings);
      ai_state(script) = kFlight;
      [[fallthrough]];
    case kFlight: {
      const Flight flight = fly(rdram, enemy, npc);
      if (flight == Flight::kGoesOn)
        break;
      if (flight == Flight::kDone) {
        done = true;
        break;
      }
      ai_state(script) = kAfterHit;
      [[fallthrough]];
    }
    case kAfterHit:
      done = count_down(npc) <= 0;
      break;
    default:
      break;
  }
  // The state is left as it is here, since the next call's set-up returns it to kHide.
  if (done)
    enemy.vars(kHandshake) = kDone;
  return kScriptBlocked;
}
GUEST_FUNCTION(kX490Section, 0x80240048, x490_ProjectileAI_Main)

int32_t x490_ThrowerAI_Main(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x490;
  const auto [enemy, npc, settings] = owner(rdram, script);
  if (isInitialCall) {
    ai_state(script) = kWaiting;
    npc.state_timer() = kFirstWait;
    show(npc, enemy, kIdleAnim);
    enemy.flags() |= kEnemyFlagAiActive;
    call::npc_disable_shadow(rdram, npc);
  }
  // Outside the height band the call ends before anything is counted, so timer, state and a
  // reservation already made stay as they are until the player is back in range.
  const float dy = height_above_player(rdram, npc);
  if (static_cast<double>(dy) > data::x490_thrower_height_limit(rdram) || dy < kThrowerLowest)
    return kScriptBlocked;
  // Must come before suspended(), which can clear the request; this way the idle animation is also
  // shown on the call where the suspension ends.
  if ((enemy.ai_flags() & kAiSuspendRequest) != 0)
    show(npc, enemy, kIdleAnim);
  if (suspended(enemy))
    return kScriptBlocked;
  switch (ai_state(script)) {
    case kWaiting:
      if (count_down(npc) <= 0)
        ai_state(script) = kChoose;
      break;
    case kChoose: {
      const int32_t id = guest::call_pointer<int32_t()>(rdram, kFindIdleProjectile);
      enemy.vars(kReserved) = id;
      // The lookup gives -1 when no projectile is free, and the thrower then waits afresh before
      // trying again.
      if (id <= 0) {
        wait_again(rdram, script, npc);
        break;
      }
      const EnemyRecord projectile = call::find_enemy_by_npc_id(rdram, id);
      // The thrower's id and x limit are handed over now, ten counts ahead of the throw, so that
      // fire and fly find them in place.
      projectile.vars(kHandshake) = kReservedByThrower;
      projectile.vars(kThrowerId) = enemy.npc_id();
      projectile.vars(kLimitX) = enemy.vars(kOwnLimitX);
      npc.state_timer() = kWindUpFrames;
      show(npc, enemy, kWindUpAnim);
      ai_state(script) = kWindUp;
      break;
    }
    case kWindUp:
      if (count_down(npc) > 0)
        break;
      show(npc, enemy, kIdleAnim);
      // Only the projectile's id is kept between calls, so its record is looked up again from the
      // word stored in kChoose.
      call::find_enemy_by_npc_id(rdram, enemy.vars(kReserved)).vars(kHandshake) = kThrowNow;
      call::enemy_ai_play_sound(rdram, npc, kThrowSound, kThrowSoundFlags);
      // The fallthrough takes the first of these 5 counts in this same call.
      npc.state_timer() = kRecoverFrames;
      ai_state(script) = kRecover;
      [[fallthrough]];
    case kRecover:
      if (count_down(npc) <= 0)
        wait_again(rdram, script, npc);
      break;
    default:
      break;
  }
  return kScriptBlocked;
}
GUEST_FUNCTION(kX490Section, 0x802404AC, x490_ThrowerAI_Main)

}  // namespace game
