#pragma once

// The town rooms' camera field-of-view reader: a native script function that stores one
// camera's vertical field of view into a script variable in the script engine's
// fixed-point form.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Arguments: the camera's index (0 to 3) and the variable that receives the field of
// view as a fixed-point word. Returns 2.
int32_t GetCameraFieldOfView(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetCameraFieldOfViewCopies[] = {
#include "copies/GetCameraFieldOfView.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetCameraFieldOfViewCounts[] = {
#include "copies/GetCameraFieldOfView.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kGetCameraFieldOfViewSize =
#include "copies/GetCameraFieldOfView.inc"
    ;
#undef COPY_SIZE

}  // namespace game
