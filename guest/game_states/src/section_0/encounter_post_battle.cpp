// The post-battle phase: it waits for the battle's end, gives the field back (music,
// status bar, partner) and plays the ending of the outcome: beaten enemies drop coins,
// run their after-battle scripts and are removed and marked defeated; enemies that stay
// blink through a grace period; then the field's scripts resume and the phase is
// neutral again.

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "encounter_loops.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_states/encounters.h"
#include "game_states/enemy_drops.h"
#include "game_states/npc_record.h"
#include "recomp/main_section.h"
#include "script_interpreter/suspension.h"

namespace game {

using namespace encounters;

namespace {

// Bits tested in the encounter status flags: the first blocks the victory pose and the wait tied
// to it, the second stops the stick from ending that wait, the third leaves out the outcome 2
// script.
constexpr uint32_t kNoVictoryPose = 0x1;
constexpr uint32_t kStickKeepsVictoryWait = 0x2;
constexpr uint32_t kNoOutcome2Script = 0x4;
constexpr uint32_t kAnimVictory = 0x10032;
constexpr uint32_t kAnimStand = 0x10002;
constexpr uint32_t kAnimHurt = 0x80009;
constexpr uint32_t kAnimOutcome2 = 0x50000;
// Blink timers start from this odd number; blink_pass disables on odd counts and enables on even
// ones, so a fresh 45 begins with the disabled half.
constexpr int8_t kBlinkFrames = 45;

// Steps of the phase.
enum : uint32_t {
  // The value in encounter_phase_substate. Outcomes 1, 2 and 3 also use the numbers just after
  // their first step, such as 200 to 203, so those must stay free.
  kWait = 0,
  kVictoryFade = 2,
  kVictoryRemove = 3,
  kVictoryWait = 4,
  // Victory enters here and not at its lowest number: the order is 10, 11, 2, 3, 4.
  kVictoryCoins = 10,
  kVictoryScripts = 11,
  kOutcome2 = 100,
  kOutcome1 = 200,
  kNeverFought = 300,
  kOutcome3 = 400,
};

// Members without an after-battle script are passed over and get no outcome 2 mark either. Only
// outcome 2 asks for the mark.
void start_after_battle_scripts(guest::Rdram rdram, bool mark_outcome2) {
  for_each_current_member(rdram, [&](int32_t, EnemyRecord enemy) {
    if (enemy.source(EnemySlot::AfterBattle) == 0)
      return;
    start_enemy_script(rdram, enemy, EnemySlot::AfterBattle, enemy.source(EnemySlot::AfterBattle));
    if (mark_outcome2)
      enemy.ai_flags() |= kEnemyAiOutcome2Script;
  });
}

// Polled once a frame by the step that waits for the scripts. It goes by script id rather than by
// the stored script address, and goes on after finding a live one so that each ended script in the
// encounter has its handle cleared. Disabled enemies cannot hold up the wait.
bool after_battle_scripts_running(guest::Rdram rdram) {
  bool running = false;
  for_each_slot(encounter_status(rdram).current_encounter_record(), [&](int32_t, EnemyRecord enemy) {
    if ((enemy.flags() & kEnemyDisabled) != 0)
      return;
    if (call::is_script_id_live(rdram, enemy.id(EnemySlot::AfterBattle)) != 0)
      running = true;
    else
      enemy.running(EnemySlot::AfterBattle) = 0;
  });
  return running;
}

// True while the fade still runs.
bool fade_step(EncounterStatusRecord status) {
  if (status.fade_amount() == 0)
    return false;
  // The step grows before it is subtracted, so the fade speeds up. From the starting step of 1, an
  // amount of 255 goes to 250, 241, 228 and reaches 0 on the eleventh call; the twelfth returns
  // false.
  status.fade_step() += 4;
  status.fade_amount() = std::max<int32_t>(status.fade_amount() - status.fade_step(), 0);
  return true;
}

// Goes through the enemies of all encounters, not just the one that fought. A zero handle means
// that slot has no script, so its id is not used.
void resume_all(guest::Rdram rdram) {
  for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
    if ((enemy.flags() & kEnemyDisabled) != 0)
      return false;
    if (enemy.running(EnemySlot::Main) != 0)
      call::resume_scripts_with_id(rdram, enemy.id(EnemySlot::Main));
    if (enemy.running(EnemySlot::Second) != 0)
      call::resume_scripts_with_id(rdram, enemy.id(EnemySlot::Second));
    return false;
  });
}

