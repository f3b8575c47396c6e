// Room x686's back overlay ramp and game reset.

#include "room_unique_2/game_reset.h"

#include <algorithm>

#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "script_interpreter/native.h"

namespace game {

namespace x686_reset {

// One native raises the back overlay's level in steps until it is full, the other puts the game's
// systems back and switches the mode. The ramp keeps its level in the script's scratch word 0 and
// blocks between steps. The reset clears status fields first, runs the table of resets, then gives
// the backdrop the same full level and grey the ramp ends on, and switches the mode last.
constexpr int32_t kBackOverlay = 1, kFull = 255, kRise = 5, kGrey = 208;
constexpr uint32_t kGameFlagCleared = 0x8;
constexpr int32_t kNextMode = 2;

// Every game system back to its start, in this order.
constexpr guest::Step kResets[] = {
    guest::step<call::general_heap_init>,    guest::step<call::render_queue_init>,
    guest::step<call::render_hook_list_init>, guest::step<call::reset_script_tables>,
    guest::step<call::init_all_cameras>,     guest::step<call::sprites_init, 0>,
    guest::step<call::entity_models_init>,   guest::step<call::animators_init>,
    guest::step<call::models_init>,          guest::step<call::sprite_shading_init>,
    guest::step<call::background_clear>,     guest::step<call::hud_elements_init>,
    guest::step<call::trigger_list_init>,    guest::step<call::msg_system_init>,
    guest::step<call::entities_init, 0>,     guest::step<call::screen_overlays_init>,
    guest::step<call::clear_player_record>,  guest::step<call::reset_npc_list>,
    guest::step<call::player_data_reset>,    guest::step<call::clear_battle_state>,
    guest::step<call::reset_encounter_status>, guest::step<call::reset_effect_system>,
    guest::step<call::item_entities_init>,   guest::step<call::save_vars_clear>,
    guest::step<call::reset_collision_heap>,
};

}  // namespace x686_reset

int32_t x686_RaiseBackOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x686_reset;
  if (isInitialCall) {
    // The first call zeroes the level and adds a step at once, so the levels run 5, 10 and on to
    // 255, and the 51st call finishes.
    script.scratch(0) = 0;
    call::stage_fx_set_target_a(rdram, 1.0f);
    call::stage_fx_set_b_now(rdram, 0.0f);
  }
  // The cap keeps the test for kFull reachable with other steps too: a step of 10 would go from
  // 250 to 260 and miss 255.
  const int32_t level = std::min(static_cast<int32_t>(script.scratch(0).get()) + kRise, kFull);
  script.scratch(0) = static_cast<uint32_t>(level);
  call::screen_overlay_set_rgb(rdram, kBackOverlay, kGrey, kGrey, kGrey);
  call::screen_overlay_set_back(rdram, 0, static_cast<float>(level));
  call::screen_overlay_set_opacity(rdram, kBackOverlay, 0.0f);
  return level == kFull ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kX686Section, 0x802405EC, x686_RaiseBackOverlay)

int32_t x686_ResetGameAndSwitchMode(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace x686_reset;
  const GameStatusRecord status = game_status(rdram);
  status.in_battle() = 0;
  status.saved_flag_76() = 0;
  status.freeze_state() = 0;
  status.steed_state() = 0;
  // The mask drops bit 0x8 alone and keeps the other game flags.
  data::game_flags(rdram) = data::game_flags(rdram) & ~kGameFlagCleared;
  // reset_script_tables is among these steps; the native uses no script state and returns
  // kScriptEnded.
  for (const guest::Step reset : kResets)
    reset(rdram);
  // Set after the loop, which includes background_clear and screen_overlays_init.
  call::set_backdrop_level(rdram, kFull);
  call::set_backdrop_rgb(rdram, kGrey);
  call::switch_game_mode(rdram, kNextMode);
  return kScriptEnded;
}
GUEST_SCRIPT_NATIVE(kX686Section, 0x80240688, x686_ResetGameAndSwitchMode)

}  // namespace game
