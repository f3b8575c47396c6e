#pragma once

// The natives that change the room: by name, by name with a transition, by indices, and
// the ones that read the destination back.

#include "script_interpreter/native.h"

namespace game {

// How request_map_change reads the command's arguments.
inline constexpr int32_t kMapChangeByName = 0;
inline constexpr int32_t kMapChangeByNameWithTransition = 1;
inline constexpr int32_t kMapChangeByIndices = 2;

// Sets the destination (area, room, entry) from the command's arguments, chooses the
// transition and switches to the map-change game mode; the current room runs on until
// that mode's next step.
void request_map_change(guest::Rdram rdram, ScriptInstance script, int32_t form);

int32_t ChangeMapByName(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeMapByNameWithTransition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeMapByIndices(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchEntryIndex(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchMapIndex(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchRoomLoadedFromSave(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
