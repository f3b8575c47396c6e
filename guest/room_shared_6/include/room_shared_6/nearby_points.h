#pragma once

// Points near the player and the partner: the native script functions with which rooms
// place things just beside the player or just ahead of the partner, as the camera sees
// them. Each takes three integer variables holding a point and writes the moved point
// back into them, truncated toward zero.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (X, Y, Z): the point 15 units to the side the player faces across the current
// camera's view (10 degrees past its perpendicular) and half the player's collision
// height higher. Returns 2.
int32_t GetPointBesidePlayer(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// (X, Y, Z): the point 15 units along the partner's yaw and then 10 units back toward
// the current camera; Y is written back as read. Returns 2.
int32_t GetPointAheadOfPartner(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPointBesidePlayerCopies[] = {
#include "copies/GetPointBesidePlayer.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPointAheadOfPartnerCopies[] = {
#include "copies/GetPointAheadOfPartner.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetPointBesidePlayerCounts[] = {
#include "copies/GetPointBesidePlayer.inc"
};
inline constexpr guest::CopyCount kGetPointAheadOfPartnerCounts[] = {
#include "copies/GetPointAheadOfPartner.inc"
};
#undef COPY_COUNT

}  // namespace game
