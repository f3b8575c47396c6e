#include "battle_core/battle_launch.h"

#include <iterator>

#include "boot_core/rom_loader.h"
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
#include "data/battle_core.h"
#include "data/game_data.h"
#include "effects_maps/field_natives.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_data/script_instance.h"
#include "recomp/main_section.h"

namespace game {

namespace {

constexpr int16_t kBattleGameMode = 8;

struct BattleAreaRow {
  uint32_t rom_start, rom_end, address, formations, stages;
};
BattleAreaRow battle_area_row(guest::Rdram rdram, uint32_t area) {
  const guest::addr_t row = data::kBattleAreaTable + 32 * area;
  const auto word = [&](guest::addr_t offset) { return guest::load<uint32_t>(rdram, row + offset); };
  return {word(4), word(8), word(12), word(16), word(20)};
}

// The demo battles by index, with the partner each is played with (-1: none is set; the
// player data's byte +0x0A is cleared instead) and the battle flags of its own; any other
// index plays the first battle with the player data as the demo left it.
struct DemoBattle {
  int32_t battle;
  int8_t partner;
  uint8_t battle_flags;
};
constexpr DemoBattle kDemoBattles[] = {
    {0x2700, -1, 0}, {0x2701, 9, 0}, {0x2702, 4, 0x02}, {0x2703, 6, 0}, {0x2704, 2, 0x04},
};
// The battle flags the encounter set-up adds: for a listed demo, and for any other index.
constexpr uint8_t kListedDemoEncounterFlags = 0x70, kOtherDemoEncounterFlags = 0x10;
// The script word of save-data flag 1817: the demo has been seen.
constexpr int32_t kDemoSeenFlagWord = -130000000 + 1817;

// The world's reset before a demo battle, in its order.
constexpr guest::Step kDemoResets[] = {
    guest::step<call::general_heap_init>,   guest::step<call::render_hook_list_init>,
    guest::step<call::reset_script_tables>, guest::step<call::init_all_cameras>,
    guest::step<call::sprites_init, 0>,     guest::step<call::animators_init>,
    guest::step<call::entity_models_init>,  guest::step<call::reset_npc_list>,
    guest::step<call::hud_elements_init>,   guest::step<call::trigger_list_init>,
    guest::step<call::models_init>,         guest::step<call::sprite_shading_init>,
    guest::step<call::background_clear>,    guest::step<call::screen_overlay_clear_back_amount>,
    guest::step<call::clear_battle_state>,  guest::step<call::reset_encounters_for_room>,
    guest::step<call::entities_init, 1>,    guest::step<call::reset_effect_system>,
    guest::step<call::clear_player_record>, guest::step<call::msg_system_init>,
    guest::step<call::item_entities_init>,  guest::step<call::player_data_reset>,
    guest::step<call::status_bar_init>,     guest::step<call::item_entities_init>,
};

}  // namespace

void clear_battle_state(guest::Rdram rdram) {
  game_status(rdram).battle_flags() = 0;
  data::battle_state(rdram) = 0;
  data::battle_substate(rdram) = 0;
  data::battle_state_drawn(rdram) = 0;
  data::current_battle_formation_entry(rdram) = 0;
  data::battle_extra_word(rdram) = 0;
  data::current_battle_id(rdram) = 0;
  data::current_battle_stage_entry(rdram) = 0;
  data::current_battle_stage(rdram) = 0;
  data::battle_formation_override(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80072B30, clear_battle_state)

void call_clear_battle_state(guest::Rdram rdram) { call::clear_battle_state(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80072BB0, call_clear_battle_state)

// Runs once the battle code is in: the area's overlay, its formation and stage entries,
// then battle state 1.
void setup_battle(guest::Rdram rdram) {
  const BattleAreaRow row = battle_area_row(rdram, data::current_battle_area(rdram));
  call::load_rom_range(rdram, row.rom_start, row.rom_end, row.address);
  data::current_battle_formation_entry(rdram) = row.formations + 20u * data::current_battle_formation(rdram);
  data::current_battle_stage_entry(rdram) =
      data::current_battle_stage(rdram) >= 0
          ? row.stages + 8u * static_cast<uint32_t>(data::current_battle_stage(rdram))
          : 0;
  call::btl_enter_state(rdram, 1);
  data::battle_state_drawn(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80072BDC, setup_battle)

void set_battle_extra_word(guest::Rdram rdram, int32_t value) { data::battle_extra_word(rdram) = value; }
GUEST_FUNCTION(guest::kMainSection, 0x80072BCC, set_battle_extra_word)

void start_battle(guest::Rdram rdram, int32_t id) {
  data::current_battle_id(rdram) = id;
  call::switch_game_mode(rdram, kBattleGameMode);
  data::battle_state(rdram) = 0;
  data::battle_state_drawn(rdram) = 0;
  data::battle_substate(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80072C90, start_battle)

void set_battle_stage(guest::Rdram rdram, int32_t stage) { data::current_battle_stage(rdram) = stage; }
GUEST_FUNCTION(guest::kMainSection, 0x80072CCC, set_battle_stage)

// A formation the battle start takes in place of the battle's own when non-zero.
void set_battle_formation_override(guest::Rdram rdram, guest::addr_t formation) {
  data::battle_formation_override(rdram) = formation;
}
GUEST_FUNCTION(guest::kMainSection, 0x80072CDC, set_battle_formation_override)

// A demo battle: the world reset as for a new game, the demo's player data and partner,
// its encounter set-up, then its battle from a covered screen.
void load_demo_battle(guest::Rdram rdram, int32_t index) {
  const GameStatusRecord status = game_status(rdram);
  status.battle_flags() = 0;
  status.area() = 0;
  status.room() = 0;
  status.in_battle() = kContextField;
  for (const guest::Step reset : kDemoResets)
    reset(rdram);
  call::screen_overlay_set_front(rdram, 9, 255.0f);

  call::set_demo_player_loadout(rdram);
  const bool listed = static_cast<uint32_t>(index) < std::size(kDemoBattles);
  const DemoBattle& demo = kDemoBattles[listed ? index : 0];
  PlayerStatsRecord stats = player_stats(rdram);
  if (listed) {
    if (demo.partner < 0)
      stats.ability_6_granted() = 0;
    else
      stats.current_partner() = demo.partner;
    status.battle_flags() |= demo.battle_flags;
  }
  status.saved_flag_74() = 0;
  status.set_7c() = 1;  // the enemies' HP bars

  const EncounterStatusRecord encounter = encounter_status(rdram);
  if (listed) {
    encounter.first_strike() = 0;
    encounter.contact_kind() = 1;
    encounter.strike_kind() = 0;
    status.battle_flags() |= kListedDemoEncounterFlags;
  } else {
    encounter.first_strike() = 1;
    encounter.contact_kind() = 2;
    encounter.strike_kind() = stats.boots_level();
    status.battle_flags() |= kOtherDemoEncounterFlags;
  }
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), kDemoSeenFlagWord, 1);
  encounter.battle_started() = 0;
  encounter.enemy_battle_byte() = 0;

  call::set_battle_stage(rdram, -1);
  status.battle_flags() |= kBattleFlagDemo;
  data::game_flags(rdram) &= ~kFlagDrawNothing;
  call::start_battle(rdram, demo.battle);
}
GUEST_FUNCTION(guest::kMainSection, 0x80072E14, load_demo_battle)

}  // namespace game
