#pragma once

// Player, camera and point geometry: native script functions with which rooms set a
// camera's field of view and the player sprite's roll, and compute points and tests from
// the player's position and heading, camera 0's yaw, points in local words and room
// constants. Each does its work in one call and returns 2; results go to local words.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

int32_t SetCameraFieldOfView(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t SetPlayerSpriteRoll(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t GetPointAheadOfPlayer(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t SelectByHeading425Or325(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t SelectByHeading165Or70(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t SelectByHeading150Or95(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t TestPlayerPastLine(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t TestPointInSphere(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
int32_t GetPlayerDistanceToLocalPoint(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      bool isInitialCall);
int32_t SnapLocalPointToFloor(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t GetPointsAcrossCamera(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// What a copy of GetRoomEllipseOffsets has of its own: its room's two doubles.
struct RoomEllipseCopy {
  guest::addr_t d1, d2;
};
int32_t GetRoomEllipseOffsets(guest::Rdram rdram, const RoomEllipseCopy& copy, ScriptInstance script,
                              bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCameraFieldOfViewCopies[] = {
#include "copies/SetCameraFieldOfView.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPlayerSpriteRollCopies[] = {
#include "copies/SetPlayerSpriteRoll.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPointAheadOfPlayerCopies[] = {
#include "copies/GetPointAheadOfPlayer.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSelectByHeading425Or325Copies[] = {
#include "copies/SelectByHeading425Or325.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSelectByHeading165Or70Copies[] = {
#include "copies/SelectByHeading165Or70.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSelectByHeading150Or95Copies[] = {
#include "copies/SelectByHeading150Or95.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestPlayerPastLineCopies[] = {
#include "copies/TestPlayerPastLine.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestPointInSphereCopies[] = {
#include "copies/TestPointInSphere.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPlayerDistanceToLocalPointCopies[] = {
#include "copies/GetPlayerDistanceToLocalPoint.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSnapLocalPointToFloorCopies[] = {
#include "copies/SnapLocalPointToFloor.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPointsAcrossCameraCopies[] = {
#include "copies/GetPointsAcrossCamera.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, d1, d2) {section, address, {d1, d2}},
inline constexpr guest::CopyRow<RoomEllipseCopy> kGetRoomEllipseOffsetsCopies[] = {
#include "copies/GetRoomEllipseOffsets.inc"
};
#undef COPY_ROW

}  // namespace game
