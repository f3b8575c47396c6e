// Action overlay 708: the second character's parasol. Disguising: the parasol opens
// (or, blocked beside the character, gives up), a sparkle trail runs to the NPC in front
// and an effect plays on it, the character spins up, takes on that NPC's look at the
// 270-degree pass and spins down to face 0 or 180. Turning back runs the same spin on
// the disguise NPC, which gives way to the character's own sprite and collision box.
// The state holds an action lock from its entry to each of its ends.

#include "field_actions/parasol.h"

#include <array>
#include <cmath>

#include "../action_common.h"
#include "boot_core/time_freeze.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/field_actions.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "player_movement/disguise.h"

namespace game {

namespace {

// These values are indexes into kParasolSteps, so a new phase needs an entry there. Their order
// matters too: parasol_spin_on and parasol_spin_down move on by adding 1, which relies on 6, 7, 8
// and 22, 23, 24 standing next to each other.
enum ParasolPhase : int8_t {
  kOpen = 0,
  kOpenCount = 1,
  kAwaitOpened = 2,
  kSpinUp = 3,
  kSpinToPass = 4,
  kTakeLook = 5,
  kSpinOn = 6,
  kSpinDown = 7,
  kSettle = 8,
  kReturnSpinUp = 20,
  kReturnToPass = 21,
  kReturnSpinOn = 22,
  kReturnSpinDown = 23,
  kReturnSettle = 24,
  kEndProxy = 26,
  kNoTarget = 40,
  kBlocked = 50,
};

constexpr uint32_t kParasolOpenAnim = 0xC0024, kParasolOpenedAnim = 0xC0025, kParasolBlockedAnim = 0xC0027;
constexpr int32_t kParasolOpenSound = 0x92, kParasolSpinSound = 0xFD, kParasolStarsSound = 0xFE;
// Set on the disguise NPC when the turn back starts, and cleared in parasol_settle once a disguise
// is complete.
constexpr uint32_t kParasolNpcHeldByParasol = 0x40000;
// The first bit mirrors the player's kDisguised flag and is set and cleared together with it. The
// second makes one target search come back empty and is used up by that search.
constexpr uint8_t kParasolStatusDisguised = 0x2, kParasolStatusSkipSearch = 0x8;
constexpr int16_t kParasolOwnHeight = 55, kParasolOwnWidth = 38;
// The limit is in degrees per frame, the same in both directions. The reach is a radius around the
// player, and the cone is measured to each side of the sprite's yaw.
constexpr float kParasolSpinLimit = 50.0f, kParasolTargetReach = 100.0f, kParasolTargetCone = 30.0f;
// Counting from 15, the first four frames do nothing, 11 places the trail, and sparkles follow as
// the count drops to 9, 7, 5, 3 and 1. The effect on the target comes on the sixteenth frame.
constexpr int32_t kParasolTrailStart = 15, kParasolTrailPlaced = 11;

float parasol_camera_yaw(guest::Rdram rdram) { return cameras(rdram, data::current_camera_id(rdram)).yaw(); }

// The back half is 90 up to but not including 270, so exactly 90 counts as back and exactly 270 as
// front.
bool parasol_faces_back(PlayerRecord player) {
  return player.sprite_rotation() >= 90.0f && player.sprite_rotation() < 270.0f;
}

// FACE: the heading follows the spinning sprite.
float parasol_facing_of_sprite(guest::Rdram rdram, PlayerRecord player) {
  // With the camera at yaw 0, a sprite at rotation 0 gives -90, wrapped to 270, and a sprite at
  // 180 gives -270, wrapped to 90: the two resting sides head opposite ways.
  return call::wrap_angle_360(rdram, parasol_camera_yaw(rdram) - player.sprite_rotation() - 90.0f);
}
void parasol_face_sprite(guest::Rdram rdram, PlayerRecord player) {
  player.facing_heading() = parasol_facing_of_sprite(rdram, player);
}

// CROSS: this frame's spin step passed 270 degrees in the spin's direction.
bool parasol_passes_270(ParasolBlock block, float before, float after) {
  if (block.spin_acceleration() > 0.0f)
    return before < 270.0f && after >= 270.0f;
  if (block.spin_acceleration() < 0.0f)
    return before > 270.0f && after <= 270.0f;
  return false;
}

// SPIN DOWN: true on the stopping frame, after which the caller adds its own work
// before the last turn of the sprite.
bool parasol_spin_down(ParasolBlock block, PlayerRecord player, double slowdown_up, double slowdown_down) {
  if (block.spin_acceleration() > 0.0f) {
    const double spin = static_cast<double>(block.spin()) - slowdown_up;
    if (spin > 0.0) {
      block.spin() = static_cast<float>(spin);
      return false;
    }
    player.sprite_rotation() = 180.0f;
  } else {
    const double spin = static_cast<double>(block.spin()) + slowdown_down;
    if (spin < 0.0) {
      block.spin() = static_cast<float>(spin);
      return false;
    }
    player.sprite_rotation() = 0.0f;
  }
  // With the spin at zero, the caller's parasol_finish_spin_down adds nothing on the stopping
  // frame, so the rotation stays exactly 180 or 0. The comparisons with 180.0f in the callers
  // depend on that.
  block.spin() = 0.0f;
  player.action_timer() = 10;
  // Moves from a spin-down phase to the settle phase right after it, which waits out the 10 frames
  // set above.
  player.action_substate() += 1;
  return true;
}
// Runs on slowing and stopping frames alike. While slowing, it turns the sprite by the already
// reduced spin, then brings the heading into line with it.
void parasol_finish_spin_down(guest::Rdram rdram, ParasolBlock block, PlayerRecord player) {
  player.sprite_rotation() = call::wrap_angle_360(rdram, player.sprite_rotation() + block.spin());
  parasol_face_sprite(rdram, player);
}

// Counts the timer down; true the frame it reaches 0.
bool parasol_count_down(PlayerRecord player) {
  player.action_timer() -= 1;
  return player.action_timer() == 0;
}

void parasol_end_state(guest::Rdram rdram) {
  call::player_change_action(rdram, kActionStanding);
  call::player_end_action_lock(rdram);
}

// The NPC is looked up through the stored index at each use, so no record of it is kept from one
// frame to the next.
NpcRecord parasol_disguise_npc(guest::Rdram rdram) {
  return call::npc_by_list_index(rdram, data::disguise_npc_index(rdram));
}

void parasol_start(guest::Rdram rdram, ParasolBlock block, PlayerRecord player) {
  player.flags() &= ~PlayerRecord::kActionChanged;
  // Clearing must come before the fields below are filled in. It also leaves target and
  // trail_count at zero for the turn back, so the trail ends on the first frame without sparkles
  // or effect.
  call::fill_zero(rdram, block.address(), ParasolBlock::kSize);
  call::player_begin_action_lock(rdram);
  player.air_frames() = 0;
  player.apex_air_frames() = 0;
  player.speed() = 0.0f;
  player.flip_rotation() = 0.0f;
  // Two degrees per frame are added at each step, so from rest the spin reaches its limit of 50 on
  // the 25th step. The sign stays fixed for the whole action and later decides the resting side.
  block.spin_acceleration() = parasol_faces_back(player) ? 2.0f : -2.0f;
  if ((player.flags2() & PlayerRecord::kDisguised) != 0) {
    player.action_substate() = kReturnSpinUp;
    player.action_timer() = 40;
    block.turning_back() = 1;
    // Twelve delays the stars: the sound comes at 10, on the third frame, and the shimmers at 8
    // and 4.
    block.stars_count() = 12;
    parasol_disguise_npc(rdram).flags() |= kParasolNpcHeldByParasol;
    player.flags() |= PlayerRecord::kParasolPose;
    call::sound_play_near_player(rdram, kParasolSpinSound, 0);
  } else {
    player.action_timer() = 20;
    player.action_substate() = kOpen;
    block.trail_count() = kParasolTrailStart;
    // The target is chosen once, here, and kept in the block. Both the choice between disguising
    // and giving up and the trail's final effect read it later.
    block.target() = call::parasol_find_target(rdram);
  }
}

float parasol_sine_deg(guest::Rdram rdram, float degrees) {
  return call::sine_radians(rdram, degrees_to_radians(degrees));
}
float parasol_cosine_deg(guest::Rdram rdram, float degrees) {
  return call::cosine_radians(rdram, degrees_to_radians(degrees));
}

// The sparkle trail: placed beside the character at 11, moved on by 10 each odd count.
void parasol_run_trail(guest::Rdram rdram, ParasolBlock block, PlayerRecord player) {
  const int32_t c = block.trail_count();
  if (c > 0) {
    block.trail_count() = c - 1;
    const float cam = parasol_camera_yaw(rdram);
    if (c == kParasolTrailPlaced) {
      const bool back = parasol_faces_back(player);
      // The trail starts on the side the sprite shows, farther out when it shows its back. At
      // camera yaw 90 a front-facing sprite gives angle 0 and a point 30 units toward lower z; a
      // back-facing one gives -180 and 46 units toward higher z.
      const float a = back ? cam - 270.0f : cam - 90.0f, d = back ? 46.0f : 30.0f;
      block.trail_x() = player.pos_x() + d * parasol_sine_deg(rdram, a);
      block.trail_y() = player.pos_y() - 20.0f;
      block.trail_z() = player.pos_z() - d * parasol_cosine_deg(rdram, a);
    }
    const int32_t left = c - 1;
    if (left < kParasolTrailPlaced && left % 2 != 0) {
      effects::spawn_sparkles(rdram, 3, block.trail_x() - 8.0f, block.trail_y() + 50.0f, block.trail_z(), 2.0f);
      // For a sprite at 0 or 180 this is the same direction as the placing angle above, so the
      // trail runs straight away from the player. The opening count outlasts the trail, so the
      // spin has not begun to bend it.
      const float b = player.sprite_rotation() + cam - 90.0f;
      block.trail_x() = static_cast<float>(static_cast<double>(block.trail_x()) + 10.0 * parasol_sine_deg(rdram, b));
      block.trail_z() = static_cast<float>(static_cast<double>(block.trail_z()) - 10.0 * parasol_cosine_deg(rdram, b));
    }
  } else if (c == 0) {
    // Minus one matches neither branch, which keeps the closing effect to a single frame.
    block.trail_count() = -1;
    if (block.target() != 0) {
      const NpcRecord npc(rdram, block.target());
      // Disguises are numbered from 1, with 0 meaning none, while the effect takes a number from
      // 0. A target is found only when the disguise is not 0, so the argument starts at 0.
      effects::spawn_effect_84(rdram, player.parasol_disguise() - 1, npc.pos().x(), npc.pos().y(), npc.pos().z(), 1.0f,
                               static_cast<float>(npc.facing_target().get()));
    }
  }
}

void parasol_run_stars(guest::Rdram rdram, ParasolBlock block, PlayerRecord player) {
  const int32_t s = block.stars_count();
  if (s == 0)
    return;
  if (s < 11) {
    if (s == 10)
      call::sound_play_near_player(rdram, kParasolStarsSound, 0);
    if (s % 4 == 0)
      effects::spawn_stars_shimmer(rdram, 4, player.pos_x(), player.pos_y(), player.pos_z(), 50.0f, 50.0f, 40, 30);
  }
  block.stars_count() = s - 1;
}

}  // namespace

// Returns the address of the NPC to copy, or 0 when any test fails; callers treat 0 as no target.
uint32_t parasol_find_target(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (player.parasol_disguise() == 0)
    return 0;
  const GameStatusRecord status = game_status(rdram);
  if ((status.character_flags() & kParasolStatusSkipSearch) != 0) {
    // The bit is cleared as it is honoured, so the next use of the parasol searches again.
    status.character_flags() &= static_cast<uint8_t>(~kParasolStatusSkipSearch);
    return 0;
  }
  const NpcRecord npc =
      call::npc_nearest_in_radius(rdram, player.pos_x(), player.pos_y(), player.pos_z(), kParasolTargetReach);
  if (npc.address() == 0)
    return 0;
  // Accepts a height difference of up to and including 1 unit, which keeps out NPCs on another
  // level.
  if (std::fabs(static_cast<double>(npc.pos().y() - player.pos_y())) - 1.0 > 0.0)
    return 0;
  const float a = call::wrap_angle_360(
      rdram, call::angle_to_point(rdram, player.pos_x(), player.pos_z(), npc.pos().x(), npc.pos().z()));
  if (std::fabs(a - call::player_calc_sprite_yaw(rdram)) > kParasolTargetCone)
    return 0;
  return npc.address();
}
GUEST_FUNCTION(kParasolSection, 0x802B6000, parasol_find_target)

void parasol_spin_step(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const ParasolBlock block = parasol_block(rdram);
  float spin = block.spin() + block.spin_acceleration();
  if (spin > kParasolSpinLimit)
    spin = kParasolSpinLimit;
  else if (spin < -kParasolSpinLimit)
    spin = -kParasolSpinLimit;
  block.spin() = spin;
  player.sprite_rotation() = call::wrap_angle_360(rdram, player.sprite_rotation() + spin);
}
GUEST_FUNCTION(kParasolSection, 0x802B6CF0, parasol_spin_step)

namespace {

// What the parasol's phases work on.
struct ParasolFrame {
  guest::Rdram rdram;
  PlayerRecord player;
  ParasolBlock block;
  GameStatusRecord status;
};

// Counts the opening down; opened, it freezes time for a target or gives up without one.
void parasol_open_count(const ParasolFrame& f) {
  if (!parasol_count_down(f.player))
    return;
  call::player_set_anim(f.rdram, kParasolOpenedAnim);
  f.player.action_substate() = kAwaitOpened;
  // Mode 2 stays on through the whole disguising spin until parasol_settle sets 0. Without a
  // target time is not frozen here, so parasol_no_target has nothing to undo.
  if (f.block.target() != 0)
    call::set_time_freeze_mode(f.rdram, 2);
  else
    f.player.action_substate() = kNoTarget;
}

// Opens once the camera stands still, if there is room beside the player.
void parasol_open(const ParasolFrame& f) {
  const PlayerRecord player = f.player;
  if (player.camera_turn(0) == 0.0f) {
    // A negative result means there is room at the side; any other value leads to the blocked
    // animation.
    if (call::player_test_side_clearance(f.rdram) < 0) {
      call::player_set_anim(f.rdram, kParasolOpenAnim);
      call::sound_play_near_player(f.rdram, kParasolOpenSound, 0);
      player.action_substate() = kOpenCount;
    } else {
      call::player_set_anim(f.rdram, kParasolBlockedAnim);
      player.action_substate() = kBlocked;
      player.action_timer() = 10;
      // Zero drops the sparkles still to come, and the trail takes its closing branch later in
      // this same frame.
      f.block.trail_count() = 0;
    }
  }
  // The count runs in this phase as well, even while the camera turns, so the 20 frames are
  // measured from the start of the action. After a block it takes the fresh timer from 10 to 9,
  // which leaves kBlocked in place.
  parasol_open_count(f);
}

void parasol_await_opened(const ParasolFrame& f) {
  if (f.player.anim_notify() == 0)
    return;
  f.player.action_timer() = 12;
  f.player.flags() |= PlayerRecord::kParasolPose;
  f.player.action_substate() = kSpinUp;
  call::sound_play_near_player(f.rdram, kParasolSpinSound, 0);
}

void parasol_spin_up(const ParasolFrame& f) {
  if (parasol_count_down(f.player)) {
    f.player.action_timer() = 10;
    // parasol_run_stars runs after the phase in the same frame, so the stars' sound plays at once.
    f.block.stars_count() = 10;
    f.player.action_substate() = kSpinToPass;
  }
  call::parasol_spin_step(f.rdram);
}

// One step of a spin that waits to pass 270 degrees: the sprite turns and faces its way,
// and once the timer has run out, whether this step took it past 270.
bool parasol_spin_passes_270(const ParasolFrame& f) {
  const PlayerRecord player = f.player;
  // Must be read before the step, which overwrites the rotation that the crossing test compares
  // against.
  const float before = player.sprite_rotation();
  call::parasol_spin_step(f.rdram);
  parasol_face_sprite(f.rdram, player);
  if (player.action_timer() != 0) {
    player.action_timer() -= 1;
    return false;
  }
  return parasol_passes_270(f.block, before, player.sprite_rotation());
}

// Spins until the sprite passes 270 degrees, then takes the look of the target.
void parasol_spin_to_pass(const ParasolFrame& f) {
  const PlayerRecord player = f.player;
  if (parasol_spin_passes_270(f)) {
    // The spin goes on for two frames either way. If the disguise NPC was created, kTakeLook comes
    // first and sets the disguised flags on the next frame; if not, the flags stay as they were.
    player.action_substate() = kSpinOn;
    player.action_timer() = 2;
    if (call::player_create_disguise_npc(f.rdram, player.parasol_disguise()) != 0) {
      player.action_substate() = kTakeLook;
      call::player_sync_disguise_npc(f.rdram);
    }
  }
}

void parasol_spin_on(const ParasolFrame& f) {
  if (parasol_count_down(f.player))
    f.player.action_substate() += 1;
  call::parasol_spin_step(f.rdram);
}

void parasol_take_look(const ParasolFrame& f) {
  f.player.flags2() |= PlayerRecord::kDisguised;
  f.status.character_flags() |= kParasolStatusDisguised;
  // Set before the call because parasol_spin_on adds 1 to the current phase. This frame counts as
  // the first of the two.
  f.player.action_substate() = kSpinOn;
  parasol_spin_on(f);
}

// Slows the spin; the disguise faces where the sprite came to rest.
void parasol_spin_down_phase(const ParasolFrame& f) {
  const PlayerRecord player = f.player;
  if (parasol_spin_down(f.block, player, data::parasol_disguise_slowdown_up(f.rdram),
                        data::parasol_disguise_slowdown_down(f.rdram))) {
    const NpcRecord npc = parasol_disguise_npc(f.rdram);
    npc.facing_side() = player.sprite_rotation() == 180.0f ? 1 : 0;
    const float y = parasol_facing_of_sprite(f.rdram, player);
    npc.yaw() = y;
    // The target angle is held in whole degrees, so the fraction kept in yaw is cut off here:
    // 120.7 becomes 120.
    npc.facing_target() = static_cast<int16_t>(y);
  }
  parasol_finish_spin_down(f.rdram, f.block, player);
}

void parasol_settle(const ParasolFrame& f) {
  if (!parasol_count_down(f.player))
    return;
  call::set_time_freeze_mode(f.rdram, 0);
  parasol_disguise_npc(f.rdram).flags() &= ~kParasolNpcHeldByParasol;
  f.player.flags() &= ~PlayerRecord::kParasolPose;
  parasol_end_state(f.rdram);
}

void parasol_return_spin_up(const ParasolFrame& f) {
  // The timer is left at 0, so parasol_spin_passes_270 tests for the crossing from its first step,
  // unlike the disguising spin, which turns ten more frames first.
  if (parasol_count_down(f.player))
    f.player.action_substate() = kReturnToPass;
  call::parasol_spin_step(f.rdram);
  parasol_face_sprite(f.rdram, f.player);
}

// Spins back until the sprite passes 270 degrees, then drops the disguise.
void parasol_return_to_pass(const ParasolFrame& f) {
  const PlayerRecord player = f.player;
  if (parasol_spin_passes_270(f)) {
    player.action_timer() = 2;
    player.action_substate() = kReturnSpinOn;
    player.flags2() &= ~PlayerRecord::kDisguised;
    f.status.character_flags() &= static_cast<uint8_t>(~kParasolStatusDisguised);
    player.disguise() = 0;
    // The NPC is removed while the sprite is at 270 and the player's own collision size returns in
    // the same frame, so the two bodies change places in one step.
    call::delete_npc_by_index(f.rdram, data::disguise_npc_index(f.rdram));
    player.collision_height() = kParasolOwnHeight;
    player.collision_width() = kParasolOwnWidth;
  }
}

// Slows the spin back; the player faces where the sprite came to rest.
void parasol_return_spin_down(const ParasolFrame& f) {
  const PlayerRecord player = f.player;
  if (parasol_spin_down(f.block, player, data::parasol_return_slowdown_up(f.rdram),
                        data::parasol_return_slowdown_down(f.rdram))) {
    data::sprite_flip_side(f.rdram) = player.sprite_rotation() == 180.0f ? 1 : 0;
    const float y = parasol_facing_of_sprite(f.rdram, player);
    data::sprite_facing_hold(f.rdram) = static_cast<int32_t>(y);
    player.yaw() = y;
  }
  parasol_finish_spin_down(f.rdram, f.block, player);
}

// Unlike parasol_settle it touches no NPC, since the disguise was deleted at the pass.
void parasol_return_settle(const ParasolFrame& f) {
  if (!parasol_count_down(f.player))
    return;
  call::set_time_freeze_mode(f.rdram, 0);
  f.player.flags() &= ~PlayerRecord::kParasolPose;
  parasol_end_state(f.rdram);
}

// Releases the lock without changing the action to standing, which sets it apart from the ends
// that go through parasol_end_state.
void parasol_end_proxy(const ParasolFrame& f) {
  call::player_end_proxy_npc(f.rdram, 0);
  call::player_end_action_lock(f.rdram);
}

void parasol_no_target(const ParasolFrame& f) {
  if (f.player.anim_notify() != 0)
    parasol_end_state(f.rdram);
}

void parasol_blocked(const ParasolFrame& f) {
  if (parasol_count_down(f.player))
    parasol_end_state(f.rdram);
}

// The step of each phase; the numbers between have none.
using ParasolStep = void (*)(const ParasolFrame&);
// The table is built at compile time and starts out all null, so the unused numbers between phases
// stay null and the dispatcher skips them. Both directions share parasol_spin_on.
constexpr auto kParasolSteps = [] {
  std::array<ParasolStep, kBlocked + 1> t{};
  t[kOpen] = parasol_open, t[kOpenCount] = parasol_open_count, t[kAwaitOpened] = parasol_await_opened;
  t[kSpinUp] = parasol_spin_up, t[kSpinToPass] = parasol_spin_to_pass, t[kTakeLook] = parasol_take_look;
  t[kSpinOn] = parasol_spin_on, t[kSpinDown] = parasol_spin_down_phase, t[kSettle] = parasol_settle;
  t[kReturnSpinUp] = parasol_return_spin_up, t[kReturnToPass] = parasol_return_to_pass;
  t[kReturnSpinOn] = parasol_spin_on, t[kReturnSpinDown] = parasol_return_spin_down;
  t[kReturnSettle] = parasol_return_settle, t[kEndProxy] = parasol_end_proxy, t[kNoTarget] = parasol_no_target;
  t[kBlocked] = parasol_blocked;
  return t;
}();

}  // namespace

void action_update_parasol(guest::Rdram rdram) {
  const ParasolFrame f{rdram, player_record(rdram), parasol_block(rdram), game_status(rdram)};
  if (actions::first_frame(f.player))
    parasol_start(rdram, f.block, f.player);
  // The cast turns a negative phase into a large number, -1 into 255, so the single size check
  // rejects both ends before the table is read.
  const auto phase = static_cast<uint8_t>(f.player.action_substate());
  if (phase < kParasolSteps.size() && kParasolSteps[phase] != nullptr)
    kParasolSteps[phase](f);
  // The trail and stars run after the phase and whatever it was, so counts set by a step take
  // effect in the same frame.
  parasol_run_trail(rdram, f.block, f.player);
  parasol_run_stars(rdram, f.block, f.player);
}
GUEST_FUNCTION(kParasolSection, 0x802B6120, action_update_parasol)

}  // namespace game
