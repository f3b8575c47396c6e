/*
 * Declares script-callable functions that set, read back and blend the camera's settings; it holds
 * no bodies, types or state of its own. They share one signature, taking guest memory, the script
 * instance and a first-call flag and returning an int32_t, so a command's arguments and results
 * travel through the script, not through C++ parameters. Setters and fetchers are split along the
 * same groups of fields, so a change to how one group is stored concerns both halves.
 */
#pragma once

// The natives of the zone-driven camera mode: the camera's own settings record, the
// focus point it follows, the settings override and blend rate, the zone settings copied
// by a downward probe, and the blends and the wait for them.

#include "script_interpreter/native.h"

namespace game {

int32_t CopyCameraSettings(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraSettingsKind(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraSettingsValue1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraSettingsValues2And9(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraSettingsPointAXZ(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraSettingsPointBXZ(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Heights are kept apart from the XZ natives, so placing point A or B in full takes this call as
// well.
int32_t SetCameraSettingsPointHeights(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchCameraSettingsKind(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchCameraSettingsValue1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchCameraSettingsValues2And9(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchCameraSettingsPointAXZ(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchCameraSettingsPointBXZ(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchCameraSettingsPointHeights(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraFocusPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchCameraFocusPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraBlendRate(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraSettingsOverride(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AdoptZoneCameraSettingsAt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A wait can be entered more than once for one command; isInitialCall tells the first entry from
// the repeats.
int32_t AwaitCameraBlend(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t BlendCameraToPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t BlendCameraToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t BlendCameraHomeToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
