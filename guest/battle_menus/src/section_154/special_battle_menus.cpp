// The special battle's two menu states, one family: the player's (15) and the partner's
// (16). Before the wheel both let the player and the partner trade places on two arcs in
// depth, over four moving frames, when the battle asks for it. The wheel offers the one
// special move; choosing it stores the move and enters the target choice, which comes
// back at sub-state 4 on cancel and runs sub-state 5 once on confirm.

#include <bit>
#include <cstdint>

#include "battle_menus/battle_menu_counters.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/menu_availability.h"
#include "battle_menus/special_battle_menus.h"
#include "battle_menus/strategies_submenu.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "calls/boot_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/move_table.h"

namespace game {

namespace special_menus {

// The usual path is kEnter, then kSwap or kBuildWheel, then kChoosing and kHiding; kResume and
// kPopupWait lead back to kChoosing. 3, 6 and 7 have no step and do nothing in run(). kSubstates
// is the bound run() tests, so a new step numbered 12 or more needs it raised.
enum Substate : uint32_t {
  kEnter = 0,
  kChoosing = 1,
  kHiding = 2,
  kResume = 4,
  kFinish = 5,
  kPopup = 8,
  kPopupWait = 9,
  kSwap = 10,
  kBuildWheel = 11,
  kSubstates = 12,
};

// What tells the two menus apart.
struct Member {
  // choose() sets waiting_anim on this actor each frame the wheel is up, and chosen_anim over it
  // on the frame a choice is taken.
  int32_t actor;  // the animated actor, part 0
  int32_t waiting_anim, chosen_anim;
  // When set, kEnter looks at the player's status even though the menu is the partner's, and goes
  // to kBlockedState instead of opening.
  bool checks_player;
  // Both are stored in the battle record by hide(): move as the selected move, value as the
  // selected item.
  int16_t move, value;
  // The three words are the icon when enabled, the icon when disabled and the message, so the
  // player uses words 0 to 2 and the partner 3 to 5.
  int32_t words;  // the first of its three option words
  int32_t (*may_switch)(guest::Rdram);
};
int32_t player_switch(guest::Rdram rdram) { return call::btl_quenby_menu_can_switch(rdram); }
int32_t partner_switch(guest::Rdram rdram) { return call::btl_sparkit_menu_can_switch(rdram); }
constexpr Member kPlayerMember{actor_id::kPlayer, 0xC0009, 0xA0002, false, 129, 10, 0, player_switch};
constexpr Member kPartnerMember{actor_id::kPartner, 0x200001, 0x200008, true, 130, 0, 3, partner_switch};

constexpr uint32_t kSwapPlaces = 0x100000;       // flags1: the two trade places before the wheel
constexpr uint16_t kSpecialMoveAllowed = 0x100;  // of the command permission bits
constexpr int32_t kCameraPreset = 2, kCameraFrames = 10;
constexpr int32_t kBlockedState = 22, kTargetState = 17;
// Tied to kSwapStep: four steps of 90 degrees make one full turn, so the landing call works with
// angle 360 and both actors end facing yaw 0. Change one and the other must follow.
constexpr int16_t kSwapFrames = 4;
constexpr float kSwapArc = 16.0f, kSwapStep = 90.0f;
constexpr int32_t kChoiceDelay = 8, kSwitchDelay = 4;
constexpr int8_t kActionSpecialMove = 8;
constexpr int32_t kOptionKind = 8, kDisabledError = 72;
constexpr int32_t kPopupMessage = 80, kPopupTime = 60;

// Three separate status fields are tested; any one of them is enough to block, and the first
// blocks for keys 3 to 8 inclusive.
bool player_blocked(BattleActor player) {
  const int8_t key = player.status_key();
  return (key >= 3 && key <= 8) || player.status_key_12() == 12 || player.status_key_13() == 13;
}

BattleActor player_of(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }
BattleActor partner_of(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).partner_actor()); }

// The player's motion record serves both actors during the swap: its position holds the player's
// old home, where the partner goes, and its goal holds the partner's old home, where the player
// goes. Its heading is not a direction here but the arc's angle, starting at 0.
void prepare_swap(guest::Rdram rdram) {
  const BattleActor player = player_of(rdram), partner = partner_of(rdram);
  ActorMotion motion = player.motion();
  motion.position().x() = player.home().x();
  motion.position().z() = player.home().z();
  if (!partner.is_null()) {
    motion.goal().x() = partner.home().x();
    motion.goal().z() = partner.home().z();
  }
  motion.move_time() = kSwapFrames;
  motion.heading() = 0.0f;
}

// Takes degrees and turns them into radians with a factor just under 2 pi, fixed by its bits.
// Angle 0 gives 0, 90 gives about 16 and 270 about -16.
float arc_offset(guest::Rdram rdram, float angle) {
  const float turn = std::bit_cast<float>(0x40C90FD0u);
  return kSwapArc * call::sine_radians(rdram, angle * turn / 360.0f);
}

