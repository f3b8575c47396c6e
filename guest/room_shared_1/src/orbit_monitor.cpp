// The player orbit monitor, one shared source of the two rooms that time laps around a
// point.

#include "room_shared_1/orbit_monitor.h"

#include <cmath>

#include "boot_core/heap.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "guest/call.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int kRecordWord = 1;
constexpr float kOrbitStartTurn = 90.0f;
constexpr int32_t kDegreesPerLap = 360;

// What one call measures; the record is read afresh at each use, since a listener may
// change it.
class OrbitMonitor {
 public:
  // Built anew for each call; whatever must last between calls lives in the guest record.
  OrbitMonitor(guest::Rdram rdram, OrbitMonitorRecord record)
      : rdram_(rdram), record_(record), player_(player_record(rdram)) {}

  // Runs one state per call. The states advance by adding 1, so the order of OrbitState is part of
  // the logic: putting a value in between would change where each state leads.
  void step() {
    switch (record_.state()) {
      case kOrbitWaiting:
        if (inside(record_.config().inner_radius())) {
          record_.entry_x() = player_.pos_x().get();
          record_.entry_z() = player_.pos_z().get();
          record_.state() = record_.state() + 1;
        }
        break;
      case kOrbitFixingDirection:
        if (!inside(record_.config().inner_radius())) {
          record_.state() = kOrbitWaiting;
        } else {
          // One call's movement from the entry point fixes the direction. A player who turned less
          // than a whole degree may get 0, and the first real turn then mismatches in start_orbit
          // and sends the monitor back to waiting.
          record_.direction() = sign(turn_to_player(record_.entry_x(), record_.entry_z()));
          record_.state() = record_.state() + 1;
        }
        break;
      case kOrbitStarting:
        start_orbit();
        break;
      case kOrbiting:
        orbit();
        break;
      case kOrbitReset:
        record_.swept_angle() = 0;
        record_.lap_count() = 0;
        record_.reported_laps() = 0;
        record_.state() = kOrbitWaiting;
        break;
      default:  // only a listener writes another state: the monitor stays stopped
        break;
    }
    // Comes after the switch, because the states measure the turn from the previous call's
    // position. It runs in every state, so kOrbitStarting already has a point to measure from.
    record_.last_x() = player_.pos_x().get();
    record_.last_z() = player_.pos_z().get();
  }

 private:
  // Until the orbit is established, leaving the inner radius or a step that does not match the
  // fixed direction returns to waiting without telling the listener.
  void start_orbit() {
    if (!inside(record_.config().inner_radius()) ||
        sign(turn_to_player(record_.last_x(), record_.last_z())) != record_.direction()) {
      record_.state() = kOrbitWaiting;
      return;
    }
    const float turn = std::fabs(static_cast<float>(turn_to_player(record_.entry_x(), record_.entry_z())));
    if (turn > kOrbitStartTurn) {
      // The listener is told while the state is still kOrbitStarting. The next line reads the
      // state again, so a state the listener writes here also gets 1 added.
      tell(kOrbitBegun);
      record_.state() = record_.state() + 1;
      // The turn made since the entry point counts towards the first lap: a start at 95 degrees
      // leaves 265 to go.
      record_.swept_angle() = static_cast<int32_t>(turn + static_cast<float>(record_.swept_angle()));
    }
  }

  void orbit() {
    if (!inside(record_.config().outer_radius())) {
      tell(kOrbitLeft);
      // Leads to kOrbitReset, which clears the counts on the next call, so the listener can still
      // read them in the record now.
      record_.state() = record_.state() + 1;
      return;
    }
    const int32_t turn = turn_to_player(record_.last_x(), record_.last_z());
    // A sign of 0 differs from 1 and -1, so a player who stands still ends the orbit too.
    if (sign(turn) != record_.direction()) {
      tell(kOrbitDirectionBroken);
      record_.state() = record_.state() + 1;
      tell(kOrbitGoesOn);
      return;
    }
    record_.swept_angle() =
        static_cast<int32_t>(static_cast<float>(record_.swept_angle()) + std::fabs(static_cast<float>(turn)));
    // With 355 degrees swept, a turn of 7 gives 362, so the lap count becomes 1 and differs from
    // the 0 reported so far.
    record_.lap_count() = record_.swept_angle() / kDegreesPerLap;
    if (record_.lap_count() != record_.reported_laps()) {
      tell(kOrbitNewLap);
      // Set after the listener returns, and from the record, so a lap count the listener changed
      // is the one taken as reported.
      record_.reported_laps() = record_.lap_count().get();
    }
    tell(kOrbitGoesOn);
  }

