#pragma once

// Player and camera script values: native script functions with which rooms read and
// write fields of the player, camera 0 and a few globals the script API does not reach,
// and do small arithmetic on variables. Each returns 2, except the two height watchers,
// which return 0 on every call and so keep global word 9 following the player's height.

#include "data/room_shared_9.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"

namespace game {

// A halfword of the script system's data whose low byte one story-book room draws with
// as the alpha of its primitive colour.
GUEST_DATA(guest::kSection3, 0x802D9D72, story_book_scene_alpha, guest::Global<int16_t>)

int32_t SetPlayerByte0D(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SetPlayerYOnFloorCollider(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
int32_t GetPlayerAngles(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SetCamera0FieldOfView(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t SetCamera0ControlParam(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t SetCurrentPartnerByte(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t SetSceneAlphaHalfword(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t SineTimes20(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t WatchPlayerHeightBandsLow(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
int32_t WatchPlayerHeightBandsHigh(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPlayerByte0DCopies[] = {
#include "copies/SetPlayerByte0D.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPlayerYOnFloorColliderCopies[] = {
#include "copies/SetPlayerYOnFloorCollider.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPlayerAnglesCopies[] = {
#include "copies/GetPlayerAngles.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCamera0FieldOfViewCopies[] = {
#include "copies/SetCamera0FieldOfView.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCamera0ControlParamCopies[] = {
#include "copies/SetCamera0ControlParam.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCurrentPartnerByteCopies[] = {
#include "copies/SetCurrentPartnerByte.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetSceneAlphaHalfwordCopies[] = {
#include "copies/SetSceneAlphaHalfword.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSineTimes20Copies[] = {
#include "copies/SineTimes20.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWatchPlayerHeightBandsLowCopies[] = {
#include "copies/WatchPlayerHeightBandsLow.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWatchPlayerHeightBandsHighCopies[] = {
#include "copies/WatchPlayerHeightBandsHigh.inc"
};
#undef COPY_ROW

}  // namespace game
