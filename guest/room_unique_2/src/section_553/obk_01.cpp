// Room obk_01's chandelier, its release functions, and its small script functions.

#include "room_unique_2/obk_01.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace obk_01_room {

// Runs a swinging chandelier that can carry the player, with functions that release the player,
// small camera and button helpers, and an NPC that keeps crossing the room. The chandelier's
// update has to make its initial call first: it allocates the record and stores its address in the
// link, where the release functions pick it up. Each update handles a reset command, advances the
// state, swings, adjusts the sounds, places the models and finally moves the player if the
// carrying flag is set. The release functions clear that flag.
enum Scratch : int32_t { kState = 0, kRecord = 1, kLoweringSound = 2, kRoomVarSound = 3 };
constexpr int32_t kSeenRoomVarLocal = 1;
constexpr int32_t kRoomVar11 = ScriptArgWord::variable(VarSpace::ContextWords, 11).word;

constexpr int32_t kResetCommand = 2, kResetRunning = 3;
constexpr int32_t kHangFrames = 35, kWaitFrames = 10;
constexpr float kStartPhase = 180.0f, kStartAmplitude = 10.0f;
// Lowering covers 220 units in about 150 calls, and calming takes an amplitude of 10 to 0 in about
// 150 more. Raising by 4 needs 55 calls.
constexpr float kLowerStep = 1.4666667f, kBottom = -220.0f;
constexpr float kCalmStep = 0.06666667f;
constexpr float kRaiseStep = 4.0f, kRaiseCalmStep = 0.2f;
// A full swing takes 100 calls.
constexpr float kPhaseStep = 3.6f;

constexpr int32_t kSwingSound = 0x9D;
constexpr int32_t kLoweringSoundId = static_cast<int32_t>(0x8000000F);
constexpr int32_t kRoomVarSoundId = static_cast<int32_t>(0x80000010);
constexpr float kLoweringSoundX = 440.0f, kLoweringSoundZ = 271.0f;
constexpr int32_t kRoomVarCollider = 110;

constexpr float kPendulum = 300.0f;
constexpr float kPivotX = 445.0f, kPivotZ = 279.0f, kHangBelow = 135.0f;
constexpr uint16_t kMatrixFlags = 0x1400;

// Advances the state by one call. The caller's d0 is the drop from before this step; the idle case
// zeroes it along with the drop, so that the reset does not pass for movement in update_sounds().
void update_state(ChandelierRecord rec, ChandelierLink link, ScriptInstance script, float& d0) {
  auto state = script.scratch(kState);
  switch (state.get()) {
    case kChandelierIdle:
      if (link.command() != 0) {
        rec.countdown() = kHangFrames;
        d0 = 0.0f;
        rec.drop() = 0.0f;
        rec.angle() = 0.0f;
        rec.amplitude() = kStartAmplitude;
        rec.phase() = kStartPhase;
        rec.flags() = rec.flags() | ChandelierRecord::kSwinging | ChandelierRecord::kCarrying;
        state = kChandelierHang;
      }
      break;
    case kChandelierHang:
    case kChandelierWait: {
      const int32_t left = rec.countdown() - 1;
      rec.countdown() = left;
      // The test is for -1, so a countdown of 35 lasts 36 calls and one of 10 lasts 11.
      if (left == -1)
        state = state.get() == kChandelierHang ? kChandelierLower : kChandelierRaise;
      break;
    }
    case kChandelierLower: {
      // The drop is 0 at the top and negative below it, so lowering subtracts.
      const float drop = rec.drop() - kLowerStep;
      if (drop < kBottom) {
        rec.drop() = kBottom;
        state = kChandelierCalm;
      } else {
        rec.drop() = drop;
      }
      break;
    }
    case kChandelierCalm: {
      const float amplitude = rec.amplitude() - kCalmStep;
      if (amplitude < 0.0f) {
        rec.amplitude() = 0.0f;
        // Swinging stops and the lowered flag goes up in the same call, which is what
        // obk_01_ReleaseWhenLowered waits for. The rest state has no case here, so it holds until
        // a reset command.
        rec.flags() = (rec.flags() & ~ChandelierRecord::kSwinging) | ChandelierRecord::kLowered;
        state = kChandelierRest;
      } else {
        rec.amplitude() = amplitude;
      }
      break;
    }
    case kChandelierRaise: {
      rec.flags() = rec.flags() & ~ChandelierRecord::kLowered;
      // Both ends must be met in one call. A part that finished earlier is clamped and counted
      // again each time, so the slower one decides when raising is over.
      int ends = 0;
      const float drop = rec.drop() + kRaiseStep;
      if (drop >= 0.0f) {
        rec.drop() = 0.0f;
        ++ends;
      } else {
        rec.drop() = drop;
      }
      const float amplitude = rec.amplitude() - kRaiseCalmStep;
      if (amplitude < 0.0f) {
        rec.amplitude() = 0.0f;
        ++ends;
        rec.flags() = rec.flags() & ~ChandelierRecord::kSwinging;
      } else {
        rec.amplitude() = amplitude;
      }
      if (ends == 2) {
        // The command is still nonzero from the reset; left so, the idle state would start a new
        // run on the next call.
        link.command() = 0;
        state = kChandelierIdle;
      }
      break;
    }
    default:
      break;
  }
}

