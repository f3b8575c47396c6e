/*
 * Takes a battle from loading to its first turn, with the battle substate as the step and at most
 * one step per call. The first step loads the stage, resets the battle record and launches the
 * opening camera script; when that script ends the actors are spawned, and when their set-up
 * scripts end play starts. An opening strike then leaves for its own state, while an ordinary
 * start fades in and waits for hold_counter to reach 0. The update and draw functions meet in
 * btl_fade_amount, which the update lowers and the draw turns into the level of a black overlay.
 */
#include <algorithm>

#include "battle_actors/actor_creation.h"
#include "battle_actors/status_infliction.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/battle_core.h"
#include "data/effects_maps.h"
#include "data/game_data.h"
#include "data/script_interpreter.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/room_loading.h"
#include "game_data/status_bar.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "script_interpreter/background.h"
#include "system_library/sdk.h"

namespace game {
namespace normal_start_steps {

using namespace battle_state_steps;

// The battle section's scripts that start a battle.
GUEST_DATA(kBattleSection, 0x80280EB8, kOpeningCameraScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80284A20, kPlayerSetupScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80284A30, kQuenbySetupScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80284A40, kPlayerIntroScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80284D04, kQuenbyIntroScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x8028907C, kLeadEnemyScript, guest::addr_t)
// Actor types, ended by -1, that the formation's count of enemies leaves out.
GUEST_DATA(kBattleSection, 0x80281454, kUncountedActorTypes, guest::addr_t)

constexpr uint32_t kShapeSizeLimit = 0x8000;  // of the unpacked stage shape
constexpr int32_t kBattleCameraIndex = 1;
// Starting above 255 keeps the picture black for a moment: at 10 a call, 305 needs five calls to
// reach 255 and 31 to reach 0. A demo battle, at 50 a call, is clear after 7.
constexpr int32_t kFadeStartAmount = 305, kFadeStep = 10, kDemoFadeStep = 50;
constexpr int32_t kFadeOpaque = 255;
constexpr int32_t kCenterPresetFrame = 15;
constexpr int32_t kInputMask = 0x000FEF3F;
// The mask leaves out 0x20, so kNoEncounterMark, which is settled earlier in reset_battle_record,
// survives the clearing at its end.
constexpr uint32_t kFlags2Cleared = 0x31E;
constexpr uint32_t kNoEncounterMark = 0x20;  // `flags2`: the encounter's battle mark is 0
constexpr uint16_t kCameraStartFlag = 0x2;
constexpr uint8_t kOpeningStrikePlayer = 1, kOpeningStrikeEnemy = 2;
constexpr int32_t kStatePlayerOpeningStrike = 2, kStateEnemyOpeningStrike = 4, kStateBeginTurn = 5;
constexpr int32_t kAbilityCommandInput = 6, kAbilityNoEnemyStrike = 17, kAbilityLeadEnemy = 45;
constexpr uint8_t kEncounterStatusKind = 4;  // the encounter modifier that the first enemy may take
constexpr int32_t kInflictedStatus = 4, kInflictedStatusArg = 36;
constexpr int32_t kOverlayOff = 255;

// The numbers have gaps; a substate not named here does nothing in the update.
enum NormalStartStep : int32_t { kLoad = 0, kSpawn = 1, kStartPlay = 4, kFadeIn = 7, kAwaitHold = 8 };

BattleFormation current_formation(guest::Rdram rdram) {
  // An override that is not 0 wins over the current formation entry.
  const guest::addr_t override_entry = data::battle_formation_override(rdram);
  return BattleFormation(rdram, override_entry != 0 ? override_entry : data::current_battle_formation_entry(rdram));
}

BattleStage current_stage(guest::Rdram rdram, BattleFormation formation) {
  const guest::addr_t entry = data::current_battle_stage_entry(rdram);
  // A stage entry that is not 0 wins over the stage named by the formation itself.
  return BattleStage(rdram, entry != 0 ? BattleStageEntry(rdram, entry).stage() : formation.stage());
}

bool demo_battle(guest::Rdram rdram) { return (game_status(rdram).battle_flags() & kBattleFlagDemo) != 0; }

bool uncounted_type(guest::Rdram rdram, uint8_t type) {
  // The walk stops only at -1, so the list must keep that end mark. The type is unsigned, so it
  // can never be mistaken for the mark.
  for (guest::addr_t at = data::kUncountedActorTypes;; at += 4) {
    const int32_t listed = guest::load<int32_t>(rdram, at);
    if (listed == -1)
      return false;
    if (listed == type)
      return true;
  }
}

// The stage's shape, model tree, collision and background.
void load_stage(guest::Rdram rdram, BattleStage stage) {
  guest::Frame frame(rdram);
  // Four bytes of guest stack receive the asset's size. The same word is used again for the model
  // tree below, so the shape's size is lost from then on.
  const guest::addr_t size = frame.bytes(4);
  const guest::addr_t packed = call::read_asset_from_archive(rdram, stage.shape_name(), size);
  // The shape unpacks into a fixed buffer: one too large for it is never unpacked.
  if (guest::load<uint32_t>(rdram, size) > kShapeSizeLimit) {
    call::general_heap_free(rdram, packed);
    sdk::pause_self(rdram);
  }
  call::decode_lz_asset(rdram, packed, data::kMapShapeAddress);
  // The packed copy may be freed only after decoding, which reads from it.
  call::general_heap_free(rdram, packed);
  // The header is valid only once the shape has been unpacked to its fixed address.
  const guest::addr_t root = ShapeAssetHeader(rdram, data::kMapShapeAddress).model_tree();
  const uint32_t rom = call::locate_asset_in_archive(rdram, stage.model_tree_name(), size);
  // A shape without a model tree has no transforms to set up.
  if (root != 0)
    call::model_tree_init_transforms(rdram, root, rom, guest::load<uint32_t>(rdram, size));
  call::load_battle_collision(rdram, stage.collision_name());
  if (stage.background_name() != 0) {
    call::background_load(rdram, stage.background_name());
    call::background_set_image(rdram, data::kBackgroundImage);
  }
}

// The per-battle fields of the battle record, in the order the battle start writes them.
void reset_battle_record(guest::Rdram rdram) {
  // This must run before load_and_reset stores the camera script and the effect display, since the
  // script word is zeroed here.
  BattleRecord battle = battle_record(rdram);
  battle.running_script() = 0;
  battle.camera_script() = 0;
  battle.frames_since_burst() = 0;
  battle.update_callback() = 0;
  battle.frame_callback() = 0;
  battle.celebration_choice() = 0;
  battle.menu_move_index() = 0;
  battle.menu_strategy() = 0;
  battle.menu_move_entry() = 0;
  battle.reward_count() = 0;
  battle.points_pending() = 0;
  battle.tally_timer() = 0;
  battle.coin_bonus() = 0;
  battle.turn_bonus_kind() = 0;
  battle.action_command_mode() = 0;
  // The start flag goes on three cameras, not only on the one the battle uses.
  for (int32_t i = 0; i < 3; ++i)
    cameras(rdram, i).flags() |= kCameraStartFlag;
  // The mode was set to 0 just above, so it is 1 only while the ability is active.
  if (call::is_ability_active(rdram, kAbilityCommandInput) != 0)
    battle.action_command_mode() = 1;
  battle.action_result() = 0;
  battle.action_success_threshold() = 0;
  battle.control_half() = -1;
  battle.control_word() = -1;
  battle.refuse_statuses() = 0;
  battle.player_effect_f_turns() = 0;
  battle.player_effect_e_turns() = 0;
  battle.player_attack_up_turns() = 0;
  battle.bonus_amount() = 0;
  if (encounter_status(rdram).battle_mark() == 0)
    battle.flags2() |= kNoEncounterMark;
  else
    battle.flags2() &= ~kNoEncounterMark;
  battle.fade_step() = 10;
  battle.awaited_state() = 0;
  for (int32_t i = 0; i < 3; ++i)
    battle.script_countdowns(i) = -1;
  battle.player_dimmed() = 0;
  battle.player_follow_a_turns() = 0;
  battle.player_follow_a_mark() = 0;
  battle.player_follow_a() = 0;
  battle.player_follow_b_turns() = 0;
  battle.player_evade_chance() = 0;
  battle.player_follow_b() = 0;
  battle.mirror_flags() = 0;
  battle.player_effect_11_turns() = 0;
  battle.player_effect_11_mark() = 0;
  battle.hold_counter() = 0;
  battle.bonus_shown_a() = 0;
  battle.bonus_shown_b() = 0;
  battle.darkness() = 0;
  battle.byte_433() = 0xFF;
  battle.room_set_byte() = 0;
  battle.actor_serial() = 0;
  battle.state_23_detour() = 0;
  battle.flags2() &= ~kFlags2Cleared;
  for (int32_t i = 0; i < BattleRecord::kScriptWords; ++i)
    battle.script_words(i) = 0;
}

void load_and_reset(guest::Rdram rdram, BattleFormation formation, BattleStage stage) {
  BattleRecord battle = battle_record(rdram);
  // The count starts as the formation's own; spawn_actors raises it if extra enemies come.
  data::btl_enemy_count(rdram) = formation.enemy_count();
  call::screen_overlay_set_back(rdram, kOverlayOff, -1.0f);
  load_stage(rdram, stage);
  if (demo_battle(rdram))
    call::stage_fx_set_target_a(rdram, 1.0f);
  reset_battle_record(rdram);
  // The draw function shows 255 as full black, which hides the stage while actors are spawned and
  // set up. start_play raises the amount for an ordinary start.
  data::btl_fade_amount(rdram) = kFadeOpaque;
  battle.input_mask() = kInputMask;
  battle.player_effects_display() = effects::spawn_partner_buff(rdram, 0, 0, 0, 0, 0, 0);
  call::status_bar_show_now(rdram);
  data::current_camera_id(rdram) = kBattleCameraIndex;
  const ScriptInstance camera = call::launch_script(rdram, data::kOpeningCameraScript, kBattleStateScriptPriority, 0);
  // Address and id are both kept; spawn_actors uses the id to tell when the script has ended.
  battle.camera_script() = camera.address();
  battle.camera_script_id() = camera.scriptId();
  data::battle_substate(rdram) = kSpawn;
}

bool extra_enemies_come(guest::Rdram rdram, BattleStage stage) {
  if (stage.extra_enemy_count() == 0)
    return false;
  // With extra enemies listed, a chance of 0 brings them without a roll, a negative one keeps them
  // away, and a positive one needs a roll of exactly 0.
  const int32_t chance = stage.extra_chance();
  if (chance == 0)
    return true;
  return chance > 0 && call::random_number(rdram, chance) == 0;
}

// The formation's enemies, by chance the stage's extra ones, the player and the partner.
void spawn_actors(guest::Rdram rdram, BattleFormation formation, BattleStage stage) {
  BattleRecord battle = battle_record(rdram);
  // No actor appears until the opening camera script has ended; until then each call returns here
  // with nothing changed.
  if (script_id_live(rdram, battle.camera_script_id()))
    return;
  if (stage.pre_battle_script() != 0)
    launch_battle_script(rdram, stage.pre_battle_script());
  status_bar(rdram).state() = kStatusBarShown;
  battle.flags1() |= BattleRecord::kActorsLive;
  // The slots are emptied first, so one that no spawn has filled reads as null and the loops below
  // pass over it.
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    battle.enemy_actors(i) = 0;
  battle.counted_enemies() = 0;

  const EncounterStatusRecord encounter = encounter_status(rdram);
  // The first enemy takes the encounter's byte and, when the encounter says so, a status.
  const auto first_enemy_status = [&](BattleActor enemy) {
    // Only the first modifier is looked at, and its value is passed on along with the status.
    if (encounter.modifier_kind(0) == kEncounterStatusKind)
      call::inflict_status_if_susceptible(rdram, enemy, kInflictedStatus, kInflictedStatusArg,
                                          encounter.modifier_value(0));
  };
  // A count past the slots spawns no more than the slots hold.
  const auto last = [&] { return std::min(data::btl_enemy_count(rdram).get(), BattleRecord::kEnemySlots); };
  // The index is shared by both loops, so extra enemies follow the formation's: with 3 in the
  // formation and 2 extra, the second loop fills slots 3 and 4 from extra entries 0 and 1.
  int32_t i = 0;
  for (; i < last(); ++i) {
    call::spawn_enemy_actor(rdram, formation.enemies() + FormationEntry::kSize * static_cast<uint32_t>(i));
    BattleActor enemy = enemy_actor(rdram, i);
    if (!enemy)
      continue;
    // The count covers enemies of the formation whose type is not on the list; the loop for the
    // extra ones adds nothing to it.
    if (!uncounted_type(rdram, enemy.type()))
      battle.counted_enemies() = static_cast<uint8_t>(battle.counted_enemies() + 1);
    if (i == 0) {
      enemy.encounter_byte() = encounter.enemy_battle_byte();
      first_enemy_status(enemy);
    } else {
      enemy.encounter_byte() = 0;
    }
  }
  if (extra_enemies_come(rdram, stage)) {
    // The count is raised before the loop because its limit is worked out from the count at each
    // pass.
    data::btl_enemy_count(rdram) += stage.extra_enemy_count();
    for (int32_t k = 0; i < last(); ++i, ++k) {
      call::spawn_enemy_actor(rdram, stage.extra_enemies() + FormationEntry::kSize * static_cast<uint32_t>(k));
      BattleActor enemy = enemy_actor(rdram, i);
      if (!enemy)
        continue;
      enemy.encounter_byte() = 0;
      // Slot 0 is still free at this point only when the formation brought no enemies; the first
      // extra one can then take the encounter's status, though not its byte.
      if (i == 0)
        first_enemy_status(enemy);
    }
  }

  call::spawn_player_actor(rdram);
  // The script goes in the turn slot, where start_play looks for it and waits.
  launch_actor_script(rdram, player_actor(rdram), BattleActor::kTurnSlot,
                      special_mode(rdram) ? data::kQuenbySetupScript : data::kPlayerSetupScript, actor_id::kPlayer);
  call::spawn_partner_actor(rdram);
  data::battle_substate(rdram) = kStartPlay;
}

// Whether the set-up script in an actor's turn slot still runs; a finished one's word is
// cleared.
bool setup_script_runs(guest::Rdram rdram, BattleActor actor) {
  if (script_id_live(rdram, actor.script_id(BattleActor::kTurnSlot)))
    return true;
  actor.script(BattleActor::kTurnSlot) = 0;
  return false;
}

void start_play(guest::Rdram rdram, BattleFormation formation) {
  // The first script found running ends the call, so the checks start over from slot 0 next time.
  // The enemy count is capped as in spawn_actors, since it may exceed the slots.
  for (int32_t i = 0; i < std::min(data::btl_enemy_count(rdram).get(), BattleRecord::kEnemySlots); ++i)
    if (const BattleActor enemy = enemy_actor(rdram, i); enemy && setup_script_runs(rdram, enemy))
      return;
  if (setup_script_runs(rdram, player_actor(rdram)))
    return;
  if (const BattleActor partner = partner_actor(rdram); partner && setup_script_runs(rdram, partner))
    return;

  if (formation.script() != 0)
    launch_battle_script(rdram, formation.script());
  // The load step set darkness to 0, so a positive value was written since then. It lays black at
  // level 215 on the back overlay.
  if (battle_record(rdram).darkness() > 0) {
    call::screen_overlay_set_rgb(rdram, 1, 0, 0, 0);
    call::screen_overlay_set_back(rdram, 0, 215.0f);
  }
  EncounterStatusRecord encounter = encounter_status(rdram);
  // The ability cancels an enemy's first strike by changing the encounter record itself, so this
  // must precede the tests below. A strike by the player is not affected.
  if (call::is_ability_active(rdram, kAbilityNoEnemyStrike) != 0 && encounter.first_strike() == kOpeningStrikeEnemy)
    encounter.first_strike() = 0;
  // Both strikes leave before the entrance script and the fade set-up, so the fade amount is still
  // the 255 of the load step when their states take over.
  if (encounter.first_strike() == kOpeningStrikePlayer) {
    call::btl_enter_state(rdram, kStatePlayerOpeningStrike);
    return;
  }
  if (encounter.first_strike() == kOpeningStrikeEnemy) {
    call::btl_enter_state(rdram, kStateEnemyOpeningStrike);
    return;
  }
  // A demo battle starts without the entrance script.
  if (!demo_battle(rdram))
    launch_actor_script(rdram, player_actor(rdram), BattleActor::kTurnSlot,
                        special_mode(rdram) ? data::kQuenbyIntroScript : data::kPlayerIntroScript, actor_id::kPlayer);
  const EnemyRecord enemy = encounter.current_enemy_record();
  // The record may be null and is tested before its contact kind is read; the lead script needs
  // both that kind of contact and the active ability.
  if (enemy && enemy.contact_kind() == kContactAbilityTouch && call::is_ability_active(rdram, kAbilityLeadEnemy) != 0)
    launch_actor_script(rdram, enemy_actor(rdram, 0), BattleActor::kTurnSlot, data::kLeadEnemyScript,
                        actor_id::enemy(0));
  data::btl_fade_amount(rdram) = kFadeStartAmount;
  data::btl_state_timer(rdram) = 0;
  data::battle_substate(rdram) = kFadeIn;
}

void fade_in(guest::Rdram rdram) {
  // Zero is noticed on the call after the fade has ended, so the clear picture lasts one call
  // before the wait begins.
  if (data::btl_fade_amount(rdram) == 0) {
    data::battle_substate(rdram) = kAwaitHold;
    return;
  }
  data::btl_state_timer(rdram) += 1;
  // By this call the amount falls from 165 to 155, so the camera turns while the picture is still
  // dim. A demo's fade is over after 7 calls and does not reach frame 15.
  if (data::btl_state_timer(rdram) == kCenterPresetFrame)
    call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_VIEW_CENTER);
  // The floor matters because 305 is no multiple of either step: the last ordinary step goes from
  // 5 to 0 and not to -5, which would miss the test for 0 above.
  data::btl_fade_amount(rdram) =
      std::max(data::btl_fade_amount(rdram) - (demo_battle(rdram) ? kDemoFadeStep : kFadeStep), 0);
}

}  // namespace normal_start_steps

