// Battle state 35: a demo battle plays out its remaining time, fades to black (or waits
// for the exit fade the battle update runs when the player cuts it short), runs the
// stage's post-battle script, removes everything the battle made and goes back to the
// field's game mode.

#include "battle_core/battle_states.h"
#include "battle_end_steps.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/game_status.h"

namespace game {

namespace end_demo_battle {

constexpr int16_t kNoExitFade = -1;
constexpr int32_t kFadeStep = 50;
constexpr int16_t kFieldMode = 9;
constexpr int8_t kCutShortScene = 18;  // the game status's demo scene after an exit fade

void fade_out(guest::Rdram rdram) {
  if (data::demo_battle_fade_level(rdram) != kNoExitFade) {
    if (data::demo_battle_fade_level(rdram) == 255)
      data::battle_substate(rdram) = 2;
    return;
  }
  if (data::btl_fade_amount(rdram) == 255) {
    data::battle_substate(rdram) = 2;
    return;
  }
  data::btl_fade_amount(rdram) += kFadeStep;
  if (data::btl_fade_amount(rdram) >= 256)
    data::btl_fade_amount(rdram) = 255;
}

void clean_up(guest::Rdram rdram) {
  battle_end::remove_scripts_and_actors(rdram);
  call::purge_battle_effects(rdram);
  call::windows_select_group(rdram, 0);
  if ((battle_record(rdram).flags2() & BattleRecord::kSpecialMode) != 0)
    call::status_bar_resume(rdram);
  if (data::demo_battle_fade_level(rdram) != kNoExitFade)
    game_status(rdram).demo_scene() = kCutShortScene;
  call::btl_enter_state(rdram, 0);
  data::battle_state_drawn(rdram) = data::battle_state(rdram);
  call::switch_game_mode(rdram, kFieldMode);
}

}  // namespace end_demo_battle

void btl_state_update_end_demo_battle(guest::Rdram rdram) {
  switch (data::battle_substate(rdram)) {
    case 0:
      data::btl_fade_amount(rdram) = 0;
      if (data::demo_battle_fade_level(rdram) == end_demo_battle::kNoExitFade && data::btl_demo_end_timer(rdram) != 0) {
        data::btl_demo_end_timer(rdram) = static_cast<uint16_t>(data::btl_demo_end_timer(rdram) - 1);
        return;
      }
      data::battle_substate(rdram) = 1;
      return;
    case 1:
      end_demo_battle::fade_out(rdram);
      return;
    case 2:
      battle_end::start_post_battle_script(rdram);
      return;
    case 3:
      if (battle_end::post_battle_script_runs(rdram))
        return;
      data::battle_substate(rdram) = 4;
      end_demo_battle::clean_up(rdram);
      return;
    case 4:
      end_demo_battle::clean_up(rdram);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80248B08, btl_state_update_end_demo_battle)

// The state's own black fade, unless the exit fade owns the front overlay.
void btl_state_draw_end_demo_battle(guest::Rdram rdram) {
  if (data::demo_battle_fade_level(rdram) != end_demo_battle::kNoExitFade)
    return;
  call::screen_overlay_set_rgb(rdram, 0, 0, 0, 0);
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(data::btl_fade_amount(rdram)));
}
GUEST_FUNCTION(kBattleSection, 0x80248D78, btl_state_draw_end_demo_battle)

}  // namespace game
