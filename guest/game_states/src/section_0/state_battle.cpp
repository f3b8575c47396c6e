#include "game_states/state_battle.h"

#include "battle_core/battle_core.h"
#include "battle_core/battle_launch.h"
#include "boot_core/display_list.h"
#include "boot_core/game_status.h"
#include "guest/frame.h"
#include "guest/main_section.h"
#include "player_data/player_stats.h"
#include "player_movement/player_record.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game {

using namespace states;

namespace {

constexpr int16_t kFieldMode = 4;
constexpr int16_t kDemoMode = 17;
constexpr int32_t kFieldSpriteSet = 5;
constexpr int32_t kAlternateSpriteSet = 6;
// The one battle fought with the alternate player sprite set whatever the flag says.
constexpr uint8_t kAlternateSpriteArea = 0x26;
constexpr uint32_t kFlagsClearedForBattle = 0x40;  // of the player's second flags word

constexpr SystemCall kBattleTableResets[] = {
    {kModelsInit},         {kSpriteShadingInit},  {kBackgroundClear},         {kEntityModelsInit},
    {kAnimatorsInit},      {kRenderHookListInit}, {kSetHudGraphicsBuffer, 2}, {kHudElementsInit},
    {kStatusBarRestore},   {kItemEntitiesInit},   {kResetScriptTables},       {kResetNpcList},
    {kEntitiesInit, 1, 1}, {kTriggerListInit},
};

// Everything the set-up does once the countdown has run out.
void set_up_battle(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  battle_state_byte(rdram) = kBattleRunning;
  guest::call(rdram, kGfxSetFrameBuffers, kBattleFrameBuffers, kTwoFrameBuffers);
  guest::call(rdram, kSiPostRequest305);
  guest::call(rdram, kSoundLoopsStopAll);
  guest::call(rdram, kNpcStubEmpty);
  // From here every system's init selects its battle table, and allocations go to the
  // second heap.
  status.in_battle() = kContextBattle;
  guest::call(rdram, kSaveColliderFlags);
  guest::call(rdram, kCreateBattleHeap);
  guest::call(rdram, kSoundLoopsRestartOrClear, 0);
  int32_t sprite_set = kFieldSpriteSet;
  if ((status.character_flags() & 1) != 0 ||
      (current_battle_area(rdram) == kAlternateSpriteArea && current_battle_formation(rdram) == 0)) {
    status.character_flags() |= 1;
    sprite_set = kAlternateSpriteSet;
  }
  guest::call(rdram, kSpritesInit, sprite_set);
  run_calls(rdram, kBattleTableResets);
  guest::call<uint32_t>(rdram, kLoadRomRange, kBattleCodeRomStart, kBattleCodeRomEnd, kBattleCodeAddress);
  guest::call(rdram, kBtlInitBattle);
  guest::call(rdram, kBtlSaveFieldState);
  guest::call(rdram, kSetupBattle);
  const PlayerRecord player = player_record_ptr(rdram);
  battle_saved_player_flags2(rdram) = player.flags2();
  player.flags2() &= ~kFlagsClearedForBattle;
  battle_saved_time_freeze(rdram) = guest::call<int32_t>(rdram, kGetTimeFreezeMode);
  guest::call(rdram, kSetTimeFreezeMode, 0);
  game_flags(rdram) &= ~kFlagDrawNothing;
}

// What the battle overwrote of the loaded room, loaded again, and the player as it was.
void restore_field_after_battle(guest::Rdram rdram, RoomSetupRecord config, RoomCatalogEntry entry) {
  guest::call(rdram, kPartnerRequestChangeQuick, static_cast<int32_t>(player_stats(rdram).current_partner()));
  guest::call(rdram, kLoadMapScriptOverlay);
  reload_room_memory(rdram, config, entry);
  {
    guest::Frame frame(rdram);
    const guest::addr_t size = frame.bytes(4);
    const uint32_t textures = guest::call<uint32_t>(rdram, kLocateAssetInArchive, kAreaTextureAssetName, size);
    guest::call(rdram, kLoadModelTextures, config.model_tree(), textures, guest::load<uint32_t>(rdram, size));
  }
  guest::call(rdram, kModelsInitBoundingExtents);
  guest::call(rdram, kNpcRestoreSprites);
  player_record(rdram).flags2() = battle_saved_player_flags2(rdram);
  // A mode of 0 is not applied again: the battle's own stays.
  if (battle_saved_time_freeze(rdram) != 0)
    guest::call(rdram, kSetTimeFreezeMode, battle_saved_time_freeze(rdram));
  guest::call(rdram, kSwitchGameMode, kFieldMode);
}

}  // namespace

