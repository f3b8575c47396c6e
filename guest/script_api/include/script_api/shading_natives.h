#pragma once

// Sprite shading profiles loaded from the cartridge's shading tables into the world
// profile, and the timed change of the back screen overlay (kind 12, framed by two
// corner points) run by a built-in script.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "script_interpreter/native.h"

namespace game {

// The cartridge's shading tables: group entries (data base, index-table offset), then
// the profile records.
inline constexpr uint32_t kShadingGroupsRom = 0x315B80, kShadingProfilesRom = 0x315D50;
inline constexpr uint32_t kShadingRecordSize = 256;
inline constexpr guest::addr_t shadingLoadScratch = 0x802DBB60, shadingLoadBuffer = 0x802DBB68;
// The built-in script that steps a back-overlay transition with its seven parameters.
GUEST_DATA(guest::kSection3, 0x802D9D50, kBackOverlayTransitionScript, guest::addr_t)
inline constexpr int32_t kBackOverlayTransitionKind = 12;

int32_t LoadSpriteShadingProfile(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ToggleSpriteShading(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LaunchBackOverlayTransition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StepBackOverlayTransition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
