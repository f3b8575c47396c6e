#pragma once

// The natives that steer the partner's following (stop, restart, reset the trail, the
// sub-state), ask about the present partner, and stage the pop-out preview: an NPC of
// another partner kind jumps out of the player, growing from nothing, and later back in.
// While the preview is out it carries the partner NPC id -4 and the present partner's
// NPC the id -5.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

inline constexpr int32_t kPartnerNpcId = -4;
inline constexpr int32_t kHiddenPartnerNpcId = -5;

GUEST_DATA(guest::kNoSection, 0x802DAE40, previewPartnerKind, guest::Global<int32_t>)  // 0 = none
GUEST_DATA(guest::kNoSection, 0x802DAE44, previewPartnerNpcIndex, guest::Global<int32_t>)

int32_t ResetPartnerTrailAtNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPartnerNpcPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HaltPartnerFollow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RestartPartnerFollowing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearPartnerFollowState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPartnerFollowSubstate(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadCurrentPartnerId(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPartnerPermitRefusal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadPartnerDescriptorFlagClear(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PopOutPartnerPreview(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PopBackPartnerPreview(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