void swing(guest::Rdram rdram, ChandelierRecord rec) {
  rec.phase() = call::wrap_angle_360(rdram, rec.phase() + kPhaseStep);
  const float next = call::sine_degrees(rdram, rec.phase()) * rec.amplitude();
  // A zero angle would make the product below zero whatever comes next, so it is taken as 1. On
  // the first swing the phase is 183.6 and next about -0.63, so the sound plays.
  if (rec.angle() == 0.0f)
    rec.angle() = 1.0f;
  // A product of zero or less means the swing has reached or crossed the middle.
  if (rec.angle() * next <= 0.0f)
    call::sound_play_near_player(rdram, kSwingSound, 0);
  rec.angle() = next;
}

void update_sounds(guest::Rdram rdram, ChandelierRecord rec, ScriptInstance script, float d0) {
  auto lowering = script.scratch(kLoweringSound);
  // The scratch word records whether the sound is on, so it starts once when the drop begins to
  // change, up or down, and halts on the first call without change.
  if (lowering == 0u && rec.drop() != d0) {
    call::sound_play_positional(rdram, kLoweringSoundId, 0, kLoweringSoundX, rec.drop(), kLoweringSoundZ);
    lowering = 1u;
  } else if (lowering == 1u && rec.drop() == d0) {
    call::sound_halt(rdram, kLoweringSoundId);
    lowering = 0u;
  }
  const int32_t v = call::evt_resolve_int(rdram, script, kRoomVar11);
  auto room_sound = script.scratch(kRoomVarSound);
  const int32_t seen = script.localWords(kSeenRoomVarLocal);
  // Works the same way for context variable 11: the sound starts when the value differs from the
  // last call's and halts once two calls in a row agree.
  if (room_sound == 0u && v != seen) {
    guest::Frame frame(rdram);
    const Vec3f at = frame.alloc<Vec3f>();
    call::get_collider_midpoint(rdram, kRoomVarCollider, at.x().address(), at.y().address(), at.z().address());
    call::sound_play_positional(rdram, kRoomVarSoundId, 0, at.x(), at.y(), at.z());
    room_sound = 1u;
  } else if (room_sound == 1u && v == seen) {
    call::sound_halt(rdram, kRoomVarSoundId);
    room_sound = 0u;
  }
  script.localWords(kSeenRoomVarLocal) = v;
}

void place_models(guest::Rdram rdram, ChandelierRecord rec) {
  const Model first(rdram, rec.models(0));
  const FloatMatrix m = first.transform();
  guest::Frame frame(rdram);
  const FloatMatrix turn = frame.alloc<FloatMatrix>(), lift = frame.alloc<FloatMatrix>();
  // The shift by drop - 300, the turn about z and the shift back up by 300 make the model swing
  // around a point 300 above its origin, on an arm that lengthens as it is lowered.
  call::mtx_f_translate(rdram, m, 0.0f, rec.drop() - kPendulum, 0.0f);
  call::mtx_f_rotate_axis(rdram, turn, rec.angle(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, m, turn, m);
  call::mtx_f_translate(rdram, lift, 0.0f, kPendulum, 0.0f);
  call::mtx_f_multiply(rdram, m, lift, m);
  // Starts from the transform saved on the initial call, so the motion does not pile up from frame
  // to frame.
  call::mtx_f_multiply(rdram, rec.base(), m, m);
  first.flags() = static_cast<uint16_t>(first.flags() | kMatrixFlags);
  for (int32_t k = 1; k < 4; ++k) {
    const Model model(rdram, rec.models(k));
    call::copy_matrix_f(rdram, m, model.transform());
    model.flags() = static_cast<uint16_t>(model.flags() | kMatrixFlags);
  }
}

void carry_player(guest::Rdram rdram, ChandelierRecord rec) {
  const float s = call::sine_degrees(rdram, rec.angle());
  const float c = call::cosine_degrees(rdram, rec.angle());
  // The same arm as in place_models(), so the player keeps pace with the models. Hanging straight
  // at drop 0 gives y = 300 - 300 - 135 = -135, and at the bottom -355.
  const float arm = rec.drop() - kPendulum;
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = kPivotX - s * arm;
  player.pos_z() = kPivotZ;
  player.pos_y() = kPendulum + arm * c - kHangBelow;
}

// The two release functions keep the record's address from the link of their first call.
ChandelierRecord release_record(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    script.scratch(kRecord) = ChandelierLink(rdram, static_cast<guest::addr_t>(args.next_int())).record();
  }
  return ChandelierRecord(rdram, script.scratch(kRecord));
}

}  // namespace obk_01_room

