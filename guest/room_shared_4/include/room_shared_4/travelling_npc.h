#pragma once

// The town rooms' travelling NPC: a native script function of the NPC's own script that
// places the NPC at random within its group of rooms through the save data and removes
// it from every room but its place (or where the room's limit is reached), and one that
// hands a script the game's override byte.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// One entry of a room's limit table: save byte 0 below the threshold selects the limit.
struct TravelLimitEntry : guest::Record<TravelLimitEntry, 0x8> {
  using Record::Record;
  GUEST_FIELD(int32_t, threshold, 0x0);
  GUEST_FIELD(int32_t, limit, 0x4);
};
inline constexpr int32_t kTravelLimitThresholds = 8;  // entry 8's threshold is never read

// What a deciding copy has of its own: its room's limit table (nine entries).
struct TravellingNpcCopy {
  guest::addr_t limit_table;
};

// Draws a place when none is kept (or the room's group is another), stores the
// placement, and answers in local 0: 1 when the NPC shows here, else 0 after removing the
// script's enemy with its NPC. Returns 2 (255 when the removal ended this very script).
int32_t DecideTravellingNpcPresence(guest::Rdram rdram, const TravellingNpcCopy& copy, ScriptInstance script,
                                    bool isInitialCall);
// Local 0 := the game's travelling-NPC override byte, sign-extended. Returns 2.
int32_t GetTravellingNpcOverride(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, limit_table) {section, address, {limit_table}},
inline constexpr guest::CopyRow<TravellingNpcCopy> kDecideTravellingNpcPresenceCopies[] = {
#include "copies/DecideTravellingNpcPresence.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetTravellingNpcOverrideCopies[] = {
#include "copies/GetTravellingNpcOverride.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kDecideTravellingNpcPresenceCounts[] = {
#include "copies/DecideTravellingNpcPresence.inc"
};
inline constexpr guest::CopyCount kGetTravellingNpcOverrideCounts[] = {
#include "copies/GetTravellingNpcOverride.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kDecideTravellingNpcPresenceSize =
#include "copies/DecideTravellingNpcPresence.inc"
    ;
inline constexpr uint32_t kGetTravellingNpcOverrideSize =
#include "copies/GetTravellingNpcOverride.inc"
    ;
#undef COPY_SIZE

}  // namespace game
