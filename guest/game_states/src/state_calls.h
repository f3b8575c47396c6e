#pragma once

// What the game states call of the other systems, by guest address. The states reach
// every other system through the lookup, as the frame loop does: the systems are found
// wherever their functions are declared, and a hook or replacement at an address sees
// every call. The reset and select lists that several states share are tables here.

#include <cstdint>
#include <span>

#include "guest/function.h"

namespace game::states {

using guest::addr_t;

// The base code.
inline constexpr addr_t kSetTimeFreezeMode = 0x80027088;
inline constexpr addr_t kGetTimeFreezeMode = 0x80027190;
inline constexpr addr_t kLoadRomRange = 0x8002973C;
inline constexpr addr_t kDrawFilledRect = 0x8002AB5C;
inline constexpr addr_t kStageFxReset = 0x8002BA40;
inline constexpr addr_t kGeneralHeapInit = 0x8002AC00;
inline constexpr addr_t kGeneralHeapFree = 0x8002AC78;
inline constexpr addr_t kCreateSecondHeap = 0x8002ACA0;
inline constexpr addr_t kHeapStubZero = 0x8002ACDC;
inline constexpr addr_t kGameAlloc = 0x8002ACE4;
inline constexpr addr_t kGameFree = 0x8002AD2C;
inline constexpr addr_t kLoadGlobalSettings = 0x8002AFD8;
inline constexpr addr_t kStageFxSetTargetA = 0x8002BEDC;
inline constexpr addr_t kStageFxSetANow = 0x8002BEEC;
inline constexpr addr_t kStageFxSetMode = 0x8002BF04;
inline constexpr addr_t kStageFxSetTargetB = 0x8002BF14;
inline constexpr addr_t kStageFxSetBNow = 0x8002BF24;
inline constexpr addr_t kUpdateCameras = 0x8002D400;
inline constexpr addr_t kRenderCameraViews = 0x8002D73C;
inline constexpr addr_t kInitAllCameras = 0x8002DEF4;
inline constexpr addr_t kCameraBuildViewport = 0x8002E314;
inline constexpr addr_t kSwitchGameMode = 0x800334F0;

// The system library.
inline constexpr addr_t kGfxSetFrameBuffers = 0x8005F2F0;
inline constexpr addr_t kSiPostResetRequest = 0x800600A0;
inline constexpr addr_t kSiPostRequest305 = 0x800600C0;
inline constexpr addr_t kLoadOverlaySegment = 0x800600E0;
inline constexpr addr_t kDecodeLzAsset = 0x8006EDF0;

// The script interpreter.
inline constexpr addr_t kResetScriptTables = 0x802C31DC;
inline constexpr addr_t kSelectScriptTables = 0x802C32EC;
inline constexpr addr_t kIsScriptIdLive = 0x802C4164;
inline constexpr addr_t kEvtStoreInt = 0x802C8098;
inline constexpr addr_t kSaveVarsClear = 0x80145320;
inline constexpr addr_t kBackgroundLoad = 0x80145D70;
inline constexpr addr_t kBackgroundClear = 0x80145DF8;
inline constexpr addr_t kBackgroundSetImage = 0x80145E28;
inline constexpr addr_t kBackgroundSetLayout = 0x80145E70;
inline constexpr addr_t kTriggerListInit = 0x80145680;
inline constexpr addr_t kTriggerListSelect = 0x80145728;

// The player, the partner and the status bar.
inline constexpr addr_t kUpdatePlayer = 0x800DF740;
inline constexpr addr_t kClearPlayerRecord = 0x800DFC50;
inline constexpr addr_t kPlayerDataReset = 0x800E73A0;
inline constexpr addr_t kPlayerBeginInputLock = 0x800E0178;
inline constexpr addr_t kPlayerEndInputLock = 0x800E01A4;
inline constexpr addr_t kStatusBarFrame = 0x800E973C;
inline constexpr addr_t kStatusBarUnpin = 0x800E98C4;
inline constexpr addr_t kStatusBarRestore = 0x800E9BB0;
inline constexpr addr_t kPartnerRequestChangeQuick = 0x800EB200;
inline constexpr addr_t kPartnerStateReset = 0x800EB580;

// Entities, models, animators, the render queue and the render hooks.
inline constexpr addr_t kEntitiesInit = 0x80110CB8;
inline constexpr addr_t kEntityTablesSelect = 0x80110E58;
inline constexpr addr_t kLoadModelTextures = 0x80115C24;
inline constexpr addr_t kModelsInit = 0x80115D44;
inline constexpr addr_t kModelsSelectLists = 0x80115FE8;
inline constexpr addr_t kModelsInitBoundingExtents = 0x8011612C;
inline constexpr addr_t kModelsFrameStep = 0x80116674;
inline constexpr addr_t kRenderQueueInit = 0x8011D890;
inline constexpr addr_t kAnimatorsInit = 0x8011E224;
inline constexpr addr_t kAnimatorsSelectTable = 0x8011E310;
inline constexpr addr_t kEntityModelsInit = 0x80120BB0;
inline constexpr addr_t kEntityModelsReselect = 0x80120C58;
inline constexpr addr_t kRenderHookListInit = 0x801230B8;
inline constexpr addr_t kRenderHookListSelect = 0x80123114;

// Messages, item entities and screen overlays.
inline constexpr addr_t kMsgSystemInit = 0x80123674;
inline constexpr addr_t kItemEntitiesInit = 0x80130FF0;
inline constexpr addr_t kItemEntitiesReselect = 0x801310CC;
inline constexpr addr_t kUpdateItemEntities = 0x80131EEC;
inline constexpr addr_t kScreenOverlaySetFront = 0x80137D88;
inline constexpr addr_t kScreenOverlaySetBack = 0x80137DA4;
inline constexpr addr_t kScreenOverlaySetRgb = 0x80137E10;
inline constexpr addr_t kChooseMapTransition = 0x801382A0;
inline constexpr addr_t kUpdateExitMapScreenOverlay = 0x801382AC;
inline constexpr addr_t kUpdateEnterMapScreenOverlay = 0x801385D4;
inline constexpr addr_t kScreenOverlaysInit = 0x80138108;

// HUD, windows and sprites.
inline constexpr addr_t kStepDeferredFrees = 0x8013A6E8;
inline constexpr addr_t kHudElementsInit = 0x80141100;
inline constexpr addr_t kHudElementsSelect = 0x80141300;
inline constexpr addr_t kSetHudGraphicsBuffer = 0x801452E8;
inline constexpr addr_t kWindowsReset = 0x801473F0;
inline constexpr addr_t kWindowsSelectGroup = 0x80147EC4;
inline constexpr addr_t kSpriteShadingInit = 0x80148040;
inline constexpr addr_t kSpriteShadingSelectProfiles = 0x801480F0;
inline constexpr addr_t kSpritesInit = 0x802DD8F8;

// Effects, rooms, the asset archive and collision.
inline constexpr addr_t kResetEffectSystem = 0x80059C9C;
inline constexpr addr_t kUpdateEffectsFrame = 0x80059D50;
inline constexpr addr_t kLoadMapScriptOverlay = 0x8005A6C0;
inline constexpr addr_t kLoadRoom = 0x8005A6F4;
inline constexpr addr_t kGetLoadedMapConfig = 0x8005ABE8;
inline constexpr addr_t kFindMapIndicesByName = 0x8005ABF8;
inline constexpr addr_t kReadAssetFromArchive = 0x8005ACE8;
inline constexpr addr_t kLocateAssetInArchive = 0x8005ADD0;
inline constexpr addr_t kSaveColliderFlags = 0x8005AEA0;
inline constexpr addr_t kEmptyWorldHook = 0x8005AF84;
inline constexpr addr_t kResetCollisionHeap = 0x8005AF94;
inline constexpr addr_t kRestoreColliderFlags = 0x8005B058;

// Sound and music.
inline constexpr addr_t kSndOutputStereo = 0x8005615C;
inline constexpr addr_t kSndOutputMono = 0x80056180;
inline constexpr addr_t kSndEnableSfx = 0x80056204;
inline constexpr addr_t kSndDisableSfx = 0x80056228;
inline constexpr addr_t kSoundManagerInit = 0x80149618;
inline constexpr addr_t kSoundLoopsRestartOrClear = 0x80149670;
inline constexpr addr_t kSoundSetMode = 0x801497FC;
inline constexpr addr_t kSoundGetMode = 0x80149828;
inline constexpr addr_t kSoundLoopsStopAll = 0x80149838;
inline constexpr addr_t kSoundStart = 0x80149CB4;
inline constexpr addr_t kMusicVolumesInit = 0x8014A52C;
inline constexpr addr_t kMusicSetSong = 0x8014A918;
inline constexpr addr_t kMusicStopBoth = 0x8014AC08;
inline constexpr addr_t kMusicVolumeTargetHalf = 0x8014AC5C;
inline constexpr addr_t kMusicVolumeTargetFull = 0x8014AC70;

// The pause and file menus (overlays).
inline constexpr addr_t kFilemenuStep = 0x802431A0;
inline constexpr addr_t kPauseMenuInit = 0x80244060;
inline constexpr addr_t kPauseMenuStep = 0x80244424;
inline constexpr addr_t kPauseCleanup = 0x80244708;
inline constexpr addr_t kFilemenuInit = 0x802448E0;
inline constexpr addr_t kFilemenuCleanup = 0x80244B00;
inline constexpr addr_t kFilemenuGetExitResult = 0x80244BC4;

// The battle launch and the battle code (an overlay).
inline constexpr addr_t kClearBattleState = 0x80072B30;
inline constexpr addr_t kSetupBattle = 0x80072BDC;
inline constexpr addr_t kLoadDemoBattle = 0x80072E14;
inline constexpr addr_t kCreateBattleHeap = 0x802B20B4;
inline constexpr addr_t kBtlInitBattle = 0x8023E130;
inline constexpr addr_t kBtlUpdate = 0x8023E438;
inline constexpr addr_t kBtlDrawUi = 0x8023EA7C;
inline constexpr addr_t kBtlSaveFieldState = 0x802409F4;
inline constexpr addr_t kBtlRestoreFieldState = 0x80240AA8;

// The NPC system and the encounters.
inline constexpr addr_t kResetNpcList = 0x800384BC;
inline constexpr addr_t kSelectNpcList = 0x8003852C;
inline constexpr addr_t kStepAllNpcs = 0x80039930;
inline constexpr addr_t kNpcStubEmpty = 0x8003B1A8;
inline constexpr addr_t kNpcRestoreSprites = 0x8003B1B0;
inline constexpr addr_t kResetEncounterStatus = 0x8003E338;
inline constexpr addr_t kUpdateEncounters = 0x8003E524;
inline constexpr addr_t kDrawEncounterUi = 0x8003E5B0;
inline constexpr addr_t kDrawEncounterBannerLayer = 0x8003E63C;

// One call of a list: its function and the argument words it takes (a0, a1).
struct SystemCall {
  addr_t function;
  int32_t argument_count = 0;
  int32_t a0 = 0;
  int32_t a1 = 0;
};
void run_calls(guest::Rdram rdram, std::span<const SystemCall> calls);

// The world's systems reset to empty: the part every full reset shares before the HUD
// graphics buffer, and the part after it. The start-up puts the buffer's reset and its
// sound and menu resets around them; the intro and the demo run the two parts alone.
extern const SystemCall kFullResetHead[11];
extern const SystemCall kFullResetTail[14];
// The systems the logos and the title screen start afresh for their pictures.
extern const SystemCall kPictureScreenResets[11];
// The field's tables selected again without clearing them, after a battle or a menu.
extern const SystemCall kFieldTableSelects[12];

}  // namespace game::states