// Shared by every outcome but victory, which makes the same three calls itself because its
// standing animation goes in between.
void release(guest::Rdram rdram) {
  call::player_end_input_lock(rdram);
  call::partner_action_unlock(rdram);
  call::screen_overlay_set_front(rdram, 255, -1.0f);
}

// The last act of each outcome. It comes after resume_all, so the enemies' own scripts are resumed
// before those of the group.
void return_to_neutral(guest::Rdram rdram) {
  call::resume_scripts_in_group(rdram, 0x10);
  set_encounter_phase(rdram, kPhaseNeutral);
}

void blink_stayers(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  // The current enemy gets the countdown whatever its flags say; the loop below leaves out
  // disabled members and those that only exist when current.
  status.current_enemy_record().suspend_countdown() = kBlinkFrames;
  player_record(rdram).blink_timer() = kBlinkFrames;
  for_each_slot(status.current_encounter_record(), [&](int32_t, EnemyRecord enemy) {
    if ((enemy.flags() & (kEnemyDisabled | kEnemyOnlyWhenCurrent)) == 0) {
      enemy.suspend_countdown() = kBlinkFrames;
      player_record(rdram).blink_timer() = kBlinkFrames;
    }
  });
}

// Turns the countdown's parity into flags: 45 disables the NPC and makes the enemy inactive, 44
// undoes both. It does not lower the countdown itself, and at zero it leaves the flags as they
// are.
void blink_pass(guest::Rdram rdram) {
  for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
    if ((enemy.flags() & kEnemyDisabled) != 0)
      return false;
    const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
    if (enemy.suspend_countdown() != 0) {
      if ((enemy.suspend_countdown() & 1) != 0) {
        npc.flags() |= kNpcDisabled;
        enemy.flags() |= kEnemyInactive;
      } else {
        npc.flags() &= ~kNpcDisabled;
        enemy.flags() &= ~kEnemyInactive;
      }
    }
    return false;
  });
}

// Held buttons count, not just new presses, and the stick has no dead zone: any value but zero is
// input.
bool any_input(guest::Rdram rdram) {
  const GameStatusRecord game = game_status(rdram);
  return game.buttons_held(0) != 0 || game.stick_x(0) != 0 || game.stick_y(0) != 0;
}
bool stick_moved(guest::Rdram rdram) {
  const GameStatusRecord game = game_status(rdram);
  return game.stick_x(0) != 0 || game.stick_y(0) != 0;
}

// Step 0: the common clean-up once the battle is over; then the outcome's first step.
bool leave_battle(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const PlayerRecord player = player_record(rdram);
  if (status.battle_done() == 0)
    return false;
  // Cleared at once so that this clean-up runs a single time for each finished battle.
  status.battle_done() = 0;
  player.blink_timer() = 0;
  status.no_skip() = 0;
  call::status_bar_hide_now(rdram);
  for (int32_t i = 0; i < 4; ++i) {
    status.modifier_kind(i) = 0;
    status.modifier_value(i) = 0;
  }
  if (data::battle_music_started(rdram) == 1)
    call::music_restore_previous_song(rdram);
  // A starting step of 1 makes the first fade_step subtract 5. It also lets draw_post_battle_fade
  // draw, as that does nothing while the step is 0.
  status.fade_step() = 1;
  // In the victory steps this is a marker rather than a timer: start_victory_scripts sets it to 1
  // when a member has its own after-battle script.
  status.countdown() = 0;
  data::ability_touch_battle(rdram) = 0;
  player.flags() &= ~0x40000u;
  // The contact kind must be read before it is cleared just below; from here on only
  // ability_touch_battle remembers this kind of contact.
  if (status.contact_kind() == kContactAbilityTouch)
    data::ability_touch_battle(rdram) = 1;
  status.contact_kind() = 0;
  if (data::battle_skipped_flag(rdram) == 0)
    call::partner_post_battle(rdram);
  data::skip_post_battle_pose(rdram) = 0;
  // A set sub flag makes the later steps leave the player's animation alone, and the action is not
  // reset here either. Otherwise the action goes to 0 unless the contact kind, the player's flags
  // or actions 33 and 29 forbid it.
  if (partner_action(rdram).ability_sub_flag() != 0) {
    data::skip_post_battle_pose(rdram) = 1;
  } else if (data::ability_touch_battle(rdram) == 0 && (player.flags() & 0x6) == 0 && player.action_state() != 33 &&
             player.action_state() != 29) {
    call::player_change_action(rdram, 0);
  }
  // Indexed by battle outcome, so the order matters: 0 is victory, 1 goes to step 200, 2 to 100, 3
  // to 400 and 4 to 300. A larger outcome leaves the step unchanged.
  static constexpr uint32_t kOutcomeSteps[] = {kVictoryCoins, kOutcome1, kOutcome2, kOutcome3, kNeverFought};
  if (status.battle_outcome() < std::size(kOutcomeSteps))
    data::encounter_phase_substate(rdram) = kOutcomeSteps[status.battle_outcome()];
  return true;
}