int32_t obk_01_SetCameraFieldOfView(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  cameras(rdram, 0).fov_y() = args.next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObk01Section, 0x80240038, obk_01_SetCameraFieldOfView)

int32_t obk_01_GetButtonAPressed(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(6) = (game_status(rdram).buttons_pressed(0) & kButtonA) != 0 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObk01Section, 0x8024007C, obk_01_GetButtonAPressed)

int32_t obk_01_UpdateChandelier(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace obk_01_room;
  if (isInitialCall) {
    const ChandelierRecord rec(rdram, call::game_alloc(rdram, ChandelierRecord::kSize));
    script.scratch(kRecord) = rec.address();
    ScriptArgs args(script);
    const ChandelierLink link(rdram, static_cast<guest::addr_t>(args.next_int()));
    // Record and link point at each other: the update finds the link through the record, the
    // release functions find the record through the link.
    rec.link() = link.address();
    link.record() = rec.address();
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t id = data::obk_01_chandelier_models(rdram, k);
      rec.models(k) = call::model_lookup(rdram, call::model_index_for_id(rdram, id)).address();
    }
    // Has to happen before place_models() first overwrites this transform.
    call::copy_matrix_f(rdram, Model(rdram, rec.models(0)).transform(), rec.base());
    rec.drop() = 0.0f;
    rec.angle() = 0.0f;
    rec.flags() = 0;
    rec.phase() = kStartPhase;
    rec.amplitude() = kStartAmplitude;
    script.scratch(kState) = kChandelierIdle;
    script.scratch(kLoweringSound) = 0;
    script.scratch(kRoomVarSound) = 0;
  }
  const ChandelierRecord rec(rdram, script.scratch(kRecord));
  const ChandelierLink link(rdram, rec.link());
  float d0 = rec.drop();
  // A reset interrupts whatever state is running. Changing the command to kResetRunning makes this
  // branch run once per request; otherwise the countdown would be reloaded on each call and never
  // run out.
  if (link.command() == kResetCommand) {
    script.scratch(kState) = kChandelierWait;
    link.command() = kResetRunning;
    rec.countdown() = kWaitFrames;
  }
  update_state(rec, link, script, d0);
  if ((rec.flags() & ChandelierRecord::kSwinging) != 0)
    swing(rdram, rec);
  update_sounds(rdram, rec, script, d0);
  place_models(rdram, rec);
  if ((rec.flags() & ChandelierRecord::kCarrying) != 0)
    carry_player(rdram, rec);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kObk01Section, 0x80240098, obk_01_UpdateChandelier)

int32_t obk_01_ReleaseOnButtonA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const ChandelierRecord rec = obk_01_room::release_record(rdram, script, isInitialCall);
  if ((game_status(rdram).buttons_pressed(0) & kButtonA) == 0)
    return kScriptBlocked;
  // Read before the carrying flag is cleared, so the script gets bit 2 as it stood at the press.
  script.localWords(0) = static_cast<int32_t>((rec.flags() >> 2) & 1);
  rec.flags() = rec.flags() & ~ChandelierRecord::kCarrying;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObk01Section, 0x802406AC, obk_01_ReleaseOnButtonA)

int32_t obk_01_ReleaseWhenLowered(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const ChandelierRecord rec = obk_01_room::release_record(rdram, script, isInitialCall);
  if ((rec.flags() & ChandelierRecord::kLowered) == 0)
    return kScriptBlocked;
  rec.flags() = rec.flags() & ~ChandelierRecord::kCarrying;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObk01Section, 0x80240730, obk_01_ReleaseWhenLowered)

int32_t obk_01_UpdateCrossingNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Placing uses a call of its own, and flying starts on the next one. The function never ends by
  // itself.
  enum : uint32_t { kPlace = 0, kFly = 1 };
  auto state = script.scratch(1);
  if (isInitialCall)
    state = kPlace;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  if (!npc)
    return kScriptBlocked;  // its owner gone, the script has nothing to fly
  switch (state.get()) {
    case kPlace:
      npc.pos().z() = static_cast<float>(180 + call::random_number(rdram, 100));
      npc.pos().y() = static_cast<float>(call::random_number(rdram, 100) - 200);
      npc.move_speed() = call::random_fraction(rdram) * 2.0f + 2.0f;
      // Picks the side to start from, with a yaw that heads across to the other side.
      if (call::random_number(rdram, 100) < 50) {
        npc.pos().x() = 920.0f;
        npc.yaw() = 270.0f;
      } else {
        npc.pos().x() = -20.0f;
        npc.yaw() = 90.0f;
      }
      state = kFly;
      break;
    case kFly:
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
      // The limits lie 10 units beyond the starting places, so a newly placed NPC is not taken for
      // one that has already left.
      if (npc.pos().x() < -30.0f || npc.pos().x() > 930.0f)
        state = kPlace;
      break;
    default:
      break;
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kObk01Section, 0x80240F38, obk_01_UpdateCrossingNpc)

}  // namespace game
