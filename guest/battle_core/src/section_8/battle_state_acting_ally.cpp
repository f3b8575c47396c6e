#include "battle_actors/battle_outcome.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/target_lists.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"

namespace game {
namespace acting_ally_steps {

using namespace battle_state_steps;

// The battle menus' code, copied back into the range the move and item overlays share.
constexpr uint32_t kBattleMenuRomStart = 0x415D90, kBattleMenuRomEnd = 0x4219F0;

constexpr int8_t kNoGuard = 127;
constexpr uint32_t kActing = BattleActor::kStatusShown;
constexpr uint32_t kWaiting = BattleActor::kStatusShown | BattleActor::kStatusAnims;
constexpr uint32_t kEnemyMarks = BattleActor::kStatusShown | BattleActor::kTimedFlag;
constexpr int32_t kStatePrepareMenu = 12, kStatePlayerMenu = 13, kStatePartnerMenu = 14;
constexpr int32_t kResumedMenuStep = 70;

void reset_for_action(guest::Rdram rdram) {
  call::btl_clear_actor_turn_counters(rdram);
  BattleRecord battle = battle_record(rdram);
  battle.action_rating() = kNoGuard;
  battle.guard_result() = kNoGuard;
  battle.selected_move() = 0;
}

// Marks the allies, the acting one and the waiting one, and every enemy, for the menus.
void mark_for_menu(guest::Rdram rdram, uint32_t player_marks, uint32_t partner_marks) {
  player_actor(rdram).flags() |= player_marks;
  if (const BattleActor partner = partner_actor(rdram))
    partner.flags() |= partner_marks;
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    if (const BattleActor enemy = enemy_actor(rdram, slot))
      enemy.flags() |= kEnemyMarks;
}

}  // namespace acting_ally_steps

// The player is the acting ally.
void btl_state_update_switch_to_player(guest::Rdram rdram) {
  using namespace acting_ally_steps;
  if (data::battle_substate(rdram) != 0)
    return;
  BattleRecord battle = battle_record(rdram);
  battle.flags1() &= ~BattleRecord::kSecondControllerInput;
  reset_for_action(rdram);
  battle.flags1() |= BattleRecord::kRevived;
  mark_for_menu(rdram, kActing, kWaiting);
  call::btl_enter_state(rdram, kStatePrepareMenu);
}
GUEST_FUNCTION(kBattleSection, 0x80242AC8, btl_state_update_switch_to_player)

void btl_state_draw_switch_to_player(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80242BA8, btl_state_draw_switch_to_player)

// The partner is the acting ally; the state is entered only when there is one.
void btl_state_update_switch_to_partner(guest::Rdram rdram) {
  using namespace acting_ally_steps;
  if (data::battle_substate(rdram) != 0)
    return;
  reset_for_action(rdram);
  BattleRecord battle = battle_record(rdram);
  battle.flags1() |= BattleRecord::kSecondControllerInput;
  battle.flags1() |= BattleRecord::kRevived;
  mark_for_menu(rdram, kWaiting, kActing);
  call::btl_enter_state(rdram, kStatePrepareMenu);
}
GUEST_FUNCTION(kBattleSection, 0x80242F00, btl_state_update_switch_to_partner)

void btl_state_draw_switch_to_partner(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80242FD8, btl_state_draw_switch_to_partner)

// The menus' code comes back on every entry; then the acting ally's menu opens, the
// player's at its step 70 again when that is where it was left.
void btl_state_update_prepare_menu(guest::Rdram rdram) {
  using namespace acting_ally_steps;
  BattleRecord battle = battle_record(rdram);
  for (int32_t i = 1; i <= 7; ++i)
    battle.slot_bytes_a(i) = 0xFF;
  battle.slot_bytes_b(1) = 0xFF;
  battle.slot_bytes_b(6) = 0xFF;
  battle.slot_bytes_b(7) = 0xFF;
  call::load_rom_range(rdram, kBattleMenuRomStart, kBattleMenuRomEnd, data::kBattleOverlayArea);
  if (battle.flags1() & BattleRecord::kSecondControllerInput) {
    call::btl_enter_state(rdram, kStatePartnerMenu);
    return;
  }
  const bool resumed = data::battle_substate(rdram) == kResumedMenuStep;
  call::btl_enter_state(rdram, kStatePlayerMenu);
  if (resumed)
    data::battle_substate(rdram) = kResumedMenuStep;
}
GUEST_FUNCTION(kBattleSection, 0x80243918, btl_state_update_prepare_menu)

void btl_state_draw_prepare_menu(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x802439D0, btl_state_draw_prepare_menu)

}  // namespace game
