#include "battle_core/battle_core.h"
#include "battle_core/battle_launch.h"
#include "battle_core/battle_record.h"
#include "boot_core/game_status.h"
#include "game_states/encounter_records.h"
#include "guest/frame.h"
#include "script_interpreter/script_instance.h"

namespace game {

namespace {

// The routines of other systems, at their guest addresses.
constexpr guest::addr_t kBtlCamUnlock = 0x8024E600;
constexpr guest::addr_t kBtlCamUsePresetUnlessLocked = 0x8024E40C;
constexpr guest::addr_t kScreenOverlaySetRgb = 0x80137E10;
constexpr guest::addr_t kScreenOverlaySetPoint = 0x80137E4C;
constexpr guest::addr_t kLaunchScript = 0x802C33E0;
constexpr guest::addr_t kIsScriptIdLive = 0x802C4164;
constexpr guest::addr_t kTerminateAllScripts = 0x802C4114;
constexpr guest::addr_t kBtlDeleteActor = 0x80240BBC;
constexpr guest::addr_t kBtlDeletePlayerActor = 0x80240D68;
constexpr guest::addr_t kPurgeBattleEffects = 0x8005A4E0;
constexpr guest::addr_t kWindowsSelectGroup = 0x80147EC4;
constexpr guest::addr_t kStatusBarResume = 0x800E9B30;
constexpr guest::addr_t kSetEncounterBattleDone = 0x8003E514;
constexpr guest::addr_t kFindMapIndicesByName = 0x8005ABF8;
constexpr guest::addr_t kSwitchGameMode = 0x800334F0;

constexpr int32_t kCameraHold = 1;
constexpr int32_t kPostBattlePriority = 10;
constexpr int16_t kFieldMode = 9, kDefeatMapMode = 6;
constexpr uint8_t kOutcomeDefeat = 1;
constexpr int8_t kTurnBonusCoins = 4;

bool real_defeat(guest::Rdram rdram) {
  return encounter_status(rdram).battle_outcome() == kOutcomeDefeat &&
         (battle_record(rdram).flags1() & BattleRecord::kDefeatIsNotOver) == 0;
}

// The stage's post-battle script: from the stage entry when the battle has one, else from
// the formation's stage.
guest::addr_t post_battle_script(guest::Rdram rdram) {
  const guest::addr_t stage_entry = current_battle_stage_entry(rdram);
  const guest::addr_t stage = stage_entry != 0
                                  ? guest::load<uint32_t>(rdram, stage_entry + 4)
                                  : guest::load<uint32_t>(rdram, current_battle_formation_entry(rdram) + 0x0C);
  return guest::load<uint32_t>(rdram, stage + 0x10);
}

void clean_up(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const EncounterStatusRecord encounter = encounter_status(rdram);
  guest::call<void>(rdram, kTerminateAllScripts);
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    if (const guest::addr_t enemy = battle.enemy_actors(i); enemy != 0)
      guest::call<void>(rdram, kBtlDeleteActor, enemy);
  if (const guest::addr_t partner = battle.partner_actor(); partner != 0)
    guest::call<void>(rdram, kBtlDeleteActor, partner);
  guest::call<void>(rdram, kBtlDeletePlayerActor, battle.player_actor().get());
  if (battle.turn_bonus_kind() == kTurnBonusCoins) {
    encounter.coin_triple() = 1;
    battle.turn_bonus_kind() = 0;
  }
  encounter.coin_bonus() = battle.coin_bonus();
  if ((battle.flags2() & BattleRecord::kBonusItemEarned) != 0)
    encounter.bonus_item() = 1;
  guest::call<void>(rdram, kPurgeBattleEffects);
  guest::call<void>(rdram, kWindowsSelectGroup, 0);
  if ((battle.flags2() & BattleRecord::kSpecialMode) != 0)
    guest::call<void>(rdram, kStatusBarResume);
  const bool defeat = real_defeat(rdram);
  btl_enter_state(rdram, 0);
  battle_state_drawn(rdram) = battle_state(rdram);
  if (!defeat) {
    guest::call<void>(rdram, kSetEncounterBattleDone, static_cast<uint8_t>(1));
    guest::call<void>(rdram, kSwitchGameMode, kFieldMode);
    return;
  }
  const GameStatusRecord status = game_status(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t indices = frame.bytes(4);
  guest::store<int16_t>(rdram, indices, status.area());
  guest::store<int16_t>(rdram, indices + 2, status.room());
  guest::call<int32_t>(rdram, kFindMapIndicesByName, kBtlDefeatMapName, indices, indices + 2);
  status.area() = guest::load<int16_t>(rdram, indices);
  status.room() = guest::load<int16_t>(rdram, indices + 2);
  status.entry() = 0;
  guest::call<void>(rdram, kSwitchGameMode, kDefeatMapMode);
}

}  // namespace

void btl_state_update_end_battle(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  switch (battle_substate(rdram)) {
    case 0:
      btl_fade_amount(rdram) = game_status(rdram).saved_flag_74() == 2 ? 255 : 0;
      if (real_defeat(rdram)) {
        guest::call<void>(rdram, kBtlCamUnlock);
        guest::call<void>(rdram, kBtlCamUsePresetUnlessLocked, kCameraHold);
        guest::call<void>(rdram, kScreenOverlaySetRgb, 0, 0, 0, 0);
        guest::call<void>(rdram, kScreenOverlaySetPoint, 0, 0, 160, 120);
      }
      battle_substate(rdram) = 1;
      return;
    case 1:
      if (btl_fade_amount(rdram) == 255) {
        battle_substate(rdram) = 2;
        return;
      }
      btl_fade_amount(rdram) += battle.fade_step();
      if (btl_fade_amount(rdram) >= 256)
        btl_fade_amount(rdram) = 255;
      return;
    case 2: {
      btl_fade_amount(rdram) = 255;
      battle.flags1() &= ~BattleRecord::kActorsLive;
      const guest::addr_t script = post_battle_script(rdram);
      if (script == 0) {
        battle_substate(rdram) = 4;
        return;
      }
      const auto instance = guest::call<guest::addr_t>(rdram, kLaunchScript, script, kPostBattlePriority, 0);
      battle.running_script() = instance;
      battle.running_script_id() = ScriptInstance(rdram, instance).scriptId();
      battle_substate(rdram) = 3;
      return;
    }
    case 3:
      if (guest::call<int32_t>(rdram, kIsScriptIdLive, battle.running_script_id().get()) != 0)
        return;
      battle_substate(rdram) = 4;
      clean_up(rdram);
      return;
    case 4:
      clean_up(rdram);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80244A50, btl_state_update_end_battle)

}  // namespace game