// The first state of a battle the field starts: the stage, the per-battle reset, the
// opening camera, the actors and their set-up scripts, then an opening strike or the
// player's entrance and the fade in from black.
void btl_state_update_normal_start(guest::Rdram rdram) {
  using namespace normal_start_steps;
  // Formation and stage are looked up again at each call, so no step depends on a local value kept
  // from an earlier one.
  const BattleFormation formation = current_formation(rdram);
  const BattleStage stage = current_stage(rdram, formation);
  battle_record(rdram).stage() = stage.address();
  switch (data::battle_substate(rdram)) {
    case kLoad:
      load_and_reset(rdram, formation, stage);
      return;
    case kSpawn:
      spawn_actors(rdram, formation, stage);
      return;
    case kStartPlay:
      start_play(rdram, formation);
      return;
    case kFadeIn:
      fade_in(rdram);
      return;
    case kAwaitHold:
      // A script can delay the first turn by keeping this counter above or below 0.
      if (battle_record(rdram).hold_counter() != 0)
        return;
      call::screen_overlay_set_front(rdram, kOverlayOff, -1.0f);
      call::btl_enter_state(rdram, kStateBeginTurn);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80241218, btl_state_update_normal_start)

// Black over the scene while the fade amount is at its top, fading out as it falls.
void btl_state_draw_normal_start(guest::Rdram rdram) {
  using namespace normal_start_steps;
  call::screen_overlay_set_rgb(rdram, 0, 0, 0, 0);
  const int32_t amount = data::btl_fade_amount(rdram);
  // Amounts past 255 are held at full black: 305 is drawn as 255, and only lower values begin to
  // show the scene.
  call::screen_overlay_set_front(rdram, 0, amount >= 256 ? 255.0f : static_cast<float>(amount));
}
GUEST_FUNCTION(kBattleSection, 0x80241AB8, btl_state_draw_normal_start)

}  // namespace game
