// The coin refund on item use, one shared source of the battle item overlays.

#include "battle_shared_1/coin_refund.h"

#include "battle_actors/battle_utilities.h"
#include "battle_actors/player_resource_natives.h"
#include "battle_core/battle_actor.h"
#include "battle_core/battle_record.h"
#include "boot_core/camera.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_states/enemy_drops.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "player_data/item_table.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kCoinSpawnKind = 23;
constexpr int32_t kFirstDelay = 1, kDelayStep = 3;
constexpr float kDirectionStep = 30.0f;
constexpr int32_t kBaseWait = 30, kWaitPerCoin = 3;
constexpr int32_t kHudDx = 36, kHudDy = -63;

// The player's actor and the price of the item in use, and whether a refund is due.
struct Refund {
  BattleActor actor;
  int32_t price;
  bool due;
};

Refund refund_due(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor actor(rdram, battle.player_actor());
  const int32_t price = item_record(rdram, battle.selected_item()).coin_value();
  const bool due = call::actor_side_has_ability(rdram, actor, kAbilityItemCoinBonus) != 0 && price > 0;
  return {actor, price, due};
}

}  // namespace

int32_t GiveItemRefund(guest::Rdram rdram, const ItemRefundCopy& copy, ScriptInstance script, bool) {
  const Refund refund = refund_due(rdram);
  const BattleActor actor = refund.actor;
  const float top = static_cast<float>(actor.size_y().get()) + actor.position().y();
  int32_t wait = 0;
  if (refund.due) {
    // Three quarters of the price, rounded up.
    const int32_t coins = guest::divide<int32_t>(refund.price * 75 + 99, 100).quotient;
    float direction = 0.0f;
    for (int32_t k = 0; k < coins; ++k) {
      call::make_item_entity(rdram, kCoinItem, actor.position().x(), top, actor.position().z(), kCoinSpawnKind,
                             kFirstDelay + kDelayStep * k, guest::trunc_w(direction), 0);
      direction += kDirectionStep;
      call::player_coins_add(rdram, 1);
    }
    wait = kWaitPerCoin * coins + kBaseWait;
    guest::Frame frame(rdram);
    const guest::addr_t screen_x = frame.bytes(4), screen_y = frame.bytes(4), depth = frame.bytes(4);
    call::project_to_screen(rdram, current_camera_id(rdram), actor.position().x(), actor.position().y(),
                            actor.position().z(), screen_x, screen_y, depth);
    const int32_t id = call::hud_element_alloc(rdram, kCoinBonusIconScript);
    guest::store<int32_t>(rdram, copy.hud_id, id);
    call::hud_element_set_screen_pos(rdram, id, guest::load<int32_t>(rdram, screen_x) + kHudDx,
                                     guest::load<int32_t>(rdram, screen_y) + kHudDy);
  }
  script.localWords(0) = wait;
  return kScriptDoneGoOn;
}

int32_t RemoveItemRefundHud(guest::Rdram rdram, const ItemRefundCopy& copy, ScriptInstance, bool) {
  if (refund_due(rdram).due)
    call::hud_element_destroy(rdram, guest::load<int32_t>(rdram, copy.hud_id));
  return kScriptDoneGoOn;
}

}  // namespace game