// One frame of the swap; true on its last frame, when both stand on their new homes.
bool swap_step(guest::Rdram rdram) {
  const BattleActor player = player_of(rdram), partner = partner_of(rdram);
  ActorMotion motion = player.motion();
  const int16_t t = motion.move_time();
  // Each frame covers 1/t of the distance left, which gives even steps: from x 0 to 40 with t 4,
  // 3, 2, 1 the player stands at 10, 20, 30, 40. At t 0 the division is skipped.
  if (t != 0) {
    const float frames = static_cast<float>(t);
    player.position().x() += (motion.goal().x() - player.position().x()) / frames;
    player.position().z() += (motion.goal().z() - player.position().z()) / frames;
    if (!partner.is_null()) {
      partner.position().x() += (motion.position().x() - partner.position().x()) / frames;
      partner.position().z() += (motion.position().z() - partner.position().z()) / frames;
    }
  }
  // The player's offset is subtracted and the partner's added, so they pass on opposite sides in
  // z. The offset goes into the real position, so the next frame's step starts from it: with both
  // homes at z 0, the player's -16 at 90 degrees is halved to -8 on the frame after.
  const float angle = motion.heading();
  player.position().z() -= arc_offset(rdram, angle);
  player.yaw() = call::wrap_angle_360(rdram, -angle);
  if (!partner.is_null()) {
    partner.position().z() += arc_offset(rdram, angle);
    partner.yaw() = call::wrap_angle_360(rdram, -angle);
  }
  motion.heading() = angle + kSwapStep;
  if (t != 0) {
    motion.move_time() = static_cast<int16_t>(t - 1);
    return false;
  }
  // The fifth call drops what the arc left in z by setting the exact end points. The homes change
  // only now, and the partner's comes from the copy in the motion record, so overwriting the
  // player's home first loses nothing.
  player.position().x() = motion.goal().x();
  player.position().z() = motion.goal().z();
  player.home().x() = player.position().x();
  player.home().z() = player.position().z();
  if (!partner.is_null()) {
    partner.position().x() = motion.position().x();
    partner.position().z() = motion.position().z();
    partner.home().x() = partner.position().x();
    partner.home().z() = partner.position().z();
  }
  // Without this the next kEnter would make the two trade places again.
  battle_record(rdram).flags1() &= ~kSwapPlaces;
  return true;
}

void build_wheel(guest::Rdram rdram, const Member& member) {
  BattleRecord battle = battle_record(rdram);
  battle.flags1() |= BattleRecord::kEnemyHpBarsShown;
  const BattleActor player = player_of(rdram), partner = partner_of(rdram);
  player.flags() = (player.flags() & ~BattleActor::kStatusAnims) | BattleActor::kStatusShown;
  if (!partner.is_null())
    partner.flags() |= BattleActor::kStatusAnims | BattleActor::kStatusShown;
  // Stays 0 until hide() stores the member's move.
  battle.selected_move() = 0;
  data::main_menu_option_kind(rdram, 0) = kOptionKind;
  data::main_menu_option_enabled(rdram, 0) = 1;
  data::main_menu_option_error(rdram, 0) = 0;
  data::main_menu_option_icon(rdram, 0) = data::special_menu_option_words(rdram, member.words);
  data::main_menu_option_msg(rdram, 0) = data::special_menu_option_words(rdram, member.words + 2);
  // A forbidden move stays on the wheel as its one option, but with the disabled icon and an error
  // number; the enabled values written above are overwritten.
  if ((static_cast<uint16_t>(battle.control_half()) & kSpecialMoveAllowed) == 0) {
    data::main_menu_option_enabled(rdram, 0) = 0;
    data::main_menu_option_icon(rdram, 0) = data::special_menu_option_words(rdram, member.words + 1);
    data::main_menu_option_error(rdram, 0) = kDisabledError;
  }
  data::main_menu_switch_shown(rdram) = member.may_switch(rdram) != 0 ? 1 : 0;
  data::main_menu_option_count(rdram) = 1;
  data::main_menu_owner(rdram) = 0;
  data::main_menu_initial_option(rdram) = 0;
  data::main_menu_turn_base(rdram) = 2;
  call::btl_command_wheel_begin(rdram);
  data::battle_menu_choice_delay(rdram) = kChoiceDelay;
  data::battle_substate(rdram) = kChoosing;
}

void choose(guest::Rdram rdram, const Member& member) {
  call::change_actor_part_anim(rdram, member.actor, 0, member.waiting_anim);
  // The wheel is updated before the delay is tested, so it keeps running while choices are
  // ignored. With a delay of 8, eight calls count down and drop whatever was chosen; the ninth is
  // the first that can accept.
  const int32_t chosen = call::btl_command_wheel_update(rdram);
  if (data::battle_menu_choice_delay(rdram) != 0) {
    data::battle_menu_choice_delay(rdram) -= 1;
    return;
  }
  // The choice counts from 1, so 1 reads option 0 below; zero and negative results mean nothing
  // was chosen. The upper bound keeps the index inside the wheel's options.
  if (chosen <= 0 || chosen > kWheelOptions)
    return;
  call::change_actor_part_anim(rdram, member.actor, 0, member.chosen_anim);
  // The wheel command chosen last, in the byte the celebration choice shares.
  battle_record(rdram).celebration_choice() =
      static_cast<int8_t>(data::main_menu_option_kind(rdram, chosen - 1) & 0xFF);
  call::btl_command_wheel_conceal(rdram);
  data::battle_menu_choice_delay(rdram) = kChoiceDelay;
  data::battle_menu_switch_delay(rdram) = kSwitchDelay;
  data::battle_substate(rdram) = kHiding;
}

