#pragma once

// A shadow kept on the ground under a map model: the native script function with which
// rooms give a model a shadow that follows it every frame until a script variable says
// stop.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (model id, stop variable): from the initial call a shadow under the model's centre,
// the variable set to 0; each call moves, tilts and scales the shadow onto the ground
// below the centre and returns 0, until the variable is non-zero: then the shadow is
// freed and 2 returned.
int32_t AttachShadowToModel(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);

// The script's working words the function keeps.
inline constexpr int kShadowModel = 1, kShadowId = 2, kShadowStopWord = 3;

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kAttachShadowToModelCopies[] = {
#include "copies/AttachShadowToModel.inc"
};
#undef COPY_ROW

}  // namespace game
