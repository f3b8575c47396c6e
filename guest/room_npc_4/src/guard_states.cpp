// The guard's state handlers, one body each for every room's copy: the watch start and
// watch (states 0 and 1), the alarm hop's start (10), the chase (13), the give-up wait
// (14) and the walk back (15 and 16).

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_npc_4/guard.h"

namespace game {

namespace guard_states {

// The root's reset writes this word under a constant of its own, so the two indices must stay
// equal.
constexpr int kPostHeadingWord = 0;
constexpr int32_t kIdleAnimation = 0;
constexpr int32_t kWalkAnimation = 1;
constexpr uint32_t kKeepsPostHeading = 0x00100000;  // of the enemy's flags
constexpr int32_t kNoticedEmote = 0;
constexpr int32_t kLostEmote = 2;
constexpr int32_t kEmoteFrames = 15;
constexpr int32_t kNoticedSound = 0x2F4;
constexpr uint32_t kNoticedSoundFlags = 0x200000;
constexpr int16_t kGiveUpFrames = 25;
constexpr float kHopSpeed = 10.0f;
constexpr float kHopGravity = 2.0f;
// The direction given to the sight test: the watch and the walk back look along the sprite, the
// chase along the yaw.
constexpr uint8_t kAlongSprite = 0;
constexpr uint8_t kAlongYaw = 1;

void emote(guest::Rdram rdram, NpcRecord npc, int32_t kind) {
  guest::Frame frame(rdram);
  // The effect call needs guest memory for its last argument; these four bytes provide it and are
  // not read afterwards.
  const guest::addr_t instance = frame.bytes(4);
  effects::spawn_effect_10(rdram, kind, npc.address(), 0, static_cast<float>(npc.collision_height().get()), 1.0f, 2.0f,
                           -20.0f, kEmoteFrames, instance);
}

bool sees_player(guest::Rdram rdram, AiTerritoryView view, EnemyRecord enemy, NpcAiSettings settings, uint8_t along) {
  return call::enemy_ai_sees_player(rdram, view, enemy, settings.watch_radius(), settings.watch_look_ahead(), along) !=
         0;
}

// The reaction to the player noticed: emote, sound, the turn to the player, and the alarm
// hop or the chase as the NPC's data asks.
void notice_player(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  emote(rdram, npc, kNoticedEmote);
  call::enemy_ai_play_sound(rdram, npc, kNoticedSound, kNoticedSoundFlags);
  const PlayerRecord player = player_record_ptr(rdram);
  // Turning here means the reaction already starts out facing the player's position of this frame.
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const bool hops = (EnemySettingsRecord(rdram, enemy.settings()).ai_flags() & kAiAlertHop) != 0;
  // Only the state is stored; the hop or chase start runs on the root's next call, so callers have
  // nothing more to do this frame.
  ai_state(script) = hops ? kGuardAlertHopStart : kGuardPursueStart;
}

// One frame off the state timer, in 16 bits; true when it has reached exactly 0.
bool timer_ends(NpcRecord npc) {
  // The timer must be loaded with a positive count. From 1 the first call gives 0 and returns
  // true; from 0 it gives -1 and returns false, and the count then has to wrap through all 16 bits
  // before it reaches 0 again.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return npc.state_timer() == 0;
}

// The return step's countdown to its next look; true when this frame looks.
bool look_due(ScriptInstance script, int32_t interval) {
  // A countdown of 2 gives two calls without a look (2 to 1, 1 to 0), and the third looks. Zero
  // and negative values both look at once.
  const int32_t countdown = ai_counter(script);
  if (countdown > 0) {
    ai_counter(script) = countdown - 1;
    return false;
  }
  ai_counter(script) = interval;
  return true;
}

}  // namespace guard_states

void guard_ai_watch_start(guest::Rdram rdram, const GuardWatchStartCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView) {
  using namespace guard_states;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.animation() = static_cast<uint32_t>(enemy.animation(kIdleAnimation).get());
  ai_state(script) = kGuardWatch;
  // Without this flag the NPC keeps whatever yaw it arrived with. The stored heading is in whole
  // degrees, as the reset truncated it.
  if ((enemy.flags() & kKeepsPostHeading) != 0)
    npc.yaw() = static_cast<float>(enemy.vars(kPostHeadingWord).get());
  const int32_t speed = EnemyTerritoryRecord(rdram, enemy.territory()).speed_override();
  // An override of zero or less means none is given, and the tuning's walk speed applies. A
  // positive one is a whole number scaled down by the room's divisor, divided as a double and only
  // then narrowed to float.
  if (speed <= 0)
    npc.move_speed() = settings.walk_speed();
  else
    npc.move_speed() = static_cast<float>(static_cast<double>(speed) / guest::load<double>(rdram, copy.speed_divisor));
}

void guard_ai_watch_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                         AiTerritoryView view) {
  using namespace guard_states;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // The interval is tested first, so a negative one skips the sight test altogether. Its size does
  // not matter here: zero or more looks on every call, unlike the walk back, which spaces its
  // looks out.
  if (settings.watch_interval() < 0 || !sees_player(rdram, view, enemy, settings, kAlongSprite))
    return;
  notice_player(rdram, script, enemy, npc);
}