// Waits for the wheel to report after being concealed, and only then fills the battle record. All
// of it, including the sub-states to come back to, is stored before the target state is entered.
void hide(guest::Rdram rdram, const Member& member) {
  if (call::btl_command_wheel_update(rdram) == 0)
    return;
  BattleRecord battle = battle_record(rdram);
  battle.menu_resume_substate() = kResume;
  battle.menu_free_substate() = kFinish;
  battle.action_kind() = kActionSpecialMove;
  battle.selected_move() = member.move;
  battle.selected_item() = member.value;
  battle.targeting_flags() = move_table(rdram, member.move).targeting_flags();
  call::btl_enter_state(rdram, kTargetState);
}

// `again` is the typed call of the state's own update, which the resumed wheel runs twice.
template <class Again>
void run(guest::Rdram rdram, const Member& member, const Again& again) {
  // As an unsigned value a negative sub-state becomes very large, so the single comparison rejects
  // it too.
  const uint32_t substate = static_cast<uint32_t>(data::battle_substate(rdram));
  if (substate >= kSubstates)
    return;
  switch (substate) {
    case kEnter:
      if (member.checks_player && player_blocked(player_of(rdram))) {
        call::btl_enter_state(rdram, kBlockedState);
        return;
      }
      call::btl_cam_use_preset_unless_locked(rdram, kCameraPreset);
      call::btl_cam_start_move(rdram, kCameraFrames);
      if (battle_record(rdram).flags1() & kSwapPlaces) {
        prepare_swap(rdram);
        data::battle_substate(rdram) = kSwap;
      } else {
        data::battle_substate(rdram) = kBuildWheel;
      }
      break;
    case kChoosing:
      choose(rdram, member);
      break;
    case kHiding:
      hide(rdram, member);
      break;
    case kResume:
      call::btl_command_wheel_reopen(rdram);
      // Must be set before the two calls below: each reads the sub-state afresh and goes to
      // choose(), whereas kResume left in place would reopen the wheel and call itself without
      // end. Each call also takes one off a choice delay that is still running.
      data::battle_substate(rdram) = kChoosing;
      again(rdram);
      again(rdram);
      break;
    case kFinish:
      call::btl_command_wheel_free(rdram);
      break;
    case kPopup:
      call::btl_open_message_popup_with_value(rdram, kPopupMessage, kPopupTime, 0);
      data::strats_menu_input_disabled(rdram) = 1;
      data::battle_substate(rdram) = kPopupWait;
      break;
    case kPopupWait:
      if (call::btl_message_popup_is_shown(rdram) == 0) {
        data::strats_menu_input_disabled(rdram) = 0;
        // Input is taken again at once after the popup, with no countdown.
        data::battle_menu_choice_delay(rdram) = 0;
        data::battle_substate(rdram) = kChoosing;
      }
      break;
    case kSwap:
      // The wheel is built in the same call that lands the swap, so kBuildWheel is used only when
      // no swap was asked for.
      if (swap_step(rdram))
        build_wheel(rdram, member);
      break;
    case kBuildWheel:
      build_wheel(rdram, member);
      break;
    default:
      break;
  }
}

// The wheel is drawn for sub-states 1 to 5 only, so not during the swap or while the popup steps
// run.
void draw(guest::Rdram rdram) {
  const int32_t substate = data::battle_substate(rdram);
  if (substate >= static_cast<int32_t>(kChoosing) && substate <= static_cast<int32_t>(kFinish))
    call::btl_main_menu_draw(rdram);
}

}  // namespace special_menus

void btl_state_update_quenby_menu(guest::Rdram rdram) {
  special_menus::run(rdram, special_menus::kPlayerMember, call::btl_state_update_quenby_menu);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A9B44, btl_state_update_quenby_menu)

void btl_state_update_sparkit_menu(guest::Rdram rdram) {
  special_menus::run(rdram, special_menus::kPartnerMember, call::btl_state_update_sparkit_menu);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802AA0B8, btl_state_update_sparkit_menu)

void btl_state_draw_quenby_menu(guest::Rdram rdram) { special_menus::draw(rdram); }
GUEST_FUNCTION(kBattleMenuSection, 0x802AA05C, btl_state_draw_quenby_menu)

void btl_state_draw_sparkit_menu(guest::Rdram rdram) { special_menus::draw(rdram); }
GUEST_FUNCTION(kBattleMenuSection, 0x802AA640, btl_state_draw_sparkit_menu)

}  // namespace game
