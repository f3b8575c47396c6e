/*
 * Lets battle scripts charge for a move, pay out an item's coin bonus, bring the player back after
 * going down, and add single points of hp or fp. The natives keep no state of their own: they read
 * and write the battle record, the player's stats and the calling script's local words. The
 * selected item in the battle record drives the coin bonus, so it has to be in place before the
 * bonus is granted and stay the same until the icon is removed. Additions to hp and fp share one
 * capped helper.
 */
#include "battle_actors/player_resource_natives.h"

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/battle_actors.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/camera.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"
#include "game_states/enemy_drops.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace player_resource_natives {

// Places in the calling script's local words where the natives leave their results, so a script
// has to read the same places.
constexpr int32_t kBonusLocal = 0, kGainLocal = 3;
constexpr int32_t kCoinSpawnKind = 0x17;
constexpr int32_t kBonusIconDx = 36, kBonusIconDy = -63;

// A byte plus an amount, kept as a byte and held at the maximum.
int8_t capped_add(int8_t value, int32_t amount, int8_t maximum) {
  // The sum is cut to a byte before it is compared, so value plus amount has to fit in 127 for the
  // cap to work. With value 8, amount 10 and maximum 15 the sum 18 becomes 15. There is no lower
  // limit.
  const int8_t sum = static_cast<int8_t>(value + amount);
  return maximum < sum ? maximum : sum;
}

BattleActor player_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }

}  // namespace player_resource_natives

int32_t item_coin_bonus_value(guest::Rdram rdram) {
  // The value comes from the item selected at the time of the call, so two calls agree only while
  // the selection and the player's ability stay the same.
  const int32_t value = item_record(rdram, battle_record(rdram).selected_item()).coin_value().get();
  if (call::actor_side_has_ability(rdram, player_resource_natives::player_actor(rdram), kAbilityItemCoinBonus) == 0)
    return 0;
  // A negative table value counts as no bonus, which lets callers test for more than zero.
  return value > 0 ? value : 0;
}

int32_t give_item_coin_bonus(guest::Rdram rdram, guest::addr_t icon_word) {
  using namespace player_resource_natives;
  // Returns 0 without touching icon_word when there is no bonus. Otherwise it spawns the coins,
  // stores the new icon's id through icon_word and returns a number that grows with the coin
  // count.
  const BattleActor player = player_actor(rdram);
  const float x = player.position().x(), y = player.position().y(), z = player.position().z();
  // Coins start at the top of the player's body, while the icon further down is projected from the
  // player's base position.
  const float top = y + static_cast<float>(player.size_y().get());
  const int32_t value = item_coin_bonus_value(rdram);
  if (value <= 0)
    return 0;
  // Three quarters of the value, rounded up.
  const int32_t coins = guest::divide<int32_t>(value * 75 + 99, 100).quotient;
  // A value of 5 gives (375 + 99) / 100 = 4 coins. Their two stepped arguments run 1, 4, 7, 10 and
  // 0, 30, 60, 90, so no two coins are made alike.
  for (int32_t i = 0; i < coins; ++i) {
    call::make_item_entity(rdram, kCoinItem, x, top, z, kCoinSpawnKind, 1 + 3 * i, guest::trunc_w(30.0 * i), 0);
    call::player_coins_add(rdram, 1);
  }
  // The projection writes its results through guest addresses, so the three words need room in
  // guest memory. The depth is required by the call but not used afterwards.
  guest::Frame frame(rdram);
  const guest::addr_t screen_x = frame.bytes(4), screen_y = frame.bytes(4), depth = frame.bytes(4);
  call::project_to_screen(rdram, data::current_camera_id(rdram), x, y, z, screen_x, screen_y, depth);
  const int32_t icon = call::hud_element_alloc(rdram, data::kCoinBonusIconScript);
  guest::store<int32_t>(rdram, icon_word, icon);
  call::hud_element_set_screen_pos(rdram, icon, guest::load<int32_t>(rdram, screen_x) + kBonusIconDx,
                                   guest::load<int32_t>(rdram, screen_y) + kBonusIconDy);
  // Four coins give 42, which the calling script finds in its local word.
  return 3 * coins + 30;
}

