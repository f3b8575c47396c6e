// The sentinel with the player: 15, the descent onto the player, and 20, the hold until
// the behaviour's script takes over.

#include <cmath>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_5/sentinel_behaviour.h"

namespace game {

namespace {

// Two steps of the sentinel's state machine, each run once a call on the NPC found through the
// script's enemy. The descent keeps the sentinel over the player's x and z, spinning, pulsing and
// sinking, until it is near the floor; it then locks player input and partner actions and passes
// to the hold. The hold waits a few calls before it hands over. Both steps go to the release state
// when the partner's escape action is running, and the descent also does so when the player is no
// longer seen.
constexpr uint32_t kSoundAtNpc = 2;
constexpr float kSpinStep = 25.0f;
constexpr float kOverPlayerZ = 2.0f;
constexpr int32_t kPulseSpan = 180;  // whole degrees
constexpr float kPulseFull = 255.0f;
constexpr float kPulseDepth = 56.0f;
constexpr int32_t kPulseEffect = 6;
constexpr int32_t kPulseAlpha = 255;
constexpr float kFloorProbeLength = 1000.0f;
constexpr double kReachedGap = 24.0;
constexpr uint8_t kEscapingPartner = 9;  // the partner action kind that makes the sentinel let go
constexpr int16_t kHoldFrames = 3;

bool partner_escapes(guest::Rdram rdram) { return partner_action(rdram).partner_ability_id() == kEscapingPartner; }

}  // namespace

void sentinel_ai_descend_step(guest::Rdram rdram, const SentinelDescendCopy& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const guest::Field<float> rotation = npc.rotation().y();
  call::sound_loop_set_position(rdram, kSentinelCaptureSound, kSoundAtNpc, npc.pos().x(), npc.pos().y(), npc.pos().z());
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 1) == 0) {
    // The spin's leftovers are undone here because the release step clears only the hold flag and
    // leaves the turn flag and rotation alone.
    enemy.vars(kSentinelFlags) &= ~kSentinelHoldsPlayer;
    npc.flags() &= ~kNpcTurnWithoutFlip;
    rotation = 0.0f;
    ai_state(script) = kSentinelRelease;
    return;
  }

  const PlayerRecord player = player_record_ptr(rdram);
  const float turned = rotation + kSpinStep;
  npc.pos().x() = player.pos_x();
  npc.pos().z() = player.pos_z() + kOverPlayerZ;
  rotation = turned;
  const double wrap = guest::load<double>(rdram, copy.rotation_wrap);
  // The test is strict, so a rotation equal to the limit stays. If the limit read is 360, 350
  // steps to 375 and becomes 15.
  if (static_cast<double>(turned) > wrap)
    rotation = static_cast<float>(static_cast<double>(turned) - wrap);

  // Taking the angle modulo 180 keeps the sine from going negative, so the level runs between 255
  // at 0 degrees and 199 at 90. A rotation of 200 gives angle 20, sine 0.342 and level 235.
  const int32_t pulse_angle = guest::trunc_w(rotation) % kPulseSpan;
  const float sine = call::sine_of_int_degrees(rdram, static_cast<int16_t>(pulse_angle));
  const int32_t level = guest::trunc_w(kPulseFull - sine * kPulseDepth);
  call::npc_sprite_apply_imgfx_simple(rdram, npc.sprite_instance(), kPulseEffect, level, level, level, kPulseAlpha, 0);

  const FloorProbe floor =
      flying_probe_floor(rdram, npc, player.pos_x(), player.pos_y(), player.pos_z(), kFloorProbeLength);
  // A gap of exactly 24 counts as reached.
  if (static_cast<double>(std::fabs(npc.pos().y() - floor.height)) > kReachedGap) {
    npc.pos().y() = static_cast<float>(static_cast<double>(npc.pos().y()) - guest::load<double>(rdram, copy.sink_step));
    return;
  }
  rotation = 0.0f;
  npc.flags() &= ~kNpcTurnWithoutFlip;
  // Tested before the locks are taken, so this way out has none to undo.
  if (partner_escapes(rdram)) {
    ai_state(script) = kSentinelRelease;
    return;
  }
  // The hold step's escape branch ends both locks, so the two must change together.
  call::player_begin_input_lock(rdram);
  call::partner_action_lock(rdram);
  npc.state_timer() = 0;
  ai_state(script) = kSentinelHold;
}

void sentinel_ai_hold_player_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                                  AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  // Starting from the descent's 0, calls one and two return early and the third goes on.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() + 1);
  if (npc.state_timer() < kHoldFrames)
    return;
  if (partner_escapes(rdram)) {
    // The release step does not end these locks, so they must end here. The handover below leaves
    // them on.
    call::player_end_input_lock(rdram);
    call::partner_action_unlock(rdram);
    ai_state(script) = kSentinelRelease;
    return;
  }
  npc.state_timer() = 0;
  ai_state(script) = kSentinelHandedOver;
}

}  // namespace game
