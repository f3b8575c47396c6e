// Battle state 32: a battle that ends in the field fades out, runs the stage's post-battle
// script, removes its actors, hands its results to the encounter record and goes back to
// the field, or after a defeat that ends the game to the battle code's defeat map, where the
// player arrives with its HP and FP restored.

#include <cstdio>

#include "battle_core/battle_camera.h"
#include "battle_core/battle_core.h"
#include "battle_end_steps.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_defeat.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/camera.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "guest/frame.h"

namespace game {

namespace end_battle {

// A real defeat has chosen its map; the game's own mode for it (6) has no functions here,
// so the end of the battle hands the player to the map change, which takes it there, and
// the player arrives with its HP and FP restored: with the defeat's HP of 0 the next battle
// would be lost at its first turn.
constexpr int16_t kEndBattleMode = 9, kDefeatMapMode = 6, kMapChangeMode = 5;
constexpr int32_t kRestoreFully = -1;  // to the most HP or FP
constexpr int8_t kTurnBonusCoins = 4;
constexpr uint8_t kStartsBlack = 2;  // the game status's +0x74: the fade starts opaque
constexpr int32_t kOverlayFade = 0, kOverlayDefeat = 7;
constexpr int16_t kDefeatCameraRise = 256;  // of the look height a frame

void clean_up(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const EncounterStatusRecord encounter = encounter_status(rdram);
  battle_end::remove_scripts_and_actors(rdram);
  if (battle.turn_bonus_kind() == kTurnBonusCoins) {
    encounter.coin_triple() = 1;
    battle.turn_bonus_kind() = 0;
  }
  encounter.coin_bonus() = battle.coin_bonus();
  if ((battle.flags2() & BattleRecord::kBonusItemEarned) != 0)
    encounter.bonus_item() = 1;
  call::purge_battle_effects(rdram);
  call::windows_select_group(rdram, 0);
  if ((battle.flags2() & BattleRecord::kSpecialMode) != 0)
    call::status_bar_resume(rdram);
  const bool defeat = battle_lost_for_good(rdram);
  call::btl_enter_state(rdram, 0);
  data::battle_state_drawn(rdram) = data::battle_state(rdram);
  if (!defeat) {
    call::set_encounter_battle_done(rdram, 1);
    call::switch_game_mode(rdram, kEndBattleMode);
    return;
  }
  const GameStatusRecord status = game_status(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t indices = frame.bytes(4);
  guest::store<int16_t>(rdram, indices, status.area());
  guest::store<int16_t>(rdram, indices + 2, status.room());
  call::find_map_indices_by_name(rdram, data::kBtlDefeatMapName, indices, indices + 2);
  status.area() = guest::load<int16_t>(rdram, indices);
  status.room() = guest::load<int16_t>(rdram, indices + 2);
  status.entry() = 0;
  call::player_restore_hp(rdram, kRestoreFully);
  call::player_restore_fp(rdram, kRestoreFully);
  std::fprintf(stderr,
               "[WARN] game mode %d, which follows a lost battle, has no functions; the player's HP and FP are "
               "restored, and the end of the battle and the map change (game modes %d and %d) take the player to "
               "the defeat's map\n",
               kDefeatMapMode, kEndBattleMode, kMapChangeMode);
  call::switch_game_mode(rdram, kEndBattleMode);
}

}  // namespace end_battle

void btl_state_update_end_battle(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  switch (data::battle_substate(rdram)) {
    case 0:
      data::btl_fade_amount(rdram) = game_status(rdram).saved_flag_74() == end_battle::kStartsBlack ? 255 : 0;
      if (battle_lost_for_good(rdram)) {
        call::btl_cam_unlock(rdram);
        call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_HOLD);
        call::screen_overlay_set_rgb(rdram, 0, 0, 0, 0);
        call::screen_overlay_set_point(rdram, 0, 0, 160, 120);
      }
      data::battle_substate(rdram) = 1;
      return;
    case 1:
      if (data::btl_fade_amount(rdram) == 255) {
        data::battle_substate(rdram) = 2;
        return;
      }
      data::btl_fade_amount(rdram) += battle.fade_step();
      if (data::btl_fade_amount(rdram) >= 256)
        data::btl_fade_amount(rdram) = 255;
      return;
    case 2:
      battle_end::start_post_battle_script(rdram);
      return;
    case 3:
      if (battle_end::post_battle_script_runs(rdram))
        return;
      data::battle_substate(rdram) = 4;
      end_battle::clean_up(rdram);
      return;
    case 4:
      end_battle::clean_up(rdram);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80244A50, btl_state_update_end_battle)

// The fade stays on the screen; after a defeat that ends the game it is the defeat's own
// overlay and the camera rises while it darkens.
void btl_state_draw_end_battle(guest::Rdram rdram) {
  int32_t type = end_battle::kOverlayFade;
  if (battle_lost_for_good(rdram)) {
    type = end_battle::kOverlayDefeat;
    cameras(rdram, data::current_camera_id(rdram)).setting(kCamSettingLookHeight) += end_battle::kDefeatCameraRise;
  }
  call::screen_overlay_set_front(rdram, type, static_cast<float>(data::btl_fade_amount(rdram)));
}
GUEST_FUNCTION(kBattleSection, 0x80244D90, btl_state_draw_end_battle)

}  // namespace game