  // The player's truncated ground distance from the centre is below the radius.
  bool inside(int32_t radius) const {
    const float distance = call::distance_to_player(rdram_, static_cast<float>(record_.config().centre_x()),
                                                    static_cast<float>(record_.config().centre_z()));
    // Truncation makes the edge exact: for a radius of 100, a distance of 99.9 is inside and 100.0
    // is not.
    return static_cast<int32_t>(distance) < radius;
  }

  // The heading of a point seen from the centre, in whole degrees.
  int32_t angle_of(float x, float z) const {
    return static_cast<int32_t>(call::angle_to_point(rdram_, static_cast<float>(record_.config().centre_x()),
                                                     static_cast<float>(record_.config().centre_z()), x, z));
  }

  // The turn around the centre from a point to the player, in whole degrees within
  // -180 to 180.
  int32_t turn_to_player(float x, float z) const {
    // Both headings are cut to whole degrees before they are subtracted, so a small movement
    // counts as 0 until it crosses into another degree.
    return static_cast<int32_t>(call::signed_angle_difference(
        rdram_, static_cast<float>(angle_of(x, z)), static_cast<float>(angle_of(player_.pos_x(), player_.pos_z()))));
  }

  float sign(int32_t turn) const { return call::float_sign(rdram_, static_cast<float>(turn)); }

  void tell(OrbitEvent event) const {
    // Read from the record at each event, so a listener may replace itself or write 0 to hear no
    // more; the states run on either way.
    const uint32_t listener = record_.config().listener();
    if (listener != 0)
      guest::call_pointer<void(guest::addr_t, int32_t)>(rdram_, listener, record_.address(), int32_t{event});
  }

  guest::Rdram rdram_;
  OrbitMonitorRecord record_;
  PlayerRecord player_;
};

}  // namespace

int32_t MonitorPlayerOrbiting(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                              bool isInitialCall) {
  ScriptArgs args(script);
  const guest::addr_t config_address = args.next_address();
  if (isInitialCall) {
    const guest::addr_t address = call::game_alloc(rdram, OrbitMonitorRecord::kSize);
    // Stored even when it is 0, so that later calls find 0 here instead of whatever the word held
    // before.
    script.scratch(kRecordWord) = address;
    if (address != 0) {
      const OrbitMonitorConfig config(rdram, config_address);
      const OrbitMonitorRecord record(rdram, address);
      // The configuration is copied, so later calls work from the record alone, and what a
      // listener changes there leaves the room's own data as it was.
      record.config().centre_x() = config.centre_x().get();
      record.config().centre_y() = config.centre_y().get();
      record.config().centre_z() = config.centre_z().get();
      record.config().inner_radius() = config.inner_radius().get();
      record.config().outer_radius() = config.outer_radius().get();
      record.swept_angle() = 0;
      record.lap_count() = 0;
      record.state() = kOrbitWaiting;
      record.entry_x() = 0.0f;
      record.entry_z() = 0.0f;
      record.last_x() = 0.0f;
      record.last_z() = 0.0f;
      record.direction() = 0.0f;
      record.reported_laps() = 0;
      record.config().listener() = config.listener().get();
    }
  }
  const guest::addr_t address = script.scratch(kRecordWord);
  // The game keeps no answer for a full heap; without a record there is nothing to watch.
  if (address != 0)
    OrbitMonitor(rdram, OrbitMonitorRecord(rdram, address)).step();
  return kScriptBlocked;
}

}  // namespace game