void state_init_battle(guest::Rdram rdram) { battle_state_byte(rdram) = kBattleWaiting; }
GUEST_FUNCTION(guest::kMainSection, 0x800338D0, state_init_battle)

void state_step_battle(guest::Rdram rdram) {
  const guest::Field<int8_t> byte = battle_state_byte(rdram);
  if (byte == kBattleWaiting) {
    // Drawing stops once the next picture goes to the list's second buffer.
    if (!drawing_into_frame_buffer(rdram, 1))
      return;
    byte = 4;
    game_flags(rdram) |= kFlagDrawNothing;
    guest::call(rdram, kSiPostResetRequest);
  }
  if (byte >= 0) {
    if (byte > 0) {
      byte = static_cast<int8_t>(byte - 1);
      return;
    }
    set_up_battle(rdram);
    if (byte != kBattleRunning)
      return;
  }
  for (const addr_t update : {kUpdateEncounters, kBtlUpdate, kStepAllNpcs, kUpdateItemEntities, kUpdateEffectsFrame,
                              kModelsFrameStep, kUpdateCameras})
    guest::call(rdram, update);
}
GUEST_FUNCTION(guest::kMainSection, 0x800338E4, state_step_battle)

void state_drawUI_battle(guest::Rdram rdram) {
  guest::call(rdram, kDrawEncounterUi);
  if (battle_state_byte(rdram) < 0)
    guest::call(rdram, kBtlDrawUi);
}
GUEST_FUNCTION(guest::kMainSection, 0x80033B54, state_drawUI_battle)

void state_init_end_battle(guest::Rdram rdram) {
  game_flags(rdram) |= kFlagDrawNothing;
  guest::call(rdram, kSiPostResetRequest);
  battle_state_byte(rdram) = kBattleWaiting;
}
GUEST_FUNCTION(guest::kMainSection, 0x80033B88, state_init_end_battle)

// Nothing is drawn until the restore, on the fifth step.
void state_step_end_battle(guest::Rdram rdram) {
  const guest::Field<int8_t> byte = battle_state_byte(rdram);
  if (byte < 0)
    return;
  byte = static_cast<int8_t>(byte - 1);
  if (byte != 0)
    return;
  const GameStatusRecord status = game_status(rdram);
  byte = kBattleRunning;
  guest::call(rdram, kGfxSetFrameBuffers, kBattleFrameBuffers, kThreeFrameBuffers);
  game_flags(rdram) &= ~kFlagDrawNothing;
  guest::call(rdram, kSiPostRequest305);
  guest::call(rdram, kSoundLoopsStopAll);
  const RoomSetupRecord config(rdram, guest::call<guest::addr_t>(rdram, kGetLoadedMapConfig));
  const RoomCatalogEntry entry = current_room_entry(rdram);
  guest::call(rdram, kBtlRestoreFieldState);
  status.in_battle() = kContextField;
  guest::call(rdram, kEmptyWorldHook);
  guest::call<int32_t>(rdram, kHeapStubZero);
  guest::call(rdram, kSoundLoopsRestartOrClear, 1);
  status.character_flags() &= static_cast<uint8_t>(~1);
  guest::call<int32_t>(rdram, kCreateSecondHeap);
  guest::call(rdram, kSpritesInit, static_cast<int32_t>(status.battle_sprite_set()));
  run_calls(rdram, kFieldTableSelects);
  if ((status.battle_flags() & kBattleFlagDemo) == 0) {
    restore_field_after_battle(rdram, config, entry);
    return;
  }
  // A demo battle goes back to the demo with the room as the battle left it.
  guest::call(rdram, kNpcRestoreSprites);
  player_record(rdram).flags2() = battle_saved_player_flags2(rdram);
  guest::call(rdram, kSwitchGameMode, kDemoMode);
}
GUEST_FUNCTION(guest::kMainSection, 0x80033BC0, state_step_end_battle)

void state_drawUI_end_battle(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80033E64, state_drawUI_end_battle)

}  // namespace game
