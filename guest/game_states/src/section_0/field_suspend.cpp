#include "field_suspend.h"

#include "boot_core/display_list.h"
#include "boot_core/game_status.h"
#include "game_states/state_pause.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_menu.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game::states {

namespace {

// The menu's HUD graphics share the room's background and geometry memory.
constexpr guest::addr_t kMenuHudGraphics = 0x80200000;
constexpr uint32_t kPauseHudGraphicsSize = 0x38000;
constexpr uint32_t kLanguageHudGraphicsSize = 0x20000;
constexpr uint16_t kBackgroundModeBits = 0x00F0;

constexpr SystemCall kMenuTableResets[] = {
    {kSoundLoopsRestartOrClear, 1, 0},
    {kSpritesInit, 1, 0},
    {kModelsInit},
    {kSpriteShadingInit},
    {kBackgroundClear},
    {kEntityModelsInit},
    {kAnimatorsInit},
    {kRenderHookListInit},
};
constexpr SystemCall kMenuObjectResets[] = {
    {kHudElementsInit}, {kStatusBarRestore},   {kItemEntitiesInit}, {kResetScriptTables},
    {kResetNpcList},    {kEntitiesInit, 1, 0}, {kTriggerListInit},
};

}  // namespace

void suspend_field(guest::Rdram rdram, FieldMenu menu) {
  const GameStatusRecord status = game_status(rdram);
  const bool pause = menu == FieldMenu::Pause;
  if (pause) {
    guest::call(rdram, kGfxSetFrameBuffers, kPauseFrameBuffers, kTwoFrameBuffers);
    status.background_status_copy() = status.background_status();
  }
  guest::call(rdram, kSoundLoopsStopAll);  // the field's, the context being the field still
  guest::call(rdram, kNpcStubEmpty);
  status.in_battle() = kContextMenu;
  guest::call(rdram, kSaveColliderFlags);
  guest::call<int32_t>(rdram, kCreateSecondHeap);
  if (pause)
    guest::call(rdram, kSiPostResetRequest);
  run_calls(rdram, kMenuTableResets);
  guest::call(rdram, kSetHudGraphicsBuffer, kMenuHudGraphics, pause ? kPauseHudGraphicsSize : kLanguageHudGraphicsSize);
  run_calls(rdram, kMenuObjectResets);
  if (pause) {
    pause_saved_sound_mode(rdram) = guest::call<uint32_t>(rdram, kSoundGetMode);
    guest::call(rdram, kSoundSetMode, 0);
    guest::call(rdram, kMusicVolumeTargetHalf);
  }
  guest::call(rdram, kLoadOverlaySegment, pause ? kPauseMenuDescriptor : kFileMenuDescriptor);
  if (pause)
    guest::call(rdram, kPauseMenuInit);
  else
    guest::call(rdram, kFilemenuInit, kFileMenuLanguageSelect);
  game_flags(rdram) &= ~kFlagDrawNothing;
  if (!pause)
    guest::call(rdram, kScreenOverlaySetFront, 255, 255.0f);
}

void restore_field(guest::Rdram rdram, FieldMenu menu, guest::Global<int8_t> counter) {
  const GameStatusRecord status = game_status(rdram);
  const bool pause = menu == FieldMenu::Pause;
  counter(rdram) = -1;
  guest::call(rdram, kGfxSetFrameBuffers, pause ? kPauseFrameBuffers : kFileMenuFrameBuffers, kThreeFrameBuffers);
  guest::call(rdram, pause ? kPauseCleanup : kFilemenuCleanup);
  game_flags(rdram) &= ~kFlagDrawNothing;
  const RoomSetupRecord config(rdram, guest::call<guest::addr_t>(rdram, kGetLoadedMapConfig));
  const RoomCatalogEntry entry = current_room_entry(rdram);
  status.in_battle() = kContextField;
  if (pause)
    status.background_flags() &= static_cast<uint16_t>(~kBackgroundModeBits);
  guest::call(rdram, kEmptyWorldHook);
  guest::call<int32_t>(rdram, kHeapStubZero);
  if (pause)
    guest::call(rdram, kSiPostRequest305);
  guest::call(rdram, kSoundLoopsRestartOrClear, 1);
  guest::call(rdram, kSpritesInit, static_cast<int32_t>(status.battle_sprite_set()));
  run_calls(rdram, kFieldTableSelects);
  if (pause) {
    guest::call(rdram, kSoundSetMode, pause_saved_sound_mode(rdram));
    guest::call(rdram, kMusicVolumeTargetFull);
    guest::call(rdram, kLoadMapScriptOverlay);
  }
  reload_room_memory(rdram, config, entry);
  if (pause)
    status.background_status() = status.background_status_copy();
  guest::call(rdram, kModelsInitBoundingExtents);
  guest::call(rdram, kNpcRestoreSprites);
  if (pause) {
    guest::call(rdram, kWindowsSelectGroup, 0);
    guest::call(rdram, kStatusBarUnpin);
    guest::call(rdram, kSetTimeFreezeMode, 1);
  } else {
    guest::call(rdram, kStatusBarUnpin);
    guest::call(rdram, kSetTimeFreezeMode, 1);
    guest::call(rdram, kWindowsSelectGroup, 0);
  }
}

}  // namespace game::states
