#pragma once

// Model tint and blend colours: native script functions with which rooms darken every
// model but one group (at once or fading over eight calls), move the mode-3 tint colours
// to new values over frames, and set the mode-2 tint colours.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The models outside the group take tint mode 1 toward black at full amount; the frame is
// cleared black. Return 2.
int32_t DarkenRoomExceptGroup269(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
int32_t DarkenRoomExceptGroup156(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
int32_t DarkenRoomExceptGroup158(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
int32_t DarkenRoomExceptGroup138(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
// Local word 15: the group kept lit; local word 0: 0 darkens, any other value lightens
// (3 also turns tint mode 1 off at the end). Returns 0 until the eighth call, then 2.
int32_t FadeRoomDarknessExceptGroup(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);
// Arguments: the six colour bytes' targets, then the duration in frames. Returns 0 until
// the last frame, then 2.

// A room's state of its tint-colour fade.
struct TintFadeStatics : guest::Record<TintFadeStatics, 0x28> {
  using Record::Record;
  GUEST_ARRAY(uint8_t, start, 0x00, 6);
  GUEST_ARRAY(int32_t, target, 0x08, 6);
  GUEST_FIELD(int32_t, duration, 0x20);
  GUEST_FIELD(int32_t, elapsed, 0x24);
};
struct TintFadeCopy {
  guest::addr_t statics;  // the room's TintFadeStatics
};
int32_t FadeModelTintColorB(guest::Rdram rdram, const TintFadeCopy& copy, ScriptInstance script, bool isInitialCall);
// Arguments: nine integers for the mode-2 tint colours. Returns 2.
int32_t SetModelTintColorC(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kDarkenRoomExceptGroup269Copies[] = {
#include "copies/DarkenRoomExceptGroup269.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDarkenRoomExceptGroup156Copies[] = {
#include "copies/DarkenRoomExceptGroup156.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDarkenRoomExceptGroup158Copies[] = {
#include "copies/DarkenRoomExceptGroup158.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDarkenRoomExceptGroup138Copies[] = {
#include "copies/DarkenRoomExceptGroup138.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeRoomDarknessExceptGroupCopies[] = {
#include "copies/FadeRoomDarknessExceptGroup.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetModelTintColorCCopies[] = {
#include "copies/SetModelTintColorC.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, statics) {section, address, {statics}},
inline constexpr guest::CopyRow<TintFadeCopy> kFadeModelTintColorBCopies[] = {
#include "copies/FadeModelTintColorB.inc"
};
#undef COPY_ROW

}  // namespace game
