// Battle state 14, the partner's menu, up to the point where a list takes over: the
// partner and the player trade places over five frames, the wheel is built with the
// partner's two or three commands, the switch button hands the turn to the player, and a
// command the lists do not handle commits the special move and goes to the target choice.

#include <bit>
#include <cstdint>

#include "battle_actors/move_lists.h"
#include "battle_menus/battle_menu_counters.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/menu_availability.h"
#include "battle_menus/partner_menu_state.h"
#include "battle_menus/strategies_submenu.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/game_status.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "partner_menu_steps.h"

namespace game {

namespace partner_menu {

// Runs one battle menu as a state machine driven by a sub-state kept in guest memory: a call does
// the work of the present sub-state and stores the next. Entry leads through the swap, or past it
// when the actors have already traded places, to the build and then to wheel input. From there
// control goes to a list, to the special move, to a refusal popup or to another battle state. The
// battle record carries the remembered command and the pending action between calls, and two delay
// counters hold back early input. Drawing reads the same sub-state and changes nothing in it.
enum Substate : int32_t {
  kEnter = 0,
  kWheelShown = 2,
  kWheelInput = 3,
  kCommitSpecial = 4,
  kWheelBack = 5,
  kResume = 6,
  kFree = 7,
  kRefusedPopup = 8,
  kRefusedWait = 9,
  kSwap = 301,
  kBuild = 302,
};
// Commands (the option's kind) and the first sub-state of their lists.
enum Command : int32_t {
  kItems = 2,
  kChangePartner = 5,
  kAbilities = 6,
  kStrategies = 7,
  kSpecialList = 8,
  kThirdCommand = 11
};
struct ListEntry {
  int32_t kind, substate;
};
// Pairs a command with the sub-state its list starts in. A kind with no entry here, such as
// kThirdCommand, takes the special move path in wheel_input.
constexpr ListEntry kLists[] = {
    {kAbilities, 10}, {kStrategies, 200}, {kSpecialList, 60}, {kItems, 40}, {kChangePartner, 50}};

constexpr uint32_t kActorsSwapped = 0x100000;   // flags1
constexpr uint32_t kSwitchBlocked = 0x2000000;  // flags1
constexpr uint32_t kButtonSwitch = 0x2000, kButtonCancel = 0x4000;
constexpr uint32_t kActorMenuFlags = BattleActor::kStatusAnims | BattleActor::kStatusShown;
constexpr uint16_t kAllowStrategies = 0x80, kAllowAbilities = 0x40, kAllowThird = 0x800;
constexpr int32_t kThirdCommandAbility = 53;
constexpr int32_t kDisabledError = 72;
constexpr int32_t kChoiceDelay = 8, kSwitchDelay = 4;
// The count is stored before the first step and a last step runs at zero, so 4 gives five steps.
constexpr int16_t kSwapFrames = 4;
constexpr float kSwapArc = 16.0f, kSwapStep = 90.0f;
constexpr int32_t kSoundSwitch = 15, kSoundRefused = 541;
constexpr int32_t kNoPartnerTurnState = 9, kSwitchToPlayerState = 10, kTargetState = 17;
constexpr int8_t kActionSpecialMove = 8;
constexpr int16_t kSpecialMove = 119;
constexpr int32_t kPopupPlayerMayAct = 80, kPopupPlayerCannot = 81, kPopupTime = 60;
constexpr int32_t kCameraPreset = 2;

BattleActor player_of(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }
BattleActor partner_of(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).partner_actor()); }
// An index outside the icon and animation tables falls back to row 0, so callers can use the
// result without a range test of their own.
int32_t current_partner(guest::Rdram rdram) {
  const int32_t p = player_stats(rdram).current_partner();
  return p >= 0 && p < kPartnerMenuRows ? p : 0;
}
uint16_t permissions(guest::Rdram rdram) { return static_cast<uint16_t>(battle_record(rdram).control_half()); }

