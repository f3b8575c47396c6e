// The groove behaviour, one body each for the copies of its three rooms: the root, with
// the reset on an initial call or a reset request and the handlers of the state, and the
// pause step's sway and spin.

#include "room_npc_5/groove_behaviour.h"
#include "behaviour_steps.h"
#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_1/flying_roam.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kGrooveHeightBand = 65.0f;
constexpr float kResetProbeLength = 100.0f;
constexpr float kPauseFacing = 270.0f;
// The sway: the animation of each quarter of a 16-frame rhythm, for 65 frames; then 46
// frames of spin.
constexpr uint32_t kSway[] = {0x3C000C, 0x3C000B, 0x3C000C, 0x3C000D};
// Split into quarters, the rhythm gives each kSway entry four frames, so a change here also
// changes how long one animation is held.
constexpr int32_t kSwayRhythm = 16;
constexpr int32_t kSwayFrames = 65;
constexpr int32_t kSpinFrames = 46;
constexpr uint32_t kSpinAnimation = 0x3C000C;

// The phases run in this order. The current one sits in the enemy's variables, so the pause step
// can pick up on the next frame where it stopped.
enum PausePhase : int32_t { kPauseStart, kPauseSway, kPauseSpinStart, kPauseSpin, kPauseEnd };

// The reset: the shared one, then a parked enemy (the reset request) or a pursuit (the
// pursuit request), both requests dropped, and the NPC stood on the floor below its head.
void reset_groove(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  // This has to come first: it puts the state back to 0, and the branches below then override that
  // state when a request is pending.
  steps::reset_behaviour(rdram, script, enemy, npc);
  // Parking wins when both requests are set. The pursuit request is still dropped below, so it
  // does not fire once the wait is over.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kAiWaitResume;
    ai_counter(script) = 0;
  } else if ((enemy.flags() & kEnemyStartsPursuing) != 0) {
    ai_state(script) = kAiPursueBegin;
  }
  enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  enemy.flags() &= ~kEnemyStartsPursuing;
  // The probe starts at the feet plus the collision height and is 100 units long, so an NPC 30
  // units tall finds floor down to 70 units under its feet. With no floor in that reach its height
  // is left alone.
  const FloorProbe floor =
      flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y() + static_cast<float>(npc.collision_height()),
                         npc.pos().z(), kResetProbeLength);
  if (floor.hit)
    npc.pos().y() = floor.height;
}

// The pursuit, and the loss of the player at once when it has lost it.
void pursue(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view) {
  // The state is read again after the call because the pursuit itself may have changed it; the
  // loss is then handled in this frame instead of the next.
  call::enemy_ai_pursue(rdram, script, settings, view);
  if (ai_state(script) == kAiLoseTrack)
    call::enemy_ai_lose_track(rdram, script, settings, view);
}

void face_270(guest::Rdram rdram, NpcRecord npc) { call::npc_set_angle_and_facing(rdram, npc, kPauseFacing); }

}  // namespace

// Runs once per script call: it gathers the records, settings and territory view, resets if asked
// to, then runs the handlers of the current state. Progress between calls is carried by the
// script's state and counter and by the enemy and NPC records, not by locals.
int32_t ZodaveVezAI_Main(guest::Rdram rdram, const GrooveRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kGrooveHeightBand);
  // Since the reset comes before the switch, the state it chooses is already handled in this same
  // call.
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    reset_groove(rdram, script, enemy, npc);

  // The state is read once here. Each begin case also runs the handler that continues it, without
  // checking which state the first one left, so no frame is lost between set-up and first step.
  switch (ai_state(script)) {
    case kAiRoamBegin:
      call::enemy_ai_roam_begin(rdram, script, settings, view);
      call::enemy_ai_roam(rdram, script, settings, view);
      break;
    case kAiRoam:
      call::enemy_ai_roam(rdram, script, settings, view);
      break;
    case kAiPauseBegin:
      // The two pause handlers are called through addresses held in the root's copy, which keeps a
      // room's root paired with that room's own handlers. The other states call handlers common to
      // all copies.
      steps::run_handler(rdram, copy.pause_start, script, settings, view);
      steps::run_handler(rdram, copy.pause_step, script, settings, view);
      break;
    case kAiPause:
      steps::run_handler(rdram, copy.pause_step, script, settings, view);
      break;
    case kAiNoticeBegin:
      call::enemy_ai_notice_begin(rdram, script, settings, view);
      call::enemy_ai_notice(rdram, script, settings, view);
      break;
    case kAiNotice:
      call::enemy_ai_notice(rdram, script, settings, view);
      break;
    case kAiPursueBegin:
      call::enemy_ai_pursue_begin(rdram, script, settings, view);
      pursue(rdram, script, settings, view);
      break;
    case kAiPursue:
      pursue(rdram, script, settings, view);
      break;
    case kAiLoseTrack:
      call::enemy_ai_lose_track(rdram, script, settings, view);
      break;
    case kAiWaitResume:
      call::enemy_ai_wait_resume(rdram, script);
      break;
    default:
      break;
  }
  // Every path ends blocked, so this behaviour never reports itself finished to the script.
  return kScriptBlocked;
}