bool victory_pose_allowed(guest::Rdram rdram) {
  return (encounter_status(rdram).flags() & kNoVictoryPose) == 0 && data::skip_post_battle_pose(rdram) == 0;
}

// The step after an outcome's first: the fade runs out, then the next step.
void fade_then_next(guest::Rdram rdram) {
  if (!fade_step(encounter_status(rdram)))
    data::encounter_phase_substate(rdram) += 1;
}

// The after-battle script of every member (the enemy's own or the default), once the
// coins have dropped; the victory pose when no enemy has a script of its own.
void start_victory_scripts(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord current = status.current_enemy_record();
  // The same two conditions under which kVictoryCoins launched the coin script, so the id polled
  // here belongs to this victory. The fade already advances during the coins, and kVictoryFade
  // only finishes what is left.
  if (status.coin_triple() != 0 && call::count_enemy_coin_drops(rdram, current) != 0) {
    fade_step(status);
    if (call::is_script_id_live(rdram, data::coin_drop_script_id(rdram)) != 0)
      return;
  }
  for_each_current_member(rdram, [&](int32_t, EnemyRecord enemy) {
    const guest::addr_t own = enemy.source(EnemySlot::AfterBattle);
    const ScriptInstance script = call::launch_script_in_group(rdram, own != 0 ? own : data::kDefaultAfterBattleScript,
                                                               kEnemyScriptPriority, 0, 0);
    if (own != 0)
      status.countdown() = 1;
    // The id is what after_battle_scripts_running polls later; the owner fields tie the script to
    // its enemy record and NPC.
    enemy.running(EnemySlot::AfterBattle) = script.address();
    enemy.id(EnemySlot::AfterBattle) = script.scriptId();
    script.ownerActorId() = static_cast<int32_t>(enemy.address());
    script.groupMask() = 0;
    script.ownerNpcId() = enemy.npc_id();
  });
  // With no script of its own in the encounter, the pose can start now. If there is one, countdown
  // is 1 and remove_beaten_enemies plays the pose after the scripts have ended.
  if (victory_pose_allowed(rdram) && status.countdown() == 0 && data::ability_touch_battle(rdram) == 0)
    call::player_set_anim(rdram, kAnimVictory);
  data::encounter_phase_substate(rdram) = kVictoryFade;
}

// Once the after-battle scripts ended: the beaten enemies marked defeated and removed.
void remove_beaten_enemies(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  if (after_battle_scripts_running(rdram))
    return;
  if (victory_pose_allowed(rdram) && status.countdown() == 1)
    call::player_set_anim(rdram, kAnimVictory);
  const EncounterRecord encounter = status.current_encounter_record();
  for (int32_t i = 0; i < slot_count(encounter); ++i) {
    const EnemyRecord enemy = encounter.enemy_at(i);
    // This flag spares an enemy from removal as well as from the defeat flag. Passive and
    // never-defeated enemies further down lose only the flag and are still removed.
    if (!enemy || (enemy.flags() & kEnemyNotMarkedDefeated) != 0)
      continue;
    if ((enemy.flags() & kEnemyOnlyWhenCurrent) != 0 && enemy.address() != status.current_enemy())
      continue;
    // The flag number is the encounter's base plus the slot, so a base of 8 and slot 2 give 10.
    // Empty slots still count, and moving an enemy to another slot changes its flag.
    if ((enemy.flags() & (kEnemyPassive | kEnemyNeverDefeated)) == 0)
      call::defeat_flag_set_twin(rdram, status.room_index(), encounter.defeat_base() + i);
    call::remove_enemy(rdram, enemy);
  }
  // From here fade_visible counts frames of waiting. Only a pose played after an enemy's own
  // script gets 30; otherwise kVictoryWait lets the field resume on its first call.
  status.fade_visible() = victory_pose_allowed(rdram) && status.countdown() == 1 ? 30 : 0;
  data::encounter_phase_substate(rdram) = kVictoryWait;
}

