#pragma once

// The player orbit monitor, the native script function with which two rooms watch the
// player run laps around a point and tell a listener of the room about each lap.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The room's configuration, read once on the initial call.
struct OrbitMonitorConfig : guest::Record<OrbitMonitorConfig, 0x18> {
  using Record::Record;
  GUEST_FIELD(int32_t, centre_x, 0x00);
  GUEST_FIELD(int32_t, centre_y, 0x04);  // copied, never read here (a listener may)
  GUEST_FIELD(int32_t, centre_z, 0x08);
  GUEST_FIELD(int32_t, inner_radius, 0x0C);  // kept while the orbit is being established
  GUEST_FIELD(int32_t, outer_radius, 0x10);  // not to be reached while orbiting
  GUEST_FIELD(uint32_t, listener, 0x14);     // a guest function of the room, or 0
};

// The monitor's own record: the configuration's words followed by its state. The
// listener receives its address and may read and change it.
struct OrbitMonitorRecord : guest::Record<OrbitMonitorRecord, 0x3C> {
  using Record::Record;
  GUEST_SUBRECORD(OrbitMonitorConfig, config, 0x00);
  GUEST_FIELD(int32_t, swept_angle, 0x18);  // whole degrees turned since the orbit began
  GUEST_FIELD(int32_t, lap_count, 0x1C);    // swept_angle / 360
  GUEST_FIELD(int32_t, state, 0x20);        // OrbitState; anything else stops the monitor
  GUEST_FIELD(float, entry_x, 0x24);        // where the player came within the inner radius
  GUEST_FIELD(float, entry_z, 0x28);
  GUEST_FIELD(float, last_x, 0x2C);  // the player at the end of the previous call
  GUEST_FIELD(float, last_z, 0x30);
  GUEST_FIELD(float, direction, 0x34);        // the sign of the first turn: 1, -1 or 0
  GUEST_FIELD(int32_t, reported_laps, 0x38);  // the lap count last reported with kOrbitNewLap
};

enum OrbitState : int32_t { kOrbitWaiting, kOrbitFixingDirection, kOrbitStarting, kOrbiting, kOrbitReset };

// The codes the listener receives, with the record's address: (record, code).
enum OrbitEvent : int32_t {
  kOrbitBegun,            // more than 90 degrees around the centre from the entry point
  kOrbitNewLap,           // the lap count changed
  kOrbitGoesOn,           // every call that finds the player still orbiting
  kOrbitDirectionBroken,  // the player turned the other way (or not a whole degree)
  kOrbitLeft,             // the player reached the outer radius
};

// Script argument: the guest address of an OrbitMonitorConfig. Never finishes (returns
// 0 on every call). The record it takes from the game heap on the initial call is kept in
// the script's scratch word 1; when the heap has no room the monitor does nothing.
int32_t MonitorPlayerOrbiting(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kMonitorPlayerOrbitingCopies[] = {
#include "copies/MonitorPlayerOrbiting.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kMonitorPlayerOrbitingCounts[] = {
#include "copies/MonitorPlayerOrbiting.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kMonitorPlayerOrbitingSize =
#include "copies/MonitorPlayerOrbiting.inc"
    ;
#undef COPY_SIZE

}  // namespace game