int32_t PayMoveAndSwapPlayerAnims(guest::Rdram rdram, ScriptInstance, bool) {
  call::deduct_move_fp_cost(rdram);
  battle_record(rdram).flags1() |= kBattleFlags1PaidMove;
  // The part gets the table that belongs to this animation before the animation itself is
  // requested.
  player_resource_natives::player_actor(rdram).first_part().anim_table() = data::kPlayerPaidMoveAnims;
  call::change_actor_part_anim(rdram, actor_id::kPlayer, 0, kPlayerPaidMoveAnim);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260B04, PayMoveAndSwapPlayerAnims)

int32_t GrantItemCoinBonus(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(player_resource_natives::kBonusLocal) =
      give_item_coin_bonus(rdram, data::btl_coin_bonus_icon.address);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260E90, GrantItemCoinBonus)

int32_t RemoveItemCoinBonusIcon(guest::Rdram rdram, ScriptInstance, bool) {
  // Repeats the test made when the bonus was granted, because the icon word is written only for a
  // positive bonus and otherwise names no icon from this grant.
  if (item_coin_bonus_value(rdram) > 0)
    call::hud_element_destroy(rdram, data::btl_coin_bonus_icon(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261064, RemoveItemCoinBonusIcon)

int32_t ConsumeReviveItem(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const int32_t gain = item_record(rdram, kReviveItem).hp_value().get();
  // The item's amount is added to the current hp and held at the maximum, while the script later
  // receives the full amount. An item worth 10 used at 0 of 8 hp sets 8 but reports 10.
  stats.hp() = player_resource_natives::capped_add(stats.hp(), gain, stats.max_hp());
  // Without a revival item held there is no slot to clear and the list stays as it is.
  const int32_t slot = call::player_locate_item(rdram, kReviveItem);
  if (slot >= 0) {
    // Zero marks the slot as empty, and compacting afterwards closes the gap in the list.
    stats.items(slot) = 0;
    call::player_item_list_compact(rdram);
  }
  script.localWords(player_resource_natives::kGainLocal) = gain;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802611E8, ConsumeReviveItem)

int32_t ResumeAfterRevive(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  // Danger marks and the danger flag are cleared first and then rebuilt from the restored hp, so
  // the revival item has to be consumed before this native runs.
  battle.danger_marks() = 0;
  data::battle_state(rdram) = data::battle_state_before_down(rdram).get();
  data::battle_substate(rdram) = data::battle_substate_before_down(rdram).get();
  battle.flags1() |= BattleRecord::kRevived;
  battle.flags2() &= ~BattleRecord::kPlayerInDanger;
  // In this mode the player stays out of danger whatever the hp, since the old marks are already
  // gone.
  if ((battle.flags2() & BattleRecord::kSpecialMode) != 0)
    return kScriptDoneGoOn;
  const int8_t hp = player_stats(rdram).hp();
  if (hp < 2 && call::is_ability_active(rdram, kAbilityDangerMark1) != 0) {
    battle.flags2() |= BattleRecord::kPlayerInDanger;
    battle.danger_marks() |= 1;
  }
  // The second mark is skipped when the first was just set. With both abilities, 1 hp gives marks
  // 1 and 4 hp gives marks 2; with the second ability alone, 1 hp also gives marks 2.
  if (hp < 6 && call::is_ability_active(rdram, kAbilityDangerMark2) != 0 && (battle.danger_marks() & 1) == 0) {
    battle.flags2() |= BattleRecord::kPlayerInDanger;
    battle.danger_marks() |= 2;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026127C, ResumeAfterRevive)

int32_t SelectReviveItem(guest::Rdram rdram, ScriptInstance, bool) {
  battle_record(rdram).selected_item() = kReviveItem;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802613A8, SelectReviveItem)

int32_t AddOnePlayerHp(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.hp() = player_resource_natives::capped_add(stats.hp(), 1, stats.max_hp());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261D28, AddOnePlayerHp)

int32_t AddOnePlayerFp(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.fp() = player_resource_natives::capped_add(stats.fp(), 1, stats.max_fp());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261D60, AddOnePlayerFp)

}  // namespace game