// Runs two steps of the new sub-state within the present call. This re-enters the update function
// from inside wheel_input, so the caller must return at once and leave the sub-state alone: by
// then it belongs to the list.
void switch_now(guest::Rdram rdram, int32_t substate) {
  data::battle_substate(rdram) = substate;
  call::btl_state_update_partner_menu(rdram);
  call::btl_state_update_partner_menu(rdram);
}

void enter(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // Clears the pending action before anything can return, so a choice left from an earlier turn
  // does not survive into this one.
  battle.action_kind() = -1;
  battle.selected_move() = 0;
  battle.attack_flags() = 0;
  if (call::btl_menu_partner_may_act(rdram) == 0) {
    call::btl_enter_state(rdram, kNoPartnerTurnState);
    return;
  }
  call::btl_cam_use_preset_unless_locked(rdram, kCameraPreset);
  battle.flags1() |= BattleRecord::kEnemyHpBarsShown;
  const BattleActor player = player_of(rdram), partner = partner_of(rdram);
  player.flags() &= ~kActorMenuFlags;
  partner.flags() &= ~kActorMenuFlags;
  // The flag outlives a visit to this menu, so coming back with the actors already in place goes
  // straight to the build instead of swapping them again.
  if (battle.flags1() & kActorsSwapped) {
    data::battle_substate(rdram) = kBuild;
    return;
  }
  // The partner's motion record serves both actors during the swap: position holds the player's
  // destination, goal holds the partner's, and heading holds the arc angle in degrees. Both
  // destinations are copied from the homes now, because the last step overwrites the homes.
  ActorMotion motion = partner.motion();
  motion.position().x() = partner.home().x();
  motion.position().z() = partner.home().z();
  motion.goal().x() = player.home().x();
  motion.goal().z() = player.home().z();
  motion.move_time() = kSwapFrames;
  motion.heading() = 0.0f;
  data::battle_substate(rdram) = kSwap;
}

// Turns degrees into radians with a float just under two pi, then scales the sine by 16. Angles of
// 0, 180 and 360 give about 0, while 90 gives 16 and 270 gives -16.
float arc_offset(guest::Rdram rdram, float angle) {
  return kSwapArc * call::sine_radians(rdram, angle * std::bit_cast<float>(0x40C90FD0u) / 360.0f);
}

void swap_step(guest::Rdram rdram) {
  const BattleActor player = player_of(rdram), partner = partner_of(rdram);
  ActorMotion motion = partner.motion();
  const int16_t n = motion.move_time();
  // Dividing the distance still left by the steps still left gives even movement: 100 units with n
  // at 4 moves 25, then 75 / 3 moves 25 again. It also absorbs the arc offset added to z by the
  // step before. At n = 0 the division must be skipped.
  if (n != 0) {
    const float frames = static_cast<float>(n);
    partner.position().x() += (motion.goal().x() - partner.position().x()) / frames;
    partner.position().z() += (motion.goal().z() - partner.position().z()) / frames;
    player.position().x() += (motion.position().x() - player.position().x()) / frames;
    player.position().z() += (motion.position().z() - player.position().z()) / frames;
  }
  const float angle = motion.heading();
  // The two actors get opposite offsets, so they pass on different sides of each other, and both
  // turn by the same angle. The five steps use 0, 90, 180, 270 and 360 degrees, one full turn.
  partner.position().z() += arc_offset(rdram, angle);
  partner.yaw() = call::wrap_angle_360(rdram, -angle);
  player.position().z() -= arc_offset(rdram, angle);
  player.yaw() = call::wrap_angle_360(rdram, -angle);
  motion.heading() = angle + kSwapStep;
  if (n != 0) {
    motion.move_time() = static_cast<int16_t>(n - 1);
    return;
  }
  // Exact destinations replace the summed positions, which removes rounding and what is left of
  // the arc. The homes then take these values, so each actor's home is now the other's former one.
  partner.position().x() = motion.goal().x();
  partner.position().z() = motion.goal().z();
  player.position().x() = motion.position().x();
  player.position().z() = motion.position().z();
  for (const BattleActor& actor : {partner, player}) {
    actor.home().x() = actor.position().x();
    actor.home().z() = actor.position().z();
  }
  data::battle_substate(rdram) = kBuild;
  battle_record(rdram).flags1() |= kActorsSwapped;
}

