#pragma once

// The town rooms' group of seven script functions: the front screen overlay's colour and
// its kind and amount at a fixed point, a camera's field of view, whether the player is
// fully restored, and the partner stashed and dismissed, requested by id or its script
// suspended. Each returns 2.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (red, green, blue): the front overlay's colour, each the value's low byte.
int32_t SetFrontOverlayRgb(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// (camera, angle): the camera's vertical field of view; a camera outside 0 to 3 is left
// alone.
int32_t SetIndexedCameraFieldOfView(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);
// (kind, amount): point 0 of the front overlay at (190, 145), then its kind (low byte)
// and amount.
int32_t SetFrontOverlayKindAndAmount(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                     bool isInitialCall);
// Local word 1 := 1 when HP, FP and star power are all full, else 0.
int32_t TestPlayerFullyRestored(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// (variable): the current partner into the variable, then partner 0 requested.
int32_t StashPartnerAndDismiss(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// (partner): the partner whose id is the value's low byte, signed, requested.
int32_t RequestPartnerById(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// The partner's script suspended when a partner is current.
int32_t SuspendPartnerScript(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);

inline constexpr int32_t kFrontOverlayPointX = 190, kFrontOverlayPointY = 145;

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetFrontOverlayRgbCopies[] = {
#include "copies/SetFrontOverlayRgb.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetIndexedCameraFieldOfViewCopies[] = {
#include "copies/SetIndexedCameraFieldOfView.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetFrontOverlayKindAndAmountCopies[] = {
#include "copies/SetFrontOverlayKindAndAmount.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestPlayerFullyRestoredCopies[] = {
#include "copies/TestPlayerFullyRestored.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStashPartnerAndDismissCopies[] = {
#include "copies/StashPartnerAndDismiss.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRequestPartnerByIdCopies[] = {
#include "copies/RequestPartnerById.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSuspendPartnerScriptCopies[] = {
#include "copies/SuspendPartnerScript.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSetFrontOverlayRgbCounts[] = {
#include "copies/SetFrontOverlayRgb.inc"
};
inline constexpr guest::CopyCount kSetIndexedCameraFieldOfViewCounts[] = {
#include "copies/SetIndexedCameraFieldOfView.inc"
};
inline constexpr guest::CopyCount kSetFrontOverlayKindAndAmountCounts[] = {
#include "copies/SetFrontOverlayKindAndAmount.inc"
};
inline constexpr guest::CopyCount kTestPlayerFullyRestoredCounts[] = {
#include "copies/TestPlayerFullyRestored.inc"
};
inline constexpr guest::CopyCount kStashPartnerAndDismissCounts[] = {
#include "copies/StashPartnerAndDismiss.inc"
};
inline constexpr guest::CopyCount kRequestPartnerByIdCounts[] = {
#include "copies/RequestPartnerById.inc"
};
inline constexpr guest::CopyCount kSuspendPartnerScriptCounts[] = {
#include "copies/SuspendPartnerScript.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSetFrontOverlayRgbSize =
#include "copies/SetFrontOverlayRgb.inc"
    ;
inline constexpr uint32_t kSetIndexedCameraFieldOfViewSize =
#include "copies/SetIndexedCameraFieldOfView.inc"
    ;
inline constexpr uint32_t kSetFrontOverlayKindAndAmountSize =
#include "copies/SetFrontOverlayKindAndAmount.inc"
    ;
inline constexpr uint32_t kTestPlayerFullyRestoredSize =
#include "copies/TestPlayerFullyRestored.inc"
    ;
inline constexpr uint32_t kStashPartnerAndDismissSize =
#include "copies/StashPartnerAndDismiss.inc"
    ;
inline constexpr uint32_t kRequestPartnerByIdSize =
#include "copies/RequestPartnerById.inc"
    ;
inline constexpr uint32_t kSuspendPartnerScriptSize =
#include "copies/SuspendPartnerScript.inc"
    ;
#undef COPY_SIZE

}  // namespace game