// Victory: the coin drop, the after-battle scripts, the fade, the beaten enemies removed
// and marked defeated, then a wait before the field resumes.
void victory_step(guest::Rdram rdram, uint32_t step) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord current = status.current_enemy_record();
  switch (step) {
    case kVictoryCoins:
      if (status.coin_triple() != 0) {
        if (call::count_enemy_coin_drops(rdram, current) != 0) {
          const ScriptInstance script = call::launch_script(rdram, data::kCoinDropScript, kEnemyScriptPriority, 0);
          data::coin_drop_script(rdram) = script.address();
          script.groupMask() = 0;
          data::coin_drop_script_id(rdram) = script.scriptId();
        } else {
          // Counted only when coin_triple is set and yet the enemy drops nothing; with coin_triple
          // at zero neither branch runs.
          player_stats(rdram).coinless_victories() += 1;
          player_stats(rdram).coinless_victory_word() = 0;
        }
      }
      data::encounter_phase_substate(rdram) = kVictoryScripts;
      break;
    case kVictoryScripts:
      start_victory_scripts(rdram);
      break;
    case kVictoryFade:
      if (!fade_step(status))
        data::encounter_phase_substate(rdram) = kVictoryRemove;
      break;
    case kVictoryRemove:
      remove_beaten_enemies(rdram);
      break;
    case kVictoryWait:
      // Moving the stick zeroes the wait, and the field then resumes in this same call. Buttons do
      // not shorten it.
      if ((status.flags() & kStickKeepsVictoryWait) == 0 && stick_moved(rdram))
        status.fade_visible() = 0;
      if (status.fade_visible() != 0) {
        status.fade_visible() -= 1;
        break;
      }
      resume_all(rdram);
      status.grace_countdown() = 15;
      call::player_end_input_lock(rdram);
      call::partner_action_unlock(rdram);
      if (data::skip_post_battle_pose(rdram) == 0)
        call::player_set_anim(rdram, kAnimStand);
      call::screen_overlay_set_front(rdram, 255, -1.0f);
      return_to_neutral(rdram);
      break;
    default:
      break;
  }
}

// Outcome 1: the player hurt, the after-battle scripts, then a short wait any input ends.
void outcome1_step(guest::Rdram rdram, uint32_t step) {
  const EncounterStatusRecord status = encounter_status(rdram);
  switch (step) {
    case kOutcome1:
      call::player_set_anim(rdram, kAnimHurt);
      start_after_battle_scripts(rdram, false);
      data::encounter_phase_substate(rdram) = kOutcome1 + 1;
      break;
    case kOutcome1 + 1:
      fade_then_next(rdram);
      break;
    case kOutcome1 + 2:
      // The enemies' other scripts and the player's controls stay held until the last after-battle
      // script has ended.
      if (after_battle_scripts_running(rdram))
        break;
      resume_all(rdram);
      release(rdram);
      // The controls are already released, but the phase stays active for up to 15 more frames.
      // Input ends it early, and so does not have to wait for the count.
      status.fade_visible() = 15;
      data::encounter_phase_substate(rdram) = kOutcome1 + 3;
      break;
    case kOutcome1 + 3:
      if (status.fade_visible() == 0) {
        return_to_neutral(rdram);
        break;
      }
      status.fade_visible() -= 1;
      if (any_input(rdram))
        return_to_neutral(rdram);
      break;
    default:
      break;
  }
}