void guard_ai_alert_hop_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                              AiTerritoryView) {
  using namespace guard_states;
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  npc.vertical_speed() = kHopSpeed;
  npc.jump_scale() = kHopGravity;
  // Keeps the height the hop starts from, as the NPC's own y changes once it leaves the ground.
  npc.target().y() = npc.pos().y();
  // Nothing in these handlers clears this flag on the way to the chase; the root's reset does so
  // if the guard is restarted.
  npc.flags() |= kNpcNoFloorHandling;
  ai_state(script) = kGuardAlertHop;
}

// Sight is tested before moving, so the frame that loses the player takes no step. While the
// player stays in view, the timer only limits how long one heading is followed before the chase
// start runs again.
void guard_ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                          AiTerritoryView view) {
  using namespace guard_states;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (sees_player(rdram, view, enemy, settings, kAlongYaw)) {
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
    call::npc_surface_spawn_fx(rdram, npc, 1);
    if (timer_ends(npc))
      ai_state(script) = kGuardPursueStart;
    return;
  }
  emote(rdram, npc, kLostEmote);
  // State 13 has no follower in the root, so the wait begins on the next call. Its 25th call
  // brings the timer to 0 and stores state 15, which runs the call after.
  npc.state_timer() = kGiveUpFrames;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kIdleAnimation).get());
  ai_state(script) = kGuardGiveUpWait;
}

// Relies on the timer loaded when the chase lost the player; entering this state with the timer at
// 0 would not end the wait promptly.
void guard_ai_give_up_wait(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                           AiTerritoryView) {
  using namespace guard_states;
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  if (timer_ends(npc))
    ai_state(script) = kGuardReturnStart;
}

void guard_ai_return_start(guest::Rdram rdram, const GuardReturnStartCopy& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView) {
  using namespace guard_states;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.animation() = static_cast<uint32_t>(enemy.animation(kWalkAnimation).get());
  const int32_t speed = EnemyTerritoryRecord(rdram, enemy.territory()).speed_override();
  // Both the factor and the divisor are doubles read from the room's own data, so the arithmetic
  // stays in double until the final narrowing.
  if (speed < 0)
    npc.move_speed() = static_cast<float>(static_cast<double>(settings.walk_speed().get()) *
                                          guest::load<double>(rdram, copy.speed_factor));
  else
    npc.move_speed() = static_cast<float>(static_cast<double>(speed) / guest::load<double>(rdram, copy.speed_divisor));
  // A zero countdown makes the return step, which the root runs in this same frame, look for the
  // player straight away.
  ai_counter(script) = 0;
  ai_state(script) = kGuardReturn;
}

// The order matters: a due look comes first and can end the walk, then the arrival test, and only
// then the step towards home.
void guard_ai_return_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                          AiTerritoryView view) {
  using namespace guard_states;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int32_t interval = settings.watch_interval();
  // With a negative interval the countdown is never touched and the guard walks home without
  // looking.
  if (interval >= 0 && look_due(script, interval)) {
    if (sees_player(rdram, view, enemy, settings, kAlongSprite)) {
      notice_player(rdram, script, enemy, npc);
      // Leaves before the arrival test, which could otherwise overwrite the alarm or chase state
      // with 0.
      return;
    }
    // This frame counts as one of the interval. With 3, the countdown becomes 2, two calls pass
    // without a look and the next one looks, so looks fall on calls 1, 4 and 7. With 0 it becomes
    // -1, and every call looks.
    ai_counter(script) = interval - 1;
  }
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const auto home_x = static_cast<float>(territory.centre(0).get());
  const auto home_z = static_cast<float>(territory.centre(2).get());
  // Closer than one step counts as arrived, and the position is snapped so that the guard cannot
  // stride past its post and turn back. At speed 2.0, a distance of 1.5 snaps, while exactly 2.0
  // still takes a normal step.
  if (npc.move_speed() > call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), home_x, home_z)) {
    npc.pos().x() = home_x;
    npc.pos().z() = home_z;
    npc.yaw() = static_cast<float>(territory.size_x().get());  // the post heading, in whole degrees
    ai_state(script) = kGuardWatchStart;
  }
  // While the turn angle is non-zero the guard neither aims nor moves, though the look and the
  // arrival test above still run.
  if (npc.turn_angle() != 0)
    return;
  // The heading is worked out afresh from the current position before each step, so a guard pushed
  // off its line still heads for the post.
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), home_x, home_z);
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
}

}  // namespace game