// A refused option stays on the wheel with its title, but gets the disabled icon and error 72 in
// place of 0.
void set_option(guest::Rdram rdram, int32_t option, int32_t kind, uint32_t icon, uint32_t icon_disabled, bool allowed) {
  data::main_menu_option_kind(rdram, option) = kind;
  data::main_menu_option_enabled(rdram, option) = allowed ? 1 : 0;
  data::main_menu_option_error(rdram, option) = allowed ? 0 : kDisabledError;
  data::main_menu_option_icon(rdram, option) = allowed ? icon : icon_disabled;
  data::main_menu_option_msg(rdram, option) = data::battle_menu_option_titles(rdram, kind);
}

// Fills the option slots in a fixed order, strategies at 0, abilities at 1 and the third command
// at 2, and picks the opening slot from the remembered command. The options must be complete
// before the wheel begins.
void build(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_of(rdram), partner = partner_of(rdram);
  partner.flags() = (partner.flags() | BattleActor::kStatusShown) & ~BattleActor::kStatusAnims;
  player.flags() |= kActorMenuFlags;
  call::btl_count_usable_items(rdram);
  call::btl_compute_partner_swap_state(rdram);
  // The command chosen last, where the wheel opens; none yet means the abilities.
  if (static_cast<int8_t>(battle.slot_bytes_b(0)) < 0)
    battle.slot_bytes_b(0) = kAbilities;
  call::btl_list_partner_moves(rdram);
  call::btl_compute_partner_swap_state(rdram);
  const int8_t remembered = static_cast<int8_t>(battle.slot_bytes_b(0));
  const uint16_t allowed = permissions(rdram);
  // Slot 1 stays the opening slot when the remembered command is not on the wheel, for instance
  // when the third command was remembered but is not offered this time.
  int32_t initial = 1;
  set_option(rdram, 0, kStrategies, data::partner_menu_strategy_icons(rdram, 0),
             data::partner_menu_strategy_icons(rdram, 1), (allowed & kAllowStrategies) != 0);
  if (remembered == kStrategies)
    initial = 0;
  const PartnerMenuIconRow row = partner_menu_icon_rows(rdram, current_partner(rdram));
  // Abilities need both a move state of at least 1 and the permission bit; failing either one
  // greys the option.
  set_option(rdram, 1, kAbilities, row.wheel_icon(), row.wheel_icon_disabled(),
             battle.partner_move_state() >= 1 && (allowed & kAllowAbilities) != 0);
  if (remembered == kAbilities)
    initial = 1;
  int32_t count = 2;
  if (player_stats(rdram).star_power_bars() != 0 && call::is_ability_active(rdram, kThirdCommandAbility) != 0) {
    set_option(rdram, 2, kThirdCommand, data::partner_menu_third_icons(rdram, 0),
               data::partner_menu_third_icons(rdram, 1), (allowed & kAllowThird) != 0);
    count = 3;
    if (remembered == kThirdCommand)
      initial = 2;
  }
  data::main_menu_option_count(rdram) = count;
  data::main_menu_owner(rdram) = 1;
  data::main_menu_initial_option(rdram) = initial;
  // The base runs opposite to the slot: opening on slot 0 gives 2, slot 1 gives 1 and slot 2 gives
  // 0.
  data::main_menu_turn_base(rdram) = 2 - initial;
  data::main_menu_switch_shown(rdram) = call::btl_menu_player_may_act(rdram) != 0 ? 1 : 0;
  call::btl_command_wheel_begin(rdram);
  data::battle_menu_choice_delay(rdram) = kChoiceDelay;
  data::battle_menu_switch_delay(rdram) = 0;
  data::battle_substate(rdram) = kWheelShown;
}

