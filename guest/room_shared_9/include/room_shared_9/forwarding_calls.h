#pragma once

// One-argument forwarding script functions: each resolves its one integer argument and
// hands it to one base operation (a partner change request, the stage overlay's mode
// word, an NPC lookup), then returns 2.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

int32_t RequestPartnerChange(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t SetStageOverlayMode(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// The lookup's result is dropped: the call has no lasting effect.
int32_t CheckNpcById(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The HUD element of the argument's id is destroyed.
int32_t DestroyHudElementById(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Marks the content entity linked to the given entity as done (retired).
int32_t SetLinkedEntityContentDone(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kRequestPartnerChangeCopies[] = {
#include "copies/RequestPartnerChange.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetStageOverlayModeCopies[] = {
#include "copies/SetStageOverlayMode.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCheckNpcByIdCopies[] = {
#include "copies/CheckNpcById.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDestroyHudElementByIdCopies[] = {
#include "copies/DestroyHudElementById.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetLinkedEntityContentDoneCopies[] = {
#include "copies/SetLinkedEntityContentDone.inc"
};
#undef COPY_ROW

}  // namespace game
