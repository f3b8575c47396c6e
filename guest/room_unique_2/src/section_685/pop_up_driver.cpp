// Room mgm_02's pop-up minigame driver: one frame of every spot, the timer, the input
// lock and the end.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "data/action_commands.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/mgm_02.h"
#include "script_interpreter/native.h"

namespace game {

namespace mgm_02_driver {

// Runs the pop-up minigame one frame a call: it moves every occupied spot on by one state, counts
// the time down, applies the input lock and decides when the game is over. A spot's state number
// also tells its kind, with 10 to 29 for kind 0, 30 to 49 for kind 1 and 70 to 75 for kind 2, and
// each kind's handler stays inside its range. The handlers do not enter the struck states 13, 33
// and 73 themselves. They ask for the input lock through bits in the game record, which the main
// native acts on after the spots are done. The display reads the same record for prompt, presses
// and time.
constexpr uint32_t kNpcHidden = 0x2;
constexpr uint16_t kModelOwnTransform = kModelUserTransform, kModelMoved = kModelUserTransform | kModelTransformChanged;
constexpr int kSoundVar = 8, kPathStep = 7;  // the spot enemy's working words; 1 to 6 the jump path
constexpr float kOutOfSight = -1000.0f;
constexpr int32_t kPromptAtRest = 160, kPromptShown = 255, kPressesToFree = 12;
constexpr uint32_t kPlayerStruck = 0x10001, kPlayerStands = 0x10002, kPlayerRidden = 0x1001B, kPlayerRecovers = 0x1002F;
constexpr uint32_t kHopAnim = 0x2B0002, kStruckAnim = 0x2B0003, kRideAnim = 0x2B000F, kThrownAnim = 0x2B0008,
                   kAttackAnim = 0x2C0005;
constexpr int32_t kPrizeSound = 0x214, kPrizeStruckSound = 0x21C, kAttackSound = 0x2076;
constexpr int32_t kWinSound = 0xD4, kTimeUpSound = 0x21D;
constexpr int8_t kPlayerBusy = 18;  // the end waits while the player is in this action

// One spot's frame, with what it found.
struct SpotFrame {
  // Built anew for each occupied spot in mgm_02_RunMinigame. The members are views of game
  // records, so the handlers change shared state through a const reference.
  guest::Rdram rdram;
  Mgm02GameRecord game;
  Mgm02Spot spot;
  EnemyRecord enemy;
  NpcRecord npc;
  PlayerRecord player;
};

// The floor height the NPC returns to is kept in the behaviours' target height.
guest::Field<float> floor_height(NpcRecord npc) { return npc.target().y(); }

// The result lives in the caller's frame and must not be used after that frame ends. The size is
// required by the call but not kept.
Vec3f spot_centre(const SpotFrame& f, guest::Frame& frame) {
  const auto centre = frame.alloc<Vec3f>(), size = frame.alloc<Vec3f>();
  call::model_bounds_center_size(f.rdram, f.spot.model_id(), centre.x().address(), centre.y().address(),
                                 centre.z().address(), size.x().address(), size.y().address(), size.z().address());
  return centre;
}

Model carried_model(const SpotFrame& f) {
  return call::model_lookup(f.rdram, call::model_index_for_id(f.rdram, f.spot.carried_model_id()));
}
void show_carried(const SpotFrame& f, bool shown) {
  const Model m = carried_model(f);
  m.flags() = shown ? m.flags() & ~kModelHidden : m.flags() | kModelHidden;
}
void move_carried(const SpotFrame& f, float x, float y, float z) {
  const Model m = carried_model(f);
  // A model that already has its own transform gets the translation multiplied onto it. Otherwise
  // the matrix is written outright and the flags are set so that it takes effect.
  if ((m.flags() & kModelOwnTransform) != 0) {
    guest::Frame frame(f.rdram);
    const auto t = frame.alloc<FloatMatrix>();
    call::mtx_f_translate(f.rdram, t, x, y, z);
    call::mtx_f_multiply(f.rdram, t, m.transform(), m.transform());
  } else {
    call::mtx_f_translate(f.rdram, m.transform(), x, y, z);
    m.flags() = m.flags() | kModelMoved;
  }
}

// Only records the wish. mgm_02_RunMinigame makes the actual lock calls later in the same frame,
// once for each change bit it finds.
void lock_input(Mgm02GameRecord g) { g.control() = g.control() | kMgm02InputLocked | kMgm02LockChanged; }
void unlock_input(Mgm02GameRecord g) { g.control() = (g.control() & ~kMgm02InputLocked) | kMgm02LockChanged; }

void prompt(const SpotFrame& f, guest::addr_t script, int32_t opacity) {
  // A zero script keeps the current one and changes just the opacity.
  if (script != 0)
    call::hud_element_change_script(f.rdram, f.game.prompt_hud(), script);
  call::hud_element_set_opacity(f.rdram, f.game.prompt_hud(), opacity);
  call::hud_element_set_opacity(f.rdram, f.game.meter_hud(), opacity);
}

void emote(const SpotFrame& f) {
  guest::Frame frame(f.rdram);
  // Room for the effect handle the call writes; nothing here needs it afterwards.
  const guest::addr_t instance = frame.bytes(4);
  effects::spawn_effect_10(f.rdram, 0, f.npc.address(), 0, static_cast<float>(f.npc.collision_height()), 1.0f, 2.0f,
                           0.0f, 10, instance);
}

// The hidden NPC jumps out of its spot's model.
void launch(const SpotFrame& f) {
  call::sound_play_positional(f.rdram, f.enemy.vars(kSoundVar), 0x100000, f.npc.pos().x(), f.npc.pos().y(),
                              f.npc.pos().z());
  guest::Frame frame(f.rdram);
  const Vec3f c = spot_centre(f, frame);
  // Rises by 10.5, 9, 7.5 and so on, to a peak of about 42 above the start after seven frames, and
  // is back down after fifteen.
  f.npc.vertical_speed() = 10.5f;
  f.npc.jump_scale() = 1.5f;
  f.npc.pos().set(c.x(), c.y() - 12.5f, c.z() + 2.0f);
  // The same height as the start, so the landing test in fly ends the jump where it began.
  floor_height(f.npc) = c.y() - 12.5f;
  f.spot.timer() = 0;
}

// A frame in the air; back to `wait` on landing.
void fly(const SpotFrame& f, int32_t wait, bool carries) {
  const NpcRecord npc = f.npc;
  f.spot.timer() = f.spot.timer() + 1;
  // The old speed moves the NPC and is lowered afterwards, so the first frame uses the full launch
  // speed.
  const float speed = npc.vertical_speed();
  npc.pos().y() = npc.pos().y() + speed;
  npc.vertical_speed() = speed - npc.jump_scale();
  if (carries)
    move_carried(f, npc.pos().x(), npc.pos().y(), npc.pos().z());
  // The shadow shows only while the NPC is well clear of its spot.
  if (npc.pos().y() > floor_height(npc) + 20.0f)
    call::npc_enable_shadow(f.rdram, npc);
  else
    call::npc_disable_shadow(f.rdram, npc);
  // Falling and at or below the floor must both hold. The height is not set back to the floor
  // here, so a landing can end a little under it.
  if (!(npc.vertical_speed() < 0.0f && npc.pos().y() <= floor_height(npc)))
    return;
  f.spot.state() = wait;
  // At least 90 frames pass before the next jump, plus a random share that keeps the spots out of
  // step.
  f.spot.timer() = call::random_number(f.rdram, 330) + 90;
  call::npc_disable_shadow(f.rdram, npc);
  if (carries) {
    // For a carried prize the model is what the player sees, so it is hidden; otherwise the NPC
    // itself is moved far below and given a random side to face next time.
    show_carried(f, false);
  } else {
    npc.pos().y() = kOutOfSight;
    npc.yaw() = call::random_number(f.rdram, 100) < 50 ? 270.0f : 90.0f;
  }
}

// Hidden and out of play until its first jump.
void hide(const SpotFrame& f, int32_t wait) {
  f.spot.state() = wait;
  // No 90-frame minimum here, unlike after a landing, so some spots can open almost at once.
  f.spot.timer() = call::random_number(f.rdram, 210);
  f.npc.pos().y() = kOutOfSight;
  // From here on the NPC is kept from view by its height, not by this flag, so launch has only to
  // set its position.
  f.npc.flags() = f.npc.flags() & ~kNpcHidden;
  call::npc_disable_shadow(f.rdram, f.npc);
}

bool wait_over(const SpotFrame& f) {
  // Counts first and tests afterwards, so a random wait of 0 is over on its first frame.
  f.spot.timer() = f.spot.timer() - 1;
  return f.spot.timer() < 1;
}
bool npc_timer_over(const SpotFrame& f) {
  f.npc.state_timer() = static_cast<int16_t>(f.npc.state_timer() - 1);
  return f.npc.state_timer() < 1;
}
// Enemy variables hold integers, so coordinates are kept in tenths and cut off: 12.34 is stored as
// 123 and path_value returns 12.3.
void path(const SpotFrame& f, int word, float value) { f.enemy.vars(word) = guest::trunc_w(value * 10.0f); }
float path_value(const SpotFrame& f, int word) {
  return static_cast<float>(static_cast<double>(f.enemy.vars(word).get()) / 10.0);
}

// Struck: the prompt, the input lock and the leap from the spot toward the player.
void kind_0_struck(const SpotFrame& f) {
  const NpcRecord npc = f.npc;
  const PlayerRecord player = f.player;
  prompt(f, data::kCommandPromptScript, kPromptAtRest);
  f.game.presses() = 0;
  f.game.control() = f.game.control() | kMgm02ShowPrompt;
  call::npc_enable_shadow(f.rdram, npc);
  // The player must not move during the leap, because its end point is fixed below.
  lock_input(f.game);
  // Matches the eight steps in kind_0_leap; the two counts have to change together.
  npc.state_timer() = 8;
  call::sound_start(f.rdram, f.enemy.vars(kSoundVar));
  f.spot.state() = 14;
  player.anim_id() = kPlayerStruck;
  npc.animation() = kStruckAnim;
  guest::Frame frame(f.rdram);
  const Vec3f c = spot_centre(f, frame);
  npc.pos().set(c.x(), c.y(), c.z() + 2.0f);
  npc.vertical_speed() = 10.5f;
  npc.jump_scale() = 1.5f;
  floor_height(npc) = player.pos_y() + 35.0f;
  f.spot.timer() = 0;
  emote(f);
  // Variables 1 to 3 hold where the leap starts and 4 to 6 where it ends, on the player's back.
  path(f, 1, npc.pos().x());
  path(f, 2, npc.pos().y());
  path(f, 3, npc.pos().z());
  path(f, 4, player.pos_x());
  path(f, 5, player.pos_y() + 28.0f);
  path(f, 6, player.pos_z() + 2.0f);
  f.enemy.vars(kPathStep) = 0;
}

// The leap's eight steps onto the player's back, then the ride and its mash prompt.
void kind_0_leap(const SpotFrame& f) {
  const NpcRecord npc = f.npc;
  const PlayerRecord player = f.player;
  // Raised before the lerp, so step 8 lands on the end point in the same frame in which the NPC
  // timer runs out.
  const int32_t step = f.enemy.vars(kPathStep) + 1;
  f.enemy.vars(kPathStep) = step;
  const auto along = [&](int from, int to) {
    return call::update_lerp(f.rdram, 0, path_value(f, from), path_value(f, to), step, 8);
  };
  npc.pos().x() = along(1, 4);
  npc.pos().y() = along(2, 5);
  npc.pos().z() = along(3, 6);
  player.anim_id() = kPlayerStruck;
  if (npc_timer_over(f)) {
    npc.animation() = kRideAnim;
    player.anim_id() = kPlayerRidden;
    // Cleared again so that the count toward twelve starts with the ride.
    f.game.presses() = 0;
    // Sets the exact position, since the path values had lost everything below a tenth.
    npc.pos().set(player.pos_x(), player.pos_y() + 28.0f, player.pos_z() + 2.0f);
    prompt(f, data::kCommandMashScript, kPromptShown);
    f.spot.state() = 15;
  }
}

// Riding until twelve A presses throw it off.
void kind_0_ride(const SpotFrame& f) {
  const NpcRecord npc = f.npc;
  const PlayerRecord player = f.player;
  player.anim_id() = kPlayerRidden;
  // A frame adds one press at most, however the button is held.
  if ((game_status(f.rdram).buttons_pressed(0) & kButtonA) != 0)
    f.game.presses() = f.game.presses() + 1;
  if (f.game.presses() >= kPressesToFree) {
    player.anim_id() = kPlayerStands;
    // The player is free as soon as the enemy is thrown off, while state 16 still plays out its
    // ten frames.
    unlock_input(f.game);
    f.spot.state() = 16;
    npc.state_timer() = 10;
    prompt(f, data::kCommandPromptScript, kPromptAtRest);
    npc.animation() = kThrownAnim;
    npc.pos().y() = npc.pos().y() + 3.0f;
  }
}

// Kind 0: it jumps out now and then; struck, it jumps onto the player and rides until
// twelve A presses throw it off.
void kind_0(const SpotFrame& f) {
  const NpcRecord npc = f.npc;
  switch (f.spot.state()) {
    case 10:
      // Falls through, so the first frame of the wait is counted in the same call.
      hide(f, 11);
      [[fallthrough]];
    case 11:
      if (wait_over(f)) {
        npc.animation() = kHopAnim;
        f.spot.state() = 12;
        launch(f);
      }
      break;
    case 12:
      fly(f, 11, false);
      break;
    case 13:
      kind_0_struck(f);
      break;
    case 14:
      kind_0_leap(f);
      break;
    case 15:
      kind_0_ride(f);
      break;
    case 16:
      npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
      // Two frames after the throw, so the prompt goes away before the enemy does.
      if (npc.state_timer() == 8)
        f.game.control() = f.game.control() & ~kMgm02ShowPrompt;
      if (npc.state_timer() < 1) {
        f.spot.state() = 17;
        call::npc_disable_shadow(f.rdram, npc);
        npc.flags() = npc.flags() | kNpcHidden;
        effects::spawn_effect_07(f.rdram, 1, npc.pos().x(), npc.pos().y() + 10.0f, npc.pos().z() + 1.0f, 0.0f, 0.0f);
      }
      break;
    default:  // 17 gone, 18 the end pose
      break;
  }
}

// Kind 1: it jumps out now and then; struck, it attacks the player where it stands.
void kind_1(const SpotFrame& f) {
  const NpcRecord npc = f.npc;
  const PlayerRecord player = f.player;
  switch (f.spot.state()) {
    case 30:
      hide(f, 31);
      [[fallthrough]];
    case 31:
      if (wait_over(f)) {
        f.spot.state() = 32;
        launch(f);
      }
      break;
    case 32:
      fly(f, 31, false);
      break;
    case 33: {
      call::npc_enable_shadow(f.rdram, npc);
      // The fall-through below counts the first of these 15 frames in this same call.
      npc.state_timer() = 15;
      npc.animation() = kAttackAnim;
      lock_input(f.game);
      f.spot.state() = 34;
      guest::Frame frame(f.rdram);
      const Vec3f c = spot_centre(f, frame);
      npc.pos().set(c.x(), c.y() - 10.0f, c.z() + 8.0f);
      emote(f);
      // Enemy and player are turned to face each other, whichever side the enemy is on.
      const bool right = npc.pos().x() > player.pos_x();
      npc.yaw() = right ? 270.0f : 90.0f;
      player.facing_heading() = right ? 95.0f : 265.0f;
    }
      [[fallthrough]];
    case 34:
      player.anim_id() = kPlayerStruck;
      if (npc_timer_over(f)) {
        effects::spawn_effect_19(f.rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z() + 1.0f);
        npc.state_timer() = 30;
        // The enemy is gone from view when the attack lands; it is flagged hidden only when the
        // player is released 30 frames later.
        npc.pos().y() = kOutOfSight;
        f.spot.state() = 35;
        call::sound_start(f.rdram, kAttackSound);
      }
      break;
    case 35:
      npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
      // Five frames after the hit the player starts to get up, and at 0 stands and can move again.
      if (npc.state_timer() == 25)
        player.anim_id() = kPlayerRecovers;
      if (npc.state_timer() < 1) {
        player.anim_id() = kPlayerStands;
        unlock_input(f.game);
        f.spot.state() = 36;
        call::npc_disable_shadow(f.rdram, npc);
        npc.flags() = npc.flags() | kNpcHidden;
      }
      break;
    default:  // 36 done, 37 the end pose
      break;
  }
}

// Kind 2: its carried model jumps out now and then; struck, the prize rises. Sets
// `rising` while it does.
void kind_2(const SpotFrame& f, bool& rising) {
  const NpcRecord npc = f.npc;
  switch (f.spot.state()) {
    case 70: {
      guest::Frame frame(f.rdram);
      const Vec3f c = spot_centre(f, frame);
      // The NPC serves as the carrier of position and speed; the model that jumps is moved to
      // follow it.
      npc.pos().set(c.x(), c.y(), c.z() + 2.0f);
      floor_height(npc) = c.y();
      f.spot.state() = 71;
      f.spot.timer() = call::random_number(f.rdram, 210);
      call::npc_disable_shadow(f.rdram, npc);
    }
      [[fallthrough]];
    case 71:
      if (wait_over(f)) {
        f.spot.state() = 72;
        call::sound_play_positional(f.rdram, kPrizeSound, 0x200000, npc.pos().x(), npc.pos().y(), npc.pos().z());
        npc.vertical_speed() = 10.0f;
        // Puts right the overshoot of the last landing. With speed 10 and 1.1 lost a frame, the
        // prize is 1.9 above the floor after 19 frames and 9 below it after 20.
        npc.pos().y() = floor_height(npc);
        npc.jump_scale() = 1.1f;
        f.spot.timer() = 0;
        show_carried(f, true);
        move_carried(f, npc.pos().x(), npc.pos().y(), npc.pos().z());
      }
      break;
    case 72:
      fly(f, 71, true);
      break;
    case 73:
      call::sound_start(f.rdram, kPrizeStruckSound);
      call::npc_enable_shadow(f.rdram, npc);
      npc.state_timer() = 0;
      f.spot.state() = 74;
      show_carried(f, true);
      [[fallthrough]];
    case 74: {
      // Also holds in the frame that finishes the rise, so the game cannot end before the frame
      // after it.
      rising = true;
      const float floor = floor_height(npc);
      // Rises 30 units in 30 frames from the floor height, wherever in its jump the prize was
      // struck.
      const float y = call::update_lerp(f.rdram, 4, floor, floor + 30.0f, npc.state_timer(), 30);
      move_carried(f, npc.pos().x(), y, npc.pos().z());
      npc.state_timer() = static_cast<int16_t>(npc.state_timer() + 1);
      if (npc.state_timer() == 30) {
        f.spot.state() = 75;
        call::npc_disable_shadow(f.rdram, npc);
        show_carried(f, false);
      }
      break;
    }
    default:  // 75 done
      break;
  }
}

// The countdown's warning sounds: by the time left, at most one a frame.
struct Warning {
  int32_t frames_left;
  int32_t sound;
};
// Matched by equality, which works because the timer drops by exactly one a call and so meets each
// value once.
constexpr Warning kWarnings[] = {{750, 0x1A5}, {600, 0x1A5}, {450, 0x1A5}, {300, 0x1A6}, {270, 0x1A6},
                                 {240, 0x1A6}, {210, 0x1A6}, {180, 0x1A6}, {150, 0x1A7}, {120, 0x1A7},
                                 {90, 0x1A7},  {60, 0x1A7},  {30, 0x1A7}};

}  // namespace mgm_02_driver

int32_t mgm_02_RunMinigame(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mgm_02_driver;
  const Mgm02GameRecord g(rdram, static_cast<guest::addr_t>(call::find_enemy_by_npc_id(rdram, 0).vars(0).get()));
  const PlayerRecord player = player_record_ptr(rdram);
  bool rising = false;
  for (int32_t k = 0; k < kMgm02Spots; ++k) {
    const Mgm02Spot spot = g.spot(k);
    if (spot.npc_id() == -1) {
      // A spot without an NPC has no handler; its one change is from 50 to 51 with a cleared
      // timer.
      if (spot.state() == 50) {
        spot.state() = 51;
        spot.timer() = 0;
      }
      continue;
    }
    const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, spot.npc_id());
    const SpotFrame f{rdram, g, spot, enemy, call::find_npc_by_id(rdram, enemy.npc_id()), player};
    const int32_t state = spot.state();
    if (state >= 10 && state < 30)
      kind_0(f);
    else if (state >= 30 && state < 50)
      kind_1(f);
    else if (state >= 70 && state <= 75)
      kind_2(f, rising);
  }
  // The clock stops once enough prizes are found, so the time left at the end still tells a win
  // from a timeout.
  if (g.timer() > 0 && g.prizes_found() < kMgm02Prizes) {
    const int32_t t = g.timer() - 1;
    g.timer() = t;
    for (const Warning& w : kWarnings) {
      if (t == w.frames_left) {
        call::sound_start(rdram, w.sound);
        break;
      }
    }
  }
  // Ten prizes or more win: a count that passes ten between two frames (two prizes
  // struck in one frame, a rising prize struck again) still locks and ends.
  const bool won = g.prizes_found() >= kMgm02Prizes;
  // Skips the request when a struck enemy already holds the lock.
  const bool unlocked = (g.control() & kMgm02InputLocked) == 0;
  if (g.timer() > 0 && won && unlocked)
    lock_input(g);
  else if (g.timer() == 0 && rising && unlocked)
    lock_input(g);
  if ((g.control() & kMgm02LockChanged) != 0) {
    // Cleared before acting, so one request leads to one pair of calls. If several spots asked in
    // this frame, the last state counts.
    g.control() = g.control() & ~kMgm02LockChanged;
    if ((g.control() & kMgm02InputLocked) != 0) {
      call::player_begin_input_lock(rdram);
      call::partner_action_lock(rdram);
    } else {
      call::player_end_input_lock(rdram);
      call::partner_action_unlock(rdram);
    }
  }
  // A rising prize delays the end in either case; a timeout also waits for the player's action 18
  // to finish, while a win does not.
  const bool ends = !rising && (won || (g.timer() == 0 && player.action_state() != kPlayerBusy));
  if (!ends)
    return kScriptBlocked;
  // Released directly, since a request through the control bits would wait for a next call that
  // does not come.
  if ((g.control() & kMgm02InputLocked) != 0) {
    call::player_end_input_lock(rdram);
    call::partner_action_unlock(rdram);
  }
  // Also drops the prompt bit, so a ride cut short by the clock leaves no prompt on screen.
  g.control() = 0;
  player.facing_heading() = 180.0f;
  call::sound_start(rdram, g.timer() > 0 ? kWinSound : kTimeUpSound);
  player.anim_id() = kPlayerStands;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgm02Section, 0x80240BB0, mgm_02_RunMinigame)

}  // namespace game