// Gives -1 for a slot outside the wheel. Stored as a byte in the remembered command, that reads
// back as negative, which build treats as nothing remembered.
int32_t option_kind(guest::Rdram rdram, int32_t option) {
  if (option < 0 || option >= kWheelOptions)
    return -1;
  return static_cast<int8_t>(data::main_menu_option_kind(rdram, option) & 0xFF);
}

void wheel_input(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // The wheel is updated before the delays are tested, so it advances even on calls whose result
  // is dropped. A nonzero result is the chosen slot plus one.
  const int32_t chosen = call::btl_command_wheel_update(rdram);
  // The two delays are separate. While the switch delay runs, the button is ignored but control
  // still reaches the choice test below; while the choice delay runs, the switch button still
  // works.
  if (data::battle_menu_switch_delay(rdram) != 0) {
    data::battle_menu_switch_delay(rdram) -= 1;
  } else if ((battle.flags1() & kSwitchBlocked) == 0 && (game_status(rdram).buttons_pressed(0) & kButtonSwitch)) {
    if (call::btl_menu_player_may_act(rdram) != 0) {
      call::sound_start(rdram, kSoundSwitch);
      // Remembers the option under the cursor, base plus offset, so the menu can open there again.
      // It is read before the wheel is freed.
      battle.slot_bytes_b(0) =
          static_cast<uint8_t>(option_kind(rdram, data::main_menu_base_option(rdram) + data::main_menu_offset(rdram)));
      call::btl_command_wheel_free(rdram);
      call::btl_enter_state(rdram, kSwitchToPlayerState);
    } else {
      call::sound_start(rdram, kSoundRefused);
      data::battle_substate(rdram) = kRefusedPopup;
    }
    return;
  }
  if (data::battle_menu_choice_delay(rdram) != 0) {
    data::battle_menu_choice_delay(rdram) -= 1;
    return;
  }
  if (chosen == 0)
    return;
  call::change_actor_part_anim(rdram, actor_id::kPartner, 0,
                               static_cast<int32_t>(data::partner_menu_chosen_anims(rdram, current_partner(rdram))));
  const int32_t kind = option_kind(rdram, chosen - 1);
  battle.menu_strategy() = static_cast<uint8_t>(kind);
  battle.slot_bytes_b(0) = static_cast<uint8_t>(kind);
  for (const ListEntry& list : kLists)
    if (list.kind == kind) {
      switch_now(rdram, list.substate);
      return;
    }
  // Records where this menu can be picked up after the target state: sub-state 6 brings the wheel
  // back, 7 frees it. The wheel is concealed here, not freed, so that both remain possible.
  battle.menu_resume_substate() = kResume;
  battle.menu_free_substate() = kFree;
  call::btl_command_wheel_conceal(rdram);
  data::battle_substate(rdram) = kCommitSpecial;
}

void commit_special(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // Here the update result is a wait: zero keeps this sub-state, and nonzero commits the move.
  // Cancel counts only while the result is still zero, so on a call with both, the commit wins.
  const int32_t chosen = call::btl_command_wheel_update(rdram);
  if ((battle.buttons_pressed() & kButtonCancel) && chosen == 0) {
    call::btl_command_wheel_restore(rdram);
    data::battle_substate(rdram) = kWheelBack;
    return;
  }
  if (chosen == 0)
    return;
  battle.action_kind() = kActionSpecialMove;
  battle.selected_move() = kSpecialMove;
  battle.selected_item() = 0;
  battle.targeting_flags() = move_table(rdram, kSpecialMove).targeting_flags();
  call::btl_enter_state(rdram, kTargetState);
}

}  // namespace partner_menu