// Outcome 2: the after-battle scripts, the stayers blinking with the outcome's script,
// then a wait any input ends.
void outcome2_step(guest::Rdram rdram, uint32_t step) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord current = status.current_enemy_record();
  switch (step) {
    case kOutcome2:
      start_after_battle_scripts(rdram, true);
      data::encounter_phase_substate(rdram) = kOutcome2 + 1;
      break;
    case kOutcome2 + 1:
      fade_then_next(rdram);
      break;
    case kOutcome2 + 2:
      if (after_battle_scripts_running(rdram))
        break;
      resume_all(rdram);
      if ((current.flags() & kEnemyNoBlinkNoCoins) == 0)
        blink_stayers(rdram);
      // This reuses the current enemy's after-battle slot, so it must come after the check above
      // has found no script still running.
      if ((status.flags() & kNoOutcome2Script) == 0)
        start_enemy_script(rdram, current, EnemySlot::AfterBattle, data::kOutcome2Script);
      status.grace_countdown() = kBlinkFrames;
      // Set even when blink_stayers was skipped, so the player blinks whether or not the enemies
      // do.
      player_record(rdram).blink_timer() = kBlinkFrames;
      release(rdram);
      status.fade_visible() = data::skip_post_battle_pose(rdram) != 0 ? 0 : 15;
      data::encounter_phase_substate(rdram) = kOutcome2 + 3;
      break;
    case kOutcome2 + 3:
      if (status.fade_visible() != 0) {
        status.fade_visible() -= 1;
        if (!any_input(rdram))
          break;
      }
      // The player stands up only if the outcome 2 animation is still showing; an animation that
      // has replaced it is left alone.
      if (data::skip_post_battle_pose(rdram) == 0 && player_record(rdram).anim_id() == kAnimOutcome2)
        call::player_set_anim(rdram, kAnimStand);
      return_to_neutral(rdram);
      break;
    default:
      break;
  }
}

// Outcome 3: the after-battle scripts, then the stayers blink and the field resumes.
void outcome3_step(guest::Rdram rdram, uint32_t step) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord current = status.current_enemy_record();
  switch (step) {
    case kOutcome3:
      start_after_battle_scripts(rdram, false);
      data::encounter_phase_substate(rdram) = kOutcome3 + 1;
      break;
    case kOutcome3 + 1:
      fade_then_next(rdram);
      break;
    case kOutcome3 + 2:
      if (after_battle_scripts_running(rdram))
        break;
      resume_all(rdram);
      // Only the enemies' blinking depends on this flag. The grace countdown below is set either
      // way, and unlike outcome 2 there is no wait before the phase ends.
      if ((current.flags() & kEnemyNotMarkedDefeated) == 0)
        blink_stayers(rdram);
      status.grace_countdown() = kBlinkFrames;
      release(rdram);
      return_to_neutral(rdram);
      break;
    default:
      break;
  }
}

// Never fought: the field resumes at once.
void never_fought_step(guest::Rdram rdram, uint32_t) {
  resume_all(rdram);
  release(rdram);
  return_to_neutral(rdram);
}

// The steps of each outcome, by the range of their numbers.
struct OutcomeSteps {
  uint32_t first;
  uint32_t last;
  void (*run)(guest::Rdram rdram, uint32_t step);
};
// The ranges must not overlap, since the caller tries each entry. Numbers 5 to 9 fall within the
// victory range but match no case there and do nothing.
constexpr OutcomeSteps kOutcomeStepRanges[] = {
    {kVictoryFade, kVictoryScripts, victory_step}, {kOutcome1, kOutcome1 + 3, outcome1_step},
    {kOutcome2, kOutcome2 + 3, outcome2_step},     {kNeverFought, kNeverFought, never_fought_step},
    {kOutcome3, kOutcome3 + 2, outcome3_step},
};

}  // namespace

void update_encounters_post_battle(guest::Rdram rdram) {
  // Read once, so a step that changes the number takes effect on the next call and one call runs
  // at most one outcome step.
  const uint32_t step = data::encounter_phase_substate(rdram);
  if (step == kWait) {
    if (!leave_battle(rdram))
      return;
    // The nested call sees a step other than kWait, so it goes no deeper. Returning afterwards
    // keeps blink_pass from running twice in a frame.
    if (data::encounter_phase_substate(rdram) != kWait) {
      call::update_encounters_post_battle(rdram);  // the outcome's first step runs in the same frame
      return;
    }
  }
  for (const OutcomeSteps& outcome : kOutcomeStepRanges) {
    if (step >= outcome.first && step <= outcome.last)
      outcome.run(rdram, step);
  }
  // Runs after the step, so enemies given a countdown by blink_stayers start blinking in the same
  // call.
  blink_pass(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80041F10, update_encounters_post_battle)

void draw_post_battle_fade(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  if (status.fade_step() == 0)
    return;
  // The remaining fade amount is the overlay's opacity over black, so the screen clears as
  // fade_step brings it down to 0.
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(status.fade_amount()));
  call::screen_overlay_set_rgb(rdram, 0, 0, 0, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004304c, draw_post_battle_fade)

}  // namespace game
