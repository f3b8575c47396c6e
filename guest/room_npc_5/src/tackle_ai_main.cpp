// The tackle behaviour's root, one body for the copies of every room that has tackling
// NPCs: the records and the territory view, the set-up and the two requests other code
// leaves in the enemy's flags, the hold after a form change, the handlers of the state
// (the base library's and the room's tackle steps) and variant 6's alternate form.

#include "behaviour_steps.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_5/tackle_behaviour.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kTackleHeightBand = 100.0f;
constexpr int32_t kRequestEmoteKind = 2;
constexpr int32_t kRequestEmoteFrames = 40;
constexpr int32_t kFormChangeDraw = 100;  // a form change when the draw is at most 32
constexpr int32_t kFormChangeBelow = 32;
constexpr int32_t kFormChangeHold = 7;
// Variant 6's animations: the changes into and out of the alternate form, the one a change
// still showing when the hold ends gives way to, and the normal-form ids from the first
// whose alternate twins are the ids one above (bit k: the first + k).
constexpr uint32_t kToAltForm = 0x55002E;
constexpr uint32_t kToNormalForm = 0x55002F;
constexpr uint32_t kAfterFormChange = 0x55000C;
constexpr uint32_t kFirstNormalForm = 0x550004;
constexpr uint32_t kNormalForms = 1u << 0 | 1u << 8 | 1u << 10 | 1u << 12 | 1u << 14 | 1u << 18 | 1u << 20;
constexpr uint32_t kNormalFormSpan = 20;

int16_t saved_height(EnemyRecord enemy) {
  return static_cast<int16_t>(static_cast<uint16_t>(enemy.vars(kTackleSavedHeight).get()));
}

// The reset that an initial call and the emote request make: the shared one, the dash
// mark cleared, the NPC's own height restored and the hold cleared.
void reset_tackle(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  steps::reset_behaviour(rdram, script, enemy, npc);
  enemy.fixed_centre_on() = 0;
  npc.collision_height() = saved_height(enemy);
  enemy.vars(kTackleHold) = 0;
}

// The requests: the emote request parks the enemy in state 99; without it, on an initial
// call, the tackle request starts the behaviour in state 12.
void take_requests(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kAiWaitResume;
    ai_counter(script) = 0;
    steps::show_emote(rdram, npc, kRequestEmoteKind, kRequestEmoteFrames);
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  } else if ((enemy.flags() & kEnemyStartsPursuing) != 0) {
    ai_state(script) = kTackleWindupBegin;
    enemy.flags() &= ~kEnemyStartsPursuing;
  }
}

// Variant 6 at the start of a pause: now and then the form flips and the root holds.
bool change_form(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  if (enemy.vars(kTackleVariant) != kTackleFormVariant ||
      call::random_number(rdram, kFormChangeDraw) > kFormChangeBelow)
    return false;
  const bool to_alt = enemy.vars(kTackleAltForm) == 0;
  enemy.vars(kTackleAltForm) = to_alt ? 1 : 0;
  enemy.battle_byte() = to_alt ? 1 : 0;
  npc.animation() = to_alt ? kToAltForm : kToNormalForm;
  enemy.vars(kTackleHold) = kFormChangeHold;
  return true;
}

// Variant 6 after the dispatch: the form's copy kept, and in the alternate form the
// normal-form animation the handlers set turned into its twin.
void keep_form(EnemyRecord enemy, NpcRecord npc) {
  if (enemy.vars(kTackleVariant) != kTackleFormVariant)
    return;
  const bool alt = enemy.vars(kTackleAltForm) != 0;
  enemy.battle_byte() = alt ? 1 : 0;
  if (!alt)
    return;
  const uint32_t k = npc.animation() - kFirstNormalForm;
  if (k <= kNormalFormSpan && (kNormalForms >> k & 1u) != 0)
    npc.animation() = npc.animation() + 1;
}

}  // namespace

int32_t TackleAI_Main(guest::Rdram rdram, const TackleRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kTackleHeightBand);

  if (isInitialCall) {
    enemy.vars(kTackleSavedHeight) = npc.collision_height();
    enemy.vars(kTackleAltForm) = 0;
    enemy.battle_byte() = 0;
    enemy.ai_flags() |= kEnemyAiNoResetEmote;
  }
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    reset_tackle(rdram, script, enemy, npc);
    take_requests(rdram, script, enemy, npc);
  }

  const int32_t hold = enemy.vars(kTackleHold);
  if (hold > 0) {
    enemy.vars(kTackleHold) = hold - 1;
    if (hold - 1 != 0)
      return kScriptBlocked;
    if (npc.animation() == kToAltForm || npc.animation() == kToNormalForm)
      npc.animation() = kAfterFormChange;
  }

  switch (ai_state(script)) {
    case kAiRoamBegin:
      call::enemy_ai_roam_begin(rdram, script, settings, view);
      npc.collision_height() = saved_height(enemy);
      call::enemy_ai_roam(rdram, script, settings, view);
      break;
    case kAiRoam:
      call::enemy_ai_roam(rdram, script, settings, view);
      break;
    case kAiPauseBegin:
      call::enemy_ai_pause_begin(rdram, script, settings, view);
      if (change_form(rdram, enemy, npc))
        return kScriptBlocked;
      call::enemy_ai_pause(rdram, script, settings, view);
      break;
    case kAiPause:
      call::enemy_ai_pause(rdram, script, settings, view);
      break;
    case kTackleWindupBegin:
      steps::run_handler(rdram, copy.windup_start, script, settings, view);
      steps::run_handler(rdram, copy.windup_step, script, settings, view);
      break;
    case kTackleWindup:
      steps::run_handler(rdram, copy.windup_step, script, settings, view);
      break;
    case kTackleDash:
      steps::run_handler(rdram, copy.dash_step, script, settings, view);
      break;
    case kTackleRecover:
      steps::run_handler(rdram, copy.recover_step, script, settings, view);
      break;
    case kAiWaitResume:
      call::enemy_ai_wait_resume(rdram, script);
      break;
    default:
      break;
  }
  keep_form(enemy, npc);
  return kScriptBlocked;
}

GUEST_COPY_COUNTS(kTackleAIMainCopies, kTackleAIMainCounts);
GUEST_COPY_FAMILY(kTackleAIMainCopies, TackleAI_Main)

}  // namespace game