void btl_state_update_partner_menu(guest::Rdram rdram) {
  using namespace partner_menu;
  // The swap runs ahead of the switch so that its last step, which sets kBuild, is followed by the
  // build in the same call. On the earlier steps the sub-state is still 301 and goes to the
  // default case.
  if (data::battle_substate(rdram) == kSwap)
    swap_step(rdram);
  switch (data::battle_substate(rdram)) {
    case kEnter:
      enter(rdram);
      // Entry with the actors already swapped builds the wheel in this same call, without losing a
      // frame.
      if (data::battle_substate(rdram) == kBuild)
        build(rdram);
      break;
    case kBuild:
      build(rdram);
      break;
    case kWheelShown:
      // Sets the wheel animation once and moves on to input at once. Paths that return to the
      // wheel pass through here, which replaces the animation set when a command was chosen.
      call::change_actor_part_anim(rdram, actor_id::kPartner, 0,
                                   static_cast<int32_t>(data::partner_menu_wheel_anims(rdram, current_partner(rdram))));
      data::battle_substate(rdram) = Substate::kWheelInput;
      wheel_input(rdram);
      break;
    case Substate::kWheelInput:
      wheel_input(rdram);
      break;
    case kCommitSpecial:
      commit_special(rdram);
      break;
    case kWheelBack:
      // Waits for the wheel to finish coming back, then sets both delays again so that input is
      // held off briefly: 8 for a choice, 4 for the switch button.
      if (call::btl_command_wheel_update(rdram) != 0) {
        data::battle_menu_choice_delay(rdram) = kChoiceDelay;
        data::battle_menu_switch_delay(rdram) = kSwitchDelay;
        data::battle_substate(rdram) = kWheelShown;
      }
      break;
    case kResume:
      call::btl_command_wheel_restore(rdram);
      data::battle_substate(rdram) = kWheelBack;
      break;
    // Leaves the sub-state at 7, so moving on from here is up to the code that selected it.
    case kFree:
      call::btl_command_wheel_free(rdram);
      break;
    case kRefusedPopup:
      // The player's ability to act is asked again here, one call after the refusal, and decides
      // between messages 80 and 81.
      call::btl_open_message_popup_with_value(
          rdram, call::btl_menu_player_may_act(rdram) != 0 ? kPopupPlayerMayAct : kPopupPlayerCannot, kPopupTime, 0);
      data::strats_menu_input_disabled(rdram) = 1;
      data::battle_substate(rdram) = kRefusedWait;
      break;
    case kRefusedWait:
      // Menu input stays disabled until the popup is gone. Afterwards a choice is accepted at
      // once, while the switch button waits out a delay of 4.
      if (call::btl_message_popup_is_shown(rdram) == 0) {
        data::battle_menu_switch_delay(rdram) = kSwitchDelay;
        data::battle_menu_choice_delay(rdram) = 0;
        data::strats_menu_input_disabled(rdram) = 0;
        data::battle_substate(rdram) = kWheelShown;
      }
      break;
    default:
      run_list(rdram, data::battle_substate(rdram));
      break;
  }
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A81C8, btl_state_update_partner_menu)

void btl_state_draw_partner_menu(guest::Rdram rdram) {
  struct Range {
    int32_t first, last;
  };
  // Both ends of a range are included. Sub-states 7 to 9 and the swap and build steps at 301 and
  // 302 lie outside, so the wheel is not drawn from here during them. A list sub-state that should
  // show the wheel needs to fall in one of these ranges.
  constexpr Range kWheelShownIn[] = {{2, 6}, {10, 14}, {20, 24}, {30, 34}, {40, 44}, {51, 54}, {61, 65}, {200, 205}};
  const int32_t substate = data::battle_substate(rdram);
  for (const Range& range : kWheelShownIn)
    if (substate >= range.first && substate <= range.last) {
      call::btl_main_menu_draw(rdram);
      return;
    }
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A9AE8, btl_state_draw_partner_menu)

}  // namespace game
