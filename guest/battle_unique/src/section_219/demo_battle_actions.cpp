// Battle area s219's demo battle actions: the selections its scripts make for the player
// and the partner, and the demo's end delay.

#include "battle_unique/s219_demo_battle.h"

#include "calls/battle_actors.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/encounter_records.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace demo_battle_actions {

// The selection the scripts make, as the battle menus leave it.
struct Selection {
  int8_t action_kind;
  int16_t move;
  int8_t order_position;  // which entry of the target order is taken
};
constexpr Selection kFirstTargetMove{1, 3, 0};
constexpr Selection kSecondTargetMove{0, 32, 1};
constexpr Selection kPartnerMove{6, 152, 0};
constexpr Selection kPlayerItem{2, 0, 0};
constexpr int16_t kDemoItem = 130;
constexpr int32_t kItemTargetsFlag = 0x8000;

// The actor's target list built from the targets' current places, then the target at
// `position` of its order taken as the chosen one.
void take_target(guest::Rdram rdram, BattleActor actor, int8_t position) {
  // The order and the targets read below come from the list built here, so this call has to come
  // first.
  call::build_target_list_current(rdram, actor);
  // The position goes through the order to reach an entry: if the order starts 2, 0, position 1
  // takes entry 0. It is not compared with the number of targets, so position 1 needs a list of at
  // least two.
  const int8_t entry = actor.target_order(position);
  // The cursor keeps the position in the order, not the entry number found through it.
  actor.target_cursor() = position;
  const TargetEntry target = actor.target(entry);
  actor.target_actor() = target.actor();
  actor.target_part() = static_cast<int8_t>(target.part_index());
}

// Fills the battle record first and builds the target list last, the same sequence as the partner
// and item selections. The move number also picks the move table row, so the targeting flags match
// the move.
void select_player_move(guest::Rdram rdram, const Selection& selection) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_kind() = selection.action_kind;
  battle.selected_move() = selection.move;
  // For a player's move the item field carries the encounter's strike kind, not an item from the
  // inventory.
  battle.selected_item() = encounter_status(rdram).strike_kind();
  battle.targeting_flags() = move_table(rdram, selection.move).targeting_flags();
  take_target(rdram, BattleActor(rdram, battle.player_actor()), selection.order_position);
}

}  // namespace demo_battle_actions

int32_t SetDemoBattleEndDelay(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  // The script's local is cut to 16 bits, so 65536 would be stored as 0.
  data::btl_demo_end_timer(rdram) = static_cast<uint16_t>(script.localWords(0));
  return kScriptDoneGoOn;
}
GUEST_COPY_FAMILY(kSetDemoBattleEndDelayCopies, SetDemoBattleEndDelay, 20)

int32_t SetPlayerMoveAndFirstTarget(guest::Rdram rdram, ScriptInstance, bool) {
  demo_battle_actions::select_player_move(rdram, demo_battle_actions::kFirstTargetMove);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS219AreaSection, 0x80218644, SetPlayerMoveAndFirstTarget)

int32_t SetPlayerMoveAndSecondTarget(guest::Rdram rdram, ScriptInstance, bool) {
  demo_battle_actions::select_player_move(rdram, demo_battle_actions::kSecondTargetMove);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS219AreaSection, 0x802186E0, SetPlayerMoveAndSecondTarget)

int32_t b_area_s219_SetPartnerDemoMove(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace demo_battle_actions;
  const BattleRecord battle = battle_record(rdram);
  battle.action_kind() = kPartnerMove.action_kind;
  // The battle record is shared with the player's selections, so the item field is zeroed to drop
  // what an earlier one left there.
  battle.selected_item() = 0;
  battle.selected_move() = kPartnerMove.move;
  battle.targeting_flags() = move_table(rdram, kPartnerMove.move).targeting_flags();
  // The list is built on the partner's own actor, so the player's chosen target is not touched by
  // these writes.
  take_target(rdram, BattleActor(rdram, battle.partner_actor()), kPartnerMove.order_position);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS219AreaSection, 0x80218770, b_area_s219_SetPartnerDemoMove)

int32_t b_area_s219_SetPlayerDemoItem(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace demo_battle_actions;
  const BattleRecord battle = battle_record(rdram);
  battle.action_kind() = kPlayerItem.action_kind;
  battle.selected_item() = kDemoItem;
  battle.selected_move() = kPlayerItem.move;
  battle.attack_flags() = 0;
  // The first inventory slot is overwritten, and what it held is not kept for putting back later.
  player_stats(rdram).items(0) = kDemoItem;
  // The item's own flags get 0x8000 added, a bit the move selections do not add themselves.
  battle.targeting_flags() = item_record(rdram, kDemoItem).targeting_flags() | kItemTargetsFlag;
  take_target(rdram, BattleActor(rdram, battle.player_actor()), kPlayerItem.order_position);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS219AreaSection, 0x802187F0, b_area_s219_SetPlayerDemoItem)

}  // namespace game
