#pragma once

// What the encounter system, the status icons, the UI tasks, the base AI and the drops
// call of the other systems, by guest address, beside the addresses the game states name
// (state_calls.h): the player, the partner, the status bar, sounds and music, screen
// overlays, messages, windows, HUD elements, item entities, models and the battle
// set-up are reached through the lookup, so that they are found wherever they are
// declared and a hook at an address sees every call.

#include "state_calls.h"

namespace game::encounters {

using guest::addr_t;
using namespace game::states;

// The player and the partner.
inline constexpr addr_t kPlayerSetAnim = 0x800DFEFC;
inline constexpr addr_t kPlayerChangeAction = 0x800E5DA4;
inline constexpr addr_t kPlayerStartStompBounce = 0x800E6034;
inline constexpr addr_t kStatusBarHide = 0x800E97B8;
inline constexpr addr_t kStatusBarHideImmediately = 0x800E97E4;
inline constexpr addr_t kIsAbilityActive = 0x800E9D48;
inline constexpr addr_t kPartnerClaimsEnemyContact = 0x800EB5E4;
inline constexpr addr_t kPartnerHaltForBattle = 0x800EB658;
inline constexpr addr_t kPartnerResumeAfterBattle = 0x800EB6C4;
inline constexpr addr_t kPartnerSetFollowSubstate = 0x800EF3D4;
inline constexpr addr_t kPartnerActionUnlock = 0x800EF600;
inline constexpr addr_t kPartnerActionLock = 0x800EF628;
inline constexpr addr_t kUiBoxRender = 0x800F52E0;

// Models, render hooks, messages, item entities and screen overlays.
inline constexpr addr_t kSetModelBlendColor = 0x8011BE5C;
inline constexpr addr_t kAllModelsSetTintMode = 0x8011D82C;
inline constexpr addr_t kRenderHookAddWorld = 0x80123158;
inline constexpr addr_t kMsgMeasureWidth = 0x80126474;
inline constexpr addr_t kMsgCountLines = 0x801264B0;
inline constexpr addr_t kMsgDrawImmediate = 0x801264EC;
inline constexpr addr_t kMakeItemEntity = 0x801313F4;
inline constexpr addr_t kItemEntitySpawnEx = 0x80131AC8;
inline constexpr addr_t kItemPickupBusy = 0x801341E8;
inline constexpr addr_t kScreenOverlaySetPoint = 0x80137E4C;
inline constexpr addr_t kScreenOverlaySetOpacity = 0x801380D4;

// HUD elements and windows.
inline constexpr addr_t kHudElementAlloc = 0x801414A4;
inline constexpr addr_t kHudElementDrawBatched = 0x801447C4;
inline constexpr addr_t kHudElementChangeScript = 0x801447FC;
inline constexpr addr_t kHudElementGetRecord = 0x801448D4;
inline constexpr addr_t kHudElementDestroy = 0x801448F4;
inline constexpr addr_t kHudElementSetScreenPos = 0x80144984;
inline constexpr addr_t kHudElementAddFlags = 0x80144A00;
inline constexpr addr_t kHudElementRemoveFlags = 0x80144A2C;
inline constexpr addr_t kWindowSetup = 0x80147CC8;
inline constexpr addr_t kWindowQueueUpdateFn = 0x80147E7C;

// Sounds and music.
inline constexpr addr_t kSoundHalt = 0x80149C6C;
inline constexpr addr_t kSoundPlayPositional = 0x80149D5C;
inline constexpr addr_t kMusicRestorePreviousSong = 0x8014AE6C;
inline constexpr addr_t kMusicSwitchToAlternateSong = 0x8014AEF8;
inline constexpr addr_t kMusicSetAlternateSong = 0x8014AF8C;

// The battle set-up.
inline constexpr addr_t kSetBattleSetupWord = 0x80072BCC;
inline constexpr addr_t kBeginBattleWithId = 0x80072C90;
inline constexpr addr_t kSetBattleStageIndex = 0x80072CCC;
inline constexpr addr_t kSetBattleOverrideRecord = 0x80072CDC;

inline int32_t is_ability_active(guest::Rdram rdram, int32_t ability) {
  return guest::call<int32_t>(rdram, kIsAbilityActive, ability);
}

}  // namespace game::encounters
