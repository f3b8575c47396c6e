// Battle state 27: the player has fallen. The player's status ends, the action script plays
// the defeat (with the partner's turn script beside it) and, when the player carries the
// revival item, the revival; a revival that resumes the battle leaves this state behind,
// otherwise the battle is lost.

#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"
#include "game_data/encounter_records.h"

namespace game {

namespace defeat {

using battle_state_steps::fade_out_music;
using battle_state_steps::launch_actor_script;
using battle_state_steps::partner_actor;
using battle_state_steps::player_actor;
using battle_state_steps::script_id_live;
using battle_state_steps::show_status_turns;

// Both cues go to the same player action script in the same slot; the cue is what tells the defeat
// launch from the revival launch.
constexpr int8_t kCueDefeat = 4, kCueRevival = 8;
constexpr int8_t kStatusWithEffect = 7;
constexpr int32_t kStatusEffectEndSound = 0xE7;
constexpr int32_t kRevivalItem = 149;
constexpr uint8_t kOutcomeLost = 1;

// With no main status the function returns at once, which leaves the status 13 fields as they are
// too. The kind is compared with 7 before it is cleared, because only that kind has a sound and an
// effect object to end.
void end_player_status(guest::Rdram rdram, BattleActor player) {
  if (player.status_key() == 0)
    return;
  if (player.status_key() == kStatusWithEffect) {
    call::sound_start(rdram, kStatusEffectEndSound);
    // The effect is not deleted here, only asked to end through its flag. The stored address is
    // then zeroed, so the player no longer refers to an object that is on its way out.
    if (player.status_7_effect() != 0)
      EffectObject(rdram, player.status_7_effect()).flags() |= kEffectEndRequest;
    player.status_7_effect() = 0;
  }
  player.status_key() = 0;
  player.status_turns() = 0;
  call::status_icon_end_group_a(rdram, player.status_icons());
  player.status_key_13() = 0;
  player.status_turns_13() = 0;
  show_status_turns(rdram, player, 0);
}

// Substate 0. Resets the marks and the hold counter, ends the status, and only then launches the
// scripts.
void begin(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram);
  battle.flags1() &= ~BattleRecord::kRevived;
  // player_script_or_hold waits for this counter to reach zero, so a leftover count would stall
  // the defeat.
  battle.hold_counter() = 0;
  battle.flags2() &= ~BattleRecord::kTurnMarks;
  end_player_status(rdram, player);
  call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_PLAYER_POINT_266);
  call::btl_cam_set_target_actor(rdram, actor_id::kPlayer);
  launch_actor_script(rdram, player, BattleActor::kTurnSlot, data::btl_player_action_script, kCueDefeat,
                      actor_id::kPlayer);
  // The partner's script is started but not waited for; the later steps watch only the player's
  // turn slot and the hold counter.
  if (const BattleActor partner = partner_actor(rdram); !partner.is_null())
    launch_actor_script(rdram, partner, BattleActor::kTurnSlot, partner.script_source(BattleActor::kTurnSlot),
                        actor_id::kPartner);
  data::battle_substate(rdram) = 1;
}

// True while either the player's turn script is alive or the hold counter is nonzero; both must be
// over before the defeat moves on.
bool player_script_or_hold(guest::Rdram rdram) {
  return script_id_live(rdram, player_actor(rdram).script_id(BattleActor::kTurnSlot)) ||
         battle_record(rdram).hold_counter() != 0;
}

void after_defeat_script(guest::Rdram rdram) {
  if (player_script_or_hold(rdram))
    return;
  // A negative result means the item was not found, while position 0 still counts as found.
  // Without the item, substate 10 ends the battle.
  if (call::player_locate_item(rdram, kRevivalItem) < 0) {
    data::battle_substate(rdram) = 10;
    return;
  }
  // Reuses the turn slot that the defeat script has just left, so substate 2 can wait with the
  // same test as substate 1.
  launch_actor_script(rdram, player_actor(rdram), BattleActor::kTurnSlot, data::btl_player_action_script, kCueRevival,
                      actor_id::kPlayer);
  data::battle_substate(rdram) = 2;
}

}  // namespace defeat

void btl_state_update_defeat(guest::Rdram rdram) {
  switch (data::battle_substate(rdram)) {
    case 0:
      defeat::begin(rdram);
      break;
    case 1:
      defeat::after_defeat_script(rdram);
      break;
    case 2:
      // The item is not looked up a second time: if this state is still running when the revival
      // script and the hold are over, the battle goes to its lost ending.
      if (!defeat::player_script_or_hold(rdram))
        data::battle_substate(rdram) = 10;
      break;
    default:
      break;
  }
  // Read again after the switch, so a step that has just stored 10 ends the battle in the same
  // update. Otherwise the function returns and the next update continues from the stored substate.
  if (data::battle_substate(rdram) != 10)
    return;
  encounter_status(rdram).battle_outcome() = defeat::kOutcomeLost;
  battle_state_steps::fade_out_music(rdram);
  call::btl_enter_state(rdram, kBattleStateEndBattle);
}
GUEST_FUNCTION(kBattleSection, 0x80245440, btl_state_update_defeat)

void btl_state_draw_defeat(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x802456B0, btl_state_draw_defeat)

}  // namespace game