// Plays one frame of the pause. The sway takes 65 calls and the spin 46, and the call that ends
// the spin also returns the NPC to roaming, so a pause lasts 111 calls from its start phase.
void groove_ai_pause_step(guest::Rdram rdram, const GroovePauseCopy& copy, ScriptInstance script, NpcAiSettings,
                          AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const guest::Field<int32_t> phase = enemy.vars(kGroovePausePhase);
  const guest::Field<int32_t> frames = enemy.vars(kGroovePauseFrames);
  const guest::Field<float> rotation = npc.rotation().y();

  // The phase as the frame found it. The branches test this value because the stored phase is
  // rewritten along the way, while the end test at the bottom reads the stored one.
  const int32_t found = phase;
  if (found == kPauseStart) {
    phase = kPauseSway;
    frames = 0;
    npc.animation() = kSway[0];
    face_270(rdram, npc);
    rotation = 0.0f;
  }
  if (found == kPauseStart || found == kPauseSway) {
    // Frames 0 to 3 show entry 0, 4 to 7 entry 1, and so on, starting over at 16. For frame 22, 22
    // % 16 is 6 and 6 / 4 picks entry 1.
    npc.animation() = kSway[frames % kSwayRhythm / (kSwayRhythm / 4)];
    frames = frames + 1;
    if (frames >= kSwayFrames)
      phase = kPauseSpinStart;
  } else if (found == kPauseSpinStart || found == kPauseSpin) {
    // The first spin frame only sets up and then falls through to the turn below, so it already
    // counts as one of the 46.
    if (found == kPauseSpinStart) {
      phase = kPauseSpin;
      frames = 0;
      rotation = 0.0f;
      npc.animation() = kSpinAnimation;
    }
    rotation =
        static_cast<float>(static_cast<double>(rotation.get()) + guest::load<double>(rdram, copy.spin_increment));
    const double limit = guest::load<double>(rdram, copy.spin_limit);
    // Subtracting the limit, rather than setting 0, keeps the overshoot and so an even spin. A
    // rotation exactly at the limit stays there until the next frame.
    if (static_cast<double>(rotation.get()) > limit)
      rotation = static_cast<float>(static_cast<double>(rotation.get()) - limit);
    frames = frames + 1;
    if (frames >= kSpinFrames)
      phase = kPauseEnd;
  }
  // The rotation is cleared before leaving so that no part of the spin carries over into roaming,
  // which the root begins on its next call.
  if (phase == kPauseEnd) {
    rotation = 0.0f;
    face_270(rdram, npc);
    ai_state(script) = kAiRoamBegin;
  }
}

GUEST_COPY_COUNTS(kZodaveVezAIMainCopies, kZodaveVezAIMainCounts);
GUEST_COPY_FAMILY(kZodaveVezAIMainCopies, ZodaveVezAI_Main)
GUEST_COPY_COUNTS(kGrooveAiPauseStepCopies, kGrooveAiPauseStepCounts);
GUEST_COPY_FAMILY(kGrooveAiPauseStepCopies, groove_ai_pause_step)

}  // namespace game
