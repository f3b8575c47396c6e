#pragma once

// Entity script functions: room scripts set a flag bit of one world entity, place it,
// poke a byte of its kind's data, start its model animator's script or play its 61-frame
// grow-and-turn entrance.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The entity of local word 0 (or 10, for removal), taken as it stands.
int32_t SetEntityFlag100000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t MarkEntityForRemoval(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// (entity, x, y, z as integers)
int32_t SetEntityPositionInt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// The entity of local word 10 to local words 0 to 2.
int32_t SetEntityPositionFromLocals(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);
int32_t SetEntityDataByte30(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// The entity's model animator runs its script; waits while the entity is absent.
int32_t StartEntityAnimatorScript(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
int32_t StartGlobalWordEntityAnimatorScript(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                            bool isInitialCall);
int32_t StartEntity0AnimatorScript(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);

// What a grow-and-spin copy has of its own: its room's double constant K.
struct GrowSpinCopy {
  guest::addr_t k;
};
// The entity of local word 10 grows from nothing and turns over 61 calls.
int32_t GrowSpinEntity(guest::Rdram rdram, const GrowSpinCopy& copy, ScriptInstance script, bool isInitialCall);
int32_t GrowSpinEntityQuarter(guest::Rdram rdram, const GrowSpinCopy& copy, ScriptInstance script, bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEntityFlag100000Copies[] = {
#include "copies/SetEntityFlag100000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kMarkEntityForRemovalCopies[] = {
#include "copies/MarkEntityForRemoval.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEntityPositionIntCopies[] = {
#include "copies/SetEntityPositionInt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEntityPositionFromLocalsCopies[] = {
#include "copies/SetEntityPositionFromLocals.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEntityDataByte30Copies[] = {
#include "copies/SetEntityDataByte30.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStartEntityAnimatorScriptCopies[] = {
#include "copies/StartEntityAnimatorScript.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStartGlobalWordEntityAnimatorScriptCopies[] = {
#include "copies/StartGlobalWordEntityAnimatorScript.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStartEntity0AnimatorScriptCopies[] = {
#include "copies/StartEntity0AnimatorScript.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, k) {section, address, {k}},
inline constexpr guest::CopyRow<GrowSpinCopy> kGrowSpinEntityCopies[] = {
#include "copies/GrowSpinEntity.inc"
};
inline constexpr guest::CopyRow<GrowSpinCopy> kGrowSpinEntityQuarterCopies[] = {
#include "copies/GrowSpinEntityQuarter.inc"
};
#undef COPY_ROW

}  // namespace game
